// Whether merge data is open, on the real main window with the real data
// manager, in each state the user's roads lead to: opened, closed with
// "자료닫기", an open that failed on a damaged or foreign file, a save under
// another name onto a damaged file, the hand-over to label design, New after
// it, and the data wizard's hand-over. Every window that asks (the data
// manager, the print-item dialog, the data-link wizard's refusal) answers as
// the data module's connection holds the file, told by SQL on both
// merge-data tables through that connection.
#include "merge_run_helpers.h"

#include "MainDataLink.h"
#include "MainWizard.h"
#include "PathJoin.h"

#include <QLineEdit>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace data_open_state_test {

using namespace mergerun;

namespace {

// The connection holds a merge-data file: both of its tables answer SQL
// through it.
bool ConnectionHoldsData(TfrmDM &dm)
{
    if (!dm.connData1.Connected() || dm.connData1.IsForeign())
        return false;
    QSqlQuery q(dm.connData1.Database());
    return q.exec(QStringLiteral("SELECT (SELECT count(*) FROM 그룹), (SELECT count(*) FROM 구성원)")) && q.next();
}

struct Answers {
    bool connection = false;  // the oracle
    bool manager = false;     // the data manager's own query
    bool printItem = false;   // the print-item dialog finds the member fields
    bool wizard = false;      // the data-link wizard would refuse a workbook
    bool memberTable = false; // the main window's member table
};

enum class Road {
    Nothing,
    Opened,
    OpenedThenClosed,
    DamagedSqlite,
    DamagedAccess,
    ForeignDeclined,
    GroupTableMissing,
    SaveAsOntoDamaged,
    HandedOver,
    HandedOverThenNew,
    WizardHandOver,
};

struct Case {
    const char *name;
    Road road;
    bool open;        // a data file is open afterwards
    bool memberTable; // the main window's member table is open afterwards
};

// The two that fail without one store: the print-item dialog offered the
// fields of a file the data manager had refused, and a failed save under
// another name left the data manager claiming the file it had let go.
const Case kCases[] = {
    {"Nothing", Road::Nothing, false, false},
    {"Opened", Road::Opened, true, false},
    {"OpenedThenClosed", Road::OpenedThenClosed, false, false},
    {"DamagedSqlite", Road::DamagedSqlite, false, false},
    {"DamagedAccess", Road::DamagedAccess, false, false},
    {"ForeignDeclined", Road::ForeignDeclined, false, false},
    {"GroupTableMissing", Road::GroupTableMissing, false, false},
    {"SaveAsOntoDamaged", Road::SaveAsOntoDamaged, false, false},
    {"HandedOver", Road::HandedOver, true, true},
    {"HandedOverThenNew", Road::HandedOverThenNew, false, false},
    {"WizardHandOver", Road::WizardHandOver, true, true},
};

class DataOpenState : public MergeRun, public ::testing::WithParamInterface<Case> {
protected:
    bool declineConversion = true;

    void SetUp() override
    {
        Start(true);
        runner.onMessage = [this](const MessageRequest &m) {
            if (m.text.contains(QStringLiteral("변환 하시겠습니까?")))
                return declineConversion ? int(mrNo) : int(mrYes);
            // The target kept as it is; the old design left unsaved.
            if (m.text.contains(QStringLiteral("바꾸시겠습니까?")) || m.text == QStringLiteral("작업한 디자인을 저장 할까요?"))
                return int(mrNo);
            return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrYes);
        };
        NewDesign();
    }

    Answers Ask(TfrmDataManager &m)
    {
        TMainPlacementLink link(*w);
        TfrmSetFieldPos items(link, w.get());
        return {ConnectionHoldsData(*dm), m.mbOpenedDB(), items.SourceOpen, DataManagerHasOpenFile(),
                w->MemberTableOpen()};
    }

    // Outside the data manager: one made as the current-data command makes it.
    Answers AskAFreshManager()
    {
        TfrmDataManager m(*dm, w->DataManagerLink(), w.get());
        return Ask(m);
    }

    // An easy address file of our own with one member, made in the data
    // manager and closed there again.
    QString MakeFile(const QString &name)
    {
        onDataManager = [&name](TfrmDataManager &m) {
            m.MenuClick(QStringLiteral("lbmLM1_1"));
            m.txtDBFileName1_1->setText(name);
            m.btnCreateSimpleDB1_1->click();
            m.txtName1_1->setText(QStringLiteral("김민준"));
            m.txtAddr1_1_1->setText(QStringLiteral("서울"));
            m.btnAppend1_1->click();
            m.MenuClick(QStringLiteral("lblLM1__9"));
            return int(QDialog::Rejected);
        };
        w->Commands().Execute("DataCreateOpenCmd", w->Action("DataCreateOpenCmd"));
        const QString path = JoinPath(w->Settings.XQDataDir, name + ".mdb");
        EXPECT_EQ(Sql(path, "SELECT 이름 FROM 구성원"), QStringLiteral("김민준"));
        EXPECT_FALSE(dm->connData1.Connected());
        return path;
    }

    // A copy of a file with its bytes from offset on overwritten, its head kept.
    QString Damaged(const QString &source, const QString &name, int offset, int length)
    {
        const QString path = work.filePath(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(source, path));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(offset);
        f.write(QByteArray(length, '\xA5'));
        return path;
    }

    // "자료 열기(mdb)" in the data manager, then every reader.
    Answers OpenThere(const QString &file, const std::function<void(TfrmDataManager &)> &then = {})
    {
        Answers got;
        onDataManager = [&](TfrmDataManager &m) {
            openFile = file;
            m.MenuClick(QStringLiteral("lbmLM1_4"));
            if (then)
                then(m);
            got = Ask(m);
            return int(QDialog::Rejected);
        };
        w->Commands().Execute("DataCreateOpenCmd", w->Action("DataCreateOpenCmd"));
        return got;
    }

    Answers HandOver(const QString &file)
    {
        onDataManager = [&](TfrmDataManager &m) {
            openFile = file;
            m.MenuClick(QStringLiteral("lbmLM1_4"));
            EXPECT_TRUE(m.mbOpenedDB()) << Messages().join('|').toStdString();
            return LeaveForLabelDesign(m, false);
        };
        w->Commands().Execute("DataCreateOpenCmd", w->Action("DataCreateOpenCmd"));
        return AskAFreshManager();
    }
};

} // namespace

TEST_P(DataOpenState, EveryReaderFollowsTheConnection)
{
    const Case &c = GetParam();
    Answers got;
    switch (c.road) {
    case Road::Nothing:
        got = AskAFreshManager();
        break;
    case Road::Opened:
        got = OpenThere(MakeFile("열기"));
        break;
    case Road::OpenedThenClosed:
        got = OpenThere(MakeFile("닫기"), [](TfrmDataManager &m) {
            ASSERT_TRUE(m.mbOpenedDB());
            m.MenuClick(QStringLiteral("lblLM1__9"));
        });
        break;
    case Road::DamagedSqlite:
        got = OpenThere(Damaged(MakeFile("손상"), "손상.mdb", 16, 4096));
        break;
    case Road::DamagedAccess:
        got = OpenThere(Damaged(Fixture("access/nwind.mdb"), "nwind.mdb", 64, 8192));
        break;
    case Road::ForeignDeclined: {
        const QString copy = work.filePath("nwind.mdb");
        ASSERT_TRUE(QFile::copy(Fixture("access/nwind.mdb"), copy));
        got = OpenThere(copy);
        EXPECT_TRUE(Messages().contains(QStringLiteral("Plakato 자료파일이 아닙니다. 변환 하시겠습니까?")))
            << Messages().join('|').toStdString();
        break;
    }
    case Road::GroupTableMissing: {
        // A file of ours whose group table is gone: the data manager asks to
        // convert it, and the answer is No.
        const QString path = MakeFile("그룹없음");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "drop-group");
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            ASSERT_TRUE(QSqlQuery(db).exec("DROP TABLE 그룹"));
        }
        QSqlDatabase::removeDatabase("drop-group");
        got = OpenThere(path);
        EXPECT_TRUE(Messages().contains(QStringLiteral("Plakato 자료파일이 아닙니다. 변환 하시겠습니까?")))
            << Messages().join('|').toStdString();
        break;
    }
    case Road::SaveAsOntoDamaged: {
        // "다른 이름으로 저장(mdb)" onto an existing damaged file, kept as it
        // is: the open file is let go and the damaged one does not open.
        const QString damaged = Damaged(MakeFile("대상"), "대상.mdb", 16, 4096);
        const QString file = MakeFile("원본");
        got = OpenThere(file, [&](TfrmDataManager &m) {
            ASSERT_TRUE(m.mbOpenedDB());
            saveFile = damaged;
            runner.messages.clear();
            m.MenuClick(QStringLiteral("lbmLM1_7"));
            EXPECT_EQ(runner.messages.size(), 2) << Messages().join('|').toStdString();
            EXPECT_FALSE(m.btnLBLDesign->isEnabled());
            EXPECT_FALSE(m.btnNaviFirst->isEnabled());
        });
        break;
    }
    case Road::HandedOver:
        got = HandOver(MakeFile("넘김"));
        EXPECT_TRUE(w->CurrentDesigner()->UsedDB());
        break;
    case Road::HandedOverThenNew:
        HandOver(MakeFile("새로"));
        ASSERT_TRUE(w->MemberTableOpen());
        NewDesign();
        got = AskAFreshManager();
        break;
    case Road::WizardHandOver:
        declineConversion = false;
        openFile = Workbook();
        saveFile = JoinPath(w->Settings.XQDataDir, "마법사.mdb");
        sheetAction = DataWizard;
        w->Commands().Execute("FileNewCmd", w->Action("FileNewCmd"));
        ASSERT_EQ(wizards, 1);
        EXPECT_EQ(Sql(saveFile, "SELECT count(*) FROM 구성원"), "12");
        got = AskAFreshManager();
        break;
    }
    EXPECT_EQ(got.connection, c.open) << Messages().join('|').toStdString();
    EXPECT_EQ(got.manager, c.open);
    EXPECT_EQ(got.printItem, c.open);
    EXPECT_EQ(got.wizard, c.open);
    EXPECT_EQ(got.memberTable, c.memberTable);
    // The main window's data commands follow its member table.
    EXPECT_EQ(w->Action("DataCloseCmd")->isEnabled(), c.memberTable);
    EXPECT_EQ(w->Action("DataCreateOpenCmd")->isEnabled(), !c.memberTable);
}

INSTANTIATE_TEST_SUITE_P(States, DataOpenState, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &param) { return std::string(param.param.name); });

}  // namespace data_open_state_test
