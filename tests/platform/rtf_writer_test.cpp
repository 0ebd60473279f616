/*
 * Round-trips Qt text documents and plain strings through the RTF writer and reader and checks
 * that what a reader of the label would see survives. A document is assembled block by block with
 * AddBlock and Format, written with DocumentToRtf and read into a second document with
 * RtfToDocument. Describe then flattens both to string lists, so a loss shows up as one differing
 * line. The plain-text tests start from PlainTextToRtf instead and look at the escapes in the
 * bytes or at the blocks that come back.
 */
#include <gtest/gtest.h>

#include "RtfReader.h"
#include "RtfWriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace rtf_writer_test {

namespace {

// A format without families gives an empty string, since value(0) on an empty list returns a
// default QString.
QString Family(const QTextCharFormat &f) { return f.fontFamilies().toStringList().value(0); }

QTextCharFormat Format(const QString &family, qreal size, bool bold = false, bool italic = false,
                       QColor fg = QColor(), QColor bg = QColor())
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{family});
    f.setFontPointSize(size);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italic);
    // The default QColor is invalid, so a colour left out stays unset instead of turning black,
    // and Describe prints "-" for it.
    if (fg.isValid())
        f.setForeground(fg);
    if (bg.isValid())
        f.setBackground(bg);
    return f;
}

// Everything the label editor cares about, one line per fragment and block.
QStringList Describe(const QTextDocument &doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat p = b.blockFormat();
        // The mask drops the vertical alignment bits, so only left, right, centre or justify is
        // compared.
        out << QString("block align=%1 li=%2 fi=%3 sb=%4")
                   .arg(int(p.alignment() & Qt::AlignHorizontal_Mask))
                   .arg(p.leftMargin())
                   .arg(p.textIndent())
                   .arg(p.topMargin());
        // An empty block has no fragments and leaves just its block line in the output.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // The brushes are tested with hasProperty because an unset one also reports black,
            // which would hide the difference between no colour and black.
            out << QString("  '%1' %2 %3pt b%4 i%5 u%6 s%7 fg=%8 bg=%9")
                       .arg(it.fragment().text(), Family(f))
                       .arg(f.fontPointSize())
                       .arg(f.fontWeight() >= QFont::Bold)
                       .arg(f.fontItalic())
                       .arg(f.fontUnderline())
                       .arg(f.fontStrikeOut())
                       .arg(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name() : "-")
                       .arg(f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color().name() : "-");
        }
    }
    return out;
}

void AddBlock(QTextCursor &c, bool first, Qt::Alignment align, qreal indent = 0)
{
    QTextBlockFormat p;
    p.setAlignment(align);
    p.setLeftMargin(indent);
    // A negative indent makes the first line hang: with 48 the margin is 48, the first line starts
    // at -24 from it and the space above is 12.
    p.setTextIndent(-indent / 2);
    p.setTopMargin(indent / 4);
    // A new document already holds one empty block. The first call restyles it, as inserting
    // another would leave an extra empty line at the top.
    if (first)
        c.setBlockFormat(p);
    else
        c.insertBlock(p);
}

} // namespace

TEST(RtfWriter, FormattedDocumentSurvivesWriteAndRead)
{
    QTextDocument doc;
    doc.setDefaultFont(QFont("Arial", 10));
    QTextCursor c(&doc);
    const QString gulim = QString::fromUtf8("굴림");
    AddBlock(c, true, Qt::AlignLeft);
    c.insertText(QString::fromUtf8("가나 "), Format(gulim, 10));
    c.insertText("Bold", Format("Arial", 14, true));
    AddBlock(c, false, Qt::AlignHCenter, 48);
    c.insertText("red", Format(gulim, 20, false, true, QColor(255, 0, 0)));
    QTextCharFormat under = Format("Arial", 9);
    under.setFontUnderline(true);
    under.setFontStrikeOut(true);
    c.insertText(QString::fromUtf8(" 밑줄"), under);
    AddBlock(c, false, Qt::AlignRight);
    c.insertText("marked", Format("Arial", 12, true, true, QColor(0, 0, 255), QColor(255, 255, 0)));
    AddBlock(c, false, Qt::AlignJustify);
    c.insertText("a\tb", Format(gulim, 11));
    // A line separator breaks the line inside the same block, so the reader must not turn it into
    // a new paragraph.
    c.insertText(QString(QChar::LineSeparator), Format(gulim, 11));
    // Braces and the backslash are RTF syntax themselves and come back as text only if the writer
    // escapes them.
    c.insertText("{c}\\", Format(gulim, 11));
    AddBlock(c, false, Qt::AlignLeft); // an empty last line keeps its place

    const QByteArray rtf = DocumentToRtf(doc);
    // Where char is signed, a byte above 0x7F is negative and would pass the comparison without
    // the cast.
    for (char ch : rtf)
        ASSERT_TRUE(static_cast<unsigned char>(ch) < 0x80) << "RTF must be 7-bit";

    QTextDocument back;
    RtfToDocument(rtf, back);
    EXPECT_EQ(Describe(back), Describe(doc));
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    // Writing what was read gives the same bytes again.
    EXPECT_EQ(DocumentToRtf(back), rtf);
}

TEST(RtfWriter, UnicodeOutsideCodePage949IsKept)
{
    const QString text = QString::fromUtf8("가 ก 😀 é ß");
    const QByteArray rtf = PlainTextToRtf(text, QString::fromUtf8("바탕"), 12);
    EXPECT_TRUE(rtf.contains("\\'b0\\'a1")) << rtf.constData();             // 가 as code page 949 bytes
    EXPECT_TRUE(rtf.contains("\\u3585?")) << rtf.constData();               // Thai ko kai
    EXPECT_TRUE(rtf.contains("\\u-10179?\\u-8704?")) << rtf.constData();    // the surrogate pair
    EXPECT_TRUE(rtf.contains("\\'b9\\'d9\\'c5\\'c1;")) << rtf.constData();  // the face name in the font table
    EXPECT_EQ(RtfToPlainText(rtf), text);
}

TEST(RtfWriter, PlainTextLinesBecomeParagraphs)
{
    // CR LF counts as one break and the doubled LF leaves an empty line, so four blocks are
    // expected: one, two, an empty one and four.
    const QByteArray rtf = PlainTextToRtf("one\r\ntwo\n\nfour", "Arial", 9);
    QTextDocument doc;
    RtfToDocument(rtf, doc);
    ASSERT_EQ(doc.blockCount(), 4);
    EXPECT_EQ(doc.toPlainText(), "one\ntwo\n\nfour");
    EXPECT_DOUBLE_EQ(doc.begin().begin().fragment().charFormat().fontPointSize(), 9.0);
    // The empty third line keeps the size of its paragraph mark.
    EXPECT_DOUBLE_EQ(doc.findBlockByNumber(2).charFormat().fontPointSize(), 9.0);
}

}  // namespace rtf_writer_test
