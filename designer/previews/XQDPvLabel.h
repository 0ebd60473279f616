#pragma once
// The page-of-labels view beside each design page: the page's sheet product
// with every label slot and its thumbnail, the label being edited marked. A
// click picks the label to edit, Ctrl and Shift clicks mark several, a drag
// moves a label onto another slot (copies it with Ctrl), and a right click
// prepares the edit popup, whose items cut, copy, paste, spread and delete
// whole labels through the bound page's per-label layers.
//
// Slots are numbered from 1 row by row (slot = labels across x row + column
// + 1) whatever the print direction; slot 0 is the page's master layer. On a
// mixed die-cut sheet a slot is the mixed label's number.
#include "XQDPvSheetBase.h"
#include "XQLabelCopy.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

class QMenu;
class TXQDesigner;

// One label of a mixed sheet as the last paint placed it, for the hit test.
struct TXQMixPvLabelInfo {
    QString strStyle;
    int nActiveTop = 0, nActiveLeft = 0;     // pixel offsets of the drawn sheet
    int nActiveWidth = 0, nActiveHeight = 0; // pixel size of the drawn sheet
    long double eFactor = 0;                 // pixels per millimetre
    long double fLeft = 0, fTop = 0, fWidth = 0, fHeight = 0, fRWidth = 0, fRHeight = 0; // millimetres
};

class TXQPvLabel : public TXQPvSheetBase {
public:
    explicit TXQPvLabel(QWidget *parent = nullptr);

    // The bound page's product while the page shows its outline, else the
    // clean sheet: the view keeps no copy that a product put on the page
    // could leave behind.
    const TXQSheetInfo &SheetInfo() const override;
    int MixedLabelCnt() const { return SheetInfo().MixLBLCnt; }
    const TXQMixLBLInfo &MixedLabelInfo() const { return SheetInfo().MixLBLInfo; }

    // Gates the click handling; the hand cursor shows while it is True.
    bool AcceptLabelChange() const { return FAcceptLabelChange; }
    void SetAcceptLabelChange(bool v);
    // Marker pictures: a designed slot's corner, the drop target of a copy
    // drag and of a move drag. Stored without a repaint.
    const QImage &ContentImage() const { return FContentImage; }
    const QImage &CopyImage() const { return FCopyImage; }
    const QImage &MoveImage() const { return FMoveImage; }
    void SetContentImage(const QImage &img) { FContentImage = img; }
    void SetCopyImage(const QImage &img) { FCopyImage = img; }
    void SetMoveImage(const QImage &img) { FMoveImage = img; }
    // The bound page; a freed page is forgotten.
    TXQDesigner *Designer() const { return FDesigner; }
    void SetDesigner(TXQDesigner *d);
    bool ShowLabelImage() const { return FShowLabelImage; }
    void SetShowLabelImage(bool v);
    // The slot of the last right click (-1 none) and what the popup offers:
    // 0 an empty slot or none, 2 an empty slot with something to paste, 13 a
    // slot with a design, 15 a slot with a design and something to paste.
    int RightClickedLabelNo() const { return FRightClickedLabelNo; }
    uint8_t PopupMenuState() const { return FPopupMenuState; }
    // The edit popup shown after a right release; owned by the main window.
    QPointer<QMenu> PopupMenu;

    // (Sender, label): the label shown on the page, -1 when none.
    std::function<void(TXQPvLabel *, int)> AfterLabelChange;
    // A left release on the view.
    std::function<void(TXQPvLabel *)> OnClick;

    // Never set here: when True, Delete asks nothing.
    bool fbIsCutDel = false;

    // Follows the page's sheet: the selection sized to its slots, label
    // picking while it shows an outline, and the page's current label
    // reported.
    void SyncFromDesigner();
    // Makes a label the page's current one: the shown label is stored in its
    // layer file and the new one loaded. A mixed label whose items are not
    // numbers switches nothing and says so once.
    void SelectLabel(int LabelNo);
    // A white A4 sheet without labels, no label picking, label -1 reported.
    void SetCleanSheet();
    bool MultiSelectedCheck() const;
    bool MultiCopyCutCheck() const;
    // 1 clears the selection, 2 the marks frozen by a multi cut or copy.
    void ClearMultiSelected(int nMode);
    // The selection sized to the sheet's slots, holding the current label.
    void MultiSelectInitialize();
    int GetMixLabelAt(int X, int Y) const;
    // The slot under a point, -1 when none.
    int GetLabelAt(int X, int Y) const;
    // Slots of the sheet: labels across x down, or the mixed labels.
    int SlotCount() const;

    // Pointer handling, also reached through the widget's mouse events.
    void LabelMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void LabelMouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y);
    void LabelMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

    // ---- whole-label operations on the right-clicked slot
    // Marks the slot (or the selection) to be moved by the next Paste.
    void Cut();
    // Marks the slot (or the selection) to be copied by the next Paste.
    void Copy();
    // Writes the marked label(s) to the right-clicked slot, asking before
    // overwriting a design; when Copied waits for a paste on this page (a
    // label copied on another page), that label lands there instead.
    void Paste(const TXQLabelCopy &Copied = TXQLabelCopy());
    // Copies the current label to every slot (the master layer, shown on
    // every label anyway, stays); with bFlag it asks first when another
    // slot has a design.
    void ApplyAll(bool bFlag);
    // Empties the right-clicked slot, or every selected one, after asking.
    void Delete();

    // ---- state, read by the main window and tests
    const std::vector<bool> &Selects() const { return mbarySelects; }
    const std::vector<bool> &CCSelected() const { return mbaryCCSelected; }
    int CutLabelNo() const { return fCutLabelNo; }
    int CopyLabelNo() const { return fCopyLabelNo; }
    int StartLabelNo() const { return FStartLabelNo; }
    int MovingLabelNo() const { return FMovingLabelNo; }
    int MovingState() const { return FMovingState; }
    const QVector<TXQMixPvLabelInfo> &FaryMixLBLInfo() const { return FMixInfo; }

    // How long one paint draws thumbnails the page still owes, in
    // milliseconds (50 unless set). A thumbnail is drawn object by object
    // and every paint draws one object at least (one alone when the slice is
    // 0); what is left, of a thumbnail begun or of those not begun, is drawn
    // by the paints that follow, each asked for once the window has read its
    // input, and a sheet of hundreds of labels of many objects shows at once
    // and stays live while its thumbnails come.
    static void SetThumbnailSlice(int Milliseconds);
    static int ThumbnailSlice();
    // Whether the last paint left thumbnails it shows to the next one.
    bool ThumbnailsLeft() const { return FThumbnailsLeft; }

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    bool Mixed() const { return SheetInfo().MixLBLCnt > 0; }
    // The sheet picture of the page's product: the page's own, or the
    // product's picture file read once.
    const QImage &ShownPicture() const;
    // The page has no labels of its own to show or take (TakesLabelCopies).
    bool Bound() const;
    bool HasDesign(int slot) const;
    void Mark(int slot, bool on = true);
    bool Marked(int slot) const;
    void FireLabelChange(int LabelNo);
    // Stores the page's shown label in its layer file; False (said to the
    // user) when it could not be written.
    bool StoreCurrentLabel();
    // Loads the page's current label again from the layer files, with a
    // label copied on another page read onto it when one is named.
    void ReloadCurrentLabel(const QString &PastedLayer = QString());
    // Switches the page to a label: its mixed outline, then its layer.
    void SwitchTo(int LabelNo, bool storeFirst);
    // One slot copy through the page; a failure is said and False.
    bool CopySlot(int src, int tgt, bool isCopy);
    // The marked slots written to consecutive targets from First up to the
    // last slot, every source read before anything overwrites it. The
    // targets written come back.
    std::vector<int> WriteMarks(const std::vector<bool> &marks, int First, bool isCopy);
    // A drag released over slot L.
    void DropLabel(int L);
    bool Ask(int textId);
    // The view's picture where it is exposed.
    void Paint(const QRect &exposed);
    // The cells, numbers and marks that can reach the exposed pixels.
    void PaintGrid(TCanvas &c, const TSheetRect &r, const QRect &exposed);
    void PaintMixed(TCanvas &c, const TSheetRect &r, const QRect &exposed);
    // Slot's thumbnail as this paint shows it: one the page still owes is
    // drawn now while the paint is within its slice of time, else left for
    // the next paint (none then).
    const QImage *ShownThumbnail(int slot);
    // Where a label Width x Height mm whose cell is Box may show its
    // thumbnail, drawn or not yet, its corner at Left, Top.
    QRect ThumbnailPlace(int Left, int Top, long double Width, long double Height, const TRect &Box) const;

    QPointer<TXQDesigner> FDesigner;
    QImage FContentImage, FCopyImage, FMoveImage;
    bool FAcceptLabelChange = true;
    bool FShowLabelImage = true;
    int FRightClickedLabelNo = -1;
    uint8_t FPopupMenuState = 0;
    int FStartLabelNo = -1;
    int FMovingLabelNo = -1;
    int FMovingState = -1;
    std::vector<bool> mbarySelects;
    std::vector<bool> mbaryCCSelected;
    int fCutLabelNo = -1;
    int fCopyLabelNo = -1;
    bool fbMultiCut = false;
    bool fbMultiCopy = false;
    QVector<TXQMixPvLabelInfo> FMixInfo;
    mutable QString FPicturePath;
    mutable QImage FPictureRead;
    // The paint under way: when its slice ends, and whether it left thumbnails
    // owed that it shows.
    QDeadlineTimer FPaintDeadline;
    int FThumbnailsDrawn = 0;
    bool FThumbnailsLeft = false;
    // A mouse gesture reports its label change once, at its end.
    bool FHoldEvents = false;
    std::optional<int> FHeldLabel;
};
