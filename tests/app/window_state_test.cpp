// The main window's state around its start, its views and its keys, driven
// as the user drives it: a default sheet at start, the line under the page
// after a preview, the data window and its splitter, the menu bar's keys and
// the folders a start touches.
#include "DataModule.h"
#include "MainDocument.h"
#include "MainSheetCommands.h"
#include "ModalRunner.h"
#include "XQDesigner.h"
#include "app_test_helpers.h"
#include "frm_Main.h"
#include "sheet_record_helpers.h"
#include "frm_SelectSheet.h"
#include "settings_store_helpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <map>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace window_state_test {

namespace {

using storetest::Store;

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The names of the window's enabled commands.
QStringList EnabledCommands(Tfrm_Main &w)
{
    QStringList names;
    for (QAction *a : w.Commands().Actions())
        if (a->isEnabled())
            names << a->objectName();
    names.sort();
    return names;
}

// The sheet catalogue the build made, in a folder of the test's own.
struct Catalogue {
    QTemporaryDir base;
    std::unique_ptr<TfrmDM> dm;
    Catalogue()
    {
        const QString built = QFileInfo(QStringLiteral(PLAKATO8_EXE)).absolutePath() + "/Lumitra/Plakato8/Lumitra.mdb";
        EXPECT_TRUE(QFile::copy(built, base.filePath("Lumitra.mdb")));
        dm = std::make_unique<TfrmDM>(TCatalogueFolders{base.path(), base.path(), base.path()});
        EXPECT_FALSE(dm->TerminateRequested());
    }
};

class WindowStateTest : public ::testing::Test {
protected:
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};

    // New with an A4 sheet of 3 x 7 labels, as the sheet dialog hands it over.
    static void NewA4(Tfrm_Main &w)
    {
        w.InstallSheetDialog([] { return int(mrOk); }, [](TXQDesigner *d) { d->PutSheet(A4Labels3x7(), 1); });
        w.Commands().Execute("FileNewCmd", w.Action("FileNewCmd"));
        ASSERT_TRUE(w.CurrentPageShowsOutline());
    }
};

// A merge-data file of three members.
QString MakeMembers(const QString &folder)
{
    const QString file = folder + "/members.mdb";
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "window-members");
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec("CREATE TABLE \"그룹\" (\"그룹일련번호\" INTEGER PRIMARY KEY AUTOINCREMENT, \"그룹이름\" TEXT)"));
        EXPECT_TRUE(q.exec("CREATE TABLE \"구성원\" (\"선택\" BOOLEAN DEFAULT 0, \"구성원일련번호\" INTEGER PRIMARY KEY "
                           "AUTOINCREMENT, \"그룹일련번호\" INTEGER, \"이름\" TEXT)"));
        for (const char *name : {"김철수", "이영희", "박민수"})
            EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO \"구성원\" (\"그룹일련번호\", \"이름\") VALUES (1, '%1')")
                                   .arg(QString::fromUtf8(name))));
    }
    QSqlDatabase::removeDatabase("window-members");
    return file;
}

} // namespace

// A default sheet in the settings: the start opens the same document as
// "새로 만들기" with that sheet does, named, with the same commands offered.
TEST_F(WindowStateTest, StartWithADefaultSheetOpensTheDocumentAsNewDoes)
{
    Catalogue catalogue;
    Store("DefaultSheetComp", "Lumitra");
    Store("DefaultSheetType", "주소용라벨");
    Store("DefaultSheetCode", "LT3021");

    Tfrm_Main started;
    InstallSheetSelection(started, *catalogue.dm);
    started.show();
    Settle();
    ASSERT_EQ(started.LastStartupChoice(), TStartupChoice::ApplyDefaultSheet);
    ASSERT_TRUE(started.CurrentPageShowsOutline());
    EXPECT_EQ(started.CurrentDesigner()->Sheet().CodeName, "LT3021");
    EXPECT_EQ(started.windowTitle(), QString("Lumitra Plakato 8 [새 디자인.dgf]"));
    EXPECT_EQ(QFileInfo(started.Doc().mstrCurrentDGFFile).absoluteFilePath(),
              QDir(started.Settings.XQDesignDir).absoluteFilePath("새 디자인.dgf"));
    EXPECT_TRUE(runner.messages.isEmpty());

    // The same product through "새로 만들기" on a window without a default sheet.
    Store("DefaultSheetComp", "");
    Tfrm_Main fresh;
    Tfrm_SelectSheet *sheets = InstallSheetSelection(fresh, *catalogue.dm);
    ASSERT_TRUE(sheets->LocateSheet("Lumitra", "주소용라벨", "LT3021"));
    fresh.InstallSheetDialog([] { return int(mrOk); }, [sheets](TXQDesigner *d) { sheets->SetSheetToDesign(d); });
    fresh.Commands().Execute("FileNewCmd", fresh.Action("FileNewCmd"));
    ASSERT_TRUE(fresh.CurrentPageShowsOutline());

    EXPECT_EQ(EnabledCommands(started), EnabledCommands(fresh));
    for (const char *tool : {"XQRectCmd", "XQLabelCmd", "XQCircleCmd", "XQLineCmd"})
        EXPECT_TRUE(started.Action(tool)->isEnabled()) << tool;
    for (const char *file : {"FileCloseCmd", "FileSaveAsCmd", "FilePrnPreviewCmd", "FilePrnRange", "FileSheetChangeCmd"})
        EXPECT_TRUE(started.Action(file)->isEnabled()) << file;
    EXPECT_EQ(started.lblShowLabelInfo->text(), fresh.lblShowLabelInfo->text());
    EXPECT_FALSE(started.lblShowLabelInfo->text().isEmpty());
    // A tool placed at once, as after New.
    started.Commands().Execute("XQRectCmd", started.Action("XQRectCmd"));
    EXPECT_EQ(started.CurrentDesigner()->ObjectCount(), 1);
}

// A preview of a page without merge data leaves the sheet's line under the page.
// At start the product dialog is built only once the window has been painted,
// yet before the start's request, whatever the request is; the window shows
// "새로 만들기" offered from its first paint on.
TEST_F(WindowStateTest, StartBuildsTheProductDialogAfterTheFirstPaintAndBeforeItsRequest)
{
    Catalogue catalogue;
    for (const bool defaultSheet : {false, true}) {
        SCOPED_TRACE(defaultSheet ? "default sheet" : "nothing asked");
        ScopedTestHome own;
        Store("ShowMOVNoticeWindow", "0");
        Store("ShowSelectSheetWindow", "0");
        Store("DefaultSheetComp", defaultSheet ? "Lumitra" : "");
        Store("DefaultSheetType", "주소용라벨");
        Store("DefaultSheetCode", "LT3021");
        Tfrm_Main w;
        InstallSheetSelectionAfterFirstPaint(w, *catalogue.dm);
        struct FirstPaint : QObject {
            int paints = 0;
            bool dialogAtFirstPaint = false;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint && paints++ == 0)
                    dialogAtFirstPaint = frm_SelectSheet != nullptr;
                return false;
            }
        } painted;
        w.installEventFilter(&painted);
        EXPECT_TRUE(w.Action("FileNewCmd")->isEnabled());
        EXPECT_EQ(frm_SelectSheet, nullptr);
        w.show();
        Settle();
        ASSERT_GT(painted.paints, 0);
        EXPECT_FALSE(painted.dialogAtFirstPaint);
        ASSERT_NE(frm_SelectSheet, nullptr);
        EXPECT_EQ(frm_SelectSheet->parent(), &w);
        EXPECT_EQ(w.LastStartupChoice(), defaultSheet ? TStartupChoice::ApplyDefaultSheet : TStartupChoice::Nothing);
        EXPECT_EQ(w.CurrentPageShowsOutline(), defaultSheet);
    }
    EXPECT_EQ(frm_SelectSheet, nullptr); // went with its window
}

TEST_F(WindowStateTest, PreviewWithoutMergeDataKeepsTheLabelInformation)
{
    Tfrm_Main w;
    NewA4(w);
    const QString info = w.lblShowLabelInfo->text();
    ASSERT_TRUE(info.contains("LS-3107")) << info.toStdString();
    int previews = 0;
    runner.onDialog = [&](QDialog &dlg) {
        previews += dlg.objectName() == QLatin1String("frmPrnPreview");
        return int(QDialog::Rejected);
    };
    w.Commands().Execute("FilePrnPreviewCmd", &w);
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(w.lblShowLabelInfo->text(), info);
    w.Commands().Execute("FilePrnPreviewCmd", &w);
    EXPECT_EQ(w.lblShowLabelInfo->text(), info);
}

// A bound page: the data window switched off and on brings back the grid with
// its splitter, the sheet section of the function panel folds away, and the
// sample designs are not offered while the members are open.
TEST_F(WindowStateTest, BoundPageDataWindowSplitterPanelAndSampleCommand)
{
    QTemporaryDir dataDir;
    TfrmDM dm{TCatalogueFolders{dataDir.path(), dataDir.path(), dataDir.path()}};
    TfrmDM *const oldDm = frmDM;
    frmDM = &dm;
    struct Restore {
        TfrmDM *old;
        ~Restore() { frmDM = old; }
    } restore{oldDm};
    runner.messages.clear();

    Tfrm_Main w;
    NewA4(w);
    // Connected after New, which starts a design without merge data.
    const QString members = MakeMembers(dataDir.path());
    ASSERT_TRUE(dm.BindMergeFile(members, DataModeData));
    w.Commands().Bind("FileSampleDesignCmd", [](QObject *) {});
    emit w.mnuFile->aboutToShow();
    EXPECT_TRUE(w.Action("FileSampleDesignCmd")->isEnabled());
    ASSERT_TRUE(w.pnLeft1->IsOpen(TLeftFunctionPanel::LabelSheet));

    w.OpenActiveMember(0, 0, QString());
    w.BindPage(w.Doc().mnCurrDesigner);
    w.SetDataBtnEnabled();
    ASSERT_TRUE(w.MemberTableOpen());
    EXPECT_FALSE(w.dgActiveMember->isHidden());
    EXPECT_FALSE(w.spActiveMember->isHidden());
    EXPECT_FALSE(w.pnLeft1->IsOpen(TLeftFunctionPanel::LabelSheet));

    w.Action("ViewDataCmd")->trigger();
    EXPECT_TRUE(w.dgActiveMember->isHidden());
    EXPECT_TRUE(w.spActiveMember->isHidden());
    w.Action("ViewDataCmd")->trigger();
    EXPECT_FALSE(w.dgActiveMember->isHidden());
    EXPECT_FALSE(w.spActiveMember->isHidden());

    emit w.mnuFile->aboutToShow();
    EXPECT_FALSE(w.Action("FileSampleDesignCmd")->isEnabled());
    w.Action("DataCloseCmd")->trigger();
    emit w.mnuFile->aboutToShow();
    EXPECT_TRUE(w.Action("FileSampleDesignCmd")->isEnabled());
}

// Alt and the underlined letter open each menu of the menu bar; no button of
// the window takes a menu's letter for itself.
TEST_F(WindowStateTest, AltWithAMenusLetterOpensThatMenu)
{
    Tfrm_Main w;
    NewA4(w);
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    Settle();
    const std::map<Qt::Key, const char *> menus = {
        {Qt::Key_F, "mnuFile"},   {Qt::Key_E, "mnuEdit"},  {Qt::Key_V, "mnuView"}, {Qt::Key_I, "mnuInsert"},
        {Qt::Key_O, "mnuFormat"}, {Qt::Key_M, "mnuImage"}, {Qt::Key_D, "mnuData"}, {Qt::Key_H, "mnuHelp"},
    };
    for (const auto &[key, name] : menus) {
        auto *menu = w.findChild<QMenu *>(QString::fromLatin1(name));
        ASSERT_NE(menu, nullptr) << name;
        QTest::keyClick(w.CurrentDesigner(), key, Qt::AltModifier);
        Settle();
        EXPECT_TRUE(menu->isVisible()) << name;
        menu->hide();
        Settle();
    }
}

// The configured temp folder is the user's own: a start leaves its rights as
// they are, and keeps the work of the run in a private folder of its own.
TEST_F(WindowStateTest, StartLeavesTheConfiguredTempFolderAlone)
{
    const QString configured = home.path() + "/Documents/Lumitra/Plakato8/Temp/";
    ASSERT_TRUE(QDir().mkpath(configured));
    const QFile::Permissions shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                      | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(configured, shared));
    Store("7TempDir", configured);

    Tfrm_Main w;
    ASSERT_EQ(QDir(w.Settings.XQTempDir).absolutePath(), QDir(configured).absolutePath());
    EXPECT_EQ(QFileInfo(configured).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), shared);
    const QString run = w.XQTempDir();
    ASSERT_TRUE(QFileInfo(run).isDir());
    EXPECT_EQ(QFileInfo(run).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                               QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
}

}  // namespace window_state_test
