// New and a moved data file on a design bound to merge data, on the real main
// window with the real sheet dialog and data manager: what the data commands
// show, what the sheet dialog refuses and what a save writes all follow the
// one binding of the window; a question cancelled changes nothing.
#include "merge_run_helpers.h"

#include "PathJoin.h"
#include "MainDataLink.h"
#include "MainPrintRoad.h"
#include "SampleDesign.h"
#include "XQDPrintRun.h"
#include "XQDPvLabel.h"
#include "XQDesignDocument.h"
#include "test_support.h"

#include <QCheckBox>
#include <QLineEdit>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace new_design_data_test {


using namespace mergerun;

namespace {

using testsupport::ReadAll;

const QString kSaveQuestion = QStringLiteral("작업한 디자인을 저장 할까요?");
const QString kMixedRefused = QStringLiteral("데이터베이스가 연결된 상태에서는 복합칼선 제품을 사용할 수 없습니다.");
const QString kSectionRefused = QStringLiteral("데이터베이스가 연결된 상태에서는 사용할 수 없는 메뉴입니다.");

class NewDesignData : public MergeRun {
protected:
    QString product = QStringLiteral("LT3021");
    QString type = QStringLiteral("주소용라벨");
    int saveAnswer = mrNo; // the save question's answer
    QString dataDialogTitle; // the data file dialog shown, if any

    void SetUp() override
    {
        Start(true);
        runner.onDialog = [this](QDialog &dlg) {
            if (auto *sheets = dynamic_cast<Tfrm_SelectSheet *>(&dlg)) {
                ++sheetDialogs;
                EXPECT_TRUE(sheets->LocateSheet("Lumitra", type, product));
                sheets->btnOK->click();
                return sheets->result();
            }
            if (auto *fd = qobject_cast<QFileDialog *>(&dlg);
                fd && (fd->objectName() == "odData" || fd->objectName() == "odAddress")) {
                // The re-selection of a data file that moved is declined.
                dataDialogTitle = fd->windowTitle();
                return int(QDialog::Rejected);
            }
            return Answer(dlg);
        };
        runner.onMessage = [this](const MessageRequest &m) {
            if (m.text == kSaveQuestion)
                return saveAnswer;
            return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrYes);
        };
    }

    TXQDesigner &Page() { return *w->CurrentDesigner(); }
    bool On(const char *command) const { return w->Action(command)->isEnabled(); }

    QString DataFile(const QString &design) const
    {
        return JoinPath(w->Settings.XQDataDir, QFileInfo(design).completeBaseName() + ".mdb");
    }

    // A new LT3021 design bound to the imported address book, saved.
    QString BoundDesign(const QString &name)
    {
        NewDesign();
        placements = 0;
        runner.messages.clear();
        ImportAndHandOver(DataFile(name), false);
        EXPECT_TRUE(w->MemberTableOpen());
        EXPECT_TRUE(Page().UsedDB());
        saveFile = work.filePath(name);
        EXPECT_TRUE(w->FileSaveAsCmdExecute(w.get()));
        runner.messages.clear();
        return saveFile;
    }

    // The window shows no merge data, in every place that shows it.
    void ExpectNoDataOpen(const char *when)
    {
        SCOPED_TRACE(when);
        EXPECT_FALSE(w->MemberTableOpen());
        EXPECT_TRUE(On("DataCreateOpenCmd"));
        for (const char *c : {"DataCloseCmd", "DataCurrentCmd", "DataSaveAsCmd", "DataFirstCmd", "DataNextCmd",
                              "DataLastCmd", "DataSearchCmd", "XQDataCmd"})
            EXPECT_FALSE(On(c)) << c;
        EXPECT_TRUE(w->dgActiveMember->isHidden());
        EXPECT_FALSE(frmDM->connData1.Connected());
        EXPECT_FALSE(Page().UsedDB());
        EXPECT_FALSE(w->pnLeft1->PageUsesData());
    }

    // A mixed product is taken by the product dialog, as nothing is bound.
    void ExpectMixedProductTaken()
    {
        runner.messages.clear();
        type = QStringLiteral("스페셜라벨");
        product = QStringLiteral("LM1005");
        w->Commands().Execute("FileSheetChangeCmd", w->Action("FileSheetChangeCmd"));
        EXPECT_FALSE(Messages().contains(kMixedRefused)) << Messages().join('|').toStdString();
        EXPECT_EQ(Page().Sheet().CodeName, QStringLiteral("LM1005"));
    }
};

} // namespace

// Ctrl+N from a bound design, with and without unsaved work: the new page
// starts without data, and the menu, the field tool and the product dialog
// all say so.
TEST_F(NewDesignData, NewFromABoundDesignDisconnectsTheData)
{
    for (const bool modified : {false, true}) {
        SCOPED_TRACE(modified ? "modified" : "saved");
        BoundDesign(modified ? "modified.dgf" : "saved.dgf");
        if (modified)
            Page().SetModified(true);
        ASSERT_TRUE(w->FormKeyUp(Qt::Key_N, Qt::ControlModifier));
        ASSERT_EQ(Page().Sheet().CodeName, QStringLiteral("LT3021"));
        EXPECT_EQ(w->mstrCurrentMDBFile(), QString());
        ExpectNoDataOpen("after New");
        // The label sheet the binding folded away shows again.
        EXPECT_TRUE(w->pnLeft1->IsOpen(TLeftFunctionPanel::LabelSheet));
        ExpectMixedProductTaken();
        type = QStringLiteral("주소용라벨");
        product = QStringLiteral("LT3021");
        w->FileCloseCmdExecute(nullptr);
    }
}

// 자료관리 → import → "자료관리 창 닫기", 예: the menu shows no data, and the
// product dialog, which asks the same state, takes a mixed product.
TEST_F(NewDesignData, TheDataManagerLeftWithoutLabelWorkBindsNothing)
{
    NewDesign();
    bool asked = false;
    onDataManager = [&](TfrmDataManager &m) {
        ImportWorkbook(m, DataFile("imported.dgf"));
        runner.onMessage = [&](const MessageRequest &msg) {
            asked = asked || msg.text == QStringLiteral("라벨 작업을 하지 않고 자료입력창을 종료하시겠습니까?");
            return msg.buttons == TMsgButtons::OK ? int(mrOk) : int(mrYes);
        };
        m.MenuClick(QStringLiteral("lbmLM1_9"));
        return m.result();
    };
    w->Commands().Execute("DataCreateOpenCmd", w->Action("DataCreateOpenCmd"));
    ASSERT_TRUE(asked);
    EXPECT_FALSE(w->MemberTableOpen());
    EXPECT_TRUE(On("DataCreateOpenCmd"));
    EXPECT_FALSE(On("DataCloseCmd"));
    EXPECT_FALSE(Page().UsedDB());
    ExpectMixedProductTaken();
    // And while a file is bound the same dialog refuses it.
    type = QStringLiteral("주소용라벨");
    product = QStringLiteral("LT3021");
    BoundDesign("bound.dgf");
    runner.messages.clear();
    type = QStringLiteral("스페셜라벨");
    product = QStringLiteral("LM1005");
    runner.onDialog = [this, inner = runner.onDialog](QDialog &dlg) {
        if (auto *sheets = dynamic_cast<Tfrm_SelectSheet *>(&dlg)) {
            EXPECT_TRUE(sheets->LocateSheet("Lumitra", type, product));
            sheets->setResult(-1);
            sheets->btnOK->click();
            EXPECT_EQ(sheets->result(), -1); // refused: the dialog stays open
            sheets->btn5->click();
            return sheets->result();
        }
        return inner(dlg);
    };
    w->Commands().Execute("FileSheetChangeCmd", w->Action("FileSheetChangeCmd"));
    EXPECT_EQ(Messages(), QStringList{kMixedRefused});
    EXPECT_EQ(Page().Sheet().CodeName, QStringLiteral("LT3021"));
}

// New cancelled at the save question leaves the bound design whole: still
// bound, its data open, its label-sheet section refused.
TEST_F(NewDesignData, NewCancelledAtTheSaveQuestionChangesNothing)
{
    BoundDesign("bound.dgf");
    w->Commands().Execute("XQRectCmd", w->Action("XQRectCmd"));
    ASSERT_TRUE(Page().Modified());
    TXQDesigner *before = &Page();
    saveAnswer = mrCancel;
    for (QObject *sender : {static_cast<QObject *>(w->Action("FileNewCmd")), static_cast<QObject *>(w.get())}) {
        w->Commands().Execute("FileNewCmd", sender);
        ASSERT_EQ(&Page(), before);
        EXPECT_TRUE(Page().Modified());
        EXPECT_TRUE(Page().UsedDB());
        EXPECT_TRUE(w->MemberTableOpen());
        EXPECT_TRUE(On("DataCloseCmd"));
        EXPECT_FALSE(On("DataCreateOpenCmd"));
        EXPECT_TRUE(w->pnLeft1->PageUsesData());
        runner.messages.clear();
        w->pnLeft1->HeaderClicked(TLeftFunctionPanel::LabelSheet);
        EXPECT_EQ(Messages(), QStringList{kSectionRefused});
        EXPECT_FALSE(w->pnLeft1->IsOpen(TLeftFunctionPanel::LabelSheet));
        EXPECT_EQ(w->Doc().mnDesignerCnt, 1);
        EXPECT_FALSE(Page().TakesLabelCopies());
    }
}

// A bound design whose data file moved, the new place not chosen: it opens
// unmodified, and what a save writes is the file it was read from, binding
// and all, also after an edit.
TEST_F(NewDesignData, AMovedDataFileDeclinedKeepsTheBindingInWhatASaveWrites)
{
    const QString design = BoundDesign("bound.dgf");
    const QByteArray saved = ReadAll(design);
    const QString data = DataFile(design);
    ASSERT_TRUE(saved.contains(data.toLocal8Bit())) << data.toStdString();
    w->FileCloseCmdExecute(nullptr);
    ASSERT_TRUE(QFile::rename(data, data + ".away"));

    openFile = design;
    w->Commands().Execute("FileOpenCmd", w->Action("FileOpenCmd"));
    ASSERT_EQ(w->Doc().mstrCurrentDGFFile, design);
    EXPECT_EQ(dataDialogTitle, QStringLiteral("자료 열기"));
    EXPECT_FALSE(w->MemberTableOpen());
    EXPECT_FALSE(w->AnyPageModified());
    EXPECT_FALSE(On("FileSaveCmd"));
    EXPECT_TRUE(Page().UsedDB());
    EXPECT_FALSE(Page().TakesLabelCopies());

    saveFile = work.filePath("again.dgf");
    ASSERT_TRUE(w->FileSaveAsCmdExecute(w.get()));
    EXPECT_EQ(ReadAll(saveFile), saved);
    // An edit and a save keep the binding too.
    w->Commands().Execute("XQRectCmd", w->Action("XQRectCmd"));
    ASSERT_TRUE(w->FileSaveCmdExecute(w.get()));
    const QByteArray edited = ReadAll(saveFile);
    EXPECT_GT(edited.size(), saved.size());
    w->FileCloseCmdExecute(nullptr);
    ASSERT_TRUE(QFile::rename(data + ".away", data));
    openFile = saveFile;
    w->Commands().Execute("FileOpenCmd", w->Action("FileOpenCmd"));
    EXPECT_TRUE(w->MemberTableOpen());
    EXPECT_EQ(w->mstrCurrentMDBFile(), data);
}

namespace {

// Clicks a label of the page's label view, as the user picks the label to edit.
void ClickLabel(TXQPvLabel &v, int slot)
{
    const int across = v.SheetInfo().LabelRows;
    const TRect b = v.CellBox(v.SheetRect(), (slot - 1) % across, (slot - 1) / across);
    Click(&v, QPoint((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2));
}

class DocumentState : public NewDesignData {
protected:
    QStringList awayFiles; // data files moved away, put back at the end

    void TearDown() override
    {
        for (const QString &f : awayFiles)
            QFile::rename(f + ".away", f);
        NewDesignData::TearDown();
    }

    // A bound design, saved, closed and opened again once its data file has
    // moved; the new place is not chosen.
    QString DeclinedBinding(const QString &name)
    {
        const QString design = BoundDesign(name);
        w->FileCloseCmdExecute(nullptr);
        const QString data = DataFile(design);
        EXPECT_TRUE(QFile::rename(data, data + ".away"));
        awayFiles << data;
        dataDialogTitle.clear();
        openFile = design;
        w->Commands().Execute("FileOpenCmd", w->Action("FileOpenCmd"));
        EXPECT_EQ(dataDialogTitle, QStringLiteral("자료 열기"));
        EXPECT_FALSE(w->MemberTableOpen());
        return design;
    }

    // 자료관리 → 자료닫기 → 자료관리 창 닫기.
    void DataManagersDataClose()
    {
        onDataManager = [](TfrmDataManager &m) {
            m.MenuClick(QStringLiteral("lblLM1__9"));
            m.MenuClick(QStringLiteral("lbmLM1_9"));
            return m.result();
        };
        w->Commands().Execute("DataCreateOpenCmd", w->Action("DataCreateOpenCmd"));
        onDataManager = nullptr;
    }

    // Whether a design file reads back bound to merge data.
    static bool SavedBound(const QString &file)
    {
        TXQDesignDocument doc;
        EXPECT_TRUE(doc.LoadFromLumitraFile(file)) << doc.LastError().toStdString();
        return doc.PageCount() == 1 && doc.Page(0)->UsedDB();
    }
};

} // namespace

// The page's binding is one value that every road asks: whatever state a
// design is in, the label copies, the label-sheet section, the page buttons,
// the print road and what a save writes all agree on it.
TEST_F(DocumentState, EveryRoadAsksThePagesOneBinding)
{
    const struct {
        const char *name;
        std::function<void()> make;
        bool bound;
    } cases[] = {
        {"unbound", [this] { NewDesign(); }, false},
        {"bound, data open", [this] { BoundDesign("open.dgf"); }, true},
        {"bound, file moved, not chosen again", [this] { DeclinedBinding("declined.dgf"); }, true},
        {"closed by 자료닫기",
         [this] {
             BoundDesign("closed.dgf");
             w->Commands().Execute("DataCloseCmd", w->Action("DataCloseCmd"));
         },
         false},
        {"declined, then closed in the data manager",
         [this] {
             DeclinedBinding("managed.dgf");
             DataManagersDataClose();
         },
         false},
        {"closed by New",
         [this] {
             BoundDesign("renewed.dgf");
             ASSERT_TRUE(w->FormKeyUp(Qt::Key_N, Qt::ControlModifier));
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        ASSERT_EQ(w->Doc().mnDesignerCnt, 1);
        EXPECT_EQ(Page().UsedDB(), c.bound);
        EXPECT_EQ(Page().TakesLabelCopies(), !c.bound);
        // What a print run starts from.
        EXPECT_EQ(Page().PrintJob().UsedDB, c.bound);
        saveFile = work.filePath(QStringLiteral("saved-%1.dgf").arg(&c - cases));
        ASSERT_TRUE(w->FileSaveAsCmdExecute(w.get()));
        EXPECT_EQ(SavedBound(saveFile), c.bound);
        EXPECT_FALSE(w->AnyPageModified());

        runner.messages.clear();
        w->pnLeft1->Collapse(TLeftFunctionPanel::LabelSheet);
        w->pnLeft1->HeaderClicked(TLeftFunctionPanel::LabelSheet);
        EXPECT_EQ(Messages().contains(kSectionRefused), c.bound);
        EXPECT_EQ(w->pnLeft1->IsOpen(TLeftFunctionPanel::LabelSheet), !c.bound);
        runner.messages.clear();
        w->pnLeft1->findChild<QToolButton *>(QStringLiteral("vgmgImage2"))->click();
        EXPECT_EQ(w->pgDesigner->count(), c.bound ? 1 : 2);
        EXPECT_EQ(Messages().contains(kSectionRefused), c.bound);
        saveAnswer = mrNo;
        w->FileCloseCmdExecute(nullptr);
    }
}

// A declined binding closed by the data manager's own 자료닫기: the page
// takes label designs again, and a save keeps them, unbound.
TEST_F(DocumentState, TheDataManagersDataCloseEndsADeclinedBinding)
{
    const QString design = DeclinedBinding("bound.dgf");
    DataManagersDataClose();
    ASSERT_FALSE(Page().UsedDB());
    EXPECT_TRUE(w->AnyPageModified()) << "the file names a data file the page no longer has";
    ClickLabel(*w->xqPrvLabel[0], 3);
    ASSERT_EQ(Page().CurrentLabel(), 3);
    Page().SetDrawObjectType(otRect);
    w->Commands().Execute("XQRectCmd", w->Action("XQRectCmd"));
    ASSERT_EQ(Page().ObjectCount() > 0, true);
    ASSERT_TRUE(w->FileSaveCmdExecute(w.get()));
    ASSERT_EQ(w->Doc().mstrCurrentDGFFile, design);
    TXQDesignDocument doc;
    ASSERT_TRUE(doc.LoadFromLumitraFile(design)) << doc.LastError().toStdString();
    EXPECT_FALSE(doc.Page(0)->UsedDB());
    EXPECT_TRUE(doc.Page(0)->LabelDesigned(3));
}

// The simple address hand-over into a new design, "먼저 저장하시겠습니까?"
// answered 예 and the save dialog cancelled: the unsaved design stays, at the
// hand-over's own layer and through the data manager.
TEST_F(DocumentState, ASimpleHandOverStopsWhenTheSaveDidNotHappen)
{
    const QString question = QStringLiteral("작업중이던 디자인파일이 변경된 후 저장되지 않았습니다.\r\n먼저 저장하시겠습니까?");
    runner.onMessage = [](const MessageRequest &m) {
        return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrYes);
    };
    saveFile.clear(); // the save dialog is cancelled
    NewDesign();
    w->Commands().Execute("XQRectCmd", w->Action("XQRectCmd"));
    const int objects = Page().ObjectCount();
    ASSERT_GT(objects, 0);
    TXQDesigner *const page = &Page();
    const int dialogsBefore = sheetDialogs;
    runner.messages.clear();
    EXPECT_FALSE(w->DataManagerLink().LabelDesignHandOver(0, true, true));
    EXPECT_TRUE(Messages().contains(question));
    EXPECT_EQ(sheetDialogs, dialogsBefore);
    ASSERT_EQ(&Page(), page);
    EXPECT_EQ(Page().ObjectCount(), objects);
    EXPECT_TRUE(Page().Modified());

    // The same through 쉬운 주소 자료 → 라벨디자인 → 새 디자인 → 적용.
    onDataManager = [this](TfrmDataManager &m) {
        m.MenuClick(QStringLiteral("lbmLM1_1"));
        m.txtDBFileName1_1->setText(QStringLiteral("쉬운주소"));
        m.btnCreateSimpleDB1_1->click();
        EXPECT_TRUE(m.mbOpenedDB()) << Messages().join('|').toStdString();
        m.txtName1_1->setText(QStringLiteral("김민준"));
        m.btnAppend1_1->click();
        saveFile.clear();
        return LeaveForLabelDesign(m, true);
    };
    runner.messages.clear();
    w->Commands().Execute("DataCreateOpenCmd", w->Action("DataCreateOpenCmd"));
    EXPECT_TRUE(Messages().contains(question));
    ASSERT_EQ(&Page(), page);
    EXPECT_EQ(Page().ObjectCount(), objects);
    EXPECT_TRUE(Page().Modified());
    EXPECT_FALSE(Page().UsedDB());
}

// New shows 가로용지 cleared whatever the design it leaves is, and a tick
// made there is the user's choice for the new design; Close and the product
// change show the design's own turn.
TEST_F(DocumentState, NewShowsTheLandscapeBoxClearedAndTakesATickMadeThere)
{
    const struct {
        const char *name;
        std::function<void()> turn;
    } designs[] = {
        {"portrait", [] {}},
        {"turned", [this] { w->Commands().Execute("FileSheetScapeCmd", w.get()); }},
        {"page 2 alone turned",
         [this] {
             w->pnLeft1->findChild<QToolButton *>(QStringLiteral("vgmgImage2"))->click();
             ASSERT_EQ(w->Doc().mnCurrDesigner, 1);
             w->Commands().Execute("FileSheetScapeCmd", w.get());
             w->pgDesigner->setCurrentIndex(0);
         }},
    };
    bool tick = false, shown = true;
    runner.onDialog = [&](QDialog &dlg) {
        if (auto *sheets = dynamic_cast<Tfrm_SelectSheet *>(&dlg)) {
            shown = sheets->cbLandScape->isChecked();
            EXPECT_TRUE(sheets->LocateSheet("Lumitra", type, product));
            sheets->cbLandScape->setChecked(tick);
            sheets->btnOK->click();
            return sheets->result();
        }
        return Answer(dlg);
    };
    for (const auto &d : designs)
        for (const bool ticked : {false, true})
            for (const bool modified : {false, true}) {
                SCOPED_TRACE(std::string(d.name) + (ticked ? ", ticked" : "") + (modified ? ", modified" : ""));
                tick = false;
                NewDesign();
                d.turn();
                if (!modified)
                    for (int i = 0; i < w->Doc().mnDesignerCnt; ++i)
                        if (TXQDesigner *p = w->Page(i))
                            p->SetModified(false);
                tick = ticked;
                shown = true;
                w->Commands().Execute("FileNewCmd", w->Action("FileNewCmd"));
                EXPECT_FALSE(shown) << "the box shows cleared";
                ASSERT_EQ(w->Doc().mnDesignerCnt, 1);
                EXPECT_EQ(Page().PrinterOrientation(), ticked ? 1 : 0);
                EXPECT_EQ(w->Action("FileSheetScapeCmd")->isChecked(), ticked);
                EXPECT_EQ(w->DesignTurned(), ticked);
                // The product change shows the design's turn and keeps it.
                tick = ticked;
                shown = !ticked;
                w->Commands().Execute("FileSheetChangeCmd", w->Action("FileSheetChangeCmd"));
                EXPECT_EQ(shown, ticked);
                EXPECT_EQ(Page().PrinterOrientation(), ticked ? 1 : 0);
                w->FileCloseCmdExecute(nullptr);
                EXPECT_FALSE(w->Action("FileSheetScapeCmd")->isChecked());
                EXPECT_FALSE(w->DesignTurned());
            }
}

// A sample opened over a design: the landscape command and the product
// dialog's box show the sample's own turn, whatever either showed before.
TEST_F(DocumentState, ASampleShowsItsOwnTurn)
{
    runner.onMessage = [](const MessageRequest &m) { return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrNo); };
    QStringList samples;
    for (const bool turned : {false, true}) {
        NewDesign();
        if (turned)
            w->Commands().Execute("FileSheetScapeCmd", w.get());
        w->Commands().Execute("XQRectCmd", w->Action("XQRectCmd"));
        saveFile = work.filePath(turned ? "turned-sample.dgf" : "upright-sample.dgf");
        ASSERT_TRUE(w->FileSaveAsCmdExecute(w.get()));
        samples << saveFile;
    }
    ASSERT_NE(frm_SelectSheet, nullptr);
    TMainSheetLink link(*w);
    for (int i = 0; i < 2; ++i)
        for (const bool shownBefore : {false, true}) {
            const bool turned = i == 1;
            SCOPED_TRACE(samples[i].toStdString() + (shownBefore ? ", box ticked before" : ""));
            frm_SelectSheet->cbLandScape->setChecked(shownBefore);
            w->Action("FileSheetScapeCmd")->setChecked(shownBefore);
            ASSERT_TRUE(ApplySampleDesign(link, frm_SelectSheet, samples[i]));
            EXPECT_EQ(Page().PrinterOrientation(), turned ? 1 : 0);
            EXPECT_EQ(w->DesignTurned(), turned);
            EXPECT_EQ(w->Action("FileSheetScapeCmd")->isChecked(), turned);
            EXPECT_EQ(frm_SelectSheet->cbLandScape->isChecked(), turned);
        }
}

// Every road that turns or unturns a design, then every road that reads the
// turn: the product change shows whether any page of the design is turned, a
// sample shows its own, New shows the box cleared, and Close releases the
// command.
TEST_F(DocumentState, TheTurnIsReadFromThePagesWhateverRoadSetIt)
{
    runner.onMessage = [](const MessageRequest &m) {
        // Deleting a page is answered Yes; unsaved work is given up.
        return m.buttons == TMsgButtons::OK ? int(mrOk) : m.text.contains(QStringLiteral("삭제")) ? int(mrYes) : int(mrNo);
    };
    // A turned design saved once, for the open road.
    NewDesign();
    w->Commands().Execute("FileSheetScapeCmd", w.get());
    saveFile = work.filePath("turned.dgf");
    ASSERT_TRUE(w->FileSaveAsCmdExecute(w.get()));
    const QString turnedFile = saveFile;
    // An upright sample with a rectangle, for the sample road.
    NewDesign();
    w->Commands().Execute("XQRectCmd", w->Action("XQRectCmd"));
    saveFile = work.filePath("upright-sample.dgf");
    ASSERT_TRUE(w->FileSaveAsCmdExecute(w.get()));
    const QString sample = saveFile;
    w->FileCloseCmdExecute(nullptr);
    ASSERT_NE(frm_SelectSheet, nullptr);
    TMainSheetLink link(*w);

    bool tick = false, shown = false, cancel = false;
    QString chosenType = type, chosenCode = product;
    runner.onDialog = [&](QDialog &dlg) {
        if (auto *sheets = dynamic_cast<Tfrm_SelectSheet *>(&dlg)) {
            shown = sheets->cbLandScape->isChecked();
            EXPECT_TRUE(sheets->LocateSheet("Lumitra", chosenType, chosenCode));
            // A mixed product offers no landscape choice.
            if (sheets->cbLandScape->isEnabled())
                sheets->cbLandScape->setChecked(tick);
            if (cancel) {
                sheets->btn5->click();
                return int(mrCancel);
            }
            sheets->btnOK->click();
            return sheets->result();
        }
        return Answer(dlg);
    };
    const auto addPage = [this] {
        w->pnLeft1->findChild<QToolButton *>(QStringLiteral("vgmgImage2"))->click();
    };
    const struct {
        const char *name;
        std::function<void()> road;
        bool turned;
    } roads[] = {
        {"the command", [this] { w->Commands().Execute("FileSheetScapeCmd", w.get()); }, true},
        {"the command twice",
         [this] {
             w->Commands().Execute("FileSheetScapeCmd", w.get());
             w->Commands().Execute("FileSheetScapeCmd", w.get());
         },
         false},
        {"a page added to a turned page",
         [&, this] {
             w->Commands().Execute("FileSheetScapeCmd", w.get());
             addPage();
         },
         true},
        {"the turned page 2 deleted",
         [&, this] {
             addPage();
             w->Commands().Execute("FileSheetScapeCmd", w.get());
             w->pnLeft1->findChild<QToolButton *>(QStringLiteral("vgmgImage3"))->click();
         },
         false},
        {"a turned design opened",
         [&, this] {
             openFile = turnedFile;
             w->Commands().Execute("FileOpenCmd", w->Action("FileOpenCmd"));
         },
         true},
        {"a turned design given a mixed product",
         [&, this] {
             w->Commands().Execute("FileSheetScapeCmd", w.get());
             chosenType = QStringLiteral("스페셜라벨");
             chosenCode = QStringLiteral("LM1005");
             tick = true;
             w->Commands().Execute("FileSheetChangeCmd", w->Action("FileSheetChangeCmd"));
             ASSERT_GT(Page().SheetInfo().MixLBLCnt, 0);
             chosenType = type;
             chosenCode = product;
             tick = false;
         },
         false},
        {"New cancelled with 가로용지 ticked",
         [&] {
             tick = true;
             cancel = true;
             w->Commands().Execute("FileNewCmd", w->Action("FileNewCmd"));
             cancel = false;
             tick = false;
         },
         false},
    };
    for (const auto &r : roads) {
        SCOPED_TRACE(r.name);
        tick = false;
        NewDesign();
        r.road();
        ASSERT_TRUE(w->DocumentOpen());
        EXPECT_EQ(w->DesignTurned(), r.turned);
        // The product change shows the design's turn and keeps it.
        tick = r.turned;
        shown = !r.turned;
        w->Commands().Execute("FileSheetChangeCmd", w->Action("FileSheetChangeCmd"));
        EXPECT_EQ(shown, r.turned);
        EXPECT_EQ(w->DesignTurned(), r.turned);
        // A sample shows its own turn, in the command and the dialog's box.
        ASSERT_TRUE(ApplySampleDesign(link, frm_SelectSheet, sample));
        EXPECT_FALSE(w->DesignTurned());
        EXPECT_FALSE(w->Action("FileSheetScapeCmd")->isChecked());
        EXPECT_FALSE(frm_SelectSheet->cbLandScape->isChecked());
        // New shows the box cleared and makes a portrait page.
        tick = false;
        shown = true;
        w->Commands().Execute("FileNewCmd", w->Action("FileNewCmd"));
        EXPECT_FALSE(shown);
        EXPECT_EQ(Page().PrinterOrientation(), 0);
        EXPECT_FALSE(w->Action("FileSheetScapeCmd")->isChecked());
        w->FileCloseCmdExecute(nullptr);
        EXPECT_FALSE(w->Action("FileSheetScapeCmd")->isChecked());
    }
}

}  // namespace new_design_data_test
