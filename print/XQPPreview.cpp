#include "XQPPreview.h"

#include "Numbers.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

TXQPPreview::TXQPPreview(QWidget *AOwner)
    : QScrollArea(AOwner), FDocument(std::make_unique<TXQPDocument>()), FTjCHeight(FDocument->FTjCHeight),
      FTjCWidth(FDocument->FTjCWidth), ClippingEnabled(FDocument->ClippingEnabled),
      ClippingInner(FDocument->ClippingInner), ClippingOuter(FDocument->ClippingOuter),
      BackgroundPrint(FDocument->BackgroundPrint)
{
    qRegisterMetaType<TXQPUnits>("TXQPUnits");
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    TXQPDocument *d = FDocument.get();
    connect(d, &TXQPDocument::AfterPrint, this, &TXQPPreview::AfterPrint);
    connect(d, &TXQPDocument::BeforePrint, this, &TXQPPreview::BeforePrint);
    connect(d, &TXQPDocument::BeforeLoad, this, &TXQPPreview::BeforeLoad);
    connect(d, &TXQPDocument::OnCanvasChange, this, &TXQPPreview::OnCanvasChange);
    connect(d, &TXQPDocument::OnChangePrinter, this, &TXQPPreview::OnChangePrinter);
    connect(d, &TXQPDocument::OnClear, this, &TXQPPreview::OnClear);
    connect(d, &TXQPDocument::OnLoadProgess, this, &TXQPPreview::OnLoadProgess);
    connect(d, &TXQPDocument::OnSaveProgress, this, &TXQPPreview::OnSaveProgress);
    connect(d, &TXQPDocument::OnNewPage, this, &TXQPPreview::OnNewPage);
    connect(d, &TXQPDocument::OnPageChange, this, &TXQPPreview::OnPageChange);
    connect(d, &TXQPDocument::OnPageSizeChange, this, &TXQPPreview::OnPageSizeChange);
    connect(d, &TXQPDocument::OnPrintProgress, this, &TXQPPreview::OnPrintProgress);

    FPaintBox = new TXQPPageImage(this, d->Margins());
    FPaintBox->SetGutter(20);
    FPaintBox->SetOutlineColor(clBlack);
    setWidgetResizable(false);
    setWidget(FPaintBox);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    d->SetView(this, this);

    resize(297, 210);
    FZoom = 20;
    FZoomIncrement = 10;
    FMaxZoom = 100;
    FMinZoom = 10;
    d->UpdatePreview();
}

TXQPPreview::~TXQPPreview()
{
    FDocument->SetView(nullptr, nullptr);
    // The page image points at the document's margins; it goes first.
    delete takeWidget();
    FPaintBox = nullptr;
}

// ---------------------------------------------------------------- the document's view

void TXQPPreview::ShowPage(const TXQPPageMetafile &Page, bool Resize)
{
    if (Resize)
        SizePageImage(FZoom);
    FPaintBox->SetMetafile(Page);
}

void TXQPPreview::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    if (const TXQPPage *page = FDocument->CurrentPageObject(); page && page->MetaFile().IsEmpty())
        FDocument->ShowCurrentPageOnView(false);
}

int TXQPPreview::PagePixelsPerInch() const
{
    return PixelsPerInchAt(FZoom);
}

int TXQPPreview::ZoomPixelsPerInch(int z)
{
    // Rounded up, so the page never shows smaller than the zoom asks.
    return std::max(1, (ScreenPixelsPerInch() * z + 99) / 100);
}

int TXQPPreview::PixelsPerInchAt(int z) const
{
    // Up to 100 % the page's recording for the screen is shown, shrunk,
    // unless a recording of the whole page would be too large to make.
    if (z <= 100 && FDocument->ScreenPageFits())
        return ScreenPixelsPerInch();
    const int ppi = ZoomPixelsPerInch(z);
    // An enlarged page is drawn at most at the resolution that keeps it
    // within 64 M pixels (an A3 page at 400 % takes 29 M); past that the
    // view stretches these pixels.
    const long double inches = PageWidth().AsInches() * PageHeight().AsInches();
    constexpr long double kMaxPixels = 64.0L * 1024 * 1024;
    if (inches > 0 && inches * ppi * ppi > kMaxPixels)
        return std::max(std::min(ppi, ScreenPixelsPerInch()),
                        static_cast<int>(std::sqrt(static_cast<double>(kMaxPixels / inches))));
    return ppi;
}

void TXQPPreview::RenderAllPages()
{
    FDocument->RenderAllPages();
    update();
}

// ---------------------------------------------------------------- display

void TXQPPreview::SizePageImage(int z)
{
    const int ppi = ScreenPixelsPerInch();
    const int S = FPaintBox->Shadow()->Width();
    int w = S + static_cast<int>(Round(PageWidth().AsInches() * ppi * z / 100 + 40));
    int h = S + static_cast<int>(Round(PageHeight().AsInches() * ppi * z / 100 + 40));
    // A page drawn where it shows (enlarged, or too large to record whole)
    // is shown at exactly the pixels it is drawn in, inside the one-pixel
    // outline, so none is resampled; only a page too large for its pixel
    // budget is stretched.
    const int drawn = PixelsPerInchAt(z);
    if (FDocument->DrawnWhereShown(drawn) && drawn == ZoomPixelsPerInch(z)) {
        const QSize page = FDocument->PagePixelSize(drawn);
        w = S + page.width() + 2 * FPaintBox->Gutter() + 2;
        h = S + page.height() + 2 * FPaintBox->Gutter() + 2;
    }
    const QSize old = FPaintBox->size();
    FPaintBox->resize(w, h);
    // The scroll ranges follow the image at once, shown or not.
    QResizeEvent ev(FPaintBox->size(), old);
    QCoreApplication::sendEvent(FPaintBox, &ev);
}

void TXQPPreview::SetZoom(int Value)
{
    if (PreviewState() != XQPIdle)
        return;
    StateGuard guard(*FDocument, XQPZooming);
    int z = Value;
    if (z > FMaxZoom)
        z = FMaxZoom;
    if (z < FMinZoom)
        z = FMinZoom;
    if (z == FZoom)
        return;
    QScrollBar *hb = horizontalScrollBar();
    QScrollBar *vb = verticalScrollBar();
    const long double relX = hb->maximum() > 0 ? static_cast<long double>(hb->value()) / hb->maximum() : 0;
    const long double relY = vb->maximum() > 0 ? static_cast<long double>(vb->value()) / vb->maximum() : 0;
    SizePageImage(z);
    hb->setValue(static_cast<int>(Round(hb->maximum() * relX)));
    vb->setValue(static_cast<int>(Round(vb->maximum() * relY)));
    const int old = FZoom;
    const int oldPpi = PagePixelsPerInch();
    emit OnZoom(old, z);
    FZoom = z;
    if (PagePixelsPerInch() != oldPpi)
        FDocument->ShowCurrentPageOnView(false);
    FPaintBox->update();
}

void TXQPPreview::ZoomIn()
{
    SetZoom(FZoom + FZoomIncrement);
}

void TXQPPreview::ZoomOut()
{
    SetZoom(FZoom - FZoomIncrement);
}

int TXQPPreview::CalcFitWidthZoom() const
{
    return static_cast<int>(Trunc((width() - 40) / (PageWidth().AsInches() * ScreenPixelsPerInch()) * 100));
}

int TXQPPreview::CalcFitHeightZoom() const
{
    return static_cast<int>(Trunc((height() - 40) / (PageHeight().AsInches() * ScreenPixelsPerInch()) * 100));
}

void TXQPPreview::FitWidth()
{
    SetZoom(CalcFitWidthZoom() - 5);
}

void TXQPPreview::FitHeight()
{
    SetZoom(CalcFitHeightZoom());
}

void TXQPPreview::FitWholePage()
{
    SetZoom(std::min(CalcFitWidthZoom(), CalcFitHeightZoom()));
}

TXQPShadow *TXQPPreview::Shadow() const
{
    return FPaintBox->Shadow();
}

void TXQPPreview::SetShadow(TXQPShadow *s)
{
    FPaintBox->SetShadow(s);
}

// ---------------------------------------------------------------- mouse

void TXQPPreview::PageMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, TXQPUnits UX,
                                TXQPUnits UY)
{
    emit OnMouseDown(Button, Shift, X, Y);
    emit OnPageMouseDown(Button, Shift, UX, UY);
}

void TXQPPreview::PageMouseMove(Qt::KeyboardModifiers Shift, int X, int Y, TXQPUnits UX, TXQPUnits UY)
{
    emit OnMouseMove(Shift, X, Y);
    emit OnPageMouseMove(Shift, UX, UY);
}

void TXQPPreview::PageMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, TXQPUnits UX,
                              TXQPUnits UY)
{
    emit OnMouseUp(Button, Shift, X, Y);
    emit OnPageMouseUp(Button, Shift, UX, UY);
}

// ---------------------------------------------------------------- thumbnails

void TXQPPreview::SetThumbNails(QObject *t)
{
    if (FThumbNails)
        disconnect(FThumbNails, &QObject::destroyed, this, nullptr);
    FThumbNails = t;
    if (t)
        connect(t, &QObject::destroyed, this, [this] { FThumbNails = nullptr; });
}

void TXQPPreview::NotifyThumbNails(int w)
{
    if (FThumbNails)
        emit ThumbNailNotify(w);
}

void TXQPPreview::ThumbNailMessage(int wParam)
{
    if (wParam == 0)
        SetPreviewState(XQPRendering);
    else if (wParam == 1)
        SetPreviewState(XQPIdle);
}
