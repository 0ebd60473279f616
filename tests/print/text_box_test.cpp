#include <gtest/gtest.h>

#include "GdiCanvas.h"
#include "TextBoxDraw.h"
#include "XQPObjects.h"
#include "XQPTypes.h"

#include <QImage>
#include <cmath>

namespace {

// Resolves the page tokens as a preview of five pages would.
class PagedPreview : public TXQPPreviewServices {
public:
    int GraphicPrintMode() const override { return 0; }
    QString Tokenize(const QString &text, int page) override
    {
        QString s = text;
        s.replace("{PAGE}", QString::number(page));
        s.replace("{NUMPAGES}", "5");
        return s;
    }
};

QImage White(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QRect Ink(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                box |= QRect(x, y, 1, 1);
    return box;
}

int DarkCount(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 160;
    return n;
}

template <typename Obj>
QImage Draw(Obj &obj, TXQPPreviewServices *preview = nullptr, int w = 320, int h = 120)
{
    QImage image = White(w, h);
    TCanvas canvas(&image);
    if constexpr (std::is_same_v<Obj, TXQPTextBoxObject>)
        DrawTextBoxObject(obj, canvas, 96, TPoint(0, 0), preview);
    else
        DrawTextObject(obj, canvas, 96, TPoint(0, 0), preview);
    return image;
}

void Box(TXQPTextBoxObject &o, const QString &caption, int x2 = 8000, int y2 = 3000)
{
    o.FCaption = caption;
    o.FX = 0;
    o.FY = 0;
    o.FX2 = x2; // 1/100 mm
    o.FY2 = y2;
    o.FBrush.Style = bsClear;
    o.FFont.Name = "Arial";
    o.FFont.Size = 14;
}

} // namespace

// One breaker makes the rows of every text, in widths of 1/100 mm that no
// device's resolution enters.
TEST(TextBoxBreak, RowsTable)
{
    const TTextRowMeasure mono(QStringLiteral("Liberation Mono"), 10, 0);
    const qreal cw = mono.Width(QStringLiteral("a"));
    ASSERT_GT(cw, 150) << "about 2 mm a character";
    ASSERT_NEAR(mono.Width(QStringLiteral("abcdefghij")), 10 * cw, 0.01);
    const auto chars = [cw](qreal k) { return static_cast<int>(k * cw + cw / 2); };
    struct Case {
        const char *text;
        int width;
        bool byWord;
        QStringList rows;
    } cases[] = {
        {"A|B", 100000, true, {"A", "B"}},
        {"A|", 100000, true, {"A"}},
        {"|", 100000, true, {""}},
        {"aaa bbb", chars(6), true, {"aaa", "bbb"}},
        {"aaa bbb", chars(6), false, {"aaa bb", "b"}},
        {"abcdefghij", chars(4), true, {"abcd", "efgh", "ij"}},
        {" long", chars(3), true, {"", "lon", "g"}},
        {"  lead", 100000, true, {"  lead"}},
        {"ab   cd", chars(4), false, {"ab", "cd"}},
        {"ab \t cd", chars(3), true, {"ab", "cd"}},
        {"ab cd efgh", chars(4), true, {"ab", "cd", "efgh"}},
        {"ab cd efgh", chars(4), false, {"ab c", "d ef", "gh"}},
        {"ab", 0, true, {"a", "b"}},
        {"xyz", 1, true, {"x", "y", "z"}},
        {"\xF0\x9F\x98\x80"
         "a",
         0,
         false,
         {"\xF0\x9F\x98\x80", "a"}},
        {"x|y z", chars(3), true, {"x", "y z"}},
        // A word ending where the room does stays on its row.
        {"aaa bbb ccc", chars(7) - static_cast<int>(cw / 2), true, {"aaa bbb", "ccc"}},
        {"aaa bbb|ccc", chars(7) - static_cast<int>(cw / 2), true, {"aaa bbb", "ccc"}},
        // A row exactly as wide as the box fits it.
        {"abcd", static_cast<int>(std::ceil(4 * cw)), true, {"abcd"}},
        {"abcd", static_cast<int>(std::ceil(4 * cw)) - 1, true, {"abc", "d"}},
    };
    for (const Case &c : cases) {
        QStringList rows;
        BreakTextLines({QString::fromUtf8(c.text)}, rows, mono, c.width, c.byWord);
        QStringList want;
        for (const QString &r : c.rows)
            want << QString::fromUtf8(r.toUtf8());
        EXPECT_EQ(rows, want) << c.text << " width " << c.width;
    }

    QStringList rows;
    BreakTextLines({"x", "", "y"}, rows, mono, 1000, true);
    EXPECT_EQ(rows, QStringList({"x", "", "y"}));
    rows.clear();
    EXPECT_FALSE(BreakTextLines({"aaaa", "bbbb", "cccc"}, rows, mono, chars(2), true, 3));
    EXPECT_EQ(rows, QStringList({"aa", "aa", "bb"}));
    EXPECT_EQ(SplitSourceLines("a\r\nb\rc\nd\n"), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(SplitSourceLines("a\n\nb"), QStringList({"a", "", "b"}));
    EXPECT_TRUE(SplitSourceLines("").isEmpty());
}

// The design measure is the face's, not a device's: the same at any size
// but for its scale, where a device's whole pixels make a row a few per cent
// wider or narrower.
TEST(TextBoxBreak, RowsMeasureTheSameWhateverTheSize)
{
    const QString text = QStringLiteral("Jump over the lazy dog 라벨인쇄 0123456789");
    for (const char *face : {"Arial", "굴림", "바탕"}) {
        SCOPED_TRACE(face);
        const qreal at10 = TTextRowMeasure(QString::fromUtf8(face), 10, 0).Width(text);
        for (const int size : {7, 13, 16, 72}) {
            const TTextRowMeasure m(QString::fromUtf8(face), size, 0);
            EXPECT_NEAR(m.Width(text) / size, at10 / 10, at10 / 10 * 0.002) << size << " pt";
            EXPECT_GT(m.RowHeight(), size * 2540.0 / 72) << "a row is taller than the em";
        }
    }
}

TEST(TextBoxLayout, RowTopsAndPlacement)
{
    // Three rows, H = 20, D = 19, in a box 200 high.
    auto tops = [](int base, TTextLayout layout, int n = 3) {
        std::vector<int> out;
        for (const TTextRowPlace &r : PlaceTextRows(n, 200, 20, 19, base, layout))
            out.push_back(static_cast<int>(r.Top));
        return out;
    };
    EXPECT_EQ(tops(1, tlTop), (std::vector<int>{0, 39, 78}));
    EXPECT_EQ(tops(2, tlTop), (std::vector<int>{0, 19, 38}));
    EXPECT_EQ(tops(1, tlBottom), (std::vector<int>{102, 141, 180})); // total 98
    EXPECT_EQ(tops(2, tlBottom), (std::vector<int>{142, 161, 180})); // total 58
    EXPECT_EQ(tops(1, tlCenter), (std::vector<int>{51, 90, 129}));
    EXPECT_EQ(tops(1, tlBottom, 1), (std::vector<int>{180}));
    // A block taller than the box stays at the top.
    EXPECT_EQ(tops(1, tlCenter, 6), (std::vector<int>{0, 39, 78, 117, 156, 195}));
}

// Which rows a box shows is decided once, in the box's own units, by the
// same arithmetic: a row shows when more than half of it lies in the box.
TEST(TextBoxLayout, ShownRowsInTheBoxsOwnUnits)
{
    auto shown = [](int base, TTextLayout layout, int n = 3, qreal height = 200) {
        std::vector<int> out;
        for (const TTextRowPlace &r : PlaceTextRows(n, height, 20, 19, base, layout))
            out.push_back(r.Shown ? static_cast<int>(r.Top) : -1);
        return out;
    };
    EXPECT_EQ(shown(1, tlTop), (std::vector<int>{0, 39, 78}));
    EXPECT_EQ(shown(2, tlTop), (std::vector<int>{0, 19, 38}));
    EXPECT_EQ(shown(1, tlBottom), (std::vector<int>{102, 141, 180}));
    EXPECT_EQ(shown(1, tlCenter, 3, 300), (std::vector<int>{101, 140, 179}));
    // 195 has 5 of its 20 in the box; 156 has all.
    EXPECT_EQ(shown(1, tlCenter, 6), (std::vector<int>{0, 39, 78, 117, 156, -1}));
    // The first row shows however small its box.
    EXPECT_EQ(shown(1, tlTop, 1, 5), (std::vector<int>{0}));
    EXPECT_EQ(shown(1, tlTop, 1, 0), (std::vector<int>{-1}));
    EXPECT_EQ(shown(1, tlTop, 2, 30), (std::vector<int>{0, -1}));
    EXPECT_EQ(shown(1, tlTop, 2, 50), (std::vector<int>{0, 39}));
    // Whole rows are those that end within the box.
    const auto whole = PlaceTextRows(3, 90, 20, 19, 1, tlTop);
    EXPECT_TRUE(whole[1].Whole);
    EXPECT_FALSE(whole[2].Whole); // 78 + 20 > 90 + 1
    EXPECT_TRUE(whole[2].Shown);
}

TEST(TextBoxDraw, PageTokensUseTheObjectsPage)
{
    PagedPreview preview;
    TXQPTextBoxObject tokens, literal, wrong;
    Box(tokens, "{PAGE} / {NUMPAGES}");
    Box(literal, "2 / 5");
    Box(wrong, "1 / 5");
    tokens.FPreviewPage = literal.FPreviewPage = wrong.FPreviewPage = 2;
    const QImage got = Draw(tokens, &preview);
    EXPECT_FALSE(Ink(got).isEmpty());
    EXPECT_EQ(got, Draw(literal, &preview));
    EXPECT_NE(got, Draw(wrong, &preview));

    // A plain text object shows the page it lies on.
    TXQPTextObject page, three;
    for (TXQPTextObject *o : {&page, &three}) {
        o->FFont.Size = 20;
        o->FBrush.Style = bsClear;
        o->FX = o->FY = 500;
        o->FPreviewPage = 3;
    }
    page.FCaption = "{PAGE}";
    three.FCaption = "3";
    EXPECT_EQ(Draw(page, &preview), Draw(three, &preview));
}

TEST(TextBoxDraw, RowsOutlinesAndRichText)
{
    // Word wrap: two rows, the block at the bottom of the box.
    TXQPTextBoxObject rows;
    Box(rows, "wrapped words", 2500, 3000); // about 94 x 113 pixels
    rows.FLayout = tlBottom;
    const QRect r = Ink(Draw(rows));
    EXPECT_GT(r.top(), 40);
    EXPECT_GT(r.bottom(), 95);
    EXPECT_GT(r.height(), 30) << "two rows";

    // Hollow letters leave the inside of each stroke white.
    TXQPTextBoxObject plain, hollow;
    Box(plain, "HIH", 8000, 4000);
    Box(hollow, "HIH", 8000, 4000);
    plain.FFont.Size = hollow.FFont.Size = 60;
    plain.FFont.Style = hollow.FFont.Style = fsBold;
    hollow.FExPFontStyle = xqpfsOutLine;
    hollow.FPen.Width = 1;
    const int filled = DarkCount(Draw(plain, nullptr, 320, 160));
    const int outlined = DarkCount(Draw(hollow, nullptr, 320, 160));
    EXPECT_GT(outlined, 100);
    EXPECT_LT(outlined, filled * 0.7);
    EXPECT_EQ(Ink(Draw(plain, nullptr, 320, 160)).left(), Ink(Draw(hollow, nullptr, 320, 160)).left());

    // RTF is drawn by the rich-text routine, left-aligned by its own paragraph,
    // whatever the box's alignment.
    TXQPTextBoxObject rich, centred;
    Box(rich, "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs28 Rich}");
    Box(centred, "Rich");
    rich.FAlignment = centred.FAlignment = taCenter;
    const QRect richInk = Ink(Draw(rich));
    const QRect centredInk = Ink(Draw(centred));
    EXPECT_LE(richInk.left(), 4);
    EXPECT_GT(centredInk.left(), 100);
}

// The height the rows of a box take at a resolution holds every row there:
// a box of that height draws the same ink as one far taller, in both
// row-distance modes, with a line break and a forced break among the words.
TEST(TextBoxDraw, RowsHeightHoldsEveryRowAtItsResolution)
{
    const QString text = QStringLiteral("서울특별시 강남구 테헤란로 152 KIM MINJUN|둘째\n셋째 줄 word word word");
    for (const int ppi : {96, 300, 600})
        for (const int base : {1, 2})
            for (const int width : {2500, 3200, 4700}) {
                SCOPED_TRACE(testing::Message() << ppi << " ppi, mode " << base << ", width " << width);
                TXQPTextBoxObject o;
                Box(o, text, width, 0);
                o.FFont.Size = 9;
                o.FWordWrapBase = base;
                o.FRowDist = base == 1 ? 0.5L : 5;
                QImage probe = White(1, 1);
                TCanvas measuring(&probe);
                const int px = TextBoxRowsHeight(o, measuring, ppi, nullptr);
                ASSERT_GT(px, 0);
                const auto drawn = [&](int heightUnits) {
                    o.FY2 = heightUnits;
                    QImage image = White(width * ppi / 2540 + 20, 3 * px + 40);
                    TCanvas canvas(&image);
                    DrawTextBoxObject(o, canvas, ppi, TPoint(0, 0), nullptr);
                    return image;
                };
                const int fitted = (px * 2540 + ppi - 1) / ppi;
                const QImage held = drawn(fitted);
                EXPECT_GT(DarkCount(held), 0);
                EXPECT_EQ(DarkCount(held), DarkCount(drawn(3 * fitted)));
                // Half the height holds fewer of the three or more rows.
                EXPECT_LT(DarkCount(drawn(fitted / 2)), DarkCount(held));
            }
}

// A box breaks a text of thousands of letters at the largest size only as
// far as twice its height and a row or two further, in both spacing modes,
// the rows being those the whole text begins with; a box that holds its text
// breaks all of it.
TEST(TextBoxDraw, AHugeTextBreaksOnlyAsFarAsItsBox)
{
    const QString letters(6000, QLatin1Char('M'));
    const QString lines = QStringLiteral("M\n").repeated(6000);
    for (const int base : {1, 2})
        for (const QString *text : {&letters, &lines}) {
            SCOPED_TRACE(testing::Message() << "mode " << base << ", " << text->count(QLatin1Char('\n')) << " breaks");
            TXQPTextBoxObject o;
            Box(o, *text, 6000, 4000);
            o.FFont.Size = 1638;
            o.FWordWrapBase = base;
            o.FRowDist = base == 1 ? 0 : 10;
            const TTextRowMeasure m(o.FFont.Name, o.FFont.Size, o.FFont.Style);
            const qreal step = base == 1 ? m.RowHeight() : 1000;
            const QStringList rows = TextBoxRows(o, *text);
            EXPECT_GT(rows.size(), 4000 / step);
            EXPECT_LE(rows.size(), 2 * 4000 / step + 3);
            QStringList whole;
            BreakTextLines(SplitSourceLines(*text), whole, m, 6000, o.FWordWrapGubun);
            EXPECT_EQ(rows, whole.mid(0, rows.size()));

            // A box as deep as the whole text breaks it whole.
            o.FY2 = static_cast<int>(whole.size() * step);
            EXPECT_EQ(TextBoxRows(o, *text).size(), whole.size());
        }
}
