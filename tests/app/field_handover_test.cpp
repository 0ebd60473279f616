// The label-design step of the data manager's close for a full data file on
// the real main window: when the sheet is asked for, when the print-item
// dialog follows, and what lands on the page.
#include "DataModule.h"
#include "MainDataLink.h"
#include "ModalRunner.h"
#include "PrintItemDialog.h"
#include "XQDData.h"
#include "XQDesigner.h"
#include "app_test_helpers.h"
#include "label_sheet_helpers.h"
#include "frm_Main.h"

#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using labeltest::Fields;
using labeltest::Sheet;

// Writes a small SQLite database under an .mdb name and returns its path: one group and one
// member, whose group number 1 relies on the first AUTOINCREMENT row getting 1.
QString MakeMembers(const QString &folder)
{
    const QString file = folder + "/members.mdb";
    {
        // The inner block ends the lives of db and q before removeDatabase runs; Qt must not have
        // a connection removed while an object still uses it.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "make-handover");
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec("CREATE TABLE 그룹 (그룹일련번호 INTEGER PRIMARY KEY AUTOINCREMENT, 그룹이름 TEXT)"));
        // Of these five columns the print-item dialog is expected to list two, 이름 and 주소.
        EXPECT_TRUE(q.exec("CREATE TABLE 구성원 (선택 BOOLEAN DEFAULT 0, 구성원일련번호 INTEGER PRIMARY KEY "
                           "AUTOINCREMENT, 그룹일련번호 INTEGER, 이름 TEXT, 주소 TEXT)"));
        EXPECT_TRUE(q.exec("INSERT INTO 그룹 (그룹이름) VALUES ('친구')"));
        EXPECT_TRUE(q.exec("INSERT INTO 구성원 (그룹일련번호, 이름, 주소) VALUES (1, '김철수', '서울')"));
    }
    QSqlDatabase::removeDatabase("make-handover");
    return file;
}

} // namespace

TEST(FieldHandOver, SheetThenPrintItemDialogByOutlineAndTarget)
{
    // The first three members are the inputs of a run, the others what is expected of it.
    struct Case {
        bool outlineShown, newDesign;
        int sheetAnswer;
        int sheetDialogs;     // how often the sheet was asked for
        bool placement;       // the print-item dialog was shown
        int applyGubun;       // as the dialog ended
        QStringList objects;  // on the page afterwards
        const char *product;  // the page's product afterwards
    };
    // With an outline shown, only a new design asks for a sheet; without one, it is asked for
    // either way. Cancelling keeps the product, LS-3107 or none, and skips the print-item dialog.
    // The eighth combination, a shown outline, no new design and mrCancel, is left out because the
    // answer is never read there. "(other)" is the label placed before the hand-over, which stays
    // in every row.
    const std::vector<Case> cases = {
        {true, false, mrOk, 0, true, 2, {"(other)", "이름", "주소"}, "LS-3107"},
        {true, true, mrOk, 1, true, 2, {"(other)", "이름", "주소"}, "LS-3208"},
        {true, true, mrCancel, 1, false, 0, {"(other)"}, "LS-3107"},
        {false, false, mrOk, 1, true, 2, {"(other)", "이름", "주소"}, "LS-3208"},
        {false, false, mrCancel, 1, false, 0, {"(other)"}, ""},
        {false, true, mrOk, 1, true, 2, {"(other)", "이름", "주소"}, "LS-3208"},
        {false, true, mrCancel, 1, false, 0, {"(other)"}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("outline %1, new %2, sheet %3")
                         .arg(c.outlineShown)
                         .arg(c.newDesign)
                         .arg(c.sheetAnswer)
                         .toStdString());
        ScopedTestHome home;
        ScriptedModalRunner runner;
        ScopedModalRunner scope(runner);
        // Declared before dm, so the folder outlives the data module that has a file open in it.
        QTemporaryDir base;
        TfrmDM dm{TCatalogueFolders{base.path(), base.path(), base.path()}};
        TfrmDM *old = frmDM;
        frmDM = &dm;
        ASSERT_TRUE(dm.BindMergeFile(MakeMembers(base.path()), DataModeData));
        // The data module has no catalogue here; its complaint is not the test's.
        runner.messages.clear();
        int placements = 0, gubun = 0;
        // Plays the user during the hand-over: the print-item dialog gets all fields and OK, and
        // any other dialog is rejected.
        runner.onDialog = [&](QDialog &d) {
            auto *dlg = dynamic_cast<TfrmSetFieldPos *>(&d);
            if (!dlg)
                return int(QDialog::Rejected);
            ++placements;
            dlg->show();
            EXPECT_EQ(dlg->lstAllField->count(), 2);
            dlg->btnAddAll->click();
            dlg->btnOK->click();
            gubun = dlg->ApplyGubun;
            return dlg->result();
        };
        {
            Tfrm_Main w;
            int sheetDialogs = 0;
            // The answer is a landscape label: the page made for it takes
            // the second printer slot's offsets.
            w.Settings.XQPrinter1_LeftMargin = 1.25L;
            w.Settings.XQPrinter1_TopMargin = 2.5L;
            // All four margins differ, so a mix-up of slots, or of left and top, would fail the
            // checks for 3.75 and 5.0.
            w.Settings.XQPrinter2_LeftMargin = 3.75L;
            w.Settings.XQPrinter2_TopMargin = 5.0L;
            // The first callable stands for the dialog and counts its calls; the second puts the
            // chosen sheet on the page. LS-3208 differs from the LS-3107 set below, so the product
            // name shows which sheet the page ended with.
            w.InstallSheetDialog([&] { ++sheetDialogs; return c.sheetAnswer; },
                                 [](TXQDesigner *d) {
                                     TSheetRecord r = Sheet("LS-3208", 2, 8);
                                     r.PrinterOrientation = 1;
                                     d->ApplySheetRecord(r);
                                 });
            TXQDesigner *d = w.CurrentDesigner();
            if (c.outlineShown)
                d->ApplySheetRecord(Sheet("LS-3107", 3, 7));
            d->CreateToDesigner = true;
            d->CreateObject(otLabel)->SetObjectBounds(d->Sheet().LeftMM() + 2, d->Sheet().TopMM() + 20, 20, 5);
            // Placing the label must not count as an unsaved change when the hand-over starts.
            d->SetModified(false);
            // True is expected even where the sheet is cancelled.
            EXPECT_TRUE(w.DataManagerLink().LabelDesignHandOver(w.Doc().mnCurrDesigner, false, c.newDesign));
            EXPECT_EQ(sheetDialogs, c.sheetDialogs);
            EXPECT_EQ(placements, c.placement ? 1 : 0);
            if (c.placement) {
                EXPECT_EQ(gubun, c.applyGubun);
                EXPECT_FALSE(w.Doc().mstrCurrentDGFFile.isEmpty());
            }
            // Asked for again instead of reusing d, as the hand-over may leave another page
            // current.
            TXQDesigner *page = w.CurrentDesigner();
            EXPECT_EQ(Fields(*page), c.objects);
            EXPECT_EQ(page->Sheet().CodeName, QString(c.product));
            // Holds for three rows; the first also has mrOk, but its sheet is never asked for, so
            // no landscape page is made.
            if (c.sheetAnswer == mrOk && c.sheetDialogs == 1) {
                EXPECT_EQ(page->PrinterOrientation(), 1);
                EXPECT_EQ(double(page->PrintSettings().LeftMargin), 3.75);
                EXPECT_EQ(double(page->PrintSettings().TopMargin), 5.0);
            }
            // Messages are tolerated only where no print-item dialog was due.
            EXPECT_TRUE(runner.messages.isEmpty() || !c.placement);
        }
        // The window is gone by now. The file is closed before its folder is removed, and the
        // global pointer is restored before dm ends with this pass.
        dm.connData1.Close();
        frmDM = old;
    }
}
