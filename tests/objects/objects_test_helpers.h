#pragma once
// A page stand-in for design objects, and a preview page they print onto.
#include "XQDObject.h"
#include "XQDesignSurface.h"
#include "XQPCanvas.h"
#include "XQPPage.h"
#include "XQPPreview.h"

#include <QVector>
#include <memory>
#include <vector>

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

// A preview page that design objects print onto; tests read the recorded
// drawing objects back from it.
class RecordedPage {
public:
    RecordedPage() { m_preview.Clear(); }
    TXQPCanvas &Canvas() { return *m_preview.Canvas(); }
    const std::vector<std::unique_ptr<TXQPBaseObject>> &Objects() const
    {
        return m_preview.CurrentPageObject()->Objects();
    }
    // The object recorded at, of the expected kind (nullptr when of another).
    template <class T> const T *At(size_t i) const
    {
        return i < Objects().size() ? dynamic_cast<const T *>(Objects()[i].get()) : nullptr;
    }

private:
    TXQPPreview m_preview;
};
