// A text placed by its tool on the real main window is what the next keys act on.
#include "ModalRunner.h"
#include "XQDCustomLabel.h"
#include "XQDesigner.h"
#include "app_test_helpers.h"
#include "frm_Main.h"
#include "label_sheet_helpers.h"
#include "session_job_helpers.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace placing_selection_test {

namespace {

class PlacingSelection : public ::testing::Test {
protected:
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
};

} // namespace

// A text placed by its tool after a handle drag on another text, its typing
// ended by Escape (or not ended at all, when the window is not the active one
// and the keys reach the page): Ctrl+X cuts the new text, and the other stays
// as the drag left it.
TEST_F(PlacingSelection, CtrlXAfterPlacingCutsTheNewTextNotTheOneDraggedBefore)
{
    for (bool active : {true, false})
        for (bool escape : {true, false}) {
            // In an active window the keys go to the open editor: Ctrl+X there cuts typed letters.
            if (active && !escape)
                continue;
            SCOPED_TRACE(::testing::Message() << "active " << active << ", escape " << escape);
            Tfrm_Main w;
            w.InstallSheetDialog([] { return int(mrOk); },
                                 [](TXQDesigner *d) { d->PutSheet(labeltest::Sheet("LS-3107", 3, 7), 1); });
            w.resize(1200, 800);
            w.show();
            if (active)
                ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            w.Commands().Execute("FileNewCmd", w.Action("FileNewCmd"));
            TXQDesigner &d = *w.CurrentDesigner();
            jobtest::Pointer hand(d);
            w.Action("XQLabelCmd")->trigger();
            ASSERT_TRUE(hand.TypeInPlace(QStringLiteral("AAA")));
            ASSERT_EQ(d.ObjectCount(), 1);
            TXQGraphic *other = d.Objects().last();
            hand.SizeTo(other, 30, 12);
            const long double width = other->WidthMM(), height = other->HeightMM();
            w.Action("XQLabelCmd")->trigger();
            ASSERT_EQ(d.ObjectCount(), 2);
            TXQGraphic *placed = d.Objects().last();
            ASSERT_EQ(d.SelectedObjects().size(), 1);
            EXPECT_EQ(d.SelectedObjects()[0].obj, placed);
            // Keys go where the user's keys go: to the focus, else to the window's page.
            auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods) {
                QWidget *to = QApplication::focusWidget();
                QTest::keyClick(to ? to : static_cast<QWidget *>(&d), k, mods);
            };
            if (escape) {
                key(Qt::Key_Escape, Qt::NoModifier);
                EXPECT_FALSE(d.PropertyEditing());
                ASSERT_EQ(d.SelectedObjects().size(), 1);
                EXPECT_EQ(d.SelectedObjects()[0].obj, placed);
                EXPECT_TRUE(d.SelectedObjects()[0].visible) << "the new text shows its handles";
            }
            key(Qt::Key_X, Qt::ControlModifier);
            ASSERT_EQ(d.ObjectCount(), 1) << "Ctrl+X cut nothing";
            EXPECT_EQ(d.Objects()[0], other) << "Ctrl+X cut the text dragged before, not the new one";
            EXPECT_EQ(static_cast<TXQCustomLabel *>(other)->Caption(), QStringLiteral("AAA"));
            EXPECT_EQ(other->WidthMM(), width);
            EXPECT_EQ(other->HeightMM(), height);
            EXPECT_FALSE(d.PropertyEditing());
        }
}

} // namespace placing_selection_test
