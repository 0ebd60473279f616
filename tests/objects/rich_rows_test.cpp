// What prints of a rich text is what the page shows: its rows, as the
// painter is handed them, are the same on the page at every zoom, in the
// label thumbnail, on paper of 96 to 1200 ppi and in the PDF, in boxes of
// any width and depth, at the top, the middle or the bottom; a row less than
// half in its box shows nowhere, and no ink of it lands in or below the box.
#include "Numbers.h"
#include "RtfDraw.h"
#include "XQDRichLabel.h"
#include "objects_test_helpers.h"
#include "pdf_readback.h"
#include "ink_box.h"
#include "row_recorder.h"
#include "text_rows_helpers.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

// Readable failures: texts as UTF-8.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
static void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << "{ \"" << l.join(QStringLiteral("\", \"")).toStdString() << "\" }";
}

namespace {

// The rows the label thumbnail draws, at two pixels a millimetre.
QStringList RowsInTheThumbnail(TXQCustomLabel &t)
{
    testsupport::RowRecorder device(400, 300, 96);
    {
        TCanvas canvas(&device);
        t.Draw(canvas, 2);
    }
    return device.Rows();
}

// The letters of texts, sorted, without blanks: what a PDF's words hold
// whatever order its reader finds rows of mixed sizes in.
QString SortedLetters(const QStringList &texts)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString all = texts.join(QString()).remove(blanks);
    std::sort(all.begin(), all.end());
    return all;
}

const QString kFonts = QStringLiteral("{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset129 굴림;}"
                                      "{\\f2\\fnil\\fcharset129 바탕;}{\\f3\\fnil\\fcharset0 Liberation Serif;}}");

QString Rtf(const QString &body)
{
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg949\\deff0") + kFonts + body + QStringLiteral("}");
}

// Rich texts as the editor writes them: faces, sizes and styles mixed in a
// row, paragraphs aligned every way, justified, spaced and broken by hand.
const QString kTexts[] = {
    Rtf(QStringLiteral(
        "\\pard\\f0\\fs20 Rich text \\f1 라벨 \\f0\\b words\\b0  wrap across the width of the sheet\\par")),
    Rtf(QStringLiteral("\\pard\\f2\\fs24 서울특별시 강남구 테헤란로 152 \\f0\\fs18 KIM MINJUN \\f2\\fs24 귀하\\par")),
    Rtf(QStringLiteral("\\pard\\qc\\f0\\fs18\\b Centred title row\\b0\\par\\pard\\qr\\f3\\fs28\\i right "
                       "italic words\\i0\\par\\pard\\f1\\fs16 작은 글자 small print 0123456789\\par")),
    Rtf(QStringLiteral("\\pard\\qj\\f0\\fs22 Jump over the lazy dog 0123456789 MMMMM WWW iiii lll "
                       "justified words fill every row\\par")),
    Rtf(QStringLiteral("\\pard\\sb120\\sa60\\f3\\fs20 Spaced paragraph\\line broken by hand\\par\\pard\\f1\\fs30 "
                       "큰 글자 \\f0\\fs14 tiny\\par")),
};

const TTextLayout kLayouts[] = {tlTop, tlCenter, tlBottom};

// How deep the rows of a text are in a box Width wide, in millimetres.
long double Depth(const QString &text, long double width)
{
    TFont font;
    font.SetName(QStringLiteral("굴림"));
    font.SetSize(10);
    return static_cast<long double>(TRtfLayout(text, Round(width * 100), 0, font).Height()) / 100;
}

} // namespace

// Every text in boxes of every width and of depths from one row to many,
// as deep as its rows among them,
// at the top, the middle and the bottom: the rows the page shows at 100 %
// are those of every zoom, the thumbnail, paper of 96 to 1200 ppi and the
// PDF.
TEST(RichRows, WhatPrintsIsWhatThePageShows)
{
    RowsPage page;
    int n = 0, showing = 0;
    for (const QString &text : kTexts)
        for (const long double width : {17.3L, 25.4L, 30.75L, 41.1L})
            for (long double height : {0.0L, 4.13L, 7.77L, 11.3L, 14.61L, 20.57L, 26.2L}) {
                const TTextLayout layout = kLayouts[n % 3];
                ++n;
                // As deep as its rows, as a box fitted to them is.
                if (height == 0)
                    height = Depth(text, width);
                SCOPED_TRACE(testing::Message()
                             << "text " << (&text - kTexts) << ", " << static_cast<double>(width) << " x "
                             << static_cast<double>(height) << " mm, layout " << static_cast<int>(layout));
                auto t = MakeKind<TXQCustomLabel>(otRichLabel, page);
                t->SetObjectBounds(12.345L, 21.5L, width, height);
                t->SetLayout(layout);
                t->SetCaption(text);
                // A box may hold no more than the room between paragraphs.
                const QStringList shown = RowsOnThePage(*t, page, 100);
                showing += !shown.isEmpty();
                for (const int zoom : {50, 75, 150, 200, 400})
                    EXPECT_EQ(RowsOnThePage(*t, page, zoom), shown) << "zoom " << zoom;
                EXPECT_EQ(RowsInTheThumbnail(*t), shown) << "thumbnail";
                const auto doc = Printed(*t);
                for (const int ppi : {96, 150, 300, 600, 1200})
                    EXPECT_EQ(RowsOnPaper(*doc, ppi), shown) << ppi << " ppi";
                // The PDF is read back for some of them: its reader is slow.
                if (n % 6 == 0) {
                    QTemporaryDir dir;
                    const QString pdf = dir.filePath(QStringLiteral("rich.pdf"));
                    ASSERT_TRUE(testsupport::PrintA4Pdf(*doc, pdf, 300));
                    EXPECT_EQ(SortedLetters(testsupport::WordsOnFirstPage(pdf)), SortedLetters(shown)) << "PDF";
                }
            }
    EXPECT_GT(showing, n * 9 / 10);
}

namespace {

// The dark pixels' box of an image.
QRect Ink(const QImage &img)
{
    return testsupport::InkBox(img);
}

// Dark pixels in the rows from y0 to y1 (inclusive) of an image.
int InkBetween(const QImage &img, int y0, int y1)
{
    int n = 0;
    for (int y = std::max(y0, 0); y <= std::min(y1, img.height() - 1); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qGray(img.pixel(x, y)) < 160;
    return n;
}

QImage PaperImage(TXQPDocument &doc, int ppi)
{
    QImage img(100 * ppi * 10 / 254, 80 * ppi * 10 / 254, QImage::Format_RGB32);
    img.setDotsPerMeterX(static_cast<int>(ppi / 0.0254 + 0.5));
    img.setDotsPerMeterY(img.dotsPerMeterX());
    img.fill(Qt::white);
    TCanvas canvas(&img);
    for (const auto &o : doc.CurrentPageObject()->Objects())
        o->Draw(canvas, ppi, TPoint(0, 0), nullptr);
    return img;
}

} // namespace

// Two rows of 10 pt in boxes from a row and a tenth to nearly two rows
// deep: the second row shows when more than half of it lies in the box, on
// the page at two zooms and on paper of three resolutions alike; shown, it is
// cut at the box's bottom, and left out, none of it is drawn, not even the
// part that lies in the box.
TEST(RichRows, ARowLessThanHalfInTheBoxLeavesNoInk)
{
    RowsPage page;
    const TTextRowMeasure m(QStringLiteral("Arial"), 10, 0);
    const qreal H = m.RowHeight(); // 1/100 mm
    const QString text = Rtf(QStringLiteral("\\pard\\f0\\fs20 HHHH Hd\\par HHdd Hb\\par"));
    for (qreal h = 1.1 * H; h < 1.95 * H; h += 0.05 * H) {
        // Far enough from the half to be told apart by a face measure of its own.
        const bool second = h > 1.55 * H;
        if (!second && h > 1.45 * H)
            continue;
        SCOPED_TRACE(testing::Message() << "box " << h / 100 << " mm deep, rows " << H / 100 << " mm");
        auto t = MakeKind<TXQCustomLabel>(otRichLabel, page);
        t->SetObjectBounds(10, 20, 40, static_cast<long double>(h) / 100);
        t->SetCaption(text);
        const QStringList rows = RowsOnThePage(*t, page, 100);
        EXPECT_EQ(rows.size(), second ? 2 : 1) << rows.join(QLatin1Char('|')).toStdString();

        for (const int zoom : {100, 200}) {
            page.zoom = zoom;
            t->SetZoom(zoom);
            t->SetObjectBounds(t->LeftMM(), t->TopMM(), t->WidthMM(), t->HeightMM());
            QImage img(t->Left() + t->Width() + 40, t->Top() + t->Height() + 40, QImage::Format_RGB32);
            img.fill(Qt::white);
            {
                QPainter painter(&img);
                t->PaintOn(painter);
            }
            const int bottom = t->Top() + t->Height(); // the first pixel below the box
            const qreal pxPerUnit = 96.0 / 2540 * zoom / 100;
            EXPECT_EQ(InkBetween(img, bottom + 1, img.height()), 0) << "zoom " << zoom;
            if (!second) {
                EXPECT_EQ(InkBetween(img, t->Top() + static_cast<int>(H * pxPerUnit) + 2, bottom), 0)
                    << "zoom " << zoom;
            }
        }
        page.zoom = 100;
        t->SetZoom(100);
        t->SetObjectBounds(t->LeftMM(), t->TopMM(), t->WidthMM(), t->HeightMM());

        const auto doc = Printed(*t);
        const auto &box = *dynamic_cast<const TXQPTextBoxObject *>(doc->CurrentPageObject()->Objects().front().get());
        for (const int ppi : {96, 300, 600}) {
            SCOPED_TRACE(testing::Message() << ppi << " ppi");
            EXPECT_EQ(RowsOnPaper(*doc, ppi), rows);
            const QImage img = PaperImage(*doc, ppi);
            const int top = box.FY * ppi / 2540, bottom = box.FY2 * ppi / 2540;
            EXPECT_EQ(InkBetween(img, bottom + 1, img.height()), 0);
            if (!second) {
                EXPECT_EQ(InkBetween(img, top + static_cast<int>(H * ppi / 2540) + 2, bottom), 0);
            }
            const QRect ink = Ink(img);
            EXPECT_GE(ink.left(), box.FX * ppi / 2540 - 1);
            EXPECT_LE(ink.right(), box.FX2 * ppi / 2540 + 1);
        }
    }
}

// A box as deep as its rows shows them whole: on the page at two zooms and
// on paper at three resolutions the picture is that of a box far deeper,
// though a device's letters come out a little taller than the design's.
TEST(RichRows, ARowWholeInTheBoxIsDrawnWhole)
{
    RowsPage page;
    for (const QString &text : kTexts)
        for (const long double width : {17.3L, 30.75L}) {
            SCOPED_TRACE(testing::Message()
                         << "text " << (&text - kTexts) << ", " << static_cast<double>(width) << " mm wide");
            auto rich = [&](long double height) {
                auto t = MakeKind<TXQCustomLabel>(otRichLabel, page);
                t->SetObjectBounds(12.345L, 21.5L, width, height);
                t->SetCaption(text);
                return t;
            };
            const long double deep = Depth(text, width);
            auto fitted = rich(deep), roomy = rich(deep + 10);
            for (const int zoom : {100, 200}) {
                page.zoom = zoom;
                for (TXQCustomLabel *t : {fitted.get(), roomy.get()}) {
                    t->SetZoom(zoom);
                    t->SetObjectBounds(t->LeftMM(), t->TopMM(), t->WidthMM(), t->HeightMM());
                }
                const int w = fitted->Left() + fitted->Width() + 40, h = roomy->Top() + roomy->Height() + 40;
                const QImage shown = RenderInPlace(*fitted, w, h);
                EXPECT_FALSE(Ink(shown).isEmpty());
                EXPECT_TRUE(shown == RenderInPlace(*roomy, w, h)) << "zoom " << zoom;
            }
            page.zoom = 100;
            const auto paper = Printed(*fitted), deeper = Printed(*roomy);
            for (const int ppi : {96, 300, 600})
                EXPECT_TRUE(PaperImage(*paper, ppi) == PaperImage(*deeper, ppi)) << ppi << " ppi";
        }
}

// A rich text is laid out once per change of its text, box or face: the
// page at every zoom and the thumbnail draw that one layout, and a change
// of where it stands in its box lays out nothing.
TEST(RichRows, APaintLaysTheTextOutOnlyAfterAChange)
{
    RowsPage page;
    auto t = MakeKind<TXQCustomLabel>(otRichLabel, page);
    t->SetObjectBounds(10, 20, 30, 20);
    t->SetCaption(kTexts[0]);
    const auto layoutsMadeBy = [](const std::function<void()> &step) {
        const int before = RtfLayoutsMade();
        step();
        return RtfLayoutsMade() - before;
    };
    const auto paint = [&] { RenderInPlace(*t, 400, 300); };
    EXPECT_EQ(layoutsMadeBy(paint), 1);
    EXPECT_EQ(layoutsMadeBy(paint), 0);
    EXPECT_EQ(layoutsMadeBy([&] { RowsInTheThumbnail(*t); }), 0);
    EXPECT_EQ(layoutsMadeBy([&] { RowsOnThePage(*t, page, 200); }), 0);
    EXPECT_EQ(layoutsMadeBy([&] {
                  t->SetLayout(tlBottom);
                  paint();
              }),
              0);
    const struct {
        const char *what;
        std::function<void()> change;
    } changes[] = {
        {"text", [&] { t->SetCaption(kTexts[1]); }},
        {"width", [&] { t->SetObjectBounds(10, 20, 31, 20); }},
        {"depth", [&] { t->SetObjectBounds(10, 20, 31, 25); }},
        {"face", [&] { t->SetFontName(QStringLiteral("바탕")); }},
    };
    for (const auto &c : changes) {
        EXPECT_EQ(layoutsMadeBy([&] {
                      c.change();
                      paint();
                      paint();
                      RowsInTheThumbnail(*t);
                  }),
                  1)
            << c.what;
    }
}

// A rich text holding print tokens is laid out with their values, on the
// page as on paper, where the document fills them in: the rows paper prints
// are the rows the page shows, every word of them, in a box one row deep
// and in one deep enough for all of them.
TEST(RichRows, ATokenIsFilledInBeforeTheTextIsLaidOut)
{
    RowsPage page;
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat);
    for (const long double height : {4.7L, 30.0L})
        for (const QString &body : {QStringLiteral("\\pard\\f1\\fs20 작성일 {DATE} 발행\\par"),
                                    QStringLiteral("\\pard\\f0\\fs28 {DATE} {PAGE}/{NUMPAGES}\\par")}) {
            SCOPED_TRACE(testing::Message() << static_cast<double>(height) << " mm deep: " << body.toStdString());
            auto t = MakeKind<TXQCustomLabel>(otRichLabel, page);
            t->SetObjectBounds(10, 20, 30, height);
            t->SetCaption(Rtf(body));
            const QStringList shown = RowsOnThePage(*t, page, 100);
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_TRUE(shown.join(QLatin1Char(' ')).contains(date.section(QLatin1Char(' '), 0, 0)))
                << shown.join(QLatin1Char('|')).toStdString();
            if (height > 10) {
                EXPECT_TRUE(shown.join(QLatin1Char(' ')).contains(date.section(QLatin1Char(' '), -1)))
                    << "the whole value shows in a box deep enough";
            }
            const auto doc = Printed(*t);
            for (const int ppi : {96, 300, 1200}) {
                testsupport::RowRecorder device(300 * ppi / 25, 300 * ppi / 25, ppi);
                {
                    TCanvas canvas(&device);
                    for (const auto &o : doc->CurrentPageObject()->Objects())
                        o->Draw(canvas, ppi, TPoint(0, 0), doc.get());
                }
                EXPECT_EQ(device.Rows(), shown) << ppi << " ppi";
            }
        }
}
