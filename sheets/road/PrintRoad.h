#pragma once
// The print road without windows: the main window's print state, the print
// settings the preview and offset dialogs change, the link through which
// they reach the document's pages and the member table, and the rules the
// range dialog, the preview window and the offset dialog share (presets,
// storing, field-driven repeat, skip rule, paper, status texts, offsets).
#include "Colors.h"
#include "XQPTypes.h"

#include <QString>
#include <vector>

class QWidget;
class TRegistry;
class TXQDataSet;
class TXQDesigner;
class TXQPPreview;
struct TXQSheetInfo;

// The field whose value repeats a record's label.
extern const QString kRepeatFieldName; // "반복횟수"

// The main window's print state.
struct TPrintRoadState {
    int mnPrnMode = -1; // 0 labels, 1 all pages, 2 current page, 3 chosen pages, 4 records
    std::vector<int> mnAryRepeatCnt;
    int nPrnLabels = 0;
    int mnSheetRepeatCnt = 1;
    bool mbSheetEachPrn = false;
    bool mbSetedPrnRange = false;
    bool isSetPrintRangeOK = false;
    bool isSinglePagePreview = true;
    bool isPrintLabelLayout = false;
    bool bRepeatCheck = false;
    bool mbRepeatByField = false;
    int nRepeatTot = 0;
    int mnPrtBtnState = 0;
    bool mbNowPrinting = false;
};

// The print settings kept under ProgramRegKey and in the main window.
struct TPrintEnvSettings {
    bool ClippingEnabled = false, ClippingInner = false, ClippingOuter = false;
    int ImagePrintMode = 1;
    long double XQLabelOutlineWidth = 0.1L;
    TColor XQLabelOutlineColor = 0xC0C0C0;
    QString XQActivePrinter = QStringLiteral("Printer1");
    QString XQPrinter1 = QStringLiteral("Printer 1"), XQPrinter2 = QStringLiteral("Printer 2");
    long double XQPrinter1_LeftMargin = 0, XQPrinter1_TopMargin = 0;
    long double XQPrinter2_LeftMargin = 0, XQPrinter2_TopMargin = 0;
};

// What the road uses of the main window.
class TPrintRoadLink {
public:
    virtual ~TPrintRoadLink() = default;
    // Page slots created; a slot not in use gives nullptr.
    virtual int SlotCount() const = 0;
    virtual TXQDesigner *Page(int slot) const = 0;
    virtual int CurrentSlot() const = 0;
    // Makes the slot current in both page controls and the window.
    virtual void MakeSlotCurrent(int slot) = 0;
    // The member table merged into the labels; nullptr when none is open.
    virtual TXQDataSet *MemberTable() const = 0;
    virtual TPrintRoadState &State() = 0;
    virtual TPrintEnvSettings &Env() = 0;
    // The current design file (for the print title).
    virtual QString DesignFileName() const = 0;
    virtual QWidget *Owner() = 0;
};

// ---- pages
std::vector<int> SlotsInUse(const TPrintRoadLink &link);
// More than one of the label slots 1..N marked, or exactly one that is not
// slot 1; N counts the parts of a mixed product when countMix is set.
bool HasPerLabelDesigns(const TXQDesigner &page, bool countMix);
bool IsMixed(const TXQDesigner &page);
bool HasRepeatField(const TXQDataSet *table);

// ---- field-driven repeat
// Labels of a field-driven repeat over all records or a range (start from 1):
// a whole number above 0 gives that many, anything else none. The table's
// current record is left where it was.
int FieldRepeatTotal(TXQDataSet &table, bool all, int start, int count);
// Recomputes mbRepeatByField and the current page's repeat from bRepeatCheck.
// A page whose table lost the field has its repeat cleared.
void SetRepeatCheck(TPrintRoadLink &link);

// ---- the range dialog's model
enum TPrintUnit { puLabels = 1, puSheets = 2, puRecords = 3 };

// Everything the dialog shows and the user chooses.
struct TPrintRangeChoice {
    int unit = puLabels;
    int labels = 1;
    int sheetMode = 1; // 1 all pages, 2 current page, 3 chosen pages
    std::vector<bool> pageTicked; // per page slot
    bool allData = true;
    int startRec = 1, endRec = 1;
    int multiple = 1;
    bool multiEach = false;
    bool repeatTrue = false;
    int direction = 1;
    int firstRow = 0, firstCol = 0;
    bool singlePage = true;
    bool labelLayout = false;
};

// What preparing the dialog found and enables.
struct TPrintRangeSetup {
    bool fromPreview = false; // opened by the preview window's "인쇄설정"
    int startSlot = 0;
    int pageCount = 1; // pages in use
    std::vector<int> usedSlots; // slots in use, in order
    bool plain = true;
    bool usedDB = false;
    bool hasField = false;
    bool tableOpen = false;
    QString sheetPrint1Caption;
    bool labelsEnabled = true, sheetsEnabled = true, dataEnabled = true;
    bool startEnabled = true; // start position boxes and sheet preview
    bool singlePageEnabled = true;
    bool pageRadiosEnabled = false;
    // The current page's unit and per-label printing as the dialog decided;
    // written to the page on OK only.
    int pageUnit = 1;
    bool pageDGMPrn = false;
    int across = 1, down = 1; // labels across and down of the current page
};

// Steps of preparing and showing the dialog: the setup and the preset.
TPrintRangeSetup PrepareRange(TPrintRoadLink &link, bool fromPreview, TPrintRangeChoice &choice);

// Enabled state of the dialog's groups for a choice.
struct TPrintRangeEnables {
    bool labelsBox = false;
    bool sheetPrint1 = false, sheetPrint23 = false, pageBoxes = false;
    bool dataRadios = false, dataRange = false;
    bool multiple = false, multiEach = false, repeatRadios = false;
    bool selectAll = false;
    QString multipleCaption;
};
TPrintRangeEnables RangeEnables(const TPrintRangeSetup &setup, const TPrintRangeChoice &choice);

// "[ %.0n 개]": the labels a sheet holds after the start position.
QString CountCaption(int across, int down, int startRow, int startCol);

// Refusal of a choice, empty when it can be stored.
QString RangeRefusal(const TPrintRangeSetup &setup, const TPrintRangeChoice &choice);

// What the preview window keeps from its own "인쇄설정".
struct TPreviewRangeResult {
    int nSeMultiple = 1;
    bool mbTotalNo = false;
};

// Stores a confirmed choice into every page and the print state.
void StoreRange(TPrintRoadLink &link, const TPrintRangeSetup &setup, TPrintRangeChoice choice,
                TPreviewRangeResult *previewResult = nullptr);

// ---- the preview window's rules
// The preview paper for a sheet code; false leaves the control's default.
bool PaperForCode(const QString &code, TXQPPaperSize &size);
// Sets the preview's paper from the page's sheet: the mapped paper when its
// size matches the sheet, else a custom page of the sheet's size.
void ApplyPaper(TXQPPreview &preview, const TXQSheetInfo &info, bool landscape);
// product code " -" paper code " " 세로용지/가로용지
QString SheetStatus(const TXQDesigner &page);
// "페이지: n of m [status]"
QString PageStatus(int current, int total, const QString &status);
// Sheets needed for N labels of P a sheet, at least 1.
int SheetsNeeded(int labels, int perSheet);
QString TotalLine(int labels, int perSheet, const QString &status);
// A page that is neither filled nor printed.
bool SkipPage(const TXQDesigner &page, int mode, int slot, int startSlot, const std::vector<int> &repeatCnt);
// Fills the preview by the page's Print in its orientation. A page without
// per-label layers prints its one design where a per-label run would find
// nothing to print.
struct TXQPrintOutcome;
TXQPrintOutcome FillPage(const TPrintRoadLink &link, TXQDesigner &page, TXQPPreview &preview, bool singlePage,
                         bool applyMargin);
// The preview's clipping for the settings (both areas off means off).
void ApplyClipping(TXQPPreview &preview, const TPrintEnvSettings &env, bool labelLayout);

// ---- printer offsets
// The four boxes of the offset dialog: slot 1 horizontal and vertical, slot 2
// horizontal and vertical (in the sheet's axes).
struct TMarginBoxes {
    double m11 = 0, m12 = 0, m21 = 0, m22 = 0;
};
TMarginBoxes MarginBoxesFrom(const TPrintEnvSettings &env);
// Offsets a page of this orientation takes from the boxes.
void PageOffsets(const TMarginBoxes &b, bool landscape, long double &left, long double &top);
// OK of the offset dialog: registry, fields and every page. False when the
// key cannot be opened (nothing changes then).
bool StoreMargins(TRegistry &reg, TPrintRoadLink &link, const TMarginBoxes &b, bool slot2);
// Draws the offset test page into the preview for the boxes h and v.
void DrawMarginTestPage(TXQPPreview &preview, double h, double v, long double penWidth);

// ---- the settings panel
struct TPanelValues {
    bool clipping = false, clipInner = false, clipOuter = false;
    int imageMode = 1;
    double lineWidth = 0.1;
    TColor lineColor = 0xC0C0C0;
};
TPanelValues PanelFrom(const TPrintEnvSettings &env);
// "변경값 적용" with changes: registry, fields and every page.
bool ApplyPanel(TRegistry &reg, TPrintRoadLink &link, const TPanelValues &v);
