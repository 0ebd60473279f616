// Text objects: wrapping, measuring, screen and thumbnail drawing, sizing,
// property copying and print records of labels, vertical labels and memos.
#include "XQDLabel.h"
#include "XQDShapes.h"
#include "objects_test_helpers.h"

#include "Numbers.h"
#include "RtfDraw.h"
#include "rtf_in_pixels.h"
#include "interface_fonts.h"

#include "TextRows.h"
#include "Numbers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <functional>
#include <map>

namespace {

// A page whose text border and thumbnail width the test chooses.
class TextSurface : public FakeSurface {
public:
    bool border = false;
    int borderLength = 4;
    int imageFactor = 0;
    bool ShowTextBorder() const override { return border; }
    int TextBorderLength() const override { return borderLength; }
    int LabelImageWidth() const override { return imageFactor; }
};

const TColor kBorder = 0x808080;

std::unique_ptr<TXQLabel> MakeLabel(TextSurface &page, const QString &caption, const QString &face = "Arial",
                                    int size = 10)
{
    auto label = MakeKind<TXQLabel>(otLabel, page);
    label->SetFontName(face);
    label->SetFontSize(size);
    label->SetCaption(caption);
    return label;
}

// Rows of the image holding any dark pixel, as runs [first, last].
std::vector<std::pair<int, int>> InkRuns(const QImage &img)
{
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < img.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < img.width() && !ink; ++x)
            ink = Dark(img, x, y);
        if (!ink)
            continue;
        if (!runs.empty() && runs.back().second == y - 1)
            runs.back().second = y;
        else
            runs.push_back({y, y});
    }
    return runs;
}

int FirstInkRow(const QImage &img)
{
    const auto runs = InkRuns(img);
    return runs.empty() ? -1 : runs.front().first;
}

int LastInkColumn(const QImage &img)
{
    for (int x = img.width() - 1; x >= 0; --x)
        for (int y = 0; y < img.height(); ++y)
            if (Dark(img, x, y))
                return x;
    return -1;
}

// Text height and widths of the face as the platform's canvas measures them.
// A length in whole hundredths of a millimetre.
qreal Hundredths(long double mm)
{
    return static_cast<qreal>(Round(mm * 100));
}

struct Metrics {
    explicit Metrics(const QString &face, int size = 10, TFontStyles style = 0)
        : img(1, 1, QImage::Format_RGB32), canvas(&img)
    {
        canvas.Font.SetPixelsPerInch(96);
        canvas.Font.SetName(face);
        canvas.Font.SetSize(size);
        canvas.Font.SetStyle(style);
    }
    int H() { return canvas.TextHeight("M"); }
    int W(const QString &s) { return canvas.TextWidth(s); }
    QImage img;
    TCanvas canvas;
};

} // namespace

TEST(TextLabel, NewObjectsOfEachKind)
{
    TextSurface page;
    auto label = MakeKind<TXQLabel>(otLabel, page);
    auto vlabel = MakeKind<TXQVLabel>(otVLabel, page);
    auto memo = MakeKind<TXQMemo>(otMemo, page);
    ASSERT_TRUE(label && vlabel && memo);
    EXPECT_EQ(label->ObjectType(), otLabel);
    EXPECT_EQ(vlabel->ObjectType(), otVLabel);
    EXPECT_EQ(memo->ObjectType(), otMemo);
    EXPECT_EQ(label->ObjectName(), "문자열");
    EXPECT_EQ(memo->ObjectName(), "메모");
    for (TXQCustomLabel *o : {static_cast<TXQCustomLabel *>(label.get()), static_cast<TXQCustomLabel *>(memo.get())}) {
        EXPECT_EQ(o->Caption(), "내용을 입력하세요");
        EXPECT_EQ(o->FontName(), "굴림");
        EXPECT_EQ(o->FontSize(), 10);
        EXPECT_EQ(o->Font().Color(), clBlack);
        EXPECT_TRUE(o->Transparent());
        EXPECT_FALSE(o->AutoSize());
        EXPECT_FALSE(o->WordWrap());
        EXPECT_TRUE(o->WordWrapGubun());
        EXPECT_EQ(o->WordWrapBase(), 1);
        EXPECT_EQ(o->Alignment(), taLeftJustify);
        EXPECT_EQ(o->Layout(), tlTop);
    }
    // Placing keeps a label; no other mode of the label answers True.
    EXPECT_TRUE(label->ShowPropertyEditor(1));
    EXPECT_FALSE(label->ShowPropertyEditor(7));
}

TEST(TextLabel, RowsWrapByWordOrCharacterAtTheObjectWidth)
{
    // A fixed-pitch face: every character is one cell wide.
    TextSurface page;
    Metrics m("Courier New");
    const int cell = m.W("a");
    ASSERT_GT(cell, 0);
    struct Row {
        const char *caption;
        int cells; // object width in character cells (+1 pixel)
        bool byWord;
        QStringList rows;
    } table[] = {
        {"aaa bbb ccc", 8, true, {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", 6, false, {"aaa bb", "b ccc"}},
        {"aaa bbb ccc", 6, true, {"aaa", "bbb", "ccc"}},
        {"ab\r\n\r\ncd", 8, true, {"ab", "", "cd"}},
        {"ab\ncd\n", 8, true, {"ab", "cd"}},
        {"abcdefgh", 3, true, {"abc", "def", "gh"}},
        {"", 8, true, {}},
    };
    for (const Row &r : table) {
        auto label = MakeLabel(page, "x", "Courier New");
        label->SetWordWrapGubun(r.byWord);
        label->SetObjectBounds(TRect(0, 0, r.cells * cell + 1, 40));
        label->SetCaption(r.caption);
        EXPECT_EQ(label->Rows(), r.rows) << r.caption << " " << r.cells << " " << r.byWord;
    }
}

// An auto-sized box is fitted to its rows as the one layout measures them,
// in whole hundredths of a millimetre rounded up.
TEST(TextLabel, MeasuredHeightOfTwoRowsInBothSpacingModes)
{
    TextSurface page;
    const TTextRowMeasure m(QStringLiteral("Arial"), 10, 0);
    const qreal H = m.RowHeight();
    const qreal D = 200; // 2 mm
    for (int base : {1, 2}) {
        auto label = MakeLabel(page, "M\nM");
        label->SetObjectBounds(TRect(20, 20, 220, 30));
        label->SetRowDist(2);
        label->SetWordWrapBase(base);
        label->SetAutoSize(true);
        EXPECT_EQ(Hundredths(label->HeightMM()), std::ceil(base == 1 ? 2 * H + D : H + D)) << base;
        EXPECT_EQ(Hundredths(label->WidthMM()), std::ceil(m.Width("M")));
        EXPECT_EQ(label->Height(), label->MM2Pixel(label->HeightMM()));
    }
}

TEST(TextLabel, RowAdvanceOnScreenFollowsTheSpacingMode)
{
    TextSurface page;
    Metrics m("Arial");
    const int H = m.H();
    const int D = 23; // 6 mm: rows apart in both modes
    std::map<int, int> advance;
    for (int base : {1, 2}) {
        auto label = MakeLabel(page, "M\nM");
        label->SetRowDist(6);
        label->SetWordWrapBase(base);
        const auto runs = InkRuns(RenderObject(*label, 60, 80));
        ASSERT_EQ(runs.size(), 2u) << base;
        advance[base] = runs[1].first - runs[0].first;
    }
    EXPECT_EQ(advance[1], H + D);
    EXPECT_EQ(advance[2], D);

    // Fixed spacing with no row distance stacks every row on the first.
    auto stacked = MakeLabel(page, "M\nM\nM");
    stacked->SetWordWrapBase(2);
    auto single = MakeLabel(page, "M");
    // Smoothed edges darken where rows overlap; the inked pixels are the same.
    const QImage a = RenderObject(*stacked, 60, 40), b = RenderObject(*single, 60, 40);
    int inked = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool ia = a.pixel(x, y) != qRgb(255, 255, 255), ib = b.pixel(x, y) != qRgb(255, 255, 255);
            EXPECT_EQ(ia, ib) << x << "," << y;
            inked += ia;
        }
    EXPECT_GT(inked, 10);
}

TEST(TextLabel, LayoutPlacesTheBlockButAnOverflowStaysAtTheTopOnScreen)
{
    TextSurface page;
    Metrics m("Arial");
    const int H = m.H();
    auto top = MakeLabel(page, "M");
    const int inkTop = FirstInkRow(RenderObject(*top, 60, 60));
    auto bottom = MakeLabel(page, "M");
    bottom->SetLayout(tlBottom);
    EXPECT_EQ(FirstInkRow(RenderObject(*bottom, 60, 60)), inkTop + 60 - H);
    // The middle is the one layout's, in the box's own units, scaled.
    auto center = MakeLabel(page, "M");
    center->SetLayout(tlCenter);
    const QImage centred = RenderObject(*center, 60, 60);
    const qreal free = static_cast<qreal>(Round(center->HeightMM() * 100)) - TTextRowMeasure("Arial", 10, 0).RowHeight();
    EXPECT_EQ(FirstInkRow(centred), inkTop + center->MM2Pixel(free / 2 / 100));

    // Three rows in a box of one: centred and top alike.
    auto tall = MakeLabel(page, "M\nM\nM");
    auto tallTop = MakeLabel(page, "M\nM\nM");
    tall->SetLayout(tlCenter);
    EXPECT_EQ(RenderObject(*tall, 60, H), RenderObject(*tallTop, 60, H));
}

// The thumbnail places a block as the page and paper do: a block taller than
// its box stays at the top, one that fits is moved by the one layout, scaled.
TEST(TextLabel, ThumbnailPlacesTheBlockAsThePageDoes)
{
    TextSurface page;
    page.designType = dtDGN;
    page.info.SheetWidth = 100;
    // At screen scale the thumbnail's font is the object's own.
    const long double factor = 96 / 25.4L;
    auto draw = [&](TTextLayout layout, int imageFactor, long double height) {
        page.imageFactor = imageFactor;
        auto label = MakeLabel(page, "M\nM\nM");
        label->SetLayout(layout);
        label->SetObjectBounds(20, 20, 15, height);
        QImage img(200, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        TCanvas canvas(&img);
        label->Draw(canvas, factor);
        return img;
    };
    const int boxTop = static_cast<int>(Round(20 * factor));
    const int topInk = FirstInkRow(draw(tlTop, 0, 4));
    ASSERT_GE(topInk, boxTop);
    // Three rows in a box of about one.
    EXPECT_EQ(FirstInkRow(draw(tlCenter, 0, 4)), topInk);
    EXPECT_EQ(FirstInkRow(draw(tlBottom, 0, 4)), topInk);
    // Three rows in a box of 30 mm.
    const qreal rows = 3 * TTextRowMeasure("Arial", 10, 0).RowHeight();
    const auto moved = [&](qreal free) { return topInk + static_cast<int>(Round(free / 100 * factor)); };
    EXPECT_EQ(FirstInkRow(draw(tlCenter, 0, 30)), moved((3000 - rows) / 2));
    EXPECT_EQ(FirstInkRow(draw(tlBottom, 0, 30)), moved(3000 - rows));
    // The page's own thumbnail width gives the same scale; a hidden outline no text.
    EXPECT_EQ(draw(tlTop, 378, 4), draw(tlTop, 0, 4));
    EXPECT_EQ(FirstInkRow(draw(tlTop, -1, 4)), -1);
}

// A text of thousands of letters at the largest size, each letter a row of
// its own: the wrap goes no further than twice the rows the box shows and
// one more, whatever the kind, the lines and the layout, and the screen
// draws the same as for the rows the box shows alone. A taller box wraps on.
TEST(TextLabel, AHugeTextIsWrappedOnlyAsFarAsItsBoxShows)
{
    TextSurface page;
    const int size = 1638;
    const int H = Metrics("Arial", size).H();
    ASSERT_GT(H, 0);
    const int w = 300, h = 3 * H;
    const int bound = 2 * (h / H + 1) + 1;
    const QString letters = QString(6000, QLatin1Char('M'));
    const QString lines = QStringLiteral("M\n").repeated(6000);
    const QString words = QStringLiteral("MM MM ").repeated(3000);
    const struct {
        TObjectType kind;
        const QString &caption;
        TTextLayout layout;
    } table[] = {
        {otLabel, letters, tlTop},     {otLabel, lines, tlBottom}, {otLabel, words, tlCenter},
        {otVLabel, letters, tlBottom}, {otVLabel, lines, tlTop},   {otMemo, letters, tlCenter},
        {otMemo, words, tlTop},
    };
    for (const auto &r : table) {
        SCOPED_TRACE(testing::Message() << "kind " << int(r.kind) << ", layout " << int(r.layout) << ", "
                                        << r.caption.count(QLatin1Char('\n')) << " breaks, "
                                        << r.caption.count(QLatin1Char(' ')) << " blanks");
        auto huge = MakeKind<TXQCustomLabel>(r.kind, page);
        ASSERT_TRUE(huge);
        huge->SetFontName("Arial");
        huge->SetFontSize(size);
        huge->SetLayout(r.layout);
        huge->SetObjectBounds(TRect(10, 10, 10 + w, 10 + h));
        huge->SetCaption(r.caption);
        const QStringList rows = huge->Rows();
        EXPECT_GT(rows.size(), h / H);
        EXPECT_LE(rows.size(), bound);
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_TRUE(rows.front().startsWith(QLatin1Char('M')));

        // The rows the box shows, alone, draw alike.
        auto shown = MakeKind<TXQCustomLabel>(r.kind, page);
        shown->SetFontName("Arial");
        shown->SetFontSize(size);
        shown->SetLayout(r.layout);
        shown->SetCaption(rows.mid(0, h / H + 1).join(QLatin1Char('\n')) + QStringLiteral("\nM"));
        EXPECT_EQ(RenderObject(*huge, w, h), RenderObject(*shown, w, h));

        // Made taller, the box wraps its further rows.
        huge->SetObjectBounds(TRect(10, 10, 10 + w, 10 + 3 * h));
        EXPECT_GT(huge->Rows().size(), 3 * h / H);
        EXPECT_LE(huge->Rows().size(), 2 * (3 * h / H + 1) + 1);
    }
}

TEST(TextLabel, ItalicRightAlignedRowsEndWithABlank)
{
    TextSurface page;
    auto label = MakeLabel(page, "M");
    label->SetFontStyle(fsItalic);
    label->SetAlignment(taRightJustify);
    const QImage drawn = RenderObject(*label, 60, 20);
    // The "M" ends a blank before the box's right edge, leaning into it.
    Metrics m("Arial", 10, fsItalic);
    EXPECT_LE(LastInkColumn(drawn), 69 - m.W(" ") + 2);
}

TEST(TextLabel, AutoSizeKeepsTheRightEdgeAndMeasuresTheNewText)
{
    TextSurface page;
    const TTextRowMeasure m(QStringLiteral("Arial"), 10, 0);
    auto label = MakeLabel(page, "MMMM");
    label->SetObjectBounds(TRect(100, 20, 300, 40));
    label->SetAlignment(taRightJustify);
    label->SetAutoSize(true);
    EXPECT_EQ(Hundredths(label->WidthMM()), std::ceil(m.Width("MMMM")));
    const long double right = label->LeftMM() + label->WidthMM();
    label->SetCaption("MM");
    EXPECT_EQ(Hundredths(label->WidthMM()), std::ceil(m.Width("MM")));
    EXPECT_NEAR(static_cast<double>(label->LeftMM() + label->WidthMM()), static_cast<double>(right), 1e-9);
    EXPECT_EQ(Hundredths(label->HeightMM()), std::ceil(m.RowHeight()));
    // The pixels follow the millimetres.
    EXPECT_EQ(label->Width(), label->MM2Pixel(label->WidthMM()));
    EXPECT_EQ(label->Left(), label->MM2Pixel(label->LeftMM()));
    EXPECT_TRUE(page.modified);
}

TEST(TextLabel, TextBorderMarks)
{
    TextSurface page;
    page.border = true;
    auto isBorder = [](const QImage &img, int x, int y) { return img.pixel(x, y) == qRgb(0x80, 0x80, 0x80); };

    page.borderLength = 999;
    auto framed = MakeLabel(page, "");
    const QImage full = RenderObject(*framed, 40, 20);
    for (int x = 10; x < 50; ++x) {
        EXPECT_TRUE(isBorder(full, x, 10)) << x;
        EXPECT_TRUE(isBorder(full, x, 29)) << x;
    }
    for (int y = 10; y < 30; ++y) {
        EXPECT_TRUE(isBorder(full, 10, y)) << y;
        EXPECT_TRUE(isBorder(full, 49, y)) << y;
    }
    EXPECT_FALSE(isBorder(full, 11, 11));
    EXPECT_FALSE(isBorder(full, 50, 10));

    // Marks of 5 on an object 3 pixels wide: the horizontal ones are cut to 2.
    page.borderLength = 5;
    auto narrow = MakeLabel(page, "");
    const QImage n = RenderObject(*narrow, 3, 30);
    for (int y : {10, 14, 35, 39})
        EXPECT_TRUE(isBorder(n, 10, y) && isBorder(n, 12, y)) << y;
    EXPECT_TRUE(isBorder(n, 11, 10));
    EXPECT_FALSE(isBorder(n, 10, 15));
    EXPECT_FALSE(isBorder(n, 10, 34));
    EXPECT_FALSE(isBorder(n, 11, 20));
    // Without the page's switch there are no marks.
    page.border = false;
    EXPECT_EQ(InkRuns(RenderObject(*narrow, 3, 30)).size(), 0u);
}

TEST(TextLabel, OpaqueBackgroundAndOutlineEffect)
{
    TextSurface page;
    auto label = MakeLabel(page, "", "Arial", 10);
    label->SetColor(0x0000FF); // red
    label->SetTransparent(false);
    const QImage bg = RenderObject(*label, 20, 10);
    EXPECT_EQ(bg.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(bg.pixel(29, 19), qRgb(255, 0, 0));
    EXPECT_EQ(bg.pixel(30, 20), qRgb(255, 255, 255));

    // Hollow letters: a big solid "I" has dark ink in its middle, the outline none.
    auto solid = MakeLabel(page, "I", "Arial", 72);
    auto hollow = MakeLabel(page, "I", "Arial", 72);
    hollow->SetXQFontStyle(xqfsOutLine);
    const QImage s = RenderObject(*solid, 100, 120);
    const QImage h = RenderObject(*hollow, 100, 120);
    const auto runs = InkRuns(s);
    ASSERT_FALSE(runs.empty());
    const int midY = (runs.front().first + runs.front().second) / 2;
    int first = -1, last = -1;
    for (int x = 0; x < s.width(); ++x)
        if (Dark(s, x, midY)) {
            if (first < 0)
                first = x;
            last = x;
        }
    ASSERT_GT(last - first, 4);
    const int midX = (first + last) / 2;
    EXPECT_TRUE(Dark(s, midX, midY));
    EXPECT_FALSE(Dark(h, midX, midY));
    EXPECT_FALSE(InkRuns(h).empty());
}

TEST(TextLabel, SetPropertyCopiesTheBitsNamed)
{
    TextSurface page;
    auto src = MakeLabel(page, "a", "Courier New", 14);
    src->SetColor(0x123456);
    src->SetFontStyle(fsBold);
    src->SetFontColor(0x00FF00);
    src->SetAlignment(taCenter);
    src->SetLayout(tlBottom);
    src->SetTransparent(false);
    src->SetAutoSize(true);
    src->SetWordWrap(true);
    src->SetRowDist(1.5L);
    src->SetWordWrapGubun(false);
    src->SetWordWrapBase(2);
    src->SetXQFontStyle(xqfsOutLine);

    struct Row {
        int cmd;
        std::function<bool(const TXQCustomLabel &)> copied;
    } table[] = {
        {1, [](const TXQCustomLabel &o) { return o.Color() == 0x123456; }},
        {2, [](const TXQCustomLabel &o) { return o.FontName() == "Courier New"; }},
        {4, [](const TXQCustomLabel &o) { return o.FontSize() == 14; }},
        {8, [](const TXQCustomLabel &o) { return o.FontStyle() == fsBold; }},
        {16, [](const TXQCustomLabel &o) { return o.FontColor() == 0x00FF00; }},
        {32, [](const TXQCustomLabel &o) { return o.Alignment() == taCenter; }},
        {64, [](const TXQCustomLabel &o) { return o.Layout() == tlBottom; }},
        {128, [](const TXQCustomLabel &o) { return !o.Transparent(); }},
        {256, [](const TXQCustomLabel &o) { return o.AutoSize(); }},
        {512, [](const TXQCustomLabel &o) { return o.WordWrap(); }},
        {1024, [](const TXQCustomLabel &o) { return o.RowDist() == 1.5L; }},
    };
    for (const Row &r : table) {
        auto dst = MakeLabel(page, "b");
        EXPECT_TRUE(dst->SetProperty(src.get(), r.cmd));
        for (const Row &other : table)
            EXPECT_EQ(other.copied(*dst), other.cmd == r.cmd) << r.cmd << " checked " << other.cmd;
    }
    auto all = MakeLabel(page, "b");
    EXPECT_TRUE(all->SetProperty(src.get(), 65535));
    for (const Row &r : table)
        EXPECT_TRUE(r.copied(*all)) << r.cmd;
    // Never copied: the breaking, spacing mode and effect.
    EXPECT_TRUE(all->WordWrapGubun());
    EXPECT_EQ(all->WordWrapBase(), 1);
    EXPECT_EQ(all->XQFontStyle(), xqfsNone);

    // A shape as the source copies nothing and answers True.
    auto shape = MakeKind<TXQRect>(otRect, page);
    auto dst = MakeLabel(page, "b");
    EXPECT_TRUE(dst->SetProperty(shape.get(), 65535));
    for (const Row &r : table)
        EXPECT_FALSE(r.copied(*dst)) << r.cmd;
}

TEST(TextLabel, KeyboardSizingRefusedUnderAutoSizeOrLock)
{
    TextSurface page;
    auto label = MakeLabel(page, "M");
    label->SetObjectBounds(TRect(10, 10, 110, 40));
    EXPECT_TRUE(label->SetObjectSize(5, 0));
    EXPECT_EQ(label->Width(), 105);
    label->SetLock(true);
    EXPECT_FALSE(label->SetObjectSize(5, 0));
    EXPECT_EQ(label->Width(), 105);
    label->SetLock(false);
    label->SetAutoSize(true);
    const int w = label->Width();
    EXPECT_FALSE(label->SetObjectSize(5, 0));
    EXPECT_EQ(label->Width(), w);
}

TEST(TextLabel, SettersMarkThePageOnlyOnChange)
{
    TextSurface page;
    auto label = MakeLabel(page, "M");
    const std::function<void(TXQCustomLabel &)> same[] = {
        [](TXQCustomLabel &o) { o.SetAlignment(taLeftJustify); },
        [](TXQCustomLabel &o) { o.SetLayout(tlTop); },
        [](TXQCustomLabel &o) { o.SetTransparent(true); },
        [](TXQCustomLabel &o) { o.SetRowDist(0); },
        [](TXQCustomLabel &o) { o.SetWordWrap(false); },
        [](TXQCustomLabel &o) { o.SetAutoSize(false); },
        [](TXQCustomLabel &o) { o.SetWordWrapBase(1); },
        [](TXQCustomLabel &o) { o.SetWordWrapGubun(true); },
        [](TXQCustomLabel &o) { o.SetCaption("M"); },
    };
    for (const auto &f : same) {
        page.modifiedWrites = 0;
        f(*label);
        EXPECT_EQ(page.modifiedWrites, 0);
    }
    page.modifiedWrites = 0;
    label->SetRowDist(1);
    EXPECT_EQ(page.modifiedWrites, 1);
    // The spacing mode alone leaves the rows as they were.
    label->SetObjectBounds(TRect(0, 0, Metrics("Arial").W("MM") + 1, 30));
    label->SetCaption("MM MM");
    EXPECT_EQ(label->Rows(), QStringList({"MM", "MM"}));
    label->SetWordWrapGubun(false);
    EXPECT_EQ(label->Rows(), QStringList({"MM", "MM"}));
}

TEST(TextLabel, PrintRecordsATextBoxAndMemosPrintNothing)
{
    TextSurface page;
    page.sheet = LabelWithHole();
    RecordedPage paper;
    auto label = MakeKind<TXQLabel>(otLabel, page);
    auto vlabel = MakeKind<TXQVLabel>(otVLabel, page);
    auto memo = MakeKind<TXQMemo>(otMemo, page);
    for (TXQCustomLabel *o : {static_cast<TXQCustomLabel *>(label.get()), static_cast<TXQCustomLabel *>(vlabel.get()),
                              static_cast<TXQCustomLabel *>(memo.get())}) {
        o->SetCaption("첫 줄\n{PAGE}");
        o->SetObjectBounds(12.5L, 21, 30, 10.25L);
        o->SetAlignment(taCenter);
        o->SetLayout(tlBottom);
        o->SetWordWrap(true);
        o->SetWordWrapGubun(false);
        o->SetWordWrapBase(2);
        o->SetRowDist(1.5L);
        o->SetFontName("Arial");
        o->SetFontSize(12);
        o->SetFontStyle(fsBold);
        o->SetXQFontStyle(xqfsShade);
        o->SetColor(0x00FFFF);
        o->SetTransparent(false);
        o->Print(paper.Canvas(), 5, 7, 0, 0);
    }
    ASSERT_EQ(paper.Objects().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const auto *t = paper.At<TXQPTextBoxObject>(i);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->FCaption, "첫 줄\n{PAGE}");
        EXPECT_EQ(t->FAlignment, taCenter);
        EXPECT_EQ(t->FLayout, tlBottom);
        EXPECT_TRUE(t->FWordBreak);
        EXPECT_FALSE(t->FWordWrapGubun);
        EXPECT_EQ(t->FWordWrapBase, 2);
        EXPECT_EQ(t->FRowDist, 1.5L);
        EXPECT_EQ(t->FExPFontStyle, xqpfsShade);
        EXPECT_EQ(t->FFont.Name, "Arial");
        EXPECT_EQ(t->FFont.Size, 12);
        EXPECT_EQ(t->FFont.Style, fsBold);
        EXPECT_EQ(t->FBrush.Color, 0x00FFFF);
        EXPECT_EQ(t->FBrush.Style, bsSolid);
        // 5 + 12.5 - 10 mm and 7 + 21 - 20 mm, in hundredths.
        EXPECT_EQ(t->FX, 750);
        EXPECT_EQ(t->FY, 800);
        EXPECT_EQ(t->FX2, 3750);
        EXPECT_EQ(t->FY2, 1825);
        EXPECT_EQ(t->OuterClip.ClipType, ctRectangle);
        EXPECT_EQ(t->InnerClip.ClipType, ctRectangle);
    }
    const auto *a = paper.At<TXQPTextBoxObject>(0);
    const auto *b = paper.At<TXQPTextBoxObject>(1);
    EXPECT_EQ(a->OuterClip.X1, b->OuterClip.X1);
    EXPECT_EQ(a->InnerClip.Y2, b->InnerClip.Y2);

    // Transparent: the box's brush is clear.
    label->SetTransparent(true);
    label->Print(paper.Canvas(), 5, 7, 0, 0);
    ASSERT_EQ(paper.Objects().size(), 3u);
    EXPECT_EQ(paper.At<TXQPTextBoxObject>(2)->FBrush.Style, bsClear);
}

// An opaque text sized to its rows has on paper the background of its box,
// as a text of that box not sized to its rows has, however it is aligned
// and laid out, at every resolution.
TEST(TextLabel, AnAutoSizedTextsBackgroundOnPaperIsItsBox)
{
    TextSurface page;
    const auto yellowArea = [](TXQCustomLabel &o, int ppi) {
        RecordedPage paper;
        o.Print(paper.Canvas(), 0, 0, 0, 0);
        QImage img(100 * ppi * 10 / 254, 80 * ppi * 10 / 254, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            TCanvas canvas(&img);
            for (const auto &obj : paper.Objects())
                obj->Draw(canvas, ppi, TPoint(0, 0), nullptr);
        }
        QRect area;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                if (qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 100)
                    area |= QRect(x, y, 1, 1);
            }
        return area;
    };
    for (const TAlignment align : {taLeftJustify, taCenter, taRightJustify})
        for (const TTextLayout layout : {tlTop, tlCenter, tlBottom}) {
            SCOPED_TRACE(testing::Message()
                         << "alignment " << static_cast<int>(align) << ", layout " << static_cast<int>(layout));
            auto fitted = MakeLabel(page, "MMMMM 라벨\n0123", "Arial", 10);
            auto plain = MakeLabel(page, "MMMMM 라벨\n0123", "Arial", 10);
            for (TXQLabel *o : {fitted.get(), plain.get()}) {
                o->SetObjectBounds(10, 20, 60, 40);
                o->SetAlignment(align);
                o->SetLayout(layout);
                o->SetColor(0x00FFFF);
                o->SetTransparent(false);
            }
            fitted->SetAutoSize(true);
            plain->SetObjectBounds(fitted->LeftMM(), fitted->TopMM(), fitted->WidthMM(), fitted->HeightMM());
            for (const int ppi : {96, 300, 600}) {
                SCOPED_TRACE(testing::Message() << ppi << " ppi");
                const QRect area = yellowArea(*fitted, ppi);
                EXPECT_GT(area.width(), 0);
                EXPECT_EQ(area, yellowArea(*plain, ppi));
            }
        }
}

// The interface's captions are drawn in a face and manner of their own; a
// design's text must measure and draw alike whatever the window's font, or
// a label would wrap and print otherwise in the program than in its tests.
TEST(TextLabel, DesignTextIgnoresTheInterfaceFont)
{
    TextSurface page;
    const QString caption = QString::fromUtf16(u"라벨 인쇄 Label 123 가나다라마바사");
    auto draw = [&] {
        std::vector<QImage> shots;
        std::vector<int> widths;
        for (const QString &face : {QStringLiteral("굴림"), QStringLiteral("Arial")})
            for (const int size : {8, 10, 14}) {
                auto label = MakeLabel(page, caption, face, size);
                label->SetWordWrap(true);
                shots.push_back(RenderObject(*label, 120, 60));
                Metrics m(face, size);
                widths.push_back(m.W(caption));
            }
        // Rich text, in a face of its own and in the canvas's.
        QImage rich(240, 80, QImage::Format_RGB32);
        rich.fill(Qt::white);
        TCanvas canvas(&rich);
        canvas.Font.SetPixelsPerInch(96);
        canvas.Font.SetName(QStringLiteral("굴림"));
        canvas.Font.SetSize(11);
        testsupport::DrawRtfInPixels(canvas, TRect(2, 2, 238, 78),
                                     QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Rich \\b bold\\b0\\par }"),
                                     {rtfWordBreak});
        testsupport::DrawRtfInPixels(canvas, TRect(2, 40, 238, 78), caption, {rtfWordBreak});
        shots.push_back(rich);
        return std::make_pair(shots, widths);
    };
    const auto runs = testsupport::UnderInterfaceFonts(draw);
    for (const QImage &shot : runs[0].first)
        ASSERT_GE(InkRuns(shot).size(), 1u);
    for (size_t run = 1; run < runs.size(); ++run) {
        EXPECT_EQ(runs[run].second, runs[0].second) << run;
        for (size_t i = 0; i < runs[0].first.size(); ++i)
            EXPECT_TRUE(runs[run].first[i] == runs[0].first[i]) << "interface font " << run << ", case " << i;
    }
}
