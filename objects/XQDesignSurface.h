#pragma once
// What a design object needs of the page it lives on. The design surface
// implements it; objects never see the surface's class, so this library does
// not depend on the designer.
#include "GdiTypes.h"
#include "XQDObjectTypes.h"
#include "XQSheetRecords.h"

#include <QPainterPath>
#include <QString>
#include <Qt>

class QWidget;
class TXQGraphic;
class TXQRecordSource;

// The label outline as the objects use it: page position, size, corner radii
// and the hole relative to the label's top-left corner, all in millimetres.
struct TXQSheetGeometry {
    long double Left = 0;
    long double Top = 0;
    long double Width = 0;
    long double Height = 0;
    long double RoundWidth = 0;
    long double RoundHeight = 0;
    long double HoleLeft = 0;
    long double HoleTop = 0;
    long double HoleWidth = 0;
    long double HoleHeight = 0;
    long double HoleRoundWidth = 0;
    long double HoleRoundHeight = 0;
};

// A move or size outline drawn over the page. Outlines behave like figures
// drawn with an inverting pen: giving the same outline a second time takes it
// away again.
struct TXQOutline {
    enum Kind : uint8_t { Rectangle, RoundRect, Ellipse, Line, Path };
    TXQOutline(Kind k = Rectangle, TRect r = TRect(), int cw = 0, int ch = 0, bool d = true,
               QPainterPath p = QPainterPath())
        : kind(k), rect(r), cornerW(cw), cornerH(ch), dotted(d), path(std::move(p))
    {
    }
    Kind kind = Rectangle;
    TRect rect;            // surface client pixels; a line runs Left,Top to Right,Bottom
    int cornerW = 0;       // corner ellipse of a RoundRect
    int cornerH = 0;
    bool dotted = true;    // move and size outlines are dotted, tool previews solid
    QPainterPath path;     // a Path outline's strokes, surface client pixels
    bool operator==(const TXQOutline &o) const
    {
        return kind == o.kind && rect == o.rect && cornerW == o.cornerW && cornerH == o.cornerH && dotted == o.dotted
               && path == o.path;
    }
};

// What the page remembers of the last table confirmed in its dialog, so the
// next new table gets that size and grid.
struct TXQTableMemory {
    long double exTableX = 0; // total width, mm
    long double extableY = 0; // total height, mm
    int nTableColCnt = 0;     // fixed columns and rows counted by its layout
    int nTableRowCnt = 0;
    int nChkRowUnit = 0; // unit codes: 0 mm, 1 inch, 2 cm
    int nChkColUnit = 0;
};

class TXQDesignSurface {
public:
    virtual ~TXQDesignSurface() = default;

    // View.
    virtual int Zoom() const = 0;
    virtual TRulerUnit RulerUnit() const = 0;
    virtual int PixelsPerInch() const = 0;
    virtual int HorzScrollPosition() const = 0;
    virtual int VertScrollPosition() const = 0;
    virtual bool Clipping() const = 0;
    // The label outline less its hole, in surface client pixels; empty when hidden.
    virtual QPainterPath ClipRgn() const = 0;
    virtual bool ShowTextBorder() const = 0;
    virtual TColor TextBorderColor() const = 0;
    virtual int TextBorderLength() const = 0;
    // The keyboard modifiers at this moment (Shift constrains corner sizing).
    virtual Qt::KeyboardModifiers KeyboardState() const = 0;

    // Document.
    virtual int CurrentLayer() const = 0;
    virtual TDesignType DesignType() const = 0;
    virtual TXQSheetGeometry SheetGeometry() const = 0;
    virtual const TXQSheetInfo &SheetInfo() const = 0;
    virtual int CurrMix() const = 0; // mnCurrMix
    virtual TXQMixLBLInfo SetOneMixLblInfo(int value) const = 0;
    virtual bool Modified() const = 0;
    virtual void SetModified(bool value) = 0;
    virtual TXQTableMemory &TableMemory() = 0;
    virtual bool PropertyEditing() const = 0;
    virtual void SetPropertyEditing(bool value) = 0;
    // The drawing tool in use, otNone for selection. A dialog cancelled while
    // its new object is being placed puts the page back to selection.
    virtual TObjectType DrawObjectType() const { return otNone; }
    virtual void SetDrawObjectType(TObjectType) {}
    // The sheet's width in label-thumbnail pixels; negative while the label
    // outline is hidden, 0 where the page does not keep one (objects then
    // work it out from their thumbnail factor).
    virtual int LabelImageWidth() const { return 0; }
    // Start folders of the file dialogs of clip-art and calendar clip-art
    // pictures; empty where the page was given none.
    virtual QString ClipArtDir() const { return QString(); }
    virtual QString CClipArtDir() const { return QString(); }
    // The merge data bound to the page; nullptr when none.
    virtual TXQRecordSource *DataSource() const { return nullptr; }
    // The page's label-repeat switch and count, which serial-number texts
    // set: printing gives every label that many copies while it is on.
    virtual bool IsFXLabelRepeat() const { return false; }
    virtual void SetFXLabelRepeat(bool) {}
    virtual int FxLabelRepeatNo() const { return 0; }
    virtual void SetFxLabelRepeatNo(int) {}

    // Call-backs.
    virtual void UpdateSelectedObject(TXQGraphic *obj) = 0;
    virtual void ShowGrabHandles(TXQGraphic *obj) = 0;
    virtual void HideGrabHandles(TXQGraphic *obj) = 0;
    virtual void CurrentLabelToLabelImage() = 0;
    virtual void RepaintObject(TXQGraphic *obj) = 0;
    virtual void ToggleOutline(const TXQOutline &outline) = 0;
    // Owner window of the objects' dialogs.
    virtual QWidget *DialogOwner() = 0;
    // The widget whose client pixels the objects' bounds are in: in-place
    // editors are its children.
    virtual QWidget *EditorParent() { return DialogOwner(); }

    // Mouse events an object received, in surface client pixels.
    virtual void XQMouseDown(TXQGraphic *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y,
                             TObjectType ObjectType) = 0;
    virtual void XQMouseMove(TXQGraphic *Sender, Qt::KeyboardModifiers Shift, int X, int Y,
                             TObjectType ObjectType) = 0;
    virtual void XQMouseUp(TXQGraphic *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y,
                           TObjectType ObjectType) = 0;
    virtual void XQDblClick(TXQGraphic *Sender, TObjectType ObjectType) = 0;
};
