#include "XQPPrint.h"

#include "Numbers.h"
#include "XQPPreview.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

// ---------------------------------------------------------------- printer

TXQPPrinterTarget::TXQPPrinterTarget(QPrinter &printer) : m_printer(printer) {}

TXQPPrinterTarget::~TXQPPrinterTarget()
{
    if (m_canvas)
        Abort();
}

int TXQPPrinterTarget::PixelsPerInch() const
{
    return m_printer.resolution();
}

int TXQPPrinterTarget::OffsetX() const
{
    return GetPrinterOffsetX(m_printer);
}

int TXQPPrinterTarget::OffsetY() const
{
    return GetPrinterOffsetY(m_printer);
}

int TXQPPrinterTarget::PhysicalWidth() const
{
    return GetPrinterPhysicalWidth(m_printer);
}

int TXQPPrinterTarget::PhysicalHeight() const
{
    return GetPrinterPhysicalHeight(m_printer);
}

bool TXQPPrinterTarget::Landscape() const
{
    return m_printer.pageLayout().orientation() == QPageLayout::Landscape;
}

void TXQPPrinterTarget::SetLandscape(bool on)
{
    m_printer.setPageOrientation(on ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TXQPPrinterTarget::SetTitle(const QString &title)
{
    m_printer.setDocName(title);
}

bool TXQPPrinterTarget::BeginDoc()
{
    m_canvas = std::make_unique<TCanvas>(&m_printer);
    if (!m_canvas->Painter().isActive()) {
        m_canvas.reset();
        return false;
    }
    return true;
}

bool TXQPPrinterTarget::NewPage()
{
    return m_canvas && m_printer.newPage();
}

bool TXQPPrinterTarget::EndDoc()
{
    if (!m_canvas)
        return false;
    const bool ok = m_canvas->Painter().end();
    m_canvas.reset();
    return ok;
}

void TXQPPrinterTarget::Abort()
{
    if (!m_canvas)
        return;
    m_printer.abort();
    if (m_canvas->Painter().isActive())
        m_canvas->Painter().end();
    m_canvas.reset();
}

TXQPPdfTarget::TXQPPdfTarget(const QString &fileName, long double widthMm, long double heightMm, int ppi,
                             long double marginMm)
    : TXQPPrinterTarget(*new QPrinter(QPrinter::HighResolution))
{
    m_own.reset(&Printer());
    QPrinter &p = Printer();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(fileName);
    p.setResolution(ppi);
    p.setFullPage(false);
    const QPageSize size(QSizeF(static_cast<double>(widthMm), static_cast<double>(heightMm)), QPageSize::Millimeter);
    const double m = static_cast<double>(marginMm);
    p.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(m, m, m, m), QPageLayout::Millimeter));
}

TXQPPdfTarget::~TXQPPdfTarget()
{
    if (Printing())
        Abort();
}

// ---------------------------------------------------------------- pages in memory

TXQPImageTarget::TXQPImageTarget(int paperWidth, int paperHeight, int ppi, int offsetX, int offsetY)
    : m_w(paperWidth), m_h(paperHeight), m_ppi(ppi), m_offX(offsetX), m_offY(offsetY)
{
}

TXQPImageTarget::~TXQPImageTarget() = default;

void TXQPImageTarget::StartPage()
{
    QImage img(PhysicalWidth() - 2 * OffsetX(), PhysicalHeight() - 2 * OffsetY(), QImage::Format_RGB32);
    const int dpm = static_cast<int>(Round(m_ppi / 0.0254L));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    m_current = img;
    m_canvas = std::make_unique<TCanvas>(&m_current);
}

void TXQPImageTarget::FinishPage()
{
    m_canvas.reset();
    m_pages.push_back(m_current);
    m_current = QImage();
}

bool TXQPImageTarget::BeginDoc()
{
    if (m_canvas || FailBegin)
        return false;
    ++m_jobs;
    m_jobStart = static_cast<int>(m_pages.size());
    m_newPages = 0;
    StartPage();
    return true;
}

bool TXQPImageTarget::NewPage()
{
    if (!m_canvas)
        return false;
    ++m_newPages;
    if (FailNewPage && m_newPages == FailNewPage)
        return false;
    FinishPage();
    StartPage();
    return true;
}

bool TXQPImageTarget::EndDoc()
{
    if (!m_canvas)
        return false;
    FinishPage();
    return true;
}

void TXQPImageTarget::Abort()
{
    if (!m_canvas)
        return;
    m_canvas.reset();
    m_current = QImage();
    m_pages.resize(m_jobStart);
    ++m_aborts;
}

// ---------------------------------------------------------------- preview printing

bool TXQPPreview::CheckRange(int AStartPage, int AEndPage)
{
    if (AStartPage < 1 || AEndPage > NumPages() || AStartPage > AEndPage) {
        ShowPreviewError(this, QStringLiteral("Page is out of range."));
        return false;
    }
    return true;
}

void TXQPPreview::PrintPageDirect(TXQPPage &Page)
{
    TXQPPrintTarget &t = PrintTarget();
    TCanvas &canvas = t.Canvas();
    if (canvas.HasClip())
        canvas.SelectClipNone();
    Page.DrawContent(canvas, t.PixelsPerInch(), TPoint(t.OffsetX(), t.OffsetY()), BackgroundPrint);
}

void TXQPPreview::TogglePrinterOrientation()
{
    TXQPPrintTarget &t = PrintTarget();
    t.SetLandscape(!t.Landscape());
}

bool TXQPPreview::DirectPrint()
{
    return DirectPrintRange(1, NumPages());
}

bool TXQPPreview::DirectPrintRange(int AStartPage, int AEndPage)
{
    return RunPrintJob(true, AStartPage, AEndPage);
}

bool TXQPPreview::Print()
{
    return PrintRange(1, NumPages());
}

bool TXQPPreview::PrintCurrentPage()
{
    return PrintRange(FCurrentPageNum, FCurrentPageNum);
}

bool TXQPPreview::PrintRange(int AStartPage, int AEndPage)
{
    return RunPrintJob(false, AStartPage, AEndPage);
}

bool TXQPPreview::RunPrintJob(bool direct, int AStartPage, int AEndPage)
{
    if (!CheckRange(AStartPage, AEndPage))
        return false;
    TXQPPrintTarget &t = PrintTarget();
    const int perSheet = direct ? 1 : FPagesPerSheet == XQPTwoPage ? 2 : FPagesPerSheet == XQPFourPage ? 4 : 1;
    const bool turned = perSheet == 2;

    emit BeforePrint();
    t.SetLandscape(FOrientation == XQPLandscape);
    if (turned)
        TogglePrinterOrientation();
    t.SetTitle(FPrintTitle);
    FDrawState = direct ? dsDirectPrint : dsPrint;

    // However the run ends, the draw state and the printer's orientation are
    // put back and AfterPrint is fired.
    struct Restore {
        TXQPPreview &p;
        bool turned;
        ~Restore()
        {
            p.SetDrawState(dsPreview);
            if (turned)
                p.TogglePrinterOrientation();
            emit p.AfterPrint();
        }
    } restore{*this, turned};

    if (!t.BeginDoc())
        return false;
    const int copies = std::max(FPrintCopies, 0);
    const int total = (AEndPage - AStartPage + 1) * copies;
    int count = 0;
    try {
        for (int copy = 1; copy <= copies; ++copy) {
            for (int j = AStartPage; j <= AEndPage; ++j) {
                TXQPPage &page = *FPages[static_cast<size_t>(j - 1)];
                bool newSheet = j < AEndPage;
                if (direct) {
                    PrintPageDirect(page);
                } else if (perSheet == 1) {
                    page.PrintMetafile(0, 1);
                } else if (perSheet == 2) {
                    page.PrintMetafile(count % 2 + 1, 2);
                    newSheet = newSheet && count % 2 == 1;
                } else {
                    page.PrintMetafile(count % 4 + 3, 4);
                    newSheet = newSheet && count % 4 == 3;
                }
                if (newSheet && !t.NewPage()) {
                    t.Abort();
                    return false;
                }
                ++count;
                emit OnPrintProgress(count, total);
            }
            if (copy < copies && !t.NewPage()) {
                t.Abort();
                return false;
            }
        }
    } catch (...) {
        t.Abort();
        throw;
    }
    return t.EndDoc();
}
