#pragma once
// Drawing of the print layer's text objects: one line of text at a point, and
// text laid out in a box (rows broken by word or by character, a forced break
// at "|", two row-distance modes, top/middle/bottom placement, hollow
// outlined letters, or rich text laid out once in the box's units (RtfDraw.h)).
// The rows, and where each of their letters lands, are those of the one
// layout every device shares (TextRows.h); a device only scales them.
#include "GdiCanvas.h"
#include "GdiTypes.h"
#include "TextRows.h"
#include "XQPObjects.h"

#include <QString>
#include <QStringList>
#include <vector>

// The rows of a text box, as many as the box lays out, from the caption's
// start: the same at every resolution.
QStringList TextBoxRows(const TXQPTextBoxObject &obj, const QString &caption);

// The height (1/100 mm) that every row of a text box takes, each row whole,
// as the one layout places them. 0 for rich text, which lays itself out.
qreal TextBoxBlockHeight(const TXQPTextBoxObject &obj, const QString &caption);

// The Draw of the print objects, for their classes to call.
void DrawTextObject(const TXQPTextObject &obj, TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview);
void DrawTextBoxObject(const TXQPTextBoxObject &obj, TCanvas &ACanvas, int Ppi, TPoint Offset,
                       TXQPPreviewServices *FPreview);
