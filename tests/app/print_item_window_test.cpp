// The print-item dialog on the real main window: what OK, the sheet change
// and Cancel do to the window's page and document name in both apply modes,
// with the unsaved-work question answered through the modal seam and the
// save going to the real file.
#include "MainWizard.h"
#include "ModalRunner.h"
#include "PrintItemDialog.h"
#include "XQDData.h"
#include "XQDesigner.h"
#include "app_test_helpers.h"
#include "label_sheet_helpers.h"
#include "frm_Main.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using labeltest::Fields;
using labeltest::Sheet;

TEST(PrintItemWindow, OkSheetChangeAndCancelOnTheMainWindowsPage)
{
    enum Step { Ok, SheetThenOk, Cancel };
    struct Case {
        const char *name;
        int applyGubun;
        bool modified;
        int answer;          // to the unsaved-work question (0: none expected)
        const char *saveAs;  // the save dialog's answer; null cancels it
        int sheetAnswer;
        Step step;
        bool closes;         // the dialog ended
        QStringList objects; // on the main page afterwards
        const char *product;
        const char *name_;   // the document name afterwards, in the design folder
        int gubunAfter;
    };
    const std::vector<Case> cases = {
        {"current design", 2, true, 0, nullptr, mrOk, Ok, true, {"(other)", "이름", "주소"}, "LS-3107", "현재.dgf", 2},
        {"new design, cancel", 1, true, mrCancel, nullptr, mrOk, Ok, false, {"(other)"}, "LS-3107", "현재.dgf", 1},
        {"new design, yes, save as cancelled", 1, true, mrYes, nullptr, mrOk, Ok, false, {"(other)"}, "LS-3107",
         "새 디자인.dgf", 1},
        {"new design, yes, saved", 1, true, mrYes, "저장.dgf", mrOk, Ok, true, {"이름", "주소"}, "LS-3107",
         "새 디자인.dgf", 1},
        {"new design, no", 1, true, mrNo, nullptr, mrOk, Ok, true, {"이름", "주소"}, "LS-3107", "새 디자인.dgf", 1},
        {"sheet change, OK", 1, false, 0, nullptr, mrOk, SheetThenOk, true, {"이름", "주소"}, "LS-3208",
         "새 디자인.dgf", 2},
        {"sheet change, cancelled", 2, false, 0, nullptr, mrCancel, SheetThenOk, true, {"(other)", "이름", "주소"},
         "LS-3107", "현재.dgf", 2},
        {"cancel", 2, true, 0, nullptr, mrOk, Cancel, true, {"(other)"}, "LS-3107", "현재.dgf", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTestHome home;
        QTemporaryDir folder;
        ScriptedModalRunner runner;
        ScopedModalRunner scope(runner);
        Tfrm_Main w;
        w.Settings.XQDesignDir = folder.path() + "/";
        int sheetDialogs = 0;
        w.InstallSheetDialog([&] { ++sheetDialogs; return c.sheetAnswer; },
                             [](TXQDesigner *d) { d->ApplySheetRecord(Sheet("LS-3208", 2, 8)); });
        TXQDesigner *d = w.CurrentDesigner();
        d->ApplySheetRecord(Sheet("LS-3107", 3, 7));
        d->CreateToDesigner = true;
        d->CreateObject(otLabel)->SetObjectBounds(d->Sheet().LeftMM() + 2, d->Sheet().TopMM() + 20, 20, 5);
        // Yes works on a design never saved, whose Save is a Save As.
        const QString start = c.answer == mrYes ? "새 디자인.dgf" : "현재.dgf";
        w.Doc().NameDocument(w.Settings.XQDesignDir + start);
        d->SetModified(c.modified);
        runner.messages.clear();
        runner.onMessage = [&](const MessageRequest &) { return c.answer ? c.answer : int(mrOk); };
        runner.onDialog = [&](QDialog &dlg) {
            auto *fd = qobject_cast<QFileDialog *>(&dlg);
            if (!fd || !c.saveAs)
                return int(QDialog::Rejected);
            fd->selectFile(folder.filePath(c.saveAs));
            return int(QDialog::Accepted);
        };

        TMainPlacementLink link(w);
        TfrmSetFieldPos dlg(link, &w);
        dlg.SourceOpen = true;
        dlg.SourceFields = {"선택", "구성원일련번호", "그룹일련번호", "이름", "주소"};
        dlg.ApplyGubun = c.applyGubun;
        dlg.show();
        if (c.step == SheetThenOk) {
            dlg.btnSelectSheet->click();
            EXPECT_EQ(sheetDialogs, 1);
        }
        dlg.btnAddAll->click();
        (c.step == Cancel ? dlg.btnCancel : dlg.btnOK)->click();

        EXPECT_EQ(runner.messages.size(), c.answer ? 1 : 0);
        EXPECT_EQ(!dlg.isVisible(), c.closes);
        TXQDesigner *page = w.CurrentDesigner();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Fields(*page), c.objects);
        EXPECT_EQ(page->Sheet().CodeName, QString(c.product));
        EXPECT_EQ(w.Doc().mstrCurrentDGFFile, w.Settings.XQDesignDir + c.name_);
        EXPECT_EQ(dlg.ApplyGubun, c.gubunAfter);
        if (c.saveAs) {
            EXPECT_TRUE(QFileInfo(folder.filePath(c.saveAs)).size() > 0);
        }
    }
}
