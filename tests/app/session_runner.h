#pragma once
// The random session's runner: one window driven step by step as the user
// drives it, with the rules checked after each step. Its members are kept by
// concern: the window and its answers (session_helpers.cpp), issuing a step
// (session_step_helpers.cpp), the roads that open, make and save designs
// (session_document_helpers.cpp), merge data (session_merge_helpers.cpp) and
// the rules (session_check_helpers.cpp).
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
#include "PrintRoad.h"
#include "PathJoin.h"
#include "app_test_helpers.h"
#include "document_bytes_helpers.h"
#include "file_size_limit.h"
#include "frmEnvironment.h"
#include "frm_Main.h"
#include "frm_SelectSheet.h"
#include "interface_fonts.h"
#include "label_places.h"
#include "session_job_helpers.h"
#include "uCommon.h"
#include "sheet_record_helpers.h"
#include "test_support.h"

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

namespace session::detail {

inline const char *const kOpNames[] = {"Tool",   "Click",      "Drag",       "Handle",     "Key",        "Property",
                                       "Undo",   "UndoAll",    "Cut",        "Copy",       "Paste",      "Delete",
                                       "SelectAll", "Group",   "Ungroup",    "Align",      "Stack",      "LabelClick",
                                       "LabelPaste", "PageAdd", "PageDelete", "PageSwitch", "Zoom",      "Ruler",
                                       "Orientation", "Preview", "Print",     "Save",       "SaveFailing", "Reopen",
                                       "LabelMove", "Bind",     "Record",     "PrintData",  "SheetChange", "OpenOther",
                                       "PasteAll",  "DataClose", "Settings", "OpenRoad",  "New",       "NewCancelled",
                                       "DataMoved", "DataManagerClose", "HandOverUnsaved", "OpenBeside",
                                       "OpenBoundCut", "DropBound", "WizardCancelled", "DragInterrupted",
                                       "CurrentData", "Format"};
static_assert(std::size(kOpNames) == size_t(Op::Count), "every step has a name");

// How often a user issues each step, relative to the others.
inline const int kWeights[] = {10, 8, 10, 6, 6, 4, 5, 3, 2, 2, 3, 2, 2, 2, 2, 2, 2, 3, 2, 2, 1, 3, 3, 1, 2, 3, 1, 2, 2, 1, 2,
                               4, 3, 2, 4, 2, 2, 2, 1, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 10};
static_assert(std::size(kWeights) == size_t(Op::Count), "every step has a weight");

inline const char *const kTools[] = {"XQRectCmd",  "XQCircleCmd",  "XQLineCmd",    "XQRoundRectCmd",
                                     "XQLabelCmd", "XQBarcodeCmd", "XQ2DBarCodeCmd"};
inline const char *const kAlign[] = {"tbObjHorzLeft",  "tbObjHorzCenter", "tbObjHorzRight", "tBObjVertTop",
                                     "tBObjVertCenter", "tBObjVertBottom", "tbObjHorzEqual", "tBObjVertEqual",
                                     "tbObjAdjustCenter", "tbObjSameLabel"};
inline const int kKeys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
inline const char *const kZoom[] = {"ViewZinCmd", "ViewZoutCmd", "ViewZrealCmd"};
inline const char *const kMemberMoves[] = {"DataFirstCmd", "DataPreCmd", "DataNextCmd", "DataLastCmd"};
inline const char *const kFields[] = {"이름", "주소", "우편번호"};

// The commands of the format bar and the colour section a Format step
// gives, in the order its a picks them.
enum class FormatCommand {
    Face, SizeTyped, SizeFromList, SizeByWheel, Bold, Italic, Underline, Outline, Left, Centre, Right, Top, Middle,
    Bottom, LineGapWider, LineGapNarrower, FontColourButton, FontColour, Fill, LineColour, Transparent, Count
};
inline FormatCommand FormatOf(const Step &s)
{
    return FormatCommand(s.a % int(FormatCommand::Count));
}
inline const char *const kFormatButtons[] = {"vgbtmpbtnBold",    "vgbtmpbtnItalic",   "vgbtmpbtnUnderLine",
                                             "vgbtmpbtnOutLine", "FontHArLeftCmd",    "FontHArCenterCmd",
                                             "FontHArRightCmd",  "FontVArTopCmd",     "FontVArCenterCmd",
                                             "FontVArBottomCmd", "vgbtmpbtnLineGapReduce", "vgbtmpbtnLineGapIncrese",
                                             "vgbtmpbtnFontColor"};
static_assert(std::size(kFormatButtons) == size_t(FormatCommand::FontColourButton) - size_t(FormatCommand::Bold) + 1,
              "a button for every command from 굵게 to 글꼴 색");
inline const char *const kFaces[] = {"바탕", "굴림", "돋움", "Arial"};

// Products of the shipped catalogue the product dialog is answered with:
// the session's own, fewer and more labels, another maker's letter sheet
// and a mixed die-cut product.
struct Product {
    const char *maker, *type, *code;
};
inline const Product kProducts[] = {{"Lumitra", "주소용라벨", "LT3021"},     {"Lumitra", "명함용지", "LB2010"},
                                    {"Lumitra", "주소용라벨", "LT2016"},     {"Lumitra", "분류표기용라벨", "LT5065"},
                                    {"Lumitra", "스페셜라벨", "LM1005"},     {"Papyrix", "Letter 주소라벨", "PX3030"}};

// Design files of other products the sessions open: a product, landscape
// or not, with a rectangle or with empty labels.
struct OtherDesign {
    Product product;
    bool landscape, object;
};
inline const OtherDesign kOtherDesigns[] = {{kProducts[1], false, true}, {kProducts[5], true, true}, {kProducts[3], false, false}};

inline const QString kSaveQuestionText = QStringLiteral("작업한 디자인을 저장 할까요?");

// Steps that only show the document: its saved bytes stay as they were. A
// product change left with 취소 and the settings confirmed change no design.
inline bool ShowsOnly(const Step &s)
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
    // A drag whose release never came goes back: nothing of it is kept.
    case Op::DragInterrupted:
        return true;
    // 글꼴 색 of the format bar opens the colour section.
    case Op::Format:
        return FormatOf(s) == FormatCommand::FontColourButton;
    default:
        return false;
    }
}

// Steps after which every object keeps its place on its label (while the
// page shows the same label): they show, store, or change the product,
// orientation, binding or settings around the objects.
inline bool KeepsPlaces(Op op)
{
    switch (op) {
    case Op::Zoom: case Op::Ruler: case Op::Preview: case Op::Print: case Op::PageSwitch: case Op::Click:
    case Op::SelectAll: case Op::Copy: case Op::Save: case Op::SaveFailing: case Op::PageAdd: case Op::SheetChange:
    case Op::Orientation: case Op::DataClose: case Op::Settings: case Op::DragInterrupted:
        return true;
    default:
        return false;
    }
}

// Steps the undo list records, or that change nothing it restores; after any
// other the undo baseline starts again. A paste records no undo step, so an
// undo after it reverts the step before it: the baseline starts again; so
// does a change of the line gap. A print shows another label between its two
// runs, as a label click does.
inline bool KeepsUndoBaseline(const Step &s)
{
    switch (s.op) {
    case Op::Format:
        return FormatOf(s) != FormatCommand::LineGapWider && FormatOf(s) != FormatCommand::LineGapNarrower;
    case Op::Tool: case Op::Click: case Op::Drag: case Op::Handle: case Op::Key: case Op::Undo:
    case Op::UndoAll: case Op::Cut: case Op::Copy: case Op::Delete: case Op::SelectAll:
    case Op::Align: case Op::Zoom: case Op::Ruler: case Op::Preview: case Op::Save:
    case Op::SaveFailing: case Op::PageSwitch: case Op::SheetChange: case Op::Orientation: case Op::Settings:
    case Op::DragInterrupted:
        return true;
    default:
        return false;
    }
}

using testsupport::PointerDrag;
using testsupport::PointerEvent;

using testsupport::ReadAll;

inline QPoint CentreOf(const TXQGraphic *o)
{
    return {o->Left() + o->Width() / 2, o->Top() + o->Height() / 2};
}

// One session: the window, its answers to dialogs and what the rules keep.
class Session {
public:
    explicit Session(Reach r);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    Finding Run(const Steps &steps);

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
        int unit = 1;            // the print unit (PrintRepeatGubun)
        bool perLabel = false;   // a label other than the first holds objects
    };
    std::map<TXQDesigner *, PageBefore> pagesBefore;

    void Fail(const char *which, const QString &detail);

    TXQDesigner *Page() const { return w.CurrentDesigner(); }

    int Answer(QDialog &dlg);

    QByteArray ObjectsOf(TXQDesigner *d);

    // The document's saved bytes, taken without marking anything saved.
    QByteArray DocumentBytes();

    void ResetBaselines();

    bool Run(const char *command);

    void Button(const char *name);

    QString NewFolderFile();

    // A save as the user makes it: Save, which asks a new design for its
    // name, into the document's folder (made again when it went away).
    bool Save();

    // The preview's print onto a PDF, through the toolbar's preview or, for
    // "FilePrnRange", "인쇄범위설정" by data with every record first.
    QString PrintPdf(const QString &name, const char *command = "FilePrnPreviewCmd");
    // The shown page is bound and no member is (현재자료 chose the marked
    // ones, and none is marked): a print has nothing to print by.
    bool NoMemberBound();
    // With no member bound a print is refused with its reason and prints
    // nothing; False (a finding made) when it went otherwise.
    bool RefusedForNoMember(const char *step);

    // The centre of label n (counted from 0, wrapped) in the page's label view.
    QPoint LabelCentre(TXQPvLabel &v, int n) const;

    void LabelMouse(QEvent::Type type, int n, Qt::MouseButton button, Qt::KeyboardModifiers mods);

    void ClickLabel(int n, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier);

    // Label a marked with Ctrl, then label b Shift-dragged onto label c.
    void DragLabels(int a, int b, int c);

    void LabelMenu(int n, const char *item);

    void Issue(const Step &s);

    // ---- the product dialog, other products' files and the settings

    // The product dialog as the user answers it: the product located in its
    // lists, the 가로용지 box set where it is offered, then OK or 취소.
    int AnswerSheetDialog(Tfrm_SelectSheet &sheet, const Product &p, bool landscape, bool cancel);

    void ChangeProduct(const Step &s);

    // The design files of other products, made once for the whole run in a
    // window of their own through the same product dialog, so the session's
    // window and dialog stay as the user left them.
    QStringList OtherProductFiles();

    // "열기" of a copy of another product's design; the open design is
    // left unsaved when the program asks.
    void OpenOtherProduct(const Step &s);

    // A design of another product, whole or spoilt, brought by one of the
    // roads that open a design; one that cannot be opened changes nothing
    // and asks nothing (the rules after a step that only shows check the
    // bytes and the unsaved mark).
    void OpenByRoad(const Step &s);

    // A design under a ".dgn" name, opened or dropped on the page shown,
    // beside the user's design of the name it takes: 저장 asks before it
    // replaces that design, and 아니요 leaves it as it was (Save As then
    // cancelled). A drop keeps the other pages.
    void OpenBeside(const Step &s);

    // A design bound to merge data, cut short, brought by a road that opens
    // designs: refused with its message alone; the rules after a step that
    // only shows check that the open design kept its bytes.
    void OpenBoundCut(const Step &s);

    // A design bound to merge data dropped on the page shown: it takes a
    // document's only page, bound, and is refused beside other pages.
    void DropBound(const Step &s);

    // A data wizard of the product dialog shown a file and cancelled: the
    // data shown afterwards is the page's own, or none.
    void WizardCancelled(const Step &s);

    // ---- New and a data file that moved

    // Ctrl+N: the session's product, the 가로용지 box left as the dialog shows
    // it. The new design is portrait and has no merge data, whatever the old
    // one had.
    void NewDesign(const Step &s);

    // 새로 만들기 on unsaved work, 취소 at the save question: nothing changes.
    void NewCancelled();

    // A bound design saved and closed, its data file moved away, opened
    // again with the new place not chosen: it counts as saved, and the rule
    // of the saved state then holds that a save writes the file's bytes.
    void DataFileMoved(const Step &s);

    // 자료관리 → 자료닫기 → 자료관리 창 닫기: whatever the design was bound
    // to, also a binding kept while its file was away, nothing stays bound.
    void DataManagerClose();
    // command run with the data manager it shows acted on by act, then left
    // as act leaves it: how many data managers were shown.
    int WithDataManager(const char *command, const std::function<void(TfrmDataManager &)> &act);

    // The data manager's hand-over on unsaved work: the field placement into
    // a new design (a odd) or the current one, "먼저 저장하시겠습니까?"
    // answered 예 and the save dialog cancelled, then the product dialog
    // cancelled. A design that was not saved is not replaced.
    void HandOverUnsaved(const Step &s);

    void ConfirmSettings();

    // "페이지 추가" and "페이지 삭제" sit in the label-sheet section, which the
    // user opens by its header first.
    void PageButton(const char *name);

    void PrintTwice(const Step &s);

    void SaveStep();

    void FailingSave();

    // ---- merge data

    QString MergeFile() const { return work.filePath(QStringLiteral("data/주소록.mdb")); }

    bool DataModuleReady();

    // In the data manager: the session's merge file made from the address
    // book on the import page the first time, later opened again through
    // the recent list (when it lists the file and a asks for it) or
    // "자료 열기(mdb)".
    void OpenMergeFile(TfrmDataManager &m, bool made, bool recent);

    // "자료 관리" with the session's merge file (the address book imported
    // into it the first time, from the recent list when recent), then
    // "라벨디자인": the current group into a new design or the one being
    // edited, "적용"; place answers the field placement. A design's own
    // save dialog is cancelled. The data managers shown: 0 when the command
    // refused, -1 with a finding when the address book was not there.
    int ThroughDataManager(const char *step, bool recent, bool newDesign,
                           const std::function<int(TfrmSetFieldPos &)> &place);

    void Bind(const Step &s);

    // Every name and postal-code data text of the page shows the current member.
    void ShowsCurrentMember(const char *which);

    // Place on its label and size of every object but the data texts that
    // size themselves to the member they show.
    static std::vector<long double> FixedPlaces(const TXQDesigner &d);

    // Another member shown: it may mark the page changed, but the design
    // saves exactly the bytes it saves with that member shown, whichever way
    // it got there, and nothing but auto-sized data texts moves.
    void MoveRecord(const Step &s);
    void CurrentData(const Step &s);

    // Every member once, in the file's order, each on its own label: a name
    // or postal code of the address book is found only on its member's label
    // and, when any label shows one, on every member's label.
    bool WithinLabel() const;

    QString MembersMisplaced(const QString &pdf) const;

    QString PrintByDataChecked(const QString &name);

    void PrintByData(const Step &s);

    void Reopen();

    std::vector<TXQDesigner *> PagesInUse() const;

    // What every page holds before a step: what the rules after it compare.
    void Before(const Step &s);

    // Save is offered exactly while the design counts as unsaved, and a
    // design counts as unsaved exactly when a save would write other bytes
    // than its file holds: one that counts as saved writes them, and a step
    // that makes a saved design count as unsaved changes them.
    void CheckSavedState(const Step &s);

    // The labels of a page that hold objects of their own, counted apart from
    // the page's answer: the shown label (and the master layer shown with it)
    // by the objects the page shows, every other label by what its stored
    // layer gives back. A bound page's one design is no label's own.
    std::vector<bool> LabelsHoldingObjects(TXQDesigner &p);
    // A label counts as designed exactly when it holds objects: the page's
    // one question answers so for every label of its product, and no shown
    // label keeps a mark the objects it held took away.
    void CheckDesignedLabels();
    // The preview turns a page's print unit to sheets only where its rule
    // says: several pages, a mixed product or a page with designs
    // per label. Its own change is no fault; one made by a mark that
    // outlived its objects is.
    void CheckPrintUnit(const Step &s);
    // Whether a page has designs per label by the objects its labels hold.
    bool HoldsPerLabelDesigns(TXQDesigner &p);

    // Steps that leave the objects alone leave each on its place on its label.
    void CheckPlaces(const Step &s);

    // A command of the format bar or the colour section, given as the user
    // gives it: only while its control is enabled.
    void Format(const Step &s);

    // Undo gives back the objects from before the step that made the undo
    // step, also across steps that keep the list (a product change, a zoom).
    void CheckUndoSteps(const Step &s);

    void Check(const Step &s);

    // The selection rule's parts that depend on the selection alone.
    void CheckCommandState(TXQDesigner &d);
    void CheckTextRows(TXQDesigner &d);
    void CheckBinding();
    void CheckShownLabels();
    // The words the design prints through the preview; empty when nothing printed.
    QStringList PrintedWords(const QString &name);
};

} // namespace session::detail
