// The print action's order of pages and runs and the job that spans them.
#include "PrintAction.h"

#include "XQDesigner.h"
#include "XQPPreview.h"

#include <QCoreApplication>
#include <algorithm>
#include <QPageSize>
#include <QPrinter>

// A span that began and was never closed aborts its job here. Close clears m_begun first, so a
// finished job is left alone.
TXQPJobSpan::~TXQPJobSpan()
{
    if (m_begun && m_inner.Printing())
        m_inner.Abort();
}

void TXQPJobSpan::SetPaper(long double widthMm, long double heightMm)
{
    m_w = widthMm;
    m_h = heightMm;
}

// Only a printer target takes the paper; for another target, or while either side is zero or less,
// nothing changes.
void TXQPJobSpan::ApplyPaper()
{
    auto *printer = dynamic_cast<TXQPPrinterTarget *>(&m_inner);
    if (!printer || m_w <= 0 || m_h <= 0)
        return;
    const QPageSize size(QSizeF(static_cast<double>(m_w), static_cast<double>(m_h)), QPageSize::Millimeter);
    if (!printer->Printer().pageLayout().pageSize().isEquivalentTo(size))
        printer->Printer().setPageSize(size);
}

void TXQPJobSpan::SetTitle(const QString &title)
{
    // The job keeps the name of its first document.
    if (!m_titled)
        m_inner.SetTitle(title);
    m_titled = true;
}

// Joins many documents into one job: the first call begins it, each later one only adds a page, so
// three documents give one BeginDoc and two NewPage calls on the inner target. Once a call has
// failed, further ones are refused.
bool TXQPJobSpan::BeginDoc()
{
    if (m_failed)
        return false;
    ApplyPaper();
    const bool ok = m_begun ? m_inner.NewPage() : m_inner.BeginDoc();
    m_begun = m_begun || ok;
    m_failed = !ok;
    if (ok)
        ++m_documents;
    return ok;
}

bool TXQPJobSpan::NewPage()
{
    const bool ok = !m_failed && m_inner.NewPage();
    m_failed = !ok;
    return ok;
}

void TXQPJobSpan::Abort()
{
    // Set even when nothing is printing, so that later BeginDoc and NewPage calls are refused and
    // Close answers false.
    m_failed = true;
    if (m_inner.Printing())
        m_inner.Abort();
}

bool TXQPJobSpan::Close()
{
    if (m_failed || !m_begun)
        return false;
    m_begun = false;
    return m_inner.EndDoc();
}

// An empty or unknown printer name leads to a PDF file, and null is returned when no file name is
// given. The printer target is built on the caller's printer, which must therefore outlive it.
std::unique_ptr<TXQPPrintTarget> MakePrintTarget(const QString &printerName, const std::function<QString()> &askPdf,
                                                 std::unique_ptr<QPrinter> &printer)
{
    if (printerName.isEmpty() || !PrinterNames().contains(printerName)) {
        const QString file = askPdf ? askPdf() : QString();
        if (file.isEmpty())
            return nullptr;
        return std::make_unique<TXQPPdfTarget>(file);
    }
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPrinterName(printerName);
    return std::make_unique<TXQPPrinterTarget>(*printer);
}

bool RunPrintAction(TPrintRoadLink &link, TPrintActionPages &pages, int startSlot, TXQPJobSpan &span,
                    const TPageFill &fill, QString &message)
{
    TPrintRoadState &st = link.State();
    const TPrintEnvSettings &env = link.Env();
    TXQDesigner *cur = link.Page(link.CurrentSlot());
    // The current page decides for all slots: with mnSheetRepeatCnt 3 and puSheets each slot runs
    // three times, otherwise once.
    const int runs =
        st.mbSheetEachPrn && st.mnSheetRepeatCnt >= 2 && cur && cur->PrintSettings().PrintRepeatGubun == puSheets ? st.mnSheetRepeatCnt
                                                                                                  : 1;
    bool ok = true;
    for (int slot : SlotsInUse(link)) {
        TXQDesigner &page = *link.Page(slot);
        TXQPPreview *preview = slot < static_cast<int>(pages.previews.size()) ? pages.previews[size_t(slot)] : nullptr;
        bool skip = !preview;
        if (!skip && !st.mnAryRepeatCnt.empty() && page.PrintSettings().PrintRepeatGubun == puSheets && page.PrintState.DGMPrn) {
            if (st.mnPrnMode == 2)
                skip = slot < static_cast<int>(pages.hidden.size()) && pages.hidden[size_t(slot)];
            else
                skip = SkipPage(page, st.mnPrnMode, slot, startSlot, st.mnAryRepeatCnt);
        }
        for (int r = 0; ok && !skip && r < runs; ++r) {
            preview->ClippingEnabled = env.ClippingEnabled;
            preview->SetPrintTarget(&span);
            // The shorter side goes first, so a 297 x 210 page asks for 210 x 297 paper.
            span.SetPaper(std::min(preview->PageWidth().AsMillimeters(), preview->PageHeight().AsMillimeters()),
                          std::max(preview->PageWidth().AsMillimeters(), preview->PageHeight().AsMillimeters()));
            // Each sheet goes to the job as soon as the run has recorded it.
            preview->BeginStreamedPrint();
            // A failed fill supplies the message. The target is detached before leaving, and ok
            // stops printing for the remaining slots.
            if (!fill(page, *preview, message)) {
                preview->AbortStreamedPrint();
                preview->SetPrintTarget(nullptr);
                ok = false;
                break;
            }
            const bool printed = preview->DirectPrint();
            preview->SetPrintTarget(nullptr);
            if (!printed) {
                ok = false;
                message = QStringLiteral("인쇄를 마치지 못했습니다.");
            }
            QCoreApplication::processEvents();
        }
        // Reached for skipped slots and after a failure too, so every slot in use returns to one
        // sheet.
        page.PrintSettings().PrintSheetCount = 1;
    }
    // The repeat request serves one action only, whatever its result. The span stays open here,
    // and the caller has to Close it.
    st.mbSheetEachPrn = false;
    st.mnSheetRepeatCnt = 1;
    return ok;
}
