// The data wizard "자료마법사" on real files: what the source step lists and
// previews, the conversion of a workbook into a merge-data file checked by
// SQL, the refusals, and the binding of the group shown.
#include "WizardData.h"
#include "ConvertDialog.h"
#include "convert_helpers.h"
#include "placement_helpers.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

using namespace placementtest;

namespace {

struct Wizard {
    cvtest::Sandbox box;
    FakeMain main;
    std::unique_ptr<TfrmWizardData> w;

    Wizard()
    {
        main.page->SetModified(false);
        box.main.data = box.Work(QString());
        w = std::make_unique<TfrmWizardData>(main, box.dm);
        main.SetSheetToDesign(w->DesignerField);
    }
    void Open(const QString &path)
    {
        w->edFileName->setText(path);
        w->show();
    }
    QStringList Tables() const
    {
        QStringList out;
        for (int i = 0; i < w->lstTable->count(); ++i)
            out << w->lstTable->item(i)->text();
        return out;
    }
    QStringList Messages() const { return box.MessageTexts(); }
    // The save dialog answers with target.
    void SaveAs(const QString &target)
    {
        box.runner.onDialog = [target](QDialog &d) {
            if (auto *fd = qobject_cast<QFileDialog *>(&d)) {
                fd->selectFile(target);
                return int(QDialog::Accepted);
            }
            if (auto *convert = dynamic_cast<TfrmConvertDB *>(&d))
                return convert->exec();
            return int(QDialog::Rejected);
        };
    }
};

// A merge-data file with the groups given, each with two members.
QString MakeMergeFile(const QString &file, const QStringList &groups, const QStringList &dropGroups = {})
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "make-merge");
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec("CREATE TABLE 그룹 (그룹일련번호 INTEGER PRIMARY KEY AUTOINCREMENT, 그룹이름 TEXT)"));
        EXPECT_TRUE(q.exec("CREATE TABLE 구성원 (선택 BOOLEAN DEFAULT 0, 구성원일련번호 INTEGER PRIMARY KEY "
                           "AUTOINCREMENT, 그룹일련번호 INTEGER NOT NULL, 이름 TEXT, 주소 TEXT)"));
        for (const QString &g : groups) {
            EXPECT_TRUE(q.exec(QString("INSERT INTO 그룹 (그룹이름) VALUES ('%1')").arg(g)));
            const qint64 no = q.lastInsertId().toLongLong();
            for (int i = 1; i <= 2; ++i)
                EXPECT_TRUE(q.exec(QString("INSERT INTO 구성원 (그룹일련번호, 이름, 주소) VALUES (%1, '%2%3', '서울')")
                                       .arg(no)
                                       .arg(g)
                                       .arg(i)));
        }
        for (const QString &g : dropGroups) {
            EXPECT_TRUE(q.exec(QString("DELETE FROM 구성원 WHERE 그룹일련번호 IN (SELECT 그룹일련번호 FROM 그룹 WHERE "
                                       "그룹이름='%1')")
                                   .arg(g)));
            EXPECT_TRUE(q.exec(QString("DELETE FROM 그룹 WHERE 그룹이름='%1'").arg(g)));
        }
    }
    QSqlDatabase::removeDatabase("make-merge");
    return file;
}

} // namespace

TEST(WizardData, TableNamesByExtension)
{
    struct Case {
        const char *ext, *file;
        QStringList reader, listed;
    };
    const std::vector<Case> cases = {
        {"xlsx", "/d/book.xlsx", {"Sheet1$", "Range1", "'My Sheet$'"}, {"Sheet1", "My Sheet"}},
        {"xls", "/d/book.xls", {"Print_Area", "Data$"}, {"Data"}},
        {"csv", "/d/주소록.v2.csv", {"주소록.v2#csv"}, {"주소록"}},
        {"dbf", "/d/members.dbf", {"members"}, {"members"}},
        {"mdb", "/d/a.mdb", {"고객", "주문"}, {"고객", "주문"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ext);
        EXPECT_EQ(WizardTableNames(c.ext, c.file, c.reader), c.listed);
    }
}

TEST(WizardData, PreviewWidthsInCharacters)
{
    struct Case {
        const char *name;
        int size, width;
    };
    for (const Case &c : std::vector<Case>{{"회사주소", 50, 40}, {"전화번호", 30, 15}, {"주소", 21, 40},
                                           {"주소", 20, 20}, {"이름", 8, 8}, {"주소록", 30, 15}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PreviewDisplayWidth(c.name, c.size), c.width);
    }
}

TEST(WizardData, SourceStepListsWorkbookSheetAndCsvByItsOwnName)
{
    for (const char *fixture : {"foreign/주소록.xlsx", "foreign/주소록.csv"}) {
        SCOPED_TRACE(fixture);
        Wizard t;
        t.Open(t.box.Fixture(fixture));
        EXPECT_TRUE(t.Messages().isEmpty()) << t.Messages().join("|").toStdString();
        EXPECT_EQ(t.Tables(), QStringList{"주소록"});
        EXPECT_FALSE(t.w->mbIsLumitraMDB());
        ASSERT_NE(t.w->dbgList->model(), nullptr);
        EXPECT_EQ(t.w->dbgList->model()->rowCount(), 12);
        EXPECT_EQ(t.w->dbgList->model()->headerData(0, Qt::Horizontal).toString(), QString("이름"));
        EXPECT_FALSE(t.w->pnTwo->isVisible());
        EXPECT_FALSE(t.w->btnPrev->isEnabled());
    }
}

TEST(WizardData, MergeFileListsItsGroupsWithoutReservedColumns)
{
    Wizard t;
    const QString file = MakeMergeFile(t.box.Work("m.mdb"), {"가족", "친구", "회사"}, {"가족"});
    t.Open(file);
    EXPECT_TRUE(t.w->mbIsLumitraMDB());
    EXPECT_EQ(t.Tables(), (QStringList{"친구", "회사"}));
    EXPECT_EQ(t.box.dm.CurrentMDBFile(), file);
    // Bound at once to the first group listed, which is number 2.
    EXPECT_TRUE(t.main.log.contains("bind 2 2 구성원일련번호")) << t.main.log.join("|").toStdString();
    t.w->lstTable->setCurrentRow(1);
    QAbstractItemModel *m = t.w->dbgList->model();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->rowCount(), 2);
    QStringList visible;
    for (int i = 0; i < m->columnCount(); ++i)
        if (!t.w->dbgList->isColumnHidden(i))
            visible << m->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(visible, (QStringList{"이름", "주소"}));
    EXPECT_EQ(m->data(m->index(0, m->columnCount() - 2)).toString(), QString("회사1"));
}

TEST(WizardData, ApplyBindsTheGroupShownAndPastesThePlacedFields)
{
    Wizard t;
    const QString file = MakeMergeFile(t.box.Work("m.mdb"), {"가족", "친구"}, {"가족"});
    t.Open(file);
    t.w->btnNext->click();
    EXPECT_TRUE(t.w->pnTwo->isVisible());
    EXPECT_FALSE(t.w->pnOne->isVisible());
    EXPECT_TRUE(t.w->btnPrev->isEnabled());
    EXPECT_FALSE(t.w->btnOk->isEnabled());
    ASSERT_EQ(t.w->lstAllField->count(), 2);
    t.w->btnAddAll->click();
    EXPECT_TRUE(t.w->btnOk->isEnabled());
    t.main.log.clear();
    t.w->btnOk->click();
    EXPECT_EQ(t.w->result(), mrOk);
    EXPECT_EQ(Fields(*t.main.page), (QStringList{"이름", "주소"}));
    EXPECT_EQ(t.main.log, (QStringList{"clear name", "new from wizard 1", "bind 2 2 구성원일련번호",
                                       "bound 0", "widths 80"}));
    EXPECT_EQ(t.main.page->Sheet().CodeName, QString("LS-3208"));
}

TEST(WizardData, ApplyOnAModifiedPageStopsOnCancelAndOnAFailedSave)
{
    for (int answer : {int(mrCancel), int(mrYes)}) {
        Wizard t;
        t.Open(MakeMergeFile(t.box.Work("m.mdb"), {"친구"}));
        t.w->btnNext->click();
        t.w->btnAddAll->click();
        // An edit a save would write: a rectangle on the label.
        t.main.page->CreateToDesigner = true;
        t.main.page->CreateObject(otRect)->SetObjectBounds(t.main.page->Sheet().LeftMM() + 2,
                                                           t.main.page->Sheet().TopMM() + 2, 10, 5);
        t.main.page->SetModified(true);
        ASSERT_TRUE(t.main.page->Modified());
        t.main.saves = false;
        t.box.runner.onMessage = [answer](const MessageRequest &) { return answer; };
        t.main.log.clear();
        t.w->btnOk->click();
        EXPECT_TRUE(t.w->isVisible());
        // The rectangle alone: no field placed.
        EXPECT_EQ(Fields(*t.main.page), QStringList{"(other)"});
        EXPECT_EQ(t.main.log, answer == mrYes ? QStringList{"save"} : QStringList{});
    }
}

TEST(WizardData, NextConvertsTheWorkbookIntoAMergeFile)
{
    Wizard t;
    const QString src = t.box.Fixture("foreign/주소록.xlsx");
    t.Open(src);
    const QString target = t.box.Work("변환/주소록.mdb");
    QDir().mkpath(t.box.Work("변환"));
    t.SaveAs(target);
    t.w->btnNext->click();
    const QStringList msgs = t.Messages();
    ASSERT_FALSE(msgs.isEmpty());
    EXPECT_EQ(msgs.first(), QString("Plakato 자료파일이 아닙니다. 변환 하시겠습니까?"));
    EXPECT_TRUE(t.w->mbIsLumitraMDB());
    EXPECT_EQ(t.box.dm.CurrentMDBFile(), target);
    cvtest::Peek peek(target);
    EXPECT_EQ(peek.Rows("SELECT count(*) FROM 그룹"), QString("1"));
    EXPECT_EQ(peek.Rows("SELECT count(*) FROM 구성원"), QString("12"));
    QStringList offered;
    for (int i = 0; i < t.w->lstAllField->count(); ++i)
        offered << t.w->lstAllField->item(i)->text();
    EXPECT_EQ(offered.mid(0, 3), (QStringList{"이름", "우편번호", "주소"}));
    // Going back and on again does not ask a second time.
    t.w->btnPrev->click();
    EXPECT_TRUE(t.w->btnNext->isEnabled());
    const int asked = t.Messages().size();
    t.w->btnNext->click();
    EXPECT_EQ(t.Messages().size(), asked);
}

TEST(WizardData, DeclinedOrRefusedConversionKeepsTheBoundFile)
{
    struct Case {
        const char *name;
        bool yes;
        const char *target; // relative to the work folder; "=" the source under another spelling
        const char *error;
    };
    const std::vector<Case> cases = {
        {"no to the conversion", false, "x.mdb", nullptr},
        {"the source itself", true, "=", "원본파일과 대상파일이 동일합니다.  다시 하세요!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Wizard t;
        const QString bound = MakeMergeFile(t.box.Work("bound.mdb"), {"기존"});
        const QString src = t.box.Fixture("foreign/주소록.csv");
        ASSERT_TRUE(t.box.dm.OpenADOConnection(t.box.dm.connData1, bound));
        t.Open(src);
        t.box.runner.onMessage = [&c](const MessageRequest &m) {
            if (m.text.startsWith("Plakato"))
                return c.yes ? int(mrYes) : int(mrNo);
            return int(mrOk);
        };
        const QString spelled = t.box.Work("./../" + QFileInfo(t.box.work.path()).fileName() + "/주소록.csv");
        t.SaveAs(QString(c.target) == "=" ? spelled : t.box.Work(c.target));
        t.w->btnNext->click();
        if (c.error) {
            EXPECT_TRUE(t.Messages().contains(QString(c.error))) << t.Messages().join("|").toStdString();
        }
        EXPECT_EQ(t.box.dm.CurrentMDBFile(), bound);
        EXPECT_FALSE(QFileInfo::exists(t.box.Work("x.mdb")));
        EXPECT_EQ(t.Tables(), QStringList{"기존"});
        QStringList offered;
        for (int i = 0; i < t.w->lstAllField->count(); ++i)
            offered << t.w->lstAllField->item(i)->text();
        EXPECT_EQ(offered, (QStringList{"이름", "주소"}));
    }
}

TEST(WizardData, MissingSourceSaysSo)
{
    Wizard t;
    t.Open(t.box.Work("없음.xlsx"));
    EXPECT_EQ(t.Messages(), QStringList{"'" + t.box.Work("없음.xlsx") + "' 파일이 존재하지 않습니다."});
    EXPECT_EQ(t.w->lstTable->count(), 0);
}

// An Access database converts the table picked in the source step, not every
// table at once, and the field step offers that table's fields.
TEST(WizardData, AccessDatabaseConvertsTheChosenTable)
{
    Wizard t;
    const QString src = t.box.Fixture("access/nwind.mdb");
    t.Open(src);
    const int customers = static_cast<int>(t.Tables().indexOf("Customers"));
    ASSERT_GE(customers, 0) << t.Tables().join("|").toStdString();
    t.w->lstTable->setCurrentRow(customers);
    ASSERT_NE(t.w->dbgList->model(), nullptr);
    EXPECT_EQ(t.w->dbgList->model()->rowCount(), 91);
    const QString target = t.box.Work("customers.mdb");
    t.SaveAs(target);
    t.w->btnNext->click();
    EXPECT_EQ(t.Messages(), (QStringList{"Plakato 자료파일이 아닙니다. 변환 하시겠습니까?",
                                         "자료변환작업이 성공적으로 완료되었습니다."}));
    EXPECT_TRUE(t.w->mbIsLumitraMDB());
    EXPECT_EQ(t.box.dm.CurrentMDBFile(), target);
    EXPECT_EQ(t.Tables(), QStringList{"Customers"});
    cvtest::Peek peek(target);
    EXPECT_EQ(peek.Rows("SELECT 그룹이름, COUNT(*) FROM 그룹 JOIN 구성원 USING (그룹일련번호)"), QString("Customers|91"));
    QStringList offered;
    for (int i = 0; i < t.w->lstAllField->count(); ++i)
        offered << t.w->lstAllField->item(i)->text();
    EXPECT_EQ(offered.value(0), QString("CustomerID"));
    t.w->btnAddOne->click();
    t.w->btnOk->click();
    EXPECT_EQ(t.w->result(), mrOk);
    EXPECT_EQ(Fields(*t.main.page), QStringList{"CustomerID"});
}
