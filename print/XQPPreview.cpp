#include "XQPPreview.h"
#include "XQPStateGuard.h"

#include "Numbers.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QPrinter>
#include <QPrinterInfo>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTime>
#include <algorithm>

TXQPPreview::TXQPPreview(QWidget *AOwner) : QScrollArea(AOwner)
{
    qRegisterMetaType<TXQPUnits>("TXQPUnits");
    FPreviewState = XQPCreating;
    FUpdating = true;
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    FCanvas = new TXQPCanvas(this);
    FMargins = std::make_unique<TXQPMargins>();
    FFooter = std::make_unique<TXQPFooter>(this);
    FHeader = std::make_unique<TXQPHeader>(this);
    FPaintBox = new TXQPPageImage(this, FMargins.get());
    FPaintBox->SetGutter(20);
    FPaintBox->SetOutlineColor(clBlack);
    setWidgetResizable(false);
    setWidget(FPaintBox);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);

    FPrintBorder.SetAsUnits(1200);
    FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    FPrinterTarget = std::make_unique<TXQPPrinterTarget>(*FPrinter);

    resize(297, 210);
    FOrientation = XQPPortrait;
    SetPaperSize(A4);
    FTextFileFont.SetName(QStringLiteral("Arial"));
    FTextFileFont.SetSize(12);

    FZoom = 20;
    FZoomIncrement = 10;
    FMaxZoom = 100;
    FMinZoom = 10;
    FCurrentPageNum = 1;
    FPagesPerSheet = XQPOnePage;
    FPrintCopies = 1;
    ClippingEnabled = true;
    BackgroundPrint = false;

    NewPage();
    FUpdating = false;
    FPreviewState = XQPIdle;
    UpdatePreview();
    FDrawState = dsPreview;
    FGraphicPrintMode = 0;
}

TXQPPreview::~TXQPPreview()
{
    FPages.clear();
    // The page image points at the margins; it goes before them.
    delete takeWidget();
    FPaintBox = nullptr;
}

// ---------------------------------------------------------------- tokens

QString TXQPPreview::Tokenize(const QString &AText, TXQPPage *APage)
{
    if (!AText.contains(QLatin1Char('{')))
        return AText;
    QString s = AText;
    auto replaceAll = [&s](const QString &token, const auto &value) {
        qsizetype at;
        while ((at = s.indexOf(token)) >= 0)
            s.replace(at, token.size(), value());
    };
    replaceAll(QStringLiteral("{DATE}"), [] { return QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat); });
    replaceAll(QStringLiteral("{TIME}"), [] { return QTime::currentTime().toString(QStringLiteral("hh:mm")); });
    replaceAll(QStringLiteral("{PAGE}"), [APage] { return QString::number(APage ? APage->PageNum() : 0); });
    replaceAll(QStringLiteral("{NUMPAGES}"), [this] { return QString::number(NumPages()); });
    return s;
}

QString TXQPPreview::Tokenize(const QString &text, int pageNum)
{
    return Tokenize(text, GetPageByNumber(this, pageNum));
}

// ---------------------------------------------------------------- pages

void TXQPPreview::NewPage()
{
    auto page = std::make_unique<TXQPPage>(this);
    FUpdating = true;
    // The page left behind is rendered when it is shown again (or by
    // RenderAllPages); recording a long document draws nothing.
    FPages.push_back(std::move(page));
    FPages.back()->SetPageNum(NumPages());
    SetCurrentPage(NumPages());
    emit OnNewPage();
    FUpdating = false;
}

void TXQPPreview::ClearPages()
{
    FUpdating = true;
    for (auto &page : FPages) {
        page->ClearObjects();
        emit OnCanvasChange(this);
        page.reset();
    }
    FPages.clear();
    FCurrentPage = nullptr;
    FCanvas->ResetLastObject();
    FUpdating = false;
}

void TXQPPreview::Clear()
{
    ClearPages();
    NewPage();
    UpdatePreview();
    emit OnClear();
}

void TXQPPreview::SetCurrentPage(int Value)
{
    if (Value < 1 || Value > NumPages()) {
        // The page shown stays, and so does its number.
        ShowPreviewError(this, QStringLiteral("Page is out of range."));
        return;
    }
    FCurrentPageNum = Value;
    FCurrentPage = FPages[static_cast<size_t>(Value - 1)].get();
    FCurrentPage->Draw(FCurrentPage->MetaFile(), ScreenPixelsPerInch());
    FPaintBox->SetMetafile(FCurrentPage->MetaFile());
    emit OnPageChange(Value);
}

void TXQPPreview::FirstPage()
{
    if (FCurrentPageNum < 2)
        return;
    SetCurrentPage(1);
    emit OnPageChange(FCurrentPageNum);
    NotifyThumbNails(1);
}

void TXQPPreview::PreviousPage()
{
    if (FCurrentPageNum < 2)
        return;
    SetCurrentPage(FCurrentPageNum - 1);
    emit OnPageChange(FCurrentPageNum);
    NotifyThumbNails(1);
}

void TXQPPreview::NextPage()
{
    if (FCurrentPageNum >= NumPages())
        return;
    SetCurrentPage(FCurrentPageNum + 1);
    emit OnPageChange(FCurrentPageNum);
    NotifyThumbNails(1);
}

void TXQPPreview::LastPage()
{
    if (FCurrentPageNum >= NumPages())
        return;
    SetCurrentPage(NumPages());
    emit OnPageChange(FCurrentPageNum);
    NotifyThumbNails(1);
}

void TXQPPreview::RenderAllPages()
{
    for (auto &page : FPages)
        page->Draw(page->MetaFile(), ScreenPixelsPerInch());
    if (FCurrentPage)
        FPaintBox->SetMetafile(FCurrentPage->MetaFile());
    update();
}

void TXQPPreview::LayoutPages()
{
    for (auto &page : FPages)
        page->SizeMetafile(page->MetaFile(), ScreenPixelsPerInch());
    UpdatePreview();
}

QImage TXQPPreview::RenderPageImage(int pageNum, int ppi)
{
    TXQPPage *page = GetPageByNumber(this, pageNum);
    QImage img(static_cast<int>(Round(FPageWidth.AsInches() * ppi)), static_cast<int>(Round(FPageHeight.AsInches() * ppi)),
               QImage::Format_RGB32);
    const int dpm = static_cast<int>(Round(ppi / 0.0254L));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    if (page) {
        TCanvas canvas(&img);
        page->DrawContent(canvas, ppi, TPoint(0, 0), true);
    }
    return img;
}

// ---------------------------------------------------------------- display

void TXQPPreview::SizePageImage(int z)
{
    const int ppi = ScreenPixelsPerInch();
    const int S = FPaintBox->Shadow()->Width();
    const int w = S + static_cast<int>(Round(FPageWidth.AsInches() * ppi * z / 100 + 40));
    const int h = S + static_cast<int>(Round(FPageHeight.AsInches() * ppi * z / 100 + 40));
    const QSize old = FPaintBox->size();
    FPaintBox->resize(w, h);
    // The scroll ranges follow the image at once, shown or not.
    QResizeEvent ev(FPaintBox->size(), old);
    QCoreApplication::sendEvent(FPaintBox, &ev);
}

void TXQPPreview::UpdatePreview()
{
    if (FPreviewState != XQPIdle)
        return;
    {
        StateGuard guard(*this, XQPUpdating);
        FUpdating = true;
        if (FCurrentPage) {
            FCurrentPage->Draw(FCurrentPage->MetaFile(), ScreenPixelsPerInch());
            SizePageImage(FZoom);
            FPaintBox->SetMetafile(FCurrentPage->MetaFile());
        }
    }
    NotifyThumbNails(0);
}

void TXQPPreview::SetZoom(int Value)
{
    if (FPreviewState != XQPIdle)
        return;
    StateGuard guard(*this, XQPZooming);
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
    emit OnZoom(old, z);
    FZoom = z;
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
    return static_cast<int>(Trunc((width() - 40) / (FPageWidth.AsInches() * ScreenPixelsPerInch()) * 100));
}

int TXQPPreview::CalcFitHeightZoom() const
{
    return static_cast<int>(Trunc((height() - 40) / (FPageHeight.AsInches() * ScreenPixelsPerInch()) * 100));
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

void TXQPPreview::resizeEvent(QResizeEvent *e)
{
    QScrollArea::resizeEvent(e);
}

TXQPShadow *TXQPPreview::Shadow() const
{
    return FPaintBox->Shadow();
}

void TXQPPreview::SetShadow(TXQPShadow *s)
{
    FPaintBox->SetShadow(s);
}

// ---------------------------------------------------------------- paper

void TXQPPreview::SetPaperSize(TXQPPaperSize v)
{
    switch (v) {
    case A3: SetPageSize(297, 420, XQPMillimeters); break;
    case A4: SetPageSize(210, 297, XQPMillimeters); break;
    case A5: SetPageSize(148, 210, XQPMillimeters); break;
    case A6: SetPageSize(105, 148, XQPMillimeters); break;
    case B4: SetPageSize(257, 364, XQPMillimeters); break;
    case B5: SetPageSize(176, 250, XQPMillimeters); break;
    case C5: SetPageSize(162, 229, XQPMillimeters); break;
    case Legal: SetPageSize(8.5L, 14, XQPInches); break;
    case Letter: SetPageSize(8.5L, 11, XQPInches); break;
    case Custom: SetPageSize(FTjCWidth, FTjCHeight, XQPMillimeters); break;
    }
    FPageSize = v;
}

void TXQPPreview::SetPageSize(long double AWidth, long double AHeight, TXQPMeasurement AUnits)
{
    FUpdating = true;
    if (FOrientation == XQPPortrait) {
        FPageWidth.SetAsUnits(UnitsToValue(AWidth, AUnits));
        FPageHeight.SetAsUnits(UnitsToValue(AHeight, AUnits));
    } else {
        FPageWidth.SetAsUnits(UnitsToValue(AHeight, AUnits));
        FPageHeight.SetAsUnits(UnitsToValue(AWidth, AUnits));
    }
    FPageSize = Custom;
    FUpdating = false;
    LayoutPages();
    emit OnPageSizeChange();
}

void TXQPPreview::SetOrientation(TXQPOrientation v)
{
    if (v == FOrientation)
        return;
    FOrientation = v;
    const int a = FPageWidth.AsUnits();
    const int b = FPageHeight.AsUnits();
    if (v == XQPLandscape) {
        FPageWidth.SetAsUnits(std::max(a, b));
        FPageHeight.SetAsUnits(std::min(a, b));
    } else {
        FPageWidth.SetAsUnits(std::min(a, b));
        FPageHeight.SetAsUnits(std::max(a, b));
    }
    LayoutPages();
    NotifyThumbNails(0);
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
        FPreviewState = XQPRendering;
    else if (wParam == 1)
        FPreviewState = XQPIdle;
}

// ---------------------------------------------------------------- printers

QStringList TXQPPreview::Printers() const
{
    return QPrinterInfo::availablePrinterNames();
}

int TXQPPreview::PrinterIndex() const
{
    return static_cast<int>(Printers().indexOf(FPrinter->printerName()));
}

void TXQPPreview::SetPrinterIndex(int Value)
{
    const QStringList names = Printers();
    if (Value < 0 || Value >= names.size()) {
        ShowPreviewError(this, QStringLiteral("Printer index is out of range."));
        return;
    }
    FPrinter->setPrinterName(names[Value]);
    emit OnChangePrinter();
    UpdatePreview();
}

QStringList TXQPPreview::PrinterBins()
{
    // Qt names no trays here; the list holds the paper source in use.
    static const char *const names[] = {"Upper", "Lower", "Middle", "Manual", "Envelope", "Envelope manual", "Auto",
                                        "Tractor", "Small format", "Large format", "Large capacity", "Cassette",
                                        "Form source", "Max", "Custom"};
    FBins.clear();
    const int src = static_cast<int>(FPrinter->paperSource());
    if (src >= 0 && src < static_cast<int>(sizeof names / sizeof names[0]))
        FBins << QString::fromLatin1(names[src]);
    return FBins;
}

int TXQPPreview::PrinterBinIndex() const
{
    return static_cast<int>(FPrinter->paperSource());
}

void TXQPPreview::SetPrinterBinIndex(int Value)
{
    FPrinter->setPaperSource(static_cast<QPrinter::PaperSource>(Value));
}

void TXQPPreview::SetPrintTarget(TXQPPrintTarget *target)
{
    FPrintTarget = target;
}

TXQPPrintTarget &TXQPPreview::PrintTarget()
{
    return FPrintTarget ? *FPrintTarget : *FPrinterTarget;
}

void TXQPPreview::UsePrinterPageSize()
{
    TXQPPrintTarget &t = PrintTarget();
    const int ppi = t.PixelsPerInch();
    if (ppi <= 0)
        return;
    const int a = static_cast<int>(Round(static_cast<long double>(t.PhysicalWidth()) / ppi * 2540));
    const int b = static_cast<int>(Round(static_cast<long double>(t.PhysicalHeight()) / ppi * 2540));
    // The paper as it stands upright; SetPageSize turns it for landscape.
    SetPageSize(std::min(a, b), std::max(a, b), XQPUnits);
    UpdatePreview();
}
