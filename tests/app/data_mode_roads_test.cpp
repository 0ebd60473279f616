// The binding in one store, as the real main window keeps it: every road that
// opens, copies, compacts, converts, reopens or closes the bound file (in the
// data manager and the window) keeps the data mode the file was bound with,
// for a design of each data mode; a bound page answers with the window's
// binding itself, so after every road the two agree without anything pushed
// between them; and a design counts as unsaved exactly when a save would
// write other bytes, the group of the member shown included.
#include "merge_run_helpers.h"

#include "DgnPrimitives.h"
#include "XQDesignDocument.h"
#include "byte_difference.h"
#include "document_bytes_helpers.h"

using namespace mergerun;

namespace {

const QString kSaveDesignAsked = QStringLiteral("작업한 디자인을 저장 할까요?");

// Every question answered as a user who keeps the design as it is would:
// not saved, every other box confirmed.
int DeclineSavingTheDesign(const MessageRequest &m)
{
    if (m.text == kSaveDesignAsked)
        return int(mrNo);
    return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrYes);
}

const QString kData = QStringLiteral("DM_DATA"), kAddress = QStringLiteral("DM_ADDRESS");

// A copy of a saved design whose page names mode as its data mode.
QString WithDataMode(const QString &from, const QString &to, const QString &mode)
{
    TXQDesignDocument doc;
    if (!doc.LoadFromLumitraFile(from) || !doc.Page(0) || !doc.Page(0)->UsedDB())
        return {};
    TXQDataBinding b = doc.Page(0)->Binding();
    b.CurrentDataMode = mode;
    doc.Page(0)->BindData(b);
    return doc.SaveToLumitraFile(to) ? to : QString();
}

// The binding a saved design reads back with.
TXQDataBinding SavedBinding(const QString &file)
{
    TXQDesignDocument doc;
    if (!doc.LoadFromLumitraFile(file) || !doc.Page(0)) {
        TXQDataBinding unreadable;
        unreadable.CurrentDataMode = QStringLiteral("<unreadable>");
        return unreadable;
    }
    return doc.Page(0)->Binding();
}

} // namespace

class DataModeRoads;
using Road = void (DataModeRoads::*)();

namespace {

struct ModeCase {
    const char *name;
    Road road;
    bool open;          // the design's data is shown afterwards
    bool newData;       // the road bound data of its own making: "DM_DATA" whatever the design's
    bool bound = true;  // the page is bound afterwards
};

void PrintTo(const ModeCase &c, std::ostream *os) { *os << c.name; }

} // namespace

class DataModeRoads : public MergeRun, public ::testing::WithParamInterface<std::tuple<ModeCase, bool>> {
public:
    QString book, dataDesign, addressDesign;

    // ---- the roads, each from the design opened with its data shown
    void Reopened() {}
    void SavedAndReopened()
    {
        ASSERT_TRUE(w->FileSaveCmdExecute(nullptr));
        const QString file = w->Doc().mstrCurrentDGFFile;
        ASSERT_TRUE(w->FileCloseCmdExecute(nullptr));
        ASSERT_TRUE(w->OpenDesignDocument(file, nullptr, true));
    }
    // 다른이름으로 저장 of the data menu: a copy of the bound file, bound as it was.
    void DataSavedAs()
    {
        saveFile = work.filePath("copy.mdb");
        w->Commands().Execute("DataSaveAsCmd", w->Action("DataSaveAsCmd"));
        ASSERT_TRUE(SameFile(dm->CurrentMDBFile(), saveFile));
    }
    // 현재자료, then 라벨디자인 → 적용 with the current group.
    void CurrentData() { InManager([](TfrmDataManager &) {}); }
    // 현재자료: 자료파일 압축 및 복구 of the bound file itself, then 라벨디자인.
    void ManagerCompacts()
    {
        openFile = book;
        InManager([](TfrmDataManager &m) { m.MenuClick(QStringLiteral("lbmLM3_3")); });
    }
    // 현재자료: 다른 이름으로 저장(mdb), then 라벨디자인.
    void ManagerSavesAs()
    {
        saveFile = work.filePath("manager-copy.mdb");
        InManager([](TfrmDataManager &m) { m.MenuClick(QStringLiteral("lbmLM1_7")); });
        ASSERT_TRUE(SameFile(dm->CurrentMDBFile(), saveFile));
    }
    // 현재자료: 자료닫기 in the data manager, then 자료관리 창 닫기.
    void ManagerCloses()
    {
        onDataManager = [](TfrmDataManager &m) {
            m.MenuClick(QStringLiteral("lblLM1__9"));
            m.MenuClick(QStringLiteral("lbmLM1_9"));
            return m.result();
        };
        w->Commands().Execute("DataCurrentCmd", w->Action("DataCurrentCmd"));
        onDataManager = nullptr;
    }
    // 자료닫기 of the data menu.
    void DataClosed() { w->Commands().Execute("DataCloseCmd", w->Action("DataCloseCmd")); }
    // The product dialog's 데이터연결 마법사 converting the workbook, its field
    // step shown, then cancelled: the page's own data comes back.
    void LinkWizardCancelled() { LinkWizard(false); }
    // The same carried through: the page is bound to the file the wizard made.
    void LinkWizardFinished() { LinkWizard(true); }

protected:
    void SetUp() override
    {
        Start(true);
        runner.onMessage = DeclineSavingTheDesign;
        book = JoinPath(w->Settings.XQDataDir, "book.mdb");
        dataDesign = SavedBoundDesign("data.dgt");
        addressDesign = WithDataMode(dataDesign, work.filePath("address.dgt"), kAddress);
        ASSERT_FALSE(addressDesign.isEmpty());
        ASSERT_EQ(SavedBinding(dataDesign).CurrentDataMode, kData);
        ASSERT_EQ(SavedBinding(addressDesign).CurrentDataMode, kAddress);
    }

    void InManager(const std::function<void(TfrmDataManager &)> &act)
    {
        onDataManager = [act](TfrmDataManager &m) {
            act(m);
            return LeaveForLabelDesign(m, false);
        };
        w->Commands().Execute("DataCurrentCmd", w->Action("DataCurrentCmd"));
        onDataManager = nullptr;
    }

    void LinkWizard(bool finish)
    {
        openFile = Workbook();
        saveFile = work.filePath("wizard.mdb");
        runner.onDialog = [this, finish](QDialog &dlg) {
            if (auto *sheets = dynamic_cast<Tfrm_SelectSheet *>(&dlg); sheets && !finish) {
                EXPECT_TRUE(sheets->LocateSheet("Lumitra", "주소용라벨", "LT3021"));
                sheets->btnDataLinkWizard->click();
                sheets->btn5->click();
                return sheets->result();
            }
            if (auto *link = dynamic_cast<TfrmDataWizard *>(&dlg); link && !finish) {
                link->show();
                link->btn1->click();
                link->btnSelectField->click();
                return int(QDialog::Rejected);
            }
            return Answer(dlg);
        };
        sheetAction = DataLinkWizard;
        w->Commands().Execute("FileNewCmd", w->Action("FileNewCmd"));
        runner.onDialog = [this](QDialog &dlg) { return Answer(dlg); };
        sheetAction = SheetOk;
    }
};

namespace {

const ModeCase kModeRoads[] = {
    {"Reopened", &DataModeRoads::Reopened, true, false},
    {"SavedAndReopened", &DataModeRoads::SavedAndReopened, true, false},
    {"DataSavedAs", &DataModeRoads::DataSavedAs, true, false},
    {"CurrentData", &DataModeRoads::CurrentData, true, false},
    {"ManagerCompacts", &DataModeRoads::ManagerCompacts, true, false},
    {"ManagerSavesAs", &DataModeRoads::ManagerSavesAs, true, false},
    {"ManagerCloses", &DataModeRoads::ManagerCloses, false, false, false},
    {"DataClosed", &DataModeRoads::DataClosed, false, false, false},
    {"LinkWizardCancelled", &DataModeRoads::LinkWizardCancelled, true, false},
    {"LinkWizardFinished", &DataModeRoads::LinkWizardFinished, true, true},
};

} // namespace

TEST_P(DataModeRoads, EveryRoadKeepsTheDataModeTheFileWasBoundWith)
{
    const ModeCase &c = std::get<0>(GetParam());
    const bool address = std::get<1>(GetParam());
    const QString design = address ? addressDesign : dataDesign;
    ASSERT_TRUE(w->OpenDesignDocument(design, nullptr, true));
    ASSERT_TRUE(w->MemberTableOpen()) << Messages().join('|').toStdString();
    EXPECT_FALSE(w->AnyPageModified());
    runner.messages.clear();
    (this->*c.road)();
    if (HasFatalFailure())
        return;
    const QString mode = c.newData ? kData : address ? kAddress : kData;
    SCOPED_TRACE(testing::Message() << "messages: " << Messages().join('|').toStdString());
    TXQDesigner *page = w->CurrentDesigner();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(w->MemberTableOpen(), c.open);
    EXPECT_EQ(page->UsedDB(), c.bound);
    const TXQDataBinding b = page->Binding();
    // The page's mode, and the connection's while its data is shown.
    EXPECT_EQ(b.CurrentDataMode, mode);
    if (c.open) {
        EXPECT_EQ(dm->CurrentDataMode(), mode);
        // One store: the bound page answers with what the window shows.
        const std::optional<TXQDataBinding> shown = w->ShownBinding();
        ASSERT_TRUE(shown.has_value());
        EXPECT_TRUE(b == *shown) << b.CurrentDataMode.toStdString() << " " << b.CurrentGroupID << " / "
                                 << shown->CurrentDataMode.toStdString() << " " << shown->CurrentGroupID;
    }
    // What a save writes, read back.
    saveFile = work.filePath("after.dgf");
    ASSERT_TRUE(w->FileSaveAsCmdExecute(nullptr));
    const TXQDataBinding saved = SavedBinding(saveFile);
    EXPECT_EQ(saved.CurrentDataMode, mode);
    EXPECT_TRUE(saved == b) << saved.CurrentMDBFile.toStdString() << " / " << b.CurrentMDBFile.toStdString();
    EXPECT_FALSE(w->AnyPageModified());
    // Opened again, it is bound as it was saved and counts as saved.
    if (!c.bound)
        return;
    ASSERT_TRUE(w->FileCloseCmdExecute(nullptr));
    ASSERT_TRUE(w->OpenDesignDocument(saveFile, nullptr, true));
    ASSERT_TRUE(w->MemberTableOpen());
    EXPECT_EQ(dm->CurrentDataMode(), mode);
    EXPECT_TRUE(w->CurrentDesigner()->Binding() == saved);
    EXPECT_FALSE(w->AnyPageModified());
}

INSTANTIATE_TEST_SUITE_P(Roads, DataModeRoads,
                         ::testing::Combine(::testing::ValuesIn(kModeRoads), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<ModeCase, bool>> &p) {
                             return std::string(std::get<0>(p.param).name) +
                                    (std::get<1>(p.param) ? "OfAnAddressBook" : "OfDataFile");
                         });

// The group is the member's shown: moving to a member of another group makes
// the design count as unsaved, since a save would write that group, and
// moving back makes it count as saved again, its bytes those of its file.
class GroupOfTheShownMember : public MergeRun {
protected:
    void SetUp() override
    {
        Start(true);
        runner.onMessage = DeclineSavingTheDesign;
    }

    // The last six members of book.mdb go into a second group of their own.
    void SecondGroup()
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "two-groups");
            db.setDatabaseName(JoinPath(w->Settings.XQDataDir, "book.mdb"));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO 그룹 (그룹이름) VALUES ('둘째')")));
            const qlonglong second = q.lastInsertId().toLongLong();
            ASSERT_TRUE(
                q.exec(QStringLiteral("UPDATE 구성원 SET 그룹일련번호 = %1 WHERE 구성원일련번호 > 6").arg(second)));
            db.close();
        }
        QSqlDatabase::removeDatabase("two-groups");
    }

    // 현재자료 → every group → 라벨디자인: the members of both groups bound.
    void EveryGroupBound()
    {
        onDataManager = [](TfrmDataManager &m) {
            m.btnLBLDesign->click();
            m.radAllGRMember5_1->setChecked(true);
            m.btnLBLDesign5_1->click();
            return m.result();
        };
        w->Commands().Execute("DataCurrentCmd", w->Action("DataCurrentCmd"));
        onDataManager = nullptr;
    }
};

TEST_F(GroupOfTheShownMember, CountsAsUnsavedExactlyWhenASaveWouldWriteAnotherGroup)
{
    const QString design = SavedBoundDesign("groups.dgt");
    SecondGroup();
    ASSERT_TRUE(w->OpenDesignDocument(design, nullptr, true));
    ASSERT_TRUE(w->MemberTableOpen());
    EveryGroupBound();
    ASSERT_EQ(GridRows(), 12);
    w->Commands().Execute("DataFirstCmd", w->Action("DataFirstCmd"));
    ASSERT_TRUE(w->FileSaveCmdExecute(nullptr));
    const QString file = w->Doc().mstrCurrentDGFFile;
    const QString scratch = work.filePath("scratch.dgf");
    const QByteArray held = testsupport::ReadAll(file);
    ASSERT_FALSE(w->AnyPageModified());
    ASSERT_FALSE(w->Action("FileSaveCmd")->isEnabled());
    const int firstGroup = w->CurrentDesigner()->Binding().CurrentGroupID;

    // The last member is of the second group.
    w->Commands().Execute("DataLastCmd", w->Action("DataLastCmd"));
    EXPECT_NE(w->CurrentDesigner()->Binding().CurrentGroupID, firstGroup);
    EXPECT_TRUE(w->AnyPageModified());
    EXPECT_TRUE(w->Action("FileSaveCmd")->isEnabled());
    EXPECT_NE(DocumentBytes(*w, scratch), held);
    // Back to a member of the first group: the bytes of the file, saved.
    w->Commands().Execute("DataFirstCmd", w->Action("DataFirstCmd"));
    EXPECT_EQ(w->CurrentDesigner()->Binding().CurrentGroupID, firstGroup);
    EXPECT_EQ(Difference(held, DocumentBytes(*w, scratch)).toStdString(), "");
    EXPECT_FALSE(w->AnyPageModified());
    EXPECT_FALSE(w->Action("FileSaveCmd")->isEnabled());
    // Another member of the same group: nothing a save writes changes.
    w->Commands().Execute("DataNextCmd", w->Action("DataNextCmd"));
    EXPECT_FALSE(w->AnyPageModified());

    // Opened again on the last member's group: shown on that group's first
    // member, it counts as saved.
    w->Commands().Execute("DataLastCmd", w->Action("DataLastCmd"));
    ASSERT_TRUE(w->FileSaveCmdExecute(nullptr));
    const int secondGroup = w->CurrentDesigner()->Binding().CurrentGroupID;
    ASSERT_TRUE(w->FileCloseCmdExecute(nullptr));
    ASSERT_TRUE(w->OpenDesignDocument(file, nullptr, true));
    ASSERT_TRUE(w->MemberTableOpen());
    EXPECT_EQ(w->CurrentDesigner()->Binding().CurrentGroupID, secondGroup);
    EXPECT_FALSE(w->AnyPageModified());
}

// A design read with several bound pages (the data commands make none, but a
// file may hold them): every bound page answers with the window's binding,
// not only the one shown, so the group a save writes is the shown member's
// on each page.
TEST_F(GroupOfTheShownMember, EveryBoundPageOfADesignAnswersWithTheShownBinding)
{
    const QString one = SavedBoundDesign("one.dgt");
    SecondGroup();
    const QString design = work.filePath("two.dgf");
    {
        TXQDesignDocument doc;
        ASSERT_TRUE(doc.LoadFromLumitraFile(one));
        ASSERT_TRUE(doc.Page(0) && doc.Page(0)->UsedDB());
        TXQDesigner *second = doc.CreateXQDesigner(1, kCurrentDgnRecordVer);
        ASSERT_NE(second, nullptr);
        second->ApplySheetRecord(doc.Page(0)->SheetRecord());
        ASSERT_TRUE(second->UsedDB());
        ASSERT_TRUE(doc.SaveToLumitraFile(design));
    }
    ASSERT_TRUE(w->OpenDesignDocument(design, nullptr, true));
    ASSERT_TRUE(w->MemberTableOpen());
    ASSERT_EQ(w->Doc().PageCount(), 2);
    EXPECT_FALSE(w->AnyPageModified());
    EveryGroupBound();
    ASSERT_EQ(GridRows(), 12);
    const auto everyPageAnswersTheWindow = [&] {
        const std::optional<TXQDataBinding> shown = w->ShownBinding();
        ASSERT_TRUE(shown.has_value());
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const TXQDesigner *page = w->Doc().Page(i);
            ASSERT_NE(page, nullptr);
            EXPECT_TRUE(page->Binding() == *shown) << page->Binding().CurrentGroupID << " / " << shown->CurrentGroupID;
        }
    };
    everyPageAnswersTheWindow();
    w->Commands().Execute("DataFirstCmd", w->Action("DataFirstCmd"));
    const int firstGroup = w->ShownBinding().value_or(TXQDataBinding{}).CurrentGroupID;
    w->Commands().Execute("DataLastCmd", w->Action("DataLastCmd"));
    const int secondGroup = w->ShownBinding().value_or(TXQDataBinding{}).CurrentGroupID;
    ASSERT_NE(firstGroup, secondGroup);
    everyPageAnswersTheWindow();
    EXPECT_TRUE(w->AnyPageModified());
    // What the save wrote, read back: the second group on both pages.
    saveFile = work.filePath("two-saved.dgf");
    ASSERT_TRUE(w->FileSaveAsCmdExecute(nullptr));
    EXPECT_FALSE(w->AnyPageModified());
    TXQDesignDocument saved;
    ASSERT_TRUE(saved.LoadFromLumitraFile(saveFile));
    ASSERT_EQ(saved.PageCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(saved.Page(i)->Binding().CurrentGroupID, secondGroup) << i;
    }
}
