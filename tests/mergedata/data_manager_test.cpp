// The data manager window on real merge-data files, headless, with scripted
// message boxes and dialogs and a main-window double: page keys and their
// refusals, creation and backups, the recent list, the close question and
// hand-over, groups, member input, search and structure changes.
#include "MemberData.h"
#include "Progress.h"
#include "Registry.h"
#include "UDataManager.h"
#include "ZipCodeDialog.h"
#include "datamanager_window.h"
#include "test_support.h"

#include <QComboBox>
#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QElapsedTimer>
#include <QSpinBox>
#include <QTimer>
#include <QKeyEvent>
#include <QTabWidget>
#include <QWheelEvent>


using namespace dmwin;

// The table runs top to bottom on one window, so the page a row expects can come from the row
// before it. A reordered row needs its expected page worked out again.
TEST(DataManagerPages, KeysWithoutAFile)
{
    Env e;
    struct Case {
        const char *key, *page;
        bool refused;
    };
    // Keys 9, 10 and 11 are refused without a file, so the page stays at tbData2_2, where key 8
    // left it. Keys 2, 4, 100 and 77 are not refused but bring no page of their own: tbData5_1
    // from key 14 stays and no message appears.
    const Case cases[] = {
        {"1", "tbData1_1", false}, {"3", "tbData1_3", false}, {"5", "tbData1_5", false}, {"6", "tbData1_6", false},
        {"7", "tbData2_1", false}, {"8", "tbData2_2", false}, {"9", "tbData2_2", true}, {"10", "tbData2_2", true},
        {"11", "tbData2_2", true}, {"14", "tbData5_1", false}, {"2", "tbData5_1", false}, {"4", "tbData5_1", false},
        {"100", "tbData5_1", false}, {"77", "tbData5_1", false},
    };
    for (const Case &c : cases) {
        // Cleared for each row, so that Texts() holds what this key alone brought up.
        e.runner.messages.clear();
        e.w->ShowMenuPage(QString::fromLatin1(c.key));
        EXPECT_EQ(e.Page(), QString::fromLatin1(c.page)) << c.key;
        EXPECT_EQ(e.Texts(), c.refused ? QStringList{kNeedFile} : QStringList{}) << c.key;
    }
    EXPECT_EQ(e.w->Label6->text(), QStringLiteral("인쇄 항목 선택:"));
    EXPECT_EQ(e.w->btnLBLDesign5_1->text(), QStringLiteral("적용"));
    // Menu: the group panel needs a file; the recent page with no entries says so.
    e.runner.messages.clear();
    e.w->MenuClick(QStringLiteral("lbmLM1_5"));
    EXPECT_EQ(e.Page(), QStringLiteral("tbData1_5"));
    EXPECT_EQ(e.w->lblRecentData->text(), QStringLiteral("최근에 작업한 데이터 파일이 없습니다."));
    // With an empty recent list there is nothing to clear, so the button must be disabled.
    EXPECT_FALSE(e.w->btnMRUClear->isEnabled());
    EXPECT_EQ(e.w->mstrCaption, QStringLiteral("자료관리 - 최근 자료 열기(mdb)"));
    // Found by object name and dereferenced at once, so renaming the widget would crash the test
    // rather than fail an expectation.
    e.w->findChild<QPushButton *>(QStringLiteral("lbmLM2"))->click();
    // The messages were cleared before the recent page was opened, so a single entry here also
    // proves that opening that page brought no message box.
    EXPECT_EQ(e.Texts(), QStringList{kNeedFile});
    EXPECT_EQ(e.w->pnLM2->maximumHeight(), 32);
}

// The counterpart of the test above: with a file open, the entries that would create or open
// another one are refused, and the field pages that were refused before now open.
TEST(DataManagerPages, KeysWithAFile)
{
    Env e;
    e.CreateFull(QStringLiteral("a"), {QStringLiteral("이름"), QStringLiteral("주소")});
    ASSERT_TRUE(e.w->mbOpenedDB());
    EXPECT_EQ(e.Page(), QStringLiteral("tbData2_2"));
    e.runner.messages.clear();
    // Nothing is cleared inside the loop. One refusal per entry adds up to the five equal texts
    // checked below, so an entry that stayed silent or spoke twice would break the comparison.
    for (const char *entry : {"lbmLM1_1", "lbmLM1_3", "lbmLM1_4", "lbmLM1_5", "lbmLM1_6"}) {
        e.w->MenuClick(QString::fromLatin1(entry));
        EXPECT_EQ(e.Page(), QStringLiteral("tbData2_2")) << entry;
    }
    EXPECT_EQ(e.Texts(), QStringList(5, kAlreadyOpen));
    e.runner.messages.clear();
    e.w->ShowMenuPage(QStringLiteral("9"));
    EXPECT_EQ(e.Page(), QStringLiteral("tbData3_1"));
    // Two entries for the two fields given at creation; the file's own columns, such as the group
    // number, are not offered.
    EXPECT_EQ(e.w->cmbFieldName3_1->count(), 2);
    e.w->ShowMenuPage(QStringLiteral("10"));
    EXPECT_EQ(e.Page(), QStringLiteral("tbData3_2"));
    EXPECT_EQ(e.w->lstAllFields3_2->count(), 2);
    e.w->ShowMenuPage(QStringLiteral("11"));
    EXPECT_EQ(e.Page(), QStringLiteral("tbData3_4"));
    // Still empty since the clearing before key 9: all three pages opened without a word. It also
    // makes the refusal checked next the first text in the list.
    EXPECT_TRUE(e.Texts().isEmpty());
    // The page's open command starts with the page and refuses with a file
    // shown; label design from the foreign-data page is refused.
    e.w->ShowMenuPage(QStringLiteral("6"));
    EXPECT_EQ(e.Texts(), QStringList{QStringLiteral("이미 데이터베이스가 연결된 상태입니다.\r'자료닫기'를 한 후에 다시 사용해 주십시요.")});
    // The refusal must come before the file dialog, so no dialog may have been counted.
    EXPECT_EQ(e.runner.dialogCount, 0);
    e.w->MenuClick(QStringLiteral("lbmLM5"));
    EXPECT_EQ(e.Page(), QStringLiteral("tbData1_6"));
    // An ASSERT, because the next line reads index 1. Index 0 is still the refusal from key 6, as
    // the list was not cleared in between.
    ASSERT_EQ(e.Texts().size(), 2);
    EXPECT_TRUE(e.Texts()[1].startsWith(QStringLiteral("엑셀 자료 이용 시 [자료변환]")));
}

// One creation is followed to each place it should reach: the file on disk, its group table, the
// group boxes, the caption label, the recent list, the buttons and the generated inputs.
TEST(DataManagerFiles, CreateFullFileNamesFirstGroupAndBinds)
{
    Env e;
    // The blanks on both sides are deliberate: the row in the file must read 친구들, so the name has
    // to be trimmed before it is written.
    e.w->txtGroupName1_3->setText(QStringLiteral("  친구들 "));
    e.CreateFull(QStringLiteral("a"), {QStringLiteral("이름"), QStringLiteral("전화")});
    const QString path = e.link.data + QStringLiteral("a.mdb");
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(e.dm->CurrentMDBFile(), path);
    testsupport::Peek peek(path);
    // Rows joins the columns of a row with '|', so this reads as group number 1 with the name 친구들.
    EXPECT_EQ(peek.Rows(QStringLiteral("SELECT 그룹일련번호, 그룹이름 FROM 그룹")), QStringLiteral("1|친구들"));
    EXPECT_EQ(e.w->cmbSrcGoup2_1->itemText(0), QStringLiteral("친구들"));
    // The second box runs parallel to the first: the same index gives the group's name in one and
    // its number in the other, so the two must be filled in the same order.
    EXPECT_EQ(e.w->cmbSrcGoup2_1_2->itemText(0), QStringLiteral("1"));
    EXPECT_EQ(e.w->lblDBName->text(), QStringLiteral("현재 DB파일 : ") + path);
    EXPECT_EQ(e.w->MRUData.Items().value(0), path);
    EXPECT_TRUE(e.w->btnNaviFirst->isEnabled());
    EXPECT_TRUE(e.w->btnLBLDesign->isEnabled());
    // Inputs generated for the file's fields.
    ASSERT_EQ(e.w->txtInputMember.size(), 2);
    // Inputs follow the order of the file's fields, and the hint property carries the field name.
    // Index 1 is therefore 전화.
    EXPECT_EQ(e.w->txtInputMember[1]->property("hint").toString(), QStringLiteral("전화"));
}

TEST(DataManagerFiles, NameEndingAndDatedBackup)
{
    Env e;
    // Today is a replaceable function. A fixed date makes the backup suffix predictable: 31
    // January 2015 gives 20150131.
    e.w->Today = [] { return QDate(2015, 1, 31); };
    // .Mdb keeps its own ending.
    e.CreateFull(QStringLiteral("b.Mdb"), {QStringLiteral("이름")});
    EXPECT_TRUE(QFileInfo(e.link.data + QStringLiteral("b.Mdb")).isFile());
    // With a file open a new creation would be refused, so the first one is closed before the next
    // part.
    e.w->CloseDataFile();
    // An existing a.mdb is kept as a_20150131.mdb, byte for byte.
    const QString old = e.link.data + QStringLiteral("a.mdb");
    {
        // Plain text, not a database, so the backup has to work without opening the old file as
        // one. The inner scope ends the QFile here, which flushes and closes it before the window
        // looks for the name.
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's old file");
    }
    e.runner.messages.clear();
    // Answering No must leave everything as it was: no file opened and no backup made.
    e.runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
    e.CreateFull(QStringLiteral("a"), {QStringLiteral("이름")});
    EXPECT_FALSE(e.w->mbOpenedDB());
    ASSERT_EQ(e.Texts().size(), 1);
    EXPECT_EQ(e.Texts()[0], QStringLiteral("이미 'a.mdb' 파일이 있습니다.  계속 하시겠습니까?\r\n'예' 를 클릭하시면 기존파일은 "
                                           "'a_20150131.mdb' 파일로 변경 보관됩니다."));
    EXPECT_FALSE(QFileInfo::exists(e.link.data + QStringLiteral("a_20150131.mdb")));
    e.runner.onMessage = nullptr;
    // The name and the field are still on the page after the No, so pressing the button again is
    // enough. With no scripted answer set, the creation goes ahead.
    e.w->btnCreateSimpleDB1_1Click();
    QFile backup(e.link.data + QStringLiteral("a_20150131.mdb"));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), QByteArray("the user's old file"));
    EXPECT_TRUE(e.w->mbOpenedDB());
}

// Follows the list of new fields through three refused tries, one failed creation and one success,
// to show that the ticked repeat box neither adds its field twice nor leaves it behind.
TEST(DataManagerFiles, EmptyNameAndFailedCreationStayOnThePage)
{
    Env e;
    e.w->ShowMenuPage(QStringLiteral("3"));
    e.w->chkRepeatBox->setChecked(true);
    e.w->txtFieldName1_3->setText(QStringLiteral("이름"));
    e.w->btnUserAdd1_3Click();
    for (int i = 0; i < 3; ++i)
        e.w->btnCreateSimpleDB1_1Click();
    EXPECT_EQ(e.Texts(), QStringList(3, QStringLiteral("새로 만드실 데이터파일의 이름을 입력해 주십시요.")));
    // The repeat field is added once, when the creation goes ahead.
    EXPECT_EQ(e.w->NewTableFields().Count(), 1);
    // A field repeating a reserved column: reported, page kept, no repeat field left over.
    e.w->txtFieldName1_3->setText(QStringLiteral("구성원일련번호"));
    // The page takes the reserved name into the list without complaint; the clash comes up when
    // the table is created.
    e.w->btnUserAdd1_3Click();
    e.w->txtDBFileName1_3->setText(QStringLiteral("bad"));
    e.runner.messages.clear();
    e.w->btnCreateSimpleDB1_1Click();
    // The message names its cause: the column the file cannot have twice.
    ASSERT_EQ(e.Texts().size(), 1);
    EXPECT_TRUE(e.Texts()[0].startsWith(QStringLiteral("자료파일을 만들 수 없습니다.\r자료파일의 표를 만들지 못했습니다: ")))
        << e.Texts()[0].toStdString();
    EXPECT_TRUE(e.Texts()[0].contains(QStringLiteral("구성원일련번호"))) << e.Texts()[0].toStdString();
    EXPECT_EQ(e.Page(), QStringLiteral("tbData1_3"));
    EXPECT_FALSE(e.w->mbOpenedDB());
    // The two fields typed by hand, 이름 and 구성원일련번호. A third would be the repeat field left over
    // from the failed try, and the next try would then add it again.
    EXPECT_EQ(e.w->NewTableFields().Count(), 2);
    // Row 1 is the reserved name, as it was added second. Removing it leaves a list that can be
    // created, and the file name typed before is still in place.
    e.w->lstNewTable1_3->setCurrentRow(1);
    e.w->btnOneDelete1_3->click();
    ASSERT_EQ(e.w->NewTableFields().Count(), 1);
    e.w->btnCreateSimpleDB1_1Click();
    ASSERT_TRUE(e.w->mbOpenedDB());
    // The repeat field comes last, because it is appended when the creation goes ahead, after the
    // fields typed by the user.
    EXPECT_EQ(MemberUserFields(e.Db()), (QStringList{QStringLiteral("이름"), QStringLiteral("반복횟수")}));
    EXPECT_EQ(e.link.repeat, 1);
}

TEST(DataManagerFiles, RecentListSurvivesARestartAndDropsVanishedFiles)
{
    Env e;
    e.CreateFull(QStringLiteral("r1"), {QStringLiteral("이름")});
    e.w->CloseDataFile();
    e.CreateFull(QStringLiteral("r2"), {QStringLiteral("이름")});
    e.w->CloseDataFile();
    // The old window must be gone before the new one is built. Assigning make_unique directly
    // would construct the second window first, and it would read the recent list before the first
    // had saved it.
    e.w.reset(); // saved at destruction
    e.w = std::make_unique<TfrmDataManager>(*e.dm, e.link);
    e.w->FormShow();
    // Newest first: r2 was created after r1, so it heads the list.
    EXPECT_EQ(e.w->MRUData.Items(), (QStringList{e.link.data + QStringLiteral("r2.mdb"), e.link.data + QStringLiteral("r1.mdb")}));
    e.w->ShowMenuPage(QStringLiteral("5"));
    ASSERT_EQ(e.w->lstMRUData->count(), 2);
    EXPECT_TRUE(e.w->lstMRUData->item(0)->text().startsWith(QStringLiteral("  r2.mdb")));
    QFile::remove(e.link.data + QStringLiteral("r1.mdb"));
    // Item 1 is r1, the file just removed. The check mark, not the current row, says which entry
    // to open.
    e.w->lstMRUData->item(1)->setCheckState(Qt::Checked);
    e.w->btnMRUOpenClick();
    EXPECT_EQ(e.Texts().last(), QStringLiteral("'r1.mdb' 파일을 찾을 수 없습니다."));
    // The failed open also drops the entry, so one of the two paths is left.
    EXPECT_EQ(e.w->MRUData.Items().size(), 1);
    // Showing the page again brings the list up to date; item 0 is r2, which still exists.
    e.w->ShowMenuPage(QStringLiteral("5"));
    e.w->lstMRUData->item(0)->setCheckState(Qt::Checked);
    e.w->btnMRUOpenClick();
    EXPECT_TRUE(e.w->mbOpenedDB());
    EXPECT_EQ(e.Page(), QStringLiteral("tbData2_2"));
}

// Each row closes the window once under one combination of open file, editing-only mode and
// answer, and checks whether it closes, whether it asks and whether members are bound for label
// work.
TEST(DataManagerClose, QuestionMatrix)
{
    struct Case {
        bool file, editingOnly;
        // In rows where asked is 0 the question never appears, so the answer there has no effect.
        int answer; // mrYes, mrNo, mrCancel
        bool closes;
        int exitState, asked, bound;
    };
    // Without a file, or when only editing, the window closes unasked. Otherwise Yes closes and
    // binds nothing, No closes and hands the members over with exit state 1, and Cancel keeps the
    // window open.
    const Case cases[] = {
        {false, false, mrYes, true, 0, 0, 0},
        {true, false, mrYes, true, 0, 1, 0},
        {true, false, mrNo, true, 1, 1, 1},
        {true, false, mrCancel, false, 0, 1, 0},
        {true, true, mrYes, true, 0, 0, 0},
    };
    for (const Case &c : cases) {
        // A new Env for each row, because the calls and hand-overs recorded by the main-window
        // double would otherwise add up from row to row.
        Env e;
        e.link.editingOnly = c.editingOnly;
        e.w->FormShow();
        if (c.file)
            e.CreateFull(QStringLiteral("q"), {QStringLiteral("이름")});
        // Choosing all members of the group is what the bound call reports as mode 3 below; the
        // label design test, which chooses the selected members, gets mode 1.
        e.w->radAllGRMember5_1->setChecked(true);
        e.runner.messages.clear();
        e.runner.onMessage = [&](const MessageRequest &) { return c.answer; };
        e.w->show();
        e.w->close();
        EXPECT_EQ(e.w->isVisible(), !c.closes) << c.answer;
        EXPECT_EQ(e.link.binding.mnDataFormExitState, c.exitState);
        EXPECT_EQ(e.runner.messages.size(), c.asked);
        if (c.asked) {
            // The question asks whether to leave without doing label work. That is why No is the
            // answer that leads to the hand-over.
            EXPECT_EQ(e.Texts()[0], QStringLiteral("라벨 작업을 하지 않고 자료입력창을 종료하시겠습니까?"));
        }
        EXPECT_EQ(e.link.calls.size(), size_t(c.bound));
        if (c.bound) {
            EXPECT_EQ(e.link.calls[0].mode, 3);
            // The group created with the file has number 1, and it is the current one.
            EXPECT_EQ(e.link.calls[0].group, 1);
            EXPECT_EQ(e.link.usedDB[0], true);
            EXPECT_EQ(e.link.handOvers.size(), 1u);
        }
        if (c.closes) {
            EXPECT_EQ(e.link.show, 0);
        }
        // The Cancel row leaves its window visible. hide() takes it away without a close event, so
        // the question is not asked a second time.
        e.w->hide();
    }
}

// The button reaches the same hand-over as answering No to the close question, but without asking.
// The second half covers a hand-over that the main window ends.
TEST(DataManagerClose, LabelDesignButtonSetsRepeatAndHandsOver)
{
    Env e;
    e.CreateFull(QStringLiteral("l"), {QStringLiteral("이름")});
    e.link.designerCount = 0;
    e.w->ShowMenuPage(QStringLiteral("14"));
    // The selected members instead of all: the call below is expected with mode 1.
    e.w->radSelectMember5_1->setChecked(true);
    e.w->rbCurrentDesign->setChecked(true);
    e.w->show();
    e.w->btnLBLDesign5_1Click();
    EXPECT_FALSE(e.w->isVisible());
    // The close question must not appear, although the button closes the window with a file open.
    EXPECT_TRUE(e.runner.messages.isEmpty());
    // The file has no 반복횟수 field, so the repeat setting is 0. The second window below, whose file
    // has that field, gets 1.
    EXPECT_EQ(e.link.repeat, 0);
    EXPECT_EQ(e.link.firstPages, 1);
    ASSERT_EQ(e.link.calls.size(), 1u);
    EXPECT_EQ(e.link.calls[0].mode, 1);
    ASSERT_EQ(e.link.handOvers.size(), 1u);
    EXPECT_EQ(std::get<2>(e.link.handOvers[0]), false);
    EXPECT_EQ(e.link.gridWidth, 80);
    // An ended hand-over binds nothing.
    Env f;
    f.CreateFull(QStringLiteral("l"), {QStringLiteral("반복횟수")});
    // The double now reports the hand-over as ended. The repeat setting is still made, but no
    // members may be bound afterwards.
    f.link.handOverResult = false;
    f.w->show();
    f.w->btnLBLDesign5_1Click();
    EXPECT_EQ(f.link.repeat, 1);
    EXPECT_TRUE(f.link.calls.empty());
}

// Works on one file throughout, so each count builds on the marks and rows left by the steps
// before it.
TEST(DataManagerGroups, AddCopyMoveAndSelection)
{
    Env e;
    e.CreateFull(QStringLiteral("g"), {QStringLiteral("이름")});
    e.w->ShowMenuPage(QStringLiteral("7"));
    e.w->btnApply2_1Click();
    EXPECT_EQ(e.Texts(), QStringList{QStringLiteral("추가하실 그룹이름을 입력해 주세요.")});
    // Typed with blanks around it; both the target box and the group list must show the trimmed
    // 회사.
    e.w->txtGN2_1->setText(QStringLiteral(" 회사 "));
    e.w->btnApply2_1Click();
    EXPECT_EQ(e.w->cmbTgtGroup2_1->count(), 2);
    EXPECT_EQ(e.w->cmbTgtGroup2_1->itemText(1), QStringLiteral("회사"));
    EXPECT_EQ(e.w->lstGroupName2_1->item(1)->text(), QStringLiteral("회사"));
    // Members typed into the first group.
    for (const char *n : {"가", "나", "다"}) {
        e.w->txtInputMember[0]->setText(QString::fromUtf8(n));
        e.w->btnAppend2_2Click();
    }
    EXPECT_EQ(e.w->MemberModel()->rowCount(), 3);
    // The position is one-based: after three additions the first member is current, out of three.
    EXPECT_EQ(e.w->lblRec->text(), QStringLiteral(" 1 / 3"));
    // Select all: the current member is not selected, so all become selected.
    e.w->btnMemberSelectClick();
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT SUM(선택) FROM 구성원")), QStringLiteral("3"));
    // The same command now clears all the marks, because the current member is marked. The
    // direction follows that one member, not a count of the marks.
    e.w->btnMemberSelectClick();
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT SUM(선택) FROM 구성원")), QStringLiteral("0"));
    // Exactly one marked member, so the reversal has something to clear as well as something to
    // set: 나 loses its mark, 가 and 다 gain one.
    e.Exec(QStringLiteral("UPDATE 구성원 SET 선택 = 1 WHERE 이름 = '나'"));
    e.w->btnMemberReverseClick();
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT 이름 FROM 구성원 WHERE 선택 = 1 ORDER BY 1")).replace('\n', ' '), QStringLiteral("가 다"));
    // Copy the selected members into 회사, then move all of them back unselected.
    e.w->cmbSrcGoup2_1->setCurrentIndex(0);
    e.w->cmbTgtGroup2_1->setCurrentIndex(1);
    // 783 copies and 784 below moves. The copies of 가 and 다 arrive in group 2 unmarked, while the
    // originals stay in group 1.
    e.w->btnCopyMove2_1Click(783);
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT 이름, 선택 FROM 구성원 WHERE 그룹일련번호 = 2 ORDER BY 1")).replace('\n', ' '),
              QStringLiteral("가|0 다|0"));
    e.w->cbUnselect2_1->setChecked(true);
    // Group 2 held the two copies; moving 가 and 다 adds two more, which makes four rows. The sum of
    // 0 shows that the moved members lost their marks on the way.
    e.w->btnCopyMove2_1Click(784);
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT COUNT(*), SUM(선택) FROM 구성원 WHERE 그룹일련번호 = 2")), QStringLiteral("4|0"));
    EXPECT_EQ(e.w->MemberModel()->rowCount(), 1); // 나 stays in the first group
    // The member that was current has left the group, so the current row must be valid for the
    // single one that remains.
    EXPECT_EQ(e.w->CurrentMemberRow(), 0);
}

TEST(DataManagerMembers, SimplePageChecksOrderAndWrites)
{
    Env e;
    e.w->ShowMenuPage(QStringLiteral("1"));
    e.w->txtDBFileName1_1->setText(QStringLiteral("s"));
    // On this page the editable group box names the first group of the new file, as the group name
    // field does on the other creation page.
    e.w->cmbGroupName1_1->setEditText(QStringLiteral("가족"));
    e.w->btnCreateSimpleDB1_1Click();
    ASSERT_TRUE(e.w->mbOpenedDB());
    EXPECT_TRUE(e.dm->SimpleData());
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT 그룹이름 FROM 그룹")), QStringLiteral("가족"));
    // Creating the file turns the page from naming a file to typing members: the name input opens
    // and the file name is locked.
    EXPECT_TRUE(e.w->txtName1_1->isEnabled());
    EXPECT_FALSE(e.w->txtDBFileName1_1->isEnabled());
    e.runner.messages.clear();
    // Each of the next three presses lacks one thing more than the last step supplied: first the
    // group, then the name, then the address. The texts therefore show the order of the checks.
    e.w->cmbGroupName1_1->setEditText(QString());
    e.w->btnAppend1_1Click();
    e.w->cmbGroupName1_1->setEditText(QStringLiteral("가족"));
    e.w->btnAppend1_1Click();
    e.w->txtName1_1->setText(QStringLiteral("홍길동"));
    e.w->btnAppend1_1Click();
    EXPECT_EQ(e.Texts(), (QStringList{QStringLiteral("그룹이 선택되지 않았습니다. 그룹을 선택해 주십시요."),
                                      QStringLiteral("이름을 입력해 주십시요."), QStringLiteral("주소를 입력해 주십시요.")}));
    e.w->txtAddr1_1_1->setText(QStringLiteral("서울"));
    e.w->txtAddr2_1_1->setText(QStringLiteral("1층"));
    e.w->btnAppend1_1Click();
    // 귀하 was not typed here; it is the title the page puts in by itself. A new member starts
    // unmarked.
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT 이름, 존칭, 주소, 상세주소, 선택 FROM 구성원")), QStringLiteral("홍길동|귀하|서울|1층|0"));
    EXPECT_TRUE(e.w->txtName1_1->text().isEmpty());
    // A click loads the member; 수정 writes it by key.
    e.w->LoadMember(0);
    EXPECT_EQ(e.w->txtName1_1->text(), QStringLiteral("홍길동"));
    EXPECT_TRUE(e.w->btnUpdate1_1->isEnabled());
    // Adding and updating exclude each other: while a loaded member is shown, just the update
    // button is enabled, so it cannot be added a second time by mistake.
    EXPECT_FALSE(e.w->btnAppend1_1->isEnabled());
    e.w->txtAddr2_1_1->setText(QStringLiteral("2층"));
    e.w->btnUpdate1_1Click();
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT 상세주소 FROM 구성원")), QStringLiteral("2층"));
    // A successful update returns the page to add mode.
    EXPECT_TRUE(e.w->btnAppend1_1->isEnabled());
    // A member the file refuses keeps its text and is reported.
    e.Exec(QStringLiteral("CREATE TRIGGER no BEFORE INSERT ON 구성원 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    e.w->txtName1_1->setText(QStringLiteral("김"));
    e.w->txtAddr1_1_1->setText(QStringLiteral("부산"));
    e.runner.messages.clear();
    e.w->btnAppend1_1Click();
    EXPECT_EQ(e.runner.messages.size(), 1);
    // After a success the name input is emptied. After a failure it has to keep its text, so the
    // user can try again without retyping.
    EXPECT_EQ(e.w->txtName1_1->text(), QStringLiteral("김"));
}

// How many inputs must be filled depends on how many fields there are: with two fields one value
// is not enough, with a single field one value is.
TEST(DataManagerMembers, GeneratedInputThresholds)
{
    Env e;
    e.CreateFull(QStringLiteral("t"), {QStringLiteral("가"), QStringLiteral("나")});
    e.w->txtInputMember[0]->setText(QStringLiteral("x"));
    e.w->btnAppend2_2Click();
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT COUNT(*) FROM 구성원")), QStringLiteral("0"));
    // The second value completes the member. Its blanks are trimmed on the way in, so the row
    // reads x|y.
    e.w->txtInputMember[1]->setText(QStringLiteral(" y "));
    e.w->btnAppend2_2Click();
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT 가, 나 FROM 구성원")), QStringLiteral("x|y"));
    Env one;
    one.CreateFull(QStringLiteral("o"), {QStringLiteral("가")});
    one.w->txtInputMember[0]->setText(QStringLiteral("z"));
    one.w->btnAppend2_2Click();
    EXPECT_EQ(one.Rows(QStringLiteral("SELECT 가 FROM 구성원")), QStringLiteral("z"));
    // A member with all values empty leaves the page in add mode.
    one.Exec(QStringLiteral("INSERT INTO 구성원 (선택, 그룹일련번호) VALUES (0, 1)"));
    // The row was inserted behind the model's back, so the model has to read again before row 1
    // exists in it.
    one.w->MemberModel()->Refresh();
    one.w->LoadMember(1);
    EXPECT_TRUE(one.w->btnAppend2_2->isEnabled());
    EXPECT_FALSE(one.w->btnUpdate2_2->isEnabled());
    // Loading the filled member switches to update mode, which shows that the add mode above came
    // from the empty values and not from loading as such.
    one.w->LoadMember(0);
    EXPECT_EQ(one.w->txtInputMember[0]->text(), QStringLiteral("z"));
    EXPECT_TRUE(one.w->btnUpdate2_2->isEnabled());
    EXPECT_FALSE(one.w->btnAppend2_2->isEnabled());
}

TEST(DataManagerSearch, PageCommandsOnTheGroup)
{
    Env e;
    e.CreateFull(QStringLiteral("f"), {QStringLiteral("이름"), QStringLiteral("금액")});
    // The second name holds the LIKE wildcards % and _ and a quote, which would upset a query
    // built from raw text. The amounts repeat in the first and third row.
    for (const char *row : {"abcabc|1234567", "50%_'x|123", "abc|1234567"}) {
        const QStringList v = QString::fromUtf8(row).split('|');
        e.w->txtInputMember[0]->setText(v[0]);
        e.w->txtInputMember[1]->setText(v[1]);
        e.w->btnAppend2_2Click();
    }
    e.w->ShowMenuPage(QStringLiteral("9"));
    e.w->cmbFieldName3_1->setCurrentText(QStringLiteral("이름"));
    e.w->txtKeyword3_1->setText(QStringLiteral("50%_'x"));
    e.w->btnSearchAll3_1Click();
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT 이름 FROM 구성원 WHERE 선택 = 1")), QStringLiteral("50%_'x"));
    // The search also moves to its match, which is the second row.
    EXPECT_EQ(e.w->CurrentMemberRow(), 1);
    e.w->radChange3_1->setChecked(true);
    // isVisibleTo tells whether the button would show if the window did, so the check works
    // without showing the window.
    EXPECT_FALSE(e.w->radSelect3_1->isVisibleTo(e.w.get()));
    e.w->txtKeyword3_1->setText(QStringLiteral("bc"));
    e.w->txtChangeWord3_1->setText(QStringLiteral("X"));
    // Every occurrence in a value is replaced, not just the first: abcabc becomes aXaX and abc
    // becomes aX. The middle row has no bc and stays as it is.
    e.w->btnChangeAll3_1Click();
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT 이름 FROM 구성원 ORDER BY 구성원일련번호")).replace('\n', ' '), QStringLiteral("aXaX 50%_'x aX"));
    e.w->cmbFieldName3_1_2->setCurrentText(QStringLiteral("금액"));
    // Clears the mark left by the search, so that the marks seen next come from the data check
    // alone.
    e.Exec(QStringLiteral("UPDATE 구성원 SET 선택 = 0"));
    // The check marks members whose value occurs more than once, the first of them included:
    // 1234567 stands in rows 1 and 3, and 123 is unique.
    e.w->btnCheckData3_1Click();
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT 구성원일련번호 FROM 구성원 WHERE 선택 = 1")).replace('\n', ' '), QStringLiteral("1 3"));
    e.w->cmbFieldName3_1_3->setCurrentText(QStringLiteral("금액"));
    // The format is picked by its sample text. 1234567 becomes $1,234,567, while 123 is too short
    // for a separator and becomes $123.
    e.w->cmbForm3_1->setCurrentText(QStringLiteral("$1,234,567"));
    e.w->btnBatchApplyClick();
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT 금액 FROM 구성원 ORDER BY 구성원일련번호")).replace('\n', ' '),
              QStringLiteral("$1,234,567 $123 $1,234,567"));
    // An unmatched format text changes nothing.
    e.w->cmbForm3_1->setCurrentText(QStringLiteral("없는 서식"));
    e.runner.messages.clear();
    e.w->btnBatchApplyClick();
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT 금액 FROM 구성원 WHERE 구성원일련번호 = 2")), QStringLiteral("$123"));
    EXPECT_EQ(e.runner.messages.size(), 2);
}

// Searching for all matches changes the marks, and with the grid ordered by the mark column this
// reorders the rows. The position must follow the member rather than the row number.
TEST(DataManagerSearch, FindAllWithoutALeadingMatchStaysOnTheMember)
{
    Env e;
    e.CreateFull(QStringLiteral("k"), {QStringLiteral("이름")});
    for (const char *n : {"a1", "b2", "c1", "d2"}) {
        e.w->txtInputMember[0]->setText(QString::fromUtf8(n));
        e.w->btnAppend2_2Click();
    }
    TMemberModel *m = e.w->MemberModel();
    const int sel = m->FieldIndex(QStringLiteral("선택"));
    const int name = m->FieldIndex(QStringLiteral("이름"));
    e.w->ShowMenuPage(QStringLiteral("9"));
    e.w->cmbFieldName3_1->setCurrentText(QStringLiteral("이름"));
    e.w->txtKeyword3_1->setText(QStringLiteral("2"));
    // In key order, then ordered by the check column, where the marks move b2
    // from the second row to the third.
    for (const bool byMark : {false, true}) {
        SCOPED_TRACE(byMark ? "ordered by 선택" : "key order");
        // Both passes start with no marks. The change bypasses the model, so either branch below
        // also serves to make it read the rows again.
        e.Exec(QStringLiteral("UPDATE 구성원 SET 선택 = 0"));
        // Emitting the header's signal stands in for a click on the column title, which sets the
        // order field. No position on screen is needed.
        if (byMark)
            emit e.w->dgMember->horizontalHeader()->sectionClicked(sel);
        else
            m->Refresh();
        EXPECT_EQ(m->OrderField().isEmpty(), !byMark);
        e.w->dgMember->setCurrentIndex(m->index(1, name));
        // With all marks equal the mark order has to leave b2 in the second row. If it did not,
        // the expectations after the search would mean nothing, hence the ASSERT.
        ASSERT_EQ(m->data(m->index(1, name)).toString(), QStringLiteral("b2"));
        e.w->btnSearchAll3_1Click();
        EXPECT_EQ(e.Rows(QStringLiteral("SELECT 이름 FROM 구성원 WHERE 선택 = 1 ORDER BY 1")).replace('\n', ' '),
                  QStringLiteral("b2 d2"));
        const int row = e.w->CurrentMemberRow();
        // By mark the unmarked a1 and c1 come first and b2 and d2 follow, so b2 is at index 2. In
        // key order it stays at index 1.
        EXPECT_EQ(row, byMark ? 2 : 1);
        EXPECT_EQ(m->data(m->index(row, name)).toString(), QStringLiteral("b2"));
        EXPECT_EQ(m->data(m->index(row, sel), Qt::CheckStateRole).toInt(), Qt::Checked);
        // The label counts from one, so index 2 reads 3 and index 1 reads 2.
        EXPECT_EQ(e.w->lblRec->text(), byMark ? QStringLiteral(" 3 / 4") : QStringLiteral(" 2 / 4"));
    }
}

// Additions and drops are collected in lists first and applied together. The test covers the
// checks on collecting, a declined change, a successful one and one that the database refuses.
TEST(DataManagerStructure, AddDropChecksAndApply)
{
    Env e;
    e.CreateFull(QStringLiteral("s"), {QStringLiteral("이름"), QStringLiteral("반복횟수"), QStringLiteral("메모")});
    e.w->txtInputMember[0]->setText(QStringLiteral("가나"));
    e.w->btnAppend2_2Click();
    e.w->ShowMenuPage(QStringLiteral("10"));
    // Row 2 is 메모, the third field of the file. The second press on it must be refused and leave
    // the drop list at one entry.
    e.w->lstAllFields3_2->setCurrentRow(2);
    e.w->btnAllFieldDelete3_2Click();
    e.w->btnAllFieldDelete3_2Click();
    EXPECT_EQ(e.Texts().last(), QStringLiteral("이미 삭제된 필드입니다. '삭제될 필드' 리스트를 확인하세요."));
    EXPECT_EQ(e.w->lstDropFields3_2->count(), 1);
    // The blanks show that the name is trimmed before it is compared with the current fields.
    e.w->txtFieldName3_2->setText(QStringLiteral(" 이름 "));
    e.w->btnAddField3_2Click();
    EXPECT_EQ(e.Texts().last(), QStringLiteral("'현재필드' 리스트에 같은 이름의 필드가 이미 존재합니다. 다른 이름으로 변경하세요."));
    e.w->txtFieldName3_2->setText(QStringLiteral("전화"));
    e.w->cmbFieldType3_2->setCurrentIndex(0);
    // Type index 0 with size 20 becomes VARCHAR(20) in the table, as checked after the change.
    e.w->seFieldSize3_2->setValue(20);
    e.w->btnAddField3_2Click();
    // The repeat box supplies the field name itself. 반복횟수 is taken, so a number is added: 반복횟수1,
    // listed after 전화.
    e.w->chkAddRepeatBox->setChecked(true);
    e.w->btnAddField3_2Click();
    EXPECT_EQ(e.w->lstAddFields3_2->item(1)->text(), QStringLiteral("반복횟수1"));
    // No: nothing changes and the lists stay.
    e.runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
    e.w->btnDBChange3_2Click();
    EXPECT_EQ(e.w->StructureChange().Adds().Count(), 2);
    e.runner.onMessage = nullptr;
    e.w->btnDBChange3_2Click();
    // 메모 is gone, the kept fields hold their order and the two additions follow in the order they
    // were collected. The stored member must come through the change, as the next lines check.
    EXPECT_EQ(MemberUserFields(e.Db()),
              (QStringList{QStringLiteral("이름"), QStringLiteral("반복횟수"), QStringLiteral("전화"), QStringLiteral("반복횟수1")}));
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT type FROM pragma_table_info('구성원') WHERE name = '전화'")), QStringLiteral("VARCHAR(20)"));
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT 이름 FROM 구성원")), QStringLiteral("가나"));
    EXPECT_EQ(e.Page(), QStringLiteral("tbData2_2"));
    // The inputs are generated again for the new structure, so pointers to the earlier ones must
    // not be kept across a change.
    ASSERT_EQ(e.w->txtInputMember.size(), 4);
    EXPECT_EQ(e.w->txtInputMember[3]->property("hint").toString(), QStringLiteral("반복횟수1"));
    EXPECT_EQ(e.w->StructureChange().Adds().Count(), 0);
    // A refused change leaves the schema and the lists as they were.
    e.w->ShowMenuPage(QStringLiteral("10"));
    e.w->chkAddRepeatBox->setChecked(false);
    e.w->txtFieldName3_2->setText(QStringLiteral("나이"));
    e.w->btnAddField3_2Click();
    // The view reads 전화, the column about to be dropped, and so gives the database a reason to
    // refuse the change.
    e.Exec(QStringLiteral("CREATE VIEW v AS SELECT 전화 FROM 구성원"));
    // The lists follow the new structure: row 2, which was 메모 before, is now 전화.
    e.w->lstAllFields3_2->setCurrentRow(2);
    e.w->btnAllFieldDelete3_2Click();
    const QString schema = e.Rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '구성원'"));
    e.runner.messages.clear();
    e.w->btnDBChange3_2Click();
    // The request adds 나이 and drops 전화 in one go. An unchanged table definition shows that the
    // addition did not stay behind when the drop failed.
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '구성원'")), schema);
    EXPECT_EQ(e.w->StructureChange().Adds().Count(), 1);
    EXPECT_EQ(e.w->StructureChange().Drops().Count(), 1);
}

TEST(DataManagerFiles, SaveAsAndCompactionOfTheOpenFile)
{
    Env e;
    e.CreateFull(QStringLiteral("src"), {QStringLiteral("이름")});
    e.w->txtInputMember[0]->setText(QStringLiteral("가나"));
    e.w->btnAppend2_2Click();
    const QString src = e.link.data + QStringLiteral("src.mdb");
    // Save as onto the open file under another spelling: refused.
    QString target = e.link.data + QStringLiteral("./src.mdb");
    // target is captured by reference, so assigning it later changes what the same scripted dialog
    // answers. The cast to QFileDialog holds because this test opens no other kind of dialog.
    e.runner.onDialog = [&](QDialog &d) {
        auto &fd = static_cast<QFileDialog &>(d);
        fd.setDirectory(QFileInfo(target).absolutePath());
        fd.selectFile(QFileInfo(target).fileName());
        return int(QDialog::Accepted);
    };
    e.runner.messages.clear();
    e.w->lbmLM1_7Click();
    EXPECT_EQ(e.Texts(), QStringList{QStringLiteral("원본파일과 파일명이 같습니다. 다시 하세요.")});
    // A file bound under the older address mode: its copy and its
    // compaction stay bound so, as the design that names them was.
    ASSERT_TRUE(e.dm->BindMergeFile(src, QStringLiteral("DM_ADDRESS")));
    target = e.link.data + QStringLiteral("copy.mdb");
    e.w->lbmLM1_7Click();
    EXPECT_EQ(e.dm->CurrentDataMode(), QStringLiteral("DM_ADDRESS"));
    // After saving under a new name the window goes on with the copy, not with the source.
    EXPECT_EQ(e.dm->CurrentMDBFile(), target);
    EXPECT_EQ(e.dm->connData1.FileName(), target);
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT 이름 FROM 구성원")), QStringLiteral("가나"));
    EXPECT_TRUE(e.w->mbOpenedDB());
    // Compaction of the open file: closed, compacted, shown again.
    target = e.link.data + QStringLiteral("copy.mdb");
    e.runner.messages.clear();
    // The dialog answers with the copy, which is the open file at this point. The window must
    // close it first and bind it again afterwards in the same mode.
    e.w->MenuClick(QStringLiteral("lbmLM3_3"));
    EXPECT_EQ(e.Texts(), QStringList{QStringLiteral("데이터 베이스 압축을 성공적으로 수행했습니다")});
    EXPECT_EQ(e.dm->CurrentDataMode(), QStringLiteral("DM_ADDRESS"));
    EXPECT_TRUE(e.w->mbOpenedDB());
    EXPECT_EQ(e.w->MemberModel()->rowCount(), 1);
    // Just src.mdb and copy.mdb: neither the copying nor the compaction may leave a working file
    // behind, not even a hidden one.
    EXPECT_EQ(QDir(e.link.data).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(DataManagerDialogs, ProgressCountsAndWrapsSearchFocuses)
{
    TfrmProgress p;
    p.Start(QStringLiteral("t"), QStringLiteral("g"), 3);
    QStringList seen{p.lbProgress->text()};
    // One step more than the maximum: the fourth step goes from 3/3 back to 0/3 instead of
    // stopping.
    for (int i = 0; i < 4; ++i) {
        p.StepIt();
        seen << p.lbProgress->text();
    }
    EXPECT_EQ(seen, (QStringList{"0/3", "1/3", "2/3", "3/3", "0/3"}));
    EXPECT_EQ(p.size(), QSize(464, 130));
    EXPECT_EQ(p.tmrProgress->interval(), 100);
    // The timer steps on its own and wraps past the maximum.
    QList<int> values;
    QObject::connect(p.pbSelect, &QProgressBar::valueChanged, [&](int v) { values << v; });
    p.tmrProgress->start();
    QElapsedTimer clock;
    clock.start();
    // No event loop runs in the test, so events are pumped by hand. At 100 ms a step, reaching 3
    // and wrapping takes about 400 ms; the limit of 3000 ms allows for a slow machine and prevents
    // an endless wait.
    while (clock.elapsed() < 3000 && !(values.size() >= 2 && values.contains(0) && values.indexOf(0) > values.indexOf(3)))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    p.tmrProgress->stop();
    ASSERT_GE(values.indexOf(3), 0);
    // Looks for a 0 from the first 3 onwards. If the bar never wrapped, indexOf returns -1 and the
    // expectation fails.
    EXPECT_GT(values.indexOf(0, values.indexOf(3)), values.indexOf(3));

    TfrmDataSearch s;
    EXPECT_EQ(s.size(), QSize(256, 151));
    s.cbFieldName->addItems({QStringLiteral("이름"), QStringLiteral("주소")});
    s.edKeyword->setText(QStringLiteral("홍"));
    // focusWidget reports the child that was last given the focus even while the window is not
    // shown, so this part works headless.
    s.cbFieldName->setFocus();
    EXPECT_EQ(s.focusWidget(), s.cbFieldName);
    // Choosing a field moves the focus to the keyword, ready for typing, and must leave the text
    // already there alone.
    s.cbFieldName->setCurrentIndex(1);
    EXPECT_EQ(s.focusWidget(), s.edKeyword);
    EXPECT_EQ(s.edKeyword->text(), QStringLiteral("홍"));
}

TEST(DataManagerMembers, GridKeysAndWheel)
{
    Env e;
    e.CreateFull(QStringLiteral("w"), {QStringLiteral("이름"), QStringLiteral("전화")});
    for (const char *n : {"가", "나", "다"}) {
        e.w->txtInputMember[0]->setText(QString::fromUtf8(n));
        // Both inputs are filled, because with two fields a single value is not enough to add a
        // member.
        e.w->txtInputMember[1]->setText(QStringLiteral("01"));
        e.w->btnAppend2_2Click();
    }
    auto *m = e.w->MemberModel();
    const int sel = m->FieldIndex(QStringLiteral("선택"));
    const int name = m->FieldIndex(QStringLiteral("이름"));
    // Space in the check column is swallowed; Enter moves to the next cell.
    e.w->dgMember->setCurrentIndex(m->index(0, sel));
    // The sum of marks must still be 0: a space on the check column must not toggle the member's
    // mark.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(e.w->dgMember, &space);
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT SUM(선택) FROM 구성원")), QStringLiteral("0"));
    e.w->dgMember->setCurrentIndex(m->index(0, name));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(e.w->dgMember, &enter);
    EXPECT_EQ(e.w->dgMember->currentIndex().column(), m->FieldIndex(QStringLiteral("전화")));
    // The wheel down moves one member and loads it into the inputs.
    QWheelEvent down(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(e.w->dgMember->viewport(), &down);
    EXPECT_EQ(e.w->CurrentMemberRow(), 1);
    EXPECT_EQ(e.w->txtInputMember[0]->text(), QStringLiteral("나"));
    EXPECT_TRUE(e.w->btnUpdate2_2->isEnabled());
    // The number of the loaded member is remembered with it, so that an update can write by key
    // and not by row position.
    EXPECT_EQ(e.w->mstrIdxNo, m->MemberNo(1));
}

namespace {

// Sends the key straight to the window, so no widget needs the focus. sendEvent returns after the
// handling is done, so the result can be checked at once and the event may live on the stack.
void PressF2(QWidget &w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &press);
}

// Answers the postal-code dialog: searches the catalogue for the town and
// takes the first row (OK), or cancels.
void AnswerPostNo(Env &e, const QString &town, bool ok, int *shown = nullptr)
{
    // Everything is copied into the handler, since it runs after this function has returned. The
    // counter is copied as a pointer, so the caller's variable must live as long as the handler is
    // in place.
    e.runner.onDialog = [=](QDialog &d) {
        // Any other dialog is rejected and not counted, so an unexpected one shows up as a missing
        // result instead of being taken for the postal search.
        auto *z = dynamic_cast<TfrmZipCode *>(&d);
        if (!z)
            return int(QDialog::Rejected);
        if (shown)
            ++*shown;
        EXPECT_EQ(z->windowTitle(), QStringLiteral("우편번호"));
        z->pcZipCode->setCurrentIndex(0);
        z->cbGubun->setCurrentIndex(1);
        z->edKeyword->setText(town);
        z->FindLocalZipCode();
        // Both returns are cast to int, because the lambda's return type is deduced and the two
        // must agree.
        return int(ok ? QDialog::Accepted : QDialog::Rejected);
    };
}

} // namespace

TEST(DataManagerPostal, F2OnTheSimplePageAndTheGridDoubleClickFillCodeAndAddress)
{
    Env e;
    dmgr::PutTazip(*e.dm);
    e.w->ShowMenuPage(QStringLiteral("1"));
    e.w->txtDBFileName1_1->setText(QStringLiteral("s"));
    e.w->cmbGroupName1_1->setEditText(QStringLiteral("가족"));
    e.w->btnCreateSimpleDB1_1Click();
    ASSERT_TRUE(e.w->mbOpenedDB());
    EXPECT_TRUE(e.w->btnSearchPostNo1_1->isEnabled());
    int shown = 0;
    AnswerPostNo(e, QStringLiteral("무교"), false, &shown);
    // A marker text: if the cancelled search wrote anything at all, even an empty code, it would
    // be lost.
    e.w->txtPostNo1_1->setText(QStringLiteral("keep"));
    PressF2(*e.w);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(e.w->txtPostNo1_1->text(), QStringLiteral("keep")); // cancelled: nothing changes
    AnswerPostNo(e, QStringLiteral("무교"), true, &shown);
    PressF2(*e.w);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(e.w->txtPostNo1_1->text(), QStringLiteral("123-456"));
    EXPECT_TRUE(e.w->txtAddr1_1_1->text().startsWith(QStringLiteral("서울 중구 무교동"))) << e.w->txtAddr1_1_1->text().toStdString();
    EXPECT_FALSE(e.dm->qrZipCode->Active()); // the catalogue query is closed after each use

    // Two members; a double click on the second one's postal-code cell
    // writes code and address into that member only, by key.
    e.Exec(QStringLiteral("INSERT INTO 구성원 (선택, 그룹일련번호, 이름, 존칭, 우편번호, 주소) VALUES (0, 1, '가', '귀하', '', 'x')"));
    e.Exec(QStringLiteral("INSERT INTO 구성원 (선택, 그룹일련번호, 이름, 존칭, 우편번호, 주소) VALUES (0, 1, '나', '님', '', 'y')"));
    TMemberModel *m = e.w->MemberModel();
    // Both members were inserted by SQL, so the model must read again before its rows can be
    // addressed.
    m->Refresh();
    ASSERT_EQ(m->rowCount(), 2);
    AnswerPostNo(e, QStringLiteral("우동"), true, &shown);
    e.w->MemberGridPostNo(m->index(1, m->FieldIndex(QStringLiteral("이름")))); // not a postal-code column
    // 3 - 1 is the count reached before: a double click on the name column opens no dialog.
    EXPECT_EQ(shown, 3 - 1);
    e.w->MemberGridPostNo(m->index(1, m->FieldIndex(QStringLiteral("우편번호"))));
    EXPECT_EQ(shown, 3);
    // The address y of the second member is replaced together with its code, while 가 keeps its
    // empty code and its x.
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT 이름, 우편번호, 주소 FROM 구성원 ORDER BY 구성원일련번호")),
              QStringLiteral("가||x\n나|612-020|부산 해운대구 우동"));
    // The remembered name and title go to the simple page with the next search.
    AnswerPostNo(e, QStringLiteral("무교"), true, &shown);
    // Emptied first, so the name found afterwards can only be the one remembered from the member
    // double-clicked in the grid.
    e.w->txtName1_1->clear();
    e.w->btnSearchPostNo1_1->click();
    EXPECT_EQ(e.w->txtName1_1->text(), QStringLiteral("나"));
    EXPECT_EQ(e.w->txtJon1_1->text(), QStringLiteral("님"));
}

TEST(DataManagerPostal, TheGeneratedPageFillsPostalInputsAndTheAddressAfterThem)
{
    Env e;
    dmgr::PutTazip(*e.dm);
    // The order matters: input 1 takes the postal code, input 2 after it the address, and input 3
    // is the detail line.
    e.CreateFull(QStringLiteral("g"), {QStringLiteral("이름"), QStringLiteral("우편번호"), QStringLiteral("주소"), QStringLiteral("상세주소")});
    ASSERT_TRUE(e.w->mbOpenedDB());
    e.w->ShowMenuPage(QStringLiteral("8"));
    ASSERT_EQ(e.w->txtInputMember.size(), 4);
    EXPECT_FALSE(e.w->btnSearchPostNo2_2->isHidden());
    AnswerPostNo(e, QStringLiteral("무교"), true);
    e.w->txtInputMember[2]->setText(QStringLiteral("old"));
    e.w->txtInputMember[3]->setText(QStringLiteral("   "));
    // With the box off, only the code is filled in and the address typed before stays. Ticking it
    // below lets the address replace old.
    e.w->chkInputAddr->setChecked(false);
    e.w->btnSearchPostNo2_2->click();
    EXPECT_EQ(e.w->txtInputMember[1]->text(), QStringLiteral("123-456"));
    EXPECT_EQ(e.w->txtInputMember[2]->text(), QStringLiteral("old"));
    e.w->chkInputAddr->setChecked(true);
    // F2 acts on the page that is shown, so the generated page must be in front before the key is
    // sent.
    EXPECT_EQ(e.Page(), QStringLiteral("tbData2_2"));
    PressF2(*e.w);
    EXPECT_TRUE(e.w->txtInputMember[2]->text().startsWith(QStringLiteral("서울 중구 무교동")));
    // The detail input held three blanks. The comparison accepts null and empty text alike, so it
    // checks that nothing is left in it.
    EXPECT_EQ(e.w->txtInputMember[3]->text(), QString()); // blanks only: emptied
}

// Creating a file over an existing one keeps the old one; no backup ever
// replaces another file: two creations of one name on one day and two names
// sharing their first part leave every earlier file byte for byte.
TEST(DataManagerFiles, BackupsNeverReplaceEachOther)
{
    Env e;
    e.w->Today = [] { return QDate(2015, 1, 31); };
    const auto bytes = [&](const QString &name) { return testsupport::ReadAll(e.link.data + name); };
    QMap<QString, QByteArray> kept; // backup name -> the file it must hold
    // ASSERT needs a function without a return value and leaves just this lambda when it fails.
    // The count of kept files further down stops the test if a step ended early.
    const auto create = [&](const QString &name, const QString &field, const QString &backup) {
        SCOPED_TRACE(name.toStdString() + " " + field.toStdString());
        const QString file = name + QStringLiteral(".mdb");
        // Read before the creation, as these are the bytes that the backup must hold afterwards.
        // Where no backup is expected the value goes unused.
        const QByteArray before = bytes(file);
        e.runner.messages.clear();
        e.CreateFull(name, {field});
        ASSERT_TRUE(e.w->mbOpenedDB());
        e.w->CloseDataFile();
        // An empty backup name means that no such file existed, so the creation must not ask
        // anything.
        if (backup.isEmpty()) {
            EXPECT_TRUE(e.Texts().isEmpty()) << e.Texts().join('|').toStdString();
            return;
        }
        EXPECT_EQ(e.Texts(), QStringList{QStringLiteral("이미 '") + file
                                         + QStringLiteral("' 파일이 있습니다.  계속 하시겠습니까?\r\n'예' 를 클릭하시면 기존파일은 '")
                                         + backup + QStringLiteral("' 파일로 변경 보관됩니다.")});
        kept[backup] = before;
    };
    // Both names begin with my and a dot. A backup name cut at the first dot would be the same for
    // both, and one would replace the other. Different fields keep the contents apart.
    create(QStringLiteral("my.data"), QStringLiteral("이름"), QString());
    create(QStringLiteral("my.info"), QStringLiteral("주소"), QString());
    create(QStringLiteral("my.data"), QStringLiteral("전화"), QStringLiteral("my.data_20150131.mdb"));
    create(QStringLiteral("my.info"), QStringLiteral("메모"), QStringLiteral("my.info_20150131.mdb"));
    // The second backup of my.data on the same day: the plain dated name is taken, so _2 is added,
    // and _3 for the next one.
    create(QStringLiteral("my.data"), QStringLiteral("회사"), QStringLiteral("my.data_20150131_2.mdb"));
    create(QStringLiteral("my.data"), QStringLiteral("직위"), QStringLiteral("my.data_20150131_3.mdb"));
    ASSERT_EQ(kept.size(), 4);
    // Compared after all six creations rather than one by one, so a late backup that overwrote an
    // early one is noticed.
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        EXPECT_EQ(bytes(it.key()), it.value()) << it.key().toStdString();
    // Each backup still holds the columns its creation gave it.
    testsupport::Peek first(e.link.data + QStringLiteral("my.data_20150131.mdb"));
    // cid counts from zero, so 3 is the fourth column, the first one after the file's own. The
    // oldest backup came from the first creation and has 이름 there.
    EXPECT_EQ(first.Rows(QStringLiteral("SELECT name FROM pragma_table_info('구성원') WHERE cid = 3")), QStringLiteral("이름"));
    testsupport::Peek second(e.link.data + QStringLiteral("my.data_20150131_2.mdb"));
    // The file with 전화 replaced the first one and was itself put aside when the one with 회사 was
    // created, so it must be in _2.
    EXPECT_EQ(second.Rows(QStringLiteral("SELECT name FROM pragma_table_info('구성원') WHERE cid = 3")), QStringLiteral("전화"));
}
