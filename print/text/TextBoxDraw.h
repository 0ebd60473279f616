#pragma once
// Drawing of the print layer's text objects: one line of text at a point, and
// text laid out in a box (rows broken by word or by character, a forced break
// at "|", two row-distance modes, top/middle/bottom placement, hollow
// outlined letters, or rich text through DrawRtf). The rows are laid out
// afresh at every draw from the target's own font metrics.
#include "GdiCanvas.h"
#include "GdiTypes.h"
#include "XQPObjects.h"

#include <QString>
#include <QStringList>
#include <vector>

// Appends to Rows the rows into which Text breaks at MaxWidth device pixels in
// the canvas's current font. ByWord breaks at the last blank that fits (a word
// without one is cut); otherwise after the last character that fits. A row
// takes at least one character (a surrogate pair stays whole); "|" forces a
// break; trailing blanks of a row and leading blanks of the next are dropped.
// RowBound > 0 ends the breaking once Rows holds that many rows.
void BreakTextLine(const QString &Text, QStringList &Rows, const TCanvas &Canvas, int MaxWidth, bool ByWord,
                   int RowBound = 0);
// Every source line in order; an empty line gives one empty row.
void BreakTextLines(const QStringList &Source, QStringList &Rows, const TCanvas &Canvas, int MaxWidth, bool ByWord,
                    int RowBound = 0);
// Source lines at CR LF, LF or CR; a break at the very end adds no empty line.
QStringList SplitSourceLines(const QString &text);

// Vertical extent of one row of a text box, and whether it is drawn (its top
// lies more than 5 pixels above the box's bottom).
struct TTextBoxRow {
    int Top = 0;
    int Bottom = 0;
    bool Drawn = false;
};
// Rows of a box from Top to Bottom: n rows of height H, D pixels apart
// (WordWrapBase 1: below the row above, "minimum"; otherwise below the top of
// the row above, "fixed"), the block moved down for tlCenter and tlBottom when
// it fits. The last row reaches down to the box's bottom.
std::vector<TTextBoxRow> TextBoxRowLayout(int Top, int Bottom, int H, int D, int n, int WordWrapBase,
                                          TTextLayout Layout);

// The rows of a text box Width x Height device pixels large in the canvas's
// font: as many as the box lays out (ShownText.h), from the caption's start.
QStringList TextBoxRows(const TXQPTextBoxObject &obj, const QString &caption, const TCanvas &ACanvas, int Width,
                        int Height);

// The height in device pixels that the rows of a text box take, each row
// whole, when the box is drawn at Ppi: rows break anew at every resolution.
// 0 for rich text, which lays itself out.
int TextBoxRowsHeight(const TXQPTextBoxObject &obj, TCanvas &ACanvas, int Ppi, TXQPPreviewServices *FPreview);

// The Draw of the print objects, for their classes to call.
void DrawTextObject(const TXQPTextObject &obj, TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview);
void DrawTextBoxObject(const TXQPTextBoxObject &obj, TCanvas &ACanvas, int Ppi, TPoint Offset,
                       TXQPPreviewServices *FPreview);
