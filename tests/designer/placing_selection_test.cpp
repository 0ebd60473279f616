// Whatever the page held selected, or was typing in place, a new object
// placed by the pointer becomes the whole selection, with its handles shown
// once its typing ends, where the pointer put it: the next key acts on it.
#include "XQDesigner.h"
#include "XQMemoBox.h"
#include "pointer_events.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace placing_selection_test {

using testsupport::PointerDrag;

namespace {

enum class Before { Nothing, Clicked, HandleDragged, AllSelected, Typing };

// A rectangle or a text drawn with its tool, by a click or a drag.
TXQGraphic *Draw(TXQDesigner &page, TObjectType tool, QPoint from, QPoint to)
{
    const int count = page.ObjectCount();
    page.SetDrawObjectType(tool);
    PointerDrag(page.viewport(), from, to);
    return page.ObjectCount() == count + 1 ? page.Objects().last() : nullptr;
}

QPoint Centre(const TXQGraphic *o)
{
    return {o->Left() + o->Width() / 2, o->Top() + o->Height() / 2};
}

// A key as the user gives it: to whatever has the focus.
void Key(TXQDesigner &page, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *to = QApplication::focusWidget();
    QTest::keyClick(to ? to : &page, key, mods);
}

} // namespace

TEST(PagePlacing, ThePlacedObjectIsTheSelectionWhateverCameBefore)
{
    const Before befores[] = {Before::Nothing, Before::Clicked, Before::HandleDragged, Before::AllSelected,
                              Before::Typing};
    const struct {
        TObjectType tool;
        bool drag;
    } roads[] = {{otRect, false}, {otRect, true}, {otLabel, false}, {otLabel, true}};
    // An ASSERT ends its case alone.
    auto place = [&](bool active, Before before, const auto &road) {
        SCOPED_TRACE(::testing::Message() << "active " << active << ", before " << int(before) << ", tool "
                                          << int(road.tool) << (road.drag ? " dragged" : " clicked"));
        TXQDesigner page;
        page.resize(700, 500);
        if (active) {
            page.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        }
        TXQGraphic *first = Draw(page, otRect, {40, 40}, {120, 90});
        TXQGraphic *second = Draw(page, otLabel, {40, 200}, {200, 240});
        ASSERT_TRUE(first && second);
        Key(page, Qt::Key_Escape); // the text's typing ends
        ASSERT_FALSE(page.PropertyEditing());
        switch (before) {
        case Before::Nothing:
            PointerDrag(page.viewport(), {650, 450}, {650, 450});
            break;
        case Before::Clicked:
            PointerDrag(page.viewport(), Centre(second), Centre(second));
            break;
        case Before::HandleDragged: {
            PointerDrag(page.viewport(), Centre(second), Centre(second));
            ASSERT_EQ(page.SelectedObjects().size(), 1);
            const TPoint corner = TXQDesigner::HandlePoint(page.SelectedObjects()[0].handlesRect, 8);
            ASSERT_EQ(page.HandleAt(corner.x(), corner.y()), 8);
            PointerDrag(page.viewport(), corner, corner + QPoint(30, 20));
            break;
        }
        case Before::AllSelected:
            Key(page, Qt::Key_A, Qt::ControlModifier);
            ASSERT_EQ(page.SelectedObjects().size(), 2);
            break;
        case Before::Typing:
            second = Draw(page, otLabel, {300, 40}, {300, 40});
            ASSERT_TRUE(second && page.PropertyEditing());
            break;
        }
        const int count = page.ObjectCount();
        const QPoint at(320, 300);
        TXQGraphic *placed = Draw(page, road.tool, at, road.drag ? at + QPoint(90, 40) : at);
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(QPoint(placed->Left(), placed->Top()), at) << "placed where the pointer was pressed";
        ASSERT_EQ(page.SelectedObjects().size(), 1);
        EXPECT_EQ(page.SelectedObjects()[0].obj, placed);
        if (road.tool == otLabel) {
            // The new text is typed in place; Escape ends the typing and keeps it selected.
            EXPECT_TRUE(page.PropertyEditing());
            Key(page, Qt::Key_Escape);
            EXPECT_FALSE(page.PropertyEditing());
        }
        ASSERT_EQ(page.SelectedObjects().size(), 1);
        EXPECT_EQ(page.SelectedObjects()[0].obj, placed);
        EXPECT_TRUE(page.SelectedObjects()[0].visible) << "its handles show";
        EXPECT_TRUE(placed->Visible());
        // Delete acts on the new object alone.
        Key(page, Qt::Key_Delete);
        EXPECT_EQ(page.ObjectCount(), count) << "the new object is deleted";
        EXPECT_TRUE(page.Objects().contains(first));
        EXPECT_TRUE(page.Objects().contains(second));
        EXPECT_FALSE(page.Objects().contains(placed));
    };
    for (bool active : {true, false})
        for (Before before : befores)
            for (const auto &road : roads)
                place(active, before, road);
}

} // namespace placing_selection_test

namespace placing_selection_test {

// A text typed in place in a window that is not the active one gets no
// focus-out: a press on the page ends its typing, and so does placing an
// object without a press (the main window's tools and drops).
TEST(PagePlacing, TypingEndsOnAPressAndOnAPlacingWithoutTheFocus)
{
    for (bool press : {true, false}) {
        SCOPED_TRACE(press ? "a press" : "a placing");
        TXQDesigner page;
        page.resize(700, 500);
        TXQGraphic *text = Draw(page, otLabel, {40, 40}, {40, 40});
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(page.PropertyEditing());
        ASSERT_FALSE(text->Visible());
        TXQGraphic *placed = nullptr;
        if (press)
            PointerDrag(page.viewport(), {650, 450}, {650, 450});
        else
            placed = page.AddObject(otRect, TRect(300, 300, 360, 340));
        EXPECT_FALSE(page.PropertyEditing());
        EXPECT_TRUE(text->Visible());
        if (!press) {
            ASSERT_EQ(page.SelectedObjects().size(), 1);
            EXPECT_EQ(page.SelectedObjects()[0].obj, placed);
            Key(page, Qt::Key_Delete);
            EXPECT_EQ(page.ObjectCount(), 1);
            EXPECT_TRUE(page.Objects().contains(text));
        }
    }
}

} // namespace placing_selection_test
