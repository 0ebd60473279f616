#pragma once
// A page stand-in for design objects, and a print target that records calls.
#include "XQDObject.h"
#include "XQDesignSurface.h"
#include "XQDPrintTarget.h"

#include <QVector>

class FakeSurface : public TXQDesignSurface {
public:
    int zoom = 100;
    TRulerUnit unit = ruMM;
    int ppi = 96;
    int hs = 0, vs = 0;
    bool clipping = false;
    QPainterPath clip;
    Qt::KeyboardModifiers keys = Qt::NoModifier;
    TDesignType designType = dtDGF;
    TXQSheetGeometry sheet;
    TXQSheetInfo info;
    int currMix = 0;
    int modifiedWrites = 0;
    bool modified = false;
    int labelImages = 0;
    QVector<TXQGraphic *> updated;
    QVector<TXQOutline> outlines; // on the page now
    int toggles = 0;
    bool editing = false;

    int Zoom() const override { return zoom; }
    TRulerUnit RulerUnit() const override { return unit; }
    int PixelsPerInch() const override { return ppi; }
    int HorzScrollPosition() const override { return hs; }
    int VertScrollPosition() const override { return vs; }
    bool Clipping() const override { return clipping; }
    QPainterPath ClipRgn() const override { return clip; }
    bool ShowTextBorder() const override { return true; }
    TColor TextBorderColor() const override { return 0x808080; }
    int TextBorderLength() const override { return 4; }
    Qt::KeyboardModifiers KeyboardState() const override { return keys; }
    int CurrentLayer() const override { return 10001; }
    TDesignType DesignType() const override { return designType; }
    TXQSheetGeometry SheetGeometry() const override { return sheet; }
    const TXQSheetInfo &SheetInfo() const override { return info; }
    int CurrMix() const override { return currMix; }
    TXQMixLBLInfo SetOneMixLblInfo(int value) const override { return ::SetOneMixLblInfo(info.MixLBLInfo, value); }
    void SetModified(bool v) override
    {
        modified = v;
        ++modifiedWrites;
    }
    bool PropertyEditing() const override { return editing; }
    void SetPropertyEditing(bool v) override { editing = v; }
    void UpdateSelectedObject(TXQGraphic *obj) override { updated.append(obj); }
    void ShowGrabHandles(TXQGraphic *) override {}
    void HideGrabHandles(TXQGraphic *) override {}
    void CurrentLabelToLabelImage() override { ++labelImages; }
    void RepaintObject(TXQGraphic *) override {}
    void ToggleOutline(const TXQOutline &o) override
    {
        ++toggles;
        const int at = outlines.indexOf(o);
        if (at >= 0)
            outlines.remove(at);
        else
            outlines.append(o);
    }
    QWidget *DialogOwner() override { return nullptr; }
    void XQMouseDown(TXQGraphic *, Qt::MouseButton, Qt::KeyboardModifiers, int, int, TObjectType) override {}
    void XQMouseMove(TXQGraphic *, Qt::KeyboardModifiers, int, int, TObjectType) override {}
    void XQMouseUp(TXQGraphic *, Qt::MouseButton, Qt::KeyboardModifiers, int, int, TObjectType) override {}
    void XQDblClick(TXQGraphic *, TObjectType) override {}
};

// A 60 x 40 mm label at (10, 20) mm on the page with a 10 mm hole at (25, 15)
// inside it.
inline TXQSheetGeometry LabelWithHole()
{
    TXQSheetGeometry g;
    g.Left = 10;
    g.Top = 20;
    g.Width = 60;
    g.Height = 40;
    g.HoleLeft = 25;
    g.HoleTop = 15;
    g.HoleWidth = 10;
    g.HoleHeight = 10;
    return g;
}

struct PrintCall {
    enum Kind { Rectangle, RoundRect, Ellipse } kind;
    long double X, Y, X2, Y2, X3 = 0, Y3 = 0;
    TXQPMeasurement units;
    TXQPClipInfo outer, inner;
    TColor brushColor;
    TBrushStyle brushStyle;
    TColor penColor;
    long double penWidth;
};

class RecordingTarget : public TXQPrintTarget {
public:
    TBrush brush;
    TPen pen;
    long double penWidth = 0;
    QVector<PrintCall> calls;

    TBrush &Brush() override { return brush; }
    TPen &Pen() override { return pen; }
    void SetPenWidth(long double mm) override { penWidth = mm; }
    void Rectangle(long double X, long double Y, long double X2, long double Y2, TXQPMeasurement u,
                   const TXQPClipInfo &o, const TXQPClipInfo &i) override
    {
        calls.append({PrintCall::Rectangle, X, Y, X2, Y2, 0, 0, u, o, i, brush.Color(), brush.Style(), pen.Color(),
                      penWidth});
    }
    void RoundRect(long double X, long double Y, long double X2, long double Y2, long double X3, long double Y3,
                   TXQPMeasurement u, const TXQPClipInfo &o, const TXQPClipInfo &i, int) override
    {
        calls.append({PrintCall::RoundRect, X, Y, X2, Y2, X3, Y3, u, o, i, brush.Color(), brush.Style(), pen.Color(),
                      penWidth});
    }
    void Ellipse(long double X, long double Y, long double X2, long double Y2, TXQPMeasurement u,
                 const TXQPClipInfo &o, const TXQPClipInfo &i, int) override
    {
        calls.append({PrintCall::Ellipse, X, Y, X2, Y2, 0, 0, u, o, i, brush.Color(), brush.Style(), pen.Color(),
                      penWidth});
    }
};
