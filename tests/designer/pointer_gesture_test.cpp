/*
 * Runs pointer gestures without a real page: presses, drags and releases go in, and the tests
 * check the outlines shown and the command that comes back. Two objects on a fake surface send
 * their outlines back into the gesture, so a move or size appears in its overlay. A table of
 * gestures runs on fresh benches; further tests cover what a press asks of the selection, ignored
 * presses and who receives the events. Order matters: a move starts after a press whose plan asks
 * for it, a size starts in place of a press, and the objects change only when the caller applies
 * the released command.
 */
#include "XQPointerGesture.h"
#include "../objects/objects_test_helpers.h"

#include <gtest/gtest.h>
#include <functional>
#include <vector>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace pointer_gesture_test {

namespace {

using TSelect = TXQPressPlan::TSelect;
using TPopup = TXQPressPlan::TPopup;
using TCmd = TXQGestureCommand::TKind;

// The objects' outlines reach the gesture's overlay, as the page routes them.
class GestureSurface : public FakeSurface {
public:
    // Not owned, and used without a null check: it has to be set before an object on this surface
    // shows an outline.
    TXQPointerGesture *gesture = nullptr;
    void ToggleOutline(const TXQOutline &o) override { gesture->ToggleOutline(o); }
};

// Two objects on a stand-in page: a at (20,20)-(120,70), b at (200,20)-(300,70).
struct Bench {
    // Members are built from top to bottom and destroyed in reverse, so the gesture and the
    // surface exist before the objects that use them and outlive them.
    TXQPointerGesture g;
    GestureSurface page;
    TXQGraphic a{&page}, b{&page};
    Bench()
    {
        // Set before the objects are given the surface, so that an outline they send finds its
        // gesture.
        page.gesture = &g;
        a.SetDesigner(&page);
        b.SetDesigner(&page);
        a.SetObjectBounds(TRect(20, 20, 120, 70));
        b.SetObjectBounds(TRect(200, 20, 300, 70));
    }
    // Turns a row's numbers into this bench's objects in the same order: 0 is a, any other number
    // b. Rows use numbers because the table is built before the benches exist.
    QVector<TXQGraphic *> objs(const std::vector<int> &which)
    {
        QVector<TXQGraphic *> r;
        for (int i : which)
            r.append(i == 0 ? &a : &b);
        return r;
    }
};

// In these tests a band, a move and a size show dotted outlines, while an object being drawn shows
// a solid one.
TXQOutline Dotted(TRect r)
{
    return {TXQOutline::Rectangle, r, 0, 0, true};
}
// One corner value serves both directions; it stays 0 for shapes without rounded corners.
TXQOutline Solid(TXQOutline::Kind k, TRect r, int corner = 0)
{
    return {k, r, corner, corner, false};
}

struct Step {
    int x, y;
};

// One gesture: a press (or a press on a handle), drags, something in
// between, a release; what shows after the drags and what the release asks.
struct Row {
    const char *name;
    TObjectType tool = otNone;
    // Any other value makes the run call StartSize() and skip Press() altogether.
    int handle = 0; // 0: a press on the page
    Step press{0, 0};
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    // Kept apart from the selection, so that a row can press on a selected object and still hand
    // over an empty selection.
    bool onA = false;           // the press hits a, selected
    std::vector<int> selection; // what the page hands to StartMove (0 a, 1 b)
    std::vector<Step> drags;
    // Does nothing by default, so the run can call it without a test; calling an empty
    // std::function would throw.
    std::function<void(Bench &)> between = [](Bench &) {};
    // Left empty, it demands an empty overlay, as after a cancelled move or a click without a
    // drag.
    std::vector<TXQOutline> shown; // after the drags and `between`
    Step release{0, 0};
    Qt::KeyboardModifiers releaseMods = Qt::NoModifier;
    TXQGestureCommand expected;
    // Held as numbers beside the command, whose own list needs the pointers of a bench; the run
    // translates them with objs().
    std::vector<int> objects; // of the command

    // The setters return the row itself, so a table entry reads as one chain in the order of the
    // gesture.
    explicit Row(const char *n) : name(n) {}
    Row &Press(int x, int y, Qt::KeyboardModifiers m = Qt::NoModifier, TObjectType t = otNone)
    {
        press = {x, y};
        mods = m;
        tool = t;
        return *this;
    }
    Row &OnA(std::vector<int> grabbed)
    {
        onA = true;
        selection = std::move(grabbed);
        return *this;
    }
    // A press on a handle concerns the selected objects, here a alone, so the selection is filled
    // in as well.
    Row &Handle(int h, int x, int y)
    {
        handle = h;
        press = {x, y};
        selection = {0};
        return *this;
    }
    Row &Drags(std::vector<Step> d)
    {
        drags = std::move(d);
        return *this;
    }
    Row &Then(std::function<void(Bench &)> f)
    {
        between = std::move(f);
        return *this;
    }
    Row &Shows(std::vector<TXQOutline> o)
    {
        shown = std::move(o);
        return *this;
    }
    Row &Release(int x, int y, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        release = {x, y};
        releaseMods = m;
        return *this;
    }
    // For a Create the expected tool is the one Press() stored, so Press() has to come earlier in
    // the chain. A command carries either a point or a rectangle, and the one not given stays at
    // its default.
    Row &Gives(TCmd kind, std::vector<int> objs = {}, TPoint at = TPoint(), TRect rect = TRect())
    {
        expected.kind = kind;
        objects = std::move(objs);
        expected.at = at;
        expected.rect = rect;
        expected.tool = kind == TCmd::Create ? tool : otNone;
        return *this;
    }
    // For a row whose creating press happens in the middle step, where Press() of the row knows no
    // tool. It must follow Gives(), which would overwrite the tool.
    Row &Makes(TObjectType t)
    {
        expected.tool = t;
        return *this;
    }
    Row &Crossing()
    {
        expected.crossSelect = true;
        return *this;
    }
    // A click without a drag gives no rectangle, so the command carries the point and asks for the
    // default size.
    Row &DefaultSize()
    {
        expected.defaultSize = true;
        return *this;
    }
};

} // namespace

// A gesture that ends where it began asks for nothing, though its outline still shows until the
// release. A cancelled one, or one that lost its last object, asks for nothing either.
TEST(PointerGesture, PressDragReleaseGiveOutlinesAndCommand)
{
    const auto ctrl = Qt::ControlModifier;
    // Shift straightens a line. From (100, 100) to (200, 120) the travel is 100 by 20, so the line
    // turns horizontal and ends at (200, 100). A travel of 60 by 50 turns into a diagonal of 50 by
    // 50, ending at (150, 150).
    const auto shift = Qt::ShiftModifier;
    const TRect band(10, 10, 110, 80);
    // Outlines follow the travel since the press. Pressed at (50, 40) and dragged to (70, 60), a
    // moves by 20 each way, from (20, 20)-(120, 70) to (40, 40)-(140, 90). The command carries the
    // release point and not the travel. For a size, handle 8 takes the bottom right corner along,
    // so a drag to (140, 90) gives (20, 20)-(140, 90), while handles 5 and 7 change one side only.
    const std::vector<Row> rows = {
        Row("band")
            .Press(10, 10)
            .Drags({{60, 40}, {110, 80}})
            .Shows({Dotted(band)})
            .Release(110, 80)
            .Gives(TCmd::SelectBand, {}, {}, band),
        Row("band with Ctrl crosses")
            .Press(10, 10, ctrl)
            .Drags({{110, 80}})
            .Shows({Dotted(band)})
            .Release(110, 80, ctrl)
            .Gives(TCmd::SelectBand, {}, {}, band)
            .Crossing(),
        Row("band back to its start")
            .Press(10, 10)
            .Drags({{60, 40}, {10, 10}})
            .Shows({Dotted(TRect(10, 10, 10, 10))})
            .Release(10, 10)
            .Gives(TCmd::None),
        Row("move")
            .Press(50, 40)
            .OnA({0})
            .Drags({{55, 45}, {70, 60}})
            .Shows({Dotted(TRect(40, 40, 140, 90))})
            .Release(70, 60)
            .Gives(TCmd::Move, {0}, {70, 60}),
        Row("move back to its start")
            .Press(50, 40)
            .OnA({0})
            .Drags({{55, 45}, {70, 60}, {50, 40}})
            .Shows({Dotted(TRect(20, 20, 120, 70))})
            .Release(50, 40)
            .Gives(TCmd::None),
        Row("grab with an empty selection draws a band")
            .Press(50, 40)
            .OnA({})
            .Drags({{70, 60}})
            .Shows({Dotted(TRect(50, 40, 70, 60))})
            .Release(70, 60)
            .Gives(TCmd::SelectBand, {}, {}, TRect(50, 40, 70, 60)),
        Row("escape puts a move back")
            .Press(50, 40)
            .OnA({0})
            .Drags({{55, 45}, {70, 60}})
            .Then([](Bench &t) { EXPECT_TRUE(t.g.Cancel()); })
            .Release(70, 60)
            .Gives(TCmd::None),
        Row("escape leaves a band running")
            .Press(10, 10)
            .Drags({{110, 80}})
            .Then([](Bench &t) { EXPECT_FALSE(t.g.Cancel()); })
            .Shows({Dotted(band)})
            .Release(110, 80)
            .Gives(TCmd::SelectBand, {}, {}, band),
        Row("freed object of a move")
            .Press(50, 40)
            .OnA({0, 1})
            .Drags({{55, 45}, {70, 60}})
            .Then([](Bench &t) { t.g.Forget(&t.a); })
            .Shows({Dotted(TRect(220, 40, 320, 90))})
            .Release(70, 60)
            .Gives(TCmd::Move, {1}, {70, 60}),
        Row("every object of a move freed")
            .Press(50, 40)
            .OnA({0})
            .Drags({{55, 45}, {70, 60}})
            .Then([](Bench &t) { t.g.Forget(&t.a); })
            .Release(90, 80)
            .Gives(TCmd::None),
        // The first press's release went elsewhere (a popup took it).
        Row("a press while a move is open")
            .Press(50, 40)
            .OnA({0})
            .Drags({{55, 45}, {70, 60}})
            .Then([](Bench &t) {
                // The new press lands on the empty page, so it must not grab anything, and the
                // open move ends without a command.
                EXPECT_FALSE(t.g.Press(Qt::LeftButton, Qt::NoModifier, 400, 300, otNone, 0, {}).grabSelection);
                // Only the new band may show after this drag; an outline left over from the
                // dropped move would be a second entry in the overlay.
                t.g.Drag(Qt::NoModifier, 420, 330);
            })
            .Shows({Dotted(TRect(400, 300, 420, 330))})
            .Release(420, 330)
            .Gives(TCmd::SelectBand, {}, {}, TRect(400, 300, 420, 330)),
        Row("a press while a band is open")
            .Press(10, 10)
            .Drags({{110, 80}})
            .Then([](Bench &t) { t.g.Press(Qt::RightButton, Qt::NoModifier, 400, 300, otNone, 0, {}); })
            .Release(400, 300)
            .Gives(TCmd::None),
        Row("a press while a size is open")
            .Handle(8, 120, 70)
            .Drags({{130, 80}, {140, 90}})
            .Then([](Bench &t) { t.g.Press(Qt::LeftButton, Qt::NoModifier, 400, 300, otRect, 0, {}); })
            .Release(400, 300)
            .Gives(TCmd::Create, {}, {400, 300})
            .Makes(otRect)
            .DefaultSize(),
        Row("rectangle tool click")
            .Press(400, 150, {}, otRect)
            .Release(400, 150)
            .Gives(TCmd::Create, {}, {400, 150})
            .DefaultSize(),
        Row("ellipse tool drag")
            .Press(300, 300, {}, otEllipse)
            .Drags({{330, 310}, {350, 340}})
            .Shows({Solid(TXQOutline::Ellipse, TRect(300, 300, 350, 340))})
            .Release(350, 340)
            .Gives(TCmd::Create, {}, {}, TRect(300, 300, 350, 340)),
        Row("rounded rectangle preview")
            .Press(300, 300, {}, otRoundRect)
            .Drags({{350, 340}})
            .Shows({Solid(TXQOutline::RoundRect, TRect(300, 300, 350, 340), 15)})
            .Release(350, 340)
            .Gives(TCmd::Create, {}, {}, TRect(300, 300, 350, 340)),
        Row("line with Shift")
            .Press(100, 100, shift, otLine)
            .Drags({{200, 120}})
            .Shows({Solid(TXQOutline::Line, TRect(100, 100, 200, 100))})
            .Release(200, 120, shift)
            .Gives(TCmd::Create, {}, {}, TRect(100, 100, 200, 100)),
        Row("Shift at the release snaps the arrow")
            .Press(100, 100, {}, otArrow)
            .Drags({{160, 150}})
            .Shows({Solid(TXQOutline::Line, TRect(100, 100, 160, 150))})
            .Release(160, 150, shift)
            .Gives(TCmd::Create, {}, {}, TRect(100, 100, 150, 150)),
        Row("a line ends at the last drag point")
            .Press(100, 100, {}, otLine)
            .Drags({{160, 150}})
            .Shows({Solid(TXQOutline::Line, TRect(100, 100, 160, 150))})
            .Release(170, 190)
            .Gives(TCmd::Create, {}, {}, TRect(100, 100, 160, 150)),
        Row("size")
            .Handle(8, 120, 70)
            .Drags({{130, 80}, {140, 90}})
            .Shows({Dotted(TRect(20, 20, 140, 90))})
            .Release(140, 90)
            .Gives(TCmd::Size, {0}, {140, 90}),
        // A side handle uses one axis of the travel: a drag along it, the
        // other coordinate unchanged, is a size all the same.
        Row("right side handle dragged straight across")
            .Handle(5, 120, 45)
            .Drags({{130, 45}, {150, 45}})
            .Shows({Dotted(TRect(20, 20, 150, 70))})
            .Release(150, 45)
            .Gives(TCmd::Size, {0}, {150, 45}),
        Row("bottom side handle dragged straight down")
            .Handle(7, 70, 70)
            .Drags({{70, 80}, {70, 100}})
            .Shows({Dotted(TRect(20, 20, 120, 100))})
            .Release(70, 100)
            .Gives(TCmd::Size, {0}, {70, 100}),
        Row("size back to the handle")
            .Handle(8, 120, 70)
            .Drags({{130, 80}, {140, 90}, {120, 70}})
            .Shows({Dotted(TRect(20, 20, 120, 70))})
            .Release(120, 70)
            .Gives(TCmd::None),
        Row("escape puts a size back")
            .Handle(8, 120, 70)
            .Drags({{130, 80}, {140, 90}})
            .Then([](Bench &t) { EXPECT_TRUE(t.g.Cancel()); })
            .Release(140, 90)
            .Gives(TCmd::None),
        Row("freed object of a size")
            .Handle(8, 120, 70)
            .Drags({{130, 80}, {140, 90}})
            .Then([](Bench &t) { t.g.Forget(&t.a); })
            .Release(140, 90)
            .Gives(TCmd::None),
    };
    for (const Row &r : rows) {
        // A fresh bench for each row, so no outline, capture or open gesture carries over to the
        // next.
        Bench t;
        if (r.handle) {
            t.g.StartSize(r.handle, r.press.x, r.press.y, t.objs(r.selection));
        } else {
            TXQPressSite site;
            if (r.onA) {
                site.hit = &t.a;
                // An object that is hit and selected also lies in the selected area, so both flags
                // are set together.
                site.hitSelected = site.inSelectedArea = true;
            }
            // 15 is the corner size for a rounded rectangle. It goes in with each of these
            // presses, yet the ellipse and line rows expect 0 in their outlines.
            const TXQPressPlan plan = t.g.Press(Qt::LeftButton, r.mods, r.press.x, r.press.y, r.tool, 15, site);
            // The gesture asks for the selection and the caller hands it over. With an empty list
            // no move starts, and the drags draw a band from the press point.
            if (plan.grabSelection)
                t.g.StartMove(t.objs(r.selection));
        }
        // Drags use the modifiers of the press, while the release has its own. The arrow row
        // relies on this: its preview is unsnapped, and Shift held at the release alone still
        // snaps the result.
        for (const Step &s : r.drags)
            t.g.Drag(r.mods, s.x, s.y);
        // Runs after the drags and before the overlay is read, so the outlines expected are those
        // left by a cancel, a freed object or a second press.
        r.between(t);
        EXPECT_EQ(t.g.Overlay(), QVector<TXQOutline>(r.shown.begin(), r.shown.end())) << r.name;
        const TXQGestureCommand c = t.g.Release(r.releaseMods, r.release.x, r.release.y);
        // However the gesture went, the release must leave none open, or the next press would
        // start on top of it.
        EXPECT_EQ(t.g.Kind(), TXQPointerGesture::TKind::None) << r.name;
        EXPECT_EQ(c.kind, r.expected.kind) << r.name;
        // A freed object must be missing here: with a gone from a move of both, the command names
        // b alone.
        EXPECT_EQ(c.objects, t.objs(r.objects)) << r.name;
        EXPECT_EQ(c.at, r.expected.at) << r.name;
        EXPECT_EQ(c.rect, r.expected.rect) << r.name;
        EXPECT_EQ(c.crossSelect, r.expected.crossSelect) << r.name;
        EXPECT_EQ(c.defaultSize, r.expected.defaultSize) << r.name;
        EXPECT_EQ(c.tool, r.expected.tool) << r.name;
        // Nothing a gesture does moves an object before the page applies it.
        EXPECT_EQ(TRect(t.a.Left(), t.a.Top(), t.a.Left() + t.a.Width(), t.a.Top() + t.a.Height()),
                  TRect(20, 20, 120, 70))
            << r.name;
        // A moved or sized object's outline goes as the page applies the
        // release to it; nothing else stays shown.
        for (TXQGraphic *o : c.objects)
            if (c.kind == TCmd::Move)
                o->Moved(c.at.x(), c.at.y());
            else
                o->Sized(c.at.x(), c.at.y());
        // A band or a drawn shape has no objects in its command, so the loop above does nothing
        // for it and its outline must have gone with the release itself.
        EXPECT_TRUE(t.g.Overlay().isEmpty()) << r.name;
    }
}

// What a press asks of the page's selection: on a (selected or not), in the
// selected area off any object, on the empty page; both buttons, with Shift,
// Ctrl and a drawing tool.
TEST(PointerGesture, PressPlans)
{
    // InArea is a point within the selected area that hits no object, as between two selected
    // ones.
    enum Where { OnSelected, OnUnselected, InArea, Empty };
    struct Case {
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        Where where;
        TObjectType tool;
        TSelect select;
        // Whether the caller should go on with StartMove(). With Ctrl the answer is no, even on an
        // object, so the drag that follows draws a band.
        bool grab;
        TPopup popup;
    } cases[] = {
        {Qt::LeftButton, Qt::NoModifier, OnSelected, otNone, TSelect::Keep, true, TPopup::None},
        {Qt::LeftButton, Qt::NoModifier, OnUnselected, otNone, TSelect::Only, true, TPopup::None},
        {Qt::LeftButton, Qt::ShiftModifier, OnSelected, otNone, TSelect::Toggle, true, TPopup::None},
        {Qt::LeftButton, Qt::ShiftModifier, OnUnselected, otNone, TSelect::Toggle, true, TPopup::None},
        {Qt::LeftButton, Qt::ControlModifier, OnUnselected, otNone, TSelect::Only, false, TPopup::None},
        {Qt::LeftButton, Qt::NoModifier, InArea, otNone, TSelect::Keep, true, TPopup::None},
        {Qt::LeftButton, Qt::ControlModifier, InArea, otNone, TSelect::Keep, false, TPopup::None},
        {Qt::LeftButton, Qt::NoModifier, Empty, otNone, TSelect::Clear, false, TPopup::None},
        {Qt::LeftButton, Qt::ControlModifier, Empty, otNone, TSelect::Keep, false, TPopup::None},
        {Qt::LeftButton, Qt::NoModifier, OnUnselected, otRect, TSelect::Keep, false, TPopup::None},
        {Qt::RightButton, Qt::NoModifier, OnSelected, otNone, TSelect::Keep, false, TPopup::Object},
        {Qt::RightButton, Qt::NoModifier, OnUnselected, otNone, TSelect::Only, false, TPopup::Object},
        {Qt::RightButton, Qt::NoModifier, InArea, otNone, TSelect::Keep, false, TPopup::Object},
        {Qt::RightButton, Qt::NoModifier, Empty, otNone, TSelect::Keep, false, TPopup::Page},
        {Qt::MiddleButton, Qt::NoModifier, OnUnselected, otNone, TSelect::Keep, false, TPopup::None},
    };
    for (const Case &c : cases) {
        Bench t;
        TXQPressSite site;
        // The site alone tells the gesture what was hit, so the same point (50, 40) can serve all
        // four places.
        site.hit = c.where == OnSelected || c.where == OnUnselected ? &t.a : nullptr;
        site.hitSelected = c.where == OnSelected;
        site.inSelectedArea = c.where == OnSelected || c.where == InArea;
        const TXQPressPlan plan = t.g.Press(c.button, c.mods, 50, 40, c.tool, 0, site);
        const auto at = ::testing::Message()
                        << int(c.button) << "/" << int(c.mods) << "/" << c.where << "/" << int(c.tool);
        EXPECT_FALSE(plan.ignored) << at;
        EXPECT_EQ(plan.select, c.select) << at;
        EXPECT_EQ(plan.grabSelection, c.grab) << at;
        EXPECT_EQ(plan.popup, c.popup) << at;
        // A right or middle press drags nothing.
        if (plan.grabSelection)
            t.g.StartMove(t.objs({0}));
        // The same drags run after each button, so a right or middle press that wrongly opened a
        // gesture would show an outline.
        t.g.Drag(c.mods, 70, 70);
        t.g.Drag(c.mods, 90, 90);
        // With the left button something shows in each case: the outline of the moved object, a
        // band or the rectangle being drawn.
        EXPECT_EQ(t.g.Overlay().isEmpty(), c.button != Qt::LeftButton) << at;
        t.g.Release(c.mods, 90, 90);
    }
}

// The press that belongs to a double click, and a press on a text being
// typed in place, start nothing; the next press is a gesture again.
TEST(PointerGesture, IgnoredPresses)
{
    Bench t;
    TXQPressSite onA;
    onA.hit = &t.a;
    // Comes before the press it silences and counts for that press alone: the last press of this
    // test, on the same object, is a gesture again.
    t.g.DoubleClicked();
    EXPECT_TRUE(t.g.Press(Qt::LeftButton, Qt::NoModifier, 50, 40, otNone, 0, onA).ignored);
    // The drag and release of an ignored press still arrive, and they must neither show an outline
    // nor give a command.
    t.g.Drag(Qt::NoModifier, 90, 90);
    EXPECT_TRUE(t.g.Overlay().isEmpty());
    EXPECT_EQ(t.g.Release(Qt::NoModifier, 90, 90).kind, TCmd::None);

    TXQPressSite editing = onA;
    // The only difference from the site of the last press, so this flag is what makes the press
    // ignored.
    editing.senderEditing = true;
    EXPECT_TRUE(t.g.Press(Qt::LeftButton, Qt::NoModifier, 50, 40, otNone, 0, editing).ignored);
    EXPECT_EQ(t.g.Kind(), TXQPointerGesture::TKind::None);

    const TXQPressPlan plan = t.g.Press(Qt::LeftButton, Qt::NoModifier, 50, 40, otNone, 0, onA);
    EXPECT_FALSE(plan.ignored);
    // The object is hit but not marked as selected, so it is to become the whole selection.
    EXPECT_EQ(plan.select, TSelect::Only);
}

// Where the events of a press go, and letting go of a freed object.
TEST(PointerGesture, CaptureFollowsThePress)
{
    Bench t;
    t.g.CaptureObject(&t.a);
    EXPECT_TRUE(t.g.Pressed());
    EXPECT_EQ(t.g.Captured(), &t.a);
    EXPECT_FALSE(t.g.HandleCaptured());
    // Forgetting an object that isn't the captured one must leave the capture as it is.
    t.g.Forget(&t.b);
    EXPECT_EQ(t.g.Captured(), &t.a);
    t.g.Forget(&t.a);
    // The freed object must not be handed out any more, though the button is still down.
    EXPECT_EQ(t.g.Captured(), nullptr);
    EXPECT_TRUE(t.g.Pressed()); // the rest of the press goes to the page
    t.g.ReleaseCapture();
    EXPECT_FALSE(t.g.Pressed());

    // The size is opened first and its handle captured after, the state in which Cancel() has
    // something to put back.
    t.g.StartSize(8, 120, 70, t.objs({0}));
    t.g.CaptureHandle();
    EXPECT_TRUE(t.g.HandleCaptured());
    // Escape while sizing: the release is the page's.
    EXPECT_TRUE(t.g.Cancel());
    EXPECT_FALSE(t.g.HandleCaptured());
    // Cancelling ends the size and frees the handle but not the press, which lasts until
    // ReleaseCapture().
    EXPECT_TRUE(t.g.Pressed());
    t.g.ReleaseCapture();

    // A move held by no press goes on when the pointer moves without a
    // button (the page's own calls do that); a press's move whose release
    // went elsewhere ends and goes back.
    TXQPressSite onA;
    onA.hit = &t.a;
    onA.hitSelected = onA.inSelectedArea = true;
    // Both passes make the same calls except for CaptureObject(); Press() by itself doesn't count
    // as a held press.
    for (const bool pressed : {false, true}) {
        if (pressed)
            t.g.CaptureObject(&t.a);
        t.g.Press(Qt::LeftButton, Qt::NoModifier, 50, 40, otNone, 0, onA);
        t.g.StartMove(t.objs({0}));
        t.g.Drag(Qt::NoModifier, 55, 45);
        t.g.Drag(Qt::NoModifier, 70, 60);
        // Reports a pointer move without a button. Only in the second pass does that mean a lost
        // release, so there the move is dropped and its outline goes.
        t.g.NoButtonHeld();
        EXPECT_EQ(t.g.Moving(), !pressed) << pressed;
        EXPECT_EQ(t.g.Overlay().isEmpty(), pressed) << pressed;
        // Either way no press or capture remains: the first pass never had one, and the second has
        // just lost it.
        EXPECT_FALSE(t.g.Pressed()) << pressed;
        EXPECT_EQ(t.g.Captured(), nullptr) << pressed;
        // The first pass leaves its move open, so it is ended here before the second begins.
        t.g.Abandon();
    }
}

}  // namespace pointer_gesture_test
