// The print-item dialog over a double of the main window: where the placed
// fields go on OK in both apply modes, the unsaved-work question, the sheet
// change and Cancel.
#include "PrintItemDialog.h"
#include "placement_helpers.h"

#include "ModalRunner.h"
#include "XQDData.h"
#include "XQDesigner.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace placementtest;

namespace {


// The order of the members matters: scope takes runner and dlg takes main by reference, and
// members are destroyed in reverse, so the dialog goes first and the main window double last.
struct Dialog {
    FakeMain main;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    std::unique_ptr<TfrmSetFieldPos> dlg;

    explicit Dialog(int applyGubun)
    {
        // A drawn object the current design already holds.
        main.page->CreateToDesigner = true;
        main.page->CreateObject(otLabel)->SetObjectBounds(main.page->Sheet().LeftMM() + 2,
                                                          main.page->Sheet().TopMM() + 20, 20, 5);
        // Unsaved work: without this flag the cases that expect the save question would have
        // nothing to ask about.
        main.page->SetModified(true);
        dlg = std::make_unique<TfrmSetFieldPos>(main);
        dlg->SourceOpen = true;
        // The first three are the table's own columns and are not offered; only 이름 and 주소 reach
        // the list.
        dlg->SourceFields = {"선택", "구성원일련번호", "그룹일련번호", "이름", "주소"};
        // 1 puts the fields into a new design, 2 into the current one, and -1 leaves the choice to
        // the radio buttons.
        dlg->ApplyGubun = applyGubun;
        dlg->show();
    }
};

} // namespace

TEST(PrintItemDialog, ShowOffersTheFieldsOnACopyOfTheLabel)
{
    Dialog t(2);
    TfrmSetFieldPos &d = *t.dlg;
    EXPECT_EQ(d.windowTitle(), QString("인쇄 항목 선택"));
    EXPECT_EQ(d.size(), QSize(587, 428));
    // With the mode given by the caller there is nothing to choose.
    EXPECT_FALSE(d.grpApply->isVisible());
    ASSERT_EQ(d.lstAllField->count(), 2);
    EXPECT_EQ(d.lstAllField->currentRow(), 0);
    EXPECT_EQ(d.DesignerField->Sheet().CodeName, QString("LS-3107"));
    EXPECT_TRUE(d.btnAddOne->isEnabled());
    EXPECT_FALSE(d.btnDeleteOne->isEnabled());
    // OK waits until a field has been placed; btnAddAll below enables it.
    EXPECT_FALSE(d.btnOK->isEnabled());
    d.btnAddAll->click();
    EXPECT_EQ(Fields(*d.DesignerField), (QStringList{"이름", "주소"}));
    EXPECT_TRUE(d.btnOK->isEnabled());
}

TEST(PrintItemDialog, OkIntoTheCurrentDesignAddsToItsObjectsAndKeepsItsName)
{
    Dialog t(2);
    t.dlg->btnAddAll->click();
    t.dlg->btnOK->click();
    EXPECT_EQ(t.dlg->result(), mrOk);
    // "(other)" is the label drawn by the set-up: it stays, and the fields come after it.
    EXPECT_EQ(Fields(*t.main.page), (QStringList{"(other)", "이름", "주소"}));
    EXPECT_EQ(t.main.name, QString("/tmp/현재.dgf"));
    EXPECT_TRUE(t.runner.messages.isEmpty());
    // This entry comes when the dialog closes, not from pasting: the Cancel test logs it too,
    // while dialogs still open have not logged it.
    EXPECT_EQ(t.main.log, QStringList{"new from wizard 1"});
}

TEST(PrintItemDialog, OkIntoANewDesignAsksAboutUnsavedWork)
{
    struct Case {
        const char *name;
        int answer;     // 1 Yes, 2 No, 3 Cancel
        // Whether the double's save succeeds; it matters only where the answer is Yes.
        bool saves;
        bool replaced;
        QStringList log;
    };
    const std::vector<Case> cases = {
        {"cancel", mrCancel, true, false, {}},
        {"yes with a cancelled save", mrYes, false, false, {"save"}},
        {"yes with a save", mrYes, true, true, {"save", "clear name", "new from wizard 1"}},
        {"no", mrNo, true, true, {"clear name", "new from wizard 1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Dialog t(1);
        t.main.saves = c.saves;
        t.runner.onMessage = [&](const MessageRequest &) { return c.answer; };
        t.dlg->btnAddAll->click();
        t.dlg->btnOK->click();
        // Stops before messages[0] is read from an empty list, and makes sure the question came
        // only once.
        ASSERT_EQ(t.runner.messages.size(), 1);
        EXPECT_EQ(t.runner.messages[0].text,
                  QString("작업중이던 디자인파일이 변경된 후 저장되지 않았습니다.\r\n먼저 저장하시겠습니까?"));
        EXPECT_EQ(t.main.log, c.log);
        if (c.replaced) {
            EXPECT_EQ(t.dlg->result(), mrOk);
            // The label is gone because the page was replaced, not added to.
            EXPECT_EQ(Fields(*t.main.page), (QStringList{"이름", "주소"}));
            EXPECT_EQ(t.main.name, QString("/tmp/새 디자인.dgf"));
            // The new page keeps the label sheet that the dialog was showing.
            EXPECT_EQ(t.main.page->Sheet().CodeName, QString("LS-3107"));
            EXPECT_TRUE(t.main.page->Sheet().Visible());
        } else {
            // A refusal returns the user to the open dialog, with design and file name untouched.
            EXPECT_TRUE(t.dlg->isVisible());
            EXPECT_EQ(Fields(*t.main.page), QStringList{"(other)"});
            EXPECT_EQ(t.main.name, QString("/tmp/현재.dgf"));
        }
    }
}

TEST(PrintItemDialog, UndecidedModeFollowsTheCopiedChoice)
{
    for (bool newDesign : {true, false}) {
        Dialog t(-1);
        // Needed by the new-design round only, where the modified page raises the save question.
        t.runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
        (newDesign ? t.dlg->rbNewDesign : t.dlg->rbCurrentDesign)->setChecked(true);
        t.dlg->btnAddAll->click();
        t.dlg->btnOK->click();
        // OK turns the undecided -1 into the mode of the marked button.
        EXPECT_EQ(t.dlg->ApplyGubun, newDesign ? 1 : 2);
        EXPECT_EQ(Fields(*t.main.page).contains("(other)"), !newDesign);
    }
}

TEST(PrintItemDialog, SheetChangeAppliesTheProductOnOkOnly)
{
    {
        SCOPED_TRACE("OK on a named new design");
        Dialog t(1);
        t.runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
        t.dlg->btnSelectSheet->click();
        // The sheet is chosen first; only then is the old design closed, a new one started and the
        // product applied to it.
        EXPECT_EQ(t.main.log, (QStringList{"sheet dialog", "close", "restart", "apply sheet"}));
        // The new design now exists, so the mode moves from 1 to 2. Left at 1, OK would start yet
        // another design and could ask about saving again.
        EXPECT_EQ(t.dlg->ApplyGubun, 2);
        EXPECT_EQ(t.dlg->DesignerField->Sheet().CodeName, QString("LS-3208"));
        EXPECT_EQ(t.dlg->DesignerField->SheetInfo().LabelCols, 8);
        // The fields now go onto the fresh page and nothing is asked again.
        t.dlg->btnAddAll->click();
        t.dlg->btnOK->click();
        // No "(other)": the sheet change already left the old label behind.
        EXPECT_EQ(Fields(*t.main.page), (QStringList{"이름", "주소"}));
        EXPECT_EQ(t.runner.messages.size(), 1);
    }
    {
        SCOPED_TRACE("sheet dialog cancelled");
        Dialog t(2);
        t.main.sheetAnswer = mrCancel;
        t.dlg->btnSelectSheet->click();
        // A cancelled sheet dialog stops everything after it: no close, no restart, no sheet
        // applied.
        EXPECT_EQ(t.main.log, QStringList{"sheet dialog"});
        EXPECT_EQ(t.dlg->DesignerField->Sheet().CodeName, QString("LS-3107"));
        EXPECT_EQ(Fields(*t.main.page), QStringList{"(other)"});
    }
    {
        SCOPED_TRACE("cancel in the save question restores the undecided mode");
        Dialog t(-1);
        t.runner.onMessage = [](const MessageRequest &) { return int(mrCancel); };
        t.dlg->btnSelectSheet->click();
        // The mode must return to -1, or a later OK would no longer follow the radio buttons.
        EXPECT_EQ(t.dlg->ApplyGubun, -1);
        // The save question comes before the sheet dialog, so Cancel there means that dialog never
        // opens.
        EXPECT_TRUE(t.main.log.isEmpty());
    }
}

TEST(PrintItemDialog, CancelPastesNothing)
{
    Dialog t(2);
    t.dlg->btnAddAll->click();
    t.dlg->btnCancel->click();
    EXPECT_EQ(t.dlg->result(), mrCancel);
    // The fields were placed on the dialog's own copy, so the main page still holds only its
    // label.
    EXPECT_EQ(Fields(*t.main.page), QStringList{"(other)"});
    EXPECT_EQ(t.main.log, QStringList{"new from wizard 1"});
}
