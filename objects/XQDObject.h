#pragma once
// The base of every design object: geometry in millimetres turned into surface
// pixels at the page's zoom and scroll, pen and brush, bookkeeping, and the
// operations through which the page hit-tests, moves, sizes, draws, prints
// and edits objects without knowing their kinds. Objects are plain objects
// owned and painted by their page; they are not widgets.
#include "GdiCanvas.h"
#include "XQDObjectTypes.h"
#include "XQDPrintLinks.h"
#include "XQDesignSurface.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <optional>

class TXQPCanvas;

class TXQGraphic {
public:
    explicit TXQGraphic(TXQDesignSurface *AOwner);
    virtual ~TXQGraphic();
    TXQGraphic(const TXQGraphic &) = delete;
    TXQGraphic &operator=(const TXQGraphic &) = delete;

    // ---- control bounds, surface client pixels
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TRect BoundsRect() const { return TRect(FLeft, FTop, FLeft + FWidth, FTop + FHeight); }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    // An object becomes a child of its page when the page places it.
    bool Parented() const { return FParented; }
    void SetParented(bool v) { FParented = v; }

    // ---- bookkeeping
    TXQDesignSurface *Designer() const { return FDesigner; }
    void SetDesigner(TXQDesignSurface *d) { FDesigner = d; }
    TXQDesignSurface *Owner() const { return FOwner; }
    TObjectType ObjectType() const { return FObjectType; }
    QString ObjectName() const { return FObjectName; }
    void SetObjectName(const QString &n) { FObjectName = n; }
    int ObjectID() const { return FObjectID; }
    void SetObjectID(int v)
    {
        FObjectID = v;
        DropKeptRecord();
    }
    int GroupID() const { return FGroupID; }
    void SetGroupID(int v)
    {
        FGroupID = v;
        DropKeptRecord();
    }
    bool Lock() const { return FLock; }
    void SetLock(bool v)
    {
        FLock = v;
        DropKeptRecord();
    }
    int Layer() const { return FLayer; }
    void SetLayer(int v)
    {
        FLayer = v;
        DropKeptRecord();
    }
    bool MatchBrushColor() const { return FMatchBrushColor; }
    void SetMatchBrushColor(bool v)
    {
        FMatchBrushColor = v;
        DropKeptRecord();
    }

    // ---- the object's stored record as a design-file writer last made it,
    // kept for the page's next comparison with its file. Every change the
    // object shows drops it (Repaint, and the setters that show nothing);
    // its page drops it too where it knows an object changed.
    struct TKeptRecord {
        QByteArray Bytes;
        long double OriginLeft = 0, OriginTop = 0;
        // Where the bytes were last found in a list compared with them, and
        // that list, held so that its bytes stay what they were.
        mutable QByteArray FoundIn;
        mutable qint64 FoundAt = -1;
    };
    const std::optional<TKeptRecord> &KeptRecord() const { return FKeptRecord; }
    void KeepRecord(TKeptRecord Record) const { FKeptRecord = std::move(Record); }
    void DropKeptRecord() const
    {
        FKeptRecord.reset();
        FKeptRecordsDropped.fetch_add(1, std::memory_order_relaxed);
    }
    // Counts every drop of every object: an answer found from kept records
    // holds while this count stays.
    static uint64_t KeptRecordsDropped() { return FKeptRecordsDropped.load(std::memory_order_relaxed); }
    TRect TopMostGroupRect() const { return FTopMostGroupRect; }
    void SetTopMostGroupRect(const TRect &r) { FTopMostGroupRect = r; }

    TPen &Pen() { return FPen; }
    TBrush &Brush() { return FBrush; }
    TFont &Font() { return FFont; }
    const TPen &Pen() const { return FPen; }
    const TBrush &Brush() const { return FBrush; }
    void SetPen(const TPen &p) { FPen.Assign(p); }
    void SetBrush(const TBrush &b) { FBrush.Assign(b); }

    // ---- geometry in the ruler unit (stored in millimetres)
    long double ObjectLeft() const { return ToUnit(FObjectLeft); }
    long double ObjectTop() const { return ToUnit(FObjectTop); }
    long double ObjectWidth() const { return ToUnit(FObjectWidth); }
    long double ObjectHeight() const { return ToUnit(FObjectHeight); }
    long double PenWidth() const { return ToUnit(FPenWidth); }
    void SetObjectLeft(long double v);
    void SetObjectTop(long double v);
    void SetObjectWidth(long double v);
    void SetObjectHeight(long double v);
    void SetPenWidth(long double v);
    // The stored millimetres, whatever the ruler unit.
    long double LeftMM() const { return FObjectLeft; }
    long double TopMM() const { return FObjectTop; }
    long double WidthMM() const { return FObjectWidth; }
    long double HeightMM() const { return FObjectHeight; }
    long double PenWidthMM() const { return FPenWidth; }
    void SetPenWidthMM(long double mm);
    // The label-relative position a design file gave the object, which the
    // millimetres above cannot always give back (see the design-file writer).
    struct TStoredOffset {
        long double Left = 0, Top = 0;
    };
    const std::optional<TStoredOffset> &StoredOffset() const { return FStoredOffset; }
    void SetStoredOffset(long double Left, long double Top)
    {
        FStoredOffset = TStoredOffset{Left, Top};
        DropKeptRecord();
    }
    void SetStoredOffset(const std::optional<TStoredOffset> &Offset)
    {
        FStoredOffset = Offset;
        DropKeptRecord();
    }

    int Zoom() const { return FZoom; }
    virtual void SetZoom(int Value);
    TRulerUnit RulerUnit() const { return FRulerUnit; }
    void SetRulerUnit(TRulerUnit u);

    int MM2Pixel(long double Value) const;
    long double Pixel2MM(int Value) const;
    int Unit2Pixel(long double Value) const;
    long double Pixel2Unit(int Value) const;

    // ---- painting: the page calls this with its painter; the object paints
    // in its own client pixels, clipped to its bounds (and to the label when
    // the page clips)
    void PaintOn(QPainter &painter);
    void Repaint();

    // ---- mouse events of the object, in its own client pixels
    void GraphicMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void GraphicMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void GraphicMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void GraphicDblClick();

    // ---- the operations the page calls
    virtual bool CheckOnMouse(int X, int Y);
    virtual void SetObjectBoundsToBounds();
    virtual void SetObjectBounds(TRect ARect);
    virtual void SetObjectBounds2(TRect ARect);
    virtual void SetObjectBounds(long double ALeft, long double ATop, long double AWidth, long double AHeight);
    virtual bool ShowPropertyEditor(int Mode);
    virtual bool ShowPropertyEditor2(TRect &rTemp, const QString &FileName);
    virtual bool ShowPropertyEditor4(const QString &FileName);
    virtual bool ShowPropertyEditor3();
    virtual bool SetProperty(TXQGraphic *obj, int cmd);
    virtual void Draw(TCanvas &Canvas, long double Factor);
    virtual void Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                       long double ClipAdjY);
    virtual TRect GetGrabHandlesRect();
    virtual void DrawObject(TRect NewRect);
    virtual void StartMoving(int x, int y);
    virtual void Moving(int x, int y);
    virtual void Moved(int x, int y);
    virtual void CancelMoving();
    virtual void CheckShiftState(int &x, int &y);
    virtual void StartSizing(int x, int y, int HandlePosition);
    virtual void Sizing(int x, int y);
    virtual void Sized(int x, int y);
    virtual void CancelSizing();
    virtual bool ObjectInRect(TRect R, bool CrossSelect);
    virtual bool SetObjectSize(int X, int Y);
    virtual void SetObjectPosition(int X, int Y);
    virtual void StartPrint();
    // The print-run link of the kinds that count serial numbers; none by default.
    virtual TXQSerialLink *SerialLink() { return nullptr; }
    virtual void SetEqualToLabelSize();
    virtual void SetPositionToLabelCenter();

    // True while a move or size outline is on the page.
    bool OutlineShown() const { return !FIsFirst; }

protected:
    // Screen drawing of the kind, in the object's client pixels.
    virtual void Paint(TCanvas &Canvas);
    // How far past its bounds the object may paint, in pixels: none but for
    // what draws whole past its box (a text's rows, as on paper).
    virtual int PaintOverhang() const { return 0; }
    // Base of every kind's Print: brush, pen and pen width into the canvas.
    void PrintTools(TXQPCanvas &Canvas);
    void StyleChanged();
    long double ToUnit(long double mm) const { return MmToRulerUnit(mm, FRulerUnit); }
    long double FromUnit(long double v) const { return RulerUnitToMm(v, FRulerUnit); }
    // The page's screen resolution; 96 before the object has a page.
    int PixelsPerInch() const;
    int HorzScroll() const;
    int VertScroll() const;
    // The sized rectangle for a pointer travel, by the handle's rules.
    TRect SizedRect(int dx, int dy) const;
    TRect CalcSizingDelta(int dx1, int dy1, int dx2, int dy2) const;
    // Turns the edge shares of a sizing start for the handle being dragged.
    void ApplyHandleShares(int HandlePosition);
    // Which part of the pointer's travel a handle uses; False for no handle.
    static bool HandleTravel(int handle, int &dx, int &dy);
    static bool IsCorner(int handle);
    void RemoveSizingRect();
    TRect MovedRect(int dx, int dy) const;
    // Moves the box's edges by whole pixels of the page, each by its own
    // travel, in millimetres: an edge that does not travel keeps its
    // millimetres bit for bit, and an edge dragged over the opposite one
    // turns the box about that edge. Margin: how far inside the box the
    // edges being dragged lie (a line's ends).
    void MoveEdges(int dLeft, int dTop, int dRight, int dBottom, long double Margin = 0);
    // Moves the box by (dx, dy) pixels and sizes it by (dw, dh) pixels, in
    // millimetres, for the pointer's moves and the arrow keys. Steps taken one
    // after another are counted from where the first of them started, so
    // steps there and back give that very place again.
    void StepBy(int dx, int dy, int dw, int dh);
    // The screen inset of the shape kinds: the drawing box inside the bounds
    // for the canvas's present pen.
    TRect ScreenInset(const TCanvas &Canvas) const;
    // The millimetre point thumbnails are drawn from: the label outline's
    // corner for dgo and dgf pages, the page's origin otherwise.
    void ThumbnailOrigin(long double &x, long double &y) const;
    // Thumbnail rectangle at Factor pixels per millimetre.
    TRect ThumbnailRect(long double Factor) const;

    TXQDesignSurface *FOwner = nullptr;
    TXQDesignSurface *FDesigner = nullptr;
    long double FObjectLeft = 0;
    long double FObjectTop = 0;
    long double FObjectWidth = 0;
    long double FObjectHeight = 0;
    long double FPenWidth = 0;
    std::optional<TStoredOffset> FStoredOffset;
    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    bool FMatchBrushColor = false;
    TObjectType FObjectType = otNone;
    QString FObjectName;
    int FZoom = 100;
    TRulerUnit FRulerUnit = ruMM;
    int _x1 = 0, _y1 = 0, _x2 = 0, _y2 = 0;
    long double _Top = 0, _Left = 0, _Bottom = 0, _Right = 0;
    bool FIsFirst = true;
    int FObjectID = 0;
    int FGroupID = 0;
    TRect FTopMostGroupRect;
    int FHandlePosition = 0;
    bool FLock = false;
    int FLayer = 0;

private:
    // Where a run of steps started and how far it has gone, in pixels at the
    // scale it was taken at; `At` is where its last step left the box, so
    // any other change of the box starts a new run.
    struct TStepRun {
        long double Left = 0, Top = 0, Width = 0, Height = 0;
        long double Scale = 0;
        int64_t dx = 0, dy = 0, dw = 0, dh = 0;
        long double AtLeft = 0, AtTop = 0, AtWidth = 0, AtHeight = 0;
    };
    std::optional<TStepRun> FStepRun;
    mutable std::optional<TKeptRecord> FKeptRecord;
    static inline std::atomic<uint64_t> FKeptRecordsDropped{0};
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    bool FVisible = false;
    bool FParented = false;
};
