/*
 * Checks that RTF, given as bytes or as a string, becomes the right QTextDocument: its text, its
 * character and paragraph formats, and the number of changes its layout is told of. The text
 * tables pass small samples through one helper and compare the raw result, including damaged input
 * that must still give what can be read. The format test walks paragraphs and their fragments, a
 * fragment being a run of one character format. The last test installs a layout that only counts
 * calls, which makes the reader's edits visible.
 */
#include <gtest/gtest.h>

#include "RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace rtf_reader_test {

namespace {

struct TextCase {
    const char *name;
    QByteArray rtf;
    QString expected;
};

QString Text(const QByteArray &rtf)
{
    QTextDocument doc;
    RtfToDocument(rtf, doc);
    // toPlainText would turn no-break spaces into spaces and line separators into newlines, hiding
    // the difference between \line and \par. The raw text keeps them, and only the paragraph break
    // is mapped.
    return doc.toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

std::vector<QTextFragment> Fragments(const QTextBlock &block)
{
    std::vector<QTextFragment> out;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        out.push_back(it.fragment());
    return out;
}

// Gives the first family, or an empty string when the format names none.
QString Family(const QTextCharFormat &f) { return f.fontFamilies().toStringList().value(0); }

} // namespace

TEST(RtfReader, TextTable)
{
    const QString ga = QString::fromUtf8("가");
    const TextCase cases[] = {
        {"hex bytes in code page 949", "{\\rtf1\\ansi\\ansicpg949 \\'b0\\'a1}", ga},
        {"unicode with fallback", "{\\rtf1 \\u44032?}", ga},
        {"unicode without fallback", "{\\rtf1\\uc0 \\u44032 x}", ga + "x"},
        {"two fallback bytes skipped", "{\\rtf1\\uc2 \\u44032\\'b0\\'a1 end}", ga + " end"},
        {"negative units form a surrogate pair", "{\\rtf1 \\u-10179?\\u-8704?}", QString::fromUtf8("😀")},
        {"fallback count is scoped to its group", "{\\rtf1{\\uc0 \\u44032}\\u44032?}", ga + ga},
        {"trail byte written as ASCII", "{\\rtf1\\ansicpg949 \\'81A}", QString::fromUtf8("갂")},
        {"raw 8-bit bytes", "{\\rtf1 \xb0\xa1}", ga},
        {"code page of the font's charset",
         "{\\rtf1\\ansi\\ansicpg949{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset129 Gulim;}}\\f1 \\'b0\\'a1\\f0 \\'e9}",
         ga + QString::fromUtf8("é")},
        {"ignorable destinations and unknown words",
         "{\\rtf1{\\*\\generator Msftedit 5.41;}{\\*\\unknowndest abc {nested}}\\unknownword42 Hello\\foo World}",
         "HelloWorld"},
        {"known destinations without star", "{\\rtf1{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}Body}", "Body"},
        {"field shows its result", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}", "link"},
        {"binary data skipped", "{\\rtf1{\\pict\\bin3 }}}}y}", "y"},
        {"escapes and specials", "{\\rtf1 \\{\\}\\\\a\\tab b\\line c\\par d\\~e}",
         QString("{}\\a\tb") + QChar::LineSeparator + "c\nd" + QChar(0xA0) + "e"},
        {"unicode inside the unicode-pair group", "{\\rtf1{\\upr{x}{\\*\\ud{\\u44032?}}}}", ga},
        {"font names in code page 949", "{\\rtf1{\\fonttbl{\\f0\\fcharset129 \\'b1\\'bc\\'b8\\'b2;}}\\f0 a}", "a"},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(Text(c.rtf), c.expected) << c.name;
}

TEST(RtfReader, MalformedInputGivesText)
{
    const TextCase cases[] = {
        {"missing closing braces", "{\\rtf1 abc", "abc"},
        {"surplus closing braces", "{\\rtf1 abc}}}} def", "abc def"},
        {"hex cut after one digit", "{\\rtf1 x\\'b", "x"},
        {"hex cut before its digits", "{\\rtf1 x\\'", "x"},
        {"hex with bad digits", "{\\rtf1 x\\'zzy}", "xzzy"},
        {"backslash at the end", "{\\rtf1 x\\", "x"},
        {"unicode word without number", "{\\rtf1 \\u", ""},
        {"font table cut off", "{\\rtf1{\\fonttbl{\\f0 Arial", ""},
        {"lone lead byte", "{\\rtf1 \\'b0}", QString(QChar(0xFFFD))},
        {"binary count past the end", "{\\rtf1 \\bin999999 x}", ""},
        {"huge numbers", "{\\rtf1 \\fs99999999999999 big\\uc99999999999 \\u44032 zz}", QString::fromUtf8("big가")},
        {"not RTF at all", "plain", "plain"},
        {"empty", "", ""},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(Text(c.rtf), c.expected) << c.name;

    // Nesting depth is set by the input, so 5000 open groups must neither exhaust the stack nor
    // lose the text inside.
    QByteArray deep(5000, '{');
    deep += "x";
    EXPECT_EQ(Text(deep), "x");
}

TEST(RtfReader, CharacterAndParagraphFormats)
{
    // The colour table opens with an empty entry, which takes index 0, so \cf1 is red and \cf2 is
    // blue. \highlight uses the same indexes.
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg949\\deff0{\\fonttbl{\\f0\\fnil\\fcharset129 \\'b1\\'bc\\'b8\\'b2;}"
                           "{\\f1\\fswiss\\fcharset0 Arial;}}\r\n"
                           "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
                           "\\pard\\qc\\f0\\fs20 A\\b B\\b0\\par\r\n"
                           "\\pard\\qr\\f1\\fs36\\cf1\\i C\\i0\\ul D\\ulnone\\cf2\\strike E\\strike0\\highlight1 F\\par\r\n"
                           "\\pard\\qj\\plain\\li720\\ri360\\fi-360\\sb240\\sa120\\sl-480\\slmult0 G}";
    QTextDocument doc;
    RtfToDocument(rtf, doc);
    ASSERT_EQ(doc.blockCount(), 3);

    QTextBlock b = doc.begin();
    // The mask drops any vertical alignment bits, leaving just the horizontal part to compare.
    EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    auto f = Fragments(b);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].text(), "A");
    EXPECT_EQ(Family(f[0].charFormat()), QString::fromUtf8("굴림"));
    // \fs counts half-points, so \fs20 is 10 pt and \fs36 further down is 18 pt.
    EXPECT_DOUBLE_EQ(f[0].charFormat().fontPointSize(), 10.0);
    EXPECT_LT(f[0].charFormat().fontWeight(), QFont::DemiBold);
    EXPECT_EQ(f[1].text(), "B");
    EXPECT_GE(f[1].charFormat().fontWeight(), QFont::Bold);

    b = b.next();
    EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    f = Fragments(b);
    // Each letter has a format of its own, which keeps the four from merging into fewer fragments.
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0].text(), "C");
    EXPECT_EQ(Family(f[0].charFormat()), "Arial");
    EXPECT_DOUBLE_EQ(f[0].charFormat().fontPointSize(), 18.0);
    EXPECT_TRUE(f[0].charFormat().fontItalic());
    EXPECT_EQ(f[0].charFormat().foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(f[1].text(), "D");
    EXPECT_TRUE(f[1].charFormat().fontUnderline());
    EXPECT_FALSE(f[1].charFormat().fontItalic());
    EXPECT_EQ(f[2].text(), "E");
    EXPECT_TRUE(f[2].charFormat().fontStrikeOut());
    EXPECT_FALSE(f[2].charFormat().fontUnderline());
    EXPECT_EQ(f[2].charFormat().foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(f[3].text(), "F");
    EXPECT_EQ(f[3].charFormat().background().color(), QColor(255, 0, 0));

    b = b.next();
    const QTextBlockFormat pf = b.blockFormat();
    EXPECT_EQ(pf.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_DOUBLE_EQ(pf.leftMargin(), 48.0); // 720 twips at 96 dpi
    EXPECT_DOUBLE_EQ(pf.rightMargin(), 24.0);
    // \fi is relative to the left margin, and a negative value makes a hanging indent: -360 / 1440
    // * 96 is -24.
    EXPECT_DOUBLE_EQ(pf.textIndent(), -24.0);
    EXPECT_DOUBLE_EQ(pf.topMargin(), 16.0);
    EXPECT_DOUBLE_EQ(pf.bottomMargin(), 8.0);
    // A negative \sl asks for an exact height, and the sign is dropped: 480 twips at 96 dpi is 32.
    EXPECT_EQ(pf.lineHeightType(), QTextBlockFormat::FixedHeight);
    EXPECT_DOUBLE_EQ(pf.lineHeight(), 32.0);
    f = Fragments(b);
    ASSERT_EQ(f.size(), 1u);
    // \plain returns to the default font (\deff0) without an explicit size.
    EXPECT_EQ(Family(f[0].charFormat()), QString::fromUtf8("굴림"));
    // The property must be absent, not just zero, so that the document's default font decides the
    // size.
    EXPECT_FALSE(f[0].charFormat().hasProperty(QTextFormat::FontPointSize));
    EXPECT_FALSE(f[0].charFormat().hasProperty(QTextFormat::ForegroundBrush));

    // Lengths follow the resolution the document is laid out at.
    QTextDocument fine;
    RtfToDocument(rtf, fine, 600);
    // 720 twips are half an inch, which is 300 at 600 dpi.
    EXPECT_DOUBLE_EQ(fine.lastBlock().blockFormat().leftMargin(), 300.0);
}

TEST(RtfReader, StringFormTakesCharactersAsThemselves)
{
    QTextDocument doc;
    // The first character is taken as it stands, while the hex escapes after it are still bytes to
    // be decoded in code page 949.
    RtfToDocument(QString::fromUtf8("{\\rtf1 가\\'b0\\'a1}"), doc);
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("가가"));
    // Leading blanks are allowed before the opening brace, but other text is not.
    EXPECT_TRUE(IsRtfText(QString::fromUtf8("  {\\rtf1 x}")));
    EXPECT_FALSE(IsRtfText(QByteArray("x{\\rtf1}")));
}

namespace {

// A document layout that lays nothing out and counts how often the document
// tells it of a change, or asks where a paragraph lies.
class CountingLayout : public QAbstractTextDocumentLayout {
public:
    explicit CountingLayout(QTextDocument *doc) : QAbstractTextDocumentLayout(doc) {}
    void draw(QPainter *, const PaintContext &) override {}
    int hitTest(const QPointF &, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame *) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock &) const override
    {
        // Counted in a const override, hence the mutable field.
        ++asked;
        return {};
    }
    int changes = 0;
    mutable int asked = 0;

protected:
    // Qt reports changes made inside an edit block together when the outermost block ends, so
    // separate edits would each add to this count.
    void documentChanged(int, int, int) override { ++changes; }
};

} // namespace

// A text is read in one edit: however many runs of other formats and
// paragraphs it holds, the document's layout hears of it as often as of a
// text of one run (of the text cleared before, of the edit when it ends),
// and no paragraph is laid out while it is read.
TEST(RtfReader, ATextIsReadInOneEdit)
{
    std::vector<int> changes;
    for (const int runs : {1, 1000}) {
        SCOPED_TRACE(runs);
        QByteArray rtf = "{\\rtf1\\ansi ";
        QString text;
        for (int r = 0; r < runs; ++r) {
            // Bold alternates between neighbouring digits, so each digit is a run of its own, and
            // every tenth one ends a paragraph.
            rtf += (r % 2 ? "\\b0 " : "\\b ") + QByteArray::number(r % 10) + (r % 10 == 9 ? "\\par " : "");
            // The \par after the last run gets no newline here: a closing paragraph mark must not
            // leave an empty paragraph behind.
            text += QString::number(r % 10) + (r % 10 == 9 && r + 1 < runs ? QStringLiteral("\n") : QString());
        }
        rtf += "}";
        QTextDocument doc;
        auto *layout = new CountingLayout(&doc);
        // The document takes ownership of the layout, so it is not deleted here.
        doc.setDocumentLayout(layout);
        // Installing a layout can itself report a change, so counting starts afresh before the
        // read.
        layout->changes = 0;
        RtfToDocument(rtf, doc);
        changes.push_back(layout->changes);
        EXPECT_EQ(layout->asked, 0);
        EXPECT_EQ(doc.toPlainText(), text);
    }
    EXPECT_LE(changes[0], 3);
    // The same count for 1 and 1000 runs shows that the cost to the layout does not grow with the
    // text.
    EXPECT_EQ(changes[1], changes[0]);
}

}  // namespace rtf_reader_test
