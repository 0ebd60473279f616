// New and a moved data file on a design bound to merge data, on the real main
// window with the real sheet dialog and data manager: what the data commands
// show, what the sheet dialog refuses and what a save writes all follow the
// one binding of the window; a question cancelled changes nothing.
#include "merge_run_helpers.h"

#include "PathJoin.h"
#include "XQDPvLabel.h"


using namespace mergerun;

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
        EXPECT_TRUE(Page().UsedDB);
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
        EXPECT_FALSE(Page().UsedDB);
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
        EXPECT_EQ(w->mData.mstrCurrentMDBFile, QString());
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
    EXPECT_FALSE(Page().UsedDB);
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
    Page().SetModified(true);
    TXQDesigner *before = &Page();
    saveAnswer = mrCancel;
    for (QObject *sender : {static_cast<QObject *>(w->Action("FileNewCmd")), static_cast<QObject *>(w.get())}) {
        w->Commands().Execute("FileNewCmd", sender);
        ASSERT_EQ(&Page(), before);
        EXPECT_TRUE(Page().Modified());
        EXPECT_TRUE(Page().UsedDB);
        EXPECT_TRUE(w->MemberTableOpen());
        EXPECT_TRUE(On("DataCloseCmd"));
        EXPECT_FALSE(On("DataCreateOpenCmd"));
        EXPECT_TRUE(w->pnLeft1->PageUsesData());
        runner.messages.clear();
        w->pnLeft1->HeaderClicked(TLeftFunctionPanel::LabelSheet);
        EXPECT_EQ(Messages(), QStringList{kSectionRefused});
        EXPECT_FALSE(w->pnLeft1->IsOpen(TLeftFunctionPanel::LabelSheet));
        EXPECT_EQ(w->mnDesignerCnt, 1);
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
    ASSERT_EQ(w->mstrCurrentDGFFile, design);
    EXPECT_EQ(dataDialogTitle, QStringLiteral("자료 열기"));
    EXPECT_FALSE(w->MemberTableOpen());
    EXPECT_FALSE(w->AnyPageModified());
    EXPECT_FALSE(On("FileSaveCmd"));
    EXPECT_TRUE(Page().UsedDB);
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
    EXPECT_EQ(w->mData.mstrCurrentMDBFile, data);
}
