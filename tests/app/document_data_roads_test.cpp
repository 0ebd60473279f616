// Where a design's merge data goes when the design goes: a bound design
// dropped onto a page of another document, and the product dialog's data
// wizard that closes the open design and is then cancelled. Every reader
// (the member table, 자료닫기, the data module's connection, the window's
// data-file name, the pages' binding, what a save writes) must tell the same.
#include "merge_run_helpers.h"

#include "DataConnection.h"
#include "MainDataLink.h"
#include "PathJoin.h"
#include "WizardData.h"
#include "XQDesignDocument.h"

#include <QTabWidget>
#include <QTest>

using namespace mergerun;

namespace {

const QString kSeveralPages = QStringLiteral("복수 페이지를 이용한 라벨 편집잡업은 데이터 기능을 제공하지 않습니다.");

class DocumentDataRoads : public MergeRun {
protected:
    void SetUp() override
    {
        Start(true);
        runner.onMessage = [](const MessageRequest &m) {
            if (m.text == QStringLiteral("작업한 디자인을 저장 할까요?"))
                return int(mrNo);
            return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrYes);
        };
    }

    // The pages in use, in tab order: each bound or not.
    std::vector<bool> PagesBound() const
    {
        std::vector<bool> out;
        for (const QString &file : ReadDataReaders(*w, dm.get()).pages)
            out.push_back(!file.isEmpty());
        return out;
    }

    bool ConnectionHoldsAFile() const { return dm->connData1.Connected(); }

    void ExpectNoDataAnywhere()
    {
        EXPECT_FALSE(w->MemberTableOpen());
        EXPECT_EQ(GridRows(), -1);
        EXPECT_FALSE(w->Action("DataCloseCmd")->isEnabled());
        EXPECT_FALSE(ConnectionHoldsAFile());
        EXPECT_TRUE(w->mstrCurrentMDBFile().isEmpty()) << w->mstrCurrentMDBFile().toStdString();
    }
};

struct DropCase {
    const char *name;
    int pages;   // pages of the document dropped on
    int current; // tab shown when the file is dropped
    bool dropBound;
    bool refused;
    std::vector<bool> boundAfter;
};

const DropCase kDrops[] = {
    {"BoundOnTheOnlyPage", 1, 0, true, false, {true}},
    {"BoundOnPage2Of3", 3, 1, true, true, {false, false, false}},
    {"BoundOnPage1Of2", 2, 0, true, true, {false, false}},
    {"UnboundOnPage2Of3", 3, 1, false, false, {false, false, false}},
};

void PrintTo(const DropCase &c, std::ostream *os) { *os << c.name; }

class DroppedDesign : public DocumentDataRoads, public ::testing::WithParamInterface<DropCase> {};

} // namespace

// A bound design is one design for every member, as File Open gives it: it
// may take the only page of a document, never one page among several.
TEST_P(DroppedDesign, ABoundPageJoinsOnlyADocumentOfOnePage)
{
    const DropCase &c = GetParam();
    QString file = SavedBoundDesign("bound.dgt");
    if (!c.dropBound) {
        NewDesign();
        file = work.filePath("plain.dgt");
        saveFile = file;
        ASSERT_TRUE(w->FileSaveAsCmdExecute(nullptr));
        ASSERT_TRUE(w->FileCloseCmdExecute(nullptr));
    }
    NewDesign();
    for (int i = 1; i < c.pages; ++i)
        w->AddPageClick();
    w->pgDesigner->setCurrentIndex(c.current);
    ASSERT_EQ(w->CurrentDesigner(), w->Page(w->pgDesigner->widget(c.current)->property("Tag").toInt()));
    runner.messages.clear();
    DropOnPage(file);

    EXPECT_EQ(Messages().contains(kSeveralPages), c.refused) << Messages().join('|').toStdString();
    EXPECT_EQ(PagesBound(), c.boundAfter);
    const bool bound = c.boundAfter.size() == 1 && c.boundAfter[0];
    EXPECT_EQ(w->MemberTableOpen(), bound);
    EXPECT_EQ(GridRows(), bound ? 12 : -1);
    EXPECT_EQ(w->Action("DataCloseCmd")->isEnabled(), bound);
    EXPECT_EQ(ConnectionHoldsAFile(), bound);
    if (!bound) {
        // Pages may be added and the document saved and read back as it is.
        runner.messages.clear();
        w->AddPageClick();
        EXPECT_EQ(w->pgDesigner->count(), c.pages + 1) << Messages().join('|').toStdString();
        const QString three = work.filePath("three.dgf");
        saveFile = three;
        ASSERT_TRUE(w->FileSaveAsCmdExecute(nullptr));
        ASSERT_TRUE(w->FileCloseCmdExecute(nullptr));
        ASSERT_TRUE(w->OpenDesignDocument(three, nullptr, true));
        EXPECT_EQ(PagesBound(), std::vector<bool>(c.pages + 1, false));
    }
}

INSTANTIATE_TEST_SUITE_P(Drops, DroppedDesign, ::testing::ValuesIn(kDrops),
                         [](const ::testing::TestParamInfo<DropCase> &p) { return std::string(p.param.name); });

// The product dialog's 자료마법사 closes the open design first; cancelled, it
// leaves neither that design's data nor the file it was shown.
TEST_F(DocumentDataRoads, ACancelledDataWizardLeavesNoDataOpen)
{
    const QString bound = SavedBoundDesign("book.dgf");
    ASSERT_TRUE(w->OpenDesignDocument(bound, nullptr, true));
    ASSERT_TRUE(w->MemberTableOpen());
    ASSERT_EQ(GridRows(), 12);
    const QString before = w->mstrCurrentMDBFile();
    ASSERT_FALSE(before.isEmpty());

    // Another merge file of ours, and a workbook: the wizard shows each and
    // is cancelled.
    const QString other = JoinPath(w->Settings.XQDataDir, "other.mdb");
    ASSERT_TRUE(QFile::copy(before, other));
    for (const QString &chosen : {other, Workbook()}) {
        SCOPED_TRACE(chosen.toStdString());
        if (!w->DocumentOpen()) {
            ASSERT_TRUE(w->OpenDesignDocument(bound, nullptr, true));
            ASSERT_TRUE(w->MemberTableOpen());
        }
        int shown = 0;
        runner.onDialog = [&](QDialog &dlg) {
            if (auto *wizard = dynamic_cast<TfrmWizardData *>(&dlg)) {
                ++shown;
                wizard->show();
                return int(QDialog::Rejected);
            }
            return Answer(dlg);
        };
        openFile = chosen;
        sheetAction = DataWizard;
        w->Commands().Execute("FileNewCmd", w->Action("FileNewCmd"));
        ASSERT_EQ(shown, 1);
        EXPECT_FALSE(w->DocumentOpen());
        ExpectNoDataAnywhere();
        for (int i = 0; i < w->Doc().mnDesignerCnt; ++i) {
            if (TXQDesigner *d = w->Page(i)) {
                EXPECT_FALSE(d->UsedDB()) << i;
            }
        }
    }
}

// A bound design whose merge file is there but cannot be read opens without
// data, as when the user declines to look for a moved file: the window names
// no file and holds no members, and the page keeps the binding it was read
// with, which a save writes back. A window that named the file with nothing
// connected would merge nothing into a print while telling of data.
TEST_F(DocumentDataRoads, ADesignWhoseDataCannotBeReadOpensWithoutData)
{
    const QString design = SavedBoundDesign("book.dgf");
    const QString book = JoinPath(w->Settings.XQDataDir, "book.mdb");
    QFile damaged(book);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4096, '\x5a'));
    damaged.close();

    runner.messages.clear();
    ASSERT_TRUE(w->OpenDesignDocument(design, nullptr, true));
    EXPECT_FALSE(Messages().isEmpty()) << "the user is told the data could not be read";
    ExpectNoDataAnywhere();
    ASSERT_NE(w->CurrentDesigner(), nullptr);
    EXPECT_TRUE(w->CurrentDesigner()->UsedDB());
    EXPECT_EQ(w->CurrentDesigner()->Binding().CurrentMDBFile, book);

    const QString again = work.filePath("again.dgf");
    saveFile = again;
    ASSERT_TRUE(w->FileSaveAsCmdExecute(nullptr));
    ASSERT_TRUE(w->FileCloseCmdExecute(nullptr));
    TXQDesignDocument read;
    ASSERT_TRUE(read.LoadFromLumitraFile(again));
    ASSERT_NE(read.Page(0), nullptr);
    EXPECT_TRUE(read.Page(0)->UsedDB());
    EXPECT_EQ(read.Page(0)->Binding().CurrentMDBFile, book);
}
