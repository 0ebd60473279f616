// Undos on a saved page count it as changed exactly when its objects come
// back as other bytes than they were saved with: undos back past a save to
// the objects it wrote leave the page saved, and the others mark it changed.
#include "XQDesignDocument.h"
#include "XQEditService.h"
#include "designer_test_helpers.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

QByteArray ObjectBytes(TXQDesigner &page)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    page.SaveAllObjectToStream(b);
    return b.data();
}

} // namespace

TEST(UndoSavedMark, UndosBackToTheSavedObjectsLeaveThePageSaved)
{
    const auto place = [](TXQDesigner &p) { PlaceRect(p, TRect(40, 40, 121, 93)); };
    const auto remove = [](TXQDesigner &p) {
        p.SelectAll();
        p.KeyDown(Qt::Key_Delete, Qt::NoModifier);
    };
    const struct {
        const char *name;
        // Done before the save, then after it.
        std::function<void(TXQDesigner &)> before, after;
        // The marks after each undo that follows.
        std::vector<bool> marks;
    } rows[] = {
        // Placed and taken away before the save: the first undo brings the
        // box back, the second takes it away again, as it was saved.
        {"placed and taken away, then saved",
         [&](TXQDesigner &p) {
             place(p);
             remove(p);
         },
         {}, {true, false}},
        // Placed before the save: undoing it changes the page.
        {"placed, then saved", place, {}, {true}},
        // Moved by key after the save, then another placed: undoing the
        // placing leaves the move.
        {"saved, moved and placed", place,
         [&](TXQDesigner &p) {
             p.SelectAll();
             p.KeyDown(Qt::Key_Right, Qt::ControlModifier);
             PlaceRect(p, TRect(150, 61, 203, 100));
         },
         {true}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        TXQDesigner page;
        page.show();
        page.resize(600, 400);
        page.PutSheet(labeltest::A4Labels3x7("LT3021"), 1);
        page.Edits().SetMaxUndoLevel(100);
        page.Edits().ClearUndo();
        if (r.before)
            r.before(page);
        page.SetModified(false);
        const QByteArray saved = ObjectBytes(page);
        if (r.after)
            r.after(page);
        for (const bool mark : r.marks) {
            page.Undo();
            EXPECT_EQ(page.Modified(), mark);
            EXPECT_EQ(ObjectBytes(page) != saved, mark);
        }
    }
}
