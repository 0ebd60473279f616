// Rich and plain text laid over preview pages inside margins, header and footer.
#include "preview_helpers.h"
#include "print_test_helpers.h"

#include "Numbers.h"
#include "XQPStream.h"
#include "RtfReader.h"
#include "interface_fonts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

using namespace printtest;

namespace {

// Lines of plain text that fit one text area of an A4 page in Arial 12.
int LinesPerPage(TXQPPreview &p)
{
    // The ink measured in these tests comes from images rendered at 96 ppi, so the font metrics
    // must be taken at that resolution too.
    const int ppi = 96;
    auto px = [](long double in) { return static_cast<int>(Round(in * 96)); };
    // The text area begins below the margin, the header's height and a gap of 0.2 inch. Header and
    // footer heights count even while they are hidden.
    const int top = px(p.Margins()->Top().AsInches() + p.Header()->Height().AsInches() + 0.2L);
    const int bottom =
        px(p.PageHeight().AsInches() - (p.Margins()->Bottom().AsInches() + p.Footer()->Height().AsInches() + 0.2L));
    TFont f;
    f.SetPixelsPerInch(ppi);
    f.SetName(QStringLiteral("Arial"));
    f.SetSize(12);
    const QFontMetrics fm(f.ToQFont());
    // Integer division drops a line that would fit only in part.
    return (bottom - top) / fm.lineSpacing();
}

class RtfTest : public ::testing::Test {
protected:
    // Declaration order matters: the scope refers to the runner, so the runner must be built first
    // and destroyed last.
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    TXQPPreview p;
};

TEST_F(RtfTest, EmptyTextGivesOnePageWithOnePicture)
{
    // The load must still leave a single page, so this one may not add to the count.
    p.NewPage();
    QTextDocument doc;
    p.LoadRtfFromRichEdit(doc, true);
    ASSERT_EQ(p.NumPages(), 1);
    ASSERT_EQ(p.CurrentPageObject()->Objects().size(), 1u);
    auto *pic = dynamic_cast<TXQPGraphicObject *>(p.CurrentPageObject()->Objects()[0].get());
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->FX, 0);
    // 21000 by 29700 is A4 in hundredths of a millimetre; the tolerance of 20 is 0.2 mm.
    EXPECT_NEAR(pic->FX2, 21000, 20) << "the picture covers the page";
    EXPECT_NEAR(pic->FY2, 29700, 20);
}

TEST_F(RtfTest, LongPlainTextFillsThreePagesInTheTextFileFont)
{
    // Hiding both keeps their ink out of the bounds measured below, without changing the size of
    // the text area.
    p.Header()->SetVisible(false);
    p.Footer()->SetVisible(false);
    const int perPage = LinesPerPage(p);
    ASSERT_GT(perPage, 20);
    QStringList lines;
    // With 50 lines to a page this makes 125 lines: two full pages and 25 lines on the third.
    for (int i = 0; i < perPage * 2 + perPage / 2; ++i)
        lines << QStringLiteral("line %1").arg(i + 1);
    QTextDocument doc;
    // At 30 points the lines would need far more than three pages, so the page count also shows
    // that this font is not used for the layout.
    QFont own(QStringLiteral("Liberation Serif"), 30);
    doc.setDefaultFont(own);
    doc.setPlainText(lines.join(u'\n'));
    p.LoadRtfFromRichEdit(doc, false);
    EXPECT_EQ(p.NumPages(), 3);
    EXPECT_EQ(doc.defaultFont(), own) << "the caller's document keeps its font";
    EXPECT_EQ(p.CurrentPage(), 3);
    // Page 1 is filled to the bottom of its text area, page 3 only partly.
    const QImage one = p.RenderPageImage(1, 96);
    const QImage three = p.RenderPageImage(3, 96);
    const int areaBottom = static_cast<int>(
        Round((p.PageHeight().AsInches() - (p.Margins()->Bottom().AsInches() + p.Footer()->Height().AsInches() + 0.2L)) * 96));
    // The slack of 25 pixels covers the remainder too small for another line and the space under
    // the last letters.
    EXPECT_GT(Ink(one).bottom(), areaBottom - 25);
    EXPECT_LE(Ink(one).bottom(), areaBottom);
    EXPECT_LT(Ink(three).bottom(), areaBottom * 2 / 3);
    EXPECT_GE(Ink(one).left(), UnitsToScreenPixels(1500, 96));
}

TEST_F(RtfTest, HiddenHeaderStillMovesTheTextDown)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("XXXX"));
    p.Header()->SetVisible(false);
    p.Footer()->SetVisible(false);
    p.LoadRtfFromRichEdit(doc, false);
    const int small = Ink(p.RenderPageImage(1, 96)).top();
    p.Header()->Font().SetSize(40);
    // The pages are laid out during loading, so the changed header font shows only after a second
    // load.
    p.LoadRtfFromRichEdit(doc, false);
    const int large = Ink(p.RenderPageImage(1, 96)).top();
    const int top = static_cast<int>(Round((p.Margins()->Top().AsInches() + 0.2L) * 96));
    EXPECT_GT(small, top);
    EXPECT_GT(large - small, 30) << "a 40-point header line is that much taller";
}

TEST_F(RtfTest, RtfFileIsReadWithItsFormatting)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.rtf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // \fs counts half points, so 48 means 24 points, and \cf1 picks the red entry after the empty
    // default colour.
    f.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs48\\cf1 Red text\\par}");
    // Closing flushes the buffered bytes, so the reader finds the whole text on disk.
    f.close();
    p.Header()->SetVisible(false);
    p.Footer()->SetVisible(false);
    p.LoadRtfFromFile(path);
    ASSERT_EQ(p.NumPages(), 1);
    const QImage img = p.RenderPageImage(1, 96);
    // Only pure red pixels count. Blended letter edges are skipped, which is why the height limit
    // lies well below the 32 pixels of 24 points.
    const QRect red = Ink(img, clRed);
    EXPECT_FALSE(red.isEmpty());
    EXPECT_GT(red.height(), 14) << "24 points";
    EXPECT_THROW(p.LoadRtfFromFile(dir.filePath(QStringLiteral("missing.rtf"))), TXQPFileError);
}

// A text document laid over pages is the user's own text, rich or plain.
TEST_F(RtfTest, PagesDrawAlikeWhateverTheInterfaceFont)
{
    const QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Rich \\b bold\\b0\\par}");
    const auto pages = testsupport::UnderInterfaceFonts([&] {
        std::vector<QImage> images;
        // Rich text must come first, because the failure message below takes image 0 for the rich
        // one.
        for (const bool rich : {true, false}) {
            QTextDocument doc;
            if (rich)
                RtfToDocument(rtf, doc);
            else
                doc.setPlainText(QString::fromUtf16(u"일반 글 Plain text 123"));
            p.LoadRtfFromRichEdit(doc, rich);
            images.push_back(p.RenderPageImage(1, 96));
        }
        return images;
    });
    // Run 0 is the reference, and each later run must match it pixel for pixel.
    for (size_t run = 1; run < pages.size(); ++run)
        for (size_t i = 0; i < pages[0].size(); ++i)
            EXPECT_TRUE(pages[run][i] == pages[0][i]) << "interface font " << run << ", rich " << (i == 0);
}

} // namespace
