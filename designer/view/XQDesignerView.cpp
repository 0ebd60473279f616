// The page's rulers: kept at the page's zoom, unit and scroll positions, with
// their origin at the outline's edges and their markers at the pointer.
#include "XQDRuler.h"
#include "XQDesigner.h"

#include <QScrollBar>
#include <QWheelEvent>

namespace {
// Pixels the page scrolls for one notch of the wheel.
constexpr int WheelStep = 20;
} // namespace

namespace {
// Stores a ruler and brings it to the page's zoom, scroll position and unit,
// each only where it differs. False when nothing changed.
bool AttachRuler(QPointer<TXQRuler> &slot, TXQRuler *r, int zoom, int scroll, TRulerUnit unit)
{
    if (r == slot)
        return false;
    slot = r;
    if (r) {
        r->SetZoom(zoom);
        r->SetScroll(scroll);
        r->SetRulerUnit(unit);
    }
    return r != nullptr;
}
} // namespace

void TXQDesigner::SetTopRuler(TXQRuler *r)
{
    if (AttachRuler(FTopRuler, r, FZoom, HorzScrollPosition(), FRulerUnit))
        SyncRulerIndents();
}

void TXQDesigner::SetLeftRuler(TXQRuler *r)
{
    if (AttachRuler(FLeftRuler, r, FZoom, VertScrollPosition(), FRulerUnit))
        SyncRulerIndents();
}

void TXQDesigner::SetShowRuler(bool v)
{
    if (v != FShowRuler) {
        FShowRuler = v;
        for (TXQRuler *r : {FTopRuler.data(), FLeftRuler.data()})
            if (r)
                r->setVisible(v);
    }
    viewport()->update();
}

void TXQDesigner::SyncRulerScroll()
{
    if (FTopRuler)
        FTopRuler->SetScroll(HorzScrollPosition());
    if (FLeftRuler)
        FLeftRuler->SetScroll(VertScrollPosition());
}

void TXQDesigner::SyncRulerIndents()
{
    // The scale counts from the outline's edges whenever the outline shows,
    // however the page came by it: chosen for a new design or read from a file.
    if (!FSheet->Visible())
        return;
    const QRect box = FSheet->PaintBoxRect();
    if (FTopRuler)
        FTopRuler->SetIndent(box.left());
    if (FLeftRuler)
        FLeftRuler->SetIndent(box.top());
}

void TXQDesigner::SetMousePosition(int X, int Y)
{
    if (FTopRuler)
        FTopRuler->SetMousePosition(X);
    if (FLeftRuler)
        FLeftRuler->SetMousePosition(Y);
    if (!SetRulerPosition)
        return;
    const long double f = ZoomedPixelsPerMm(PixelsPerInch(), FZoom);
    SetRulerPosition(this, (X + HorzScrollPosition()) / f, (Y + VertScrollPosition()) / f);
}

void TXQDesigner::wheelEvent(QWheelEvent *event)
{
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0) {
        event->ignore();
        return;
    }
    // Moving the scroll bar scrolls the page, and with it the rulers.
    verticalScrollBar()->setValue(VertScrollPosition() - notches * WheelStep);
    event->accept();
}
