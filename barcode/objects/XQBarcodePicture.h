#pragma once
// The picture of a 1D barcode object: the engine's vector drawing at the
// page's picture size, made from the object's own settings alone, with no
// clipboard and nothing left over from the object rendered before.
#include "EanKod.h"
#include "XQPTypes.h"

#include <QPicture>
#include <QSize>
#include <memory>

// Codes longer than this many characters get the wide picture; 0 for
// symbologies whose picture size does not follow the code.
int BarcodeLengthThreshold(const QString &symbologyName);

// The pixel size of the picture for a symbology (its catalogue name), a code
// (its length after trimming blanks at both ends) and a quarter-turn
// rotation: 654 or 268 pixels along the bars' run by the threshold, 135
// across, turned with the rotation.
QSize BarcodePictureSize(const QString &symbologyName, const QString &code, int rotation);

// Sizes the control by the rule for its own symbology, code and rotation and
// returns its drawing as a vector picture of that size.
QPicture RenderBarcodePicture(TEan &ean);

class TXQPPageMetafile;

// The same symbol as a page picture that paints itself where it is played,
// so printing draws bars and text straight onto the printer instead of
// through a recording, and a code that cannot be drawn shows its error box
// on screens and in thumbnails but leaves paper blank. The picture owns the
// control from now on.
void RenderBarcodePicture(std::unique_ptr<TEan> ean, TXQPPageMetafile &picture);

class TXQGraphic;

// Where a barcode object lands on a printed label: its box in millimetres
// from the label's origin, with the label's and the hole's clips.
struct TBarcodePrintPlace {
    long double X = 0, Y = 0, X2 = 0, Y2 = 0;
    TXQPClipInfo Outer, Inner;
};
TBarcodePrintPlace BarcodePrintPlace(TXQGraphic &Obj, long double OriginLeft, long double OriginTop,
                                     long double ClipAdjX, long double ClipAdjY);

class TCanvas;
class TXQPCanvas;

// A barcode object's picture on the page: stretched into the object inside
// its pen; in a thumbnail at Factor pixels a millimetre; and on a printed
// label as a vector picture with the label's and the hole's clips.
void PaintBarcodePicture(const TXQGraphic &Obj, TCanvas &Canvas, const TXQPPageMetafile &Picture);
void DrawBarcodePicture(TXQGraphic &Obj, TCanvas &Canvas, long double Factor, const TXQPPageMetafile &Picture);
void PrintBarcodePicture(TXQGraphic &Obj, TXQPCanvas &Canvas, const TBarcodePrintPlace &At,
                         const TXQPPageMetafile &Picture);
