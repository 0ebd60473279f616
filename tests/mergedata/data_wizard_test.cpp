// The data-link wizard "자료연동 마법사": the column fitting as numbers, and
// the data and field pages on real Access files and workbooks, with the
// working merge-data file checked by SQL.
#include "DataWizard.h"
#include "ForeignReader.h"
#include "UntrustedHelper.h"
#include "compound_workbook.h"
#include "convert_helpers.h"
#include "hostile_files.h"
#include "placement_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <numeric>

using namespace placementtest;

TEST(DataWizard, AdjustColumnWidths)
{
    struct Case {
        const char *name;
        std::vector<int> widths;
        TGridLook look;
        std::vector<int> fitted;
    };
    const std::vector<Case> cases = {
        {"no columns", {}, {300, 17, false, false, false, false}, {}},
        {"grow evenly, remainder dropped", {50, 50, 50}, {300, 17, false, false, false, false}, {94, 94, 94}},
        {"shrink with remainder", {200, 200}, {300, 17, false, false, false, false}, {141, 141}},
        {"shrink evenly", {200, 200}, {317, 17, false, false, false, false}, {150, 150}},
        {"exact fit stays", {100, 183}, {300, 17, false, false, false, false}, {100, 183}},
        {"indicator", {50, 50}, {300, 17, true, false, false, false}, {136, 136}},
        {"indicator with lines", {50, 50}, {300, 17, true, true, false, false}, {134, 134}},
        {"lines only", {50, 50}, {300, 17, false, true, false, false}, {140, 140}},
        {"flat border", {50, 50}, {300, 17, false, false, true, false}, {140, 140}},
        {"3D border", {50, 50}, {300, 17, false, false, true, true}, {139, 139}},
        {"3D look without a single border", {50, 50}, {300, 17, false, false, false, true}, {141, 141}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AdjustColumnWidths(c.widths, c.look), c.fitted);
    }
}

namespace {

struct LinkWizard {
    cvtest::Sandbox box;
    FakeMain main;
    std::unique_ptr<TfrmDataWizard> w;
    LinkWizard()
    {
        w = std::make_unique<TfrmDataWizard>(main, box.dm);
        w->show();
    }
    void Load(const QString &path)
    {
        w->edt1->setText(path);
        w->Load();
    }
    QStringList Cells() const
    {
        QStringList out;
        for (int i = 0; i < w->advclmngrd1->columnCount(); ++i)
            out << (w->advclmngrd1->item(0, i) ? w->advclmngrd1->item(0, i)->text() : QString("?"));
        return out;
    }
};

} // namespace

TEST(DataWizard, ApplyBeforeTheFieldPageOnlyTellsTheUser)
{
    LinkWizard t;
    t.w->btnApply->click();
    ASSERT_EQ(t.box.runner.messages.size(), 1);
    EXPECT_EQ(t.box.runner.messages[0].text, QString("필드 선택 후 적용해 주세요."));
    EXPECT_EQ(t.box.runner.messages[0].caption, QString("안내"));
    EXPECT_TRUE(t.w->isVisible());
    EXPECT_TRUE(t.main.log.isEmpty());
}

TEST(DataWizard, AccessFileListsEveryTableAndMakesItsWorkingFile)
{
    LinkWizard t;
    const QString src = t.box.Fixture("access/nwind.mdb");
    t.Load(src);
    const QStringList cells = t.Cells();
    ASSERT_EQ(cells.size(), 10);
    EXPECT_TRUE(cells.contains("Customers"));
    EXPECT_EQ(cells.last(), QString());
    const QString working = t.box.Work("nwind_ReName.mdb");
    EXPECT_EQ(t.w->edt2->text(), working);
    EXPECT_EQ(t.w->lbl2->text(), working + " 에 생성되었습니다. ");
    EXPECT_EQ(t.box.dm.CurrentMDBFile(), working);
    {
        cvtest::Peek peek(working);
        EXPECT_EQ(peek.Rows("SELECT count(*) FROM 그룹"), QString("1"));
        EXPECT_GT(peek.Rows("SELECT count(*) FROM 구성원").toInt(), 0);
    }
    // Another table previews with its few columns grown to fill the grid.
    const int shippers = static_cast<int>(cells.indexOf("Shippers"));
    ASSERT_GT(shippers, 0);
    t.w->advclmngrd1->setCurrentCell(0, shippers);
    t.w->ShowCell(shippers);
    QAbstractItemModel *m = t.w->dbgrd1->model();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->rowCount(), 3);
    ASSERT_EQ(m->columnCount(), 3);
    int sum = 0;
    for (int i = 0; i < m->columnCount(); ++i)
        sum += t.w->dbgrd1->columnWidth(i);
    EXPECT_LE(sum, t.w->dbgrd1->width() - 30);
    EXPECT_GE(sum, t.w->dbgrd1->width() - 60);
    // Loading again replaces the working file without asking.
    t.box.runner.messages.clear();
    t.Load(src);
    for (const MessageRequest &r : t.box.runner.messages)
        EXPECT_NE(r.buttons, TMsgButtons::YesNo) << r.text.toStdString();
    EXPECT_EQ(t.w->edt2->text(), working);
}

TEST(DataWizard, WorkbookIsConvertedOnceAndReplacedOnlyAfterYes)
{
    LinkWizard t;
    const QString src = t.box.Fixture("foreign/주소록.xlsx");
    t.Load(src);
    const QString target = t.box.Work("주소록_주소록.mdb");
    EXPECT_EQ(t.Cells(), (QStringList{"주소록", ""}));
    EXPECT_EQ(t.w->lbl2->text(), " 해당파일은 " + target + " 에 생성되었습니다. ");
    {
        cvtest::Peek peek(target);
        EXPECT_EQ(peek.Rows("SELECT count(*) FROM 구성원"), QString("12"));
        // The empty cell of the number column stays empty.
        EXPECT_EQ(peek.Rows("SELECT typeof(금액), length(금액) FROM 구성원 WHERE 이름 = '정우진'"), QString("text|0"));
    }
    // Again: the question first; No keeps the file and binds nothing.
    const QString connectedBefore = t.box.dm.CurrentMDBFile();
    t.box.runner.messages.clear();
    t.box.runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
    t.Load(src);
    ASSERT_EQ(t.box.runner.messages.size(), 1);
    EXPECT_EQ(t.box.runner.messages[0].text,
              QString("이미 '주소록_주소록.mdb' 파일이 있습니다.  기존 파일을 이 파일로 바꾸시겠습니까?"));
    EXPECT_EQ(t.box.dm.CurrentMDBFile(), connectedBefore);
    EXPECT_TRUE(t.w->edt2->text().isEmpty());

    // An open data manager stops the workbook with one message.
    t.box.runner.messages.clear();
    t.w->DataManagerHasOpenFile = [] { return true; };
    t.Load(src);
    ASSERT_EQ(t.box.runner.messages.size(), 1);
    EXPECT_TRUE(t.box.runner.messages[0].text.startsWith("이미 데이터베이스가 연결된 상태입니다."));
}

TEST(DataWizard, FieldPageBindsTheWorkingFileAndApplyPastes)
{
    LinkWizard t;
    t.Load(t.box.Fixture("foreign/주소록.xlsx"));
    t.main.log.clear();
    t.w->btnSelectField->click();
    EXPECT_EQ(t.w->pages->currentWidget(), t.w->pnl_FieldSel);
    EXPECT_TRUE(t.w->confirm_field);
    ASSERT_GE(t.w->lstAllField->count(), 3);
    EXPECT_EQ(t.w->lstAllField->item(0)->text(), QString("이름"));
    EXPECT_TRUE(t.main.log.contains("bind 0 1 구성원일련번호")) << t.main.log.join("|").toStdString();
    EXPECT_TRUE(t.main.log.contains("bound 0"));
    EXPECT_TRUE(t.w->btnAddOne->isEnabled());
    t.w->btnAddOne->click();
    t.w->btnAddOne->click();
    t.w->btnApply->click();
    EXPECT_EQ(t.w->result(), mrOk);
    EXPECT_EQ(Fields(*t.main.page), (QStringList{"이름", "우편번호"}));
    EXPECT_EQ(t.box.dm.CurrentMDBFile(), t.box.Work("주소록_주소록.mdb"));
    // The document is named, then the buttons for the current and a new data file go off.
    ASSERT_GE(t.main.log.size(), 2);
    EXPECT_EQ(t.main.log.mid(t.main.log.size() - 2), (QStringList{"new from wizard 1", "data file buttons off"}));
}

// The suite's files that take FreeXL and mdbtools down (a read far past a
// stack buffer, an endless allocating loop) chosen in the wizard: they are
// read by the helper program, which is stopped; the user gets the message,
// nothing is written and nothing is bound, and the wizard goes on.
TEST(DataWizard, HostileFilesEndWithTheMessageAndWriteNothing)
{
    TUntrustedLimits quick;
    quick.IdleMs = 8000; // long enough for a loaded machine, short for a test
    const std::pair<const char *, QByteArray (*)(const QByteArray &)> sources[] = {
        {"foreign/주소록.xls", testsupport::WorkbookWithOverlongRootName},
        {"access/DateTestDatabase.mdb", testsupport::DatabaseWithEndlessPropertyBlock},
        {"access/ASampleDatabase.accdb", testsupport::DatabaseWithEndlessPropertyBlock},
    };
    for (const auto &[fixture, damage] : sources) {
        SCOPED_TRACE(fixture);
        LinkWizard t;
        int opened = 0;
        t.box.dm.ForeignOpener = [&quick, &opened](const QString &path, QString *error) {
            ++opened;
            return OpenForeignFileUntrusted(path, error, quick);
        };
        QByteArray hostile;
        const QString src = t.box.WriteDamaged(fixture, damage, &hostile);
        ASSERT_FALSE(src.isEmpty());
        const QStringList before = t.box.Files();
        const QString connectedBefore = t.box.dm.CurrentMDBFile();
        t.Load(src);
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(t.box.MessageTexts(), QStringList{ForeignFormatErrorText()});
        EXPECT_EQ(t.w->advclmngrd1->columnCount(), 1); // no table listed
        EXPECT_EQ(t.w->advclmngrd1->item(0, 0), nullptr);
        EXPECT_TRUE(t.w->edt2->text().isEmpty());
        EXPECT_EQ(t.box.dm.CurrentMDBFile(), connectedBefore);
        EXPECT_EQ(t.box.Files(), before);
        QFile after(src);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), hostile);
        // The wizard is still of use: a sound workbook loads after it.
        t.box.runner.messages.clear();
        t.Load(t.box.Fixture("foreign/주소록.xlsx"));
        EXPECT_EQ(t.Cells(), (QStringList{"주소록", ""}));
    }
}

// A workbook too large to convert, chosen in the wizard, is refused with the
// reason the reader gave; one that cannot be read at all, with its own.
TEST(DataWizard, ARefusedFileIsToldWhyTheReaderRefusedIt)
{
    for (const auto &row : testsupport::RefusedWorkbooks()) {
        SCOPED_TRACE(row.name);
        LinkWizard t;
        t.box.dm.ForeignOpener = [](const QString &path, QString *error) { return OpenForeignFileUntrusted(path, error); };
        const QString src = t.box.Work(QString::fromLatin1(row.name));
        ASSERT_TRUE(testsupport::WriteAll(src, row.bytes));
        t.Load(src);
        EXPECT_EQ(t.box.MessageTexts(), QStringList{row.told});
        EXPECT_EQ(t.w->advclmngrd1->item(0, 0), nullptr); // no table listed
    }
}
