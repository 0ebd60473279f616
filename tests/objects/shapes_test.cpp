/*
 * Checks the drawn shapes (rectangle, rounded rectangle, ellipse, CD disc) and the factory table
 * they come from. A FakeSurface stands in for the page and records modified marks, label image
 * refreshes and drag outlines. RenderObject places the object at pixel (10, 10) and returns a
 * picture whose pixels are tested with Dark, and later hit tests and drags in the same test rely
 * on the bounds it leaves behind. Printing goes to a RecordedPage, whose records are read back by
 * index in print order. Property dialogs run through a scripted runner that has to be installed
 * before the editor is opened.
 */
#include "objects_test_helpers.h"

#include "ModalRunner.h"
#include "XQDObjectFactory.h"
#include "XQDShapes.h"
#include "XQShapeInfoDialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <gtest/gtest.h>

TEST(Shapes, RectangleStrokeStaysInsideItsBounds)
{
    // Pen widths in millimetres with the pixels they become at about 3.78 pixels per mm: 0.8 gives
    // 3.02, so 3; 0.2 gives 0.76, so 1; 0.1 gives 0.38, so 0. A width of 0 still draws a line one
    // pixel wide.
    struct { long double penMM; int pw; } cases[] = {{0.8L, 3}, {0.1L, 0}, {0.2L, 1}};
    for (const auto &c : cases) {
        FakeSurface page;
        TXQRect rect(&page);
        rect.SetDesigner(&page);
        rect.SetPenWidth(c.penMM);
        const QImage img = RenderObject(rect, 100, 50);
        ASSERT_EQ(rect.Pen().Width(), c.pw);
        // Outer edge of the stroke on the object's first and last column and row.
        EXPECT_TRUE(Dark(img, 10, 35)) << c.pw;
        EXPECT_TRUE(Dark(img, 109, 35)) << c.pw;
        EXPECT_TRUE(Dark(img, 60, 10)) << c.pw;
        EXPECT_TRUE(Dark(img, 60, 59)) << c.pw;
        // A 100 by 50 object at (10, 10) ends at column 109 and row 59, so these are the first
        // pixels outside. A 3-pixel stroke centred on the edge would spill onto them.
        EXPECT_FALSE(Dark(img, 110, 35)) << c.pw;
        EXPECT_FALSE(Dark(img, 9, 35)) << c.pw;
        EXPECT_FALSE(Dark(img, 60, 60)) << c.pw;
        EXPECT_FALSE(Dark(img, 60, 35)) << c.pw; // clear brush
        // The stroke width shows inside.
        const int inner = std::max(c.pw, 1);
        // With width 3, columns 10 to 12 are dark and 13 is clear; with width 0, only column 10 is
        // dark.
        EXPECT_TRUE(Dark(img, 10 + inner - 1, 35)) << c.pw;
        EXPECT_FALSE(Dark(img, 10 + inner, 35)) << c.pw;
    }
}

TEST(Shapes, RoundedRectangleCorners)
{
    FakeSurface page;
    auto made = CreateDesignObject(otRoundRect, &page);
    ASSERT_TRUE(made);
    auto &rect = static_cast<TXQRect &>(*made);
    // The rounded kind exists only at creation: it yields a TXQRect with both radii preset, and
    // the object then reports the plain rectangle type. Code that must tell the two apart has to
    // ask isRectangle().
    EXPECT_EQ(rect.ObjectType(), otRect);
    EXPECT_EQ(rect.ObjectName(), "사각형");
    EXPECT_EQ(rect.RoundWidth(), 2.0L);
    EXPECT_FALSE(rect.isRectangle());
    rect.SetPenWidth(0.8L);
    const QImage img = RenderObject(rect, 100, 50);
    EXPECT_FALSE(Dark(img, 11, 11)); // the corner is cut away
    EXPECT_TRUE(Dark(img, 60, 10));
    EXPECT_TRUE(Dark(img, 10, 35));
    // The hit test uses the same corners: the box corner misses, the edge hits.
    EXPECT_FALSE(rect.CheckOnMouse(6, 6));
    // This point is 2 pixels above the top edge and still hits, so the test has some tolerance.
    // The corner point above is 4 pixels out both ways, which the square-cornered CD disc accepts
    // in its own test.
    EXPECT_TRUE(rect.CheckOnMouse(60, 8));

    rect.SetRoundHeight(0);
    EXPECT_FALSE(rect.isRectangle()); // one radius is enough to round
}

TEST(Shapes, TransparentEllipseHitOnItsRim)
{
    FakeSurface page;
    TXQEllipse ellipse(&page);
    ellipse.SetDesigner(&page);
    ellipse.SetObjectBounds(TRect(100, 100, 200, 160));
    // The centre is (150, 130) with radii 50 and 30. The first point is 2 pixels above the rim,
    // the second just inside its right end. The centre itself hits only once the brush is solid.
    EXPECT_TRUE(ellipse.CheckOnMouse(150, 98));
    EXPECT_TRUE(ellipse.CheckOnMouse(199, 130));
    EXPECT_FALSE(ellipse.CheckOnMouse(150, 130));
    ellipse.Brush().SetStyle(bsSolid);
    EXPECT_TRUE(ellipse.CheckOnMouse(150, 130));

    // Crossing selection follows the ellipse, containing the box.
    EXPECT_FALSE(ellipse.ObjectInRect(TRect(95, 95, 105, 105), true));
    // The last argument chooses crossing (true) or containing (false). The square ending at (105,
    // 105) overlaps the box corner but not the curve, since (45/50)² + (25/30)² is about 1.5,
    // above 1. This one straddles the topmost point (150, 100), so it crosses without containing.
    EXPECT_TRUE(ellipse.ObjectInRect(TRect(145, 95, 155, 105), true));
    EXPECT_FALSE(ellipse.ObjectInRect(TRect(145, 95, 155, 105), false));
    EXPECT_TRUE(ellipse.ObjectInRect(TRect(100, 100, 201, 161), false));

    ellipse.Brush().SetColor(clBlack);
    const QImage img = RenderObject(ellipse, 100, 60);
    EXPECT_TRUE(Dark(img, 60, 40));
    EXPECT_FALSE(Dark(img, 12, 12)); // outside the ellipse, inside its box
}

TEST(Shapes, CDDiscDefaultsOutlineAndNoScreenPaint)
{
    FakeSurface page;
    auto made = CreateDesignObject(otCDDisc, &page);
    ASSERT_TRUE(made);
    auto &cd = static_cast<TXQCDDisc &>(*made);
    EXPECT_EQ(cd.ObjectName(), "CD Disc 레이아웃");
    EXPECT_EQ(cd.CDLeft(), 45.0L);
    EXPECT_EQ(cd.CDWidth(), 118.0L);
    EXPECT_EQ(cd.CDTop(), 15.0L);
    EXPECT_EQ(cd.CDHeight(), 118.0L);
    EXPECT_EQ(cd.HoleSize(), 17.5L);
    EXPECT_EQ(cd.CDRWidth(), 15.0L);
    EXPECT_EQ(cd.CDRHeight(), 28.0L);
    EXPECT_EQ(cd.CDStyle(), cdHCircle);
    EXPECT_EQ(cd.Brush().Style(), bsSolid);

    // The disc leaves the screen picture blank even though its brush is solid; every seventh pixel
    // each way is sampled.
    const QImage img = RenderObject(cd, 200, 200);
    for (int y = 0; y < img.height(); y += 7)
        for (int x = 0; x < img.width(); x += 7)
            ASSERT_FALSE(Dark(img, x, y)) << x << "," << y;
    EXPECT_TRUE(cd.CheckOnMouse(10 + 100, 10 + 100)); // hit anywhere inside its bounds
    EXPECT_TRUE(cd.CheckOnMouse(6, 6));

    cd.StartMoving(0, 0);
    cd.Moving(1, 1);
    cd.Moving(10, 20);
    ASSERT_EQ(page.outlines.size(), 2);
    EXPECT_EQ(page.outlines[0].kind, TXQOutline::Ellipse);
    // Offsets count from the StartMoving point and are not summed: the last move (10, 20) shifts
    // the box from (10, 10) to (20, 30). Each move replaces the earlier outlines, so two remain,
    // the disc and its hole.
    EXPECT_EQ(page.outlines[0].rect, TRect(20, 30, 220, 230));
    EXPECT_EQ(page.outlines[1].kind, TXQOutline::Ellipse);
    EXPECT_EQ(page.outlines[1].rect.Width(), 66);
    // The 17.5 mm hole is 66 pixels wide and centred on the moved disc at (120, 130), so it spans
    // 120 ± 33 by 130 ± 33.
    EXPECT_EQ(page.outlines[1].rect, TRect(87, 97, 153, 163));
    cd.CancelMoving();
    EXPECT_TRUE(page.outlines.isEmpty());

    EXPECT_TRUE(cd.ShowPropertyEditor(2));
    EXPECT_EQ(page.modifiedWrites, 0);
}

TEST(Shapes, PrintRecordsMillimetresWithTheLabelClips)
{
    FakeSurface page;
    page.sheet = LabelWithHole();
    page.info.LabelStyle = stRectangle;
    page.info.HoleStyle = hsEllipse;

    std::vector<std::unique_ptr<TXQGraphic>> objects;
    // The order here fixes the record indexes 0 to 3 used below.
    for (TObjectType kind : {otRect, otRoundRect, otEllipse, otCDDisc}) {
        objects.push_back(CreateDesignObject(kind, &page));
        // Four numbers are left, top, width and height in millimetres, while the TRect form takes
        // pixel edges.
        objects.back()->SetObjectBounds(15, 25, 30, 10);
        objects.back()->Brush().SetColor(clRed);
        objects.back()->Pen().SetColor(clBlue);
    }
    static_cast<TXQCDDisc &>(*objects[3]).SetCDStyle(cdHRoundRect);

    RecordedPage printed;
    for (auto &obj : objects)
        obj->Print(printed.Canvas(), 100, 200, 0.5L, 0.5L);
    ASSERT_EQ(printed.Objects().size(), 4u);
    EXPECT_NE(printed.At<TXQPRectangleShape>(0), nullptr);
    EXPECT_NE(printed.At<TXQPRoundRectShape>(1), nullptr);
    EXPECT_NE(printed.At<TXQPEllipseShape>(2), nullptr);
    EXPECT_NE(printed.At<TXQPRoundRectShape>(3), nullptr);
    for (int i = 0; i < 4; ++i) {
        const auto *c = printed.At<TXQPSimpleShape>(i);
        ASSERT_NE(c, nullptr) << i;
        // Coordinates are recorded in hundredths of a millimetre. The 30 mm width gives 13500 -
        // 10500 = 3000 and the 10 mm height gives 21500 - 20500 = 1000.
        EXPECT_EQ(c->FX, 10500) << i;
        EXPECT_EQ(c->FY, 20500) << i;
        EXPECT_EQ(c->FX2, 13500) << i;
        EXPECT_EQ(c->FY2, 21500) << i;
        EXPECT_EQ(c->FBrush.Color, clRed) << i;
        EXPECT_EQ(c->FPen.Color, clBlue) << i;
        // The pen width stays in plain millimetres, unlike the coordinates. No width was set here,
        // so 0.2 is the default.
        EXPECT_NEAR(static_cast<double>(c->FPenWidth), 0.2, 1e-12) << i;
        EXPECT_EQ(c->OuterClip.ClipType, ctRectangle) << i;
        EXPECT_EQ(c->OuterClip.X1, 99.5L) << i;
        EXPECT_EQ(c->OuterClip.Y2, 240.5L) << i;
        EXPECT_EQ(c->InnerClip.ClipType, ctEllipse) << i;
        EXPECT_EQ(c->InnerClip.X1, 125.5L) << i;
        EXPECT_EQ(c->InnerClip.X2, 134.5L) << i;
    }
    // The recorded size is the full corner ellipse, twice the radius in hundredths: 2 × 2 mm gives
    // 400, and for the disc 2 × 15 mm gives 3000 and 2 × 28 mm gives 5600.
    EXPECT_EQ(printed.At<TXQPRoundRectShape>(1)->FX3, 400); // corner ellipse of 2 mm radii
    EXPECT_EQ(printed.At<TXQPRoundRectShape>(1)->FY3, 400);
    EXPECT_EQ(printed.At<TXQPRoundRectShape>(3)->FX3, 3000); // CD corners 15 x 28 mm
    EXPECT_EQ(printed.At<TXQPRoundRectShape>(3)->FY3, 5600);

    // A damaged CD style prints no shape.
    static_cast<TXQCDDisc &>(*objects[3]).SetCDStyle(static_cast<TCDLayout>(7));
    objects[3]->Print(printed.Canvas(), 0, 0, 0, 0);
    EXPECT_EQ(printed.Objects().size(), 4u);
}

TEST(Shapes, PropertyDialogThroughTheModalSeam)
{
    FakeSurface page;
    auto made = CreateDesignObject(otRoundRect, &page);
    auto &rect = static_cast<TXQRect &>(*made);

    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    QString caption;
    runner.onDialog = [&](QDialog &d) {
        caption = d.windowTitle();
        return int(QDialog::Rejected);
    };
    // The editor returns true even after Cancel, so the result does not tell whether anything
    // changed.
    EXPECT_TRUE(rect.ShowPropertyEditor(2));
    EXPECT_EQ(caption, "둥근사각형 등록정보");
    EXPECT_EQ(page.modifiedWrites, 0); // cancelled: nothing changes
    EXPECT_EQ(rect.RoundWidth(), 2.0L);

    runner.onDialog = [&](QDialog &d) {
        // The cast holds because the shape editor opens a TfrmShapeInfo.
        auto &dlg = static_cast<TfrmShapeInfo &>(d);
        EXPECT_TRUE(dlg.seRoundWidth->isEnabled());
        EXPECT_EQ(dlg.seRoundWidth->value(), 2.0);
        dlg.seRoundWidth->setValue(3.5);
        dlg.seRoundHeight->setValue(0);
        dlg.SetPenWidth(0.8L);
        dlg.cbMatchBrushColor->setChecked(true);
        dlg.FBrush.SetColor(clYellow);
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(rect.ShowPropertyEditor(2));
    // 3.5 is exact in binary, so it passes through the spin box's double and still compares equal
    // as a long double.
    EXPECT_EQ(rect.RoundWidth(), 3.5L);
    EXPECT_EQ(rect.RoundHeight(), 0);
    EXPECT_EQ(rect.Pen().Width(), 3);
    EXPECT_TRUE(rect.MatchBrushColor());
    EXPECT_EQ(rect.Brush().Color(), clYellow);
    EXPECT_TRUE(page.modified);
    EXPECT_EQ(page.modifiedWrites, 1); // marked changed once, not once per layer
    EXPECT_EQ(page.labelImages, 1);

    runner.onDialog = [&](QDialog &d) {
        caption = d.windowTitle();
        return int(QDialog::Rejected);
    };
    rect.ShowPropertyEditor(2);
    EXPECT_EQ(caption, "사각형 등록정보"); // one radius 0: a plain caption
    EXPECT_EQ(runner.dialogCount, 3);
    EXPECT_TRUE(rect.ShowPropertyEditor(1)); // other modes open nothing
    EXPECT_EQ(runner.dialogCount, 3);

    TXQEllipse ellipse(&page);
    // The runner still holds the callback that stores the caption, so this dialog overwrites it
    // too.
    ellipse.SetDesigner(&page);
    ellipse.ShowPropertyEditor(2);
    EXPECT_EQ(caption, "원 등록정보");
}

TEST(Shapes, KindTable)
{
    FakeSurface page;
    // The factory answers a kind it does not build with a null pointer, so callers must check the
    // result.
    for (TObjectType kind : {otBarcode, otSheet, otDesigner, otGroupInfo, otNone}) {
        EXPECT_FALSE(ObjectKindBuilt(kind)) << int(kind);
        EXPECT_EQ(CreateDesignObject(kind, &page), nullptr) << int(kind);
    }
    struct { TObjectType kind; const char *name; long double w, h; } rows[] = {
        {otLabel, "문자열", 40, 8}, {otLine, "선", 20, 0}, {otRect, "사각형", 20, 20},
        {otZipBarcode, "우편번호 바코드", 69.22L, 4.2L}, {ot2DBarcode, "2차원 바코드", 30, 30},
        {otCDDisc, "CD Disc 레이아웃", 20, 20}, {otVLabel, "문자열", 8, 40}, {otRichLabel, "", 40, 8},
        {otClipArtN, "클립아트", 50, 40}, {otSheet, "", 0, 0},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(ObjectKindName(r.kind), QString::fromUtf8(r.name)) << int(r.kind);
        long double w, h;
        // Both sizes are written for each row, even for otSheet, which gets 0 by 0. The L suffix
        // on 69.22 and 4.2 matters: plain double literals would differ from the long double
        // results where that type is wider.
        ObjectDefaultSize(r.kind, w, h);
        EXPECT_EQ(w, r.w) << int(r.kind);
        EXPECT_EQ(h, r.h) << int(r.kind);
    }
    auto ellipse = CreateDesignObject(otEllipse, &page);
    EXPECT_EQ(ellipse->ObjectType(), otEllipse);
    // The factory has already set the designer; shapes constructed directly, such as the ellipse
    // in the dialog test, need SetDesigner first.
    EXPECT_EQ(ellipse->Designer(), &page);
    EXPECT_EQ(ellipse->Layer(), 10001);
    EXPECT_FALSE(ellipse->Visible());
    EXPECT_EQ(ellipse->Brush().Style(), bsClear);
}
