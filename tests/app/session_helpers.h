#pragma once
// A user's session on the real main window as a list of steps: a seeded
// generator of steps, a runner that issues them on a fresh window and checks
// after every step what must always hold, and a shrinker that drops steps
// from a failing list while the same rule still breaks.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace session {

enum class Op {
    Tool,        // a palette tool (a: which), then the new object dragged to (b, c)
    Click,       // a click on an object (a) or on empty page, Shift when b is odd
    Drag,        // the object under the pointer (a) dragged by (b, c) pixels
    Handle,      // a handle (a) of the selected object dragged by (b, c) pixels
    Key,         // an arrow key (a), Shift (sizes) when b is odd
    Property,    // the property dialog, answered OK when a is odd, a field set to b
    Undo,
    UndoAll,     // undo back to where the undo list starts for this page
    Cut,
    Copy,
    Paste,
    Delete,
    SelectAll,
    Group,
    Ungroup,
    Align,       // an alignment button (a)
    Stack,       // to front (a even) or back
    LabelClick,  // label a of the page's label view
    LabelPaste,  // label a copied onto label b through the label view's menu
    PageAdd,
    PageDelete,
    PageSwitch,  // tab a
    Zoom,        // in, out or real size (a)
    Ruler,
    Orientation,
    Preview,
    Print,       // print to PDF, show another label (a) and page (b), print again
    Save,
    SaveFailing, // a save whose final write fails
    Reopen,      // save, close, open again and save again
    LabelMove,   // label a marked with Ctrl, label b Shift-dragged onto label c
    Bind,        // the data manager: the session's merge file handed over to the design with fields (a)
    Record,      // the first, previous, next or last member (a) of the bound data
    PrintData,   // printed by data, every record, then again on label b and another member (c)
    SheetChange, // "용지변경" through the product dialog: product a, 가로용지 when b is odd, 취소 when c % 3 == 0
    OpenOther,   // "열기" of a design file of another product (a), the open design not saved
    PasteAll,    // label a's design pasted onto every label of this page (b even) or of every page
    DataClose,   // "자료닫기"
    Settings,    // "환경설정" answered with OK
    OpenRoad,    // "열기", a recent entry or a drop (a % 3) of a design cut short, newer answered No, newer answered
                 // Yes or whole (b % 4), the open design not saved
    New,         // Ctrl+N, the session's product, 가로용지 as the dialog shows it; unsaved work (a odd) answered No
    NewCancelled, // 새로 만들기 on unsaved work, the save question answered 취소
    DataMoved,   // a bound design saved, its data file moved away (or damaged), reopened, no new place chosen
    DataManagerClose, // 자료관리 → 자료닫기 → 자료관리 창 닫기
    HandOverUnsaved,  // the data manager's hand-over into a new design (a odd) on unsaved work, 예 and the save dialog cancelled
    OpenBeside,  // a design under a ".dgn" name opened (a even) or dropped on the page shown beside the user's
                 // design of its name (another product's, c), then 저장 answered 예 (b odd) or 아니요
    OpenBoundCut, // "열기", a recent entry or a drop (a % 3) of a design bound to merge data cut to (40 + b % 60) %
    DropBound,    // a design bound to merge data with (6 + a % 10) shapes dropped on the page shown
    WizardCancelled, // the product dialog's 자료마법사 (a even) or 데이터연결 마법사, shown the session's merge file
                     // (b even) or a workbook, the latter's field step shown when c % 5 == 4, then cancelled;
                     // a new design follows the first
    DragInterrupted, // the object (a) pressed and dragged by (b, c) pixels, its release lost to another
                     // window: then a move with no button held (c even) or a click on empty page
    CurrentData, // "현재자료": the members marked, the current group, every group or the groups chosen (a % 4)
                 // handed to label design again
    Format,      // a command of the format bar or the colour section (a): a face or a size (b), 굵게, 기울임,
                 // 밑줄, 외곽선, an alignment, the line gap, 글꼴 색, a colour of the panel at (b, c) in one of
                 // its modes, 투명; on whatever is selected, or on object b clicked first when c is odd
    Count
};

struct Step {
    Op op;
    int a = 0, b = 0, c = 0;
};
using Steps = std::vector<Step>;

// The steps of one seed, weighted as a user issues them.
Steps RandomSteps(std::uint32_t seed, int count);

// The steps as C++ initialisers, to be kept as a fixed case.
QString Describe(const Steps &steps);

struct Finding {
    int step = -1;   // index of the step after which a rule broke
    QString rule;    // which rule
    QString detail;
    int printsByData = 0; // printouts by data whose every member was checked
    bool failed() const { return step >= 0; }
};

// How far the steps reach. A user reaches the page buttons only through the
// label-sheet section of the left panel, which the binding closes and which
// refuses to open while the page shown is bound to merge data. The program's
// own buttons reach further: a fixed case may press them regardless, to keep
// a fault found that way from coming back.
enum class Reach { User, PageButtonsWhileBound };

// Runs the steps on a fresh main window with a new 3 x 7 address-label design.
Finding Run(const Steps &steps, Reach reach = Reach::User);

// The shortest list found by dropping steps that still breaks the same rule.
Steps Shrink(Steps steps, const QString &rule);

// Runs seeds, shrinks each failure; the findings as text, empty when none.
struct SeedRun {
    int seeds = 0, steps = 0;
    QStringList findings;
    std::vector<int> issued = std::vector<int>(size_t(Op::Count), 0); // steps issued, by kind
};

// The name of a kind of step, as Describe writes it.
const char *OpName(Op op);
SeedRun RunSeeds(std::uint32_t first, int seeds, int stepsPerSeed);

} // namespace session
