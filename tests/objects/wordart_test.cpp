// Word art and text on a line or circle: setters, ink on the screen and in
// thumbnails from the shared layout, the same millimetres on paper, print
// records, property copying, label fitting, hit tests, move outlines, the
// bounded stepped shadow and both dialogs through the modal seam.
#include "ModalRunner.h"
#include "Numbers.h"
#include "UWordArtInfo.h"
#include "WordArtGeometry.h"
#include "XQColorButton.h"
#include "XQDRoutines.h"
#include "XQDWordArt.h"
#include "XQPObjects.h"
#include "objects_test_helpers.h"
#include "uCW.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace wordart_test {

namespace {

class ArtSurface : public FakeSurface {
public:
    bool border = false;
    int repaints = 0;
    bool ShowTextBorder() const override { return border; }
    void RepaintObject(TXQGraphic *) override { ++repaints; }
};

template <class T> std::unique_ptr<T> Art(ArtSurface &page, TObjectType kind, const QString &caption = "HIHIHI")
{
    auto o = MakeKind<T>(kind, page);
    o->SetFontName("Liberation Sans");
    o->SetFontSize(12);
    o->SetCaption(caption);
    return o;
}

// Bounding box of the pixels whose colour is near c, in image pixels.
QRect InkOf(const QImage &img, QColor c, int tolerance = 60)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue())
                <= tolerance)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

QRect Ink(const QImage &img)
{
    return InkOf(img, Qt::black, 200);
}

template <class T> T *Child(QDialog &d, const char *name)
{
    T *w = d.findChild<T *>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

} // namespace

TEST(WordArt, NewObjectsAndSetters)
{
    ArtSurface page;
    auto w = MakeKind<TXQWordArt>(otWordArt, page);
    EXPECT_EQ(w->ObjectName(), "워드아트");
    EXPECT_EQ(w->Caption(), "내용을 입력하세요");
    EXPECT_EQ(w->Angle(), 30);
    EXPECT_EQ(w->Total3DStep(), 100);
    EXPECT_EQ(w->ShadowAngle(), 315);
    EXPECT_EQ(w->ShadowColor(), clSilver);
    EXPECT_FALSE(w->ShowGuide());
    auto c = MakeKind<TXQCustomWord>(otCustomWord, page);
    for (TXQGraphic *o : {static_cast<TXQGraphic *>(w.get()), static_cast<TXQGraphic *>(c.get())}) {
        o->SetVisible(true);
        o->SetParented(true);
    }
    EXPECT_EQ(c->ObjectName(), "문자열 회전");
    EXPECT_EQ(c->Angle(), 270);
    EXPECT_EQ(c->RotateAngle(), 270);
    EXPECT_TRUE(c->ShowGuide());

    const struct {
        int from, set, stored;
        bool repaint;
    } cases[] = {{30, -30, 330, true}, {0, 720, 0, true}, {45, 45, 45, false}, {10, 370, 10, true},
                 {10, -390, 330, true}};
    for (const auto &k : cases) {
        for (TXQPathText *o : {static_cast<TXQPathText *>(w.get()), static_cast<TXQPathText *>(c.get())}) {
            o->SetAngleDirect(k.from);
            o->SetRotateAngleDirect(k.from);
            page.repaints = 0;
            o->SetAngle(k.set);
            EXPECT_EQ(o->Angle(), k.stored) << k.set;
            EXPECT_EQ(page.repaints > 0, k.repaint) << k.set;
            o->SetRotateAngle(k.set);
            EXPECT_EQ(o->RotateAngle(), k.stored) << k.set;
        }
    }
}

TEST(WordArt, DefaultRisesThirtyDegreesCentredAndBlankDrawsNothing)
{
    ArtSurface page;
    auto w = Art<TXQWordArt>(page, otWordArt, "WWWWWWWWWW");
    const QImage img = RenderObject(*w, 300, 200);
    const QRect ink = Ink(img);
    ASSERT_FALSE(ink.isEmpty());
    // Centred in the box at (10, 10)-(310, 210).
    EXPECT_NEAR(ink.center().x(), 160, 6);
    EXPECT_NEAR(ink.center().y(), 110, 6);
    // Rising to the right: the leftmost ink is low, the rightmost high.
    int leftY = -1, rightY = -1;
    for (int y = 0; y < img.height() && (leftY < 0 || rightY < 0); ++y) {
        if (leftY < 0 && Dark(img, ink.left(), y))
            leftY = y;
        if (rightY < 0 && Dark(img, ink.right(), y))
            rightY = y;
    }
    EXPECT_GT(leftY, rightY + 40);
    // The slope of the ink's diagonal is about tan 30°.
    EXPECT_NEAR(double(ink.height()) / ink.width(), 0.577 + 0.1, 0.15);

    w->SetCaption("   ");
    w->SetWordartType(wtArc);
    w->SetShowGuide(true);
    EXPECT_TRUE(InkOf(RenderObject(*w, 300, 200), QColor(0xC0, 0xC0, 0xC0), 0).isEmpty());
    EXPECT_TRUE(Ink(RenderObject(*w, 300, 200)).isEmpty());
}

TEST(WordArt, ArcFormSitsInTheLeftSquareAndTurnsUpright)
{
    ArtSurface page;
    auto w = Art<TXQWordArt>(page, otWordArt, "ABCDEFGH");
    w->SetWordartType(wtArc);
    w->SetShowGuide(true);
    // 40 x 20 mm at 96 ppi: 151 x 76 pixels; the circle is the left 76 x 76.
    w->SetObjectBounds(10, 10, 40, 20);
    const int W = w->Width(), H = w->Height();
    EXPECT_EQ(W, 151);
    EXPECT_EQ(H, 76);
    QImage img(W + 20, H + 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    w->SetObjectBounds(TRect(10, 10, 10 + W, 10 + H));
    {
        QPainter p(&img);
        w->PaintOn(p);
    }
    const QRect guide = InkOf(img, QColor(0xC0, 0xC0, 0xC0), 0);
    EXPECT_NEAR(guide.left(), 10, 1);
    EXPECT_NEAR(guide.right(), 10 + H - 1, 2);
    const QRect text = Ink(img);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_LT(text.right(), 10 + H);
    // Rotation 0, clockwise: the text crowns the top of the circle.
    EXPECT_LT(text.bottom(), 10 + H / 2);

    // 180 and counter-clockwise: inside the circle along the bottom, upright.
    w->SetRotateAngle(180);
    w->SetArcDirection(adCCW);
    w->SetShowGuide(false);
    w->SetCaption("L");
    const QImage one = RenderObject(*w, H, H);
    const QRect l = Ink(one);
    ASSERT_FALSE(l.isEmpty());
    EXPECT_GT(l.top(), 10 + H / 2);
    // An upright L has its foot at the bottom: the bottom row is the widest.
    int bottomRun = 0, topRun = 0;
    for (int x = l.left(); x <= l.right(); ++x) {
        bottomRun += Dark(one, x, l.bottom());
        topRun += Dark(one, x, l.top());
    }
    EXPECT_GT(bottomRun, topRun);
}

TEST(WordArt, CustomWordRunsDownWithSilverCornersAndArcOnTheRight)
{
    ArtSurface page;
    page.border = false;
    auto c = Art<TXQCustomWord>(page, otCustomWord, "WWWWWWWW");
    const QImage img = RenderObject(*c, 100, 200);
    const QRect ink = Ink(img);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.height(), 2 * ink.width());
    EXPECT_NEAR(ink.center().x(), 60, 6);
    // Corner marks of 3 pixels, end points left out.
    const QRgb silver = qRgb(0xC0, 0xC0, 0xC0);
    for (auto [x, y] : {std::pair{10, 10}, {12, 10}, {10, 13}, {106, 10}, {109, 10}, {109, 12}, {10, 206}, {12, 209},
                        {106, 209}, {109, 209}, {109, 207}})
        EXPECT_EQ(img.pixel(x, y) & 0xFFFFFF, silver & 0xFFFFFF) << x << "," << y;
    for (auto [x, y] : {std::pair{13, 10}, {10, 14}, {105, 10}, {109, 13}, {13, 209}, {109, 206}, {10, 205}})
        EXPECT_NE(img.pixel(x, y) & 0xFFFFFF, silver & 0xFFFFFF) << x << "," << y;

    // Circle form with its defaults: rotation 270 puts the text on the right.
    c->SetCustomWordType(ctArc);
    const QImage arc = RenderObject(*c, 160, 160);
    const QRect a = Ink(arc);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_GT(a.left(), 10 + 80);
}

TEST(WordArt, StepsOfTheThreeDimensionalShadow)
{
    ArtSurface page;
    auto w = Art<TXQWordArt>(page, otWordArt, "II");
    w->SetAngle(0);
    w->SetShowShadow(true);
    w->SetShadow3D(true);
    w->SetShadowColor(0x0000FF);   // red
    w->SetShadow3DColor(0xFF0000); // blue
    w->SetShadowDistance(3);
    w->SetTotal3DStep(1);
    QImage img = RenderObject(*w, 200, 80);
    EXPECT_TRUE(InkOf(img, Qt::red).isEmpty());
    EXPECT_TRUE(InkOf(img, Qt::blue).isEmpty());
    w->SetTotal3DStep(2);
    img = RenderObject(*w, 200, 80);
    EXPECT_TRUE(InkOf(img, Qt::red).isEmpty());
    EXPECT_FALSE(InkOf(img, Qt::blue).isEmpty());
    // Shadow angle 315 from a level text: down and to the right by 3 mm.
    const QRect blue = InkOf(img, Qt::blue), text = Ink(img);
    EXPECT_NEAR(blue.right() - text.right(), Round(11 * std::cos(M_PI / 4)), 2);
}

TEST(WordArt, HugeStepCountsFinishWithTheStepwisePixels)
{
    // The walk of every step, as the shadow was drawn before its cost was bounded.
    // Text is where the text itself is written; the first copy is compared
    // with the position (0, 0).
    auto stepwise = [](const TWordArtSettings &s, TPoint text) {
        std::vector<TPoint> out;
        const int n = s.Total3DStep - 1;
        const long double sa = (s.Angle + s.ShadowAngle) * M_PIl / 180;
        TPoint last(-text.x(), -text.y());
        for (int m = n; m >= 1; --m) {
            const int p = static_cast<int>(Round(s.ShadowDistance / n * m * s.Ppi / 25.4L));
            const TPoint d(static_cast<int>(Round(p * std::cos(sa))), -static_cast<int>(Round(p * std::sin(sa))));
            if (d == last)
                continue;
            out.push_back(d);
            last = d;
        }
        return out;
    };
    TWordArtMetrics m;
    m.TextWidth = 40;
    m.TextHeight = 12;
    m.CharWidth = [](const QString &) { return 8; };
    for (int steps : {2, 5, 100, 1000}) {
        for (int shadowAngle : {315, 0, 90, 200}) {
            TWordArtSettings s;
            s.Box = TRect(0, 0, 200, 100);
            s.Caption = "text";
            s.Angle = 10;
            s.ShowShadow = true;
            s.Shadow3D = true;
            s.ShadowAngle = shadowAngle;
            s.ShadowDistance = 2.5L;
            s.Total3DStep = steps;
            s.Ppi = 600;
            const auto placements = WordArtPlacements(s, m);
            const TPoint text = placements.back().Pos;
            const auto expected = stepwise(s, text);
            ASSERT_EQ(placements.size(), expected.size() + 1) << steps << " " << shadowAngle;
            for (size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(placements[i].Pos.x() - text.x(), expected[i].x()) << steps << " " << i;
                EXPECT_EQ(placements[i].Pos.y() - text.y(), expected[i].y()) << steps << " " << i;
            }
        }
    }
    // 2^31 - 1 steps: painting and printing finish.
    ArtSurface page;
    page.sheet = LabelWithHole();
    auto w = Art<TXQWordArt>(page, otWordArt, "ABC");
    w->SetShowShadow(true);
    w->SetShadow3D(true);
    w->SetTotal3DStep(std::numeric_limits<int>::max());
    const QImage img = RenderObject(*w, 200, 100);
    EXPECT_FALSE(Ink(img).isEmpty());
    w->SetWordartType(wtArc);
    EXPECT_FALSE(Ink(RenderObject(*w, 200, 100)).isEmpty());
    RecordedPage paper;
    w->SetObjectBounds(12, 22, 40, 20);
    w->Print(paper.Canvas(), 0, 0, 0, 0);
    QImage sheet(1000, 800, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        TCanvas canvas(&sheet);
        paper.Objects().front()->Draw(canvas, 600, TPoint(0, 0), nullptr);
    }
    EXPECT_FALSE(Ink(sheet).isEmpty());
}

TEST(WordArt, ScreenAndPaperPutTheGlyphsAtTheSameMillimetres)
{
    ArtSurface page;
    page.sheet = LabelWithHole();
    auto w = Art<TXQWordArt>(page, otWordArt, "WIDE TEXT");
    w->SetFontSize(20);
    w->SetObjectBounds(10, 20, 60, 30);
    const int W = w->Width(), H = w->Height();
    QImage screen(W, H, QImage::Format_RGB32);
    screen.fill(Qt::white);
    w->SetObjectBounds(TRect(0, 0, W, H));
    {
        QPainter p(&screen);
        w->PaintOn(p);
    }
    w->SetObjectBounds(10, 20, 60, 30);
    RecordedPage paper;
    w->Print(paper.Canvas(), 0, 0, 0, 0);
    ASSERT_EQ(paper.Objects().size(), 1u);
    QImage sheet(Round(60 / 25.4L * 600) + 1, Round(30 / 25.4L * 600) + 1, QImage::Format_RGB32);
    sheet.setDotsPerMeterX(Round(600 / 0.0254L));
    sheet.setDotsPerMeterY(Round(600 / 0.0254L));
    sheet.fill(Qt::white);
    {
        TCanvas canvas(&sheet);
        paper.Objects().front()->Draw(canvas, 600, TPoint(0, 0), nullptr);
    }
    const QRect a = Ink(screen), b = Ink(sheet);
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    const double k = 600.0 / 96;
    EXPECT_NEAR(b.left() / k, a.left(), 1.5);
    EXPECT_NEAR(b.top() / k, a.top(), 1.5);
    EXPECT_NEAR(b.right() / k, a.right(), 1.5);
    EXPECT_NEAR(b.bottom() / k, a.bottom(), 1.5);
}

TEST(WordArt, PrintRecords)
{
    ArtSurface page;
    page.sheet = LabelWithHole();
    RecordedPage paper;
    auto w = Art<TXQWordArt>(page, otWordArt);
    w->SetWordartType(wtArc);
    w->SetArcDirection(adCCW);
    w->SetShowShadow(true);
    w->SetShadowDistance(1.5L);
    w->SetShadowAngle(200);
    w->SetShadow3D(true);
    w->SetTotal3DStep(7);
    w->SetObjectBounds(12, 22, 30, 20);
    w->Print(paper.Canvas(), 5, 7, 0, 0);
    auto c = Art<TXQCustomWord>(page, otCustomWord);
    c->SetCustomWordType(ctArc);
    c->SetCWArcDirection(cadCCW);
    c->SetObjectBounds(12, 22, 30, 20);
    c->Print(paper.Canvas(), 5, 7, 0, 0);
    ASSERT_EQ(paper.Objects().size(), 2u);
    const auto *a = paper.At<TXQPWordArtObject>(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->FWordartType, wtArc);
    EXPECT_EQ(a->FArcDirection, adCCW);
    EXPECT_TRUE(a->FShowShadow);
    EXPECT_EQ(a->FShadowDistance, 1.5L);
    EXPECT_EQ(a->FShadowAngle, 200);
    EXPECT_TRUE(a->FShadow3D);
    EXPECT_EQ(a->FTotal3DStep, 7);
    EXPECT_EQ(a->FCaption, "HIHIHI");
    EXPECT_EQ(a->FX, 700);
    EXPECT_EQ(a->FY, 900);
    EXPECT_EQ(a->FX2, 3700);
    EXPECT_EQ(a->FY2, 2900);
    EXPECT_EQ(a->OuterClip.ClipType, ctRectangle);
    const auto *b = paper.At<TXQPWordArtObject>(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->FWordartType, wtArc);
    EXPECT_EQ(b->FArcDirection, adCCW);
    EXPECT_FALSE(b->FShowShadow);
    EXPECT_EQ(b->FShadowColor, 0);
    EXPECT_EQ(b->FShadowDistance, 0);
    EXPECT_EQ(b->FTotal3DStep, 0);
    EXPECT_EQ(b->FAngle, 270);
}

TEST(WordArt, SetPropertyLabelFitAndCentring)
{
    ArtSurface page;
    page.sheet = LabelWithHole();
    auto src = Art<TXQWordArt>(page, otWordArt);
    src->SetShadowDistance(1.75L);
    src->SetWordartType(wtArc);
    src->SetTotal3DStep(9);
    src->SetFontSize(20);
    auto dst = Art<TXQWordArt>(page, otWordArt);
    dst->SetProperty(src.get(), 4);
    EXPECT_EQ(dst->FontSize(), 20);
    EXPECT_EQ(dst->ShadowDistance(), 1.0L);
    EXPECT_EQ(dst->WordartType(), wtLine);
    dst->SetProperty(src.get(), 65535);
    EXPECT_EQ(dst->ShadowDistance(), 1.75L);
    EXPECT_EQ(dst->WordartType(), wtArc);
    EXPECT_EQ(dst->Total3DStep(), 9);
    // A label is no source of word-art fields.
    auto custom = Art<TXQCustomWord>(page, otCustomWord);
    custom->SetProperty(src.get(), 65535);
    EXPECT_EQ(custom->CustomWordType(), ctLine);

    // The label is 60 x 40 mm at (10, 20): a 39.4 mm square in its middle.
    dst->SetEqualToLabelSize();
    EXPECT_NEAR(double(dst->LeftMM()), 20.3, 1e-9);
    EXPECT_NEAR(double(dst->TopMM()), 20.3, 1e-9);
    EXPECT_NEAR(double(dst->WidthMM()), 39.4, 1e-9);
    EXPECT_NEAR(double(dst->HeightMM()), 39.4, 1e-9);
    dst->SetObjectBounds(0, 0, 30, 12);
    dst->SetPositionToLabelCenter();
    EXPECT_NEAR(double(dst->WidthMM()), 12, 1e-9);
    EXPECT_NEAR(double(dst->HeightMM()), 12, 1e-9);
    EXPECT_NEAR(double(dst->LeftMM()), 34, 1e-9);
    EXPECT_NEAR(double(dst->TopMM()), 34, 1e-9);
    // The line form fits the whole label.
    dst->SetWordartType(wtLine);
    dst->SetEqualToLabelSize();
    EXPECT_NEAR(double(dst->WidthMM()), 60, 1e-9);
}

TEST(WordArt, HitTestsFollowTheCoveredArea)
{
    ArtSurface page;
    auto w = Art<TXQWordArt>(page, otWordArt, "AB");
    w->SetWordartType(wtArc);
    w->SetRotateAngle(0);
    w->SetObjectBounds(TRect(100, 50, 300, 150));
    const int L = 100, T = 50;
    EXPECT_TRUE(w->CheckOnMouse(L + 50, T + 2));
    EXPECT_FALSE(w->CheckOnMouse(L + 150, T + 2));
    ASSERT_LT(w->TextHeightOnScreen(), 50);
    EXPECT_FALSE(w->CheckOnMouse(L + 50, T + 50));
    // Short text at the top: the bottom of the ring is not covered.
    EXPECT_FALSE(w->CheckOnMouse(L + 50, T + 97));

    // Empty caption: the whole ring, never the middle.
    w->SetCaption("");
    EXPECT_TRUE(w->CheckOnMouse(L + 50, T + 97));
    EXPECT_TRUE(w->CheckOnMouse(L + 2, T + 50));
    EXPECT_FALSE(w->CheckOnMouse(L + 50, T + 50));
    // The line form of an empty caption: the whole box.
    w->SetWordartType(wtLine);
    EXPECT_TRUE(w->CheckOnMouse(L + 199, T + 99));
    EXPECT_TRUE(w->CheckOnMouse(L + 100, T + 50));

    // The sector of a 340° text at rotation 45 leaves the wedge 305..325.
    const TRect r(0, 0, 200, 200);
    auto probe = [&](int deg) {
        const long double t = deg * M_PIl / 180;
        return TPoint(100 + static_cast<int>(Round(95 * std::cos(t))), 100 - static_cast<int>(Round(95 * std::sin(t))));
    };
    const int th = 12;
    const long double C = (100 - th / 2.0L) * 2 * M_PIl;
    const int tw = static_cast<int>(Round(340 * C / 360));
    const TArcTextSpan span = ArcTextSpan(100, tw, th, 45);
    ASSERT_TRUE(span.Sector);
    EXPECT_EQ(span.S, 305);
    EXPECT_EQ(span.E, 325);
    for (int deg : {0, 90, 180, 270, 300, 330, 359})
        EXPECT_TRUE(PtInArcWedge(r, tw, probe(deg), 45, th)) << deg;
    for (int deg : {310, 315, 320})
        EXPECT_FALSE(PtInArcWedge(r, tw, probe(deg), 45, th)) << deg;
    // An E of 0 with S in the same quadrant: the text covers E..S counter-clockwise.
    const int tw2 = static_cast<int>(Round(300 * C / 360));
    const TArcTextSpan span2 = ArcTextSpan(100, tw2, th, 60);
    ASSERT_EQ(span2.E, 0);
    ASSERT_EQ(span2.S, 300);
    for (int deg : {30, 150, 250, 290})
        EXPECT_TRUE(PtInArcWedge(r, tw2, probe(deg), 60, th)) << deg;
    for (int deg : {320, 350})
        EXPECT_FALSE(PtInArcWedge(r, tw2, probe(deg), 60, th)) << deg;
    // A quarter of the ring ending at exactly 90: the top left quarter, not
    // the top right one beside it.
    const int tw3 = static_cast<int>(Round(90 * C / 360));
    const TArcTextSpan span3 = ArcTextSpan(100, tw3, th, 45);
    ASSERT_EQ(span3.E, 90);
    ASSERT_EQ(span3.S, 180);
    for (int deg : {95, 135, 175})
        EXPECT_TRUE(PtInArcWedge(r, tw3, probe(deg), 45, th)) << deg;
    for (int deg : {0, 10, 45, 80, 190, 270})
        EXPECT_FALSE(PtInArcWedge(r, tw3, probe(deg), 45, th)) << deg;
}

TEST(WordArt, BandSelectionAndMoveOutlines)
{
    ArtSurface page;
    auto w = Art<TXQWordArt>(page, otWordArt, "WWWW");
    w->SetAngle(45);
    w->SetObjectBounds(TRect(100, 100, 300, 300));
    // A band over the box's corner misses the turned cell in the middle.
    EXPECT_FALSE(w->ObjectInRect(TRect(90, 90, 115, 115), true));
    EXPECT_TRUE(w->ObjectInRect(TRect(190, 190, 210, 210), true));
    EXPECT_FALSE(w->ObjectInRect(TRect(190, 190, 210, 210), false));
    EXPECT_TRUE(w->ObjectInRect(TRect(120, 120, 280, 280), false));
    // Empty line caption: the box, by crossing, whatever the mode.
    w->SetCaption("");
    EXPECT_TRUE(w->ObjectInRect(TRect(90, 90, 115, 115), false));

    // Move outlines go to the overlay and leave it when drawn again.
    w->SetCaption("WWWW");
    w->SetWordartType(wtArc);
    w->DrawObject(TRect(300, 300, 100, 100));
    ASSERT_EQ(page.outlines.size(), 1);
    EXPECT_EQ(page.outlines[0].kind, TXQOutline::Path);
    EXPECT_EQ(page.outlines[0].rect, TRect(100, 100, 300, 300));
    EXPECT_FALSE(page.outlines[0].path.isEmpty());
    w->DrawObject(TRect(100, 100, 300, 300));
    EXPECT_TRUE(page.outlines.isEmpty());
}

// ---------------------------------------------------------------- dialogs

TEST(WordArt, DialogLoadsWritesBackAndCancels)
{
    ArtSurface page;
    auto w = Art<TXQWordArt>(page, otWordArt);
    w->SetShadowDistance(1.5L);
    w->SetAlignment(taRightJustify);
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    runner.onDialog = [&](QDialog &dlg) {
        auto &d = static_cast<TfrmWordArtInfo &>(dlg);
        EXPECT_EQ(d.windowTitle(), "워드아트 등록정보");
        EXPECT_EQ(d.PageControl1->currentWidget(), d.tsWordArtLine);
        EXPECT_EQ(d.Slider1->value(), 30);
        EXPECT_DOUBLE_EQ(d.seShadowDistance->value(), 1.5);
        // Shadow off greys every shadow control.
        for (QWidget *c : std::initializer_list<QWidget *>{d.btnColor1, d.seShadowAngle, d.seShadowDistance,
                                                          d.cbShadow3D, d.seTotal3DStep, d.btnColor2})
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
        EXPECT_EQ(d.seShadowAngle->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
        d.cbShowShadow->setChecked(true);
        EXPECT_TRUE(d.seShadowAngle->isEnabled());
        EXPECT_FALSE(d.seTotal3DStep->isEnabled());
        d.cbShadow3D->setChecked(true);
        EXPECT_TRUE(d.seTotal3DStep->isEnabled());
        // 400 typed: the slider at its end, the value kept.
        d.seAngle->setValue(400);
        EXPECT_EQ(d.Slider1->value(), 359);
        EXPECT_EQ(d.seAngle->value(), 400);
        d.Slider2->setValue(120);
        EXPECT_EQ(d.seRotateAngle->value(), 120);
        d.cbWordartType->setCurrentIndex(1);
        EXPECT_EQ(d.PageControl1->currentWidget(), d.tsWordArtArc);
        d.rbCCW->setChecked(true);
        d.edText->setText("새 글");
        return int(QDialog::Accepted);
    };
    page.labelImages = 0;
    EXPECT_TRUE(w->ShowPropertyEditor(2));
    EXPECT_EQ(w->Caption(), "새 글");
    EXPECT_EQ(w->Angle(), 400);
    EXPECT_EQ(w->RotateAngle(), 120);
    EXPECT_EQ(w->WordartType(), wtArc);
    EXPECT_EQ(w->ArcDirection(), adCCW);
    EXPECT_TRUE(w->ShowShadow());
    EXPECT_TRUE(w->Shadow3D());
    EXPECT_EQ(w->ShadowDistance(), 1.5L);
    EXPECT_EQ(w->Alignment(), taRightJustify);
    EXPECT_TRUE(page.modified);
    EXPECT_EQ(page.labelImages, 1);

    const auto before = w->Fields();
    runner.onDialog = [](QDialog &dlg) {
        auto &d = static_cast<TfrmWordArtInfo &>(dlg);
        EXPECT_EQ(d.PageControl1->currentWidget(), d.tsWordArtArc);
        d.seAngle->setValue(5);
        d.edText->setText("x");
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(w->ShowPropertyEditor(1));
    EXPECT_EQ(w->Caption(), "새 글");
    EXPECT_EQ(w->Angle(), before.Angle);
    EXPECT_FALSE(w->ShowPropertyEditor(3));
    EXPECT_EQ(runner.dialogCount, 2);

    // The half turn passes everything through the controls without showing.
    EXPECT_TRUE(w->ShowPropertyEditor3());
    EXPECT_EQ(runner.dialogCount, 2);
    EXPECT_EQ(w->Angle(), 580);
    EXPECT_EQ(w->RotateAngle(), 300);
    EXPECT_EQ(w->ShadowDistance(), 1.5L);
}

// An untouched shadow distance comes back from OK as it was stored, whatever
// the box's one decimal makes of it; a typed one arrives as typed, but no
// farther than the page reaches (its diagonal: a shadow beyond it is off the
// page whatever the distance).
TEST(WordArt, ShadowDistancePassesThroughOkAndStaysWithinThePage)
{
    for (TRulerUnit unit : {ruMM, ruInch})
        for (long double mm : {1.25L, 1.35L, 1.05L, 0.25L, 2.35L, 0.05L, 12.45L}) {
            ArtSurface page;
            page.unit = unit;
            auto w = Art<TXQWordArt>(page, otWordArt);
            w->SetShowShadow(true);
            w->SetShadowDistance(mm);
            ScriptedModalRunner runner;
            ScopedModalRunner scope(runner);
            runner.onDialog = [](QDialog &) { return int(QDialog::Accepted); };
            EXPECT_TRUE(w->ShowPropertyEditor(2));
            EXPECT_EQ(w->ShadowDistance(), mm) << unit << " " << static_cast<double>(mm);
        }

    ArtSurface page;
    page.info.SheetWidth = 210;
    page.info.SheetHeight = 297;
    auto w = Art<TXQWordArt>(page, otWordArt);
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    const long double diagonal = std::sqrt(210.0L * 210.0L + 297.0L * 297.0L);
    for (const auto &[typed, expected] : {std::pair{20000.0, diagonal}, {-20000.0, -diagonal}, {7.3, 7.3L}}) {
        runner.onDialog = [&, typed = typed](QDialog &d) {
            auto &dlg = static_cast<TfrmWordArtInfo &>(d);
            dlg.cbShowShadow->setChecked(true);
            EXPECT_LE(dlg.seShadowDistance->maximum(), static_cast<double>(diagonal) + 0.1);
            dlg.seShadowDistance->setValue(typed);
            return int(QDialog::Accepted);
        };
        EXPECT_TRUE(w->ShowPropertyEditor(2));
        EXPECT_NEAR(static_cast<double>(w->ShadowDistance()), static_cast<double>(expected), 0.1) << typed;
    }
}

TEST(WordArt, CustomWordDialogAnglesByQuarterTurnsAndPreview)
{
    ArtSurface page;
    auto c = Art<TXQCustomWord>(page, otCustomWord);
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    runner.onDialog = [&](QDialog &dlg) {
        auto &d = static_cast<TfrmCW &>(dlg);
        EXPECT_EQ(d.windowTitle(), "문자열 회전 등록정보");
        EXPECT_TRUE(d.radLine->isChecked());
        EXPECT_TRUE(d.radDg4->isChecked());
        EXPECT_FALSE(d.cbGuide->isEnabled());
        EXPECT_FALSE(d.radCW->isEnabled());
        EXPECT_EQ(d.Preview().size(), QSize(143, 149));
        // The line sample runs downwards in black.
        const QRect ink = Ink(d.Preview().copy(4, 4, 135, 141));
        EXPECT_GT(ink.height(), 2 * ink.width());
        d.radDg2->click();
        EXPECT_EQ(d.mnStrAngle, 90);
        EXPECT_EQ(d.mnArcAngle, 270);
        d.radCD->setChecked(true);
        EXPECT_TRUE(d.radDg4->isChecked());
        EXPECT_TRUE(d.cbGuide->isEnabled());
        return int(QDialog::Accepted);
    };
    page.labelImages = 0;
    page.modifiedWrites = 0;
    EXPECT_TRUE(c->ShowPropertyEditor(2));
    EXPECT_EQ(c->Angle(), 90);
    EXPECT_EQ(c->RotateAngle(), 270);
    EXPECT_EQ(c->CustomWordType(), ctArc);
    // Marked modified again and the thumbnail redrawn, as word art does.
    EXPECT_GE(page.modifiedWrites, 2);
    EXPECT_EQ(page.labelImages, 1);

    // An angle off the quarter turns keeps "0°" from loading and is kept.
    c->SetCustomWordType(ctLine);
    c->SetAngle(45);
    c->Font().SetColor(0x0000FF);
    runner.onDialog = [&](QDialog &dlg) {
        auto &d = static_cast<TfrmCW &>(dlg);
        EXPECT_TRUE(d.radDg1->isChecked());
        EXPECT_EQ(d.mnStrAngle, 45);
        // The line sample is black whatever the font's colour...
        EXPECT_TRUE(InkOf(d.Preview(), Qt::red).isEmpty());
        EXPECT_FALSE(InkOf(d.Preview(), Qt::black, 100).isEmpty());
        // ...the circle sample takes it.
        d.radCD->setChecked(true);
        EXPECT_FALSE(InkOf(d.Preview(), Qt::red).isEmpty());
        d.radLine->setChecked(true);
        // The font button opens the font dialog on the dialog's font.
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(c->ShowPropertyEditor(1));
    EXPECT_EQ(c->Angle(), 45);

    runner.onDialog = [&](QDialog &dlg) {
        if (dlg.objectName() == "dlgFont")
            return int(QDialog::Accepted);
        auto &d = static_cast<TfrmCW &>(dlg);
        const int before = runner.dialogCount;
        d.btnFont->click();
        EXPECT_EQ(runner.dialogCount, before + 1);
        d.edText->setText("취소");
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(c->ShowPropertyEditor(2));
    EXPECT_EQ(c->Caption(), "HIHIHI");
}

// Writes both dialogs and a page of the two kinds to /tmp; run by hand.
TEST(WordArt, DISABLED_Screenshots)
{
    ArtSurface page;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    runner.onDialog = [](QDialog &d) {
        d.adjustSize();
        d.grab().save(QStringLiteral("/tmp/wordart_%1.png").arg(d.objectName()));
        return int(QDialog::Rejected);
    };
    auto w = Art<TXQWordArt>(page, otWordArt, "워드아트 Word Art");
    w->ShowPropertyEditor(2);
    auto c = Art<TXQCustomWord>(page, otCustomWord, "문자열 회전");
    c->SetCustomWordType(ctArc);
    c->ShowPropertyEditor(2);
    QImage img(520, 260, QImage::Format_RGB32);
    img.fill(Qt::white);
    w->SetShowShadow(true);
    w->SetShadow3D(true);
    w->SetShadowColor(0xC08040);
    w->SetObjectBounds(TRect(10, 10, 250, 250));
    c->SetObjectBounds(TRect(270, 10, 510, 250));
    {
        QPainter p(&img);
        w->PaintOn(p);
        c->PaintOn(p);
    }
    img.save("/tmp/wordart_page.png");
}

}  // namespace wordart_test
