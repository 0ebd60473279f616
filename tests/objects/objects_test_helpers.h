#pragma once
// A page stand-in for design objects, and a preview page they print onto.
#include "XQDObject.h"
#include "XQDObjectFactory.h"
#include "XQDesignSurface.h"
#include "XQPCanvas.h"
#include "XQPPage.h"
#include "XQPDocument.h"
#include "XQDCustomLabel.h"
#include "text_kinds.h"
#include "TextMeasure.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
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
    TXQTableMemory tableMemory;
    TXQTableMemory &TableMemory() override { return tableMemory; }
    bool Modified() const override { return modified; }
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

// A new object of the kind from the factory, as its class.
template <class T> std::unique_ptr<T> MakeKind(TObjectType kind, FakeSurface &page)
{
    std::unique_ptr<TXQGraphic> made = CreateDesignObject(kind, &page);
    return std::unique_ptr<T>(static_cast<T *>(made.release()));
}

// The object alone on a page recorded as printing records it, without
// header or footer.
inline std::unique_ptr<TXQPDocument> Printed(TXQGraphic &obj)
{
    auto doc = std::make_unique<TXQPDocument>();
    doc->Clear();
    doc->Header()->SetVisible(false);
    doc->Footer()->SetVisible(false);
    obj.Print(*doc->Canvas(), 0, 0, 0, 0);
    return doc;
}

// A text of the kind in a face and size, aligned and laid out, in a box
// Width x 40 mm at (10, 20) mm, given its text.
inline std::unique_ptr<TXQCustomLabel> MakeLaidText(TObjectType kind, FakeSurface &page, const QString &face, int size,
                                                     long double width, TAlignment align, TTextLayout layout,
                                                     const QString &text)
{
    auto t = MakeKind<TXQCustomLabel>(kind, page);
    t->SetFontName(face);
    t->SetFontSize(size);
    t->SetObjectBounds(10, 20, width, 40);
    t->SetAlignment(align);
    t->SetLayout(layout);
    testsupport::GiveText(*t, text);
    return t;
}

// The width (mm) of a text's widest row as boxes were fitted before: the
// face at whole pixels on a 96-ppi canvas, where a box at 97 % of it still
// holds the row by the fit allowance.
inline long double EarlierFittedWidthMM(const TXQCustomLabel &t)
{
    const QFontMetricsF earlier(TextMeasureFont(t.FontName(), t.FontSize(), t.FontStyle()));
    qreal widest = 0;
    for (const QString &row : t.Rows())
        widest = std::max(widest, earlier.horizontalAdvance(ShownLetters(row)));
    return static_cast<long double>(widest * kWholePixelUnitsPerPixel) / 100;
}

// The object painted alone onto a white image with its bounds at (10, 10);
// Extra pixels of white beyond them on the right and bottom.
inline QImage RenderObject(TXQGraphic &obj, int w, int h, int Extra = 10)
{
    obj.SetObjectBounds(TRect(10, 10, 10 + w, 10 + h));
    QImage img(w + 10 + Extra, h + 10 + Extra, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    obj.PaintOn(painter);
    return img;
}

// The object painted where it stands onto a white image of w x h.
inline QImage RenderInPlace(TXQGraphic &obj, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    obj.PaintOn(painter);
    return img;
}

inline bool Dark(const QImage &img, int x, int y)
{
    return qGray(img.pixel(x, y)) < 128;
}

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

// A page of a preview document, without a window, that design objects print
// onto; tests read the recorded drawing objects back from it.
class RecordedPage {
public:
    RecordedPage() { m_document.Clear(); }
    TXQPCanvas &Canvas() { return *m_document.Canvas(); }
    const std::vector<std::unique_ptr<TXQPBaseObject>> &Objects() const
    {
        return m_document.CurrentPageObject()->Objects();
    }
    // The object recorded at, of the expected kind (nullptr when of another).
    template <class T> const T *At(size_t i) const
    {
        return i < Objects().size() ? dynamic_cast<const T *>(Objects()[i].get()) : nullptr;
    }

private:
    TXQPDocument m_document;
};
