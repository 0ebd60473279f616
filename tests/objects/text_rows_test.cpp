// What prints is what the page shows: a text's rows, as the painter is handed
// them, are the same on the page at every zoom, on the preview page, on paper
// of 96 to 1200 ppi and in the PDF, for every text kind that breaks rows,
// auto-sized, fitted and then fixed as a reopened design holds it, with word
// wrap on or off.
#include "XQDFxLabel.h"
#include "pdf_readback.h"
#include "text_kinds.h"
#include "text_rows_helpers.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
