#include "designer_test_helpers.h"
#include "pointer_events.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A shown page with three solid rectangles and an undo counter.
struct Page {
    TXQDesigner d;
    CountingEditService edits;
    TXQRect *a, *b, *c;
    int selectionEvents = 0;
    // With a product, a save stores the objects placed on the page.
    explicit Page(bool product = false)
    {
        d.resize(600, 400);
        if (product)
            ShowLabel(d, A4Labels3x7());
        d.EditService = &edits;
        a = PlaceRect(d, TRect(20, 20, 120, 70));
        b = PlaceRect(d, TRect(200, 20, 300, 70));
        c = PlaceRect(d, TRect(20, 200, 120, 250));
        d.UnselectAll();
        edits = CountingEditService();
        d.AfterSelectedChange = [this](TXQDesigner *, const QVector<TXQSelEntry> &, int) { ++selectionEvents; };
    }
    QWidget *vp() { return d.viewport(); }
    void select(std::initializer_list<TXQGraphic *> objs)
    {
        d.UnselectAll();
        for (TXQGraphic *o : objs)
            d.AddSelectedObject(o);
    }
};

} // namespace

TEST(DesignerInput, ClickingPlacesAndSelects)
{
    Page p;
    // Shift toggles, a plain click selects one, Ctrl on the empty page keeps.
    QTest::mouseClick(p.vp(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 40));
    ASSERT_EQ(p.d.SelectedObjects().size(), 1);
    EXPECT_EQ(p.d.SelectedObjects()[0].obj, p.a);
    QTest::mouseClick(p.vp(), Qt::LeftButton, Qt::ShiftModifier, QPoint(250, 40));
    EXPECT_EQ(p.d.SelectedObjects().size(), 2);
    QTest::mouseClick(p.vp(), Qt::LeftButton, Qt::ControlModifier, QPoint(450, 300));
    EXPECT_EQ(p.d.SelectedObjects().size(), 2);
    QTest::mouseClick(p.vp(), Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 40));
    ASSERT_EQ(p.d.SelectedObjects().size(), 1);
    EXPECT_EQ(p.d.SelectedObjects()[0].obj, p.b);
    QTest::mouseClick(p.vp(), Qt::LeftButton, Qt::NoModifier, QPoint(450, 300));
    EXPECT_TRUE(p.d.SelectedObjects().isEmpty());

    // The rectangle tool: a click makes a 20 x 20 mm rectangle at the point and
    // hands the tool back.
    int toolEvents = 0;
    p.d.AfterDrawObjectTypeChange = [&](TXQDesigner *, TObjectType t) {
        ++toolEvents;
        EXPECT_EQ(t, otNone);
    };
    p.d.SetDrawObjectType(otRect);
    QTest::mouseClick(p.vp(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 150));
    ASSERT_EQ(p.d.ObjectCount(), 4);
    TXQGraphic *made = p.d.Objects().back();
    EXPECT_EQ(made->ObjectType(), otRect);
    EXPECT_EQ(made->WidthMM(), 20);
    EXPECT_EQ(made->HeightMM(), 20);
    EXPECT_EQ(made->Left(), 400);
    EXPECT_EQ(made->Top(), 150);
    EXPECT_TRUE(made->Visible());
    EXPECT_EQ(p.d.DrawObjectType(), otNone);
    EXPECT_EQ(toolEvents, 1);
    EXPECT_EQ(p.edits.creates, 1);
    ASSERT_EQ(p.d.SelectedObjects().size(), 1);
    EXPECT_EQ(p.d.SelectedObjects()[0].obj, made);

    // A drag with the ellipse tool places it in the dragged box; kinds without
    // a class place nothing.
    p.d.SetDrawObjectType(otEllipse);
    QTest::mousePress(p.vp(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    QTest::mouseMove(p.vp(), QPoint(330, 310));
    QTest::mouseMove(p.vp(), QPoint(350, 340));
    EXPECT_EQ(p.d.Overlay().size(), 1); // the tool's preview
    QTest::mouseRelease(p.vp(), Qt::LeftButton, Qt::NoModifier, QPoint(350, 340));
    EXPECT_TRUE(p.d.Overlay().isEmpty());
    EXPECT_EQ(Bounds(p.d.Objects().back()), TRect(300, 300, 50, 40));
    p.d.SetDrawObjectType(otDF);
    QTest::mouseClick(p.vp(), Qt::LeftButton, Qt::NoModifier, QPoint(500, 300));
    EXPECT_EQ(p.d.ObjectCount(), 5);
    // The label tool places a label with its default size.
    p.d.SetDrawObjectType(otLabel);
    QTest::mouseClick(p.vp(), Qt::LeftButton, Qt::NoModifier, QPoint(500, 300));
    ASSERT_EQ(p.d.ObjectCount(), 6);
    EXPECT_EQ(p.d.Objects().back()->ObjectType(), otLabel);
    EXPECT_EQ(p.d.Objects().back()->WidthMM(), 40);
    EXPECT_EQ(p.d.Objects().back()->HeightMM(), 8);
}

TEST(DesignerInput, NestedGroupSelectsOutermostOnce)
{
    Page p;
    p.select({p.a, p.b});
    p.d.BindGroup();
    TGroupInfo *inner = p.d.SelectedObjects()[0].group;
    p.select({p.a, p.c}); // a stands for its group
    ASSERT_EQ(p.d.SelectedObjects().size(), 2);
    p.d.BindGroup();
    TGroupInfo *outer = p.d.SelectedObjects()[0].group;
    ASSERT_NE(outer, inner);
    EXPECT_EQ(inner->FParentGroupID, outer->FGroupID);
    EXPECT_EQ(p.d.Groups().GetTopMostGroup(p.b), outer);

    p.d.UnselectAll();
    p.selectionEvents = 0;
    QTest::mouseClick(p.vp(), Qt::LeftButton, Qt::NoModifier, QPoint(250, 40)); // b, deep inside
    ASSERT_EQ(p.d.SelectedObjects().size(), 1);
    EXPECT_EQ(p.d.SelectedObjects()[0].group, outer);
    EXPECT_EQ(p.d.SelectedObjects()[0].handlesRect, TRect(20, 20, 280, 230));
    p.d.AddSelectedObject(p.a);
    EXPECT_EQ(p.d.SelectedObjects().size(), 1);
    EXPECT_EQ(p.selectionEvents, 2); // unselect all, then the group once

    // Members at every depth, last member first.
    EXPECT_EQ(p.d.GetAllSelectedObject(), QVector<TXQGraphic *>({p.c, p.b, p.a}));
    p.d.SelectAll();
    EXPECT_EQ(p.d.SelectedObjects().size(), 1);
}

TEST(DesignerInput, BandSelectionCrossingAndContaining)
{
    Page p;
    // A band from (10,10) to (110,80) crosses a (20..120) but does not contain it.
    QTest::mousePress(p.vp(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseMove(p.vp(), QPoint(60, 40));
    QTest::mouseMove(p.vp(), QPoint(110, 80));
    ASSERT_EQ(p.d.Overlay().size(), 1);
    EXPECT_EQ(p.d.Overlay()[0].rect, TRect(10, 10, 110, 80));
    QTest::mouseRelease(p.vp(), Qt::LeftButton, Qt::NoModifier, QPoint(110, 80));
    EXPECT_TRUE(p.d.Overlay().isEmpty());
    EXPECT_TRUE(p.d.SelectedObjects().isEmpty());

    p.d.XQMouseDown(nullptr, Qt::LeftButton, Qt::ControlModifier, 10, 10, otDesigner);
    p.d.XQMouseMove(nullptr, Qt::ControlModifier, 110, 80, otDesigner);
    p.d.XQMouseUp(nullptr, Qt::LeftButton, Qt::ControlModifier, 110, 80, otDesigner);
    ASSERT_EQ(p.d.SelectedObjects().size(), 1);
    EXPECT_EQ(p.d.SelectedObjects()[0].obj, p.a);

    // Containing must reach the right and bottom pixel: 120,70 lies on the edge.
    p.d.UnselectAll();
    p.d.ObjectSelection(TRect(310, 260, 10, 10), false); // given backwards: normalised
    EXPECT_EQ(p.d.SelectedObjects().size(), 3);
    p.d.UnselectAll();
    p.d.ObjectSelection(TRect(10, 10, 120, 71), false);
    EXPECT_TRUE(p.d.SelectedObjects().isEmpty());
    p.d.ObjectSelection(TRect(10, 10, 121, 71), false);
    EXPECT_EQ(p.d.SelectedObjects().size(), 1);
}

TEST(DesignerInput, PointHitsAndHandlePoints)
{
    Page p;
    TXQRect *front = PlaceRect(p.d, TRect(100, 50, 160, 90)); // overlaps a
    TXQGraphic *hit = nullptr;
    struct {
        int x, y;
        TXQGraphic *expected;
    } cases[] = {
        {123, 40, p.a}, {124, 40, nullptr}, {50, 73, p.a}, {50, 74, nullptr}, {110, 60, front}, {16, 16, p.a},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(p.d.PtInObject(hit, c.x, c.y), c.expected != nullptr) << c.x << "," << c.y;
        EXPECT_EQ(hit, c.expected) << c.x << "," << c.y;
    }

    const TRect r(10, 20, 101, 51); // odd width and height
    const TPoint expected[] = {{10, 20}, {60, 20}, {111, 20}, {10, 45}, {111, 45}, {10, 71}, {60, 71}, {111, 71}};
    for (int pos = 1; pos <= 8; ++pos)
        EXPECT_EQ(TXQDesigner::HandlePoint(r, pos), expected[pos - 1]) << pos;

    p.select({p.a});
    EXPECT_TRUE(p.d.PtInSelectedArea(20, 20));
    EXPECT_FALSE(p.d.PtInSelectedArea(120, 40));
    EXPECT_EQ(p.d.HandleAt(123, 73), 8);
    EXPECT_EQ(p.d.HandleAt(70, 17), 2);
    EXPECT_EQ(p.d.HandleAt(70, 40), 0);
}

TEST(DesignerInput, RenderedHandlesAreWhiteSquares)
{
    Page p;
    p.d.SetColor(clGray);
    p.select({p.b});
    const QImage img = p.d.RenderPage();
    const TRect r(200, 20, 100, 50);
    for (int pos = 1; pos <= 8; ++pos) {
        const TPoint h = TXQDesigner::HandlePoint(r, pos);
        EXPECT_EQ(img.pixel(h.x(), h.y()), qRgb(255, 255, 255)) << pos;
        EXPECT_EQ(img.pixel(h.x() + 2, h.y() - 2), qRgb(255, 255, 255)) << pos;
        EXPECT_EQ(img.pixel(h.x() - 3, h.y()), qRgb(0, 0, 0)) << pos;
        EXPECT_EQ(img.pixel(h.x() + 3, h.y() + 3), qRgb(0, 0, 0)) << pos;
        EXPECT_NE(img.pixel(h.x() + 4, h.y() + 4), qRgb(255, 255, 255)) << pos;
    }
}

TEST(DesignerInput, MovingSizingAndEscape)
{
    Page p(true);
    // Drag a by its body: it and only it moves.
    QTest::mousePress(p.vp(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 40));
    QTest::mouseMove(p.vp(), QPoint(55, 45));
    QTest::mouseMove(p.vp(), QPoint(70, 60));
    EXPECT_EQ(p.d.Overlay().size(), 1);
    QTest::mouseRelease(p.vp(), Qt::LeftButton, Qt::NoModifier, QPoint(70, 60));
    EXPECT_EQ(Bounds(p.a), TRect(40, 40, 100, 50));
    EXPECT_EQ(p.edits.positions, 1);
    EXPECT_TRUE(p.d.Modified());

    // Escape during a drag puts nothing down.
    QTest::mousePress(p.vp(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 60));
    QTest::mouseMove(p.vp(), QPoint(55, 65));
    QTest::mouseMove(p.vp(), QPoint(150, 150));
    QTest::keyClick(&p.d, Qt::Key_Escape);
    EXPECT_TRUE(p.d.Overlay().isEmpty());
    QTest::mouseRelease(p.vp(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    EXPECT_EQ(Bounds(p.a), TRect(40, 40, 100, 50));

    // The bottom-right handle sizes; Escape while sizing keeps the size.
    QTest::mousePress(p.vp(), Qt::LeftButton, Qt::NoModifier, QPoint(140, 90));
    QTest::mouseMove(p.vp(), QPoint(150, 95));
    QTest::mouseMove(p.vp(), QPoint(160, 100));
    QTest::mouseRelease(p.vp(), Qt::LeftButton, Qt::NoModifier, QPoint(160, 100));
    EXPECT_EQ(Bounds(p.a), TRect(40, 40, 120, 60));
    EXPECT_EQ(p.d.SelectedObjects()[0].handlesRect, TRect(40, 40, 120, 60));
    QTest::mousePress(p.vp(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    QTest::mouseMove(p.vp(), QPoint(30, 30));
    QTest::mouseMove(p.vp(), QPoint(20, 20));
    EXPECT_EQ(p.d.Overlay().size(), 1);
    QTest::keyClick(&p.d, Qt::Key_Escape);
    QTest::mouseRelease(p.vp(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_TRUE(p.d.Overlay().isEmpty());
    EXPECT_EQ(Bounds(p.a), TRect(40, 40, 120, 60));
}

// Millimetres off the pixel grid, as a palette placement or an undo leaves
// them: a press and release on any handle of a rectangle, or of a level line
// whose middle handles lie on the line itself, keeps them to the last digit.
TEST(DesignerInput, ClickOnAHandleSizesNothing)
{
    Page p;
    TXQGraphic *line = p.d.AddObject(otLine, TRect(300, 300, 400, 300));
    ASSERT_NE(line, nullptr);
    line->SetObjectBounds(52.94375L, 62.46875L, 30, 10);
    p.a->SetObjectBounds(5.3L, 5.3L, 26.45L, 13.1L);
    for (TXQGraphic *o : {static_cast<TXQGraphic *>(p.a), line}) {
        const long double mm[] = {o->LeftMM(), o->TopMM(), o->WidthMM(), o->HeightMM()};
        for (int pos = 1; pos <= 8; ++pos) {
            p.select({o});
            p.d.SetModified(false);
            p.edits = CountingEditService();
            const TPoint at = TXQDesigner::HandlePoint(p.d.SelectedObjects()[0].handlesRect, pos);
            ASSERT_NE(p.d.HandleAt(at.x(), at.y()), 0) << pos;
            QTest::mouseClick(p.vp(), Qt::LeftButton, Qt::NoModifier, QPoint(at.x(), at.y()));
            EXPECT_EQ(o->LeftMM(), mm[0]) << pos;
            EXPECT_EQ(o->TopMM(), mm[1]) << pos;
            EXPECT_EQ(o->WidthMM(), mm[2]) << pos;
            EXPECT_EQ(o->HeightMM(), mm[3]) << pos;
            EXPECT_EQ(p.edits.positions, 0) << pos;
            EXPECT_FALSE(p.d.Modified()) << pos;
            EXPECT_TRUE(p.d.Overlay().isEmpty()) << pos;
        }
    }
    // Dragged away and back to where it started, a handle sizes nothing either.
    p.select({p.a});
    const TPoint at = TXQDesigner::HandlePoint(p.d.SelectedObjects()[0].handlesRect, 8);
    QTest::mousePress(p.vp(), Qt::LeftButton, Qt::NoModifier, QPoint(at.x(), at.y()));
    QTest::mouseMove(p.vp(), QPoint(at.x() + 5, at.y() + 5));
    QTest::mouseMove(p.vp(), QPoint(at.x() + 20, at.y() + 9));
    QTest::mouseMove(p.vp(), QPoint(at.x(), at.y()));
    QTest::mouseRelease(p.vp(), Qt::LeftButton, Qt::NoModifier, QPoint(at.x(), at.y()));
    EXPECT_EQ(p.a->WidthMM(), 26.45L);
    EXPECT_TRUE(p.d.Overlay().isEmpty());
}

TEST(DesignerInput, ObjectFreedWhileButtonDownTakesNoMoreEvents)
{
    Page p;
    const TRect bBefore = Bounds(p.b);
    // Pressed on a, which goes before the pointer moves: the drag carries on
    // on the page and moves nothing that is left.
    QTest::mousePress(p.vp(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 40));
    p.d.FreeObject(p.a);
    QTest::mouseMove(p.vp(), QPoint(55, 45));
    QTest::mouseMove(p.vp(), QPoint(70, 60));
    QTest::mouseRelease(p.vp(), Qt::LeftButton, Qt::NoModifier, QPoint(70, 60));
    EXPECT_EQ(p.d.ObjectCount(), 2);
    EXPECT_EQ(Bounds(p.b), bBefore);
    EXPECT_TRUE(p.d.SelectedObjects().isEmpty());
}

// Every road that ends a gesture otherwise than by a plain release: a band
// dragged back to its start, the moved object freed under the pointer, a
// second press whose first release went elsewhere (a popup or a dialog took
// it), the other button pressed during a drag, a new press while a handle is
// held. Afterwards nothing is shown, nothing moved, no undo step was taken,
// and the page is idle.
TEST(DesignerInput, NoGestureIsLeftHalfDone)
{
    // A left press and two drag steps, the button held.
    const auto startDrag = [](Page &p, QPoint from, QPoint to) {
        QTest::mousePress(p.vp(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(p.vp(), (from + to) / 2);
        QTest::mouseMove(p.vp(), to);
    };
    const auto release = [](Page &p, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(p.vp(), button, Qt::NoModifier, at);
    };
    const auto moveNoButton = [](Page &p, QPoint at) {
        testsupport::PointerEvent(p.vp(), QEvent::MouseMove, at, Qt::NoButton);
    };
    const QPoint onA(50, 40), aHandle(120, 70), empty(300, 300);
    struct Case {
        const char *name;
        bool selectA;
        QPoint from, to;
        std::function<void(Page &)> then;
    } cases[] = {
        {"band back to its start",
         false,
         empty,
         {350, 350},
         [&](Page &p) {
             QTest::mouseMove(p.vp(), empty);
             release(p, empty);
         }},
        {"moved object freed",
         false,
         {250, 40},
         {270, 60},
         [&](Page &p) {
             p.d.FreeObject(p.b);
             QTest::mouseMove(p.vp(), QPoint(280, 70));
             release(p, QPoint(280, 70));
         }},
        {"a press after a lost release",
         false,
         onA,
         {70, 60},
         [&](Page &p) {
             startDrag(p, QPoint(450, 300), QPoint(470, 320));
             release(p, QPoint(470, 320));
         }},
        {"the right button during a move",
         false,
         onA,
         {70, 60},
         [&](Page &p) {
             QTest::mousePress(p.vp(), Qt::RightButton, Qt::NoModifier, QPoint(70, 60));
             release(p, QPoint(70, 60), Qt::RightButton);
             release(p, QPoint(70, 60));
         }},
        // The release went to a dialog: the next move comes with no button.
        {"a move after a lost release",
         false,
         onA,
         {70, 60},
         [&](Page &p) {
             moveNoButton(p, aHandle);
             // Nothing holds the pointer: a handle under it shows its cursor.
             EXPECT_EQ(p.vp()->cursor().shape(), Qt::SizeFDiagCursor);
             moveNoButton(p, QPoint(90, 80));
         }},
        {"a handle's move after a lost release",
         true,
         aHandle,
         {140, 90},
         [&](Page &p) { moveNoButton(p, QPoint(150, 100)); }},
        {"a band's move after a lost release",
         false,
         empty,
         {350, 350},
         [&](Page &p) { moveNoButton(p, QPoint(360, 360)); }},
        {"a press after a handle's lost release",
         true,
         aHandle,
         {140, 90},
         [&](Page &p) {
             QTest::mousePress(p.vp(), Qt::LeftButton, Qt::NoModifier, QPoint(450, 300));
             release(p, QPoint(450, 300));
         }},
    };
    for (const Case &c : cases) {
        Page p;
        const TRect a = Bounds(p.a), b = Bounds(p.b);
        if (c.selectA)
            p.select({p.a});
        startDrag(p, c.from, c.to);
        c.then(p);
        EXPECT_TRUE(p.d.Overlay().isEmpty()) << c.name;
        EXPECT_EQ(Bounds(p.a), a) << c.name;
        if (p.d.ObjectCount() == 3) {
            EXPECT_EQ(Bounds(p.b), b) << c.name;
        }
        EXPECT_EQ(p.edits.positions, 0) << c.name;
        EXPECT_FALSE(p.d.Moving()) << c.name;
        EXPECT_FALSE(p.d.Sizing()) << c.name;
        // The page takes the next gesture as usual.
        startDrag(p, onA, QPoint(60, 50));
        release(p, QPoint(60, 50));
        EXPECT_EQ(Bounds(p.a), TRect(a.Left + 10, a.Top + 10, a.Right, a.Bottom)) << c.name;
        EXPECT_TRUE(p.d.Overlay().isEmpty()) << c.name;
    }
}

// A locked selection refuses to move or size by every road: dragged by its
// body or by a handle, or stepped by the arrow keys. Nothing changes, so no
// undo step is taken and the page does not count as changed.
TEST(DesignerInput, LockedSelectionStepsNothing)
{
    struct Case {
        const char *name;
        std::function<void(Page &)> run;
    } cases[] = {
        {"drag by the body", [](Page &p) { testsupport::PointerDrag(p.vp(), QPoint(50, 40), QPoint(70, 60)); }},
        {"drag by a handle",
         [](Page &p) {
             ASSERT_EQ(p.d.HandleAt(120, 70), 8);
             testsupport::PointerDrag(p.vp(), QPoint(120, 70), QPoint(140, 90));
         }},
        {"arrow key", [](Page &p) { QTest::keyClick(&p.d, Qt::Key_Right, Qt::ControlModifier); }},
        {"Shift and arrow key", [](Page &p) { QTest::keyClick(&p.d, Qt::Key_Down, Qt::ShiftModifier); }},
    };
    for (const Case &c : cases) {
        Page p;
        p.select({p.a});
        ASSERT_TRUE(p.d.ObjectLock(true));
        p.d.SetModified(false);
        p.edits = CountingEditService();
        const TRect before = Bounds(p.a);
        c.run(p);
        EXPECT_EQ(Bounds(p.a), before) << c.name;
        EXPECT_EQ(p.edits.positions, 0) << c.name;
        EXPECT_FALSE(p.d.Modified()) << c.name;
        EXPECT_TRUE(p.d.Overlay().isEmpty()) << c.name;
    }
}

TEST(DesignerInput, ShiftSnapsLines)
{
    TXQDesigner d;
    d.SetDrawObjectType(otLine);
    d.XQMouseDown(nullptr, Qt::LeftButton, Qt::ShiftModifier, 100, 100, otDesigner);
    struct {
        int x, y;
        TPoint end;
    } cases[] = {
        {200, 120, {200, 100}}, {160, 150, {150, 150}}, {110, 200, {100, 200}}, {40, 50, {50, 50}},
        {131, 110, {131, 100}}, {130, 110, {110, 110}}, {130, 111, {111, 111}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(d.SnapLinePoint(c.x, c.y), c.end) << c.x << "," << c.y;
    d.XQMouseMove(nullptr, Qt::ShiftModifier, 200, 120, otDesigner);
    ASSERT_EQ(d.Overlay().size(), 1);
    EXPECT_EQ(d.Overlay()[0].kind, TXQOutline::Line);
    EXPECT_EQ(d.Overlay()[0].rect, TRect(100, 100, 200, 100));
    d.XQMouseMove(nullptr, Qt::NoModifier, 200, 120, otDesigner);
    EXPECT_EQ(d.Overlay()[0].rect, TRect(100, 100, 200, 120));
    d.XQMouseUp(nullptr, Qt::LeftButton, Qt::NoModifier, 200, 120, otDesigner);
    EXPECT_TRUE(d.Overlay().isEmpty());
}

TEST(DesignerInput, KeyboardStepsAndUndoSteps)
{
    Page p;
    p.d.SelectAll();
    QTest::keyClick(&p.d, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(p.a->Top(), 15);
    EXPECT_EQ(p.b->Top(), 15);
    EXPECT_EQ(p.c->Top(), 195);
    EXPECT_EQ(p.edits.positions, 1);
    QTest::keyClick(&p.d, Qt::Key_Right);
    EXPECT_EQ(p.a->Left(), 21);
    QTest::keyClick(&p.d, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(p.a->Width(), 99);
    QTest::keyClick(&p.d, Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(p.c->Height(), 55);
    EXPECT_EQ(p.edits.positions, 4);

    // Steps that change nothing leave no undo step.
    p.d.ObjectLock(true);
    QTest::keyClick(&p.d, Qt::Key_Right);
    QTest::keyClick(&p.d, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(p.a->Left(), 21);
    EXPECT_EQ(p.edits.positions, 4);
    p.d.UnselectAll();
    QTest::keyClick(&p.d, Qt::Key_Delete);
    EXPECT_EQ(p.edits.deletes, 0);

    QTest::keyClick(&p.d, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(p.d.SelectedObjects().size(), 3);
    QTest::keyClick(&p.d, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&p.d, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&p.d, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(&p.d, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(p.edits.copies + p.edits.pastes + p.edits.cuts + p.edits.undos, 4);
    QTest::keyClick(&p.d, Qt::Key_Delete);
    EXPECT_EQ(p.edits.deletes, 1);
    EXPECT_EQ(p.d.ObjectCount(), 0);
    QTest::keyClick(&p.d, Qt::Key_Escape);
    EXPECT_TRUE(p.d.SelectedObjects().isEmpty());
}

TEST(DesignerInput, GroupsBindReleaseAndFree)
{
    Page p(true);
    TXQRect *d4 = PlaceRect(p.d, TRect(300, 200, 340, 240));
    p.select({p.a, p.b});
    p.d.BindGroup();
    TGroupInfo *g1 = p.d.SelectedObjects()[0].group;
    p.select({p.c, d4});
    p.d.BindGroup();
    TGroupInfo *g2 = p.d.SelectedObjects()[0].group;
    p.d.SetModified(false);
    // Two groups and nothing else: a group of two groups.
    p.select({p.a, p.c});
    p.d.BindGroup();
    TGroupInfo *outer = p.d.SelectedObjects()[0].group;
    EXPECT_TRUE(p.d.Modified());
    EXPECT_EQ(p.d.MaxGroupID(), 3);
    ASSERT_EQ(outer->Count(), 2);
    EXPECT_EQ(outer->Item(0).group, g1);
    EXPECT_EQ(outer->Item(1).group, g2);
    EXPECT_EQ(outer->ObjectCount(), 4);
    QVector<TGroupInfo *> nested;
    outer->GetMemberGroups(nested);
    EXPECT_EQ(nested, QVector<TGroupInfo *>({g2, g1}));

    // Binding one entry hands out no id.
    p.d.BindGroup();
    EXPECT_EQ(p.d.MaxGroupID(), 3);

    p.d.SetModified(false);
    p.d.ReleaseGroup();
    EXPECT_TRUE(p.d.Modified());
    ASSERT_EQ(p.d.SelectedObjects().size(), 2);
    EXPECT_EQ(p.d.SelectedObjects()[0].group, g1);
    EXPECT_EQ(p.d.SelectedObjects()[1].group, g2);
    EXPECT_EQ(g1->FParentGroupID, 0);
    EXPECT_EQ(p.d.Groups().Count(), 2);

    // Freeing a member leaves a group of one, which dissolves.
    p.d.UnselectAll();
    p.d.FreeObject(p.a);
    EXPECT_EQ(p.d.Groups().Count(), 1);
    EXPECT_EQ(p.b->GroupID(), 0);
    p.d.AddSelectedObject(p.b);
    EXPECT_EQ(p.d.SelectedObjects()[0].obj, p.b);

    // Deleting a selected group frees its members.
    p.d.UnselectAll();
    p.d.AddSelectedObject(p.c);
    p.d.RemoveSelectedObject();
    EXPECT_EQ(p.d.ObjectCount(), 1);
    EXPECT_EQ(p.d.Groups().Count(), 0);

    EXPECT_EQ(p.d.GetUniqueGroupID(7), 4);
    EXPECT_EQ(p.d.GetUniqueGroupID(9), 5);
    EXPECT_EQ(p.d.GetUniqueGroupID(7), 4);
}

TEST(DesignerInput, ArrangementCommands)
{
    Page p;
    // Stacking: a and c to the front keep their order; b goes to the back.
    p.select({p.c, p.a});
    p.d.OBJBringToFront();
    EXPECT_EQ(p.d.Objects(), QVector<TXQGraphic *>({p.b, p.a, p.c}));
    p.select({p.c});
    p.d.OBJSendToBack();
    EXPECT_EQ(p.d.Objects(), QVector<TXQGraphic *>({p.c, p.b, p.a}));

    // Spread: lefts 10, 50, 30 mm in selection order put the middle one at 20.
    p.a->SetObjectLeft(10);
    p.b->SetObjectLeft(50);
    p.c->SetObjectLeft(30);
    p.select({p.a, p.b, p.c});
    p.d.SelectedObjectAlign(14);
    EXPECT_EQ(p.a->ObjectLeft(), 10);
    EXPECT_EQ(p.b->ObjectLeft(), 20);
    EXPECT_EQ(p.c->ObjectLeft(), 30);
    p.d.SelectedObjectAlign(23); // bottoms to a's bottom
    EXPECT_NEAR(static_cast<double>(p.c->ObjectTop() + p.c->ObjectHeight()),
                static_cast<double>(p.a->ObjectTop() + p.a->ObjectHeight()), 1e-12);
    p.d.SelectedObjectAlign(11);
    EXPECT_EQ(p.c->ObjectLeft(), 10);
    p.select({p.a, p.b});
    p.b->SetObjectLeft(70);
    p.d.SelectedObjectAlign(14); // two objects: nothing moves
    EXPECT_EQ(p.b->ObjectLeft(), 70);

    // Lock with nothing selected says no and changes nothing.
    p.d.UnselectAll();
    p.d.SetModified(false);
    EXPECT_FALSE(p.d.ObjectLock(true));
    EXPECT_FALSE(p.d.Modified());
    p.select({p.a});
    EXPECT_TRUE(p.d.ObjectLock(true));
    EXPECT_TRUE(p.a->Lock());

    // Label size and centre, and following the outline when it moves.
    ShowLabel(p.d, A4Labels3x7());
    p.select({p.b});
    p.d.SetEqualToLabelSize();
    EXPECT_EQ(p.b->LeftMM(), p.d.Sheet().LeftMM());
    EXPECT_EQ(p.b->WidthMM(), p.d.Sheet().WidthMM());
    EXPECT_EQ(p.d.SelectedObjects()[0].handlesRect, Bounds(p.b));
    const long double before = p.b->LeftMM();
    p.d.Sheet().SetWidth(p.d.Sheet().Width() + 10); // the outline's left moves 5 mm
    p.d.ObjResizeAdjust();
    EXPECT_NEAR(static_cast<double>(p.b->LeftMM()), static_cast<double>(before - 5), 1e-9);
}
