// Merge printing through every way a page gets its data, on the real main
// window: the data manager's hand-over to the current and to a new design,
// its simple address files, the sheet dialog's two wizards, a bound design
// opened again and the main window's data commands. Each prints through the
// print command, the range dialog (by data, every record), the preview window
// and its print button onto a PDF: every member once, in the file's order,
// every barcode bound to the postal code reading that member's code.
#include "merge_run_helpers.h"

#include <QLineEdit>

using namespace mergerun;

namespace {

class MergePrint : public MergeRun {
protected:
    void SetUp() override { Start(true); }

    QString Target() const { return QDir(w->Settings.XQDataDir).filePath("주소록.mdb"); }

    // The workbook imported in the data manager and handed over to label design.
    void HandOver(bool newDesign)
    {
        onDataManager = [this, newDesign](TfrmDataManager &m) {
            ImportWorkbook(m, Target());
            return LeaveForLabelDesign(m, newDesign);
        };
        w->Commands().Execute("DataCreateOpenCmd", w->Action("DataCreateOpenCmd"));
        onDataManager = nullptr;
        ASSERT_EQ(placements, 1);
        ASSERT_TRUE(w->MemberTableOpen());
        EXPECT_EQ(GridRows(), 12);
        EXPECT_EQ(Sql(Target(), "SELECT count(*) FROM 구성원"), "12");
    }
};

} // namespace

// The session's road: a design first, then the data manager's "라벨디자인" →
// "적용" into it, the fields placed, a barcode bound to 우편번호.
TEST_F(MergePrint, DataManagerHandOverToTheCurrentDesign)
{
    NewDesign();
    HandOver(false);
    EXPECT_EQ(sheetDialogs, 1); // the current design keeps its product
    ASSERT_NE(BarcodeBoundToPostNo(), nullptr);
    ExpectEveryMemberOnce(PrintThroughTheWindow("current.pdf"));
    // The page follows the user's member again after the run.
    EXPECT_EQ(w->dsActiveMember->RecNo(), 0);
}

TEST_F(MergePrint, DataManagerHandOverToANewDesign)
{
    HandOver(true);
    EXPECT_EQ(sheetDialogs, 1); // a new design asks for its product
    ASSERT_NE(BarcodeBoundToPostNo(), nullptr);
    // The user stood on the fifth member: the run still starts at the first.
    w->dsActiveMember->SetRecNo(4);
    ExpectEveryMemberOnce(PrintThroughTheWindow("new.pdf"));
    EXPECT_EQ(w->dsActiveMember->RecNo(), 4);
}

TEST_F(MergePrint, DataWizardOfTheSheetDialog)
{
    openFile = Workbook();
    saveFile = Target();
    sheetAction = DataWizard;
    w->Commands().Execute("FileNewCmd", w->Action("FileNewCmd"));
    ASSERT_EQ(wizards, 1);
    ASSERT_TRUE(w->MemberTableOpen());
    ASSERT_NE(BarcodeBoundToPostNo(), nullptr);
    ExpectEveryMemberOnce(PrintThroughTheWindow("wizard.pdf"));
}

TEST_F(MergePrint, DataLinkWizardOfTheSheetDialog)
{
    openFile = Workbook();
    sheetAction = DataLinkWizard;
    w->Commands().Execute("FileNewCmd", w->Action("FileNewCmd"));
    ASSERT_EQ(linkWizards, 1);
    ASSERT_TRUE(w->MemberTableOpen()) << Messages().join('|').toStdString();
    ASSERT_NE(BarcodeBoundToPostNo(), nullptr);
    ExpectEveryMemberOnce(PrintThroughTheWindow("link.pdf"));
}

TEST_F(MergePrint, BoundDesignOpenedAgain)
{
    NewDesign();
    HandOver(false);
    ASSERT_NE(BarcodeBoundToPostNo(), nullptr);
    saveFile = work.filePath("bound.dgf");
    ASSERT_TRUE(w->FileSaveAsCmdExecute(w.get()));
    ASSERT_TRUE(w->FileCloseCmdExecute(nullptr));
    ASSERT_FALSE(w->MemberTableOpen());
    openFile = saveFile;
    w->Commands().Execute("FileOpenCmd", w->Action("FileOpenCmd"));
    ASSERT_EQ(w->mstrCurrentDGFFile, openFile);
    ASSERT_TRUE(w->MemberTableOpen());
    EXPECT_FALSE(w->AnyPageModified());
    // The toolbar's preview walks every member and changes nothing: Save
    // stays off and closing would not ask.
    saveFile = work.filePath("toolbar-preview.pdf");
    previews = 0;
    w->Commands().Execute("FilePrnPreviewCmd", w->Action("FilePrnPreviewCmd"));
    EXPECT_EQ(previews, 1);
    ExpectEveryMemberOnce(saveFile);
    EXPECT_FALSE(w->AnyPageModified());
    EXPECT_FALSE(w->Action("FileSaveCmd")->isEnabled());
    ExpectEveryMemberOnce(PrintThroughTheWindow("reopened.pdf"));
    EXPECT_FALSE(w->AnyPageModified());
}

TEST_F(MergePrint, MainWindowDataCommands)
{
    NewDesign();
    HandOver(false);
    ASSERT_NE(BarcodeBoundToPostNo(), nullptr);

    // "현재자료": the data manager over the bound data, left towards label design.
    int managers = 0;
    onDataManager = [&managers](TfrmDataManager &m) {
        ++managers;
        EXPECT_TRUE(m.mbOpenedDB);
        return LeaveForLabelDesign(m, false);
    };
    w->Commands().Execute("DataCurrentCmd", w->Action("DataCurrentCmd"));
    onDataManager = nullptr;
    ASSERT_EQ(managers, 1);
    ASSERT_TRUE(w->MemberTableOpen());
    ExpectEveryMemberOnce(PrintThroughTheWindow("current-data.pdf"));

    // Navigation moves the page, not the run.
    w->Commands().Execute("DataLastCmd", w->Action("DataLastCmd"));
    ExpectEveryMemberOnce(PrintThroughTheWindow("after-last.pdf"));

    // "다른이름으로 저장" of the data: the page is bound to the copy.
    saveFile = QDir(w->Settings.XQDataDir).filePath("사본.mdb");
    w->Commands().Execute("DataSaveAsCmd", w->Action("DataSaveAsCmd"));
    ASSERT_EQ(w->mData.mstrCurrentMDBFile, saveFile);
    ExpectEveryMemberOnce(PrintThroughTheWindow("copy.pdf"));
}

// "쉬운 주소 자료 만들기": four members typed in, then "라벨디자인" → "적용"
// into a new design, which places the fixed address fields itself.
TEST_F(MergePrint, SimpleAddressFileHandOver)
{
    onDataManager = [this](TfrmDataManager &m) {
        m.MenuClick(QStringLiteral("lbmLM1_1"));
        m.txtDBFileName1_1->setText(QStringLiteral("쉬운주소"));
        m.btnCreateSimpleDB1_1->click();
        EXPECT_TRUE(m.mbOpenedDB) << Messages().join('|').toStdString();
        for (int i = 0; i < 4; ++i) {
            m.txtName1_1->setText(QString::fromUtf8(AddressBook()[size_t(i)].name));
            m.txtPostNo1_1->setText(QString::fromUtf8(AddressBook()[size_t(i)].postNo));
            m.txtAddr1_1_1->setText(QStringLiteral("주소 %1").arg(i + 1));
            m.btnAppend1_1->click();
        }
        return LeaveForLabelDesign(m, true);
    };
    w->Commands().Execute("DataCreateOpenCmd", w->Action("DataCreateOpenCmd"));
    onDataManager = nullptr;
    ASSERT_TRUE(w->MemberTableOpen()) << Messages().join('|').toStdString();
    ASSERT_EQ(GridRows(), 4);
    EXPECT_TRUE(QFileInfo::exists(QDir(w->Settings.XQDataDir).filePath("쉬운주소.mdb")));
    ExpectEveryMemberOnce(PrintThroughTheWindow("simple.pdf"), 4, false);
}
