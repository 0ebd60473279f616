#pragma once
// RTF to QTextDocument: the subset that label texts use (fonts with their
// character sets, colours, sizes, bold/italic/underline/strike, paragraph
// alignment, indents and spacing, tabs and line breaks, \'hh bytes in the
// font's code page and \uN characters). Unknown control words and ignorable
// destinations are skipped; broken input yields whatever text it holds.
#include <QByteArray>
#include <QString>

class QTextDocument;

// True when the text starts with the RTF header "{\rtf" (leading blanks allowed).
bool IsRtfText(const QString &text);
bool IsRtfText(const QByteArray &text);

// Replaces the content of doc with the RTF text. Lengths in twips (indents,
// spacing) become document units at the given resolution, so a document meant
// for a 600 dpi layout passes 600. Font sizes are stored in points.
// Bytes 0x80..0xFF of the byte form are code-page bytes of the current font;
// in the QString form every character above 0x7F is taken as itself.
void RtfToDocument(const QByteArray &rtf, QTextDocument &doc, qreal dpi = 96);
void RtfToDocument(const QString &rtf, QTextDocument &doc, qreal dpi = 96);

// The plain text of an RTF text (paragraphs separated by "\n").
QString RtfToPlainText(const QByteArray &rtf);

// Windows code page of an RTF/GDI character set number (\fcharsetN); 0 when
// the set has none of its own (default, symbol, OEM).
int CodePageOfCharset(int charset);
// Decodes code-page bytes; unknown code pages are read as code page 949.
QString DecodeCodePage(const QByteArray &bytes, int codePage);
