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

void TXQDesigner::SetTopRuler(TXQRuler *r)
{
    if (r == FTopRuler)
        return;
    FTopRuler = r;
    if (!r)
        return;
    r->SetZoom(FZoom);
    r->SetScroll(HorzScrollPosition());
    r->SetRulerUnit(FRulerUnit);
    SyncRulerIndents();
}

void TXQDesigner::SetLeftRuler(TXQRuler *r)
{
    if (r == FLeftRuler)
        return;
    FLeftRuler = r;
    if (!r)
        return;
    r->SetZoom(FZoom);
    r->SetScroll(VertScrollPosition());
    r->SetRulerUnit(FRulerUnit);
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
    // The scale counts from the outline's edges only while the outline shows.
    if (!FShowSheet)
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
    const long double f = PixelsPerInch() / 25.4L * FZoom / 100;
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
