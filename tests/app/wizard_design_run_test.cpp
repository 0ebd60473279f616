// A design built from a workbook on the real main window with the shipped
// catalogue, every dialog answered through the modal seam: the data wizard of
// the sheet dialog and the print-item dialog after the data manager. The file
// is read back by SQL, the page by millimetres, the first labels through a
// PDF, and the binding through save and reopen.
#include "ActiveMembers.h"
#include "ConvertDialog.h"
#include "DataWizard.h"
#include "DataModule.h"
#include "MainSheetCommands.h"
#include "ModalRunner.h"
#include "PrintItemDialog.h"
#include "UDataManager.h"
#include "WizardData.h"
#include "XQDData.h"
#include "XQDesigner.h"
#include "XQDLabelPlace.h"
#include "XQDPrintRun.h"
#include "XQPDocument.h"
#include "XQPPrint.h"
#include "app_test_helpers.h"
#include "frm_Main.h"
#include "frm_SelectSheet.h"
#include "hostile_files.h"
#include "ForeignReader.h"
#include "merge_run_helpers.h"

#include <QAction>
#include <QApplication>
#include <functional>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The catalogue and the merge-data template the build places beside the program.
using mergerun::Fixture;
using mergerun::ShippedFolder;
using mergerun::Sql;
using mergerun::Word;
using mergerun::WordsOf;

// The words printed inside one label of the 3 x 7 sheet, by row and column.
QStringList WordsInLabel(const std::vector<Word> &words, int row, int col)
{
    return mergerun::WordsInLabel(words, row * 3 + col);
}

struct Placed {
    QString field;
    long double dx, dy, w, h; // millimetres from the outline's top left
};

// The data fields of a page with their bounds against its outline.
std::vector<Placed> DataFields(const TXQDesigner &d)
{
    std::vector<Placed> out;
    for (const TXQGraphic *o : d.Objects())
        if (auto *data = dynamic_cast<const TXQData *>(o))
            out.push_back({data->DataField(), PlaceOnLabel(*data).Left, PlaceOnLabel(*data).Top,
                           data->ObjectWidth(), data->ObjectHeight()});
    return out;
}

// The place table of three fields chosen one by one with ">".
const std::vector<Placed> kThreeFields = {
    {"이름", 1, 1, 30, 4.5L},
    {"주소", 1, 1 + 4.5L + 1, 90, 9},
    {"우편번호", 1, 1 + 4.5L + 1 + 9 + 1, 30, 4.5L},
};

void ExpectPlaced(const TXQDesigner &d, const std::vector<Placed> &expected)
{
    const std::vector<Placed> got = DataFields(d);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(expected[i].field.toStdString());
        EXPECT_EQ(got[i].field, expected[i].field);
        EXPECT_NEAR(double(got[i].dx), double(expected[i].dx), 1e-6);
        EXPECT_NEAR(double(got[i].dy), double(expected[i].dy), 1e-6);
        EXPECT_NEAR(double(got[i].w), double(expected[i].w), 1e-6);
        EXPECT_NEAR(double(got[i].h), double(expected[i].h), 1e-6);
    }
}

using mergerun::AddFields;

// The real program's pieces: the data module over the shipped catalogue, the
// main window, the sheet dialog with its wizards, in folders of their own.
class WizardDesignRun : public ::testing::Test {
protected:
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    QTemporaryDir base, work;
    std::unique_ptr<TfrmDM> dm;
    std::unique_ptr<Tfrm_Main> w;
    TfrmDM *const oldDM = frmDM;
    Tfrm_Main *const oldMain = frm_Main;

    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(ShippedFolder() + "empty.mdb", base.filePath("empty.mdb")));
        dm = std::make_unique<TfrmDM>(TCatalogueFolders{base.path(), base.path(), QFileInfo(PLAKATO8_EXE).absolutePath()});
        ASSERT_TRUE(dm->connLumitra.Connected());
        frmDM = dm.get();
        w = std::make_unique<Tfrm_Main>();
        w->Settings.XQBaseDir = base.path() + "/";
        w->Settings.XQDataDir = work.path() + "/";
        w->Settings.XQDesignDir = work.path() + "/";
        frm_Main = w.get();
        dm->MainWindow = w.get();
        InstallSheetSelection(*w, *dm);
        w->resize(1100, 800);
        runner.messages.clear();
    }
    void TearDown() override
    {
        dm->MainWindow = nullptr;
        w.reset();
        frm_SelectSheet = nullptr;
        frmDM = oldDM;
        frm_Main = oldMain;
        dm.reset();
    }
    QStringList Messages() const
    {
        QStringList out;
        for (const MessageRequest &m : runner.messages)
            out << m.text;
        return out;
    }
    int GridRows() const { return w->dgActiveMember->model() ? w->dgActiveMember->model()->rowCount() : -1; }

    // Prints the current page by records to a PDF and gives its first page's words.
    std::vector<Word> PrintedWords()
    {
        TXQDesigner *d = w->CurrentDesigner();
        d->PrintSettings().PrintRepeatDataAll = true;
        TXQPDocument doc;
        doc.Header()->SetVisible(false);
        doc.Footer()->SetVisible(false);
        const TXQPrintOutcome out = d->Print(doc, false, false, false, nullptr);
        EXPECT_EQ(out.End, TXQPrintEnd::Done) << out.Message.toStdString();
        EXPECT_EQ(out.Labels, 12);
        const QString pdf = work.filePath("labels.pdf");
        TXQPPdfTarget printer(pdf, 210, 297, 150);
        doc.BackgroundPrint = true;
        doc.SetPrintTarget(&printer);
        EXPECT_TRUE(doc.DirectPrint());
        doc.SetPrintTarget(nullptr);
        return WordsOf(pdf);
    }

    // The bound design: file, page, grid, print, name; then save and reopen.
    void CheckBoundDesign(const QString &file, const QString &savedAs)
    {
        EXPECT_EQ(Sql(file, "SELECT count(*) FROM 그룹"), "1");
        EXPECT_EQ(Sql(file, "SELECT count(*) FROM 구성원"), "12");
        EXPECT_EQ(w->mstrCurrentMDBFile(), file);
        TXQDesigner *d = w->CurrentDesigner();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Sheet().CodeName, QString("LT3021"));
        ExpectPlaced(*d, kThreeFields);
        EXPECT_TRUE(d->UsedDB());
        EXPECT_EQ(d->PrintSettings().PrintRepeatGubun, 3);
        EXPECT_EQ(w->Doc().mstrCurrentDGFFile, w->Settings.XQDesignDir + "새 디자인.dgf");
        EXPECT_EQ(GridRows(), 12);
        EXPECT_FALSE(w->dgActiveMember->isHidden());
        EXPECT_EQ(d->DataSource()->DisplayText("이름"), QString("김민준"));

        const std::vector<Word> words = PrintedWords();
        const QStringList first = WordsInLabel(words, 0, 0);
        // The PDF's narrow blanks run the address's words together.
        const QString firstText = first.join(' ');
        for (const char *s : {"김민준", "06236", "서울특별시", "강남구"})
            EXPECT_TRUE(firstText.contains(QString::fromUtf8(s))) << s << " not in " << firstText.toStdString();
        EXPECT_FALSE(first.contains("이서연"));
        EXPECT_TRUE(WordsInLabel(words, 0, 1).contains("이서연")) << WordsInLabel(words, 0, 1).join(' ').toStdString();

        // Saved and opened again, the design is bound to the same file and group.
        runner.onDialog = [&](QDialog &dlg) {
            if (auto *fd = qobject_cast<QFileDialog *>(&dlg)) {
                fd->selectFile(savedAs);
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        };
        ASSERT_TRUE(w->FileSaveAsCmdExecute(w.get()));
        ASSERT_TRUE(w->FileCloseCmdExecute(nullptr));
        // Closing the document lets go of its data.
        EXPECT_FALSE(w->MemberTableOpen());
        EXPECT_TRUE(w->mstrCurrentMDBFile().isEmpty());
        EXPECT_TRUE(w->dgActiveMember->isHidden());
        EXPECT_FALSE(w->Action("DataNextCmd")->isEnabled());
        w->Commands().Execute("FileOpenCmd", w->Action("FileOpenCmd"));
        EXPECT_EQ(w->Doc().mstrCurrentDGFFile, savedAs);
        d = w->CurrentDesigner();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(w->mstrCurrentMDBFile(), file);
        EXPECT_EQ(w->DataBinding().mnCurrentSelectMode, 2);
        EXPECT_TRUE(w->MemberTableOpen());
        EXPECT_EQ(GridRows(), 12);
        ExpectPlaced(*d, kThreeFields);
        EXPECT_TRUE(d->UsedDB());
        EXPECT_FALSE(d->Modified());
        EXPECT_EQ(d->DataSource()->DisplayText("주소"), QString("서울특별시 강남구 테헤란로 152"));
    }

    // The sheet dialog on the 3 x 7 product: its data wizard, OK, or its data-link wizard.
    enum { DataWizard, SheetOk, DataLinkWizard } sheetAction = DataWizard;
    int wizards = 0, linkWizards = 0, placements = 0, sheetDialogs = 0;
    QString source, target;
    std::function<int(QDialog &)> onDataManager;
    // Called with each window at the steps worth a look.
    std::function<void(QWidget &, const char *)> shot = [](QWidget &, const char *) {};

    int Answer(QDialog &dlg)
    {
        if (auto *sheets = dynamic_cast<Tfrm_SelectSheet *>(&dlg)) {
            ++sheetDialogs;
            EXPECT_TRUE(sheets->LocateSheet("Lumitra", "주소용라벨", "LT3021"));
            if (sheetAction == DataWizard)
                sheets->btnDataWizard->click();
            else if (sheetAction == SheetOk)
                sheets->btnOK->click();
            else
                sheets->btnDataLinkWizard->click();
            return sheets->result();
        }
        if (auto *fd = qobject_cast<QFileDialog *>(&dlg)) {
            fd->selectFile(fd->acceptMode() == QFileDialog::AcceptOpen ? source : target);
            return int(QDialog::Accepted);
        }
        if (auto *convert = dynamic_cast<TfrmConvertDB *>(&dlg))
            return convert->exec();
        if (auto *wizard = dynamic_cast<TfrmWizardData *>(&dlg)) {
            ++wizards;
            wizard->show();
            shot(*wizard, "wizard-source");
            EXPECT_EQ(wizard->lstTable->count(), 1);
            EXPECT_EQ(wizard->DesignerField->Sheet().CodeName, QString("LT3021"));
            wizard->btnNext->click();
            EXPECT_TRUE(wizard->pnTwo->isVisible());
            AddFields(wizard->lstAllField, wizard->btnAddOne, {"이름", "주소", "우편번호"});
            EXPECT_TRUE(wizard->btnOk->isEnabled());
            shot(*wizard, "wizard-fields");
            wizard->btnOk->click();
            return wizard->result();
        }
        if (auto *link = dynamic_cast<TfrmDataWizard *>(&dlg)) {
            ++linkWizards;
            link->show();
            link->btn1->click(); // the workbook through "..."
            return int(QDialog::Rejected);
        }
        if (auto *fields = dynamic_cast<TfrmSetFieldPos *>(&dlg)) {
            ++placements;
            fields->show();
            EXPECT_EQ(fields->DesignerField->Sheet().CodeName, QString("LT3021"));
            AddFields(fields->lstAllField, fields->btnAddOne, {"이름", "주소", "우편번호"});
            shot(*fields, "print-items");
            fields->btnOK->click();
            return fields->result();
        }
        if (dynamic_cast<TfrmDataManager *>(&dlg) && onDataManager)
            return onDataManager(dlg);
        return int(QDialog::Rejected);
    }

    // The data manager opens the converted file and goes to label design
    // with the current group, into a new design.
    void LeaveDataManagerForANewDesign()
    {
        onDataManager = [this](QDialog &dlg) {
            auto *manager = dynamic_cast<TfrmDataManager *>(&dlg);
            manager->show();
            manager->OpenDataFile(target);
            EXPECT_TRUE(manager->mbOpenedDB());
            manager->btnLBLDesign->click();
            manager->radCurrGRMember5_1->setChecked(true);
            manager->rbNewDesign->setChecked(true);
            manager->btnLBLDesign5_1->click();
            return manager->result();
        };
    }

    // New through the sheet dialog's data wizard on the workbook, converted
    // into target; three fields placed with ">" and applied.
    void RunDataWizard()
    {
        source = work.filePath("주소록.xlsx");
        ASSERT_TRUE(QFile::copy(Fixture("foreign/주소록.xlsx"), source));
        QDir().mkpath(work.filePath("out"));
        target = work.filePath("out/주소록.mdb");
        sheetAction = DataWizard;
        runner.onDialog = [this](QDialog &dlg) { return Answer(dlg); };
        w->Commands().Execute("FileNewCmd", w->Action("FileNewCmd"));
        EXPECT_EQ(wizards, 1);
        EXPECT_EQ(Messages(), (QStringList{"Plakato 자료파일이 아닙니다. 변환 하시겠습니까?",
                                           "자료변환작업이 성공적으로 완료되었습니다."}));
    }
};

} // namespace

TEST_F(WizardDesignRun, WorkbookThroughTheDataWizardOfTheSheetDialog)
{
    RunDataWizard();
    // The design is bound: the data commands follow the open member table.
    EXPECT_TRUE(w->Action("DataNextCmd")->isEnabled());
    EXPECT_TRUE(w->Action("DataSearchCmd")->isEnabled());
    EXPECT_TRUE(w->Action("DataCurrentCmd")->isEnabled());
    EXPECT_FALSE(w->Action("DataCreateOpenCmd")->isEnabled());
    CheckBoundDesign(target, work.filePath("주소 라벨.dgf"));
}

// An Access database of many tables through the sheet dialog's data wizard:
// the table picked is converted and bound, its 91 rows in the file and in the
// main window's member grid.
TEST_F(WizardDesignRun, AccessTableThroughTheDataWizardOfTheSheetDialog)
{
    source = work.filePath("nwind.mdb");
    ASSERT_TRUE(QFile::copy(Fixture("access/nwind.mdb"), source));
    target = work.filePath("customers.mdb");
    sheetAction = DataWizard;
    runner.onDialog = [this](QDialog &dlg) {
        auto *wizard = dynamic_cast<TfrmWizardData *>(&dlg);
        if (!wizard)
            return Answer(dlg);
        ++wizards;
        wizard->show();
        QStringList tables;
        for (int i = 0; i < wizard->lstTable->count(); ++i)
            tables << wizard->lstTable->item(i)->text();
        const int customers = static_cast<int>(tables.indexOf("Customers"));
        EXPECT_GE(customers, 0) << tables.join('|').toStdString();
        wizard->lstTable->setCurrentRow(customers);
        wizard->btnNext->click();
        AddFields(wizard->lstAllField, wizard->btnAddOne, {"CompanyName", "City"});
        wizard->btnOk->click();
        return wizard->result();
    };
    w->Commands().Execute("FileNewCmd", w->Action("FileNewCmd"));
    EXPECT_EQ(wizards, 1);
    EXPECT_EQ(Messages(), (QStringList{"Plakato 자료파일이 아닙니다. 변환 하시겠습니까?",
                                       "자료변환작업이 성공적으로 완료되었습니다."}));
    EXPECT_EQ(w->mstrCurrentMDBFile(), target);
    EXPECT_EQ(Sql(target, "SELECT group_concat(그룹이름) FROM 그룹"), QString("Customers"));
    EXPECT_EQ(Sql(target, "SELECT COUNT(*) FROM 구성원"), QString("91"));
    EXPECT_TRUE(w->MemberTableOpen());
    EXPECT_EQ(GridRows(), 91);
    TXQDesigner *d = w->CurrentDesigner();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->UsedDB());
    std::vector<QString> fields;
    for (const Placed &p : DataFields(*d))
        fields.push_back(p.field);
    EXPECT_EQ(fields, (std::vector<QString>{"CompanyName", "City"}));
}

TEST_F(WizardDesignRun, MergeFileThroughTheDataManagerAndThePrintItemDialog)
{
    RunDataWizard();
    // A new design on the same product, unbound, then the data manager.
    w->Commands().Execute("DataCloseCmd", w->Action("DataCloseCmd"));
    ASSERT_FALSE(w->MemberTableOpen());
    sheetAction = SheetOk;
    runner.onDialog = [this](QDialog &dlg) { return Answer(dlg); };
    runner.onMessage = [](const MessageRequest &m) { return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrNo); };
    w->Commands().Execute("FileNewCmd", w->Action("FileNewCmd"));
    ASSERT_NE(w->CurrentDesigner(), nullptr);
    ASSERT_TRUE(DataFields(*w->CurrentDesigner()).empty());
    ASSERT_EQ(w->CurrentDesigner()->Sheet().CodeName, QString("LT3021"));
    runner.messages.clear();
    sheetDialogs = 0;
    LeaveDataManagerForANewDesign();
    w->Commands().Execute("DataCreateOpenCmd", w->Action("DataCreateOpenCmd"));
    EXPECT_EQ(sheetDialogs, 1); // a new design asks for its product
    EXPECT_EQ(placements, 1);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    EXPECT_TRUE(w->Action("DataNextCmd")->isEnabled());
    EXPECT_FALSE(w->Action("DataCreateOpenCmd")->isEnabled());
    CheckBoundDesign(target, work.filePath("관리자 라벨.dgf"));
}

TEST_F(WizardDesignRun, DataLinkWizardLeavesTheDataManagersOpenFileAlone)
{
    RunDataWizard();
    w->Commands().Execute("DataCloseCmd", w->Action("DataCloseCmd"));
    runner.messages.clear();
    // Going to a new design from the data manager, the sheet dialog offers the
    // data-link wizard while the manager still has its file open.
    sheetAction = DataLinkWizard;
    LeaveDataManagerForANewDesign();
    w->Commands().Execute("DataCreateOpenCmd", w->Action("DataCreateOpenCmd"));
    EXPECT_EQ(linkWizards, 1);
    EXPECT_EQ(Messages(), QStringList{"이미 데이터베이스가 연결된 상태입니다.\r'자료닫기'를 한 후에 다시 사용해 주십시요."});
    EXPECT_FALSE(QFileInfo::exists(work.filePath("주소록_주소록.mdb")));
    // The file chosen in the data manager is still the one bound.
    EXPECT_EQ(w->mstrCurrentMDBFile(), target);
    EXPECT_TRUE(w->MemberTableOpen());
}

// A workbook made to take FreeXL down (it reads far past a stack buffer),
// chosen in the data-link wizard of a new design's sheet dialog: the helper
// program reads it and goes down instead of the program; the user gets the
// message, nothing is written beside it and nothing is bound.
TEST_F(WizardDesignRun, HostileWorkbookInTheDataLinkWizardOnlyGivesTheMessage)
{
    QFile sound(Fixture("foreign/주소록.xls"));
    ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
    const QByteArray hostile = testsupport::WorkbookWithOverlongRootName(sound.readAll());
    ASSERT_FALSE(hostile.isEmpty());
    source = work.filePath("hostile.xls");
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(hostile);
    }
    const QStringList before = QDir(work.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    sheetAction = DataLinkWizard;
    runner.onDialog = [this](QDialog &dlg) { return Answer(dlg); };
    runner.messages.clear();
    w->Commands().Execute("FileNewCmd", w->Action("FileNewCmd"));
    EXPECT_EQ(linkWizards, 1);
    EXPECT_EQ(Messages(), QStringList{ForeignFormatErrorText()});
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
    QFile after(source);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), hostile);
    EXPECT_TRUE(w->mstrCurrentMDBFile().isEmpty());
    EXPECT_FALSE(w->MemberTableOpen());
}

TEST_F(WizardDesignRun, DISABLED_Screenshots)
{
    QDir().mkpath("/tmp/plakato-shots");
    shot = [](QWidget &window, const char *name) {
        QApplication::processEvents();
        window.grab().save(QString("/tmp/plakato-shots/%1.png").arg(name));
    };
    // Shown, the window first runs its start-up requests, which nothing answers here.
    w->show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    runner.messages.clear();
    RunDataWizard();
    shot(*w, "main-after-wizard");
    w->Commands().Execute("DataCloseCmd", w->Action("DataCloseCmd"));
    sheetAction = SheetOk;
    runner.onMessage = [](const MessageRequest &m) { return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrNo); };
    w->Commands().Execute("FileNewCmd", w->Action("FileNewCmd"));
    LeaveDataManagerForANewDesign();
    w->Commands().Execute("DataCreateOpenCmd", w->Action("DataCreateOpenCmd"));
    shot(*w, "main-after-print-items");
    EXPECT_TRUE(QFileInfo("/tmp/plakato-shots/print-items.png").size() > 0);
}
