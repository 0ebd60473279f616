// The member records merged into the labels, on a real main window over an
// SQLite merge-data file: the select modes, the grid, the navigation and the
// page's record source, the search and the close.
#include "ActiveMembers.h"
#include "DataDB.h"
#include "DataModule.h"
#include "DgnPrimitives.h"
#include "ForeignReader.h"
#include "ModalRunner.h"
#include "Progress.h"
#include "XQDData.h"
#include "XQDLabel.h"
#include "XQDPrintRun.h"
#include "XQDPvLabel.h"
#include "UDataManager.h"
#include "XQDesigner.h"
#include "XQDesignDocument.h"
#include "app_test_helpers.h"
#include "compound_workbook.h"
#include "dialog_ok.h"
#include "frm_Main.h"
#include "label_sheet_helpers.h"
#include "named_files.h"
#include "pdf_readback.h"
#include "print_range_answers.h"
#include "test_support.h"
#include "uCommon.h"
#include "MainPrintRoad.h"
#include "UPrnPreview.h"
#include "XQPDocument.h"
#include "XQPObjects.h"
#include "XQPPrint.h"
#include "pdf_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace merge_data_test {

namespace {

struct ScopedDataModule {
    QTemporaryDir base;
    TfrmDM dm{TCatalogueFolders{base.path(), base.path(), base.path()}};
    TfrmDM *const old = frmDM;
    ScopedDataModule() { frmDM = &dm; }
    ~ScopedDataModule() { frmDM = old; }
};

// A merge-data file: groups 2 and 7, one member of 7 marked for printing.
QString MakeMembers(const QString &folder)
{
    const QString file = folder + "/members.mdb";
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "make-members");
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        // A merge-data file has its group table beside the members.
        EXPECT_TRUE(q.exec("CREATE TABLE \"그룹\" (\"그룹일련번호\" INTEGER PRIMARY KEY AUTOINCREMENT, \"그룹이름\" TEXT)"));
        EXPECT_TRUE(q.exec("CREATE TABLE \"구성원\" (\"선택\" BOOLEAN DEFAULT 0, \"구성원일련번호\" INTEGER PRIMARY KEY "
                           "AUTOINCREMENT, \"그룹일련번호\" INTEGER, \"이름\" TEXT, \"주소\" TEXT)"))
            << q.lastError().text().toStdString();
        const char *rows[][4] = {{"0", "7", "김철수", "서울"}, {"0", "2", "이영희", "부산"}, {"1", "7", "박민수", "대구"},
                                 {"0", "7", "최지우", "광주"}, {"0", "2", "정다은", "인천"}};
        for (const auto &r : rows) {
            q.prepare("INSERT INTO \"구성원\" (\"선택\", \"그룹일련번호\", \"이름\", \"주소\") VALUES (?, ?, ?, ?)");
            for (const char *v : r)
                q.addBindValue(QString::fromUtf8(v));
            EXPECT_TRUE(q.exec());
        }
    }
    QSqlDatabase::removeDatabase("make-members");
    return file;
}

QStringList Column(const Tfrm_Main &w, const QString &field)
{
    QStringList values;
    QAbstractItemModel *m = w.dgActiveMember->model();
    const int col = w.dsActiveMember->FieldNames().indexOf(field);
    for (int r = 0; m && r < m->rowCount(); ++r)
        values << m->index(r, col).data().toString();
    return values;
}

// Clicks a label of the page's label view, as the user picks the label to edit.
void ClickLabel(TXQPvLabel &v, int slot)
{
    const int across = v.SheetInfo().LabelRows;
    const TRect b = v.CellBox(v.SheetRect(), (slot - 1) % across, (slot - 1) / across);
    Click(&v, QPoint((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2));
}

// Shows the window with its first page on a 3 x 7 sheet, as if the document
// were open under a name.
TXQDesigner *OpenLabelSheet(Tfrm_Main &w, const QString &name)
{
    w.show();
    TXQDesigner *d = w.CurrentDesigner();
    d->ApplySheetRecord(labeltest::Sheet("LS-3107", 3, 7));
    w.Doc().NameDocument(name);
    w.SetFileMenuEnabled();
    w.xqPrvLabel[0]->SyncFromDesigner();
    return d;
}

// A text of the shown label.
void PlaceText(TXQDesigner &d, const QString &caption)
{
    d.CreateToDesigner = true;
    auto *t = static_cast<TXQLabel *>(d.CreateObject(otLabel));
    t->SetObjectBounds(d.Sheet().LeftMM() + 2, d.Sheet().TopMM() + 2, 30, 8);
    t->SetCaption(caption);
}

// The texts of a page in page order, data fields by their field.
QStringList Texts(const TXQDesigner &d)
{
    QStringList out;
    for (const TXQGraphic *o : d.Objects())
        if (auto *data = dynamic_cast<const TXQData *>(o))
            out << data->DataField();
        else if (auto *t = dynamic_cast<const TXQCustomLabel *>(o))
            out << t->Caption();
    return out;
}

class MergeDataTest : public ::testing::Test {
protected:
    // The data module has no catalogue here; its complaint is not the test's.
    void SetUp() override { runner.messages.clear(); }
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    ScopedDataModule data;
};

} // namespace

TEST(ActiveMemberFilter, SelectModesAndOrder)
{
    EXPECT_EQ(ActiveMemberFilter(1, 7), QString("\"선택\" = 1"));
    EXPECT_EQ(ActiveMemberFilter(2, 7), QString("\"그룹일련번호\" = 7"));
    EXPECT_EQ(ActiveMemberFilter(0, 7), QString());
    EXPECT_EQ(ActiveMemberFilter(3, 7), QString());
    EXPECT_EQ(ActiveMemberOrder(""), QStringList({"그룹일련번호"}));
    EXPECT_EQ(ActiveMemberOrder("이름;구성원일련번호"), QStringList({"이름", "구성원일련번호"}));
}

TEST_F(MergeDataTest, SelectModesFilterTheGridAndPagesFollowTheCurrentMember)
{
    const QString file = MakeMembers(data.base.path());
    ASSERT_TRUE(frmDM->BindMergeFile(file, DataModeData));
    Tfrm_Main w;
    EXPECT_FALSE(w.MemberTableOpen());
    EXPECT_FALSE(w.Action("DataNextCmd")->isEnabled());

    w.OpenActiveMember(2, 7, QString());
    ASSERT_TRUE(w.MemberTableOpen());
    EXPECT_EQ(Column(w, "이름"), QStringList({"김철수", "박민수", "최지우"}));
    for (const QString &hidden : {FieldSelect, FieldGroupNo, FieldMemberNo})
        EXPECT_TRUE(w.dgActiveMember->isColumnHidden(w.dsActiveMember->FieldNames().indexOf(hidden)));
    EXPECT_EQ(w.dgActiveMember->height(), 100);
    EXPECT_EQ(w.dgActiveMember->columnWidth(w.dsActiveMember->FieldNames().indexOf("이름")), 120);
    TXQDesigner *d = w.CurrentDesigner();
    ASSERT_EQ(d->DataSource(), w.dsActiveMember);
    EXPECT_EQ(d->DataSource()->DisplayText("이름"), QString("김철수"));
    EXPECT_EQ(w.lblShowLabelInfo->text(), QString("현재 구성원 / 총 구성원 : 1 / 3"));
    EXPECT_TRUE(w.Action("DataNextCmd")->isEnabled());
    EXPECT_TRUE(w.Action("DataCurrentCmd")->isEnabled() || !w.Commands().HasHandler("DataCurrentCmd"));
    EXPECT_FALSE(w.Action("DataCreateOpenCmd")->isEnabled());

    int moves = 0;
    QObject::connect(w.dsActiveMember, &TXQRecordSource::DataChange, [&moves] { ++moves; });
    w.Action("DataNextCmd")->trigger();
    EXPECT_EQ(d->DataSource()->DisplayText("이름"), QString("박민수"));
    EXPECT_EQ(w.dgActiveMember->currentIndex().row(), 1);
    w.Action("DataLastCmd")->trigger();
    w.Action("DataNextCmd")->trigger(); // past the end stays on the last
    EXPECT_EQ(d->DataSource()->DisplayText("이름"), QString("최지우"));
    EXPECT_EQ(w.lblShowLabelInfo->text(), QString("현재 구성원 / 총 구성원 : 3 / 3"));
    w.Action("DataFirstCmd")->trigger();
    EXPECT_EQ(d->DataSource()->DisplayText("주소"), QString("서울"));
    EXPECT_EQ(moves, 3);
    // A click in the grid moves the member as well.
    w.dgActiveMember->setCurrentIndex(w.dgActiveMember->model()->index(2, 3));
    EXPECT_EQ(d->DataSource()->DisplayText("이름"), QString("최지우"));

    w.OpenActiveMember(1, 0, QString());
    EXPECT_EQ(Column(w, "이름"), QStringList({"박민수"}));
    w.OpenActiveMember(0, 7, "이름");
    EXPECT_EQ(Column(w, "이름"), QStringList({"김철수", "박민수", "이영희", "정다은", "최지우"}));

    // The search moves to the first member whose field begins with the keyword.
    runner.onDialog = [](QDialog &dlg) {
        auto &s = static_cast<TfrmDataSearch &>(dlg);
        EXPECT_EQ(s.cbFieldName->count(), 2); // 이름, 주소: the reserved three are left out
        s.cbFieldName->setCurrentText("주소");
        s.edKeyword->setText("인");
        return int(QDialog::Accepted);
    };
    w.Action("DataSearchCmd")->trigger();
    EXPECT_EQ(d->DataSource()->DisplayText("이름"), QString("정다은"));

    w.Action("DataCloseCmd")->trigger();
    EXPECT_FALSE(w.MemberTableOpen());
    EXPECT_FALSE(d->DataSource()->Active());
    EXPECT_TRUE(w.lblShowLabelInfo->text().isEmpty());
    EXPECT_FALSE(w.Action("DataNextCmd")->isEnabled());
    EXPECT_TRUE(w.mstrCurrentMDBFile().isEmpty());
}

TEST_F(MergeDataTest, AnEmptyGroupDisablesNavigationAndSearch)
{
    const QString file = MakeMembers(data.base.path());
    ASSERT_TRUE(frmDM->BindMergeFile(file, DataModeData));
    Tfrm_Main w;
    w.OpenActiveMember(2, 99, QString());
    ASSERT_TRUE(w.MemberTableOpen());
    for (const char *cmd : {"DataFirstCmd", "DataPreCmd", "DataNextCmd", "DataLastCmd", "DataSearchCmd"})
        EXPECT_FALSE(w.Action(cmd)->isEnabled()) << cmd;
    EXPECT_TRUE(w.Action("DataCloseCmd")->isEnabled());
    EXPECT_EQ(w.lblShowLabelInfo->text(), QString("현재 구성원 / 총 구성원 : 0 / 0"));
}

TEST_F(MergeDataTest, LabelsDesignedOneByOneAreRefused)
{
    Tfrm_Main w;
    TXQDesigner *d = w.CurrentDesigner();
    TSheetRecord r;
    r.SheetInfo.SheetWidth = 210;
    r.SheetInfo.SheetHeight = 297;
    r.SheetInfo.LabelRows = 3;
    r.SheetInfo.LabelCols = 7;
    d->ApplySheetRecord(r);
    ASSERT_EQ(d->SheetInfo().LabelRows * d->SheetInfo().LabelCols, 21);
    // Marks beyond the label count do not count. (Labels not shown: the
    // shown one counts by what the page holds.)
    ASSERT_TRUE(d->TakeLabel(2, QByteArray("layer"), QImage()));
    ASSERT_TRUE(d->TakeLabel(22, QByteArray("layer"), QImage()));
    runner.onDialog = [](QDialog &) { return int(QDialog::Rejected); };
    w.Action("DataCreateOpenCmd")->trigger();
    for (const MessageRequest &m : runner.messages)
        ADD_FAILURE() << m.text.toStdString();
    runner.messages.clear();
    ASSERT_TRUE(d->TakeLabel(21, QByteArray("layer"), QImage()));
    const int dialogs = runner.dialogCount;
    w.Action("DataCreateOpenCmd")->trigger();
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, QString("복수 라벨 편집작업은 데이터 기능을 제공하지 않습니다."));
    EXPECT_EQ(runner.dialogCount, dialogs);
}

namespace {

QString MakeTable(const QString &file, const QString &columns)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "make-table");
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        // A merge-data file has its group table beside the members.
        EXPECT_TRUE(q.exec("CREATE TABLE \"그룹\" (\"그룹일련번호\" INTEGER PRIMARY KEY AUTOINCREMENT, \"그룹이름\" TEXT)"));
        EXPECT_TRUE(q.exec("CREATE TABLE \"구성원\" (\"선택\" BOOLEAN DEFAULT 0, \"구성원일련번호\" INTEGER PRIMARY KEY "
                           "AUTOINCREMENT, \"그룹일련번호\" INTEGER, "
                           + columns + ")"));
    }
    QSqlDatabase::removeDatabase("make-table");
    return file;
}

const TXQData *DataObject(const TXQDesigner &d, const QString &field)
{
    for (const TXQGraphic *o : d.Objects())
        if (auto *data = dynamic_cast<const TXQData *>(o); data && data->DataField() == field)
            return data;
    return nullptr;
}

} // namespace

TEST_F(MergeDataTest, SimplePlacementPutsFieldsAtTheTablesMillimetresAndStopsAtTheFirstOther)
{
    const QString file = MakeTable(data.base.path() + "/simple.mdb", "\"이름\" TEXT, \"주소\" TEXT, \"전화\" TEXT, "
                                                                    "\"우편번호\" TEXT");
    ASSERT_TRUE(frmDM->BindMergeFile(file, DataModeData));
    Tfrm_Main w;
    TXQDesigner *d = w.CurrentDesigner();
    d->ApplySheetRecord(labeltest::Sheet("LS-3107", 3, 7));
    ASSERT_TRUE(d->Sheet().Visible());
    EXPECT_EQ(w.AddSimpleObject(), 2);
    EXPECT_TRUE(d->UsedDB());
    const TXQSheetGeometry outline = d->SheetGeometry();
    const long double L = outline.Left, T = outline.Top, W = outline.Width;
    ASSERT_NEAR(double(W), 63.5, 0.01);
    const TXQData *name = DataObject(*d, "이름");
    const TXQData *address = DataObject(*d, "주소");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(DataObject(*d, "우편번호"), nullptr); // placement stopped at 전화
    EXPECT_NEAR(double(name->LeftMM()), double(L + W - 55), 0.3);
    EXPECT_NEAR(double(name->TopMM()), double(T + 2 * 6.88L + 6), 0.3);
    EXPECT_EQ(name->Alignment(), taRightJustify);
    EXPECT_EQ(name->FontName(), QString("굴림체"));
    EXPECT_EQ(name->FontSize(), 12);
    EXPECT_NEAR(double(address->LeftMM()), double(L + 2), 0.3);
    EXPECT_NEAR(double(address->TopMM()), double(T + 2), 0.3);
    EXPECT_EQ(address->Alignment(), taLeftJustify);
    EXPECT_FALSE(address->AutoSize());
    EXPECT_FALSE(address->WordWrap());
}

TEST_F(MergeDataTest, TheBindingIsSavedWithTheDesignAndAMovedFileIsReported)
{
    const QString file = MakeMembers(data.base.path());
    const QString design = home.path() + "/bound.dgf";
    {
        ASSERT_TRUE(frmDM->BindMergeFile(file, DataModeData));
        Tfrm_Main w;
        TXQDesigner *d = w.CurrentDesigner();
        d->ApplySheetRecord(labeltest::Sheet("LS-3107", 3, 7));
        w.Doc().NameDocument(design);
        w.OpenActiveMember(1, 0, QString());
        w.BindPage(0);
        ASSERT_TRUE(w.SaveToLumitraFile(design));
        w.Action("DataCloseCmd")->trigger();
    }
    {
        Tfrm_Main w;
        ASSERT_TRUE(w.LoadFromLumitraFile(design));
        ASSERT_TRUE(w.MemberTableOpen());
        EXPECT_EQ(Column(w, "이름"), QStringList({"박민수"})); // filtered by the stored select mode
        EXPECT_EQ(w.mstrCurrentMDBFile(), file);
        EXPECT_EQ(w.CurrentDesigner()->DataSource(), w.dsActiveMember);
        EXPECT_FALSE(w.CurrentDesigner()->Modified());
        // Closing the data unbinds the design: its file no longer holds what
        // a save would write, so the design counts as unsaved.
        w.Doc().NameDocument(design);
        w.SetFileMenuEnabled();
        ASSERT_FALSE(w.Action("FileSaveCmd")->isEnabled());
        w.Action("DataCloseCmd")->trigger();
        EXPECT_TRUE(w.AnyPageModified());
        EXPECT_TRUE(w.Action("FileSaveCmd")->isEnabled());
    }
    const QString moved = data.base.path() + "/moved.mdb";
    ASSERT_TRUE(QFile::rename(file, moved));
    {
        Tfrm_Main w;
        QString title;
        runner.onDialog = [&](QDialog &dlg) {
            title = dlg.windowTitle();
            return int(QDialog::Rejected);
        };
        ASSERT_TRUE(w.LoadFromLumitraFile(design));
        ASSERT_EQ(runner.messages.size(), 1);
        EXPECT_EQ(runner.messages[0].text, "연결된 'members.mdb' 파일위치가 변경되어 열 수 없습니다.  자료파일을 다시 선택하세요.\n"
                                           "DB원본 위치 : " + file);
        EXPECT_EQ(title, QString("자료 열기"));
        EXPECT_FALSE(w.MemberTableOpen());
        EXPECT_FALSE(w.CurrentDesigner()->Modified());
    }
}

// A data file a design names that is there but cannot be read as one is
// told for what it is, in one message box, when the design is read: a FIFO,
// a link to /dev/zero or a folder is no regular file (never waited on or
// read), and a file of another program that its reader cannot read says so
// once. The window shows no data and the page keeps its binding, unmodified.
TEST_F(MergeDataTest, ADataFileTheDesignNamesThatCannotBeReadIsToldOnceForWhatItIs)
{
    const QString notAFile = QStringLiteral("일반 파일이 아니어서 열 수 없습니다.");
    const struct {
        const char *name;
        std::function<bool(const QString &)> make;
        QString message; // %1: the file
    } rows[] = {
        {"pipe.mdb", [](const QString &p) { return testsupport::MakeNamed(testsupport::NamedKind::Fifo, p); },
         "'%1' " + notAFile},
        {"zero.mdb", [](const QString &p) { return testsupport::MakeNamed(testsupport::NamedKind::LinkToDevZero, p); },
         "'%1' " + notAFile},
        {"folder.mdb", [](const QString &p) { return testsupport::MakeNamed(testsupport::NamedKind::Folder, p); },
         "'%1' " + notAFile},
        {"garbled.xls", [](const QString &p) { return testsupport::WriteAll(p, QByteArray(4096, '\x07')); },
         ForeignFormatErrorText()},
        // Too large to convert: the reader's reason is the one told.
        {"decoy.xls", [](const QString &p) { return testsupport::WriteAll(p, testsupport::DecoyWorkbook()); },
         ForeignBudgetErrorText()},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const QString file = data.base.path() + "/" + r.name;
        ASSERT_TRUE(r.make(file));
        const QString design = home.path() + "/bound.dgf";
        {
            TXQDesignDocument doc;
            TXQDesigner *page = doc.CreateXQDesigner(0, kCurrentDgnRecordVer);
            page->PutSheet(labeltest::Sheet("LS-3107", 3, 7), 1);
            page->BindData({QStringLiteral("DM_DATA"), file, 1, 0, {}});
            ASSERT_TRUE(doc.SaveToLumitraFile(design));
        }
        runner.messages.clear();
        runner.onMessage = [](const MessageRequest &) { return int(mrOk); };
        {
            Tfrm_Main w;
            bool waited = false;
            {
                testsupport::FifoWaitEnder ender(file, std::chrono::seconds(2));
                ASSERT_TRUE(w.LoadFromLumitraFile(design));
                waited = ender.Ended();
            }
            EXPECT_FALSE(waited);
            QStringList shown;
            for (const MessageRequest &m : runner.messages)
                shown << m.text;
            EXPECT_EQ(shown, QStringList{r.message.contains(QLatin1String("%1")) ? r.message.arg(file) : r.message});
            EXPECT_FALSE(w.MemberTableOpen());
            EXPECT_EQ(w.CurrentDesigner()->Binding().CurrentMDBFile, file);
            EXPECT_FALSE(w.CurrentDesigner()->Modified());
        }
        QFile::remove(file);
        QDir(file).removeRecursively();
    }
    runner.onMessage = nullptr;
}

// A data wizard cancelled over a design whose data file was not found (its
// new place declined when it was read): the window shows no data again, as
// before the wizard, and asks nothing; the page keeps the binding it was read
// with, so it still counts as saved and a save writes what its file holds.
TEST_F(MergeDataTest, ACancelledWizardOverADesignWhoseDataIsGoneAsksNothingAndKeepsItsBinding)
{
    const QString file = MakeMembers(data.base.path());
    const QString design = home.path() + "/bound.dgf";
    {
        ASSERT_TRUE(frmDM->BindMergeFile(file, DataModeData));
        Tfrm_Main w;
        w.CurrentDesigner()->ApplySheetRecord(labeltest::Sheet("LS-3107", 3, 7));
        w.OpenActiveMember(1, 0, QString());
        w.BindPage(0);
        ASSERT_TRUE(w.SaveToLumitraFile(design));
        w.Action("DataCloseCmd")->trigger();
    }
    QDir(data.base.path()).mkdir("moved");
    ASSERT_TRUE(QFile::rename(file, data.base.path() + "/moved/members.mdb"));
    // What the wizard was shown: another merge file, open on the connection.
    QDir(data.base.path()).mkdir("shown");
    const QString shown = MakeMembers(data.base.path() + "/shown");
    // Were the place asked for again, the user would decline or choose the
    // moved file; neither may happen unasked.
    for (const bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "a place would be chosen" : "a place would be declined");
        Tfrm_Main w;
        int dialogs = 0;
        runner.onDialog = [&](QDialog &dlg) {
            auto *fd = qobject_cast<QFileDialog *>(&dlg);
            if (++dialogs == 1 || !choose || !fd)
                return int(QDialog::Rejected);
            fd->selectFile(data.base.path() + "/moved/members.mdb");
            return int(QDialog::Accepted);
        };
        ASSERT_TRUE(w.LoadFromLumitraFile(design));
        w.Doc().NameDocument(design);
        TXQDesigner *page = w.CurrentDesigner();
        ASSERT_TRUE(page->UsedDB());
        ASSERT_FALSE(w.MemberTableOpen());
        ASSERT_EQ(dialogs, 1);
        runner.messages.clear();
        ASSERT_TRUE(frmDM->BindMergeFile(shown, DataModeData));

        w.KeepDataOfPage(page, page->Binding());
        EXPECT_TRUE(runner.messages.isEmpty()) << runner.messages.value(0).text.toStdString();
        EXPECT_EQ(dialogs, 1);
        EXPECT_FALSE(frmDM->connData1.Connected());
        EXPECT_FALSE(w.MemberTableOpen());
        EXPECT_FALSE(w.Action("DataCloseCmd")->isEnabled());
        EXPECT_EQ(page->Binding().CurrentMDBFile, file);
        EXPECT_FALSE(w.AnyPageModified());
        const QString again = home.path() + "/again.dgf";
        ASSERT_TRUE(w.SaveToLumitraFile(again));
        EXPECT_EQ(testsupport::ReadAll(again), testsupport::ReadAll(design));
    }
}

namespace {

using testsupport::ReadAll;

// The members' names in a data file, read with SQL apart from the program.
QStringList NamesIn(const QString &file)
{
    QStringList names;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "read-names");
        db.setDatabaseName(file);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (db.open()) {
            QSqlQuery q("SELECT \"이름\" FROM \"구성원\" ORDER BY \"구성원일련번호\"", db);
            while (q.next())
                names << q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase("read-names");
    return names;
}

} // namespace

TEST_F(MergeDataTest, DataSaveAsCopiesTheFileAndBindsThePageToTheCopy)
{
    const QString file = MakeMembers(data.base.path());
    const QByteArray original = ReadAll(file);
    const QStringList allNames = {"김철수", "이영희", "박민수", "최지우", "정다은"};
    ASSERT_TRUE(QFile::link(file, data.base.path() + "/alias.mdb"));
    // Another merge-data file that must survive a refused overwrite.
    const QString other = MakeTable(data.base.path() + "/other.mdb", "\"이름\" TEXT");
    const QByteArray otherBytes = ReadAll(other);

    const struct {
        const char *name;
        QString chosen;     // empty: the dialog is cancelled
        int answer;         // to the overwrite question
        QString boundAfter; // the page's data file afterwards
        QStringList message;
    } cases[] = {
        {"cancelled", QString(), mrYes, file, {}},
        {"the bound file itself", file, mrYes, file, {"원본파일과 파일명이 같습니다. 다시 하세요."}},
        {"the bound file by another path", data.base.path() + "/sub/../members.mdb", mrYes, file,
         {"원본파일과 파일명이 같습니다. 다시 하세요."}},
        {"the bound file through a link", data.base.path() + "/alias.mdb", mrYes, file,
         {"원본파일과 파일명이 같습니다. 다시 하세요."}},
        {"an existing file, refused", other, mrNo, file,
         {"이미 'other.mdb' 파일이 있습니다.  기존 파일을 이 파일로 바꾸시겠습니까?"}},
        {"an existing file, replaced", other, mrYes, other,
         {"이미 'other.mdb' 파일이 있습니다.  기존 파일을 이 파일로 바꾸시겠습니까?"}},
        {"a new file", data.base.path() + "/copy.mdb", mrYes, data.base.path() + "/copy.mdb", {}},
    };
    QDir(data.base.path()).mkdir("sub");
    Tfrm_Main w;
    TXQDesigner *d = w.CurrentDesigner();
    d->ApplySheetRecord(labeltest::Sheet("LS-3107", 3, 7));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(frmDM->BindMergeFile(file, DataModeData));
        w.OpenActiveMember(2, 7, QString());
        w.BindPage(0);
        w.Action("DataNextCmd")->trigger(); // 박민수 of group 7
        // As saved with this binding.
        d->MarkSaved();
        ASSERT_FALSE(d->Modified());
        ASSERT_TRUE(w.Action("DataSaveAsCmd")->isEnabled());

        QString title;
        runner.messages.clear();
        runner.onMessage = [&](const MessageRequest &) { return c.answer; };
        runner.onDialog = [&](QDialog &dlg) {
            auto &fd = static_cast<QFileDialog &>(dlg);
            title = fd.nameFilters().join(";");
            if (c.chosen.isEmpty())
                return int(QDialog::Rejected);
            fd.selectFile(c.chosen);
            return int(QDialog::Accepted);
        };
        w.Action("DataSaveAsCmd")->trigger();
        EXPECT_EQ(title, QString("Microsoft Access Files(*.mdb)"));
        QStringList shown;
        for (const MessageRequest &m : runner.messages)
            shown << m.text;
        EXPECT_EQ(shown, c.message);

        const bool rebound = c.boundAfter != file;
        EXPECT_EQ(d->Binding().CurrentMDBFile, c.boundAfter);
        EXPECT_EQ(w.mstrCurrentMDBFile(), c.boundAfter);
        EXPECT_EQ(d->Modified(), rebound);
        ASSERT_TRUE(w.MemberTableOpen());
        const QString connected = QUrl(frmDM->connData1.Database().databaseName()).toLocalFile();
        EXPECT_TRUE(SameFile(connected, c.boundAfter)) << connected.toStdString();
        // Still the members of group 7, read from the bound file.
        EXPECT_EQ(Column(w, "이름"), QStringList({"김철수", "박민수", "최지우"}));
        EXPECT_EQ(d->DataSource(), w.dsActiveMember);
        w.Action("DataCloseCmd")->trigger();

        // The bound file never changes; the target holds its members only
        // when it was written.
        EXPECT_EQ(ReadAll(file), original);
        if (rebound) {
            EXPECT_EQ(NamesIn(c.boundAfter), allNames);
        }
        if (c.answer == mrNo) {
            EXPECT_EQ(ReadAll(other), otherBytes);
        }
    }
    EXPECT_FALSE(QFileInfo::exists(data.base.path() + "/sub/members.mdb"));
}

// Every road that binds, rebinds, moves or closes the data leaves the page
// current: what the connection holds, what the window names, what a save
// writes and what a print run starts from agree after each, with no copy
// into the page at saving. The binding has one store: a bound page holds
// just what binding it again would give it, its data mode included, which a
// design bound to an older address book keeps through a reading and a copy.
TEST_F(MergeDataTest, ASaveAndAPrintRunTakeTheBindingEveryRoadLeft)
{
    const QString file = MakeMembers(data.base.path());
    const QString copy = data.base.path() + "/copy.mdb";
    const QString addressCopy = data.base.path() + "/address-copy.mdb";
    const QString design = home.path() + "/agree.dgf";
    const QString addressDesign = home.path() + "/address.dgf";
    {
        ASSERT_TRUE(frmDM->BindMergeFile(file, QStringLiteral("DM_ADDRESS")));
        Tfrm_Main w0;
        w0.CurrentDesigner()->ApplySheetRecord(labeltest::Sheet("LS-3107", 3, 7));
        w0.OpenActiveMember(1, 7, "이름");
        w0.BindPage(0);
        ASSERT_TRUE(w0.SaveToLumitraFile(addressDesign));
        w0.Action("DataCloseCmd")->trigger();
        TXQDesignDocument written;
        ASSERT_TRUE(written.LoadFromLumitraFile(addressDesign));
        ASSERT_EQ(written.Page(0)->Binding().CurrentDataMode, "DM_ADDRESS");
    }
    Tfrm_Main w;
    w.CurrentDesigner()->ApplySheetRecord(labeltest::Sheet("LS-3107", 3, 7));
    QString saveAs;
    runner.onDialog = [&](QDialog &dlg) {
        static_cast<QFileDialog &>(dlg).selectFile(saveAs);
        return int(QDialog::Accepted);
    };
    const struct {
        const char *name;
        std::function<void()> road;
        QString file; // empty: unbound
        int mode;
        QString index;
        int group; // the current member's; -1: not pinned here
        QString dataMode = "DM_DATA";
    } steps[] = {
        {"a design bound to an address book, read", [&] { ASSERT_TRUE(w.LoadFromLumitraFile(addressDesign)); }, file, 1,
         "이름", -1, "DM_ADDRESS"},
        {"the address book saved under another name",
         [&] {
             saveAs = addressCopy;
             w.Action("DataSaveAsCmd")->trigger();
         },
         addressCopy, 1, "이름", -1, "DM_ADDRESS"},
        {"bound to group 7 by the hand-over",
         [&] {
             ASSERT_TRUE(frmDM->BindMergeFile(file, DataModeData));
             w.OpenActiveMember(2, 7, QString());
             w.BindPage(0);
         },
         file, 2, QString(), 7},
        // As the current-data road rebinds a page bound already.
        {"the marked members chosen, ordered by name",
         [&] {
             w.OpenActiveMember(1, 0, "이름");
         },
         file, 1, "이름", 7},
        {"all members, moved on to one of group 2",
         [&] {
             w.OpenActiveMember(3, 0, "이름");
             w.Action("DataNextCmd")->trigger(); // 박민수
             w.Action("DataNextCmd")->trigger(); // 이영희
         },
         file, 3, "이름", 2},
        {"the data file saved under another name",
         [&] {
             saveAs = copy;
             w.Action("DataSaveAsCmd")->trigger();
         },
         copy, 3, "이름", -1},
        {"the data closed", [&] { w.Action("DataCloseCmd")->trigger(); }, QString(), 3, "이름", -1},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        s.road();
        TXQDesigner *d = w.CurrentDesigner();
        ASSERT_NE(d, nullptr);
        const bool bound = !s.file.isEmpty();
        if (bound) {
            EXPECT_EQ(frmDM->CurrentDataMode(), s.dataMode);
            EXPECT_TRUE(d->Binding() == w.ShownBinding().value_or(TXQDataBinding{}))
                << d->Binding().CurrentDataMode.toStdString() << " " << d->Binding().CurrentSelectMode << " "
                << d->Binding().CurrentIndexField.toStdString() << " " << d->Binding().CurrentGroupID;
        }
        EXPECT_EQ(frmDM->CurrentMDBFile(), s.file);
        EXPECT_EQ(w.mstrCurrentMDBFile(), s.file);
        EXPECT_EQ(w.MemberTableOpen(), bound);
        EXPECT_EQ(d->Binding().CurrentMDBFile, s.file);
        EXPECT_EQ(d->PrintJob().UsedDB, bound);
        // What a save writes, read back apart from the window.
        ASSERT_TRUE(w.SaveToLumitraFile(design));
        TXQDesignDocument saved;
        ASSERT_TRUE(saved.LoadFromLumitraFile(design)) << saved.LastError().toStdString();
        ASSERT_EQ(saved.PageCount(), 1);
        const TXQDataBinding stored = saved.Page(0)->Binding();
        EXPECT_EQ(stored.CurrentMDBFile, s.file);
        EXPECT_EQ(stored.CurrentSelectMode, s.mode);
        EXPECT_EQ(stored.CurrentIndexField, s.index);
        if (bound) {
            EXPECT_EQ(stored.CurrentDataMode, s.dataMode);
            EXPECT_EQ(stored.CurrentGroupID, w.dsActiveMember->Value("그룹일련번호").toInt());
        }
        if (s.group >= 0) {
            EXPECT_EQ(stored.CurrentGroupID, s.group);
        }
        EXPECT_EQ(saved.Page(0)->PrintJob().UsedDB, bound);
    }
}

TEST_F(MergeDataTest, TheMembersRepeatFieldDrivesTheBoundPagesPrinting)
{
    const QString file = MakeTable(data.base.path() + "/repeat.mdb", "\"이름\" TEXT, \"반복횟수\" INTEGER");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fill-repeat");
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        const struct {
            const char *name;
            QVariant repeat;
        } rows[] = {{"Kim", 2}, {"Lee", 0}, {"Park", 1}, {"Choi", QVariant()}, {"Jung", 3}};
        for (const auto &r : rows) {
            q.prepare("INSERT INTO \"구성원\" (\"그룹일련번호\", \"이름\", \"반복횟수\") VALUES (1, ?, ?)");
            q.addBindValue(QString(r.name));
            q.addBindValue(r.repeat);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
    }
    QSqlDatabase::removeDatabase("fill-repeat");

    ASSERT_TRUE(frmDM->BindMergeFile(file, DataModeData));
    Tfrm_Main w;
    TXQDesigner *d = w.CurrentDesigner();
    d->ApplySheetRecord(labeltest::Sheet("LS-3107", 3, 7));
    w.OpenActiveMember(0, 0, "구성원일련번호");
    ASSERT_EQ(w.AddSimpleObject(), 1); // 이름; 반복횟수 has no place
    ASSERT_EQ(d->PrintSettings().PrintRepeatGubun, 3); // a bound page prints by records
    d->PrintSettings().PrintRepeatDataAll = true;
    w.Action("DataLastCmd")->trigger(); // the run starts from the first member all the same

    {
        TMainPrintRoadLink link(w);
        link.State().bRepeatCheck = true;
        SetRepeatCheck(link);
    }
    EXPECT_EQ(w.mbRepeatByField, 1);
    EXPECT_TRUE(d->PrintState.mbRepeatByF);
    EXPECT_EQ(d->PrintState.mnAllCnt, 6); // 2 + 0 + 1 + empty + 3

    TXQPDocument doc;
    doc.Header()->SetVisible(false);
    doc.Footer()->SetVisible(false);
    const TXQPrintOutcome out = d->Print(doc, false, false, false, nullptr);
    ASSERT_EQ(out.End, TXQPrintEnd::Done) << out.Message.toStdString();
    EXPECT_EQ(out.Labels, 6);
    ASSERT_EQ(doc.NumPages(), 1);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("repeat.pdf");
    ASSERT_TRUE(testsupport::PrintA4Pdf(doc, pdf, 150));
    EXPECT_EQ(testsupport::WordsOnFirstPage(pdf), QStringList({"Kim", "Kim", "Park", "Jung", "Jung", "Jung"}));

    // Without the repeat the same members print once each, empty count or not.
    {
        TMainPrintRoadLink link(w);
        link.State().bRepeatCheck = false;
        SetRepeatCheck(link);
    }
    EXPECT_FALSE(d->PrintState.mbRepeatByF);
    EXPECT_EQ(d->Print(doc, false, false, false, nullptr).Labels, 5);
}

TEST_F(MergeDataTest, PrintingMergesTheMembersOfTheTableAndReturnsToTheUsersMember)
{
    const QString file = MakeMembers(data.base.path());
    ASSERT_TRUE(frmDM->BindMergeFile(file, DataModeData));
    Tfrm_Main w;
    TXQDesigner *d = w.CurrentDesigner();
    d->ApplySheetRecord(labeltest::Sheet("LS-3107", 3, 7));
    // A field text on a page not yet bound, as in a design loaded first
    // and merged afterwards.
    d->SetDataSource(nullptr);
    auto text = std::make_unique<TXQData>(d);
    text->SetDataField("이름");
    text->SetObjectBounds(d->LabelLeft() + 2, d->LabelTop() + 2, 40, 8);
    const TXQData *name = static_cast<TXQData *>(d->Content().Add(std::move(text)));
    const_cast<TXQData *>(name)->SetParented(true);
    ASSERT_EQ(name->DataLink().DataSource(), nullptr);
    w.OpenActiveMember(2, 7, QString());
    ASSERT_EQ(d->DataSource(), w.dsActiveMember);
    EXPECT_EQ(name->Caption(), QString("김철수"));
    w.Action("DataNextCmd")->trigger();
    EXPECT_EQ(name->Caption(), QString("박민수"));

    d->PrintSettings().PrintRepeatGubun = 3;
    d->PrintSettings().PrintRepeatDataAll = true;
    TXQPDocument doc;
    const TXQPrintOutcome out = d->Print(doc, false, false, false, nullptr);
    ASSERT_EQ(out.End, TXQPrintEnd::Done) << out.Message.toStdString();
    EXPECT_EQ(out.Labels, 3);
    ASSERT_EQ(doc.NumPages(), 1);
    QStringList printed;
    for (const auto &o : doc.Page(0)->Objects())
        if (const auto *t = dynamic_cast<const TXQPTextObject *>(o.get()))
            printed << t->FCaption;
    EXPECT_EQ(printed, QStringList({"김철수", "박민수", "최지우"}));
    // The member the user was on, in the table, the grid and the page.
    EXPECT_EQ(w.dsActiveMember->RecNo(), 1);
    EXPECT_EQ(w.dgActiveMember->currentIndex().row(), 1);
    EXPECT_EQ(name->Caption(), QString("박민수"));

    // A closed table is refused with the run's own text, the preview untouched.
    w.Action("DataCloseCmd")->trigger();
    d->PrintSettings().PrintRepeatGubun = 3;
    const TXQPrintOutcome closed = d->Print(doc, false, false, false, nullptr);
    EXPECT_EQ(closed.End, TXQPrintEnd::Error);
    EXPECT_EQ(closed.Message, QString("데이타파일이 열려 있지 않습니다."));
    EXPECT_EQ(doc.Page(0)->Objects().size(), size_t(3));
}

// A field text of a design that wraps its words in a box of its own, its
// properties opened from the window and confirmed without a change: the
// design saves the same bytes, and opened again its text still wraps.
TEST_F(MergeDataTest, AnUntouchedFieldDialogSavesTheSameDesign)
{
    const QString file = MakeMembers(data.base.path());
    ASSERT_TRUE(frmDM->BindMergeFile(file, DataModeData));
    const QString before = home.path() + "/before.dgf", after = home.path() + "/after.dgf";
    {
        Tfrm_Main w;
        TXQDesigner *d = w.CurrentDesigner();
        d->ApplySheetRecord(labeltest::Sheet("LS-3107", 3, 7));
        w.OpenActiveMember(1, 0, QString());
        w.BindPage(0);
        auto text = std::make_unique<TXQData>(d);
        text->SetDataField("주소");
        text->SetObjectBounds(d->LabelLeft() + 2, d->LabelTop() + 2, 40, 8);
        auto *field = static_cast<TXQData *>(d->Content().Add(std::move(text)));
        field->SetParented(true);
        field->SetWordWrap(true);
        field->SetAutoSize(false);
        d->UnselectAll();
        d->AddSelectedObject(field);
        ASSERT_TRUE(w.SaveToLumitraFile(before));
        int confirmed = 0;
        runner.onDialog = [&](QDialog &dialog) {
            confirmed += testsupport::ClickOk(dialog);
            return dialog.result();
        };
        w.Action("EditPropertyCmd")->trigger();
        ASSERT_EQ(confirmed, 1);
        EXPECT_TRUE(field->WordWrap());
        EXPECT_FALSE(field->AutoSize());
        ASSERT_TRUE(w.SaveToLumitraFile(after));
        w.Action("DataCloseCmd")->trigger();
    }
    EXPECT_EQ(ReadAll(after).toHex().toStdString(), ReadAll(before).toHex().toStdString());
    Tfrm_Main w;
    runner.onDialog = nullptr;
    ASSERT_TRUE(w.LoadFromLumitraFile(after));
    const TXQData *field = DataObject(*w.CurrentDesigner(), "주소");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->WordWrap());
}

// Data closed from the main window leaves nothing of the file in the data
// manager: opened again, it lists no group of the closed file.
TEST_F(MergeDataTest, DataClosedInTheWindowLeavesTheDataManagerEmpty)
{
    // The template of new data files, where the program keeps it.
    const QString shipped = QFileInfo(QStringLiteral(PLAKATO8_EXE)).absolutePath() + "/Lumitra/Plakato8/empty.mdb";
    ASSERT_TRUE(QDir().mkpath(data.base.filePath("Lumitra/Plakato8")));
    ASSERT_TRUE(QFile::copy(shipped, data.base.filePath("Lumitra/Plakato8/empty.mdb")));
    Tfrm_Main w;
    w.CurrentDesigner()->ApplySheetRecord(labeltest::Sheet("LS-3107", 3, 7));
    int groupsShown = -1, managers = 0;
    runner.onDialog = [&](QDialog &dialog) {
        auto *dm = dynamic_cast<TfrmDataManager *>(&dialog);
        if (!dm)
            return int(QDialog::Rejected);
        if (managers++ == 0) {
            // A new data file made on the data manager's own page.
            dm->ShowMenuPage(QStringLiteral("3"));
            dm->txtFieldName1_3->setText(QStringLiteral("이름"));
            dm->btnUserAdd1_3Click();
            dm->txtDBFileName1_3->setEnabled(true);
            dm->txtDBFileName1_3->setText(QStringLiteral("members"));
            dm->btnCreateSimpleDB1_1Click();
            groupsShown = dm->dgGroup->model() ? dm->dgGroup->model()->rowCount() : 0;
            // Left towards label design with the group.
            dm->mnSelectMode = 2;
            dm->mnGroupID = dm->CurrentGroupId();
            w.SetDataFormExitState(1);
            return int(QDialog::Accepted);
        }
        groupsShown = dm->dgGroup->model() ? dm->dgGroup->model()->rowCount() : 0;
        return int(QDialog::Rejected);
    };
    w.Action("DataCreateOpenCmd")->trigger();
    ASSERT_EQ(managers, 1);
    ASSERT_GT(groupsShown, 0) << "the new file's group is listed";
    ASSERT_TRUE(w.MemberTableOpen());
    const QString file = frmDM->connData1.FileName();
    w.Action("DataCloseCmd")->trigger();
    ASSERT_FALSE(frmDM->connData1.Connected());
    w.Action("DataCreateOpenCmd")->trigger();
    ASSERT_EQ(managers, 2);
    EXPECT_EQ(groupsShown, 0);
    // The file opened again lists its group again.
    int reopened = -1;
    runner.onDialog = [&](QDialog &dialog) {
        if (auto *dm = dynamic_cast<TfrmDataManager *>(&dialog)) {
            dm->OpenDataFile(file);
            reopened = dm->dgGroup->model() ? dm->dgGroup->model()->rowCount() : 0;
        }
        return int(QDialog::Rejected);
    };
    w.Action("DataCreateOpenCmd")->trigger();
    EXPECT_EQ(reopened, 1);
}

// A page bound to merge data is saved as one object list, so it keeps one
// design: binding is refused while more than one label has a design (the
// shown one counted by what the page holds), and the bound page does not
// switch to another label's design.
TEST_F(MergeDataTest, ABoundPageKeepsItsOneDesign)
{
    const QString file = MakeMembers(data.base.path());
    {
        Tfrm_Main w;
        TXQDesigner *d = OpenLabelSheet(w, data.base.path() + "/labels.dgf");
        TXQPvLabel &v = *w.xqPrvLabel[0];
        PlaceText(*d, "하나");
        ClickLabel(v, 3);
        ASSERT_EQ(d->CurrentLabel(), 3);
        PlaceText(*d, "셋");
        QStringList dialogs;
        runner.onDialog = [&](QDialog &dlg) {
            dialogs << dlg.objectName();
            return int(QDialog::Rejected);
        };
        w.Commands().Execute("DataCreateOpenCmd", &w);
        EXPECT_TRUE(dialogs.isEmpty());
        QStringList said;
        for (const MessageRequest &m : runner.messages)
            said << m.text;
        EXPECT_EQ(said, QStringList{QStringLiteral("복수 라벨 편집작업은 데이터 기능을 제공하지 않습니다.")});
        EXPECT_FALSE(d->UsedDB());
        runner.onDialog = nullptr;
    }

    ASSERT_TRUE(frmDM->BindMergeFile(file, DataModeData));
    const QString saved = data.base.path() + "/bound.dgf";
    QStringList design;
    {
        Tfrm_Main w;
        TXQDesigner *d = OpenLabelSheet(w, data.base.path() + "/labels.dgf");
        TXQPvLabel &v = *w.xqPrvLabel[0];
        PlaceText(*d, "하나");
        w.OpenActiveMember(0, 0, "구성원일련번호");
        ASSERT_GE(w.AddSimpleObject(), 1);
        ASSERT_TRUE(d->UsedDB());
        v.SyncFromDesigner();
        design = Texts(*d);
        ASSERT_TRUE(design.contains("하나"));
        ClickLabel(v, 3);
        EXPECT_EQ(d->CurrentLabel(), 1);
        EXPECT_EQ(Texts(*d), design);
        ASSERT_TRUE(w.SaveToLumitraFile(saved));
    }
    Tfrm_Main w;
    ASSERT_TRUE(w.LoadFromLumitraFile(saved));
    ASSERT_TRUE(w.CurrentDesigner());
    EXPECT_EQ(Texts(*w.CurrentDesigner()), design);
}

namespace {

// The merge file of MakeMembers holding many members instead, written out
// of name order: member i is called "회원 NNNN" with NNNN = (i × 379) mod
// count, so the name order is not the file's.
QString MakeManyMembers(const QString &folder, int count)
{
    const QString file = MakeMembers(folder);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "make-many");
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec("DELETE FROM \"구성원\""));
        db.transaction();
        q.prepare("INSERT INTO \"구성원\" (\"그룹일련번호\", \"이름\") VALUES (1, ?)");
        for (int i = 0; i < count; ++i) {
            q.addBindValue(QString("회원 %1").arg(i * 379 % count, 4, 10, QChar('0')));
            EXPECT_TRUE(q.exec());
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase("make-many");
    return file;
}

QString MemberName(int n)
{
    return QString("회원 %1").arg(n, 4, 10, QChar('0'));
}

// Every text the document recorded, page by page.
QStringList RecordedTexts(const TXQPDocument &doc)
{
    QStringList printed;
    for (int p = 0; p < doc.NumPages(); ++p)
        for (const auto &o : doc.Page(p)->Objects())
            if (const auto *t = dynamic_cast<const TXQPTextObject *>(o.get()))
                printed << t->FCaption;
    return printed;
}

} // namespace

// A long member table is counted, not read: the grid holds the rows it has
// shown, a print run walks every member in the table's order without taking
// them into memory, and the navigation and the search still reach the last.
TEST_F(MergeDataTest, ALongTableIsWalkedInItsOrderWithoutBeingHeld)
{
    constexpr int count = 1000;
    const QString file = MakeManyMembers(data.base.path(), count);
    ASSERT_TRUE(frmDM->BindMergeFile(file, DataModeData));
    Tfrm_Main w;
    TXQDesigner *d = OpenLabelSheet(w, data.base.path() + "/many.dgf");
    auto text = std::make_unique<TXQData>(d);
    text->SetDataField("이름");
    text->SetObjectBounds(d->Sheet().LeftMM() + 2, d->Sheet().TopMM() + 2, 40, 8);
    d->Content().Add(std::move(text))->SetParented(true);
    w.OpenActiveMember(0, 0, "이름");
    ASSERT_TRUE(w.MemberTableOpen());
    EXPECT_EQ(w.lblShowLabelInfo->text(), QString("현재 구성원 / 총 구성원 : 1 / 1000"));
    EXPECT_LT(w.dgActiveMember->model()->rowCount(), count);
    w.Action("DataNextCmd")->trigger();
    ASSERT_EQ(w.dsActiveMember->DisplayText("이름"), MemberName(1));

    // The print command over every record, onto a PDF: the grid stands
    // still while the run walks the table.
    const QString pdf = data.base.path() + "/many.pdf";
    runner.onDialog = [&pdf](QDialog &dlg) {
        if (auto *range = dynamic_cast<TfrmPrintRange *>(&dlg))
            return testsupport::PrintEveryRecord(*range);
        if (auto *preview = dynamic_cast<TfrmPrnPreview *>(&dlg)) {
            preview->ChoosePrinter(kPdfPrinterName);
            preview->tbPrint->click();
            return int(QDialog::Rejected);
        }
        if (auto *fd = qobject_cast<QFileDialog *>(&dlg)) {
            fd->selectFile(pdf);
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    w.Commands().Execute("FilePrnRange", w.Action("FilePrnRange"));
    // Every member went onto the sheets: 1000 labels of 21 a sheet.
    EXPECT_TRUE(testsupport::PdfInfo(pdf).contains(QRegularExpression("Pages:\\s+48\\n")));
    EXPECT_LT(w.dgActiveMember->model()->rowCount(), count);

    struct Case {
        const char *what;
        int start, records, copies;
        bool each;
        QList<int> names;
    };
    const Case cases[] = {
        {"every member", 0, count, 1, false, {}},
        {"a range past the grid's rows", 700, 4, 1, false, {699, 700, 701, 702}},
        {"the range twice as whole sets", 900, 3, 2, true, {899, 900, 901, 899, 900, 901}},
        {"each member twice", 997, 3, 2, false, {996, 996, 997, 997, 998, 998}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        d->PrintSettings().PrintRepeatGubun = 3;
        d->PrintSettings().PrintRepeatDataAll = c.start == 0;
        d->PrintSettings().RepeatDataStartNo = c.start;
        d->PrintSettings().RepeatDataCount = c.records;
        d->PrintSettings().MultipleData = c.copies > 1;
        d->PrintSettings().MultipleCount = c.copies;
        d->PrintSettings().MultipleEach = c.each;
        TXQPDocument doc;
        const TXQPrintOutcome out = d->Print(doc, false, false, false, nullptr);
        ASSERT_EQ(out.End, TXQPrintEnd::Done) << out.Message.toStdString();
        QStringList expected;
        if (c.names.isEmpty())
            for (int n = 0; n < count; ++n)
                expected << MemberName(n);
        for (int n : c.names)
            expected << MemberName(n);
        EXPECT_EQ(RecordedTexts(doc), expected);
        // Back on the user's member.
        EXPECT_EQ(w.dsActiveMember->DisplayText("이름"), MemberName(1));
    }

    runner.onDialog = [](QDialog &dlg) {
        auto &s = static_cast<TfrmDataSearch &>(dlg);
        s.cbFieldName->setCurrentText("이름");
        s.edKeyword->setText("회원 09");
        return int(QDialog::Accepted);
    };
    w.Action("DataSearchCmd")->trigger();
    EXPECT_EQ(w.dsActiveMember->DisplayText("이름"), MemberName(900));
    EXPECT_EQ(w.dgActiveMember->currentIndex().row(), 900);
    w.Action("DataLastCmd")->trigger();
    EXPECT_EQ(w.dsActiveMember->DisplayText("이름"), MemberName(999));
    EXPECT_EQ(w.dgActiveMember->currentIndex().row(), 999);
    EXPECT_EQ(w.lblShowLabelInfo->text(), QString("현재 구성원 / 총 구성원 : 1000 / 1000"));
    w.Action("DataPreCmd")->trigger();
    EXPECT_EQ(w.dsActiveMember->DisplayText("이름"), MemberName(998));
}

}  // namespace merge_data_test
