#pragma once
// The paint box that shows one rendered page: a white sheet with an outline
// inside a blank gutter, the page picture stretched onto it, the margin frame
// and a drop shadow to the right and below.
#include "XQPPage.h"
#include "XQPTypes.h"

#include <QWidget>
#include <memory>

class QAbstractScrollArea;

// Mouse behaviour of the page image.
class TXQPPreviewOptions {
public:
    bool AllowPanning = true;
    bool AllowDragZoom = true;
    bool AllowMouseZoom = true;
    bool CenterOnMouseZoom = true;
    // Accepted and ignored: colour printing, no dithering.
    TXQPPrintColor PrintColor() const { return XQPColor; }
    void SetPrintColor(TXQPPrintColor) {}
    TXQPDitherType DitherType() const { return XQPNone; }
    void SetDitherType(TXQPDitherType) {}
};

// What the page image asks of the scrolling control that holds it.
class TXQPPageImageHost {
public:
    virtual ~TXQPPageImageHost() = default;
    virtual int Zoom() const = 0;
    virtual void SetZoom(int Value) = 0;
    virtual void ZoomIn() = 0;
    virtual void ZoomOut() = 0;
    virtual TPreviewState PreviewState() const = 0;
    virtual TXQPPreviewOptions &Options() = 0;
    virtual QAbstractScrollArea &ScrollView() = 0;
    // The mouse inside the paper, in page-image pixels less the gutter and in page units.
    virtual void PageMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, TXQPUnits UX,
                               TXQPUnits UY) = 0;
    virtual void PageMouseMove(Qt::KeyboardModifiers Shift, int X, int Y, TXQPUnits UX, TXQPUnits UY) = 0;
    virtual void PageMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, TXQPUnits UX,
                             TXQPUnits UY) = 0;
};

class TXQPCustomPage : public QWidget {
    Q_OBJECT
public:
    // AMargins, when given, are attached: their changes repaint this page.
    TXQPCustomPage(QWidget *AOwner, TXQPMargins *AMargins, TXQPPageImageHost *APreview = nullptr);
    ~TXQPCustomPage() override;

    int Gutter() const { return FGutter; }
    void SetGutter(int g);
    TColor OutlineColor() const { return FOutlineColor; }
    void SetOutlineColor(TColor c);
    // The shadow in use: the page's own unless another was given.
    TXQPShadow *Shadow() const { return FShadowInUse; }
    void SetShadow(TXQPShadow *s);
    TXQPMargins *Margins() const { return FMargins; }
    // Takes a copy of the page picture and repaints.
    void SetMetafile(const TXQPPageMetafile &Value);
    const TXQPPageMetafile &PageImage() const { return FPageImage; }
    // Zoom in percent used for the margin frame.
    virtual int Zoom() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Extra drawing on top of the page (a drag rectangle).
    virtual void PaintOverlay(QPainter &) {}

    int FGutter = 0;
    std::unique_ptr<TXQPShadow> FShadow;
    TXQPShadow *FShadowInUse = nullptr;
    TXQPMargins *FMargins = nullptr;
    TColor FOutlineColor = clBlack;
    TXQPPageImageHost *FPreview = nullptr;
    TXQPPageMetafile FPageImage;
};
