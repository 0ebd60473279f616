// One rule sets every row in its box, plain and rich, upright and slanted:
// its ink stays within the box's sides on the page at every zoom and in the
// printed PDF, faces given an italic they lack leaning as they are drawn;
// a row is narrowed alike on the page at every zoom and on paper, by at
// most the stated bound; a letter wider than its box keeps its shape and is
// cut; and a page of many faces reads no glyph's box again as it is painted.
#include "TextMeasure.h"
#include "XQPObjects.h"
#include "ink_box.h"
#include "pdf_readback.h"
#include "printed_box_ink.h"
#include "text_rows_helpers.h"

#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace text_ink_rule_test {

// A rich text in one face and size, slanted or not, its paragraph set at the
// side asked.
QString RichOf(const QString &face, int size, bool italic, TAlignment align, const QString &text)
{
    QString body;
    for (const QChar ch : text)
        body += ch.unicode() < 0x80 ? QString(ch) : QStringLiteral("\\u%1?").arg(static_cast<short>(ch.unicode()));
    const char *side = align == taRightJustify ? "\\qr" : (align == taCenter ? "\\qc" : "\\ql");
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg949\\deff0{\\fonttbl{\\f0\\fnil\\fcharset129 %1;}}\\pard%2\\f0\\fs%3%4 %5\\par}")
        .arg(face, QLatin1String(side))
        .arg(size * 2)
        .arg(italic ? QStringLiteral("\\i") : QString())
        .arg(body);
}

// How much narrower each row is drawn than laid out on the page at a zoom,
// the page taken for the raster device it is.
std::vector<qreal> NarrowingsOnThePage(TXQCustomLabel &t, RowsPage &page, int zoom)
{
    return AtZoom(t, page, zoom, [&] {
        testsupport::RowRecorder device(t.Left() + t.Width() + 200, t.Top() + t.Height() + 200, 96,
                                        QPaintEngine::Raster);
        QPainter painter(&device);
        t.PaintOn(painter);
        painter.end();
        return device.Narrowings();
    });
}

// The same on paper: the printed box drawn on a device of 600 ppi.
std::vector<qreal> NarrowingsOnPaper(TXQPDocument &doc)
{
    testsupport::RowRecorder device(300 * 600 / 25, 300 * 600 / 25, 600);
    {
        TCanvas canvas(&device);
        for (const auto &o : doc.CurrentPageObject()->Objects())
            o->Draw(canvas, 600, TPoint(0, 0), nullptr);
    }
    return device.Narrowings();
}

// The dark pixels of Image within Area that lie outside Box by more than a
// pixel, and all of them within Area.
struct Outside {
    int past = 0;
    int inked = 0;
};
Outside InkPast(const QImage &image, const QRect &area, const QRect &box)
{
    Outside o;
    const QRect within = box.adjusted(-1, -1, 1, 1);
    const QRect scan = area.intersected(image.rect());
    for (int y = scan.top(); y <= scan.bottom(); ++y)
        for (int x = scan.left(); x <= scan.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                ++o.inked;
                o.past += !within.contains(x, y);
            }
    return o;
}

const char *const kFaces[] = {"NanumGothic", "NanumMyeongjo", "Liberation Sans", "굴림", "바탕", "Arial"};
const QString kText = QStringLiteral("Jolly 라벨 Wf");

TEST(TextInkRule, EveryRowStaysInItsBoxAndIsNarrowedAlikeOnThePageAndOnPaper)
{
    RowsPage page;
    int narrowed = 0;
    for (const char *faceName : kFaces)
        for (const int size : {10, 20, 36}) {
            const QString face = QString::fromUtf8(faceName);
            // Every text of this face and size, printed together into one PDF.
            auto doc = std::make_unique<TXQPDocument>();
            doc->Clear();
            doc->Header()->SetVisible(false);
            doc->Footer()->SetVisible(false);
            std::vector<std::pair<QRect, std::string>> printedBoxes; // 1/100 mm
            std::vector<std::unique_ptr<TXQCustomLabel>> texts;
            long double top = 10;
            for (const bool italic : {false, true})
                for (const TAlignment align : {taLeftJustify, taCenter, taRightJustify})
                    for (const bool rich : {false, true}) {
                        const std::string what = std::string(faceName) + " " + std::to_string(size) + " pt" +
                                                 (italic ? ", italic" : ", upright") + ", aligned " +
                                                 std::to_string(static_cast<int>(align)) + (rich ? ", rich" : ", plain");
                        SCOPED_TRACE(what);
                        std::unique_ptr<TXQCustomLabel> t;
                        if (rich) {
                            // A box as wide as its row: the lean of a slanted
                            // last letter reaches past it.
                            const QString rtf = RichOf(face, size, italic, align, kText);
                            TFont none;
                            const qreal wide = TRtfLayout(rtf, 0, 0, none, false).Width();
                            const long double width = std::ceil(wide) / 100.0L;
                            const long double depth = std::ceil(TRtfLayout(rtf, width * 100, 0, none).Height()) / 100.0L;
                            t = MakeKind<TXQCustomLabel>(otRichLabel, page);
                            t->SetObjectBounds(12.37L, top, width, depth);
                            t->SetCaption(rtf);
                        } else {
                            // A box a little narrower than its row as boxes were
                            // fitted before, which the fit allowance keeps one
                            // row: it is narrowed into it where it is wider.
                            t = MakeLaidText(otLabel, page, face, size, 150, align, tlTop, kText);
                            if (italic)
                                t->SetFontStyle(fsItalic);
                            t->SetAutoSize(true);
                            t->SetAutoSize(false);
                            t->SetWordWrap(true);
                            t->SetObjectBounds(12.37L, top, EarlierFittedWidthMM(*t) * 0.97L, t->HeightMM());
                            ASSERT_EQ(t->Rows().size(), 1);
                        }
                        top += t->HeightMM() + 6;
                        for (const int zoom : {50, 75, 100, 200, 400}) {
                            const Shown s = OnThePage(*t, page, zoom);
                            const Outside o = InkPast(s.image, s.image.rect(), s.box);
                            EXPECT_GT(o.inked, 0) << "zoom " << zoom;
                            EXPECT_EQ(o.past, 0) << "zoom " << zoom << ": ink " << testsupport::InkBox(s.image).left()
                                                 << ".." << testsupport::InkBox(s.image).right() << ", box "
                                                 << s.box.left() << ".." << s.box.right();
                        }
                        const auto alone = Printed(*t);
                        const std::vector<qreal> paper = NarrowingsOnPaper(*alone);
                        ASSERT_FALSE(paper.empty());
                        for (const qreal n : paper) {
                            EXPECT_GE(n, 1 / kRowNarrowBound - 1e-9);
                            EXPECT_LE(n, 1 + 1e-9);
                            narrowed += n < 1 - 1e-9;
                        }
                        for (const int zoom : {50, 75, 100, 150, 200, 400}) {
                            const std::vector<qreal> onPage = NarrowingsOnThePage(*t, page, zoom);
                            ASSERT_EQ(onPage.size(), paper.size()) << "zoom " << zoom;
                            for (size_t i = 0; i < paper.size(); ++i)
                                EXPECT_NEAR(onPage[i], paper[i], 1e-9) << "zoom " << zoom << ", row " << i;
                        }
                        t->Print(*doc->Canvas(), 0, 0, 0, 0);
                        const auto &objects = doc->CurrentPageObject()->Objects();
                        const auto &box = dynamic_cast<const TXQPTextBoxObject &>(*objects.back());
                        printedBoxes.push_back({QRect(QPoint(box.FX, box.FY), QPoint(box.FX2, box.FY2)), what});
                        texts.push_back(std::move(t));
                    }
            QTemporaryDir dir;
            const QString pdf = dir.filePath(QStringLiteral("rule.pdf"));
            ASSERT_TRUE(testsupport::PrintA4Pdf(*doc, pdf, 300));
            constexpr int kPpi = 300;
            const QImage paper = testsupport::RenderPdfPage(pdf, kPpi, 1, {QStringLiteral("-gray")});
            ASSERT_FALSE(paper.isNull());
            const auto px = [](int units) { return static_cast<int>(std::lround(units * kPpi / 2540.0)); };
            for (const auto &[units, what] : printedBoxes) {
                SCOPED_TRACE(what + ", PDF");
                const QRect box(QPoint(px(units.left()), px(units.top())), QPoint(px(units.right()) - 1, px(units.bottom()) - 1));
                // Around the box as far as its neighbours above and below,
                // which stand 6 mm apart.
                const int reach = px(500);
                const Outside o = InkPast(paper, box.adjusted(-reach, -reach / 2, reach, reach / 2), box);
                EXPECT_GT(o.inked, 0);
                EXPECT_EQ(o.past, 0);
            }
        }
    // Rows were narrowed: the table holds what it means to.
    EXPECT_GT(narrowed, 20);
}

// A letter wider than its box alone keeps its shape: drawn at its width over
// at most the narrowing bound and cut at the box, never squeezed into it. Of
// an Arial "W" of 72 pt in a box 1 mm wide, the box shows the top of its
// first stroke, as high as the same stroke shows of the letter in a box
// wide enough for it (a W squeezed into the box would fill its height).
TEST(TextInkRule, ALetterWiderThanItsBoxIsDrawnAtItsWidthAndCut)
{
    RowsPage page;
    for (const bool rich : {false, true}) {
        SCOPED_TRACE(rich ? "rich" : "plain");
        std::unique_ptr<TXQCustomLabel> t;
        if (rich) {
            t = MakeKind<TXQCustomLabel>(otRichLabel, page);
            t->SetCaption(RichOf(QStringLiteral("Arial"), 72, false, taLeftJustify, QStringLiteral("W")));
        } else {
            t = MakeLaidText(otLabel, page, QStringLiteral("Arial"), 72, 60, taLeftJustify, tlTop, QStringLiteral("W"));
        }
        t->SetObjectBounds(10, 20, 60, 30);
        // The ink's height where its first stroke runs through a strip as
        // wide as the narrow box, from the letter's left edge.
        const auto strokeHeight = [](const QImage &image, const QRect &ink, int strip) {
            int top = -1, bottom = -1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = ink.left(); x < ink.left() + strip; ++x)
                    if (qGray(image.pixel(x, y)) < 160) {
                        if (top < 0)
                            top = y;
                        bottom = y;
                    }
            return top < 0 ? 0 : bottom - top + 1;
        };
        for (const int ppi : {96, 300}) {
            SCOPED_TRACE(testing::Message() << ppi << " ppi");
            t->SetObjectBounds(10, 20, 60, 30);
            const auto roomyDoc = Printed(*t);
            auto &roomyBox = dynamic_cast<TXQPTextBoxObject &>(*roomyDoc->CurrentPageObject()->Objects().front());
            const testsupport::TBoxOnPaper roomyPaper = testsupport::PrintedBoxAlone(roomyBox, ppi);
            const QImage roomy = roomyPaper.image.copy();
            const QRect roomyInk = testsupport::InkBox(roomy);
            ASSERT_FALSE(roomyInk.isEmpty());

            t->SetObjectBounds(10, 20, 1, 30);
            const auto narrowDoc = Printed(*t);
            auto &narrowBox = dynamic_cast<TXQPTextBoxObject &>(*narrowDoc->CurrentPageObject()->Objects().front());
            const testsupport::TBoxOnPaper narrow = testsupport::PrintedBoxAlone(narrowBox, ppi);
            const QRect ink = testsupport::InkBox(narrow.image);
            ASSERT_FALSE(ink.isEmpty());
            // Cut at the box, and filling it.
            EXPECT_GE(ink.left(), narrow.box.left() - 1);
            EXPECT_LE(ink.right(), narrow.box.right() + 1);
            EXPECT_GE(ink.width(), narrow.box.width() - 2);
            const int strip = narrow.box.width();
            const int shown = strokeHeight(narrow.image, ink, strip);
            const int whole = strokeHeight(roomy, roomyInk, strip);
            // As high as the stroke of the letter at its width, and at most
            // as much higher as the bound narrows it.
            EXPECT_GE(shown, whole - 2);
            EXPECT_LE(shown, whole * kRowNarrowBound + 2);
            EXPECT_LT(shown, roomyInk.height() / 2) << "the letter was squeezed into its box";
        }
    }
}

// An accent reaching above its face's ascent, in a box fitted to its row, is
// lowered into the box on paper: the row has the room below its baseline.
TEST(TextInkRule, AnAccentAboveTheAscentIsLoweredIntoAFittedBox)
{
    RowsPage page;
    for (const int size : {12, 20})
        for (const int ppi : {300, 600}) {
            SCOPED_TRACE(testing::Message() << size << " pt, " << ppi << " ppi");
            auto t = MakeLaidText(otLabel, page, QStringLiteral("Liberation Serif"), size, 80, taLeftJustify, tlTop,
                                  QStringLiteral("ÅÊÍǺŮ"));
            t->SetAutoSize(true);
            const auto doc = Printed(*t);
            auto &box = dynamic_cast<TXQPTextBoxObject &>(*doc->CurrentPageObject()->Objects().front());
            const testsupport::TBoxOnPaper paper = testsupport::PrintedBoxAlone(box, ppi);
            const QRect ink = testsupport::InkBox(paper.image);
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_GE(ink.top(), paper.box.top() - 1) << "ink " << ink.top() << ", box " << paper.box.top();
            EXPECT_LE(ink.bottom(), paper.box.bottom() + 1);
        }
}

// A raster device draws letters of up to 64 pixels from faces hinted at their
// size, whose ink reaches past their outlines: on the page, where bold serif
// letters of 33 to 64 pixels end a row fitted to its box, no pixel of them
// lands beside the box.
TEST(TextInkRule, HintedLettersOfUpToSixtyFourPixelsStayInTheirBoxOnThePage)
{
    RowsPage page;
    struct Case {
        int size, zoom;
    };
    const Case cases[] = {{10, 400}, {14, 200}, {18, 200}, {24, 150}, {36, 100}, {12, 300}};
    const QString texts[] = {QStringLiteral("Wolf"), QStringLiteral("kiss"), QStringLiteral("가방W")};
    for (const char *face : {"바탕", "Liberation Serif", "NanumMyeongjo", "Liberation Sans"})
        for (const Case &c : cases)
            for (const QString &text : texts)
                for (const TAlignment align : {taLeftJustify, taRightJustify}) {
                    SCOPED_TRACE(testing::Message() << face << " " << c.size << " pt at " << c.zoom << " %, aligned "
                                                    << static_cast<int>(align) << ": " << text.toStdString());
                    auto t = MakeLaidText(otLabel, page, QString::fromUtf8(face), c.size, 80, align, tlTop, text);
                    t->SetFontStyle(fsBold);
                    t->SetAutoSize(true);
                    const Shown s = OnThePage(*t, page, c.zoom);
                    int past = 0;
                    for (int y = 0; y < s.image.height(); ++y)
                        for (int x = 0; x < s.image.width(); ++x)
                            past += qGray(s.image.pixel(x, y)) < 200 && (x < s.box.left() || x > s.box.right());
                    EXPECT_EQ(past, 0) << "box " << s.box.left() << ".." << s.box.right() << ", ink "
                                       << testsupport::InkBox(s.image, 200).left() << ".."
                                       << testsupport::InkBox(s.image, 200).right();
                }
}

// A PDF row is given no glyph its face draws a blank with: in some Korean
// faces a control code shares the blank's glyph, which the page's text would
// read between the words.
TEST(TextInkRule, APdfRowsWordsStandApartWithoutTheBlanksGlyph)
{
    RowsPage page;
    auto doc = std::make_unique<TXQPDocument>();
    doc->Clear();
    doc->Header()->SetVisible(false);
    doc->Footer()->SetVisible(false);
    std::vector<std::unique_ptr<TXQCustomLabel>> texts;
    long double top = 10;
    QStringList expected;
    for (const char *face : {"나눔고딕", "NanumGothic", "굴림", "바탕"})
        for (const TAlignment align : {taLeftJustify, taRightJustify}) {
            auto t = MakeLaidText(otLabel, page, QString::fromUtf8(face), 12, 120, align, tlTop,
                                  QStringLiteral("가나 다라 마바"));
            t->SetObjectBounds(10, top, 120, 10);
            top += 12;
            t->Print(*doc->Canvas(), 0, 0, 0, 0);
            expected << QStringLiteral("가나") << QStringLiteral("다라") << QStringLiteral("마바");
            texts.push_back(std::move(t));
        }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("blanks.pdf"));
    ASSERT_TRUE(testsupport::PrintA4Pdf(*doc, pdf, 300));
    EXPECT_EQ(testsupport::WordsOnFirstPage(pdf), expected);
    EXPECT_FALSE(testsupport::PdfText(pdf).contains(QChar(1)));
}

// A page of twenty faces at three sizes each, shown at 400 % with its label's
// thumbnail, is painted again (a scroll): no glyph's box is read again.
TEST(TextInkRule, APageOfTwentyFacesReadsNoGlyphBoxAgainWhenPaintedAgain)
{
    RowsPage page;
    const char *const families[] = {"NanumGothic",     "NanumMyeongjo",    "NanumBarunGothic", "Liberation Sans",
                                    "Liberation Serif", "Liberation Mono", "NanumSquare",      "NanumSquareRound",
                                    "NanumGothicCoding", "Noto Sans CJK KR"};
    std::vector<std::unique_ptr<TXQCustomLabel>> texts;
    for (const char *family : families)
        for (const TFontStyles style : {TFontStyles(0), TFontStyles(fsItalic)})
            for (const int size : {9, 12, 16}) {
                auto t = MakeLaidText(otLabel, page, QString::fromUtf8(family), size, 60, taRightJustify, tlTop,
                                      QStringLiteral("Wolf 라벨 %1").arg(texts.size()));
                t->SetFontStyle(style);
                t->SetAutoSize(true);
                texts.push_back(std::move(t));
            }
    const auto paint = [&] {
        page.zoom = 400;
        for (const auto &t : texts) {
            t->SetZoom(400);
            t->SetObjectBounds(t->LeftMM(), t->TopMM(), t->WidthMM(), t->HeightMM());
            QImage image(t->Left() + t->Width() + 20, t->Top() + t->Height() + 20, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                t->PaintOn(painter);
            }
            QImage thumbnail(240, 180, QImage::Format_RGB32);
            thumbnail.fill(Qt::white);
            TCanvas canvas(&thumbnail);
            t->Draw(canvas, 2);
        }
    };
    paint();
    const qint64 read = GlyphBoxesRead();
    paint();
    EXPECT_EQ(GlyphBoxesRead(), read);
}

// An italic row set at the right keeps a blank's room for its lean: its last
// letter's ink ends most of a blank before the box's right edge, on the page
// and on paper, in a face with italics of its own.
TEST(TextInkRule, AnItalicRowSetAtTheRightKeepsABlanksRoom)
{
    RowsPage page;
    for (const char *face : {"Arial", "Liberation Sans"})
        for (const int size : {12, 36}) {
            SCOPED_TRACE(testing::Message() << face << " " << size << " pt");
            const TTextRowMeasure m(QString::fromUtf8(face), size, fsItalic);
            const qreal blankMm = (m.Width(QStringLiteral("MM ")) - m.Width(QStringLiteral("MM"))) / 100;
            ASSERT_GT(blankMm, 0);
            auto t = MakeLaidText(otLabel, page, QString::fromUtf8(face), size, 60, taRightJustify, tlTop,
                                  QStringLiteral("MM"));
            t->SetFontStyle(fsItalic);
            const Shown s = OnThePage(*t, page, 200);
            const qreal pageMm = 25.4 / 96 / 2;
            const QRect ink = testsupport::InkBox(s.image);
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_GE((s.box.right() - ink.right()) * pageMm, blankMm * 0.6) << "page";
            const auto doc = Printed(*t);
            auto &box = dynamic_cast<TXQPTextBoxObject &>(*doc->CurrentPageObject()->Objects().front());
            const testsupport::TBoxOnPaper paper = testsupport::PrintedBoxAlone(box, 600);
            const QRect paperInk = testsupport::InkBox(paper.image);
            ASSERT_FALSE(paperInk.isEmpty());
            EXPECT_GE((paper.box.right() - paperInk.right()) * 25.4 / 600, blankMm * 0.6) << "paper";
        }
}

} // namespace text_ink_rule_test
