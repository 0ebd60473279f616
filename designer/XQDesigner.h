#pragma once
// The design surface of one document page: a scrolling surface that owns its
// label outline, its sheet product, its design objects (painted by the surface
// in stacking order, back to front), the selection with its grab handles, the
// groups, the drawing tool, the page's print settings and its events.
#include "BytesCompare.h"
#include "XQBindingSource.h"
#include "XQDObject.h"
#include "XQDesignContent.h"
#include "XQDesignSurface.h"
#include "XQDRuler.h"
#include "XQDesignerServices.h"
#include "XQDataSet.h"
#include "XQGroups.h"
#include "XQPageGeometry.h"
#include "XQPageSheetRecord.h"
#include "XQPointerGesture.h"
#include "XQSelection.h"
#include "XQLabelSlots.h"
#include "XQLayerFiles.h"
#include "XQSheet.h"

#include <QAbstractScrollArea>
#include <QDeadlineTimer>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;
class TByteReader;
class QMenu;
class QTimer;
class TXQPDocument;
class TXQPPreview;

class TXQEditService;
// The design-file format and the print run, which the page's operations
// use but its declaration need not see.
struct TDgnReadContext;
struct TListReadOptions;
class TXQLabelLayers;
class TXQPrintProgress;
class TCanvas;
struct TXQPrintJob;
struct TXQPrintOutcome;

class TXQDesigner : public QAbstractScrollArea, public TXQDesignSurface, private TXQDesignContentObserver {
    Q_OBJECT
    // First of the members: the print-setting names below refer into it.
    TXQDesignContent FContent;

public:
    explicit TXQDesigner(QWidget *parent = nullptr);
    ~TXQDesigner() override;

    // ---- events (Sender is the page)
    std::function<void(TXQDesigner *, const QVector<TXQSelEntry> &, int)> AfterSelectedChange;
    std::function<void(TXQDesigner *, TObjectType)> AfterDrawObjectTypeChange;
    std::function<void(TXQDesigner *)> ChangeModified;
    std::function<void(TXQDesigner *)> ChangeClipboard;
    std::function<void(TXQDesigner *)> AfterLoadFromFile;
    std::function<void(TXQDesigner *, const QString &)> OnDropFiles;
    std::function<void(TXQDesigner *)> OnResize;
    std::function<void(TXQDesigner *, long double, long double)> SetRulerPosition;
    void DoSelectedChange();
    void DoChangeClipboard();
    virtual void DoDrawObjectTypeChange();

    // ---- view
    int Zoom() const override { return FZoom; }
    // Zoom below 1 is refused; the rulers follow.
    void SetZoom(int z);
    // The zoom the window's commands and page switches apply: from the
    // page's top-left corner, its size held while the zoom changes, and an
    // empty page's product laid out again so its outline is centred at the
    // new zoom. A page with objects keeps its outline where the objects are.
    void ZoomTo(int z);
    // Rulers are owned by the main window; a freed ruler is forgotten.
    TXQRuler *TopRuler() const { return FTopRuler; }
    TXQRuler *LeftRuler() const { return FLeftRuler; }
    void SetTopRuler(TXQRuler *r);
    void SetLeftRuler(TXQRuler *r);
    bool ShowRuler() const { return FShowRuler; }
    void SetShowRuler(bool v);
    // Moves the rulers' pointer markers to a point of the viewport and reports
    // it in millimetres of the page.
    void SetMousePosition(int X, int Y);
    void SetMousePosition(const QPoint &p) { SetMousePosition(p.x(), p.y()); }
    // Stored only: nothing draws a grid or snaps to one.
    int GridStepX() const { return FGridStepX; }
    int GridStepY() const { return FGridStepY; }
    bool ShowGrid() const { return FShowGrid; }
    bool SnapToGrid() const { return FSnapToGrid; }
    void SetGridStepX(int v) { FGridStepX = v; }
    void SetGridStepY(int v) { FGridStepY = v; }
    void SetShowGrid(bool v) { FShowGrid = v; }
    void SetSnapToGrid(bool v) { FSnapToGrid = v; }
    TRulerUnit RulerUnit() const override { return FRulerUnit; }
    void SetRulerUnit(TRulerUnit u) { FRulerUnit = u; }
    int PixelsPerInch() const override;
    int HorzScrollPosition() const override;
    int VertScrollPosition() const override;
    bool Clipping() const override { return FClipping; }
    void SetClipping(bool v);
    QPainterPath ClipRgn() const override { return FClipRgn; }
    bool ShowTextBorder() const override { return FShowTextBorder; }
    TColor TextBorderColor() const override { return FTextBorderColor; }
    int TextBorderLength() const override { return FTextBorderLength; }
    void SetShowTextBorder(bool v);
    void SetTextBorderColor(TColor c);
    void SetTextBorderLength(int n);
    void SetTextBorder(bool tbShow, int tbLength, TColor tbColor);
    Qt::KeyboardModifiers KeyboardState() const override { return FKeys; }
    TColor Color() const { return FColor; }
    void SetColor(TColor c);
    bool ShowSheet() const { return FShowSheet; }
    void SetShowSheet(bool v);
    int PrintDirection() const { return FPrintDirection; }
    void SetPrintDirection(int v) { FPrintDirection = v; }
    int mnSetWidth = 0, mnSetHeight = 0;

    int Unit2Pixel(long double Value) const;
    long double Pixel2Unit(int Value) const;
    // Millimetres to page pixels at the present zoom, whatever the ruler unit.
    int MMToPixel(long double mm) const;

    // ---- document
    TXQSheet &Sheet() { return *FSheet; }
    const TXQSheet &Sheet() const { return *FSheet; }
    // The outline's top-left in page millimetres: what object lists and undo
    // steps place objects against.
    TOutlineOrigin OutlineOrigin() const { return {FSheet->LeftMM(), FSheet->TopMM()}; }
    // The sheet product on the page; PutSheet is its one writer.
    const TXQSheetInfo &SheetInfo() const override { return FSheetInfo; }
    TXQSheetGeometry SheetGeometry() const override;
    int CurrentLayer() const override { return FCurrentLayer; }
    void SetCurrentLayer(int v) { FCurrentLayer = v; }
    TDesignType DesignType() const override { return FDesignType; }
    void SetDesignType(TDesignType t) { FDesignType = t; }
    int CurrMix() const override { return mnCurrMix; }
    TXQMixLBLInfo SetOneMixLblInfo(int Value) const override;
    int MixLblNo() const { return FMixLblNo; }
    // Applies mixed label n to the outline with the landscape mapping.
    void SetMixLblNo(int n);
    // Applies mixed label n with the portrait (straight) mapping.
    void ApplyMixLabelPortrait(int n);
    int FnMixLblStyle = 0;
    int mnCurrMix = 0;
    // The page counts as unsaved exactly when a save would now write other
    // bytes for it than its file holds: its objects and layers, its product
    // and its binding (another group shown, its data closed) alike. Asked,
    // the page compares its sheet record and the labels it shows; a label it
    // does not show is compared once each time its layer is written. The
    // answer for the labels shown is kept until something drops it: a change
    // of the object list, an object's repaint or change hint, and, after any
    // input or command, once the events it queued have run. No road has to
    // remember to say what it changed.
    bool Modified() const override;
    // True: a hint that something a save writes may have changed; the kept
    // answer is dropped and the window told once the events now queued have
    // run. Hints given while objects are being read from stored bytes are
    // none: reading is never a change. False: the page as it stands is what
    // its file holds (just read, or made new); the window is told at once.
    void SetModified(bool v) override;
    // Drops the kept answer and tells the window after the events now
    // queued: for whoever changed the page by a road that gives no hint.
    void Recheck();
    // The same for every page: after a command run by code.
    static void RecheckAll();
    // Every page with a tell pending tells its window now: at the end of a
    // command, which answers once however many changes it made.
    static void TellPending();
    // No file holds the page (converted from an older file, added to the
    // document): it counts as changed until saved.
    void ForgetFileBytes();
    // What a save writes for the page, label by label: the form byte with
    // the sheet record, then either the one object list of a bound page or
    // the stored list of each label. Lists share their bytes with the layer
    // copies they came from.
    struct TPageImage {
        QByteArray Head;
        bool Bound = false;
        QByteArray List;
        std::map<int, QByteArray> Layers;
        // Writes the page stream's bytes after the head.
        void WriteBody(QIODevice &Out) const;
    };
    // What the page's file holds; null when no file holds the page.
    std::shared_ptr<const TPageImage> FileImage() const { return FFile; }
    // Whether a save would now write other bytes than Image: the page's file
    // (as Modified) or another page's (the document's pages compared with
    // its file after pages were added or deleted).
    bool DiffersFrom(const TPageImage &Image) const;
    // The last confirmed table, for the next new one.
    TXQTableMemory FTableMemory;
    TXQTableMemory &TableMemory() override { return FTableMemory; }
    // The clip-art folders the main window gives every page.
    QString FClipArtDir, FCClipArtDir;
    QString ClipArtDir() const override { return FClipArtDir; }
    QString CClipArtDir() const override { return FCClipArtDir; }
    // A remembered table length in pixels by its unit code.
    int TableMemoryPixels(long double value, int unitCode) const;
    bool PropertyEditing() const override { return FPropertyEditing; }
    void SetPropertyEditing(bool v) override { FPropertyEditing = v; }
    // The label-repeat switch and count that serial-number texts set: kept
    // in the print state, where the print run reads them.
    bool IsFXLabelRepeat() const override { return PrintState.IsFXLabelRepeat; }
    void SetFXLabelRepeat(bool v) override { PrintState.IsFXLabelRepeat = v; }
    int FxLabelRepeatNo() const override { return PrintState.mnFxLabelRepeatNo; }
    void SetFxLabelRepeatNo(int v) override { PrintState.mnFxLabelRepeatNo = v; }
    long double LabelWidth() const { return LabelWidthOf(FSheetInfo); }
    long double LabelHeight() const { return LabelHeightOf(FSheetInfo); }
    long double LabelLeft() const { return LabelLeftOf(FSheetInfo); }
    long double LabelTop() const { return LabelTopOf(FSheetInfo); }
    // Rebuilds the outline region from the outline and the sheet product.
    void UpdateClipRgn();
    int ObjectCount() const;
    // The page's objects in stacking order, back to front.
    QVector<TXQGraphic *> Objects() const;
    // Objects, groups and print settings of the page, apart from the surface.
    TXQDesignContent &Content() { return FContent; }
    const TXQDesignContent &Content() const { return FContent; }
    TXQDesignerEditService *EditService = nullptr;
    QMenu *PopupDesigner = nullptr;
    QMenu *PopupObject = nullptr;
    // Record version of the design files this page reads and writes.
    int DgnRecordVer = 420;
    int CurrentDgnFileVer = 0;
    TDesignType ConvertDesignType = dtNone;
    TDesignFileType DesignFileType = dftDGF;
    bool CreateLabelImage = false;

    // Print settings of the page, kept in the content: read and written here.
    TXQPrintSettings &PrintSettings() { return FContent.Print; }
    const TXQPrintSettings &PrintSettings() const { return FContent.Print; }

    // ---- design printing (designer/printing)
    // Run state the main window prepares (repeat by field, per-label
    // printing, orientation) and the run writes back.
    TXQDesignPrintState PrintState;
    // The merge data of the page (the main window's member table); binding
    // it also binds the page's field-bound barcodes. nullptr: none.
    TXQDataSet *DataSource() const override { return FDataSource; }
    void SetDataSource(TXQDataSet *Source);
    // The page's per-label layers: its own layer files unless another
    // source is put in their place; nullptr prints no per-label layers.
    std::unique_ptr<TXQLabelLayers> FPageLayers;
    TXQLabelLayers *LabelLayers = nullptr;
    // Records the page's labels into the preview, one page per sheet, with
    // the progress dialog shown; refusals (no data open, nothing to print)
    // come back as an Error outcome with the message to show.
    TXQPrintOutcome Print(TXQPPreview *Preview, bool isDrawSheet, bool isSinglePage, bool ApplyMargin);
    // The same run into a preview document without a window; Progress may be nullptr.
    TXQPrintOutcome Print(TXQPDocument &Document, bool isDrawSheet, bool isSinglePage, bool ApplyMargin,
                          TXQPrintProgress *Progress);
    // Sheet, outline and objects of the page as a print run reads them.
    TXQPrintJob PrintJob();

    // ---- call-backs of the objects
    void UpdateSelectedObject(TXQGraphic *obj) override;
    void ShowGrabHandles(TXQGraphic *obj) override;
    void HideGrabHandles(TXQGraphic *obj) override;
    void CurrentLabelToLabelImage() override;
    void RepaintObject(TXQGraphic *obj) override;
    void ToggleOutline(const TXQOutline &outline) override;
    QWidget *DialogOwner() override { return this; }
    QWidget *EditorParent() override { return viewport(); }
    // The window the page's messages open over: the one it sits in, or,
    // while it is read apart before a window shows it, the window it is
    // read for (the document's message owner).
    QWidget *MessageOwner();
    void SetMessageOwner(QWidget *Owner) { FMessageOwner = Owner; }
    const QVector<TXQOutline> &Overlay() const { return FGesture.Overlay(); }

    // ---- pointer and keyboard input
    void XQMouseDown(TXQGraphic *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y,
                     TObjectType ObjectType) override;
    void XQMouseMove(TXQGraphic *Sender, Qt::KeyboardModifiers Shift, int X, int Y, TObjectType ObjectType) override;
    void XQMouseUp(TXQGraphic *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y,
                   TObjectType ObjectType) override;
    void XQDblClick(TXQGraphic *Sender, TObjectType ObjectType) override;
    void GrabMouseDown(int HandlePosition, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void GrabMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void GrabMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void KeyDown(int Key, Qt::KeyboardModifiers Shift);
    // Ends the typing of any text edited in place on this page, keeping what
    // was typed: the text shows again with its handles. Presses and keys that
    // reach the page end it themselves, since the editor's own focus-out
    // never comes while the window is not the active one.
    void EndInPlaceEditing();
    void SetDesignerCursor(Qt::KeyboardModifiers Shift, int X, int Y);
    // The end point of a line drawn with Shift held: horizontal, vertical or diagonal.
    TPoint SnapLinePoint(int X, int Y) const;
    TObjectType DrawObjectType() const override { return FDrawObjectType; }
    void SetDrawObjectType(TObjectType t) override { FDrawObjectType = t; }
    bool SingleDrawMode = true;
    bool Moving() const { return FGesture.Moving(); }
    bool Sizing() const { return FGesture.Sizing(); }

    // ---- selection
    const QVector<TXQSelEntry> &SelectedObjects() const { return FSelection.Entries(); }
    void AddSelectedObject(TXQGraphic *obj);
    void AddSelectedObject(TGroupInfo *group);
    void UnselectObject(TXQGraphic *obj);
    bool IsObjectSelected(TXQGraphic *obj) const;
    QVector<TXQGraphic *> GetAllSelectedObject() const;
    void SelectAll();
    void UnselectAll();
    void ObjectSelection(TRect R, bool CrossSelect);
    bool PtInObject(TXQGraphic *&obj, int X, int Y) const;
    bool PtInSelectedArea(int X, int Y) const;
    // The grab handle (1..8) of a shown selection entry at a point; 0 when none.
    int HandleAt(int X, int Y) const;
    static TPoint HandlePoint(const TRect &handlesRect, int position)
    {
        return TXQSelection::HandlePoint(handlesRect, position);
    }
    void DeleteAll();
    void RemoveSelectedObject();

    // ---- creation and placement
    bool CreateToDesigner = false;
    TXQGraphic *CreateObject(TObjectType ot);
    TXQGraphic *AddObject(TObjectType ot, TRect rect);
    // Where a new object goes when no box was drawn for it: its kind's
    // default size with its top-left corner at viewport point At. On a page
    // showing its label the box stays on the label, cut to it where the label
    // is narrower or lower, so a new text never starts where nothing prints.
    TPageBox NewObjectBox(TObjectType ot, TPoint At) const;
    // The viewport rectangle of a page box, as AddObject takes a drawn one.
    TRect ViewportRect(const TPageBox &box) const;
    // Gives a placed object its box in exact millimetres, which whole pixels
    // only come near; a line runs along the box with its margin around it.
    void PutInBox(TXQGraphic &obj, const TPageBox &box);
    TXQGraphic *InsertImageFile(const QString &fn, int Align, long double L, long double T, long double W,
                                long double H);
    // The end of every placing: a text still typed in place ends, the new
    // object shows and becomes the whole selection, the page counts as
    // changed, and the creation is one undo step.
    void SelectPlaced(TXQGraphic *obj);
    // Frees one object of the page; it leaves its group, and a group left with
    // fewer than two members dissolves.
    void FreeObject(TXQGraphic *obj);

    // ---- groups
    TGroups &Groups() { return FContent.Groups(); }
    int MaxGroupID() const { return FContent.MaxGroupID(); }
    void BindGroup();
    void ReleaseGroup();
    // The page id for a group id of the stream being read.
    int GetUniqueGroupID(int GID) { return FContent.GetUniqueGroupID(GID); }
    void ResetGroupIDMap() { FContent.ResetGroupIDMap(); }
    TGroupInfo *FGroup = nullptr;

    // ---- arrangement
    void OBJBringToFront();
    void OBJSendToBack();
    bool ObjectLock(bool Value);
    void SelectedObjectAlign(int Gubun);
    void SetEqualToLabelSize(const QVector<TXQGraphic *> *Objects = nullptr);
    void SetPositionToLabelCenter(const QVector<TXQGraphic *> *Objects = nullptr);
    // Repaints the page and re-places the handles once the outline has been
    // re-centred. The objects themselves followed the outline when it moved,
    // so calling this again never moves them.
    void ObjResizeAdjust();
    // Moves every object with the outline, which was at (FromLeft, FromTop)
    // millimetres and is where it is now. Each keeps its label position as the
    // design file stores it, so re-centring the outline and back (a zoom step
    // and its reverse) gives the same file.
    void FollowOutline(long double FromLeft, long double FromTop);

    // ---- editing through the services
    void Undo();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard(bool isSelect);
    // The page's own undo steps and clipboard side; EditService points at it
    // unless a caller installs another.
    TXQEditService &Edits() { return *FEdits; }

    // Opens Obj's property dialog in Mode, Then run after it (the other
    // selected objects taking its settings).
    void EditProperties(TXQGraphic *Obj, int Mode, const std::function<void()> &Then = {});

    // ---- object lists (clipboard, undo, clip files, layers)
    void SaveAllObjectToStream(QIODevice &Stream);
    void SaveSelectedObjectToStream(QIODevice &Stream);
    void SaveLayerToStream(QIODevice &Stream, int Layer);
    // Places a whole object list on the page (selected when isSelect) and
    // marks the page modified; a damaged list changes nothing and answers
    // False with LastFileError saying why. Added objects (a paste, a clip
    // file) and objects Restoring to the page (an undone delete) keep the
    // page within kMaxListObjects; a restore refused for that tells the user.
    bool LoadObject(QIODevice &Stream, bool isSelect, bool Restoring = false);
    // The objects of a list, not placed; False on a damaged list.
    bool LoadObject(QIODevice &Stream, std::vector<std::unique_ptr<TXQGraphic>> &Objs);
    bool LoadFromClipFile(const QString &FileName, bool isSelect);
    // A clip file of an older version: its records follow wVer.
    bool LoadCheckOldClipFile(const QString &FileName, int wVer);
    QString LastFileError() const { return FLastFileError; }

    // ---- the page's sheet product
    // Whether the outline shows the product put on the page: as its grid
    // says (a product without labels leaves it hidden), or shown or hidden
    // whatever the grid says.
    enum class TOutlineShown : uint8_t { ByGrid, Shown, Hidden };
    // Puts a sheet product on the page in one step, the one writer of the
    // page's product and outline: the product, the outline's names, shape,
    // colours, corners and hole, the first print position back on the first
    // label, and the outline laid out where the page's size centres it,
    // turned as Product.PrinterOrientation says and, for a mixed product, on
    // part MixSlot. A hidden outline draws no label pictures. The binding
    // fields of Product are not read.
    void PutSheet(const TSheetRecord &Product, int MixSlot, TOutlineShown Shown = TOutlineShown::ByGrid);
    // Takes the product off the page: no outline, no product names, no
    // mixed parts; the rest of the product and the orientation stay. The
    // page's objects are the caller's to clear.
    void RemoveSheet();
    // Lays the page's own product out again, in its orientation and on its
    // mixed part, as a zoom or a page switch needs; a page without a product
    // is left alone.
    void LayOutOwnSheet();

    // ---- sheet record and merge-data binding
    // Landscape turns the outline a quarter: its width becomes the label's
    // height, the hole turns with it.
    int PrinterOrientation() const { return FPrinterOrientation; }
    void SetPrinterOrientation(int Value);
    // The page's binding to merge data. A page bound to the data a window
    // shows answers with that window's binding itself (its BindingSource):
    // data mode, file, members, group of the member shown and order, so the
    // two never part and nothing keeps them equal. Any other page answers
    // with what it was read with or last saved, or what its closed data left;
    // either counts as changed against what its file holds. A page is bound
    // exactly while it names its data file, whether or not the window shows
    // that file: the design file stores the data-bound form for such a page
    // and no file for any other.
    TXQDataBinding Binding() const;
    bool UsedDB() const { return FFollowsShownData || !FOwnBinding.CurrentMDBFile.isEmpty(); }
    // A page bound to merge data is one design for every member, saved as one
    // object list without per-label layers: none of its labels shows, takes or
    // gives a design of its own. Every road that copies, moves, pastes,
    // deletes or switches labels asks the page this.
    bool TakesLabelCopies() const { return !UsedDB(); }
    // The window whose shown data a bound page answers with; nullptr: none.
    void SetBindingSource(const IPageBindingSource *Source) { FBindingSource = Source; }
    // The page is bound to the data the window shows (the hand-over, a data
    // wizard, a page read with its data shown): from now on it answers with
    // the window's binding.
    void BindShownData();
    // Binds the page to data of its own, as a design file names it, which no
    // window shows; a binding without a data file binds nothing.
    void BindData(const TXQDataBinding &Binding);
    // The data closed under the page: unbound, no data file. A page that
    // named one is written without it from now on, so it counts as changed.
    void CloseData();
    // The data the window shows has changed under the page (another member,
    // another range of members): a bound page whose saved state changed with
    // it tells the window, as an edit does.
    void ShownDataChanged();
    // A save wrote the page: what it wrote of the binding becomes the page's
    // own, and the bytes it wrote are what its file holds.
    void MarkSaved();
    // The page's set-up at one moment, taken before a step the user may
    // cancel and given back whole: its product and outline, its binding, its
    // label slots with the label shown. Field by field,
    // one forgotten field would outlive the cancel.
    struct TSetUp {
        TSheetRecord Sheet;
        int MixLblNo = 1;
        // What the page answered, and what it keeps of its own.
        TXQDataBinding Binding;
        TXQDataBinding OwnBinding;
        bool FollowsShownData = false;
        TXQLabelSlots Slots;
        int CurrentLayer = 10001;
    };
    TSetUp CurrentSetUp() const;
    void PutBack(const TSetUp &State);
    QString FileLabelComp;
    QString FileLabelCode;
    // The page's sheet, outline names, orientation and binding as stored.
    TSheetRecord SheetRecord() const;
    // The same as the bytes a save writes for it.
    QByteArray StoredSheetRecord() const;
    // Takes a stored sheet record: the sheet product, the outline (shown),
    // the orientation and the binding it was stored with.
    void ApplySheetRecord(const TSheetRecord &Record);
    // Takes another page's label set-up: its product, outline names, shape,
    // outline look and visibility and its orientation. The binding stays
    // this page's own: a private page handing its fields over binds nothing.
    void TakeLabelSetUp(const TXQDesigner &From);

    // ---- per-label layers and thumbnails
    // Layer 1..10000 is the master layer shown on every label; above 10000
    // the current label's own objects.
    static constexpr int kMaxLabel = TXQLabelSlots::kMaxLabel;
    // The slots' flags, thumbnails, shown label and master switch, to read:
    // the page's operations below are their only writers.
    const TXQLabelSlots &LabelSlots() const { return FSlots; }
    // Label i's thumbnail; a null image until one is drawn. One that the
    // page has owed since its labels were redrawn all at once is drawn here,
    // when something first shows it, and kept.
    const QImage &LabelImage(int Slot);
    // The same, drawn object by object while Until has not expired, one
    // object at least: a thumbnail not finished keeps its picture so far and
    // the next object for the next call, is still owed (LabelImageDue), and
    // the slot's picture before it is what comes back meanwhile. A slot
    // written or owed again since drops what was drawn of it.
    const QImage &LabelImage(int Slot, const QDeadlineTimer &Until);
    // How many thumbnails were drawn so far in this run, of every page.
    static int LabelImagesMade();
    // Whether label i's thumbnail is owed and drawn only when shown.
    bool LabelImageDue(int Slot) const { return FSlots.Owed(Slot); }
    // The label shown (0: the master layer alone).
    int CurrentLabel() const { return FSlots.Current(); }
    // The page shows Label (0: the master layer alone): the label shown so
    // far stored first when StoreFirst (its edits kept), then Label's own
    // layer read, with the master layer as the switch says, and on a mixed
    // product the outline laid out for it; undo steps cleared. A label out of
    // range is refused and the page left as it is; False (LastFileError)
    // when a layer could not be stored or read.
    bool ShowLabel(int Label, bool StoreFirst = true);
    // The objects the page shows are Label's from now on, read from
    // nowhere: the page follows the design it shows to the label it was
    // moved or copied to. A label out of range is refused (False).
    bool FollowShownLabel(int Label);
    // Whether the master layer is shown and stored with each label.
    bool IncludeMaster() const { return FSlots.IncludeMaster(); }
    // Turns the switch: the label shown is stored under the switch it was
    // shown with and read again under the new one, so no edit is lost and
    // the page shows what the switch says. False (LastFileError) when a
    // layer could not be stored or read.
    bool SetIncludeMaster(bool Include);
    int PvSheetWidth = 210;
    int PvSheetHeight = 297;
    // The folder of the layer files (ending in a separator) and the page's
    // two-digit number that starts their names. A folder set here is one
    // the page works in without owning it.
    const QString &TempDir() const { return FLayerFiles.Dir(); }
    void SetTempDir(const QString &Dir) { FLayerFiles.SetDir(Dir); }
    const QString &DesignerIDX() const { return FLayerFiles.Idx(); }
    void SetDesignerIDX(const QString &Idx) { FLayerFiles.SetIdx(Idx); }
    QString mstrPageNo;
    // Read from an older container: its version stays the page's until saved.
    bool FbOld300Ver = false;
    bool FisOldDgnFile = false;
    bool FisOld6DgnFile = false;
    int OrgRecordVer = 0;
    // "NN_000.$$$" for the master layer, "NN_%03d.$$$" for a label. A
    // layer read from a container is kept in memory until something asks
    // for its file: this is that request, and the file exists afterwards
    // (unless it could not be written).
    QString LayerFileName(int Label) const { return FLayerFiles.FileName(Label); }
    // Gives the page a folder of its own for its layer files (ending in a
    // separator), made when a file first goes into it and removed with
    // everything in it when the page goes.
    void SetOwnTempDir(const QString &Dir) { FLayerFiles.SetOwnDir(Dir); }
    // Stores the page's objects into the layer files and sets the flags;
    // False (with LastFileError) when a layer file could not be written.
    bool CurrentLabelToTempClipFile();
    // The one question every road asks of a slot: whether it holds objects
    // of its own. The shown label (and the master layer shown with it, or
    // edited alone) by what the page holds now, every other slot by its
    // stored layer. A bound page's one design is no label's own.
    bool LabelDesigned(int Slot) const;
    // Puts the current label's layer (and the master layer when asked) on
    // the page; the modified mark stays and the undo steps are cleared. A
    // layer that cannot be read leaves CurrentLayer and the mark as they
    // were and answers False.
    bool CurrentLabelFromTempClipFile(bool isDelete, bool isMasterInclude);
    // The same, reading PastedLayer (a label copied on another page) onto
    // the current label on top of what it loads; an empty name or a missing
    // file adds nothing.
    bool CurrentLabelFromTempClipFile(bool isDelete, bool isMasterInclude, const QString &PastedLayer);
    // New objects read from label LabelIndex's layer file (preceded by the
    // master layer's when asked; 0 reads the master layer alone).
    bool ListFromTempClipFile(std::vector<std::unique_ptr<TXQGraphic>> &Objs, int LabelIndex, bool isMasterInclude);
    // Copies (or moves) a label's layer file and thumbnail; nSrc -1 is the
    // current label, copied as the page shows it. A moved shown label takes
    // the page along: it shows the target, whose objects it holds now. A
    // source without a design is passed over (True); a file copy that fails
    // leaves the target's flag, file and thumbnail as they were and answers
    // False with LastFileError.
    bool MoveLabel(int nSrc, int nTgt, bool isCopy);
    // Empties the page for a new document or sheet; layer files stay.
    void Clear();
    // Takes a label from another page: Layer, the bytes of that page's
    // layer file, becomes slot Slot's file with Thumbnail as its picture; no
    // Layer empties the slot and removes its file. The page counts as
    // changed when the slot held other bytes. False (LastFileError) when the
    // file could not be written, the slot then as it was.
    bool TakeLabel(int Slot, const std::optional<QByteArray> &Layer, const QImage &Thumbnail);
    // What another page takes of slot Slot (TakeLabel): the bytes of its
    // layer from the page's own layer store, none when the slot has no
    // design. False (LastFileError) when a designed layer cannot be read.
    bool CopyOfLabel(int Slot, std::optional<QByteArray> &Layer);
    // The slot loses its design and its thumbnail; its file stays, counted
    // nowhere. The page counts as changed when the slot had a design.
    void EmptyLabel(int Slot);
    // The labels past Count go, their layer files with them, for a product
    // with fewer labels. A page showing one of them shows label 1 after it:
    // its master layer stored first, label 1 read (undo steps cleared); a
    // bound page keeps the objects it shows, its one design. False when a
    // layer could not be stored or read.
    bool DropLabelsBeyond(int Count);
    // The page's layer files removed, its slots emptied with them, for a
    // page that goes.
    void RemoveLayerFiles();
    // CurrentLabelToLabelImage (with the objects' call-backs) owes the
    // current label's thumbnail, drawn from the page when next shown;
    // LabelToLabelImage draws another label's from its layer file.
    void LabelToLabelImage(int LabelIndex, bool IsMasterInclude);
    // Every label's thumbnail is owed: each is drawn when first shown
    // (LabelImage), so a page opened or turned draws only the labels a view
    // shows, not all of a sheet of hundreds, nor those of pages not shown.
    void AllLabelToLabelImage();
    // The thumbnail scale at which the whole sheet fits the label-page view;
    // -1 with the factor kept when no outline is shown or the sheet has no size.
    // The pixel width of the whole sheet's thumbnail area, -1 without an
    // outline; asking changes nothing.
    int LabelImageWidth() const override;
    // The thumbnail scale taken from it and kept (PrintSettings); the width,
    // or -1 with the scale left as it was.
    int CalcLabelImageFactor();
    void SetPreviewLabelSheetSize(int Width, int Height);
    // Writes one layer (Layer as SaveLayerToStream takes it) to a file
    // through a temporary file; False with LastFileError on failure.
    bool SaveLayerToClipFile(const QString &FileName, int Layer);

    // ---- page stream
    // Writes the page into a container stream: the data-bound form (one
    // object list) when UsedDB, else the sheet and one entry per layer file.
    // False (with LastFileError) when a flagged layer file cannot be read.
    bool SaveToXQStream(QIODevice &Stream);
    // Reads one page stream written at record version wVer. FromContainer:
    // a data-bound page read straight from a container, whose last 260
    // bytes are its index. Clears the flags, marks the page not modified and
    // fires AfterLoadFromFile once, whatever the result.
    bool LoadFromXQStream(QIODevice &Stream, int wVer, bool FromContainer = false);

    // ---- files
    // Reads a standalone design file of any generation into the page: the
    // oldest files, those of the previous generation and current single-page
    // files, told apart by their header text. False (LastFileError says why)
    // when the file is no design file, a newer version was declined or
    // reading failed; True with LoadWasPartial() when an older file was
    // converted only up to a record that could not be read.
    virtual bool LoadFromFile(const QString &FileName);
    // The same read from a file's bytes already in memory.
    bool LoadFromBytes(const QByteArray &Bytes);
    bool LoadWasPartial() const { return FLoadPartial; }
    // The previous generation's files and the oldest ones; both keep the
    // page as it was when the version question is declined.
    bool ConvertOld6VersionDgnFile(const QString &FileName);
    bool ConvertOldVersionDgnFile(const QString &FileName);
    // Object lists of the previous generation, placed or built as
    // LoadObject does with current lists.
    bool LoadObject6(QIODevice &Stream, bool isSelect);
    bool LoadObject6(QIODevice &Stream, std::vector<std::unique_ptr<TXQGraphic>> &Objs);
    bool Load6FromClipFile(const QString &FileName, bool isSelect);
    // One entry per label number of a converted multi-label file: whether
    // that label was saved again since.
    QVector<bool> IsNewSaved;
    // The file type the page had when an older file was converted into it.
    TDesignFileType FOrgOpenType = dftNone;
    // Renders the page (outline, objects, handles, outlines) into an image.
    QImage RenderPage();

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Mixed label n on the outline, with the landscape mapping when turned.
    void ApplyMixLabel(int n, bool turned);
    // The outline laid out from the product in an orientation; False (said
    // to the user) when the mixed part shown cannot be laid out.
    bool LayOutOutline(int Value);
    // The sheet picture of the record, the user told once why a name it
    // holds was refused.
    QImage SheetPicture(const QString &path);
    friend class TXQSheet;
    void PaintPage(QPainter &painter);
    void PaintOutline(QPainter &painter);
    void PaintHandles(QPainter &painter);
    void PaintOverlay(QPainter &painter);
    void UpdateScrollRange();
    // Rulers take the page's scroll positions and the outline's origin.
    void SyncRulerScroll();
    void SyncRulerIndents();
    void RefreshObjectBounds();
    void ReplaceAllHandles();
    TXQGraphic *ControlAt(int X, int Y) const;
    // Selection and gestures let go of what the content frees.
    void ObjectRemoving(TXQGraphic *obj) override;
    void GroupRemoving(TGroupInfo *group) override;
    void GroupDissolved(TGroupInfo *group, const TGroupInfo::Member &rest) override;
    // What a release asks of the objects and the selection.
    TXQGraphic *ApplyGesture(const TXQGestureCommand &c);
    void KeyboardMove(int dx, int dy);
    void KeyboardSize(int dx, int dy);
    TListReadOptions ListReadOptions();
    // The same for objects added to what the page holds.
    TListReadOptions AddingReadOptions();
    bool LoadObjectWith(TByteReader &Stream, bool isSelect, TDgnReadContext &ctx);
    bool LoadObjectWith(TByteReader &Stream, bool isSelect, TDgnReadContext &ctx, const TListReadOptions &options);
    // Label blocks up to end into the layer files (each list through
    // normalise), then the master and current label onto the page and every
    // thumbnail; False when a layer could not be read back. Highest: the
    // highest label number read (-1: none). Throws on a damaged block.
    bool ReadLabelBlocks(TByteReader &Stream, qint64 end,
                         const std::function<QByteArray(const QByteArray &)> &normalise, int *Highest = nullptr);
    bool LoadSinglePageFile(TByteReader &Stream);
    // After the sheet record's kind byte: the sheet record, then one list
    // (up to end) or skip bytes and label blocks up to end.
    bool ReadPageBody(TByteReader &Stream, bool layered, TDgnReadContext &ctx, qint64 end, int skip);
    // What every load of a whole file ends with: the older-file flags
    // cleared, no undo steps, not modified, AfterLoadFromFile told.
    void EndFileLoad();
    bool AskNewerVersion();
    bool ConvertOld6Bytes(const QByteArray &bytes);
    bool ConvertOldestBytes(const QByteArray &bytes);
    // The version question was answered for the bytes being read.
    bool FLoadPartial = false;

    std::unique_ptr<TXQSheet> FSheet;
    TXQSheetInfo FSheetInfo;
    TXQSelection FSelection;
    QPainterPath FClipRgn;

    int FZoom = 100;
    TRulerUnit FRulerUnit = ruMM;
    QPointer<TXQRuler> FTopRuler, FLeftRuler;
    QPointer<QWidget> FMessageOwner;
    bool FShowRuler = true;
    int FGridStepX = 2, FGridStepY = 2;
    bool FShowGrid = true, FSnapToGrid = true;
    bool FClipping = true;
    bool FShowTextBorder = true;
    TColor FTextBorderColor = 0x808080;
    int FTextBorderLength = 4;
    TColor FColor = 0x999999;
    bool FShowSheet = false;
    int FPrintDirection = 1;
    int FCurrentLayer = 10001;
    int FPrinterOrientation = 0;
    bool ReadLayerFile(const QString &FileName, int Layer);
    // Objects read from a label's layer onto Layer.
    bool ReadLayer(int Label, int Layer);
    TXQLayerFiles FLayerFiles;
    TXQLabelSlots FSlots;
    // A label's thumbnail part-drawn: its picture so far with the painter
    // still on it, the objects it draws (read from the label's layer, or the
    // page's own when it is the label shown, read again at every turn) and
    // the next of them, and what it was begun under.
    struct TThumbnailDraft {
        ~TThumbnailDraft();
        uint32_t Stamp = 0;
        bool Shown = false, IncludeMaster = false, Landscape = false;
        long double Factor = 0;
        QImage Image;
        std::unique_ptr<TCanvas> Canvas;
        std::vector<std::unique_ptr<TXQGraphic>> Read;
        int Next = 0;
    };
    std::map<int, std::unique_ptr<TThumbnailDraft>> FDrafts;
    // A thumbnail of LabelIndex begun: its sized picture with the sheet
    // under it; none when the label has no size at the view's scale.
    std::unique_ptr<TThumbnailDraft> BeginThumbnail(int LabelIndex);
    // Draws the draft's next objects of Objects while Until has not expired,
    // one at least; True once all are drawn.
    bool DrawThumbnailObjects(TThumbnailDraft &Draft, const QVector<const TXQGraphic *> &Objects,
                              const QDeadlineTimer &Until);
    // The finished picture becomes the slot's thumbnail.
    void FinishThumbnail(int LabelIndex, TThumbnailDraft &Draft);
    void DrawThumbnail(int LabelIndex, const QVector<const TXQGraphic *> &Objects);
    // Slot's owed thumbnail drawn on within Until (see LabelImage).
    void DrawOwedThumbnail(int Slot, const QDeadlineTimer &Until);
    void DrawCurrentLabelImage();
    // Whether the page holds objects of a slot it shows (the current label,
    // the master layer shown with it or edited alone); nothing for a slot it
    // does not show.
    std::optional<bool> ShownSlotHolds(int Slot) const;
    // Whether the slot has a design whose stored layer is these bytes.
    bool StoredLayerIs(int Slot, const QByteArray &Bytes) const;
    // The shown slots that hold nothing any more lose their mark and their
    // thumbnail at once, as every road that takes objects away needs: the
    // mark must never outlive the objects until the page is stored.
    void KeepShownMarks();
    TDesignType FDesignType = dtDGF;
    int FMixLblNo = 1;
    // The form byte with the sheet record (product, orientation, binding),
    // cheap enough to make at every question. Nothing when the writer
    // refuses the page's sheet (Error says why).
    std::optional<QByteArray> PageHead(QString *Error = nullptr) const;
    bool WritePageHead(QIODevice &Out, QString *Error = nullptr) const;
    bool WritePageHead(QIODevice &Out, const TSheetRecord &Record, bool Bound, QString *Error = nullptr) const;
    // Whether the head a save writes now is other than Head, or refused.
    bool HeadDiffers(const QByteArray &Head) const;
    // The last head compared (held, so its bytes stay), what it was
    // compared with and the answer.
    struct THeadAnswer {
        QByteArray Head;
        TSheetRecord Record;
        bool Bound = false;
        TDesignType Type = dtDGF;
        bool Differs = false;
    };
    mutable std::optional<THeadAnswer> FHeadAnswer;
    // What a save writes; nothing when the head is refused or a stored layer
    // cannot be read (Error says why).
    std::optional<TPageImage> MakePageImage(QString *Error = nullptr) const;
    // The stored list of a slot the page shows, as a save writes it; nothing
    // when the slot is not stored (it holds no objects).
    std::optional<QByteArray> ShownSlotList(int Slot) const;
    // The slots the page shows and the layer each is written from.
    std::vector<std::pair<int, int>> ShownSlots() const;
    // Whether what the page shows differs from Image; Keep: the answer may
    // come from and go to the kept one (Image is the page's file).
    bool ShownDiffers(const TPageImage &Image, bool Keep) const;
    // Whether the stored layer of a slot the page does not show differs from
    // Bytes; Keep as above.
    bool StoredDiffers(int Slot, const QByteArray &Bytes, bool Keep) const;
    bool Compare(const TPageImage &Image, bool Keep) const;
    // The kept answers after the file's image was made from the page.
    void KeepFileAnswers();
    // What the page's file holds; null when no file holds the page.
    std::shared_ptr<const TPageImage> FFile;
    // What the last save wrote, taken as the file's once the file is in place.
    std::shared_ptr<const TPageImage> FWritten;
    // The kept answer for the slots shown, and what it was found under.
    struct TShownKey {
        uint64_t Revision = 0;
        // Records objects kept dropped so far, of every page.
        uint64_t Dropped = 0;
        int Current = 0;
        bool IncludeMaster = false, Bound = false;
        long double OriginLeft = 0, OriginTop = 0;
        bool operator==(const TShownKey &o) const
        {
            return Revision == o.Revision && Dropped == o.Dropped && Current == o.Current &&
                   IncludeMaster == o.IncludeMaster && Bound == o.Bound && OriginLeft == o.OriginLeft &&
                   OriginTop == o.OriginTop;
        }
    };
    TShownKey ShownKey() const;
    mutable std::optional<std::pair<TShownKey, bool>> FShownAnswer;
    // For each stored layer compared with the file's: the layer's revision
    // then, and whether it differed.
    mutable std::map<int, std::pair<uint64_t, bool>> FStoredAnswers;
    // The kept answer for all labels not shown, and what it was found under.
    struct TStoredKey {
        uint64_t Files = 0;
        int Current = 0;
        bool Master = false;
        int64_t Count = 0;
        std::array<bool, kMaxLabel + 1> Designed{};
        bool operator==(const TStoredKey &o) const
        {
            return Files == o.Files && Current == o.Current && Master == o.Master && Count == o.Count &&
                   Designed == o.Designed;
        }
    };
    mutable std::optional<std::pair<TStoredKey, bool>> FStoredAnswer;
    // Once the user has paused, every object the page shows is written
    // anew, a few at a turn of the event loop, and compared with the record
    // it keeps: a road that changed an object by code, neither showing it
    // nor through a setter of its stored fields, is counted then at the
    // latest. The walk starts again whenever the object list changes.
    void VerifyKeptRecords();
    QTimer *FVerifyTimer = nullptr;
    // The selected objects drop their kept records before the next
    // comparison: something may have been done to them.
    mutable bool FSelectionRecordsDue = false;
    std::chrono::steady_clock::time_point FLastRecheck;
    int FVerifyNext = 0;
    uint64_t FVerifyRevision = 0;
    // A tell after the queued events is pending.
    bool FTellQueued = false;
    // The page is being drawn.
    bool FPainting = false;
    // What the window was last told.
    bool FToldModified = false;
    void TellWindow();
    void QueueTell();
    // Handles an input of the page's own; one that may change the design is
    // answered at once once handled.
    bool HandleInput(QEvent *event, const std::function<bool()> &Handle);
    mutable int FPixelsPerInch = 0;
    bool FPropertyEditing = false;
    TObjectType FDrawObjectType = otNone;
    Qt::KeyboardModifiers FKeys = Qt::NoModifier;

    TXQPointerGesture FGesture;
    // The page's size when its outline was last centred on a resize.
    QSize FLaidOutSize;
    QString FLastFileError;
    std::unique_ptr<TXQEditService> FEdits;
    QPointer<TXQDataSet> FDataSource;
    // The page's answer while it does not follow shown data: what it was
    // read or last saved with, or what was left when its data closed.
    TXQDataBinding FOwnBinding;
    // The page is bound to the data its BindingSource shows.
    bool FFollowsShownData = false;
    const IPageBindingSource *FBindingSource = nullptr;
};

// Turns a picture by Angle degrees about (CenterX, CenterY) (-1 for the
// middle); pixels from outside the source become white.
void RotateBitmapByAngle(const QImage &Source, QImage &Dest, int CenterX, int CenterY, long double Angle);
// A quarter turn clockwise into a picture of swapped size.
void RotateBitmap90(const QImage &Source, QImage &Dest);
