// What prints is what the page shows: a text's rows, as the painter is handed
// them, are the same on the page at every zoom, on the preview page, on paper
// of 96 to 1200 ppi and in the PDF, for every text kind that breaks rows,
// auto-sized, fitted and then fixed as a reopened design holds it, with word
// wrap on or off.
#include "XQDFxLabel.h"
#include "pdf_readback.h"
#include "text_kinds.h"
#include "ink_box.h"
#include "text_rows_helpers.h"
#include "TextMeasure.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace text_rows_test {

namespace {

enum Mode { kAutoSized, kFitted, kFittedWrapped };

const char *Name(Mode m)
{
    static const char *names[] = {"auto-sized", "fitted, then fixed", "fitted, then fixed with word wrap"};
    return names[m];
}

} // namespace

TEST(TextRows, WhatPrintsIsWhatThePageShows)
{
    RowsPage page;
    const QString texts[] = {
        QStringLiteral("MMMMM"),
        QStringLiteral("0123456789"),
        QStringLiteral("Jump over the lazy dog 라벨인쇄"),
        QStringLiteral("세로글자 AB"),
        QStringLiteral("NO-0001"),
        QStringLiteral("Jump\nover the\nlazy dog WWW"),
        QStringLiteral("서울특별시 강남구 테헤란로 152 KIM MINJUN 귀하"),
        QStringLiteral("가나|다라 마바|사"),
    };
    const TObjectType kinds[] = {otLabel, otVLabel, otData, otFxLabel, otDF};
    const TAlignment aligns[] = {taLeftJustify, taCenter, taRightJustify};
    const TTextLayout layouts[] = {tlTop, tlCenter, tlBottom};
    int n = 0;
    for (const char *face : {"Arial", "굴림", "바탕"})
        for (const int size : {7, 8, 11, 13, 16})
            for (const QString &text : texts) {
                // Every kind meets every mode and text, the alignments and
                // layouts in turn.
                const TObjectType kind = kinds[n % 5];
                const Mode mode = static_cast<Mode>(n / 5 % 3);
                const TAlignment align = aligns[n / 3 % 3];
                const TTextLayout layout = layouts[n / 2 % 3];
                ++n;
                SCOPED_TRACE(testing::Message()
                             << "kind " << static_cast<int>(kind) << ", " << Name(mode) << ", " << face << " " << size
                             << " pt, aligned " << static_cast<int>(align) << ", layout " << static_cast<int>(layout)
                             << ": " << text.toStdString());
                auto t = MakeLaidText(kind, page, QString::fromUtf8(face), size, 28, align, layout, text);
                t->SetAutoSize(true);
                if (mode != kAutoSized) {
                    // As a design read back holds it: the box as it was
                    // fitted, no longer following the text.
                    t->SetAutoSize(false);
                    t->SetWordWrap(mode == kFittedWrapped);
                }
                const QStringList shown = RowsOnThePage(*t, page, 100);
                ASSERT_FALSE(shown.isEmpty());
                // The box was fitted to its rows: it shows every letter.
                EXPECT_EQ(Letters(shown.join(QString())), Letters(text));
                for (const int zoom : {50, 200}) {
                    SCOPED_TRACE(testing::Message() << "zoom " << zoom);
                    EXPECT_EQ(RowsOnThePage(*t, page, zoom), shown);
                }
                const auto doc = Printed(*t);
                for (const int ppi : {96, 150, 300, 600, 1200}) {
                    SCOPED_TRACE(testing::Message() << ppi << " ppi");
                    EXPECT_EQ(RowsOnPaper(*doc, ppi), shown);
                }
                QTemporaryDir dir;
                const QString pdf = dir.filePath(QStringLiteral("rows.pdf"));
                ASSERT_TRUE(testsupport::PrintA4Pdf(*doc, pdf, 300));
                static const QRegularExpression blanks(QStringLiteral("\\s+"));
                EXPECT_EQ(testsupport::WordsOnFirstPage(pdf),
                          shown.join(QLatin1Char(' ')).split(blanks, Qt::SkipEmptyParts));
            }
}

// A text in a box it was not fitted to: the rows the page shows at every
// zoom are the rows paper prints, whatever part of the text that is.
TEST(TextRows, AnyBoxPrintsTheRowsThePageShows)
{
    RowsPage page;
    const QString text = QStringLiteral("Jump over the lazy dog 라벨인쇄 0123456789 MMMMM|세로글자 AB NO-0001");
    int n = 0;
    for (const long double width : {9.0L, 17.3L, 25.4L, 33.33L})
        for (const long double height : {4.0L, 9.5L, 30.0L})
            for (const bool byWord : {true, false}) {
                SCOPED_TRACE(testing::Message() << static_cast<double>(width) << " x " << static_cast<double>(height)
                                                << " mm, by " << (byWord ? "word" : "character"));
                auto t = MakeKind<TXQCustomLabel>(otLabel, page);
                t->SetFontName(n % 2 ? QStringLiteral("바탕") : QStringLiteral("Arial"));
                t->SetFontSize(9 + n % 5);
                ++n;
                t->SetObjectBounds(12.345L, 21.5L, width, height);
                t->SetWordWrapGubun(byWord);
                t->SetWordWrap(true);
                t->SetCaption(text);
                const QStringList shown = RowsOnThePage(*t, page, 100);
                ASSERT_FALSE(shown.isEmpty());
                for (const int zoom : {50, 150, 200})
                    EXPECT_EQ(RowsOnThePage(*t, page, zoom), shown) << "zoom " << zoom;
                const auto doc = Printed(*t);
                for (const int ppi : {96, 300, 1200})
                    EXPECT_EQ(RowsOnPaper(*doc, ppi), shown) << ppi << " ppi";
            }
}

// Moving a box by the mouse gives its new place in pixels; its length stays
// what it was, so a text fitted to its rows keeps them, and so does any
// other object its size.
TEST(TextRows, AMoveKeepsTheBoxAndItsRows)
{
    RowsPage page;
    for (const int zoom : {100, 150}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        page.zoom = zoom;
        auto t = MakeKind<TXQCustomLabel>(otLabel, page);
        t->SetZoom(zoom);
        t->SetFontName(QStringLiteral("바탕"));
        t->SetFontSize(13);
        t->SetObjectBounds(10.3L, 20.7L, 28, 40);
        t->SetCaption(QStringLiteral("Jump over the lazy dog 라벨인쇄"));
        t->SetAutoSize(true);
        t->SetAutoSize(false);
        const long double width = t->WidthMM(), height = t->HeightMM();
        const QStringList rows = t->Rows();
        t->SetObjectBounds(TRect(t->Left() + 7, t->Top() + 3, t->Left() + t->Width() + 7, t->Top() + t->Height() + 3));
        EXPECT_EQ(t->WidthMM(), width);
        EXPECT_EQ(t->HeightMM(), height);
        EXPECT_EQ(t->Rows(), rows);
        EXPECT_NE(t->LeftMM(), 10.3L);
        // A side dragged to another length takes it.
        t->SetObjectBounds(TRect(t->Left(), t->Top(), t->Left() + t->Width() + 20, t->Top() + t->Height()));
        EXPECT_GT(t->WidthMM(), width);
        EXPECT_EQ(t->HeightMM(), height);
    }
}

namespace {

// The box around the dark pixels of an image, in millimetres from Origin
// (pixels), at ppi pixels an inch.
QRectF InkMM(const QImage &img, QPointF origin, int ppi)
{
    QRect ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    const qreal mm = 25.4 / ppi;
    return QRectF((ink.left() - origin.x()) * mm, (ink.top() - origin.y()) * mm, ink.width() * mm, ink.height() * mm);
}

} // namespace

// An auto-sized text lies on paper where the page shows it, at every
// alignment and layout and resolution: the ink's box on paper, from the box's
// corner, is the page's within a pixel of the page and the letters' own
// hinting. The sizes are whole pixels on the page, whose letters are then
// the design's size; rows on each device are a row height of that device
// apart, so a text of several rows is compared across only.
TEST(TextRows, AnAutoSizedTextPrintsWhereThePageShowsIt)
{
    RowsPage page;
    const TAlignment aligns[] = {taLeftJustify, taCenter, taRightJustify};
    const TTextLayout layouts[] = {tlTop, tlCenter, tlBottom};
    int n = 0;
    for (const TAlignment align : aligns)
        for (const TTextLayout layout : layouts)
            for (const QString &text : {QStringLiteral("MMMMMMMM"), QStringLiteral("MMMMMMMM\nWW\nM")}) {
                const int size = n++ % 2 ? 9 : 12;
                const bool oneRow = !text.contains(QLatin1Char('\n'));
                SCOPED_TRACE(testing::Message()
                             << "aligned " << static_cast<int>(align) << ", layout " << static_cast<int>(layout) << ", "
                             << size << " pt, " << (oneRow ? "one row" : "three rows"));
                auto t = MakeKind<TXQCustomLabel>(otLabel, page);
                t->SetFontName(QStringLiteral("Arial"));
                t->SetFontSize(size);
                t->SetObjectBounds(10, 20, 30, 40);
                t->SetAlignment(align);
                t->SetLayout(layout);
                t->SetCaption(text);
                t->SetAutoSize(true);
                // A box taller and wider than the text keeps the text where
                // its alignment and layout put it.
                t->SetAutoSize(false);
                t->SetObjectBounds(t->LeftMM(), t->TopMM(), t->WidthMM() + 12, t->HeightMM() + 9);

                QImage shown(t->Left() + t->Width() + 40, t->Top() + t->Height() + 40, QImage::Format_RGB32);
                shown.fill(Qt::white);
                {
                    QPainter painter(&shown);
                    t->PaintOn(painter);
                }
                const QRectF onPage = InkMM(shown, QPointF(t->Left(), t->Top()), 96);
                ASSERT_FALSE(onPage.isEmpty());

                const auto doc = Printed(*t);
                const auto &objects = doc->CurrentPageObject()->Objects();
                ASSERT_EQ(objects.size(), 1u);
                auto *box = dynamic_cast<TXQPTextBoxObject *>(objects.front().get());
                ASSERT_NE(box, nullptr);
                for (const int ppi : {96, 150, 300, 600}) {
                    SCOPED_TRACE(testing::Message() << ppi << " ppi");
                    QImage paper(120 * ppi * 10 / 254, 100 * ppi * 10 / 254, QImage::Format_RGB32);
                    paper.fill(Qt::white);
                    {
                        TCanvas canvas(&paper);
                        box->Draw(canvas, ppi, TPoint(0, 0), nullptr);
                    }
                    const QRectF printed = InkMM(paper, QPointF(box->FX * ppi / 2540.0, box->FY * ppi / 2540.0), ppi);
                    const qreal slack = 0.45;
                    EXPECT_NEAR(printed.left(), onPage.left(), slack);
                    EXPECT_NEAR(printed.right(), onPage.right(), slack);
                    if (oneRow) {
                        EXPECT_NEAR(printed.top(), onPage.top(), slack);
                        EXPECT_NEAR(printed.bottom(), onPage.bottom(), slack);
                    }
                }
            }
}

// Whether a row near the bottom shows is decided on the same height on the
// page and on paper, whatever hundredths of a millimetre the box and its
// label's place carry: a sweep of heights round the one where the second row
// is half in the box, at places that round up and down.
TEST(TextRows, ARowHalfInTheBoxShowsOnPageAndPaperAlike)
{
    RowsPage page;
    const TTextRowMeasure m(QStringLiteral("Arial"), 10, 0);
    const qreal edge = m.RowHeight() * 1.5; // the second row's middle
    for (const long double top : {20.0L, 20.004L, 20.006L})
        for (qreal h = edge - 1; h <= edge + 1; h += 0.1) {
            SCOPED_TRACE(testing::Message()
                         << "top " << static_cast<double>(top) << " mm, height " << h / 100 << " mm");
            auto t = MakeKind<TXQCustomLabel>(otLabel, page);
            t->SetFontName(QStringLiteral("Arial"));
            t->SetFontSize(10);
            t->SetObjectBounds(10.004L, top, 30, static_cast<long double>(h) / 100);
            t->SetCaption(QStringLiteral("First\nSecond"));
            const auto doc = Printed(*t);
            EXPECT_EQ(RowsOnPaper(*doc, 600), RowsOnThePage(*t, page, 100));
        }
}

// A box auto-size fits holds the rows the breaker makes of its text: a line's
// leading blanks stay on its first row and count in its width, blanks at a
// row's end do not, for every kind that fits itself, on the page and paper,
// auto-sized and then fixed as a reopened design holds it.
TEST(TextRows, AFittedBoxHoldsTheRowsOfItsBlanks)
{
    RowsPage page;
    const QString texts[] = {QStringLiteral("   Hello world"), QStringLiteral("  가나다 라마"),
                             QStringLiteral("Hello world   "), QStringLiteral("\u3000전화 02-123-4567"),
                             QStringLiteral("  첫째 줄\n    둘째 줄 Second  ")};
    for (const TObjectType kind : {otLabel, otVLabel, otData, otFxLabel})
        for (const char *face : {"굴림", "Arial"})
            for (const QString &text : texts) {
                SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << ", " << face << ": '"
                                                << text.toStdString() << "'");
                auto t = MakeLaidText(kind, page, QString::fromUtf8(face), 10, 60, taLeftJustify, tlTop, text);
                t->SetAutoSize(true);
                const int lines = static_cast<int>(SplitSourceLines(text).size());
                EXPECT_EQ(t->Rows().size(), lines);
                t->SetAutoSize(false);
                t->SetObjectBounds(t->LeftMM(), t->TopMM(), t->WidthMM(), t->HeightMM());
                const QStringList shown = RowsOnThePage(*t, page, 100);
                EXPECT_EQ(shown.size(), lines);
                EXPECT_EQ(Letters(shown.join(QString())), Letters(text));
                EXPECT_EQ(RowsOnPaper(*Printed(*t), 600), shown);
            }
}

// An auto-sized text grows with what is pasted into it, however many rows
// deeper than its present box.
TEST(TextRows, AnAutoSizedTextTakesEveryRowPastedIntoIt)
{
    RowsPage page;
    auto t = MakeLaidText(otLabel, page, QStringLiteral("굴림"), 10, 28, taLeftJustify, tlTop,
                          QStringLiteral("줄 88\n줄 88\n줄 88\n줄 88\n줄 88"));
    t->SetAutoSize(true);
    ASSERT_EQ(t->Rows().size(), 5);
    const long double fiveRows = t->HeightMM();
    QStringList pasted;
    for (int i = 10; i <= 80; ++i)
        pasted << QStringLiteral("줄 %1").arg(i);
    t->SetCaption(pasted.join(QLatin1Char('\n')));
    EXPECT_EQ(t->Rows(), pasted);
    EXPECT_GT(t->HeightMM(), fiveRows * 71 / 5 - 1);
    EXPECT_EQ(RowsOnThePage(*t, page, 100), pasted);
}

namespace {

QImage PaintedAt(TXQCustomLabel &t, RowsPage &page, int zoom)
{
    return AtZoom(t, page, zoom, [&] {
        QImage image(t.Left() + t.Width() + 200, t.Top() + t.Height() + 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            t.PaintOn(painter);
        }
        return image;
    });
}

using testsupport::DarkPixels;

// The text's box on the page at a zoom, in pixels.
QRect BoxAt(TXQCustomLabel &t, RowsPage &page, int zoom)
{
    return AtZoom(t, page, zoom, [&] { return QRect(t.Left(), t.Top(), t.Width(), t.Height()); });
}

} // namespace

// The page at every zoom draws a row lying whole in its box whole: the ink
// of a fitted box is that of the same rows in a box far larger, but for the
// few hundredths a row is narrowed by where its letters reach past the box.
// A row partly in the box is cut at the box, plain, italic or outlined.
TEST(TextRows, ThePageDrawsWholeRowsWholeAndCutsTheRest)
{
    RowsPage page;
    const QString text = QStringLiteral("Jumpy gjpq 라벨 WWW\nQuaky yjgp 인쇄 MMM\nThird gy");
    for (const TFontStyles style : {TFontStyles(0), TFontStyles(fsItalic)})
        for (const TXQFontStyle effect : {xqfsNone, xqfsOutLine})
            for (const TAlignment align : {taLeftJustify, taRightJustify})
                for (const int zoom : {50, 75, 100, 150, 200, 400}) {
                    SCOPED_TRACE(testing::Message() << "style " << static_cast<int>(style) << ", effect "
                                                    << static_cast<int>(effect) << ", aligned "
                                                    << static_cast<int>(align) << ", zoom " << zoom);
                    auto t = MakeLaidText(otLabel, page, QStringLiteral("Arial"), 14, 80, align, tlTop, text);
                    t->SetFontStyle(style);
                    t->SetXQFontStyle(effect);
                    t->SetAutoSize(true);
                    t->SetAutoSize(false);
                    const long double w = t->WidthMM(), h = t->HeightMM();
                    const QImage fitted = PaintedAt(*t, page, zoom);
                    // Far larger on the sides the rows do not start from, by
                    // whole pixels at every zoom, so that the rows stand where
                    // they stood.
                    const long double more = 80 * 25.4L / 96;
                    const long double left = align == taRightJustify ? t->LeftMM() - more : t->LeftMM();
                    t->SetObjectBounds(left, t->TopMM(), w + more, h + more);
                    // A row whose letters reach past the fitted box's side
                    // is narrowed into it by a few hundredths; one cut at
                    // its box would lose a tenth.
                    EXPECT_NEAR(DarkPixels(fitted), DarkPixels(PaintedAt(*t, page, zoom)), DarkPixels(fitted) / 25);

                    // The last row a third in the box: nothing of it outside.
                    const qreal row = static_cast<qreal>(h) / 3;
                    t->SetObjectBounds(t->LeftMM() + (align == taRightJustify ? more : 0), t->TopMM(), w, 2.6 * row);
                    const QImage cut = PaintedAt(*t, page, zoom);
                    t->SetCaption(text.section(QLatin1Char('\n'), 0, 1));
                    const QImage two = PaintedAt(*t, page, zoom);
                    QRect extra;
                    for (int y = 0; y < cut.height(); ++y)
                        for (int x = 0; x < cut.width(); ++x)
                            if (qGray(cut.pixel(x, y)) < 160 && qGray(two.pixel(x, y)) >= 160)
                                extra |= QRect(x, y, 1, 1);
                    EXPECT_FALSE(extra.isEmpty());
                    const QRect zoomedBox = BoxAt(*t, page, zoom).adjusted(-1, -1, 1, 1);
                    EXPECT_TRUE(zoomedBox.contains(extra)) << "ink at " << extra.left() << "," << extra.top() << " - "
                                                           << extra.right() << "," << extra.bottom();
                }
}

// The page at every zoom shows each row where paper puts it: the baselines on
// the page and at 600 ppi lie within 0.2 mm and half a screen pixel of each
// other from the box's top, at sizes whose zoomed points are no whole number.
TEST(TextRows, ThePageAtEveryZoomShowsTheRowsWherePaperPutsThem)
{
    RowsPage page;
    for (const int size : {7, 9, 11, 13, 15})
        for (const int zoom : {50, 75, 100, 150, 200}) {
            SCOPED_TRACE(testing::Message() << size << " pt, zoom " << zoom);
            auto t = MakeLaidText(otLabel, page, QStringLiteral("굴림"), size, 40, taLeftJustify, tlTop,
                                  QStringLiteral("첫째 줄 First\n둘째 줄 Second\n셋째 Third"));
            t->SetAutoSize(true);
            qreal top = 0;
            const std::vector<qreal> onScreen = AtZoom(*t, page, zoom, [&] {
                testsupport::RowRecorder screen(t->Left() + t->Width() + 200, t->Top() + t->Height() + 200, 96);
                {
                    QPainter painter(&screen);
                    t->PaintOn(painter);
                }
                top = t->Top();
                return screen.Baselines();
            });
            const qreal screenMm = 25.4 / 96 * 100 / zoom;
            const auto doc = Printed(*t);
            testsupport::RowRecorder paper(300 * 600 / 25, 300 * 600 / 25, 600);
            {
                TCanvas canvas(&paper);
                for (const auto &o : doc->CurrentPageObject()->Objects())
                    o->Draw(canvas, 600, TPoint(0, 0), nullptr);
            }
            const auto *box = dynamic_cast<const TXQPTextBoxObject *>(doc->CurrentPageObject()->Objects().front().get());
            ASSERT_NE(box, nullptr);
            const std::vector<qreal> onPaper = paper.Baselines();
            ASSERT_EQ(onScreen.size(), 3u);
            ASSERT_EQ(onPaper.size(), 3u);
            for (size_t i = 0; i < 3; ++i)
                EXPECT_NEAR((onScreen[i] - top) * screenMm, onPaper[i] * 25.4 / 600 - box->FY / 100.0,
                            0.2 + screenMm / 2)
                    << "row " << i;
        }
}

// A row lying whole in its box is drawn whole, and inside the box's sides: a
// slanted "j" set at the box's left edge, which would lean past it, moves
// in rather than being cut, at every zoom.
TEST(TextRows, AWholeRowKeepsItsLettersInsideTheBoxsSides)
{
    RowsPage page;
    for (const int size : {14, 20})
        for (const int zoom : {50, 75, 100, 150, 200, 400}) {
            SCOPED_TRACE(testing::Message() << size << " pt, zoom " << zoom);
            auto t = MakeLaidText(otLabel, page, QStringLiteral("Arial"), size, 80, taLeftJustify, tlTop,
                                  QStringLiteral("jfj Jumpy"));
            t->SetFontStyle(fsItalic);
            t->SetAutoSize(true);
            t->SetAutoSize(false);
            ASSERT_EQ(t->Rows().size(), 1);
            const QImage image = PaintedAt(*t, page, zoom);
            const QRect box = BoxAt(*t, page, zoom);
            int past = 0, inside = 0;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const int grey = qGray(image.pixel(x, y));
                    past += grey < 200 && (x < box.left() - 1 || x > box.right() + 1);
                    inside += grey < 160;
                }
            EXPECT_EQ(past, 0) << "box at " << box.left() << ".." << box.right();
            // Whole: as much ink as the row has in a box far wider.
            const long double w = t->WidthMM();
            t->SetObjectBounds(t->LeftMM(), t->TopMM(), w + 40, t->HeightMM());
            const int roomy = DarkPixels(PaintedAt(*t, page, zoom));
            EXPECT_NEAR(inside, roomy, roomy / 10);
        }
}

// A centred row a little wider than its box, as the breaker lets a row be, is
// closed up into the box about its middle: at every zoom its ink lies within
// the box's sides, give or take a pixel, and as far from either.
TEST(TextRows, ACentredRowWiderThanItsBoxIsClosedUpAboutTheBoxsMiddle)
{
    RowsPage page;
    for (const int size : {9, 11, 13, 17})
        for (const int zoom : {50, 75, 100, 150, 200, 400}) {
            SCOPED_TRACE(testing::Message() << size << " pt, zoom " << zoom);
            auto t = MakeLaidText(otLabel, page, QStringLiteral("Arial"), size, 80, taCenter, tlTop,
                                  QStringLiteral("Jumpy over the lazy dog WW"));
            t->SetAutoSize(true);
            t->SetAutoSize(false);
            // A box fitted to the row as boxes were fitted before, at whole
            // pixels, and then made 2 % narrower: the fit allowance keeps it.
            const long double before =
                QFontMetricsF(TextMeasureFont(QStringLiteral("Arial"), size, 0)).horizontalAdvance(t->Rows().at(0)) *
                kWholePixelUnitsPerPixel / 100;
            t->SetObjectBounds(t->LeftMM(), t->TopMM(), before * 0.98L, t->HeightMM());
            ASSERT_EQ(t->Rows().size(), 1);
            const QImage snug = PaintedAt(*t, page, zoom);
            const QRect box = BoxAt(*t, page, zoom);
            const QRect ink = testsupport::InkBox(snug, 200);
            EXPECT_GE(ink.left(), box.left() - 1);
            EXPECT_LE(ink.right(), box.right() + 1);
            EXPECT_NEAR(ink.left() - box.left(), box.right() - ink.right(), 3)
                << "ink " << ink.left() << ".." << ink.right() << ", box " << box.left() << ".." << box.right();
        }
}

}  // namespace text_rows_test

namespace text_rows_test {

// An auto-sized box is a fixed point of its own fit: as deep as the rows it
// breaks its text into and as wide as the widest, so that fitting it again
// changes nothing, also where the box it had before kept a row by the fit
// allowance ("작성일 {DATE}" at 10 pt from a 20 mm box was fitted four rows
// deep for three).
TEST(TextRows, AnAutoSizedBoxIsAFixedPointOfItsFit)
{
    RowsPage page;
    QStringList bad;
    for (const char *face : {"굴림", "바탕", "Arial"})
        for (const int size : {8, 10, 14})
            for (const char *text : {"작성일 {DATE}", "서울 중구 세종대로 110 한빛빌딩 3층", "Keep dry and away from heat"})
                for (const long double width : {12.0L, 20.0L, 31.0L}) {
                    auto t = MakeLaidText(otLabel, page, QString::fromUtf8(face), size, width, taLeftJustify, tlTop,
                                          QString::fromUtf8(text));
                    t->SetWordWrap(true);
                    t->SetAutoSize(true);
                    const auto m = TTextRowMeasure::Of(t->FontName(), t->FontSize(), t->FontStyle());
                    const QStringList rows = t->Rows();
                    const qreal deep = std::ceil(
                        TextBlockHeight(static_cast<int>(rows.size()), m->RowHeight(), RowDistUnits(t->RowDist()),
                                        t->WordWrapBase()) - 1e-6);
                    const long double w = t->WidthMM(), h = t->HeightMM();
                    t->SetAutoSize(false);
                    t->SetAutoSize(true);
                    if (std::abs(deep - static_cast<qreal>(h * 100)) > 0.5 || t->WidthMM() != w || t->HeightMM() != h)
                        bad << QStringLiteral("%1 %2 pt from %3 mm: %4 rows in %5 mm, fitted again %6 x %7 mm")
                                   .arg(QString::fromUtf8(face))
                                   .arg(size)
                                   .arg(static_cast<double>(width))
                                   .arg(rows.size())
                                   .arg(static_cast<double>(h))
                                   .arg(static_cast<double>(t->WidthMM()))
                                   .arg(static_cast<double>(t->HeightMM())) +
                               QStringLiteral(": ") + QString::fromUtf8(text);
                }
    EXPECT_TRUE(bad.isEmpty()) << bad.join(QLatin1Char('\n')).toStdString();
}

} // namespace text_rows_test
