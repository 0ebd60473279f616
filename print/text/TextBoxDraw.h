#pragma once
// Drawing of the print layer's text objects: one line of text at a point, and
// text laid out in a box (rows broken by word or by character, a forced break
// at "|", two row-distance modes, top/middle/bottom placement, hollow
// outlined letters, or rich text through DrawRtf). The rows are those of the
// one layout every device shares (TextRows.h); a device only places them.
#include "GdiCanvas.h"
#include "GdiTypes.h"
#include "TextRows.h"
#include "XQPObjects.h"

#include <QString>
#include <QStringList>
#include <vector>

// Vertical extent of one row of a text box on a device.
struct TTextBoxRow {
    int Top = 0;
    int Bottom = 0;
};

// The rows of a text box, as many as the box lays out, from the caption's
// start: the same at every resolution.
QStringList TextBoxRows(const TXQPTextBoxObject &obj, const QString &caption);

// The height in device pixels that the rows of a text box take, each row
// whole, when the box is drawn at Ppi. 0 for rich text, which lays itself out.
int TextBoxRowsHeight(const TXQPTextBoxObject &obj, TCanvas &ACanvas, int Ppi, TXQPPreviewServices *FPreview);

// The Draw of the print objects, for their classes to call.
void DrawTextObject(const TXQPTextObject &obj, TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview);
void DrawTextBoxObject(const TXQPTextBoxObject &obj, TCanvas &ACanvas, int Ppi, TPoint Offset,
                       TXQPPreviewServices *FPreview);
