#include "session_helpers.h"

#include "merge_run_helpers.h"

#include "MainDocument.h"
#include "MainObjectState.h"
#include "ModalRunner.h"
#include "UPrnPreview.h"
#include "XQBarcodeKinds.h"
#include "XQDData.h"
#include "XQDPvLabel.h"
#include "XQDesigner.h"
#include "XQEditService.h"
#include "FontSubstitution.h"
#include "MainSheetCommands.h"
#include "PathJoin.h"
#include "app_test_helpers.h"
#include "file_size_limit.h"
#include "frmEnvironment.h"
#include "frm_Main.h"
#include "frm_SelectSheet.h"
#include "session_job_helpers.h"
#include "uCommon.h"
#include "sheet_record_helpers.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <random>

namespace session {
namespace {

const char *const kOpNames[] = {"Tool",   "Click",      "Drag",       "Handle",     "Key",        "Property",
                                "Undo",   "UndoAll",    "Cut",        "Copy",       "Paste",      "Delete",
                                "SelectAll", "Group",   "Ungroup",    "Align",      "Stack",      "LabelClick",
                                "LabelPaste", "PageAdd", "PageDelete", "PageSwitch", "Zoom",      "Ruler",
                                "Orientation", "Preview", "Print",     "Save",       "SaveFailing", "Reopen",
                                "LabelMove", "Bind",     "Record",     "PrintData",  "SheetChange", "OpenOther",
                                "PasteAll",  "DataClose", "Settings", "OpenRoad",  "New",       "NewCancelled",
                                "DataMoved", "DataManagerClose", "HandOverUnsaved", "OpenBeside",
                                "OpenBoundCut"};
static_assert(std::size(kOpNames) == size_t(Op::Count), "every step has a name");

// How often a user issues each step, relative to the others.
const int kWeights[] = {10, 8, 10, 6, 6, 4, 5, 3, 2, 2, 3, 2, 2, 2, 2, 2, 2, 3, 2, 2, 1, 3, 3, 1, 2, 3, 1, 2, 2, 1, 2,
                        4, 3, 2, 4, 2, 2, 2, 1, 2, 2, 1, 1, 1, 1, 1, 1};
static_assert(std::size(kWeights) == size_t(Op::Count), "every step has a weight");

const char *const kTools[] = {"XQRectCmd",  "XQCircleCmd",  "XQLineCmd",    "XQRoundRectCmd",
                              "XQLabelCmd", "XQBarcodeCmd", "XQ2DBarCodeCmd"};
const char *const kAlign[] = {"tbObjHorzLeft",  "tbObjHorzCenter", "tbObjHorzRight", "tBObjVertTop",
                              "tBObjVertCenter", "tBObjVertBottom", "tbObjHorzEqual", "tBObjVertEqual",
                              "tbObjAdjustCenter", "tbObjSameLabel"};
const int kKeys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
const char *const kZoom[] = {"ViewZinCmd", "ViewZoutCmd", "ViewZrealCmd"};
const char *const kMemberMoves[] = {"DataFirstCmd", "DataPreCmd", "DataNextCmd", "DataLastCmd"};
const char *const kFields[] = {"이름", "주소", "우편번호"};

// Products of the shipped catalogue the product dialog is answered with:
// the session's own, fewer and more labels, another maker's letter sheet
// and a mixed die-cut product.
struct Product {
    const char *maker, *type, *code;
};
const Product kProducts[] = {{"Lumitra", "주소용라벨", "LT3021"},     {"Lumitra", "명함용지", "LB2010"},
                             {"Lumitra", "주소용라벨", "LT2016"},     {"Lumitra", "분류표기용라벨", "LT5065"},
                             {"Lumitra", "스페셜라벨", "LM1005"},     {"Papyrix", "Letter 주소라벨", "PX3030"}};

// Design files of other products the sessions open: a product, landscape
// or not, with a rectangle or with empty labels.
struct OtherDesign {
    Product product;
    bool landscape, object;
};
const OtherDesign kOtherDesigns[] = {{kProducts[1], false, true}, {kProducts[5], true, true}, {kProducts[3], false, false}};

const QString kSaveQuestionText = QStringLiteral("작업한 디자인을 저장 할까요?");

// Steps that only show the document: its saved bytes stay as they were. A
// product change left with 취소 and the settings confirmed change no design.
bool ShowsOnly(const Step &s)
{
    switch (s.op) {
    case Op::Zoom: case Op::Ruler: case Op::Preview: case Op::Print: case Op::PageSwitch: case Op::LabelClick:
    case Op::Click: case Op::SelectAll: case Op::Copy: case Op::Settings:
        return true;
    case Op::SheetChange:
        return s.c % 3 == 0;
    case Op::OpenRoad:
        return s.b % 4 < 2; // a file that cannot be opened changes nothing
    case Op::OpenBoundCut:
        return true;
    default:
        return false;
    }
}

// Steps after which every object keeps its place on its label (while the
// page shows the same label): they show, store, or change the product,
// orientation, binding or settings around the objects.
bool KeepsPlaces(Op op)
{
    switch (op) {
    case Op::Zoom: case Op::Ruler: case Op::Preview: case Op::Print: case Op::PageSwitch: case Op::Click:
    case Op::SelectAll: case Op::Copy: case Op::Save: case Op::SaveFailing: case Op::PageAdd: case Op::SheetChange:
    case Op::Orientation: case Op::DataClose: case Op::Settings:
        return true;
    default:
        return false;
    }
}

// Steps the undo list records, or that change nothing it restores; after any
// other the undo baseline starts again. A paste records no undo step, so an
// undo after it reverts the step before it: the baseline starts again. A
// print shows another label between its two runs, as a label click does.
bool KeepsUndoBaseline(Op op)
{
    switch (op) {
    case Op::Tool: case Op::Click: case Op::Drag: case Op::Handle: case Op::Key: case Op::Undo:
    case Op::UndoAll: case Op::Cut: case Op::Copy: case Op::Delete: case Op::SelectAll:
    case Op::Align: case Op::Zoom: case Op::Ruler: case Op::Preview: case Op::Save:
    case Op::SaveFailing: case Op::PageSwitch: case Op::SheetChange: case Op::Orientation: case Op::Settings:
        return true;
    default:
        return false;
    }
}

using testsupport::PointerDrag;

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Where two byte strings part: their sizes, the first differing byte and
// what follows it in each.
QString Difference(const QByteArray &a, const QByteArray &b)
{
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return QStringLiteral("%1 / %2 bytes, from byte %3: %4 / %5")
        .arg(a.size())
        .arg(b.size())
        .arg(at)
        .arg(QString::fromLatin1(a.mid(at, 16).toHex(' ')), QString::fromLatin1(b.mid(at, 16).toHex(' ')));
}

QPoint CentreOf(const TXQGraphic *o)
{
    return {o->Left() + o->Width() / 2, o->Top() + o->Height() / 2};
}

// One session: the window, its answers to dialogs and what the rules keep.
class Session {
public:
    explicit Session(Reach r) : reach(r)
    {
        runner.onMessage = [this](const MessageRequest &m) {
            if (m.text == kSaveQuestionText) {
                closeQuestions++;
                if (cancelOnQuestion)
                    return int(mrCancel);
                if (discardOnQuestion)
                    return int(mrNo);
            }
            if (m.text.contains(QStringLiteral("더 최신의")))
                return versionAnswer;
            if (m.text.endsWith(QStringLiteral("기존 파일을 이 파일로 바꾸시겠습니까?"))) {
                replaceQuestions++;
                return replaceAnswer;
            }
            return int(m.buttons == TMsgButtons::OK ? mrOk : mrYes);
        };
        runner.onDialog = [this](QDialog &dlg) { return Answer(dlg); };
        // The real product dialog over the shipped catalogue: New, 용지변경
        // and the re-application of a page's product go through it.
        if (DataModuleReady())
            InstallSheetSelection(w, *data.module);
        w.resize(1000, 700);
        w.show();
        // Active, as on screen: focus moves on clicks, which ends text editing.
        QApplication::setActiveWindow(&w);
        // What the start posts (the product dialog) comes before the session.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        w.Commands().Execute("FileNewCmd", &w);
    }
    ~Session()
    {
        w.mstrCurrentDGFFile.clear();
        if (data.module)
            data.module->MainWindow = nullptr;
    }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    Finding Run(const Steps &steps)
    {
        if (!w.CurrentPageShowsOutline())
            return {0, "start", "no outline after 새로 만들기"};
        ResetBaselines();
        for (size_t i = 0; i < steps.size(); ++i) {
            failure = {};
            QElapsedTimer clock;
            clock.start();
            Before(steps[i]);
            Issue(steps[i]);
            QApplication::processEvents();
            if (trace)
                std::fprintf(stderr, "step %d %s: %d objects on label %d of page %d%s, %lld ms\n", int(i),
                             kOpNames[int(steps[i].op)], Page() ? Page()->ObjectCount() : -1,
                             Page() ? Page()->CurrentLabel : -1, w.mnCurrDesigner,
                             Page() && Page()->PropertyEditing() ? " (editing a text)" : "",
                             qint64(clock.elapsed()));
            if (failure.isEmpty())
                Check(steps[i]);
            if (!failure.isEmpty())
                return {int(i), rule, failure, printsByData};
        }
        return {-1, {}, {}, printsByData};
    }

private:
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    QTemporaryDir work;
    // The data module, made by the first Bind (sessions without merge data
    // start as cheaply as before); it outlives the window, which reaches it
    // through frmDM.
    struct DataModule {
        TfrmDM *const previous = frmDM;
        std::unique_ptr<TfrmDM> module;
        ~DataModule() { frmDM = previous; }
    } data;
    Tfrm_Main w;
    QStringList fileAnswers; // what the next file dialogs choose
    bool discardOnQuestion = false; // the save question answered No
    int replaceQuestions = 0;       // asked before a save replaces a file not the document's own
    int replaceAnswer = mrYes;
    int versionAnswer = mrYes;      // the answer to a newer design's question
    bool cancelOnQuestion = false;  // the save question answered 취소
    std::function<int(QDialog &)> dialogHook;
    int propertyAnswer = QDialog::Rejected;
    int propertyValue = 0;
    int closeQuestions = 0;
    int folders = 0;
    int printsByData = 0;
    Reach reach = Reach::User;
    QString savedPath; // where the document was last saved; empty for a new design
    QString rule, failure;
    // PLAKATO_SESSION_TRACE prints every step as it is issued.
    const bool trace = qEnvironmentVariableIsSet("PLAKATO_SESSION_TRACE");
    QByteArray beforeBytes;
    bool beforeUnsaved = false;
    int beforeLabel = -1; // the label the page showed before the step
    struct Baseline {
        QByteArray objects;
        size_t depth = 0;
    };
    std::map<TXQDesigner *, Baseline> baselines;
    // Per page, the objects from before each step its undo list holds (empty
    // where unknown), the list's length and objects before the step, and the
    // label-relative places of its objects with the label they are on.
    std::map<TXQDesigner *, std::vector<QByteArray>> undoObjects;
    struct PageBefore {
        size_t depth = 0;
        QByteArray objects;
        int label = 0;
        std::vector<long double> places;
    };
    std::map<TXQDesigner *, PageBefore> pagesBefore;

    void Fail(const char *which, const QString &detail)
    {
        if (!failure.isEmpty())
            return;
        rule = QString::fromLatin1(which);
        failure = detail;
    }

    TXQDesigner *Page() const { return w.CurrentDesigner(); }

    int Answer(QDialog &dlg)
    {
        if (dialogHook)
            return dialogHook(dlg);
        if (auto *fd = qobject_cast<QFileDialog *>(&dlg)) {
            if (fileAnswers.isEmpty())
                return int(QDialog::Rejected);
            fd->selectFile(fileAnswers.takeFirst());
            return int(QDialog::Accepted);
        }
        if (qobject_cast<TfrmPrnPreview *>(&dlg))
            return int(QDialog::Rejected);
        // The product dialog the program shows at start is left with 취소:
        // the session begins with 새로 만들기. New: the session's product, portrait.
        if (auto *sheet = dynamic_cast<Tfrm_SelectSheet *>(&dlg))
            return AnswerSheetDialog(*sheet, kProducts[0], false, sheet->mbFstShow);
        // A property dialog: one of its number fields set, then OK or Cancel.
        const auto spins = dlg.findChildren<QAbstractSpinBox *>();
        if (propertyAnswer == QDialog::Accepted && !spins.isEmpty()) {
            QAbstractSpinBox *s = spins[propertyValue % spins.size()];
            if (auto *ds = qobject_cast<QDoubleSpinBox *>(s))
                ds->setValue(ds->minimum() + (ds->maximum() - ds->minimum()) * ((propertyValue / 7) % 100) / 100.0);
            else if (auto *is = qobject_cast<QSpinBox *>(s))
                is->setValue(is->minimum() + int((qint64(is->maximum()) - is->minimum()) * ((propertyValue / 7) % 100) / 100));
        }
        if (propertyAnswer == QDialog::Accepted)
            for (QPushButton *b : dlg.findChildren<QPushButton *>())
                if (b->isEnabled() && (b->text() == QStringLiteral("확인") || b->objectName().contains("OK", Qt::CaseInsensitive))) {
                    b->click();
                    return dlg.result() == QDialog::Accepted ? int(QDialog::Accepted) : dlg.result();
                }
        return propertyAnswer;
    }

    QByteArray ObjectsOf(TXQDesigner *d)
    {
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        d->SaveAllObjectToStream(b);
        return b.data();
    }

    // The document's saved bytes, taken without marking anything saved.
    QByteArray DocumentBytes()
    {
        if (!w.DocumentOpen())
            return {};
        std::vector<std::pair<TXQDesigner *, bool>> marks;
        for (size_t i = 0; i < w.xqDesigner.size(); ++i)
            if (w.xqChkArray[i] && w.xqDesigner[i])
                marks.emplace_back(w.xqDesigner[i], w.xqDesigner[i]->Modified());
        const bool flag = w.mbModifyFlag;
        const QString scratch = work.filePath("snapshot.dgf");
        QFile::remove(scratch);
        const bool ok = w.SaveToLumitraFile(scratch);
        for (auto &[d, m] : marks)
            d->SetModified(m);
        w.mbModifyFlag = flag;
        return ok ? ReadAll(scratch) : QByteArray("(snapshot failed)");
    }

    void ResetBaselines()
    {
        baselines.clear();
        for (size_t i = 0; i < w.xqDesigner.size(); ++i)
            if (w.xqChkArray[i] && w.xqDesigner[i])
                baselines[w.xqDesigner[i]] = {ObjectsOf(w.xqDesigner[i]), w.xqDesigner[i]->Edits().UndoList().size()};
    }

    bool Run(const char *command)
    {
        QAction *a = w.Action(QString::fromLatin1(command));
        if (!a || !a->isEnabled())
            return false;
        w.Commands().Execute(QString::fromLatin1(command), a);
        return true;
    }

    void Button(const char *name)
    {
        if (auto *b = w.findChild<QToolButton *>(QString::fromLatin1(name)); b && b->isEnabled())
            b->click();
    }

    QString NewFolderFile()
    {
        const QString folder = work.filePath(QStringLiteral("f%1").arg(++folders));
        QDir().mkpath(folder);
        return folder + QStringLiteral("/doc.dgf");
    }

    // A save as the user makes it: Save, which asks a new design for its
    // name, into the document's folder (made again when it went away).
    bool Save()
    {
        if (!savedPath.isEmpty())
            QDir().mkpath(QFileInfo(savedPath).path());
        fileAnswers = QStringList{NewFolderFile()};
        const bool ok = w.FileSaveCmdExecute(&w);
        fileAnswers.clear();
        if (ok)
            savedPath = w.mstrCurrentDGFFile;
        return ok;
    }

    // The preview's print onto a PDF, through the toolbar's preview or, for
    // "FilePrnRange", "인쇄범위설정" by data with every record first.
    QString PrintPdf(const QString &name, const char *command = "FilePrnPreviewCmd")
    {
        const QString pdf = work.filePath(name);
        QFile::remove(pdf);
        bool printed = false;
        dialogHook = [&](QDialog &dlg) {
            if (auto *range = dynamic_cast<TfrmPrintRange *>(&dlg)) {
                range->rbData->click();
                range->cbAllData->click();
                range->Button1->click();
                return range->result();
            }
            if (auto *p = qobject_cast<TfrmPrnPreview *>(&dlg)) {
                p->ChoosePrinter(kPdfPrinterName);
                p->AskPdfFileName = [pdf] { return pdf; };
                printed = p->acPrintExecute();
            }
            return int(QDialog::Rejected);
        };
        w.Commands().Execute(QString::fromLatin1(command), w.Action(QString::fromLatin1(command)));
        dialogHook = nullptr;
        return printed ? pdf : QString();
    }

    // The centre of label n (counted from 0, wrapped) in the page's label view.
    QPoint LabelCentre(TXQPvLabel &v, int n) const
    {
        const TXQSheetInfo &s = v.SheetInfo();
        const int across = std::max(1, s.LabelRows);
        const int slot = n % std::max(1, s.LabelRows * s.LabelCols) + 1;
        const TRect b = v.CellBox(v.SheetRect(), (slot - 1) % across, (slot - 1) / across);
        return {(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
    }

    void LabelMouse(QEvent::Type type, int n, Qt::MouseButton button, Qt::KeyboardModifiers mods)
    {
        TXQPvLabel *v = w.CurrentLabelView();
        if (!v)
            return;
        const QPoint at = LabelCentre(*v, n);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, at, v->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held, mods);
        QApplication::sendEvent(v, &e);
    }

    void ClickLabel(int n, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        LabelMouse(QEvent::MouseButtonPress, n, button, mods);
        LabelMouse(QEvent::MouseButtonRelease, n, button, mods);
    }

    // Label a marked with Ctrl, then label b Shift-dragged onto label c.
    void DragLabels(int a, int b, int c)
    {
        ClickLabel(a, Qt::LeftButton, Qt::ControlModifier);
        LabelMouse(QEvent::MouseButtonPress, b, Qt::LeftButton, Qt::ShiftModifier);
        LabelMouse(QEvent::MouseMove, c, Qt::LeftButton, Qt::ShiftModifier);
        LabelMouse(QEvent::MouseButtonRelease, c, Qt::LeftButton, Qt::ShiftModifier);
    }

    void LabelMenu(int n, const char *item)
    {
        if (!w.pmEdit)
            return;
        ClickLabel(n, Qt::RightButton);
        emit w.pmEdit->aboutToShow();
        if (QAction *a = w.pmEdit->findChild<QAction *>(QString::fromLatin1(item)); a && a->isEnabled())
            a->trigger();
        w.pmEdit->hide();
        // A popup takes no activation under a window manager; offscreen it
        // keeps it after hiding, and the page would then take no focus.
        w.activateWindow();
        QApplication::processEvents();
    }

    void Issue(const Step &s)
    {
        TXQDesigner *d = Page();
        if (!d) {
            // Only a reopen that failed leaves no page: nothing else to issue.
            return;
        }
        QWidget *vp = d->viewport();
        const QVector<TXQGraphic *> objs = d->Objects();
        auto object = [&](int i) -> TXQGraphic * { return objs.isEmpty() ? nullptr : objs[i % objs.size()]; };
        beforeBytes = ShowsOnly(s) ? DocumentBytes() : QByteArray();
        beforeUnsaved = w.AnyPageModified();
        beforeLabel = d->CurrentLabel;
        switch (s.op) {
        case Op::Tool: {
            const int before = d->ObjectCount();
            propertyAnswer = QDialog::Accepted;
            propertyValue = 0;
            Run(kTools[s.a % std::size(kTools)]);
            propertyAnswer = QDialog::Rejected;
            // A text tool opens its editor in place: something is typed and a
            // click beside the page ends editing.
            bool typed = false;
            for (QPlainTextEdit *e : d->findChildren<QPlainTextEdit *>())
                if (e->isVisible()) {
                    e->setPlainText(QStringLiteral("글 %1").arg(s.b));
                    typed = true;
                }
            if (typed)
                PointerDrag(vp, {vp->width() - 3, vp->height() - 3}, {vp->width() - 3, vp->height() - 3});
            if (d->ObjectCount() > before && d->SelectedObjects().size() == 1)
                PointerDrag(vp, CentreOf(d->Objects().last()), {40 + s.b % 700, 40 + s.c % 500});
            break;
        }
        case Op::Click:
            if (TXQGraphic *o = object(s.a); o && s.a % 4)
                PointerDrag(vp, CentreOf(o), CentreOf(o), s.b % 2 ? Qt::ShiftModifier : Qt::NoModifier);
            else
                PointerDrag(vp, {vp->width() - 5, vp->height() - 5}, {vp->width() - 5, vp->height() - 5});
            break;
        case Op::Drag:
            if (TXQGraphic *o = object(s.a))
                PointerDrag(vp, CentreOf(o), CentreOf(o) + QPoint(s.b % 121 - 60, s.c % 121 - 60));
            break;
        case Op::Handle: {
            if (d->SelectedObjects().size() != 1 || !d->SelectedObjects()[0].obj)
                break;
            const TXQGraphic *o = d->SelectedObjects()[0].obj;
            const QPoint corners[] = {{o->Left(), o->Top()},
                                      {o->Left() + o->Width(), o->Top() + o->Height()},
                                      {o->Left() + o->Width(), o->Top()},
                                      {o->Left(), o->Top() + o->Height()}};
            const QPoint c = corners[s.a % 4];
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    if (d->HandleAt(c.x() + dx, c.y() + dy) >= 0) {
                        PointerDrag(vp, c + QPoint(dx, dy), c + QPoint(dx + s.b % 81 - 40, dy + s.c % 81 - 40));
                        return;
                    }
            break;
        }
        case Op::Key: {
            const Qt::KeyboardModifiers mods = s.b % 2 ? Qt::ShiftModifier : Qt::NoModifier;
            QKeyEvent press(QEvent::KeyPress, kKeys[s.a % 4], mods);
            QApplication::sendEvent(d, &press);
            QKeyEvent release(QEvent::KeyRelease, kKeys[s.a % 4], mods);
            QApplication::sendEvent(d, &release);
            break;
        }
        case Op::Property:
            propertyAnswer = s.a % 2 ? QDialog::Accepted : QDialog::Rejected;
            propertyValue = s.b;
            Run("EditPropertyCmd");
            propertyAnswer = QDialog::Rejected;
            break;
        case Op::Undo:
            Run("EditCancelCmd");
            break;
        case Op::UndoAll: {
            auto it = baselines.find(d);
            if (it == baselines.end())
                break;
            for (int guard = 0; d->Edits().UndoList().size() > it->second.depth && guard < 200; ++guard) {
                const size_t before = d->Edits().UndoList().size();
                if (!Run("EditCancelCmd")) {
                    Fail("undo", QStringLiteral("undo is not offered with %1 steps in its list").arg(before));
                    return;
                }
                if (d->Edits().UndoList().size() >= before) {
                    Fail("undo", QStringLiteral("undo does not shorten its list of %1").arg(before));
                    return;
                }
            }
            if (d->Edits().UndoList().size() == it->second.depth) {
                const QByteArray now = ObjectsOf(d);
                if (now != it->second.objects)
                    Fail("undo", QStringLiteral("undo back to the start does not give the starting objects (%1)")
                                     .arg(Difference(it->second.objects, now)));
            }
            break;
        }
        case Op::Cut: Run("EditCutCmd"); break;
        case Op::Copy: Run("EditCopyCmd"); break;
        case Op::Paste: Run("EditPasteCmd"); break;
        case Op::Delete: Run("EditDeleteCmd"); break;
        case Op::SelectAll: Run("EditSelectAllCmd"); break;
        case Op::Group: Button("tbObjBind"); break;
        case Op::Ungroup: Button("tbObjRelease"); break;
        case Op::Align: Button(kAlign[s.a % std::size(kAlign)]); break;
        case Op::Stack: Button(s.a % 2 ? "tbSendToBack" : "tbBringToFront"); break;
        case Op::LabelClick: ClickLabel(s.a); break;
        case Op::LabelPaste:
            LabelMenu(s.a, "mnCopy");
            LabelMenu(s.b, "mnPaste");
            break;
        case Op::PageAdd:
            PageButton("vgmgImage2");
            break;
        case Op::PageDelete:
            PageButton("vgmgImage3");
            break;
        case Op::PageSwitch:
            w.pgDesigner->setCurrentIndex(s.a % std::max(1, w.pgDesigner->count()));
            break;
        case Op::Zoom: Run(kZoom[s.a % 3]); break;
        case Op::Ruler: Run("mnuS_tRuler"); break;
        case Op::Orientation: Run("FileSheetScapeCmd"); break;
        case Op::Preview: Run("FilePrnPreviewCmd"); break;
        case Op::Print: PrintTwice(s); break;
        case Op::Save: SaveStep(); break;
        case Op::SaveFailing: FailingSave(); break;
        case Op::Reopen: Reopen(); break;
        case Op::LabelMove: DragLabels(s.a, s.b, s.c); break;
        case Op::Bind:
        case Op::DataManagerClose:
        case Op::HandOverUnsaved:
            if (s.op == Op::Bind)
                Bind(s);
            else if (s.op == Op::DataManagerClose)
                DataManagerClose();
            else
                HandOverUnsaved(s);
            // A window manager gives the main window back its activation when
            // the data manager closes; offscreen nothing does.
            w.activateWindow();
            QApplication::processEvents();
            break;
        case Op::Record: MoveRecord(s); break;
        case Op::PrintData: PrintByData(s); break;
        case Op::SheetChange: ChangeProduct(s); break;
        case Op::OpenOther: OpenOtherProduct(s); break;
        case Op::PasteAll: LabelMenu(s.a, s.b % 2 ? "mnPasteAll" : "mnCurrPasteAll"); break;
        case Op::DataClose: Run("DataCloseCmd"); break;
        case Op::Settings: ConfirmSettings(); break;
        case Op::OpenRoad: OpenByRoad(s); break;
        case Op::New: NewDesign(s); break;
        case Op::NewCancelled: NewCancelled(); break;
        case Op::DataMoved: DataFileMoved(); break;
        case Op::OpenBeside: OpenBeside(s); break;
        case Op::OpenBoundCut: OpenBoundCut(s); break;
        case Op::Count: break;
        }
    }

    // ---- the product dialog, other products' files and the settings

    // The product dialog as the user answers it: the product located in its
    // lists, the 가로용지 box set where it is offered, then OK or 취소.
    int AnswerSheetDialog(Tfrm_SelectSheet &sheet, const Product &p, bool landscape, bool cancel)
    {
        if (!sheet.LocateSheet(QString::fromUtf8(p.maker), QString::fromUtf8(p.type), QString::fromUtf8(p.code))) {
            Fail("product dialog", QStringLiteral("the dialog does not list %1").arg(QString::fromUtf8(p.code)));
            cancel = true;
        }
        if (sheet.cbLandScape->isEnabled())
            sheet.cbLandScape->setChecked(landscape);
        (cancel ? sheet.btn5 : sheet.btnOK)->click();
        return sheet.result();
    }

    void ChangeProduct(const Step &s)
    {
        const Product &p = kProducts[size_t(s.a) % std::size(kProducts)];
        dialogHook = [&](QDialog &dlg) {
            if (auto *sheet = dynamic_cast<Tfrm_SelectSheet *>(&dlg))
                return AnswerSheetDialog(*sheet, p, s.b % 2, s.c % 3 == 0);
            return int(QDialog::Rejected);
        };
        Run("FileSheetChangeCmd");
        dialogHook = nullptr;
    }

    // The design files of other products, made once for the whole run in a
    // window of their own through the same product dialog, so the session's
    // window and dialog stay as the user left them.
    QStringList OtherProductFiles()
    {
        static QTemporaryDir folder;
        static QStringList files;
        if (!files.isEmpty() || !folder.isValid() || !DataModuleReady())
            return files;
        Tfrm_SelectSheet *const shown = frm_SelectSheet;
        QStringList made;
        {
            Tfrm_Main maker;
            maker.resize(1000, 700);
            maker.show();
            InstallSheetSelection(maker, *data.module);
            dialogHook = [&](QDialog &dlg) {
                if (auto *sheet = dynamic_cast<Tfrm_SelectSheet *>(&dlg))
                    return AnswerSheetDialog(*sheet, kProducts[0], false, true);
                return int(QDialog::Rejected);
            };
            for (int k = 0; k < 3; ++k)
                QApplication::processEvents();
            for (size_t i = 0; i < std::size(kOtherDesigns); ++i) {
                const OtherDesign &o = kOtherDesigns[i];
                const QString file = folder.filePath(QStringLiteral("%1%2.dgf").arg(QString::fromUtf8(o.product.code)).arg(i));
                dialogHook = [&](QDialog &dlg) {
                    if (auto *sheet = dynamic_cast<Tfrm_SelectSheet *>(&dlg))
                        return AnswerSheetDialog(*sheet, o.product, o.landscape, sheet->mbFstShow);
                    if (auto *fd = qobject_cast<QFileDialog *>(&dlg)) {
                        fd->selectFile(file);
                        return int(QDialog::Accepted);
                    }
                    return int(QDialog::Rejected);
                };
                maker.Commands().Execute("FileNewCmd", &maker);
                if (o.object)
                    maker.Commands().Execute("XQRectCmd", maker.Action("XQRectCmd"));
                if (maker.FileSaveAsCmdExecute(&maker))
                    made << file;
            }
            dialogHook = nullptr;
            maker.mstrCurrentDGFFile.clear();
        }
        frm_SelectSheet = shown;
        if (made.size() == int(std::size(kOtherDesigns)))
            files = made;
        QApplication::setActiveWindow(&w);
        w.activateWindow();
        return files;
    }

    // "열기" of a copy of another product's design; the open design is
    // left unsaved when the program asks.
    void OpenOtherProduct(const Step &s)
    {
        const QStringList files = OtherProductFiles();
        if (files.isEmpty())
            return Fail("open", QStringLiteral("the designs of other products could not be made"));
        const QString copy = NewFolderFile();
        if (!QFile::copy(files[s.a % files.size()], copy))
            return Fail("open", QStringLiteral("the design of another product could not be copied"));
        fileAnswers = QStringList{copy};
        discardOnQuestion = true;
        Run("FileOpenCmd");
        discardOnQuestion = false;
        fileAnswers.clear();
        if (!w.DocumentOpen() || w.mstrCurrentDGFFile != copy)
            return Fail("open", QStringLiteral("the design of another product did not open"));
        savedPath = copy;
    }

    // A design of another product, whole or spoilt, brought by one of the
    // roads that open a design; one that cannot be opened changes nothing
    // and asks nothing (the rules after a step that only shows check the
    // bytes and the unsaved mark).
    void OpenByRoad(const Step &s)
    {
        const QStringList files = OtherProductFiles();
        if (files.isEmpty())
            return Fail("open", QStringLiteral("the designs of other products could not be made"));
        QByteArray bytes = ReadAll(files[s.a % files.size()]);
        const int kind = s.b % 4, road = s.a % 3;
        if (kind == 0)
            bytes.truncate(bytes.size() * (s.c % 9 + 1) / 10);
        if (kind == 1 || kind == 2) {
            bytes[48] = char(421 & 0xFF);
            bytes[49] = char(421 >> 8);
        }
        // A drop takes page files and templates only.
        QString file = NewFolderFile();
        if (road == 2)
            file.replace(QStringLiteral(".dgf"), QStringLiteral(".dgt"));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return Fail("open", QStringLiteral("the design could not be written"));
        f.close();
        const QString name = w.mstrCurrentDGFFile;
        closeQuestions = 0;
        discardOnQuestion = true;
        versionAnswer = kind == 1 ? mrNo : mrYes;
        if (road == 0) {
            fileAnswers = QStringList{file};
            Run("FileOpenCmd");
        } else if (road == 1) {
            w.MRUListClick(file);
        } else {
            DropFile(Page()->viewport(), file);
            QApplication::processEvents();
        }
        discardOnQuestion = false;
        versionAnswer = mrYes;
        fileAnswers.clear();
        if (kind < 2) {
            if (closeQuestions)
                return Fail("open", QStringLiteral("a design that cannot be opened asked to save the open one"));
            if (w.mstrCurrentDGFFile != name || !Page())
                return Fail("open", QStringLiteral("a design that cannot be opened closed the open one"));
            return;
        }
        // A drop reads the file into the page shown, under the name it would have as a design.
        const QString opened = road == 2 ? DgfNameOf(file) : file;
        if (!w.DocumentOpen() || w.mstrCurrentDGFFile != opened)
            return Fail("open", QStringLiteral("a design brought by road %1 did not open").arg(road));
        savedPath = opened;
        // A newer design read as the current one writes the current version:
        // saved at once, as a user keeps it.
        if (kind == 2 && !Save())
            Fail("open", QStringLiteral("the newer design, opened, does not save"));
    }

    // A design under a ".dgn" name, opened or dropped on the page shown,
    // beside the user's design of the name it takes: 저장 asks before it
    // replaces that design, and 아니요 leaves it as it was (Save As then
    // cancelled). A drop keeps the other pages.
    void OpenBeside(const Step &s)
    {
        const QStringList files = OtherProductFiles();
        if (files.isEmpty())
            return Fail("open beside", QStringLiteral("the designs of other products could not be made"));
        const QString dgf = NewFolderFile();
        const QString dgn = dgf.left(dgf.size() - 4) + QStringLiteral(".dgn");
        if (!QFile::copy(files[s.c % files.size()], dgf) || !QFile::copy(files[(s.c + 1) % files.size()], dgn))
            return Fail("open beside", QStringLiteral("the designs could not be copied"));
        const QByteArray users = ReadAll(dgf);
        const int pages = w.pgDesigner->count();
        const bool drop = s.a % 2;
        discardOnQuestion = true;
        if (drop) {
            DropFile(Page()->viewport(), dgn);
            QApplication::processEvents();
        } else {
            fileAnswers = QStringList{dgn};
            Run("FileOpenCmd");
            fileAnswers.clear();
        }
        discardOnQuestion = false;
        if (!w.DocumentOpen() || w.mstrCurrentDGFFile != dgf)
            return Fail("open beside", QStringLiteral("the design opened beside %1 is not named after it").arg(dgf));
        if (drop && w.pgDesigner->count() != pages)
            return Fail("open beside", QStringLiteral("a drop changed the pages from %1 to %2").arg(pages).arg(w.pgDesigner->count()));
        savedPath = dgf;
        replaceQuestions = 0;
        replaceAnswer = s.b % 2 ? mrYes : mrNo;
        const bool saved = w.FileSaveCmdExecute(&w);
        replaceAnswer = mrYes;
        if (replaceQuestions != 1)
            return Fail("open beside", QStringLiteral("저장 over the user's design asked %1 times").arg(replaceQuestions));
        if (s.b % 2 && (!saved || ReadAll(dgf) == users))
            return Fail("open beside", QStringLiteral("예 did not save over the user's design"));
        if (!(s.b % 2) && ReadAll(dgf) != users)
            Fail("open beside", QStringLiteral("아니요 replaced the user's design"));
    }

    // A design bound to merge data, cut short, brought by a road that opens
    // designs: refused with its message alone; the rules after a step that
    // only shows check that the open design kept its bytes.
    void OpenBoundCut(const Step &s)
    {
        QString file = NewFolderFile();
        const QByteArray bound = BoundDesignBytes(file, 6 + s.c % 10);
        if (bound.isEmpty())
            return Fail("open cut", QStringLiteral("the bound design could not be written"));
        const int road = s.a % 3;
        if (road == 2) {
            QFile::remove(file);
            file.replace(QStringLiteral(".dgf"), QStringLiteral(".dgt"));
        }
        QFile f(file);
        const QByteArray cut = bound.left(bound.size() * (40 + s.b % 60) / 100);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(cut) != cut.size())
            return Fail("open cut", QStringLiteral("the cut design could not be written"));
        f.close();
        const QString name = w.mstrCurrentDGFFile;
        closeQuestions = 0;
        if (road == 0) {
            fileAnswers = QStringList{file};
            Run("FileOpenCmd");
            fileAnswers.clear();
        } else if (road == 1) {
            w.MRUListClick(file);
        } else {
            DropFile(Page()->viewport(), file);
            QApplication::processEvents();
        }
        if (closeQuestions)
            return Fail("open cut", QStringLiteral("a bound design cut short asked to save the open one"));
        if (w.mstrCurrentDGFFile != name || !Page())
            return Fail("open cut", QStringLiteral("a bound design cut short closed the open one"));
    }

    // ---- New and a data file that moved

    // Ctrl+N: the session's product, the 가로용지 box left as the dialog shows
    // it. The new design is portrait and has no merge data, whatever the old
    // one had.
    void NewDesign(const Step &s)
    {
        if (s.a % 2 && !w.AnyPageModified())
            Run("XQRectCmd");
        dialogHook = [](QDialog &dlg) {
            auto *sheet = dynamic_cast<Tfrm_SelectSheet *>(&dlg);
            if (!sheet)
                return int(QDialog::Rejected);
            const Product &p = kProducts[0];
            sheet->LocateSheet(QString::fromUtf8(p.maker), QString::fromUtf8(p.type), QString::fromUtf8(p.code));
            sheet->btnOK->click();
            return sheet->result();
        };
        discardOnQuestion = true;
        w.FormKeyUp(Qt::Key_N, Qt::ControlModifier);
        discardOnQuestion = false;
        dialogHook = nullptr;
        savedPath.clear();
        if (!Page() || w.mstrCurrentDGFFile != JoinPath(w.Settings.XQDesignDir, QStringLiteral("새 디자인.dgf")))
            return Fail("new", QStringLiteral("새로 만들기 made no new design"));
        if (Page()->PrinterOrientation() != 0 || w.Action("FileSheetScapeCmd")->isChecked())
            return Fail("new", QStringLiteral("the new design is landscape"));
        if (w.MemberTableOpen() || Page()->UsedDB() || w.Action("DataCloseCmd")->isEnabled()
            || !w.Action("DataCreateOpenCmd")->isEnabled() || (data.module && data.module->connData1.Connected()))
            Fail("new", QStringLiteral("the new design starts with the old one's merge data"));
    }

    // 새로 만들기 on unsaved work, 취소 at the save question: nothing changes.
    void NewCancelled()
    {
        if (!w.AnyPageModified())
            Run("XQRectCmd");
        TXQDesigner *const page = Page();
        const QByteArray bytes = DocumentBytes();
        const auto state = [this] {
            return QStringLiteral("%1%2%3%4%5")
                .arg(w.MemberTableOpen())
                .arg(Page() && Page()->UsedDB())
                .arg(w.pnLeft1->PageUsesData())
                .arg(w.Action("FileSheetScapeCmd")->isChecked())
                .arg(w.Action("DataCloseCmd")->isEnabled());
        };
        const QString before = state();
        dialogHook = [this](QDialog &dlg) {
            auto *sheet = dynamic_cast<Tfrm_SelectSheet *>(&dlg);
            return sheet ? AnswerSheetDialog(*sheet, kProducts[1], false, false) : int(QDialog::Rejected);
        };
        cancelOnQuestion = true;
        Run("FileNewCmd");
        cancelOnQuestion = false;
        dialogHook = nullptr;
        if (Page() != page || !w.AnyPageModified() || DocumentBytes() != bytes || state() != before)
            Fail("new cancelled", QStringLiteral("취소 at the save question changed the design (%1 → %2)")
                                      .arg(before, state()));
    }

    // A bound design saved and closed, its data file moved away, opened
    // again with the new place not chosen: it counts as saved, and the rule
    // of the saved state then holds that a save writes the file's bytes.
    void DataFileMoved()
    {
        // A design dropped on the bound page took the dropped file's own
        // binding: the data may be open with no page bound to it.
        if (!w.MemberTableOpen() || !Page() || !Page()->UsedDB() || !Save())
            return;
        const QString file = w.mstrCurrentDGFFile, away = MergeFile() + ".away";
        w.Commands().Execute("FileCloseCmd", &w);
        if (!QFile::rename(MergeFile(), away))
            return Fail("data moved", QStringLiteral("the merge file could not be moved"));
        QString asked;
        dialogHook = [&](QDialog &dlg) {
            auto *fd = qobject_cast<QFileDialog *>(&dlg);
            if (!fd || fd->objectName() == QLatin1String("odData") || fd->objectName() == QLatin1String("odAddress")) {
                asked = dlg.windowTitle();
                return int(QDialog::Rejected);
            }
            fd->selectFile(file);
            return int(QDialog::Accepted);
        };
        w.Commands().Execute("FileOpenCmd", &w);
        dialogHook = nullptr;
        QFile::rename(away, MergeFile());
        if (!w.DocumentOpen() || w.mstrCurrentDGFFile != file || asked.isEmpty())
            return Fail("data moved", QStringLiteral("the design did not open or asked for no data file"));
        if (w.MemberTableOpen() || w.AnyPageModified())
            Fail("data moved", QStringLiteral("the design without its data file has data or counts as unsaved"));
        savedPath = file;
    }

    // 자료관리 → 자료닫기 → 자료관리 창 닫기: whatever the design was bound
    // to, also a binding kept while its file was away, nothing stays bound.
    void DataManagerClose()
    {
        int managers = 0;
        dialogHook = [&](QDialog &dlg) {
            auto *m = dynamic_cast<TfrmDataManager *>(&dlg);
            if (!m)
                return int(QDialog::Rejected);
            ++managers;
            m->show();
            m->MenuClick(QStringLiteral("lblLM1__9"));
            m->MenuClick(QStringLiteral("lbmLM1_9"));
            return m->result();
        };
        Run("DataCreateOpenCmd");
        dialogHook = nullptr;
        if (!managers)
            return;
        if (w.MemberTableOpen() || (Page() && Page()->UsedDB()) || w.pnLeft1->PageUsesData())
            Fail("data manager close", QStringLiteral("a page stayed bound after the data manager's 자료닫기"));
    }

    // The data manager's hand-over on unsaved work: the field placement into
    // a new design (a odd) or the current one, "먼저 저장하시겠습니까?"
    // answered 예 and the save dialog cancelled, then the product dialog
    // cancelled. A design that was not saved is not replaced.
    void HandOverUnsaved(const Step &s)
    {
        if (!w.DocumentOpen() || !DataModuleReady())
            return;
        if (w.MemberTableOpen())
            Run("DataCloseCmd");
        if (!w.AnyPageModified())
            Run("XQRectCmd");
        const bool unnamed = IsNewDesignName(w.mstrCurrentDGFFile);
        const QByteArray before = DocumentBytes();
        bool asked = false;
        const auto onMessage = runner.onMessage;
        runner.onMessage = [&](const MessageRequest &m) {
            if (m.text.endsWith(QStringLiteral("먼저 저장하시겠습니까?"))) {
                asked = true;
                return int(mrYes);
            }
            return onMessage(m);
        };
        const int managers = ThroughDataManager("hand-over", false, s.a % 2, [&](TfrmSetFieldPos &place) {
            (s.a % 2 ? place.rbNewDesign : place.rbCurrentDesign)->setChecked(true);
            place.btnSelectSheet->click();
            place.btnCancel->click();
            return place.result();
        });
        runner.onMessage = onMessage;
        if (managers <= 0)
            return;
        if (unnamed && asked && DocumentBytes() != before)
            Fail("hand-over", QStringLiteral("unsaved work was replaced although its save did not happen"));
    }

    void ConfirmSettings()
    {
        dialogHook = [](QDialog &dlg) {
            if (auto *env = dynamic_cast<TfrmEnvironment *>(&dlg)) {
                env->btnOK->click();
                return env->result();
            }
            return int(QDialog::Rejected);
        };
        Run("FileEnvironmentCmd");
        dialogHook = nullptr;
    }

    // "페이지 추가" and "페이지 삭제" sit in the label-sheet section, which the
    // user opens by its header first.
    void PageButton(const char *name)
    {
        if (reach == Reach::User) {
            if (!w.pnLeft1->IsOpen(TLeftFunctionPanel::LabelSheet))
                w.pnLeft1->HeaderClicked(TLeftFunctionPanel::LabelSheet);
            if (!w.pnLeft1->IsOpen(TLeftFunctionPanel::LabelSheet) ||
                (w.pnLeft1->PageUsesData && w.pnLeft1->PageUsesData()))
                return;
        }
        if (auto *b = w.pnLeft1->findChild<QToolButton *>(QString::fromLatin1(name)))
            b->click();
    }

    void PrintTwice(const Step &s)
    {
        const QString first = PrintPdf(QStringLiteral("first.pdf"));
        if (first.isEmpty())
            return Fail("print", QStringLiteral("printing to PDF did not print"));
        const jobtest::PdfLook a = jobtest::LookOf(first, 40);
        ClickLabel(s.a);
        if (w.pgDesigner->count() > 1)
            w.pgDesigner->setCurrentIndex(s.b % w.pgDesigner->count());
        const QString second = PrintPdf(QStringLiteral("second.pdf"));
        if (second.isEmpty())
            return Fail("print", QStringLiteral("printing to PDF did not print"));
        const jobtest::PdfLook b = jobtest::LookOf(second, 40);
        if (a.text != b.text)
            Fail("print", QStringLiteral("the printout's text depends on the shown label or page: [%1] / [%2]")
                              .arg(a.text.join('|'), b.text.join('|')));
        else if (a.pages != b.pages)
            Fail("print", QStringLiteral("the printout's pixels depend on the shown label or page"));
    }

    void SaveStep()
    {
        if (!Save())
            return Fail("save", QStringLiteral("a save into an existing folder failed"));
        if (w.AnyPageModified() || w.Action("FileSaveCmd")->isEnabled())
            Fail("save", QStringLiteral("after a save the document still counts as unsaved"));
    }

    void FailingSave()
    {
        const bool unsaved = w.AnyPageModified();
        if (!savedPath.isEmpty()) {
            // The folder goes away between the edit and the save.
            QDir(QFileInfo(savedPath).path()).removeRecursively();
            if (w.FileSaveCmdExecute(&w))
                return Fail("failed save", QStringLiteral("a save into a removed folder reported success"));
        } else {
            fileAnswers = QStringList{work.filePath(QStringLiteral("gone%1/doc.dgf").arg(++folders))};
            if (w.FileSaveAsCmdExecute(&w))
                return Fail("failed save", QStringLiteral("a save into a missing folder reported success"));
        }
        if (unsaved && (!w.AnyPageModified() || !w.Action("FileSaveCmd")->isEnabled()))
            Fail("failed save", QStringLiteral("a failed save marked the document saved (Save %1)")
                                    .arg(w.Action("FileSaveCmd")->isEnabled() ? "on" : "off"));
    }

    // ---- merge data

    QString MergeFile() const { return work.filePath(QStringLiteral("data/주소록.mdb")); }

    bool DataModuleReady()
    {
        if (!data.module) {
            QDir().mkpath(QFileInfo(MergeFile()).path());
            data.module = std::make_unique<TfrmDM>(TCatalogueFolders{QString(), QString(), mergerun::ProgramFolder()});
            frmDM = data.module.get();
            data.module->MainWindow = &w;
        }
        return data.module->connLumitra.Connected();
    }

    // In the data manager: the session's merge file made from the address
    // book on the import page the first time, later opened again through
    // the recent list (when it lists the file and a asks for it) or
    // "자료 열기(mdb)".
    void OpenMergeFile(TfrmDataManager &m, bool made, bool recent)
    {
        if (!made) {
            m.MenuClick(QStringLiteral("lbmLM1_6"));
            m.btnFileConvert1_6->click();
            return;
        }
        if (recent) {
            m.MenuClick(QStringLiteral("lbmLM1_5"));
            for (int i = 0; i < m.lstMRUData->count(); ++i)
                if (m.lstMRUData->item(i)->data(Qt::UserRole).toString() == MergeFile()) {
                    m.lstMRUData->item(i)->setCheckState(Qt::Checked);
                    m.btnMRUOpen->click();
                    return;
                }
        }
        m.MenuClick(QStringLiteral("lbmLM1_4"));
    }

    // "자료 관리" with the session's merge file (the address book imported
    // into it the first time, from the recent list when recent), then
    // "라벨디자인": the current group into a new design or the one being
    // edited, "적용"; place answers the field placement. A design's own
    // save dialog is cancelled. The data managers shown: 0 when the command
    // refused, -1 with a finding when the address book was not there.
    int ThroughDataManager(const char *step, bool recent, bool newDesign,
                           const std::function<int(TfrmSetFieldPos &)> &place)
    {
        const QString workbook = work.filePath(QStringLiteral("주소록.xlsx"));
        if (!QFileInfo::exists(workbook) && !QFile::copy(mergerun::Fixture("foreign/주소록.xlsx"), workbook)) {
            Fail(step, QStringLiteral("the address book could not be copied"));
            return -1;
        }
        const bool made = QFileInfo::exists(MergeFile());
        int managers = 0;
        dialogHook = [&](QDialog &dlg) {
            if (auto *fd = qobject_cast<QFileDialog *>(&dlg)) {
                if (fd->objectName() == QLatin1String("sdDesign"))
                    return int(QDialog::Rejected);
                fd->selectFile(fd->acceptMode() == QFileDialog::AcceptOpen && !made ? workbook : MergeFile());
                return int(QDialog::Accepted);
            }
            if (auto *convert = dynamic_cast<TfrmConvertDB *>(&dlg))
                return convert->exec();
            if (auto *p = dynamic_cast<TfrmSetFieldPos *>(&dlg)) {
                p->show();
                return place(*p);
            }
            if (auto *m = dynamic_cast<TfrmDataManager *>(&dlg)) {
                ++managers;
                m->show();
                OpenMergeFile(*m, made, recent);
                m->btnLBLDesign->click();
                m->radCurrGRMember5_1->setChecked(true);
                (newDesign ? m->rbNewDesign : m->rbCurrentDesign)->setChecked(true);
                m->btnLBLDesign5_1->click();
                return m->result();
            }
            return int(QDialog::Rejected);
        };
        Run("DataCreateOpenCmd");
        dialogHook = nullptr;
        return managers;
    }

    void Bind(const Step &s)
    {
        if (!DataModuleReady())
            return Fail("bind", QStringLiteral("the data module found no catalogue beside the program"));
        if (w.MemberTableOpen())
            Run("DataCloseCmd");
        QStringList fields;
        for (int i = 0; i < 3; ++i)
            if ((s.a % 7 + 1) & (1 << i))
                fields << QString::fromUtf8(kFields[i]);
        int placements = 0;
        QStringList messages;
        const auto onMessage = runner.onMessage;
        runner.onMessage = [&](const MessageRequest &m) {
            messages << m.text;
            return onMessage(m);
        };
        // "라벨디자인": the current group into the design being edited, "적용".
        const int managers = ThroughDataManager("bind", s.a / 7 % 2, false, [&](TfrmSetFieldPos &place) {
            ++placements;
            mergerun::AddFields(place.lstAllField, place.btnAddOne, fields);
            place.btnOK->click();
            return place.result();
        });
        runner.onMessage = onMessage;
        // Refused (several pages, labels designed one by one): nothing opened.
        if (managers <= 0)
            return;
        if (!w.MemberTableOpen() || w.dsActiveMember->RecordCount() != int(mergerun::AddressBook().size()))
            return Fail("bind", QStringLiteral("the hand-over bound no member table of 12 (%1)").arg(messages.join('|')));
        if (placements != 1)
            return Fail("bind", QStringLiteral("the hand-over placed fields %1 times").arg(placements));
        ShowsCurrentMember("bind");
    }

    // Every name and postal-code data text of the page shows the current member.
    void ShowsCurrentMember(const char *which)
    {
        if (!w.MemberTableOpen() || !Page())
            return;
        const int at = w.dsActiveMember->RecNo();
        if (at < 0 || at >= int(mergerun::AddressBook().size()))
            return Fail(which, QStringLiteral("the bound data stands on member %1").arg(at));
        const mergerun::Member &m = mergerun::AddressBook()[size_t(at)];
        for (const TXQGraphic *o : Page()->Objects())
            if (auto *t = dynamic_cast<const TXQData *>(o)) {
                const QString want = t->DataField() == QStringLiteral("이름")       ? QString::fromUtf8(m.name)
                                     : t->DataField() == QStringLiteral("우편번호") ? QString::fromUtf8(m.postNo)
                                                                                   : QString();
                if (!want.isEmpty() && t->Caption() != want)
                    return Fail(which, QStringLiteral("the data text of %1 shows [%2] on member %3 [%4]")
                                           .arg(t->DataField(), t->Caption())
                                           .arg(at + 1)
                                           .arg(want));
            }
    }

    // Place on its label and size of every object but the data texts that
    // size themselves to the member they show.
    static std::vector<long double> FixedPlaces(const TXQDesigner &d)
    {
        std::vector<long double> out;
        const long double left = d.Sheet().LeftMM(), top = d.Sheet().TopMM();
        for (const TXQGraphic *o : d.Objects()) {
            if (auto *t = dynamic_cast<const TXQData *>(o); t && t->AutoSize())
                continue;
            out.insert(out.end(), {o->LeftMM() - left, o->TopMM() - top, o->WidthMM(), o->HeightMM()});
        }
        return out;
    }

    // Another member shown: it may mark the page changed, but the design
    // saves exactly the bytes it saves with that member shown, whichever way
    // it got there, and nothing but auto-sized data texts moves.
    void MoveRecord(const Step &s)
    {
        TXQDesigner *d = Page();
        if (!w.MemberTableOpen() || !d)
            return;
        const int from = w.dsActiveMember->RecNo();
        const QByteArray before = DocumentBytes();
        const std::vector<long double> places = FixedPlaces(*d);
        if (!Run(kMemberMoves[s.a % 4]))
            return;
        const int to = w.dsActiveMember->RecNo();
        if (FixedPlaces(*d) != places)
            return Fail("record", QStringLiteral("member %1 → %2 moved or sized objects").arg(from + 1).arg(to + 1));
        ShowsCurrentMember("record");
        const QByteArray shown = DocumentBytes();
        w.dsActiveMember->SetRecNo(from);
        if (DocumentBytes() != before)
            return Fail("record", QStringLiteral("back on member %1 from %2 the design saves other bytes")
                                      .arg(from + 1)
                                      .arg(to + 1));
        w.dsActiveMember->SetRecNo(to);
        if (DocumentBytes() != shown)
            Fail("record", QStringLiteral("member %1 shown again saves other bytes").arg(to + 1));
    }

    // Every member once, in the file's order, each on its own label: a name
    // or postal code of the address book is found only on its member's label
    // and, when any label shows one, on every member's label.
    bool WithinLabel() const
    {
        const TXQDesigner *d = Page();
        if (!d)
            return false;
        const long double left = d->Sheet().LeftMM(), top = d->Sheet().TopMM();
        for (const TXQGraphic *o : d->Objects())
            if (o->LeftMM() < left || o->TopMM() < top || o->LeftMM() + o->WidthMM() > left + d->LabelWidth() ||
                o->TopMM() + o->HeightMM() > top + d->LabelHeight())
                return false;
        return true;
    }

    QString MembersMisplaced(const QString &pdf) const
    {
        const auto &book = mergerun::AddressBook();
        const std::vector<mergerun::Word> words = mergerun::WordsOf(pdf);
        // Members are read back only while every object lies within the
        // label: one dragged past its edge prints into the neighbour's area or
        // off the page (clipping is off unless asked for), where its words run
        // into others or are lost.
        if (!WithinLabel() || Page()->Sheet().CodeName != QLatin1String(kProducts[0].code))
            return {};
        const bool byPosition = !w.Action("FileSheetScapeCmd")->isChecked();
        std::vector<std::vector<int>> seen(2, std::vector<int>(book.size(), 0));
        for (int label = 0; label < 21; ++label) {
            const QStringList found =
                byPosition ? mergerun::WordsInLabel(words, label) : QStringList();
            for (size_t m = 0; m < book.size(); ++m)
                for (int kind = 0; kind < 2; ++kind) {
                    const int n = int(found.count(QString::fromUtf8(kind ? book[m].postNo : book[m].name)));
                    if (n && int(m) != label)
                        return QStringLiteral("member %1 printed on label %2").arg(m + 1).arg(label + 1);
                    seen[size_t(kind)][m] += n;
                }
        }
        if (!byPosition)
            for (const mergerun::Word &word : words)
                for (size_t m = 0; m < book.size(); ++m)
                    for (int kind = 0; kind < 2; ++kind)
                        seen[size_t(kind)][m] += word.text == QString::fromUtf8(kind ? book[m].postNo : book[m].name);
        for (int kind = 0; kind < 2; ++kind)
            for (size_t m = 1; m < book.size(); ++m)
                if (seen[size_t(kind)][m] != seen[size_t(kind)][0])
                    return QStringLiteral("member %1's %2 printed %3 times, member 1's %4 times")
                        .arg(m + 1)
                        .arg(kind ? "postal code" : "name")
                        .arg(seen[size_t(kind)][m])
                        .arg(seen[size_t(kind)][0]);
        return {};
    }

    QString PrintByDataChecked(const QString &name)
    {
        const QByteArray bytes = DocumentBytes();
        const bool unsaved = w.AnyPageModified();
        const QString pdf = PrintPdf(name, "FilePrnRange");
        if (pdf.isEmpty()) {
            Fail("print by data", QStringLiteral("printing by data to PDF did not print"));
            return {};
        }
        if (DocumentBytes() != bytes)
            Fail("unchanged", QStringLiteral("printing by data changed the saved bytes"));
        else if (w.AnyPageModified() != unsaved)
            Fail("unchanged", QStringLiteral("printing by data made the design %1").arg(unsaved ? "count as saved" : "count as unsaved"));
        else if (const QString wrong = MembersMisplaced(pdf); !wrong.isEmpty())
            Fail("print by data", wrong);
        else
            ++printsByData;
        return failure.isEmpty() ? pdf : QString();
    }

    void PrintByData(const Step &s)
    {
        if (!w.MemberTableOpen())
            return;
        const QString first = PrintByDataChecked(QStringLiteral("data-first.pdf"));
        if (first.isEmpty())
            return;
        const jobtest::PdfLook a = jobtest::LookOf(first, 40);
        ClickLabel(s.b);
        const int from = w.dsActiveMember->RecNo();
        Run(kMemberMoves[s.c % 4]);
        if (w.dsActiveMember->RecNo() == from)
            Run(from ? "DataFirstCmd" : "DataLastCmd");
        const QString second = PrintByDataChecked(QStringLiteral("data-second.pdf"));
        if (second.isEmpty())
            return;
        const jobtest::PdfLook b = jobtest::LookOf(second, 40);
        if (a.text != b.text)
            Fail("print by data", QStringLiteral("the printout's text depends on the shown member: [%1] / [%2]")
                                      .arg(a.text.join('|'), b.text.join('|')));
        else if (a.pages != b.pages)
            Fail("print by data", QStringLiteral("the printout's pixels depend on the shown member"));
    }

    void Reopen()
    {
        if (!Save())
            return Fail("reopen", QStringLiteral("the save before closing failed"));
        const QString file = w.mstrCurrentDGFFile;
        const QByteArray saved = ReadAll(file);
        // Data open with the page unbound (a design dropped on the bound
        // page) reopens without it: the page is what the file binds.
        const bool bound = w.MemberTableOpen() && Page() && Page()->UsedDB();
        const int member = bound ? w.dsActiveMember->RecNo() : -1;
        closeQuestions = 0;
        w.Commands().Execute("FileCloseCmd", &w);
        if (closeQuestions)
            return Fail("reopen", QStringLiteral("closing a saved document asked to save"));
        fileAnswers = QStringList{file};
        w.Commands().Execute("FileOpenCmd", &w);
        if (!w.DocumentOpen() || !Page())
            return Fail("reopen", QStringLiteral("the saved file does not open"));
        if (bound && (!w.MemberTableOpen() || w.mData.mstrCurrentMDBFile != MergeFile()))
            return Fail("reopen", QStringLiteral("the reopened design did not find its merge file"));
        if (bound && w.AnyPageModified())
            return Fail("reopen", QStringLiteral("the reopened bound design counts as unsaved"));
        if (bound && w.dsActiveMember->RecNo() != member)
            w.dsActiveMember->SetRecNo(member);
        fileAnswers = QStringList{NewFolderFile()};
        if (!w.FileSaveAsCmdExecute(&w))
            return Fail("reopen", QStringLiteral("the reopened document does not save"));
        savedPath = w.mstrCurrentDGFFile;
        const QByteArray again = ReadAll(w.mstrCurrentDGFFile);
        if (again == saved)
            return;
        // A read renumbers the groups from the page's highest id: what a save
        // writes once the file has been read back must then hold, a second
        // round giving the same bytes.
        const QString second = w.mstrCurrentDGFFile;
        w.Commands().Execute("FileCloseCmd", &w);
        fileAnswers = QStringList{second};
        w.Commands().Execute("FileOpenCmd", &w);
        fileAnswers = QStringList{NewFolderFile()};
        if (!w.DocumentOpen() || !w.FileSaveAsCmdExecute(&w))
            return Fail("reopen", QStringLiteral("the twice reopened document does not save"));
        savedPath = w.mstrCurrentDGFFile;
        const QByteArray third = ReadAll(w.mstrCurrentDGFFile);
        if (third != again)
            Fail("reopen", QStringLiteral("save, open, save, open, save: the last two differ (%1)")
                               .arg(Difference(again, third)));
    }

    std::vector<TXQDesigner *> PagesInUse() const
    {
        std::vector<TXQDesigner *> out;
        for (size_t i = 0; i < w.xqDesigner.size() && i < w.xqChkArray.size(); ++i)
            if (w.xqChkArray[i] && w.xqDesigner[i])
                out.push_back(w.xqDesigner[i]);
        return out;
    }

    // What every page holds before a step: what the rules after it compare.
    void Before(const Step &s)
    {
        pagesBefore.clear();
        for (TXQDesigner *p : PagesInUse())
            pagesBefore[p] = {p->Edits().UndoList().size(), ObjectsOf(p), p->CurrentLabel,
                              KeepsPlaces(s.op) ? FixedPlaces(*p) : std::vector<long double>()};
    }

    // Save is offered exactly while the design counts as unsaved; a design
    // that counts as saved writes the bytes its file holds; a step that
    // marks a saved design unsaved by its orientation or data changes them.
    void CheckSavedState(const Step &s)
    {
        if (!w.DocumentOpen())
            return;
        const bool unsaved = w.AnyPageModified();
        if (w.Action("FileSaveCmd")->isEnabled() != unsaved)
            return Fail("saved state", QStringLiteral("Save is %1 while the design counts as %2")
                                           .arg(unsaved ? "off" : "on", unsaved ? "unsaved" : "saved"));
        const QFileInfo file(w.mstrCurrentDGFFile);
        if (file.completeBaseName() == QStringLiteral("새 디자인") || !file.isFile())
            return;
        const bool marked = unsaved && !beforeUnsaved && (s.op == Op::Orientation || s.op == Op::DataClose);
        if (unsaved && !marked)
            return;
        const QByteArray now = DocumentBytes(), held = ReadAll(file.filePath());
        if (!unsaved && now != held)
            Fail("saved state", QStringLiteral("the design counts as saved, but a save would write other bytes than "
                                               "its file holds (%1)")
                                    .arg(Difference(held, now)));
        else if (marked && now == held)
            Fail("saved state", QStringLiteral("the step marked the design unsaved, but a save would write the bytes "
                                               "its file holds"));
    }

    // Steps that leave the objects alone leave each on its place on its label.
    void CheckPlaces(const Step &s)
    {
        if (!KeepsPlaces(s.op))
            return;
        const std::vector<TXQDesigner *> pages = PagesInUse();
        for (size_t i = 0; i < pages.size(); ++i) {
            const auto before = pagesBefore.find(pages[i]);
            if (before == pagesBefore.end() || before->second.label != pages[i]->CurrentLabel)
                continue;
            const std::vector<long double> now = FixedPlaces(*pages[i]), &was = before->second.places;
            for (size_t k = 0; k < std::max(now.size(), was.size()); ++k)
                if (k >= now.size() || k >= was.size() || std::fabs(double(now[k] - was[k])) > 1e-6)
                    return Fail("places", QStringLiteral("object %1 of page %2 left its place on label %3: %4 → %5 mm")
                                              .arg(k / 4 + 1)
                                              .arg(i + 1)
                                              .arg(pages[i]->CurrentLabel)
                                              .arg(k < was.size() ? double(was[k]) : -1.0)
                                              .arg(k < now.size() ? double(now[k]) : -1.0));
        }
    }

    // Undo gives back the objects from before the step that made the undo
    // step, also across steps that keep the list (a product change, a zoom).
    void CheckUndoSteps(const Step &s)
    {
        if (!KeepsUndoBaseline(s.op)) {
            undoObjects.clear();
            return;
        }
        for (TXQDesigner *p : PagesInUse()) {
            const auto before = pagesBefore.find(p);
            if (before == pagesBefore.end()) {
                undoObjects.erase(p);
                continue;
            }
            std::vector<QByteArray> &stack = undoObjects[p];
            const size_t was = before->second.depth, now = p->Edits().UndoList().size();
            const size_t most = size_t(std::max(1, p->Edits().MaxUndoLevel()));
            stack.resize(was);
            if (was >= most || now >= most) {
                stack.assign(now, QByteArray()); // the oldest steps drop off: positions unknown
                continue;
            }
            if (now > was) {
                // A step that made several undo steps gives no objects to
                // compare with for any single one of them.
                stack.push_back(now == was + 1 ? before->second.objects : QByteArray());
                stack.resize(now);
            } else if (now < was && s.op != Op::Undo && s.op != Op::UndoAll) {
                // The list emptied by the program (a product change starts it
                // again): no step of it is there to be undone.
                stack.assign(now, QByteArray());
            } else if (now < was) {
                const QByteArray want = stack[now];
                stack.resize(now);
                if (!want.isEmpty() && ObjectsOf(p) != want)
                    return Fail("undo", QStringLiteral("undo to %1 steps does not give back the objects from before "
                                                       "the step that made step %2 (%3)")
                                            .arg(now)
                                            .arg(now + 1)
                                            .arg(Difference(want, ObjectsOf(p))));
            }
        }
    }

    void Check(const Step &s)
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && (qobject_cast<QDialog *>(top) || qobject_cast<QMenu *>(top)))
                return Fail("dialog", QStringLiteral("%1 left open").arg(top->objectName()));
        if (ShowsOnly(s) && DocumentBytes() != beforeBytes)
            return Fail("unchanged", QStringLiteral("showing the document changed its saved bytes (%1)")
                                         .arg(Difference(beforeBytes, DocumentBytes())));
        if (ShowsOnly(s) && w.AnyPageModified() != beforeUnsaved)
            return Fail("unchanged", QStringLiteral("showing the document made it %1")
                                         .arg(beforeUnsaved ? "count as saved" : "count as unsaved"));
        CheckSavedState(s);
        if (!failure.isEmpty())
            return;
        CheckPlaces(s);
        if (!failure.isEmpty())
            return;
        CheckUndoSteps(s);
        if (!failure.isEmpty())
            return;
        TXQDesigner *d = Page();
        if (!d)
            return;
        CheckCommandState(*d);
        // A step that shows another label (a product change that drops the
        // shown one) starts again, as a label click does.
        if (!KeepsUndoBaseline(s.op) || d->CurrentLabel != beforeLabel) {
            ResetBaselines();
            return;
        }
        // A baseline past the end of the list (undone below it, or trimmed)
        // can no longer be reached: it starts again here.
        for (size_t i = 0; i < w.xqDesigner.size(); ++i) {
            TXQDesigner *p = w.xqChkArray[i] ? w.xqDesigner[i] : nullptr;
            if (!p)
                continue;
            auto it = baselines.find(p);
            const size_t depth = p->Edits().UndoList().size();
            if (it == baselines.end() || depth < it->second.depth || int(depth) >= p->Edits().MaxUndoLevel())
                baselines[p] = {ObjectsOf(p), depth};
        }
    }

    // The selection rule's parts that depend on the selection alone.
    void CheckCommandState(TXQDesigner &d)
    {
        if (!w.DocumentOpen() || d.DrawObjectType() != otNone)
            return;
        const auto &sel = d.SelectedObjects();
        const int count = int(sel.size());
        const TXQGraphic *first = count ? sel[0].obj : nullptr;
        auto enabled = [&](const char *name) {
            if (QAction *a = w.Action(QString::fromLatin1(name)))
                return a->isEnabled();
            QWidget *c = w.findChild<QWidget *>(QString::fromLatin1(name));
            return c && c->isEnabled();
        };
        const struct {
            const char *name;
            bool want;
        } rows[] = {
            {"EditPropertyCmd", first != nullptr},
            {"ObjLockCmd", first != nullptr},
            {"tbBringToFront", first != nullptr},
            {"tbObjBind", count >= 2},
            {"tbObjRelease", !first && count == 1},
            {"tbObjHorzLeft", first && count >= 2},
            {"tBObjVertEqual", first && count >= 3},
            {"ImageEditCmd", first && ObjectKinds::IsPictureEdit(first->ObjectType())},
            {"seLeft", first && count == 1},
        };
        for (const auto &r : rows)
            if (enabled(r.name) != r.want)
                return Fail("command state", QStringLiteral("%1 is %2 for %3 selected (first %4)")
                                                 .arg(r.name, enabled(r.name) ? "enabled" : "disabled")
                                                 .arg(count)
                                                 .arg(first ? "an object" : "a group or none"));
    }
};

} // namespace

Steps RandomSteps(std::uint32_t seed, int count)
{
    std::mt19937 rng(seed);
    std::discrete_distribution<int> pick(std::begin(kWeights), std::end(kWeights));
    std::uniform_int_distribution<int> arg(0, 9999);
    Steps out;
    for (int i = 0; i < count; ++i)
        out.push_back({Op(pick(rng)), arg(rng), arg(rng), arg(rng)});
    return out;
}

const char *OpName(Op op)
{
    return size_t(op) < std::size(kOpNames) ? kOpNames[size_t(op)] : "?";
}

QString Describe(const Steps &steps)
{
    QStringList parts;
    for (const Step &s : steps)
        parts << QStringLiteral("{Op::%1, %2, %3, %4}").arg(kOpNames[int(s.op)]).arg(s.a).arg(s.b).arg(s.c);
    return QStringLiteral("{") + parts.join(QStringLiteral(", ")) + QStringLiteral("}");
}

Finding Run(const Steps &steps, Reach reach)
{
    // As the program's start does, before the window offers its tools: the
    // kinds of barcode, and the interface's own font, in which the window's
    // captions are drawn while the design's text keeps its own.
    RegisterBarcodeObjectKinds();
    struct InterfaceFont {
        const QFont before = QGuiApplication::font();
        InterfaceFont()
        {
            InstallFontSubstitutions();
            ApplyInterfaceFont();
        }
        ~InterfaceFont() { QGuiApplication::setFont(before); }
    } interfaceFont;
    Session s(reach);
    return s.Run(steps);
}

Steps Shrink(Steps steps, const QString &rule)
{
    auto fails = [&](const Steps &candidate) {
        const Finding f = Run(candidate);
        return f.failed() && f.rule == rule;
    };
    // Only the steps up to the failing one matter.
    const Finding first = Run(steps);
    if (first.failed())
        steps.resize(size_t(first.step) + 1);
    for (size_t chunk = std::max<size_t>(1, steps.size() / 2);; chunk = std::max<size_t>(1, chunk / 2)) {
        bool dropped = false;
        for (size_t at = 0; at < steps.size();) {
            Steps candidate = steps;
            candidate.erase(candidate.begin() + long(at), candidate.begin() + long(std::min(steps.size(), at + chunk)));
            if (!candidate.empty() && fails(candidate)) {
                steps = candidate;
                dropped = true;
            } else {
                at += chunk;
            }
        }
        if (chunk == 1 && !dropped)
            return steps;
    }
}

SeedRun RunSeeds(std::uint32_t first, int seeds, int stepsPerSeed)
{
    SeedRun out;
    for (int i = 0; i < seeds; ++i) {
        const std::uint32_t seed = first + std::uint32_t(i);
        const Steps steps = RandomSteps(seed, stepsPerSeed);
        const Finding f = Run(steps);
        out.seeds++;
        out.steps += f.failed() ? f.step + 1 : stepsPerSeed;
        for (size_t k = 0; k < steps.size() && (!f.failed() || int(k) <= f.step); ++k)
            out.issued[size_t(steps[k].op)]++;
        if (!f.failed())
            continue;
        const Steps shortest = Shrink(steps, f.rule);
        const Finding again = Run(shortest);
        out.findings << QStringLiteral("seed %1, step %2: %3: %4\n  shortest: %5\n  (%6)")
                            .arg(seed)
                            .arg(f.step)
                            .arg(f.rule, f.detail, Describe(shortest), again.detail);
    }
    return out;
}

} // namespace session
