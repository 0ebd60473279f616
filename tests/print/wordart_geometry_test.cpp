#include <gtest/gtest.h>

#include "ShownText.h"
#include "WordArtGeometry.h"

#include <limits>
#include <string>

namespace {

TWordArtMetrics Metrics(int tw, int th, int charWidth = 10)
{
    TWordArtMetrics m;
    m.TextWidth = tw;
    m.TextHeight = th;
    m.CharWidth = [charWidth](const QString &) { return charWidth; };
    return m;
}

TWordArtSettings Line(TRect box, int angle)
{
    TWordArtSettings s;
    s.Box = box;
    s.Caption = "Word";
    s.Angle = angle;
    s.TextColor = clRed;
    return s;
}

struct Expected {
    QString text;
    int x, y, escapement;
    TColor color;
};

void ExpectPlacements(const std::vector<TWordArtPlacement> &got, const std::vector<Expected> &want, const char *what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].Text, want[i].text) << what << " #" << i;
        EXPECT_EQ(got[i].Pos, TPoint(want[i].x, want[i].y)) << what << " #" << i;
        EXPECT_EQ(got[i].Escapement, want[i].escapement) << what << " #" << i;
        EXPECT_EQ(got[i].Color, want[i].color) << what << " #" << i;
    }
}

} // namespace

TEST(WordArtGeometry, LineFormCentresTheTurnedCell)
{
    const TRect box(10, 20, 210, 120); // 200 x 100
    // Angle 0: X0 = Trunc((200 - 100) / 2), Y0 = Trunc((100 - 20) / 2).
    ExpectPlacements(WordArtPlacements(Line(box, 0), Metrics(100, 20)), {{"Word", 60, 60, 0, clRed}}, "0 degrees");
    // Odd leftovers are cut towards zero.
    ExpectPlacements(WordArtPlacements(Line(box, 0), Metrics(101, 21)), {{"Word", 59, 59, 0, clRed}}, "odd");
    // Angle 90 reads upwards: the cell spans x 100..120 and y 20..120, centred in the box.
    const auto up = WordArtPlacements(Line(box, 90), Metrics(100, 20));
    ExpectPlacements(up, {{"Word", 100, 120, 900, clRed}}, "90 degrees");
    EXPECT_TRUE(up[0].Clipped);
}

TEST(WordArtGeometry, LineFormShadows)
{
    const TRect box(0, 0, 400, 200);
    // 1 mm at 600 ppi is Round(23.62) = 24 pixels to the right, written before the text.
    TWordArtSettings s = Line(box, 0);
    s.ShowShadow = true;
    s.ShadowColor = clGray;
    s.ShadowDistance = 1;
    s.Ppi = 600;
    ExpectPlacements(WordArtPlacements(s, Metrics(100, 20)), {{"Word", 174, 90, 0, clGray}, {"Word", 150, 90, 0, clRed}},
                     "600 ppi");

    // At 90 degrees a shadow at 0 degrees to the text lies above it (direction 90).
    s = Line(box, 90);
    s.ShowShadow = true;
    s.ShadowDistance = 1;
    s.Ppi = 96; // 4 pixels
    const auto up = WordArtPlacements(s, Metrics(100, 20));
    ASSERT_EQ(up.size(), 2u);
    EXPECT_EQ(up[0].Pos, up[1].Pos - TPoint(0, 4));

    // Stepped shadow of 5: copies at 4/4 .. 1/4 of 4 mm (15, 11, 8, 4 pixels at 96 ppi),
    // from the shadow colour (far) to the 3D colour (near), then the text.
    s = Line(box, 0);
    s.ShowShadow = s.Shadow3D = true;
    s.ShadowColor = clBlack;
    s.Shadow3DColor = clWhite;
    s.Total3DStep = 5;
    s.ShadowDistance = 4;
    ExpectPlacements(WordArtPlacements(s, Metrics(100, 20)),
                     {{"Word", 165, 90, 0, clBlack},
                      {"Word", 161, 90, 0, RGB(64, 64, 64)},    // 255 + MulDiv(3, -255, 4)
                      {"Word", 158, 90, 0, RGB(127, 127, 127)}, // 255 + MulDiv(2, -255, 4)
                      {"Word", 154, 90, 0, clWhite},
                      {"Word", 150, 90, 0, clRed}},
                     "3D");

    // Steps that round to the position written just before are written once:
    // 0.2 mm in four steps gives 1, 1, 0, 0 pixels.
    s.ShadowDistance = 0.2L;
    const auto few = WordArtPlacements(s, Metrics(100, 20));
    ASSERT_EQ(few.size(), 3u);
    EXPECT_EQ(few[0].Pos, TPoint(151, 90));
    EXPECT_EQ(few[1].Pos, TPoint(150, 90));
    EXPECT_EQ(few[1].Color, RGB(127, 127, 127));

    // The first comparison is with (0, 0): with the text cell filling the box and
    // 0.05 mm rounding to no offset, no copy is written; one pixel of room, one copy.
    s.ShadowDistance = 0.05L;
    s.Box = TRect(0, 0, 100, 20);
    EXPECT_EQ(WordArtPlacements(s, Metrics(100, 20)).size(), 1u);
    s.Box = TRect(0, 0, 102, 20);
    EXPECT_EQ(WordArtPlacements(s, Metrics(100, 20)).size(), 2u);

    // A single step means no shadow at all.
    s.Total3DStep = 1;
    s.ShadowDistance = 4;
    EXPECT_EQ(WordArtPlacements(s, Metrics(100, 20)).size(), 1u);
}

TEST(WordArtGeometry, ArcForms)
{
    // A box 200 x 100: radius 50, centre (L + 50, T + 50). Text "ABC", each 10 wide, 10 high.
    TWordArtSettings s;
    s.Box = TRect(100, 200, 300, 300);
    s.Caption = "ABC";
    s.WordartType = wtArc;
    s.TextColor = clBlue;
    struct Case {
        TArcDirection dir;
        int rotate;
        std::vector<Expected> want;
    } cases[] = {
        // Clockwise at 0: centred on top of the circle (middle letter upright at radius 50).
        {adCW, 0, {{"A", 134, 203, 127, clBlue}, {"B", 144, 200, 0, clBlue}, {"C", 155, 200, -127, clBlue}}},
        // Clockwise at 180: centred on the bottom, upside down.
        {adCW, 180, {{"A", 166, 297, 1927, clBlue}, {"B", 156, 300, 1800, clBlue}, {"C", 145, 300, 1673, clBlue}}},
        // Counter-clockwise at 0: inside the circle at the top, written last letter first.
        {adCCW, 0, {{"C", 146, 210, -1672, clBlue}, {"B", 154, 210, -1799, clBlue}, {"A", 163, 212, -1926, clBlue}}},
        // Counter-clockwise at 180: inside at the bottom (radius 40), upright, reading left to right.
        {adCCW, 180, {{"C", 154, 290, 128, clBlue}, {"B", 146, 290, 1, clBlue}, {"A", 137, 288, -126, clBlue}}},
    };
    for (const Case &c : cases) {
        s.ArcDirection = c.dir;
        s.RotateAngle = c.rotate;
        const auto got = WordArtPlacements(s, Metrics(30, 10));
        ExpectPlacements(got, c.want, c.dir == adCW ? "cw" : "ccw");
        for (const auto &p : got)
            EXPECT_FALSE(p.Clipped);
    }
}

// Round a circle a text longer than the letters laid out whole runs two
// turns and no further: clockwise from its first letter, the other way from
// its last, which is drawn first. The middle letters all lie beyond.
TEST(WordArtGeometry, ALongTextRoundACircleStartsAtTheEndItReadsFrom)
{
    TWordArtSettings s;
    s.Box = TRect(100, 200, 300, 300);
    s.Caption = QStringLiteral("XYZ") + QString(kShownWholeUpTo, QLatin1Char('M')) + QStringLiteral("ABC");
    s.WordartType = wtArc;
    // Radius 50 less half a letter's height: 45 * 2 pi, about 283 pixels round,
    // two turns 566; letters 10 wide: 57 of them.
    const struct {
        TArcDirection dir;
        int rotate;
        QString drawn;
    } cases[] = {
        {adCW, 0, QStringLiteral("XYZ") + QString(54, QLatin1Char('M'))},
        {adCW, 180, QStringLiteral("XYZ") + QString(54, QLatin1Char('M'))},
        {adCCW, 0, QStringLiteral("CBA") + QString(54, QLatin1Char('M'))},
        {adCCW, 180, QStringLiteral("CBA") + QString(54, QLatin1Char('M'))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.dir == adCW ? "cw" : "ccw") << " at " << c.rotate);
        s.ArcDirection = c.dir;
        s.RotateAngle = c.rotate;
        QString drawn;
        for (const TWordArtPlacement &p : WordArtPlacements(s, Metrics(10 * s.Caption.size(), 10)))
            drawn += p.Text;
        EXPECT_EQ(drawn.toStdString(), c.drawn.toStdString());
    }
}

TEST(WordArtGeometry, ArcShadowsAndDegenerateCases)
{
    TWordArtSettings s;
    s.Box = TRect(0, 0, 100, 100);
    s.Caption = "AB";
    s.WordartType = wtArc;
    s.ShowShadow = true;
    s.ShadowColor = clGray;
    s.ShadowDistance = 1; // 4 pixels at 96 ppi
    const auto plain = WordArtPlacements(s, Metrics(20, 10));
    ASSERT_EQ(plain.size(), 4u); // shadow, letter, shadow, letter
    for (int i : {0, 2}) {
        EXPECT_EQ(plain[i].Color, clGray);
        EXPECT_EQ(plain[i].Escapement, plain[i + 1].Escapement);
        // The shadow lies 4 pixels along the letter's own base line.
        const TPoint d = plain[i].Pos - plain[i + 1].Pos;
        EXPECT_NEAR(std::hypot(d.x(), d.y()), 4.0, 0.8);
    }

    // 3D copies are compared with the last copy written, across letters.
    s.Shadow3D = true;
    s.Total3DStep = 3;
    s.ShadowColor = clBlack;
    s.Shadow3DColor = clWhite;
    const auto steps = WordArtPlacements(s, Metrics(20, 10));
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].Color, clBlack);
    EXPECT_EQ(steps[1].Color, clWhite);

    // A surrogate pair is one letter.
    s.Caption = QString::fromUtf8("😀x");
    s.ShowShadow = false;
    const auto pair = WordArtPlacements(s, Metrics(20, 10));
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0].Text, QString::fromUtf8("😀"));

    // Nothing for blanks, nor for a circle no larger than the text height.
    s.Caption = " \t ";
    EXPECT_TRUE(WordArtPlacements(s, Metrics(20, 10)).empty());
    s.Caption = "AB";
    s.Box = TRect(0, 0, 10, 10); // radius 5 = half the text height: the band has no length
    EXPECT_TRUE(WordArtPlacements(s, Metrics(20, 10)).empty());
    s.Box = TRect(0, 0, 8, 40);
    EXPECT_TRUE(WordArtPlacements(s, Metrics(20, 10)).empty());
    s.WordartType = wtLine;
    EXPECT_EQ(WordArtPlacements(s, Metrics(20, 10)).size(), 1u); // the line form still draws
}

// Angles come from files unchecked: whole turns added to them change nothing,
// and angles near the int limits give the same placements as their remainder
// (tenths of degrees once overflowed in int).
TEST(WordArtGeometry, AnglesBeyondOneTurnWrap)
{
    const TRect box(10, 20, 210, 120);
    for (int base : {90, -90}) {
        const auto ref = WordArtPlacements(Line(box, base), Metrics(100, 20));
        for (int turns : {1, 5, 5965232}) {
            const int angle = base + (base > 0 ? 360 : -360) * turns;
            const auto got = WordArtPlacements(Line(box, angle), Metrics(100, 20));
            ExpectPlacements(got, {{"Word", ref[0].Pos.x(), ref[0].Pos.y(), ref[0].Escapement, clRed}},
                             std::to_string(angle).c_str());
        }
    }
    TWordArtSettings s = Line(box, std::numeric_limits<int>::max());
    s.ShowShadow = true;
    s.ShadowAngle = std::numeric_limits<int>::min();
    s.ShadowDistance = 2;
    EXPECT_EQ(WordArtPlacements(s, Metrics(100, 20)).size(), 2u);
    s.WordartType = wtArc;
    s.Caption = "ABC";
    s.RotateAngle = std::numeric_limits<int>::max();
    EXPECT_EQ(WordArtPlacements(s, Metrics(30, 10)).size(), 6u);
}
