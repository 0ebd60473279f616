// The main job from a fresh start, on the real main window: nothing but what
// the build installs beside the program and a new home folder. A merge-data
// file made and the address-book workbook imported through the data manager,
// handed over to the design, printed through the preview window onto a PDF
// and read back; folder settings with and without their final separator; the
// hand-over's new design, the import page's folders and the edit commands
// without a document; and the causes every failed creation or conversion
// names.
#include "merge_run_helpers.h"

#include "PathJoin.h"
#include "Registry.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace mergerun;

namespace {

class FreshStart : public MergeRun {
protected:
    QString DataFolder() const { return home.path() + "/Documents/Lumitra/AppData/Data"; }
};

} // namespace

TEST_F(FreshStart, AddressBookImportedHandedOverAndPrintedOnce)
{
    Start(false);
    // The base folder the start made holds no template: the build's is used.
    ASSERT_FALSE(QFileInfo::exists(QDir(w->Settings.XQBaseDir).filePath("empty.mdb")));
    NewDesign();
    const QString target = JoinPath(w->Settings.XQDataDir, "e2emembers.mdb");
    EXPECT_EQ(target, DataFolder() + "/e2emembers.mdb");
    ImportAndHandOver(target, false);
    ASSERT_EQ(placements, 1);
    EXPECT_FALSE(QFileInfo::exists(DataFolder() + "e2emembers.mdb"));
    ASSERT_TRUE(w->MemberTableOpen());
    ASSERT_NE(BarcodeBoundToPostNo(), nullptr);
    ExpectEveryMemberOnce(PrintThroughTheWindow("e2e.pdf"));
}

// "쉬운 주소 자료 만들기" on a fresh start makes its file in the data folder.
TEST_F(FreshStart, EasyAddressFileIsMadeInTheDataFolder)
{
    Start(false);
    onDataManager = [](TfrmDataManager &m) {
        m.MenuClick(QStringLiteral("lbmLM1_1"));
        m.txtDBFileName1_1->setText(QStringLiteral("e2emembers"));
        m.btnCreateSimpleDB1_1->click();
        EXPECT_TRUE(m.mbOpenedDB());
        return int(QDialog::Rejected);
    };
    w->Commands().Execute("DataCreateOpenCmd", w->Action("DataCreateOpenCmd"));
    EXPECT_FALSE(Messages().contains("자료파일을 만들 수 없습니다.")) << Messages().join('|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(DataFolder() + "/e2emembers.mdb"));
    EXPECT_FALSE(QFileInfo::exists(DataFolder() + "e2emembers.mdb"));
}

// With no template anywhere, creating and converting say why, and name no
// other file.
TEST_F(FreshStart, EveryFailedCreationOrConversionSaysItsCause)
{
    // A program folder with the catalogue only.
    QTemporaryDir program;
    ASSERT_TRUE(QDir().mkpath(program.filePath("Lumitra/Plakato8")));
    ASSERT_TRUE(QFile::copy(ShippedFolder() + "Lumitra.mdb", program.filePath("Lumitra/Plakato8/Lumitra.mdb")));
    RegisterBarcodeObjectKinds();
    dm = std::make_unique<TfrmDM>(TCatalogueFolders{QString(), QString(), program.path()});
    ASSERT_TRUE(dm->connLumitra.Connected());
    frmDM = dm.get();
    w = std::make_unique<Tfrm_Main>();
    frm_Main = w.get();
    dm->MainWindow = w.get();
    InstallSheetSelection(*w, *dm);
    runner.onDialog = [this](QDialog &dlg) { return Answer(dlg); };
    runner.onMessage = [](const MessageRequest &m) { return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrYes); };
    const QString cause = "자료파일의 틀인 'empty.mdb' 파일을 찾을 수 없습니다.";

    // "쉬운 주소 자료 만들기".
    runner.messages.clear();
    onDataManager = [](TfrmDataManager &m) {
        m.MenuClick(QStringLiteral("lbmLM1_1"));
        m.txtDBFileName1_1->setText(QStringLiteral("members"));
        m.btnCreateSimpleDB1_1->click();
        return int(QDialog::Rejected);
    };
    w->Commands().Execute("DataCreateOpenCmd", w->Action("DataCreateOpenCmd"));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith("자료파일을 만들 수 없습니다.\r" + cause)) << Messages()[0].toStdString();
    EXPECT_TRUE(Messages()[0].contains(program.filePath("Lumitra/Plakato8"))) << Messages()[0].toStdString();

    // The import page's "파일변환".
    runner.messages.clear();
    const QString target = JoinPath(w->Settings.XQDataDir, "주소록_주소록.mdb");
    onDataManager = [this, target](TfrmDataManager &m) {
        openFile = Workbook();
        saveFile = target;
        m.MenuClick(QStringLiteral("lbmLM1_6"));
        m.btnFileConvert1_6->click();
        EXPECT_FALSE(m.mbOpenedDB());
        return int(QDialog::Rejected);
    };
    w->Commands().Execute("DataCreateOpenCmd", w->Action("DataCreateOpenCmd"));
    ASSERT_EQ(Messages().size(), 1) << Messages().join('|').toStdString();
    EXPECT_TRUE(Messages()[0].startsWith("'" + target + "' 파일을 만들 수 없습니다.\r" + cause))
        << Messages()[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));

    // "파일변환" before any file was opened.
    runner.messages.clear();
    onDataManager = [](TfrmDataManager &m) {
        m.btnFileConvert1_6->click();
        return int(QDialog::Rejected);
    };
    w->Commands().Execute("DataCreateOpenCmd", w->Action("DataCreateOpenCmd"));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith("변환할 원본파일이 없습니다.")) << Messages()[0].toStdString();

    // "자료마법사": the workbook exists; the failed conversion names its cause,
    // and the wizard goes back to its source rather than call the workbook missing.
    runner.messages.clear();
    openFile = Workbook();
    saveFile = JoinPath(w->Settings.XQDataDir, "마법사.mdb");
    int wizardRuns = 0;
    runner.onDialog = [&](QDialog &dlg) {
        if (auto *wizard = dynamic_cast<TfrmWizardData *>(&dlg)) {
            ++wizardRuns;
            wizard->show();
            wizard->btnNext->click();
            EXPECT_TRUE(wizard->pnOne->isVisible());
            EXPECT_TRUE(wizard->btnNext->isEnabled());
            return int(QDialog::Rejected);
        }
        return Answer(dlg);
    };
    sheetAction = DataWizard;
    w->Commands().Execute("FileNewCmd", w->Action("FileNewCmd"));
    ASSERT_EQ(wizardRuns, 1);
    const QStringList texts = Messages();
    ASSERT_EQ(texts.size(), 2) << texts.join('|').toStdString();
    EXPECT_EQ(texts[0], "Plakato 자료파일이 아닙니다. 변환 하시겠습니까?");
    EXPECT_TRUE(texts[1].startsWith("'" + saveFile + "' 파일을 만들 수 없습니다.\r" + cause)) << texts[1].toStdString();
    for (const QString &t : texts)
        EXPECT_FALSE(t.contains("주소록.xlsx' 파일이 존재하지 않습니다.")) << t.toStdString();
}

// Folder settings written with and without their final "/": the merge file
// lies in the data folder and the new design is named in the design folder.
class FolderSettings : public MergeRun, public ::testing::WithParamInterface<bool> {};

TEST_P(FolderSettings, JoinsDoNotDependOnTheFinalSeparator)
{
    const bool slash = GetParam();
    const QString data = home.path() + "/자료 폴더", design = home.path() + "/디자인 폴더";
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Lumitra\\Plakato8"), true));
        reg.WriteString("DefaultDataPath", slash ? data + "/" : data);
        reg.WriteString("DefaultDesignPath", slash ? design + "/" : design);
    }
    Start(true);
    ASSERT_EQ(w->Settings.XQDataDir.endsWith('/'), slash);
    onDataManager = [](TfrmDataManager &m) {
        m.MenuClick(QStringLiteral("lbmLM1_1"));
        m.txtDBFileName1_1->setText(QStringLiteral("e2emembers"));
        m.btnCreateSimpleDB1_1->click();
        EXPECT_TRUE(m.mbOpenedDB());
        m.txtName1_1->setText(QStringLiteral("김민준"));
        m.btnAppend1_1->click();
        return LeaveForLabelDesign(m, true);
    };
    w->Commands().Execute("DataCreateOpenCmd", w->Action("DataCreateOpenCmd"));
    EXPECT_TRUE(QFileInfo::exists(data + "/e2emembers.mdb")) << Messages().join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(data + "e2emembers.mdb"));
    EXPECT_EQ(w->mstrCurrentMDBFile(), data + "/e2emembers.mdb");
    EXPECT_EQ(w->Doc().mstrCurrentDGFFile, design + "/새 디자인.dgf");
    EXPECT_EQ(w->windowTitle(), "Lumitra Plakato 8 [새 디자인.dgf]");
}

INSTANTIATE_TEST_SUITE_P(WithAndWithout, FolderSettings, ::testing::Bool());

TEST(PathJoin, OneSeparatorWhateverEitherSideCarries)
{
    EXPECT_EQ(JoinPath("/a/Data", "x.mdb"), "/a/Data/x.mdb");
    EXPECT_EQ(JoinPath("/a/Data/", "x.mdb"), "/a/Data/x.mdb");
    EXPECT_EQ(JoinPath("/a/Data//", "/x.mdb"), "/a/Data/x.mdb");
    EXPECT_EQ(JoinPath("/a/Data", "sub/x.mdb"), "/a/Data/sub/x.mdb");
    EXPECT_EQ(JoinPath("", "x.mdb"), "x.mdb");
    EXPECT_EQ(JoinPath("/", "x.mdb"), "/x.mdb");
    EXPECT_EQ(JoinPath("/a", ""), "/a/");
    EXPECT_EQ(WithSeparator("/a/Data"), "/a/Data/");
    EXPECT_EQ(WithSeparator("/a/Data//"), "/a/Data/");
    EXPECT_EQ(WithSeparator("/"), "/");
    EXPECT_EQ(WithSeparator(""), "");
}

// The design the data manager's hand-over builds is a new, unsaved design:
// Save is offered, and leads to Save As. So it is after a hand-over into a
// design the user had begun.
class HandOverSave : public FreshStart, public ::testing::WithParamInterface<int> {};

TEST_P(HandOverSave, SaveIsOfferedOnTheDesignOfTheHandOver)
{
    const int road = GetParam(); // 0 no design yet, 1 a begun design into a new one, 2 into the begun one
    Start(true);
    if (road > 0) {
        NewDesign();
        TXQDesigner *d = w->CurrentDesigner();
        d->SetDrawObjectType(otRect);
        w->Commands().Execute("XQRectCmd", w->Action("XQRectCmd"));
        ASSERT_EQ(d->Objects().size(), 1);
        ASSERT_TRUE(w->Action("FileSaveCmd")->isEnabled());
    }
    onDataManager = [this, road](TfrmDataManager &m) {
        ImportWorkbook(m, JoinPath(w->Settings.XQDataDir, "주소록.mdb"));
        return LeaveForLabelDesign(m, road != 2);
    };
    w->Commands().Execute("DataCreateOpenCmd", w->Action("DataCreateOpenCmd"));
    ASSERT_EQ(placements, 1);
    EXPECT_EQ(QFileInfo(w->Doc().mstrCurrentDGFFile).fileName(), "새 디자인.dgf");
    EXPECT_TRUE(w->CurrentDesigner()->Modified());
    EXPECT_TRUE(w->Action("FileSaveCmd")->isEnabled());
    auto *button = w->findChild<QWidget *>("vgbtmpbtnSave");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    saveFile = work.filePath("주소 라벨.dgf");
    w->Action("FileSaveCmd")->trigger();
    EXPECT_TRUE(QFileInfo::exists(saveFile));
    EXPECT_FALSE(w->Action("FileSaveCmd")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Roads, HandOverSave, ::testing::Values(0, 1, 2));

// The import page shows the data folder as it is, before a file is chosen.
TEST_F(FreshStart, ImportPageShowsTheRealDataFolder)
{
    Start(true);
    QString source, saved;
    onDataManager = [&](TfrmDataManager &m) {
        openFile.clear(); // the open dialog cancelled
        m.MenuClick(QStringLiteral("lbmLM1_6"));
        source = m.lblDBSrcPath1_6->text();
        saved = m.lblDBSavePath1_6->text();
        return int(QDialog::Rejected);
    };
    w->Commands().Execute("DataCreateOpenCmd", w->Action("DataCreateOpenCmd"));
    EXPECT_EQ(source, DataFolder() + "/");
    EXPECT_EQ(saved, DataFolder() + "/");
}

// Cut, copy and delete act on a selection of a document: without a document
// they are off, menu and tool buttons alike.
TEST_F(FreshStart, EditCommandsAreOffWithoutADocument)
{
    Start(true);
    const auto states = [this] {
        QString out;
        for (const char *n : {"EditCutCmd", "EditCopyCmd", "EditDeleteCmd"})
            out += w->Action(n)->isEnabled() ? '1' : '0';
        for (const char *n : {"vgbtmpbtnCut", "vgbtmpbtnCopy", "vgbtmpbtnDelete"}) {
            auto *b = w->findChild<QWidget *>(n);
            out += !b ? '?' : b->isEnabled() ? '1' : '0';
        }
        return out;
    };
    EXPECT_EQ(states(), "000000");
    NewDesign();
    TXQDesigner *d = w->CurrentDesigner();
    d->SetDrawObjectType(otRect);
    w->Commands().Execute("XQRectCmd", w->Action("XQRectCmd"));
    ASSERT_FALSE(d->Objects().isEmpty());
    d->SelectAll();
    EXPECT_EQ(states(), "111111");
    d->SetModified(false);
    ASSERT_TRUE(w->FileCloseCmdExecute(nullptr));
    EXPECT_EQ(states(), "000000");
}
