#pragma once
// QTextDocument to RTF that our reader and common word processors read back
// with the same text, fonts, sizes, colours, styles and paragraph layout.
// The output is 7-bit ASCII: characters of code page 949 are written as
// \'hh bytes, every other character as \uN, so no Unicode text is lost.
#include <QByteArray>
#include <QString>

class QTextDocument;

// dpi: resolution of the document units (indents and spacing), as given to RtfToDocument.
QByteArray DocumentToRtf(const QTextDocument &doc, qreal dpi = 96);
// One plain-text paragraph per line of text, in the given face and size.
QByteArray PlainTextToRtf(const QString &text, const QString &faceName, qreal pointSize);
