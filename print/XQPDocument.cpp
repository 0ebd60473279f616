#include "XQPDocument.h"

#include "PrintTokens.h"

#include "Numbers.h"

#include <QPrinter>
#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <utility>
#include <cmath>

TXQPDocument::TXQPDocument()
{
    FPreviewState = XQPCreating;
    FUpdating = true;
    FCanvas = std::make_unique<TXQPCanvas>(this);
    FMargins = std::make_unique<TXQPMargins>();
    FFooter = std::make_unique<TXQPFooter>(this);
    FHeader = std::make_unique<TXQPHeader>(this);
    FPrintBorder.SetAsUnits(1200);
    FOrientation = XQPPortrait;
    SetPaperSize(A4);
    FTextFileFont.SetName(QStringLiteral("Arial"));
    FTextFileFont.SetSize(12);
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

TXQPDocument::~TXQPDocument()
{
    FPages.clear();
}

void TXQPDocument::SetView(TXQPDocumentView *View, QObject *Owner)
{
    FView = View;
    FOwner = Owner;
}

TXQPShadow *TXQPDocument::Shadow()
{
    return FView ? FView->Shadow() : &FShadow;
}

void TXQPDocument::NotifyThumbNails(int w)
{
    if (FView)
        FView->NotifyThumbNails(w);
}

namespace {

int g_screenPagesDrawn = 0;

void DrawForScreen(TXQPPage &page)
{
    page.Draw(page.MetaFile(), ScreenPixelsPerInch());
    ++g_screenPagesDrawn;
}

} // namespace

int ScreenPagesDrawn()
{
    return g_screenPagesDrawn;
}

void TXQPDocument::ShowCurrentPage(bool resize)
{
    // No view shows the page, or a print run records it for the printer: a
    // drawing for the screen would be made for nothing. The picture it had
    // is stale; it is drawn when a view asks for it.
    if (!FView || FStream.armed) {
        FCurrentPage->MetaFile().Clear();
        return;
    }
    // A view that draws the page where it shows it, at its own resolution,
    // needs no recording for the screen's. It is made when the view comes
    // back to the screen's.
    if (DrawnWhereShown(FView->PagePixelsPerInch()))
        FCurrentPage->MetaFile().Clear();
    else
        DrawForScreen(*FCurrentPage);
    ShowCurrentPageOnView(resize);
}

namespace {

// An enlarged page drawn where the view shows it, and kept: each part the
// view's painter leaves unclipped is drawn once, in whole tiles, so a scroll
// draws the strip it uncovers and an expose draws nothing.
class TEnlargedPage : public TXQPPictureSource {
public:
    using Draw = std::function<void(QImage &into, QPoint at)>;
    TEnlargedPage(Draw draw, std::weak_ptr<const bool> alive) : m_draw(std::move(draw)), m_alive(std::move(alive)) {}
    void Paint(QPainter &painter, const QRect &box) const override
    {
        // The page went with its document's pages.
        if (m_alive.expired())
            return;
        QRect want = box;
        if (painter.hasClipping())
            want &= painter.clipBoundingRect().toAlignedRect();
        if (want.isEmpty())
            return;
        // Tiles of a few hundred pixels: a scroll of a few pixels draws its
        // strip's objects once for the next scrolls too. Each tile is an
        // image of its own: rows of one image as wide as the page would
        // spread a small part over much memory.
        constexpr int kTile = 256;
        const int c0 = want.left() / kTile, c1 = want.right() / kTile;
        const int r0 = want.top() / kTile, r1 = want.bottom() / kTile;
        auto tileRect = [&box](int c, int r) { return QRect(c * kTile, r * kTile, kTile, kTile) & box; };
        QRect missing;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                if (!m_tiles.count({c, r}))
                    missing |= tileRect(c, r);
        if (!missing.isEmpty()) {
            // The missing tiles drawn at once: each object is drawn once.
            QImage part(missing.size(), QImage::Format_RGB32);
            m_draw(part, missing.topLeft());
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c)
                    if (!m_tiles.count({c, r}))
                        m_tiles.emplace(std::make_pair(c, r), part.copy(tileRect(c, r).translated(-missing.topLeft())));
        }
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                painter.drawImage(tileRect(c, r).topLeft(), m_tiles.at({c, r}));
    }
    bool PaintsInsideBox() const override { return true; }

private:
    Draw m_draw;
    std::weak_ptr<const bool> m_alive;
    mutable std::map<std::pair<int, int>, QImage> m_tiles;
};

} // namespace

void TXQPDocument::ShowCurrentPageOnView(bool resize)
{
    if (!FView || !FCurrentPage)
        return;
    const int ppi = FView->PagePixelsPerInch();
    if (!DrawnWhereShown(ppi)) {
        if (FCurrentPage->MetaFile().IsEmpty())
            DrawForScreen(*FCurrentPage);
        FView->ShowPage(FCurrentPage->MetaFile(), resize);
        return;
    }
    TXQPPageMetafile enlarged;
    const QSize size = PagePixelSize(ppi);
    enlarged.SetSize(size.width(), size.height(), ppi);
    TXQPPage *page = FCurrentPage;
    enlarged.SetSource(std::make_shared<TEnlargedPage>(
        [this, page, ppi](QImage &into, QPoint at) { DrawPagePart(into, page, ppi, at); }, FPagesAlive));
    FView->ShowPage(enlarged, resize);
}

// ---------------------------------------------------------------- tokens

QString TXQPDocument::Tokenize(const QString &AText, TXQPPage *APage)
{
    return FillPrintTokens(AText, [APage] { return APage ? APage->PageNum() : 0; }, [this] { return NumPages(); });
}

QString TXQPDocument::Tokenize(const QString &text, int pageNum)
{
    return Tokenize(text, GetPageByNumber(this, pageNum));
}

// ---------------------------------------------------------------- pages

void TXQPDocument::NewPage()
{
    // In a streamed print every page recorded so far is complete now.
    StreamFinishedPages();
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

void TXQPDocument::ClearPages()
{
    FUpdating = true;
    for (auto &page : FPages) {
        page->ClearObjects();
        emit OnCanvasChange(Owner());
        page.reset();
    }
    FPages.clear();
    FPagesAlive = std::make_shared<const bool>(true);
    FLive.clear();
    FStore.Reset();
    FStream.printed = 0;
    FCurrentPage = nullptr;
    FCanvas->ResetLastObject();
    FUpdating = false;
}

void TXQPDocument::Clear()
{
    ClearPages();
    NewPage();
    UpdatePreview();
    emit OnClear();
}

void TXQPDocument::SetCurrentPage(int Value)
{
    if (Value < 1 || Value > NumPages()) {
        // The page shown stays, and so does its number.
        ShowPreviewError(Owner(), QStringLiteral("Page is out of range."));
        return;
    }
    FCurrentPageNum = Value;
    FCurrentPage = FPages[static_cast<size_t>(Value - 1)].get();
    KeepLive(FCurrentPage);
    // A print run's pages are drawn for the job alone; the view catches up
    // when the run ends.
    if (!FStream.armed)
        ShowCurrentPage(false);
    emit OnPageChange(Value);
}

void TXQPDocument::PageRestored(TXQPPage &Page)
{
    KeepLive(&Page);
}

void TXQPDocument::KeepLive(TXQPPage *page)
{
    FLive.erase(std::remove(FLive.begin(), FLive.end(), page), FLive.end());
    FLive.push_back(page);
    while (FLive.size() > kLivePages + 1) {
        const auto oldest = std::find_if(FLive.begin(), FLive.end(),
                                         [this, page](TXQPPage *p) { return p != FCurrentPage && p != page; });
        if (oldest == FLive.end())
            return;
        TXQPPage *parked = *oldest;
        // The canvas's last object goes with its page.
        if (const TXQPBaseObject *last = FCanvas->LastObject())
            for (const auto &obj : parked->Objects())
                if (obj.get() == last)
                    FCanvas->ResetLastObject();
        if (!parked->Park(FStore))
            return; // no store: pages stay in memory
        FLive.erase(oldest);
    }
}

void TXQPDocument::FirstPage()
{
    if (FCurrentPageNum < 2)
        return;
    SetCurrentPage(1);
    emit OnPageChange(FCurrentPageNum);
    NotifyThumbNails(1);
}

void TXQPDocument::PreviousPage()
{
    if (FCurrentPageNum < 2)
        return;
    SetCurrentPage(FCurrentPageNum - 1);
    emit OnPageChange(FCurrentPageNum);
    NotifyThumbNails(1);
}

void TXQPDocument::NextPage()
{
    if (FCurrentPageNum >= NumPages())
        return;
    SetCurrentPage(FCurrentPageNum + 1);
    emit OnPageChange(FCurrentPageNum);
    NotifyThumbNails(1);
}

void TXQPDocument::LastPage()
{
    if (FCurrentPageNum >= NumPages())
        return;
    SetCurrentPage(NumPages());
    emit OnPageChange(FCurrentPageNum);
    NotifyThumbNails(1);
}

void TXQPDocument::RenderAllPages()
{
    for (auto &page : FPages)
        DrawForScreen(*page);
    ShowCurrentPageOnView(false);
}

void TXQPDocument::LayoutPages()
{
    for (auto &page : FPages)
        page->SizeMetafile(page->MetaFile(), ScreenPixelsPerInch());
    UpdatePreview();
}

void TXQPDocument::UpdatePreview()
{
    if (FPreviewState != XQPIdle)
        return;
    {
        StateGuard guard(*this, XQPUpdating);
        FUpdating = true;
        if (FCurrentPage)
            ShowCurrentPage(true);
    }
    NotifyThumbNails(0);
}

QImage TXQPDocument::RenderPageImage(int pageNum, int ppi)
{
    return PagePixels(GetPageByNumber(this, pageNum), ppi);
}

QSize TXQPDocument::PagePixelSize(int ppi) const
{
    return QSize(static_cast<int>(Round(FPageWidth.AsInches() * ppi)), static_cast<int>(Round(FPageHeight.AsInches() * ppi)));
}

bool TXQPDocument::ScreenPageFits() const
{
    const long double inches = FPageWidth.AsInches() * FPageHeight.AsInches();
    const long double ppi = ScreenPixelsPerInch();
    return inches * ppi * ppi <= kScreenPagePixels;
}

bool TXQPDocument::DrawnWhereShown(int ppi) const
{
    return ppi != ScreenPixelsPerInch() || !ScreenPageFits();
}

QImage TXQPDocument::PagePixels(TXQPPage *page, int ppi)
{
    QImage img(PagePixelSize(ppi), QImage::Format_RGB32);
    DrawPagePart(img, page, ppi, QPoint(0, 0));
    return img;
}

void TXQPDocument::DrawPagePart(QImage &into, TXQPPage *page, int ppi, QPoint at)
{
    // The canvas measures what the objects size by their device (table
    // lines, text rows) at the resolution the page is drawn at.
    const int dpm = static_cast<int>(Round(ppi / 0.0254L));
    into.setDotsPerMeterX(dpm);
    into.setDotsPerMeterY(dpm);
    into.fill(Qt::white);
    if (page) {
        TCanvas canvas(&into);
        page->DrawContent(canvas, ppi, TPoint(at.x(), at.y()), true);
    }
}

// ---------------------------------------------------------------- paper

void TXQPDocument::SetPaperSize(TXQPPaperSize v)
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

void TXQPDocument::SetPageSize(long double AWidth, long double AHeight, TXQPMeasurement AUnits)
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

void TXQPDocument::SetOrientation(TXQPOrientation v)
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

// ---------------------------------------------------------------- printers

QStringList TXQPDocument::Printers() const
{
    return PrinterNames();
}

int TXQPDocument::PrinterIndex() const
{
    return static_cast<int>(Printers().indexOf(OwnPrinter().printerName()));
}

void TXQPDocument::SetPrinterIndex(int Value)
{
    const QStringList names = Printers();
    if (Value < 0 || Value >= names.size()) {
        ShowPreviewError(Owner(), QStringLiteral("Printer index is out of range."));
        return;
    }
    OwnPrinter().setPrinterName(names[Value]);
    emit OnChangePrinter();
    UpdatePreview();
}

QStringList TXQPDocument::PrinterBins()
{
    // Qt names no trays here; the list holds the paper source in use.
    static const char *const names[] = {"Upper", "Lower", "Middle", "Manual", "Envelope", "Envelope manual", "Auto",
                                        "Tractor", "Small format", "Large format", "Large capacity", "Cassette",
                                        "Form source", "Max", "Custom"};
    FBins.clear();
    const int src = static_cast<int>(OwnPrinter().paperSource());
    if (src >= 0 && src < static_cast<int>(sizeof names / sizeof names[0]))
        FBins << QString::fromLatin1(names[src]);
    return FBins;
}

int TXQPDocument::PrinterBinIndex() const
{
    return static_cast<int>(OwnPrinter().paperSource());
}

void TXQPDocument::SetPrinterBinIndex(int Value)
{
    OwnPrinter().setPaperSource(static_cast<QPrinter::PaperSource>(Value));
}

QPrinter &TXQPDocument::OwnPrinter() const
{
    // The system's printer is set up when it is first asked for: a document
    // printed into a target of its own, or never printed, needs none.
    if (!FPrinter) {
        FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        FPrinterTarget = std::make_unique<TXQPPrinterTarget>(*FPrinter);
    }
    return *FPrinter;
}

TXQPPrintTarget &TXQPDocument::PrintTarget()
{
    if (FPrintTarget)
        return *FPrintTarget;
    OwnPrinter();
    return *FPrinterTarget;
}

int TXQPDocument::PrintPixelsPerInch() const
{
    if (FPrintTarget)
        return FPrintTarget->PixelsPerInch();
    return FPrinterTarget ? FPrinterTarget->PixelsPerInch() : 0;
}

void TXQPDocument::UsePrinterPageSize()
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
