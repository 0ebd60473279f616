#pragma once
// The paint box that shows one rendered page: a white sheet with an outline
// inside a blank gutter, the page picture stretched onto it, the margin frame
// and a drop shadow to the right and below.
#include "XQPPage.h"
#include "XQPTypes.h"

#include <QWidget>
#include <memory>

class TXQPPreview;

class TXQPCustomPage : public QWidget {
    Q_OBJECT
public:
    // AMargins, when given, are attached: their changes repaint this page.
    TXQPCustomPage(QWidget *AOwner, TXQPMargins *AMargins, TXQPPreview *APreview = nullptr);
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
    TXQPPreview *FPreview = nullptr;
    TXQPPageMetafile FPageImage;
};
