// Every road that binds, closes or cancels merge data on the real main
// window, each from the state it is taken in, and what every reader then
// says: the member table and its rows, 자료닫기, the data module's
// connection, the pages' binding and what a save writes, read back from the
// saved file. All of them tell the same data file, or none.
#include "merge_run_helpers.h"

#include "XQDesignDocument.h"
#include "document_bytes_helpers.h"

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace data_roads_table_test {

using namespace mergerun;

namespace {

const QString kSaveDesignQuestion = QStringLiteral("작업한 디자인을 저장 할까요?");

// The state a road is taken in: no document, a new design without data, or
// the design bound to book.mdb opened with its twelve members.
enum class Start { Nothing, Unbound, Bound };

// The data file every reader must name afterwards.
enum class Data { None, Book, Made };

class DataRoadsTable;
using Road = void (DataRoadsTable::*)();

struct RoadCase {
    const char *name;
    Start start;
    Road road;
    Data data;
    int rows;             // the member table's rows when data is open
    int pages = 1;        // pages shown afterwards
    bool document = true; // a document is open afterwards
    // A cancel: the design is left whole, so a save writes what it wrote
    // before and it counts as saved or unsaved as it did.
    bool keepsTheDesign = false;
};

void PrintTo(const RoadCase &c, std::ostream *os) { *os << c.name; }

class DataRoadsTable : public MergeRun, public ::testing::WithParamInterface<RoadCase> {
public:
    QString bookDesign, plainDesign, book;
    QString made; // the data file the road made, when it makes one

    // ---- the roads

    void HandOverIntoTheCurrentDesign() { HandOver(false); }
    void HandOverIntoANewDesign() { HandOver(true); }
    void SimpleAddress()
    {
        SimpleAddressHandOver(4);
        made = JoinPath(w->Settings.XQDataDir, "쉬운주소.mdb");
    }
    void DataManagerLeftWithoutLabelDesign()
    {
        // 자료입력창 종료, and Yes to leaving without label work.
        onDataManager = [this](TfrmDataManager &m) {
            ImportWorkbook(m, work.filePath("left.mdb"));
            m.MenuClick(QStringLiteral("lbmLM1_9"));
            return m.result();
        };
        w->Commands().Execute("DataCreateOpenCmd", w->Action("DataCreateOpenCmd"));
    }
    void DataWizardFinished() { Wizard(DataWizard, true); }
    void DataWizardCancelled() { Wizard(DataWizard, false); }
    void DataLinkWizardFinished() { Wizard(DataLinkWizard, true); }
    void DataLinkWizardCancelled() { Wizard(DataLinkWizard, false); }
    void DataLinkWizardCancelledAfterItsFieldStep() { Wizard(DataLinkWizard, false, true); }
    void New() { NewDesign(); }
    void OpenBound() { ASSERT_TRUE(w->OpenDesignDocument(bookDesign, nullptr, true)); }
    void OpenUnbound() { ASSERT_TRUE(w->OpenDesignDocument(plainDesign, nullptr, true)); }
    void DropBound() { DropOnPage(bookDesign); }
    void DropBoundOnPage2Of3()
    {
        w->AddPageClick();
        w->AddPageClick();
        ASSERT_EQ(w->pgDesigner->count(), 3);
        w->pgDesigner->setCurrentIndex(1);
        DropOnPage(bookDesign);
    }
    void DataClose() { w->Commands().Execute("DataCloseCmd", w->Action("DataCloseCmd")); }

protected:
    void SetUp() override
    {
        Start(true);
        // Unsaved work is given up; every other question is answered Yes.
        runner.onMessage = [](const MessageRequest &m) {
            if (m.text == kSaveDesignQuestion)
                return int(mrNo);
            return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrYes);
        };
        book = JoinPath(w->Settings.XQDataDir, "book.mdb");
        bookDesign = SavedBoundDesign("book.dgt");
        NewDesign();
        plainDesign = work.filePath("plain.dgt");
        saveFile = plainDesign;
        ASSERT_TRUE(w->FileSaveAsCmdExecute(nullptr));
        ASSERT_TRUE(w->FileCloseCmdExecute(nullptr));
    }

    void HandOver(bool newDesign)
    {
        made = work.filePath("handed.mdb");
        placements = 0;
        runner.messages.clear();
        ImportAndHandOver(made, newDesign);
    }

    // New through the product dialog's 자료마법사 or 데이터연결 마법사 on the
    // workbook: carried through with three fields, or cancelled.
    void Wizard(decltype(sheetAction) which, bool finish, bool fieldStep = false)
    {
        openFile = Workbook();
        made = work.filePath("wizard.mdb");
        saveFile = made;
        int shown = 0;
        runner.onDialog = [this, which, finish, fieldStep, &shown](QDialog &dlg) {
            // The data-link wizard cancelled leaves the product dialog open:
            // the user then closes it with 취소.
            if (auto *sheets = dynamic_cast<Tfrm_SelectSheet *>(&dlg); sheets && which == DataLinkWizard && !finish) {
                EXPECT_TRUE(sheets->LocateSheet("Lumitra", "주소용라벨", "LT3021"));
                sheets->btnDataLinkWizard->click();
                EXPECT_TRUE(sheets->isVisible() || shown == 1);
                sheets->btn5->click();
                return sheets->result();
            }
            if (dynamic_cast<TfrmWizardData *>(&dlg) || dynamic_cast<TfrmDataWizard *>(&dlg)) {
                ++shown;
                if (!finish) {
                    dlg.show();
                    // The workbook chosen and the field step shown, then
                    // the wizard closed without 적용하기.
                    if (auto *link = dynamic_cast<TfrmDataWizard *>(&dlg); link && fieldStep) {
                        link->btn1->click();
                        link->btnSelectField->click();
                        EXPECT_TRUE(w->MemberTableOpen());
                    }
                    return int(QDialog::Rejected);
                }
            }
            return Answer(dlg);
        };
        sheetAction = which;
        w->Commands().Execute("FileNewCmd", w->Action("FileNewCmd"));
        runner.onDialog = [this](QDialog &dlg) { return Answer(dlg); };
        sheetAction = SheetOk;
        EXPECT_EQ(shown, 1);
        // The data-link wizard names its working file itself.
        if (which == DataLinkWizard && finish)
            made = dm->connData1.Connected() ? dm->connData1.FileName() : QStringLiteral("<not connected>");
    }
};

const RoadCase kRoads[] = {
    {"DataManagerIntoTheCurrentDesign", Start::Unbound, &DataRoadsTable::HandOverIntoTheCurrentDesign, Data::Made, 12},
    {"DataManagerIntoANewDesign", Start::Unbound, &DataRoadsTable::HandOverIntoANewDesign, Data::Made, 12},
    {"SimpleAddress", Start::Unbound, &DataRoadsTable::SimpleAddress, Data::Made, 4},
    {"DataManagerLeftWithoutLabelDesign", Start::Unbound, &DataRoadsTable::DataManagerLeftWithoutLabelDesign,
     Data::None, 0},
    {"DataWizardFinishedOverBound", Start::Bound, &DataRoadsTable::DataWizardFinished, Data::Made, 12},
    // Cancelled, it leaves the window as 닫기 does: the design it closed
    // stays closed, and no page stands for no document.
    {"DataWizardCancelledOverBound", Start::Bound, &DataRoadsTable::DataWizardCancelled, Data::None, 0, 0, false},
    {"DataWizardCancelledOverUnbound", Start::Unbound, &DataRoadsTable::DataWizardCancelled, Data::None, 0, 0, false},
    {"DataWizardCancelledWithNothingOpen", Start::Nothing, &DataRoadsTable::DataWizardCancelled, Data::None, 0, 0,
     false},
    {"DataLinkWizardFinishedOverBound", Start::Bound, &DataRoadsTable::DataLinkWizardFinished, Data::Made, 12},
    // Cancelled, it changes nothing: the product dialog's 취소 follows.
    {"DataLinkWizardCancelledOverBound", Start::Bound, &DataRoadsTable::DataLinkWizardCancelled, Data::Book, 12, 1,
     true, true},
    {"DataLinkWizardCancelledOverUnbound", Start::Unbound, &DataRoadsTable::DataLinkWizardCancelled, Data::None, 0, 1,
     true, true},
    // Its field step binds the page to the wizard's file: cancelled after it,
    // the page's own data, or none, is back.
    {"DataLinkWizardCancelledAfterItsFieldStepOverBound", Start::Bound,
     &DataRoadsTable::DataLinkWizardCancelledAfterItsFieldStep, Data::Book, 12, 1, true, true},
    {"DataLinkWizardCancelledAfterItsFieldStepOverUnbound", Start::Unbound,
     &DataRoadsTable::DataLinkWizardCancelledAfterItsFieldStep, Data::None, 0, 1, true, true},
    {"NewOverBound", Start::Bound, &DataRoadsTable::New, Data::None, 0},
    {"OpenBoundWithNothingOpen", Start::Nothing, &DataRoadsTable::OpenBound, Data::Book, 12},
    {"OpenBoundOverUnbound", Start::Unbound, &DataRoadsTable::OpenBound, Data::Book, 12},
    {"OpenBoundOverBound", Start::Bound, &DataRoadsTable::OpenBound, Data::Book, 12},
    {"OpenUnboundOverBound", Start::Bound, &DataRoadsTable::OpenUnbound, Data::None, 0},
    {"DropBoundOnTheOnlyPage", Start::Unbound, &DataRoadsTable::DropBound, Data::Book, 12},
    {"DropBoundOnPage2Of3", Start::Unbound, &DataRoadsTable::DropBoundOnPage2Of3, Data::None, 0, 3},
    {"DropBoundOnTheBoundPage", Start::Bound, &DataRoadsTable::DropBound, Data::Book, 12},
    {"DataCloseOverBound", Start::Bound, &DataRoadsTable::DataClose, Data::None, 0},
};

// The data file, or none, that a saved design reads back bound to; every
// page but a document's only one reads back unbound.
QString SavedBinding(const QString &file, int pages)
{
    TXQDesignDocument doc;
    if (!doc.LoadFromLumitraFile(file))
        return QStringLiteral("<unreadable: %1>").arg(doc.LastError());
    if (doc.PageCount() != pages)
        return QStringLiteral("<%1 pages>").arg(doc.PageCount());
    for (int i = 1; i < pages; ++i)
        if (doc.Page(i) && doc.Page(i)->UsedDB())
            return QStringLiteral("<page %1 bound>").arg(i + 1);
    return doc.Page(0)->UsedDB() ? doc.Page(0)->Binding().CurrentMDBFile : QString();
}

} // namespace

TEST_P(DataRoadsTable, EveryReaderTellsTheSameData)
{
    const RoadCase &c = GetParam();
    switch (c.start) {
    case Start::Nothing:
        break;
    case Start::Unbound:
        NewDesign();
        break;
    case Start::Bound:
        ASSERT_TRUE(w->OpenDesignDocument(bookDesign, nullptr, true));
        ASSERT_TRUE(w->MemberTableOpen());
        break;
    }
    const QString scratch = work.filePath(QStringLiteral("scratch.dgf"));
    const QByteArray bytesBefore = DocumentBytes(*w, scratch);
    const bool unsavedBefore = w->AnyPageModified();
    runner.messages.clear();
    (this->*c.road)();
    if (HasFatalFailure())
        return;
    if (c.keepsTheDesign) {
        EXPECT_EQ(Difference(bytesBefore, DocumentBytes(*w, scratch)).toStdString(), "");
        EXPECT_EQ(w->AnyPageModified(), unsavedBefore);
    }

    const QString expected = c.data == Data::None ? QString() : c.data == Data::Book ? book : made;
    const bool open = !expected.isEmpty();
    SCOPED_TRACE(testing::Message() << "expected data: " << (open ? expected.toStdString() : "none")
                                    << "; messages: " << Messages().join('|').toStdString());
    if (open) {
        ASSERT_TRUE(QFileInfo(expected).isFile()) << expected.toStdString();
        EXPECT_FALSE(c.data == Data::Made && SameFile(expected, book));
    }
    const DataReaders r = ReadDataReaders(*w, dm.get());
    EXPECT_EQ(r.Disagreement(), QString());
    EXPECT_EQ(r.tableOpen, open);
    EXPECT_EQ(r.rows, open ? c.rows : -1);
    EXPECT_EQ(r.dataClose, open);
    EXPECT_TRUE(open ? SameFile(r.connection, expected) : r.connection.isEmpty()) << r.connection.toStdString();
    EXPECT_TRUE(open ? SameFile(r.shownPage, expected) : r.shownPage.isEmpty()) << r.shownPage.toStdString();
    // The binding's one store: the shown page answers with the window's
    // binding.
    if (const TXQDesigner *page = w->CurrentDesigner(); open && page) {
        EXPECT_TRUE(page->Binding() == w->ShownBinding().value_or(TXQDataBinding{}));
    }
    EXPECT_EQ(int(r.pages.size()), c.pages);
    EXPECT_EQ(w->DocumentOpen(), c.document);
    // What the window shows agrees: a page tab a page, the document
    // commands as the File menu offers them, and without pages the empty
    // label-sheet picture in place of the label view, as 닫기 leaves it.
    EXPECT_EQ(w->pgDesigner->count(), c.pages);
    EXPECT_EQ(w->Action("FileCloseCmd")->isEnabled(), c.document);
    EXPECT_EQ(w->Action("FileSaveAsCmd")->isEnabled(), c.document);
    if (c.pages == 0) {
        EXPECT_TRUE(w->pnLeft1->pgPrvSheet->isHidden());
        EXPECT_FALSE(w->pnLeft1->pnPreImg->isHidden());
    }
    if (!w->DocumentOpen())
        return;

    // What a save writes, read back from the file.
    saveFile = work.filePath(QStringLiteral("after.dgf"));
    ASSERT_TRUE(w->FileSaveAsCmdExecute(nullptr)) << Messages().join('|').toStdString();
    const QString saved = SavedBinding(saveFile, c.pages);
    EXPECT_TRUE(open ? SameFile(saved, expected) : saved.isEmpty()) << saved.toStdString();
    // The save changes no reader.
    const DataReaders after = ReadDataReaders(*w, dm.get());
    EXPECT_EQ(after.tableOpen, r.tableOpen);
    EXPECT_EQ(after.rows, r.rows);
    EXPECT_EQ(after.dataClose, r.dataClose);
    EXPECT_EQ(after.connection, r.connection);
    EXPECT_EQ(after.pages, r.pages);
}

INSTANTIATE_TEST_SUITE_P(Roads, DataRoadsTable, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<RoadCase> &p) { return std::string(p.param.name); });

}  // namespace data_roads_table_test
