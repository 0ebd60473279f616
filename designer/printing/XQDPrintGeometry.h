#pragma once
// Where the labels of a sheet lie on a printed page, in millimetres, for both
// orientations, and the recording of the sheet's outlines, holes and picture
// as background drawing (shape type 1: always previewed, printed only when
// the preview prints its background).
#include "Colors.h"
#include "XQSheetRecords.h"

#include <QImage>

class TXQPCanvas;

// The sheet product and the outline of one page as printing needs them.
struct TXQPrintGeometry {
    TXQSheetInfo Info;
    long double LabelWidth = 0;  // one label of the sheet, portrait
    long double LabelHeight = 0;
    long double OutlineWidth = 0; // the page's outline: label size, swapped in landscape
    long double OutlineHeight = 0;
    long double OutlineHoleTop = 0; // the outline's hole top in landscape
    bool Landscape = false;
    long double PageHeight = 0; // height of the preview's paper
    long double PrnLeft = 0;    // the user's printer offsets, when applied
    long double PrnTop = 0;
};

struct TXQLabelOrigin {
    long double Left = 0;
    long double Top = 0;
    long double ClipAdjX = 0;
    long double ClipAdjY = 0;
    bool operator==(const TXQLabelOrigin &o) const
    {
        return Left == o.Left && Top == o.Top && ClipAdjX == o.ClipAdjX && ClipAdjY == o.ClipAdjY;
    }
};

// A label position: row down the physical sheet, column across, both from 0.
struct TXQLabelCell {
    int Row = 0;
    int Col = 0;
    bool operator==(const TXQLabelCell &o) const { return Row == o.Row && Col == o.Col; }
};

// Origin and clip pair with which the objects of the label at (Row, Col) print.
TXQLabelOrigin LabelOrigin(const TXQPrintGeometry &g, int Row, int Col);
// The position of slot Slot (from 1) of a regular sheet: across first for
// direction 1 (row by row), down first for direction 2.
TXQLabelCell SlotCell(const TXQPrintGeometry &g, int Slot, int Direction);
// The origin of slot Slot of a per-label run in that numbering; a mixed
// sheet places the slot at its own listed position (turned as a regular label
// in landscape).
TXQLabelOrigin SlotOrigin(const TXQPrintGeometry &g, int Slot, int Direction);

// Records the regular sheet's outlines and holes, or its picture stretched
// into every label, on the canvas's current page.
void PrintDrawSheet(TXQPCanvas &Canvas, const TXQPrintGeometry &g, TColor OutlineColor, long double OutlineWidth,
                    const QImage *Picture);
// Records the outlines and holes of a mixed die-cut sheet; in landscape the
// regular grid as PrintDrawSheet does.
void PrintDrawMixSheet(TXQPCanvas &Canvas, const TXQPrintGeometry &g, TColor OutlineColor, long double OutlineWidth,
                       const QImage *Picture);

// Labels one record yields in a run by repeat field: the whole number in the
// field; empty, 0, negative or not a whole number give none.
int RepeatCountOf(const QString &FieldText);
