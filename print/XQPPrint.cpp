/*
 * Gives print jobs a common set of calls over two outputs, a QPrinter (with a PDF variant) and
 * images kept in memory, and adds routines for printer metrics, printer lists and error messages.
 * A job starts with BeginDoc, calls NewPage between pages and finishes with EndDoc or Abort. Each
 * target holds a canvas while its job is open, and the calls test that canvas to see whether there
 * is a job. The printer source and the chosen printer name are shared by the whole process.
 */
#include "XQPPrint.h"

#include "ModalRunner.h"
#include "Numbers.h"

#include <QPageLayout>
#include <QPageSize>
#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

// ---------------------------------------------------------------- printer

TXQPPrinterTarget::TXQPPrinterTarget(QPrinter &printer) : m_printer(printer) {}

TXQPPrinterTarget::~TXQPPrinterTarget()
{
    // A job still open is aborted rather than finished. The printer is held by reference and must
    // still exist at this point.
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
    // Creating the canvas starts painting on the printer. A printer that cannot start shows up as
    // an inactive painter; the canvas is then dropped, so later calls see no open job.
    m_canvas = std::make_unique<TCanvas>(&m_printer);
    if (!m_canvas->Painter().isActive()) {
        m_canvas.reset();
        return false;
    }
    return true;
}

bool TXQPPrinterTarget::NewPage()
{
    // The same canvas carries on across pages here, whereas TXQPImageTarget makes a new one for
    // each page.
    return m_canvas && m_printer.newPage();
}

bool TXQPPrinterTarget::EndDoc()
{
    if (!m_canvas)
        return false;
    // The painter is ended explicitly to get its result, which destroying the canvas would lose.
    const bool ok = m_canvas->Painter().end();
    m_canvas.reset();
    return ok;
}

void TXQPPrinterTarget::Abort()
{
    if (!m_canvas)
        return;
    // The abort comes before the painter is ended, because ending it first would complete the job.
    m_printer.abort();
    if (m_canvas->Painter().isActive())
        m_canvas->Painter().end();
    m_canvas.reset();
}

TXQPPdfTarget::TXQPPdfTarget(const QString &fileName, long double widthMm, long double heightMm, int ppi,
                             long double marginMm)
    : TXQPPrinterTarget(*new QPrinter(QPrinter::HighResolution))
{
    // The base class needs a printer before this class's members exist, so it is created in the
    // initialiser and its ownership is taken over here.
    m_own.reset(&Printer());
    QPrinter &p = Printer();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(fileName);
    p.setResolution(ppi);
    // With full page off, painting starts inside the margins and the offset routines report them:
    // 10 mm at 300 ppi is about 118 pixels.
    p.setFullPage(false);
    const QPageSize size(QSizeF(static_cast<double>(widthMm), static_cast<double>(heightMm)), QPageSize::Millimeter);
    const double m = static_cast<double>(marginMm);
    p.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(m, m, m, m), QPageLayout::Millimeter));
}

TXQPPdfTarget::~TXQPPdfTarget()
{
    // The job must end here, while m_own still holds the printer. By the time the base destructor
    // runs the printer is gone, and it then finds no canvas left to abort.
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
    // The image covers the printable area, with the offset taken off both sides: a paper width of
    // 2480 with an offset of 50 gives 2380.
    QImage img(PhysicalWidth() - 2 * OffsetX(), PhysicalHeight() - 2 * OffsetY(), QImage::Format_RGB32);
    // Converts pixels per inch to dots per metre: 300 / 0.0254 rounds to 11811.
    const int dpm = static_cast<int>(Round(m_ppi / 0.0254L));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    m_current = img;
    // The canvas paints directly on m_current, so the image must be in place first and stay there
    // while the canvas lives.
    m_canvas = std::make_unique<TCanvas>(&m_current);
}

void TXQPImageTarget::FinishPage()
{
    // Painting has to end before the image is stored.
    m_canvas.reset();
    m_pages.push_back(m_current);
    m_current = QImage();
}

bool TXQPImageTarget::BeginDoc()
{
    if (m_canvas || FailBegin)
        return false;
    ++m_jobs;
    // Remembers where this job's pages begin, so that Abort can remove them and keep those of
    // earlier jobs.
    m_jobStart = static_cast<int>(m_pages.size());
    m_newPages = 0;
    StartPage();
    return true;
}

bool TXQPImageTarget::NewPage()
{
    if (!m_canvas)
        return false;
    // Refused calls count too. FailNewPage = 2 lets the first call succeed and fails the second,
    // and 0 turns this off. After a failure the current page stays open until EndDoc or Abort.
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
    // With 3 pages from earlier jobs and 2 finished in this one, the list goes back to 3.
    m_pages.resize(m_jobStart);
    ++m_aborts;
}

// ---------------------------------------------------------------- printer routines

int GetPrinterOffsetX(const QPrinter &printer)
{
    // Both rectangles are rounded to whole pixels before the subtraction, so the result is the
    // left margin in device pixels.
    return printer.pageRect(QPrinter::DevicePixel).toRect().left() - printer.paperRect(QPrinter::DevicePixel).toRect().left();
}

int GetPrinterOffsetY(const QPrinter &printer)
{
    return printer.pageRect(QPrinter::DevicePixel).toRect().top() - printer.paperRect(QPrinter::DevicePixel).toRect().top();
}

int GetPrinterPhysicalWidth(const QPrinter &printer)
{
    return printer.paperRect(QPrinter::DevicePixel).toRect().width();
}

int GetPrinterPhysicalHeight(const QPrinter &printer)
{
    return printer.paperRect(QPrinter::DevicePixel).toRect().height();
}

int InchesToPrinterPixels(const QPrinter &printer, long double inches)
{
    // Uses the horizontal resolution: 2.5 inches at 600 dpi give 1500.
    return static_cast<int>(Round(inches * printer.logicalDpiX()));
}

namespace {

TXQPPrinterSource &PrinterSource()
{
    static TXQPPrinterSource source;
    return source;
}

} // namespace

void SetPrinterSource(TXQPPrinterSource source)
{
    PrinterSource() = std::move(source);
}

QList<TXQPSystemPrinter> SystemPrinters()
{
    // A source that has been set replaces the system's list entirely. The first call fetches the
    // source, the second runs it.
    if (PrinterSource())
        return PrinterSource()();
    QList<TXQPSystemPrinter> list;
    for (const QPrinterInfo &p : QPrinterInfo::availablePrinters())
        list.append(TXQPSystemPrinter{p.printerName(), p.location(), p.makeAndModel(), p.description(),
                                      static_cast<int>(p.state())});
    return list;
}

QStringList PrinterNames()
{
    QStringList names;
    for (const TXQPSystemPrinter &p : SystemPrinters())
        names << p.Name;
    return names;
}

// Appends to the list without clearing it, so entries already there are kept.
void EnumPrinterInfos(QList<TXQPPrinterInfo> &list)
{
    for (const TXQPSystemPrinter &p : SystemPrinters()) {
        TXQPPrinterInfo info;
        info.PrinterName = p.Name;
        info.PortName = p.Location;
        info.DriverName = p.MakeAndModel;
        info.Comment = p.Description;
        info.Status = p.State;
        list.append(info);
    }
}

namespace {

// Empty until SetCurrentPrinterName stores a name, which it does without checking it against the
// printer list.
QString &ChosenPrinter()
{
    static QString name;
    return name;
}

} // namespace

QString CurrentPrinterName()
{
    return ChosenPrinter();
}

void SetCurrentPrinterName(const QString &name)
{
    ChosenPrinter() = name;
}

void ShowPreviewError(const QObject *sender, const QString &msg)
{
    const QString name = sender ? QString::fromLatin1(sender->metaObject()->className()) : QString();
    MessageRequest request;
    // Only a widget can own the message; other senders, and null, give no owner. The type test is
    // what makes the static_cast valid.
    request.owner = sender && sender->isWidgetType() ? const_cast<QWidget *>(static_cast<const QWidget *>(sender)) : nullptr;
    request.caption = QGuiApplication::applicationDisplayName();
    request.text = name + QStringLiteral(" Error...") + QStringLiteral("\n\n") + msg;
    request.icon = TMsgIcon::Information;
    request.buttons = TMsgButtons::OK;
    ModalRunner::Current().RunMessage(request);
}
