#include <gtest/gtest.h>

#include "GdiCanvas.h"
#include "PrintTokens.h"
#include "RtfDraw.h"
#include "TextBoxDraw.h"
#include "TextMeasure.h"
#include "XQPObjects.h"
#include "XQPTypes.h"
#include "ink_box.h"
#include "row_recorder.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRawFont>
#include <QRegularExpression>
#include <cmath>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace text_box_test {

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
    // "abcd" as boxes were fitted to it before: the face at whole pixels.
    const qreal before = QFontMetricsF(TextMeasureFont(QStringLiteral("Liberation Mono"), 10, 0))
                             .horizontalAdvance(QStringLiteral("abcd")) * kWholePixelUnitsPerPixel;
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
        // A row exactly as wide as the box fits it; so does one that measured
        // 3 % and a pixel wider than the box as boxes were fitted before;
        // one wider still does not.
        {"abcd", static_cast<int>(std::ceil(4 * cw)), true, {"abcd"}},
        {"abcd", static_cast<int>(std::ceil((before - kWholePixelUnitsPerPixel) / 1.03)), true, {"abcd"}},
        {"abcd", static_cast<int>(std::floor((before - kWholePixelUnitsPerPixel) / 1.03)) - 2, true, {"abc", "d"}},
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

// Rows are measured with the face at its point size, whatever whole pixels
// a 96-ppi canvas would give it (10 pt is 13.33 px there, not 13): a row is
// as wide as its letters' own advances, read from the face at a large size,
// within 0.5 %. Rows stand as far apart as the page at true size always set
// them, where boxes were fitted: as high as its canvas's "M".
TEST(TextBoxBreak, RowsMeasureAtThePointSize)
{
    // Texts no face sets a pair of closer or apart.
    const QString texts[] = {QStringLiteral("MMMMMM"), QStringLiteral("가나다라마바"), QStringLiteral("0123456789")};
    QImage image(8, 8, QImage::Format_RGB32);
    TCanvas canvas(&image);
    canvas.Font.SetPixelsPerInch(96);
    for (const char *face : {"Arial", "굴림", "바탕", "돋움", "NanumGothic"})
        for (const int size : {6, 7, 8, 10, 11, 13, 14, 16, 20, 36, 72}) {
            SCOPED_TRACE(testing::Message() << face << " " << size << " pt");
            canvas.Font.SetName(QString::fromUtf8(face));
            canvas.Font.SetSize(size);
            const TTextRowMeasure m(QString::fromUtf8(face), size, 0);
            EXPECT_DOUBLE_EQ(m.RowHeight(), canvas.TextHeight(QStringLiteral("M")) * 2540.0 / 96);
            for (const QString &text : texts) {
                const TTextRowMeasure::TPlacedRow placed = m.Placed(text);
                ASSERT_EQ(placed.Glyphs.size(), 1) << text.toStdString();
                QRawFont large = placed.Glyphs.first().rawFont();
                large.setPixelSize(1000);
                qreal advance = 0;
                for (const QPointF &a : large.advancesForGlyphIndexes(large.glyphIndexesForString(text),
                                                                      QRawFont::UseDesignMetrics))
                    advance += a.x();
                // Points to 1/100 mm: a point is 2540 / 72 of them.
                const qreal expected = advance / 1000 * size * 2540.0 / 72;
                EXPECT_NEAR(m.Width(text), expected, expected * 0.005) << text.toStdString();
                EXPECT_NEAR(placed.Advance, expected, expected * 0.005) << text.toStdString();
            }
            EXPECT_EQ(TTextRowMeasure::Of(QString::fromUtf8(face), size, 0)->Width(texts[0]), m.Width(texts[0]));
        }
}

// A line stays one row exactly when its measure fits the box, or its measure
// as boxes were fitted before fits the box with the fit allowance, however its
// letters are spaced: pairs a face sets closer, pairs it sets apart ("(j" in
// the Noto CJK faces), full-width forms, Korean and Latin mixed, scripts whose
// shaping makes a line far wider than its letters alone (Thai, Devanagari);
// every width from well below the line's own to well above.
TEST(TextBoxBreak, ALineIsOneRowExactlyWhenItsMeasureFits)
{
    const QString texts[] = {QStringLiteral("AVAWAYAT To Ty Wa LT"), QStringLiteral("회원 12345"),
                             QStringLiteral("서울시 중구 세종대로 12길 345"), QStringLiteral("“Quoted” – dash… ‘x’"),
                             QStringLiteral("Ｆｕｌｌ　ｗｉｄｔｈ"), QStringLiteral("mixed 한글 Latin 123 漢字"),
                             QStringLiteral("(jpg) (jam) (j)"), QStringLiteral("สวัสดีครับ"),
                             QStringLiteral("नमस्ते दुनिया")};
    for (const char *face : {"Arial", "굴림", "바탕", "NanumGothic", "NanumBarunGothic", "Noto Sans CJK KR"})
        for (const int size : {6, 10, 36}) {
            const TTextRowMeasure m(QString::fromUtf8(face), size, 0);
            const QFontMetricsF earlier(TextMeasureFont(QString::fromUtf8(face), size, 0));
            for (const QString &text : texts) {
                const qreal own = m.Width(text);
                // As boxes were fitted to it before.
                const qreal before = earlier.horizontalAdvance(ShownLetters(text)) * kWholePixelUnitsPerPixel;
                for (qreal width = own * 0.85; width <= own * 1.2; width += std::max<qreal>(1, own / 150)) {
                    const qreal room = TTextRowMeasure::FitWidth(width);
                    if (std::abs(room - before) < 0.01 || std::abs(width - own) < 0.01)
                        continue;
                    SCOPED_TRACE(testing::Message() << face << " " << size << " pt, " << text.toStdString()
                                                    << ", width " << width);
                    EXPECT_EQ(m.FitCount(text, width) == text.size(), own < width || before < room);
                }
            }
        }
}

// A row never ends inside a letter beyond the basic plane, nor a print token:
// every width in both modes, the letters of the rows being those of the text.
// Each row's width, kept from the breaking for drawing it, is that row's.
TEST(TextBoxBreak, NoRowEndsInsideALetterOrAToken)
{
    const TTextRowMeasure m(QStringLiteral("NanumGothic"), 10, 0);
    const QString texts[] = {QStringLiteral("𠀀𠀁 😀a😁b𠀂𠀃𠀄 😀😀😀"),
                             QStringLiteral("작성일 {DATE} {TIME}쪽{PAGE}/{NUMPAGES}끝")};
    static const QRegularExpression token(QStringLiteral("\\{(DATE|TIME|PAGE|NUMPAGES)\\}"));
    for (const QString &text : texts)
        for (const bool byWord : {true, false})
            for (int width = 0; width <= m.Width(text) + 200; width += 7) {
                SCOPED_TRACE(testing::Message() << text.toStdString() << ", width " << width << (byWord ? ", by word" : ""));
                // The clock's one value while the rows are broken.
                const QString clock = FirstPageTokensFilled(QStringLiteral("{DATE} {TIME}"));
                QStringList rows;
                BreakTextLines({text}, rows, m, width, byWord);
                const TTextRows broken = BreakTextRows({text}, m, width, byWord);
                const QString filled = FirstPageTokensFilled(text);
                if (FirstPageTokensFilled(QStringLiteral("{DATE} {TIME}")) != clock) {
                    width -= 7; // the minute turned meanwhile: this width again
                    continue;
                }
                ASSERT_EQ(broken.Rows, rows);
                ASSERT_EQ(broken.Widths.size(), static_cast<size_t>(rows.size()));
                for (qsizetype i = 0; i < rows.size(); ++i)
                    EXPECT_DOUBLE_EQ(broken.Widths[static_cast<size_t>(i)], m.ShownWidth(rows.at(i))) << i;
                QString letters;
                for (const QString &row : rows) {
                    ASSERT_FALSE(row.isEmpty() || row.back().isHighSurrogate()) << row.toStdString();
                    ASSERT_FALSE(row.front().isLowSurrogate()) << row.toStdString();
                    letters += row;
                    // Every token opens and closes in its row.
                    EXPECT_FALSE(QString(row).remove(token).contains(QLatin1Char('{'))) << row.toStdString();
                }
                // Every token stays as typed, one unit in its row, however
                // much wider than the box its value is.
                const QString shown = FirstPageTokensFilled(letters);
                if (FirstPageTokensFilled(QStringLiteral("{DATE} {TIME}")) != clock) {
                    width -= 7;
                    continue;
                }
                EXPECT_EQ(QString(shown).remove(QLatin1Char(' ')), QString(filled).remove(QLatin1Char(' ')));
                EXPECT_EQ(QString(letters).remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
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

// The height the rows of a box take holds every row at every resolution: a
// box of that height draws the same ink as one far taller, in both
// row-distance modes, with a line break and a forced break among the words.
TEST(TextBoxDraw, RowsHeightHoldsEveryRowAtEveryResolution)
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
                const int fitted = static_cast<int>(std::ceil(TextBoxBlockHeight(o, text)));
                ASSERT_GT(fitted, 0);
                const auto drawn = [&](int heightUnits) {
                    o.FY2 = heightUnits;
                    QImage image = White(width * ppi / 2540 + 40, 3 * fitted * ppi / 2540 + 40);
                    TCanvas canvas(&image);
                    DrawTextBoxObject(o, canvas, ppi, TPoint(0, 0), nullptr);
                    return image;
                };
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

namespace {

// The ink of Image that Reference lacks.
QRect ExtraInk(const QImage &image, const QImage &reference)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160 && qGray(reference.pixel(x, y)) >= 160)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// A row a little wider than its box (a box fitted where letters measure
// narrower, as the fit allowance keeps it) has its letters closed up into
// the box: at every alignment and resolution its ink stays within the box's
// sides, a centred one about the box's middle.
TEST(TextBoxDraw, ARowWiderThanItsBoxIsClosedUpIntoIt)
{
    const QString text = QStringLiteral("Jump over 라벨 0123");
    const TTextRowMeasure m(QStringLiteral("Arial"), 10, 0);
    const int width = static_cast<int>(m.Width(text) * 0.98);
    for (const TAlignment align : {taLeftJustify, taCenter, taRightJustify})
        for (const int ppi : {96, 300, 600, 1200}) {
            SCOPED_TRACE(testing::Message() << "aligned " << static_cast<int>(align) << ", " << ppi << " ppi");
            TXQPTextBoxObject o;
            Box(o, text, width, 2000);
            o.FFont.Size = 10;
            o.FX = 1000;
            o.FX2 = 1000 + width;
            o.FAlignment = align;
            ASSERT_EQ(TextBoxRows(o, text).size(), 1);
            QImage image = White((width + 4000) * ppi / 2540, 2000 * ppi / 2540);
            {
                TCanvas canvas(&image);
                DrawTextBoxObject(o, canvas, ppi, TPoint(0, 0), nullptr);
            }
            const QRect ink = Ink(image);
            const int L = 1000 * ppi / 2540, R = (1000 + width) * ppi / 2540;
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_GE(ink.left(), L - 1);
            EXPECT_LE(ink.right(), R + 1);
            if (align == taCenter) {
                EXPECT_NEAR((ink.left() + ink.right()) / 2.0, (L + R) / 2.0, 2 + ppi / 300);
            }
        }
}

// No ink lands below or beside a box but that of a row lying whole in it: a
// row partly in the box is cut at the box on every side, plain, italic,
// outlined and bold, left- and right-aligned, with its last row 30 to 70 %
// inside, at every resolution.
TEST(TextBoxDraw, ARowPartlyInTheBoxIsCutAtTheBox)
{
    const QString rows[] = {QStringLiteral("Jumpy gjpq 라벨 WWW"), QStringLiteral("Quaky yjgp 인쇄 MMM"),
                            QStringLiteral("Third gy 주소 WW")};
    struct Look {
        TFontStyles style;
        TXQPFontStyle effect;
    } looks[] = {{0, xqpfsNone}, {fsItalic, xqpfsNone}, {0, xqpfsOutLine}, {fsBold | fsItalic, xqpfsOutLine}};
    for (const Look &look : looks)
        for (const TAlignment align : {taLeftJustify, taRightJustify})
            for (const qreal inside : {0.3, 0.5, 0.7})
                for (const int ppi : {96, 300, 600}) {
                    SCOPED_TRACE(testing::Message() << "style " << static_cast<int>(look.style) << ", effect "
                                                    << static_cast<int>(look.effect) << ", aligned "
                                                    << static_cast<int>(align) << ", " << inside << " inside, " << ppi
                                                    << " ppi");
                    const TTextRowMeasure m(QStringLiteral("Arial"), 14, look.style);
                    const int height = static_cast<int>(m.RowHeight() * (2 + inside));
                    const int width = static_cast<int>(
                        std::max({m.Width(rows[0]), m.Width(rows[1]), m.Width(rows[2])}) * 0.99);
                    const auto drawn = [&](const QString &caption) {
                        TXQPTextBoxObject o;
                        Box(o, caption, 0, 0);
                        o.FX = o.FY = 1000;
                        o.FX2 = 1000 + width;
                        o.FY2 = 1000 + height;
                        o.FFont.Style = look.style;
                        o.FExPFontStyle = look.effect;
                        o.FPen.Width = 1;
                        o.FAlignment = align;
                        QImage image = White((width + 3000) * ppi / 2540, (height + 3000) * ppi / 2540);
                        TCanvas canvas(&image);
                        DrawTextBoxObject(o, canvas, ppi, TPoint(0, 0), nullptr);
                        return image;
                    };
                    const QImage all = drawn(rows[0] + "\n" + rows[1] + "\n" + rows[2]);
                    const QImage whole = drawn(rows[0] + "\n" + rows[1]);
                    const QRect extra = ExtraInk(all, whole);
                    const QRect box(QPoint(1000 * ppi / 2540 - 1, 1000 * ppi / 2540 - 1),
                                    QPoint((1000 + width) * ppi / 2540 + 1, (1000 + height) * ppi / 2540 + 1));
                    // More than half of the third row is in the box only from 0.5 up.
                    if (inside > 0.5) {
                        EXPECT_FALSE(extra.isEmpty());
                    }
                    if (!extra.isEmpty()) {
                        EXPECT_TRUE(box.contains(extra)) << "ink at " << extra.left() << "," << extra.top() << " - "
                                                         << extra.right() << "," << extra.bottom();
                    }
                }
}

// A text is broken as typed, each token one unit, and every page puts its
// own values into those rows: a box fitted to its caption with the tokens
// typed, as builds before fitted it, keeps its one row on every page and
// shows each value whole in it, at 96 and 600 ppi; a box narrower than a
// token's value never breaks the value.
TEST(TextBoxDraw, ATokensValueStaysInItsTokensRow)
{
    class DatedPreview : public TXQPPreviewServices {
    public:
        int page = 1;
        int GraphicPrintMode() const override { return 0; }
        QString Tokenize(const QString &text, int) override
        {
            return QString(text)
                .replace("{DATE}", "Wednesday, December 16, 2026")
                .replace("{PAGE}", QString::number(page))
                .replace("{NUMPAGES}", "100");
        }
    } preview;
    for (const char *caption : {"작성일 {DATE}", "{DATE}", "쪽 {PAGE} 작성일 {DATE} 끝", "{PAGE}/{NUMPAGES}"})
        for (const bool byWord : {true, false})
            for (const int page : {1, 10, 100})
                for (const int ppi : {96, 600}) {
                    SCOPED_TRACE(testing::Message() << caption << (byWord ? ", by word, " : ", by character, ")
                                                    << "page " << page << ", " << ppi << " ppi");
                    preview.page = page;
                    TXQPTextBoxObject o;
                    const QString text = QString::fromUtf8(caption);
                    const QString filled = preview.Tokenize(text, 1);
                    Box(o, text, 0, 2000);
                    o.FFont.Name = QStringLiteral("굴림");
                    o.FFont.Size = 10;
                    o.FWordWrapGubun = byWord;
                    // Fitted to the caption with its tokens typed, in the
                    // measure boxes were fitted with before: one row high.
                    o.FY2 = static_cast<int>(std::ceil(TTextRowMeasure(o.FFont.Name, 10, 0).RowHeight()));
                    o.FX2 = static_cast<int>(std::ceil(
                        QFontMetricsF(TextMeasureFont(o.FFont.Name, 10, 0)).horizontalAdvance(text) *
                        kWholePixelUnitsPerPixel));
                    ASSERT_EQ(TextBoxRows(o, text), QStringList{text});
                    testsupport::RowRecorder device(4000 * ppi / 2540, 2000 * ppi / 2540, ppi);
                    {
                        TCanvas canvas(&device);
                        DrawTextBoxObject(o, canvas, ppi, TPoint(0, 0), &preview);
                    }
                    EXPECT_EQ(device.Rows(), QStringList{filled});
                    // Narrower than the date and as deep as 20 mm: each row
                    // the box shows holds its tokens' whole values, the date
                    // too, one unit in its row.
                    o.FX2 = 300;
                    o.FY2 = 2000;
                    const QStringList typed = TextBoxRows(o, text);
                    for (const QString &row : typed)
                        if (row.contains(QLatin1Char('{')))
                            EXPECT_TRUE(row.contains(QRegularExpression(QStringLiteral("\\{[A-Z]+\\}"))))
                                << row.toStdString();
                    testsupport::RowRecorder narrow(4000 * ppi / 2540, 2000 * ppi / 2540, ppi);
                    {
                        TCanvas canvas(&narrow);
                        DrawTextBoxObject(o, canvas, ppi, TPoint(0, 0), &preview);
                    }
                    ASSERT_LE(narrow.Rows().size(), typed.size());
                    ASSERT_GE(narrow.Rows().size(), 1);
                    for (qsizetype i = 0; i < narrow.Rows().size(); ++i)
                        EXPECT_EQ(narrow.Rows().at(i), preview.Tokenize(typed.at(i), 1))
                        << narrow.Rows().join(QLatin1Char('/')).toStdString();
                }
}

// Bars break where the box shows every row they make; else they break in the
// shown rows but the last where nothing is left below the box; else each is
// a letter of its row, as a box fitted when bars were letters showed it. The
// rows the breaker counts as shown are those the placing shows, at every
// height.
TEST(TextBoxBreak, ABarBreaksOnlyIntoARowTheBoxShows)
{
    const TTextRowMeasure m(QStringLiteral("굴림"), 10, 0);
    struct Case {
        const char *text;
        int shown;
        QStringList rows;
        bool kept;
    } cases[] = {
        {"전화|팩스 02-123-4567", 0, {"전화", "팩스 02-123-4567"}, false},
        {"전화|팩스 02-123-4567", 1, {"전화|팩스 02-123-4567"}, true},
        {"전화|팩스 02-123-4567", 2, {"전화", "팩스 02-123-4567"}, false},
        {"A|B|C", 2, {"A", "B|C"}, true},
        {"A|B|C", 3, {"A", "B", "C"}, false},
        {"A|B|C|D", 2, {"A", "B|C|D"}, true},
        {"A|B\nC|D", 2, {"A|B", "C|D"}, true},
        {"A|B\nC", 2, {"A|B", "C"}, true},
        {"A|B\nC|D", 4, {"A", "B", "C", "D"}, false},
        {"A|", 1, {"A|"}, true},
    };
    for (const Case &c : cases) {
        QStringList rows;
        bool kept = false;
        BreakTextLines(SplitSourceLines(QString::fromUtf8(c.text)), rows, m, 100000, true, 0, c.shown, &kept);
        QStringList want;
        for (const QString &r : c.rows)
            want << QString::fromUtf8(r.toUtf8());
        EXPECT_EQ(rows, want) << c.text << " in a box of " << c.shown;
        EXPECT_EQ(kept, c.kept) << c.text << " in a box of " << c.shown;
        // Alongside, the rows every bar breaks, which a box fitted to the
        // text holds.
        QStringList every;
        BreakTextLines(SplitSourceLines(QString::fromUtf8(c.text)), every, m, 100000, true);
        const TTextRows broken = BreakTextRows(SplitSourceLines(QString::fromUtf8(c.text)), m, 100000, true, 0, c.shown);
        EXPECT_EQ(broken.Rows, want) << c.text;
        EXPECT_EQ(broken.EveryBarRows, c.kept ? every : QStringList()) << c.text << " in a box of " << c.shown;
    }
    for (const int base : {1, 2})
        for (const qreal dist : {0.0, 50.0, 400.0})
            for (qreal height = 5; height < 3000; height += 13.7) {
                const qreal H = m.RowHeight();
                const int shown = ShownRowCount(height, H, dist, base);
                int placed = 0;
                for (const TTextRowPlace &p : PlaceTextRows(40, height, H, dist, base, tlTop))
                    placed += p.Shown;
                EXPECT_EQ(shown == 0 ? 40 : std::min(shown, 40), placed)
                    << "mode " << base << ", distance " << dist << ", height " << height;
            }
}

// The first rows of a text, as many as asked, are the rows the whole text
// breaks into, and the text from where they end breaks into the rows that
// follow: a text broken a page at a time gives the rows it gives whole, at
// every bound, over every kind of break (width, word, bar, blanks, line
// breaks of every kind, empty lines, a page token kept whole). Only the rows
// asked for are broken.
TEST(TextBoxBreak, LeadingRowsAndTheRestGiveTheWholeTextsRows)
{
    const TTextRowMeasure mono(QStringLiteral("Liberation Mono"), 10, 0);
    const int width = static_cast<int>(4.5 * mono.Width(QStringLiteral("a")));
    const char *const texts[] = {
        "abcdefghijklmnop",
        "aaa bbb ccc  ddd   e",
        "A|B||C | D|",
        "a\r\nb\rc\nd\n\n\ne\r\n",
        "| | | | | ",
        "  lead  \n  trail  |  x",
        "ab{NUMPAGES}cd {PAGE}x{PAGE}",
        "\n",
        "x",
    };
    for (const char *t : texts)
        for (const bool byWord : {true, false}) {
            const QString text = QString::fromUtf8(t);
            QStringList whole;
            BreakTextLines(SplitSourceLines(text), whole, mono, width, byWord);
            for (int bound = 1; bound <= whole.size() + 1; ++bound) {
                SCOPED_TRACE(testing::Message() << '"' << t << "\" by " << (byWord ? "word" : "letter") << ", " << bound);
                QStringList rows;
                QStringView rest(text);
                // Page after page of at most bound rows.
                for (int pages = 0; !rest.isEmpty() && pages <= whole.size(); ++pages) {
                    qsizetype taken = -1;
                    const QStringList page = LeadingTextRows(rest, mono, width, byWord, bound, &taken);
                    EXPECT_LE(page.size(), bound);
                    EXPECT_GT(taken, 0);
                    rows << page;
                    rest = rest.mid(taken);
                }
                EXPECT_EQ(rows, whole);
            }
        }

    // A million letters on one line: a few rows cost a few rows.
    const QString million(1000000, QLatin1Char('m'));
    const qint64 before = TextRowsBroken();
    qsizetype taken = 0;
    const QStringList three = LeadingTextRows(million, mono, width, true, 3, &taken);
    EXPECT_EQ(TextRowsBroken() - before, 3);
    EXPECT_EQ(three, QStringList({"mmmm", "mmmm", "mmmm"}));
    EXPECT_EQ(taken, 12);
}

namespace {

// Dark pixels of one row drawn as every device draws it, at 96 ppi.
int RowInk(const TTextRowMeasure &m, const QString &row)
{
    QImage image = White(1600, 200);
    {
        TCanvas canvas(&image);
        canvas.Font.SetColor(clBlack);
        TRowsOnDevice device;
        device.Box = TRect(10, 10, 1590, 190);
        device.BoxWidth = 1580 * 2540.0 / 96;
        device.PixelsPerUnit = 96 / 2540.0;
        DrawTextRows(canvas, m, {row}, {TTextRowPlace{0, true, true}}, device);
    }
    return testsupport::DarkPixels(image);
}

} // namespace

// The measure is the text's own face: bold letters are laid out and drawn
// bold (as wide as bold letters are, where a face's bold is wider), an
// italic row leans as italic letters do, in every face.
TEST(TextMeasure, AStyleIsMeasuredInItsOwnFace)
{
    const QString text = QStringLiteral("0123 라벨 인쇄 Jump over WWW");
    for (const char *face : {"Arial", "굴림", "바탕", "NanumGothic", "Liberation Sans"})
        for (const int size : {8, 12, 36}) {
            SCOPED_TRACE(testing::Message() << face << " " << size << " pt");
            const TTextRowMeasure plain(QString::fromUtf8(face), size, 0);
            const TTextRowMeasure bold(QString::fromUtf8(face), size, fsBold);
            const TTextRowMeasure italic(QString::fromUtf8(face), size, fsItalic);
            EXPECT_GE(bold.Width(text), plain.Width(text));
            if (QString::fromUtf8(face).contains(QLatin1String("Arial")) || QString::fromUtf8(face).contains(QLatin1String("Liberation"))) {
                EXPECT_GT(bold.Width(text), plain.Width(text));
            }
            EXPECT_GT(RowInk(bold, text), RowInk(plain, text) * 11 / 10);
            EXPECT_FALSE(plain.Italic());
            EXPECT_TRUE(italic.Italic());
            // The slanted "W" at the row's end reaches past its advance.
            EXPECT_GT(italic.Placed(text).InkRight - italic.Placed(text).Advance,
                      plain.Placed(text).InkRight - plain.Placed(text).Advance);
        }
}

// A row exactly as wide as the room a box gives fits it: the width where
// the box's allowance just reaches the row's advance keeps the line one row,
// in every face and size, whichever way the advance was summed.
TEST(TextMeasure, ARowAsWideAsItsRoomFits)
{
    const QString texts[] = {QStringLiteral("Jump over the lazy dog"), QStringLiteral("서울시 중구 세종대로 12길"),
                             QStringLiteral("AVAWAYAT To Ty"), QStringLiteral("0123456789")};
    for (const char *face : {"Arial", "굴림", "바탕", "NanumGothic"})
        for (const int size : {6, 10, 13, 36})
            for (const QString &text : texts) {
                const TTextRowMeasure m(QString::fromUtf8(face), size, 0);
                const qreal own = m.Width(text);
                // The widest box whose room does not pass the row's advance.
                qreal low = 0, high = own;
                for (int i = 0; i < 200; ++i) {
                    const qreal mid = (low + high) / 2;
                    (TTextRowMeasure::FitWidth(mid) <= own ? low : high) = mid;
                }
                SCOPED_TRACE(testing::Message() << face << " " << size << " pt, " << text.toStdString() << ", room "
                                                << TTextRowMeasure::FitWidth(low) - own);
                EXPECT_EQ(m.FitCount(text, low), text.size());
            }
}

// A box stored in whole hundredths of a millimetre, a fraction below its
// rows' height (as boxes fitted to the earlier measure were), holds its
// rows whole at every layout: they are drawn whole, never cut at its bottom.
TEST(TextBoxLayout, ARowAHundredthTallerThanItsBoxLiesWhole)
{
    for (const char *face : {"Arial", "굴림", "바탕"})
        for (const int size : {6, 9, 10, 14, 72}) {
            const TTextRowMeasure m(QString::fromUtf8(face), size, 0);
            const qreal H = m.RowHeight();
            for (const int rows : {1, 3})
                for (const TTextLayout layout : {tlTop, tlCenter, tlBottom}) {
                    const qreal fitted = TextBlockHeight(rows, H, 0, 1);
                    const qreal stored = std::floor(fitted);
                    SCOPED_TRACE(testing::Message() << face << " " << size << " pt, " << rows << " rows, layout "
                                                    << static_cast<int>(layout) << ", box " << stored << " for "
                                                    << fitted);
                    for (const TTextRowPlace &place : PlaceTextRows(rows, stored, H, 0, 1, layout)) {
                        EXPECT_TRUE(place.Shown);
                        EXPECT_TRUE(place.Whole);
                    }
                }
        }
}

// A tab is one rule: the layout every device draws places the letters after
// it where the breaker counted them, so a row with tabs is as wide as it was
// measured, in every face and size, wherever its tabs stand.
TEST(TextMeasure, ARowWithTabsIsDrawnAsWideAsItWasMeasured)
{
    const QString rows[] = {QStringLiteral("No.\t0001"), QStringLiteral("A\tB\tC\tD\tEEEE"),
                            QStringLiteral("\t앞 탭"), QStringLiteral("이름\t\t주소 Seoul"),
                            QStringLiteral("Jump over\tthe lazy dog")};
    for (const char *face : {"Arial", "굴림", "바탕", "NanumGothic"})
        for (const int size : {6, 10, 20, 72})
            for (const QString &row : rows) {
                SCOPED_TRACE(testing::Message() << face << " " << size << " pt: " << row.toStdString());
                const TTextRowMeasure m(QString::fromUtf8(face), size, 0);
                const TTextRowMeasure::TPlacedRow placed = m.Placed(row);
                ASSERT_EQ(placed.Layout->lineCount(), 1);
                EXPECT_NEAR(placed.Layout->lineAt(0).horizontalAdvance() * kTextUnitsPerPixel, m.Width(row), 0.5);
                EXPECT_DOUBLE_EQ(placed.Advance, m.Width(row));
            }
}

namespace {

// Lines of members as a report or a label holds them: bars that end rows
// (alone, doubled, first and last, after a blank, before a word too long
// for the row's rest), long words, Hangul, Latin and digits, a print token,
// letters whose shaping the breaker does not foresee, and pairs of letters
// a face sets closer than their own advances.
QStringList MembersWithBars()
{
    QStringList numbered;
    for (int i = 1; i <= 30; ++i)
        numbered << QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0'));
    const QString longWord = QString(60, QLatin1Char('m'));
    return {QStringLiteral("| ").repeated(80),
            numbered.join(QLatin1Char('|')),
            QStringLiteral("서울 중구|세종대로 110 한빛빌딩|3층 총무팀||"),
            QStringLiteral("ab cd|") + longWord + QStringLiteral(" tail|x"),
            QStringLiteral("ab cd |") + longWord + QStringLiteral("|end"),
            QStringLiteral("one two|three") + longWord,
            QStringLiteral("Keep dry|and away from heat|Handle with care, this side up|"),
            QStringLiteral("|0123456789 0123456789 0123456789|01234567890123456789012345678901234567890|"),
            QStringLiteral("가나다라마바사아자차카타파하 가나다라마바사|아자차카타파하가나다라마바사아자차카타파하"),
            longWord + QStringLiteral("|") + longWord,
            QStringLiteral("Page {PAGE}|{DATE} {TIME}|{NUMPAGES}"),
            QStringLiteral("e\u0301e\u0301 ab|\u0645\u0631\u062d\u0628\u0627 \u0645\u0631\u062d\u0628\u0627|tail"),
            QStringLiteral("tab\there|a\tb c|") + QStringLiteral("word ").repeated(20),
            QStringLiteral("AVAWAYAT To Ty Vo Wa Yo LT ").repeated(6),
            QStringLiteral("서울특별시 중구 세종대로 110 Seoul 04524 ").repeated(5),
            // Marks and joiners, which take no room of their own, among
            // plain letters: Vietnamese in decomposed form, Korean under
            // marks, and words strung with joiners, one under thirty.
            QStringLiteral("Tie\u0302\u0301ng Vie\u0323\u0302t co\u0301 da\u0302\u0301u |").repeated(4),
            QStringLiteral("가\u0308나\u0301다\u0323라 ").repeated(12),
            QStringLiteral("a\u200Db\u200Dc\u200D\u200Cd ").repeated(15) + QStringLiteral("x") +
                QString(30, QChar(0x200D)) + QStringLiteral("yz").repeated(30)};
}

} // namespace

// A row that a bar ends is measured only up to that bar (or the word after
// it, where the row could wrap back over the bar), and a row's fit is
// searched from where its letters' own advances end: the rows, their widths
// and the rows every bar breaks are those the search over each row's whole
// rest from its first letter finds, in every face, style, width and wrap,
// with pairs a face sets closer, and taken a few rows at a time.
TEST(TextBoxBreak, ARowBreaksAsTheSearchOverItsWholeRest)
{
    const struct {
        const char *face;
        int size;
        TFontStyles style;
    } faces[] = {{"NanumGothic", 9, 0}, {"Arial", 10, fsItalic}, {"바탕", 12, fsBold}};
    const QStringList members = MembersWithBars();
    for (const auto &f : faces) {
        const TTextRowMeasure m(QString::fromUtf8(f.face), f.size, f.style);
        for (const int width : {400, 3000})
            for (const bool byWord : {true, false})
                // Three rows shown: broken with every bar first, then with
                // bars only in the rows shown where the rows run past them.
                for (const int shown : {3})
                    for (qsizetype k = 0; k < members.size(); ++k) {
                        SCOPED_TRACE(testing::Message() << f.face << " " << f.size << " pt, width " << width
                                                        << (byWord ? " by word" : " by letter") << ", shown "
                                                        << shown << ", member " << k);
                        const QStringList source = SplitSourceLines(members.at(k));
                        const TTextRows fast = BreakTextRows(source, m, width, byWord, 0, shown);
                        qsizetype taken = 0;
                        const QStringList leading = LeadingTextRows(members.at(k), m, width, byWord, 5, &taken);
                        TTextRows full;
                        QStringList fullLeading;
                        qsizetype fullTaken = 0;
                        {
                            const TFullRowSearch reference;
                            full = BreakTextRows(source, m, width, byWord, 0, shown);
                            fullLeading = LeadingTextRows(members.at(k), m, width, byWord, 5, &fullTaken);
                        }
                        ASSERT_EQ(fast.Rows, full.Rows);
                        EXPECT_EQ(fast.Widths, full.Widths);
                        EXPECT_EQ(fast.EveryBarRows, full.EveryBarRows);
                        EXPECT_EQ(fast.Whole, full.Whole);
                        EXPECT_EQ(leading, fullLeading);
                        EXPECT_EQ(taken, fullTaken);
                    }
    }
}

}  // namespace text_box_test
namespace text_box_test {

// A rich text's row is as wide as the same row of a plain text in the same
// face and size, within a pixel of the measure: both are laid out at the
// point size, where rich rows used to measure wider or narrower than plain
// ones (Arial 8 pt "주소록 라벨인쇄 회원명단": 31.671 against 31.936 mm).
TEST(TextMeasure, RichAndPlainRowsMeasureAlike)
{
    QStringList apart;
    for (const char *face : {"Arial", "굴림", "바탕", "NanumGothic"})
        for (const int size : {6, 8, 10, 12, 20, 36})
            for (const char *text : {"주소록 라벨인쇄 회원명단", "Jump over the lazy dog", "서울 중구 세종대로 110"}) {
                TFont font;
                font.SetName(QString::fromUtf8(face));
                font.SetSize(size);
                const qreal rich = TRtfLayout(QString::fromUtf8(text), 0, 0, font, false).Width();
                const qreal plain = TTextRowMeasure(QString::fromUtf8(face), size, 0).Width(QString::fromUtf8(text));
                if (std::abs(rich - plain) > kTextUnitsPerPixel + 1e-6)
                    apart << QStringLiteral("%1 %2 pt %3: rich %4, plain %5")
                                 .arg(QString::fromUtf8(face))
                                 .arg(size)
                                 .arg(QString::fromUtf8(text))
                                 .arg(rich)
                                 .arg(plain);
            }
    EXPECT_TRUE(apart.isEmpty()) << apart.join(QLatin1Char('\n')).toStdString();
}

} // namespace text_box_test
