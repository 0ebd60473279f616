#pragma once
// Where word art puts its text: a caption along a turned line, or character by
// character around a circle, with a drop shadow or a stepped ("3D") shadow.
// The geometry is a pure function of the settings and the font metrics, so the
// print object and the design object share it and it is tested without pixels.
#include "Colors.h"
#include "GdiTypes.h"
#include "XQPTypes.h"

#include <QString>
#include <functional>
#include <vector>

class TCanvas;
class TXQPWordArtObject;

struct TWordArtSettings {
    TRect Box;                   // device pixels
    QString Caption;
    TWordArtType WordartType = wtLine;
    int Angle = 0;               // degrees, line form
    int RotateAngle = 0;         // degrees, arc form
    TArcDirection ArcDirection = adCW;
    TColor TextColor = clBlack;
    bool ShowShadow = false;
    TColor ShadowColor = clGray;
    int ShadowAngle = 0;         // degrees from the text's own base line
    long double ShadowDistance = 0; // millimetres
    bool Shadow3D = false;
    TColor Shadow3DColor = clSilver;
    int Total3DStep = 0;
    int Ppi = 96;                // device resolution, for the shadow distances
    // How a shadow distance in millimetres becomes an offset in device pixels
    // along the direction Radians (y upwards). Empty: the distance rounded to
    // whole pixels at Ppi, then each component rounded, as paper does; the
    // design side states its own rule (its zoom, or a thumbnail factor).
    std::function<TPoint(long double mm, long double Radians)> ShadowOffset;
};

// Font measures in device pixels: the whole caption's width and height, and
// the width of one character (a surrogate pair counts as one).
struct TWordArtMetrics {
    int TextWidth = 0;
    int TextHeight = 0;
    std::function<int(const QString &)> CharWidth;
};

// One text output: Text with the top-left corner of its cell at Pos, the font
// turned by Escapement (tenths of a degree, counter-clockwise), in Color;
// Clipped outputs are clipped to the box. In drawing order.
struct TWordArtPlacement {
    QString Text;
    TPoint Pos;
    int Escapement = 0;
    TColor Color = clBlack;
    bool Clipped = false;
};

// Nothing for a caption of blanks, nor for a circle too small for the text height.
// A long text is placed only as far as its box lays it out (ShownText.h): on
// a line, the characters within twice the box's diagonal of the text's
// middle, the run starting where its letters' widths put its first one;
// round a circle, two turns of it.
std::vector<TWordArtPlacement> WordArtPlacements(const TWordArtSettings &s, const TWordArtMetrics &m);

// Measures with the canvas's current font and writes the placements (a long
// text's width is its letters' widths added up, not the shaping of a
// million letters at once); the
// canvas gets back its font escapement and colour. The caller sets the font,
// its resolution and a clear brush first.
void DrawWordArtText(TCanvas &canvas, const TWordArtSettings &s);

// The whole Draw of the print object: tools from the object, box mapped with
// Ppi and Offset, nothing for a caption of blanks.
void DrawWordArtObject(const TXQPWordArtObject &obj, TCanvas &ACanvas, int Ppi, TPoint Offset);

// The caption split into drawn characters: UTF-16 units, surrogate pairs kept whole.
QStringList WordArtCharacters(const QString &text);
