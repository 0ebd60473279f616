#pragma once
// The preview window's print action: every page filled again in full with
// its printer offsets and printed, the runs in their order, all into one job
// of one print target so that a printer gets one job and a PDF every page.
#include "PrintRoad.h"
#include "XQPPrint.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPrinter;

// A target that joins the documents printed through it into one job of the
// target it wraps: the first document begins the job, each further one
// starts a new page, and the job ends with Close.
class TXQPJobSpan : public TXQPPrintTarget {
public:
    explicit TXQPJobSpan(TXQPPrintTarget &inner) : m_inner(inner) {}
    ~TXQPJobSpan() override;

    // The paper of the next document, millimetres as it stands upright; only
    // a printer target takes it.
    void SetPaper(long double widthMm, long double heightMm);
    // Ends the job; false when it failed or nothing was printed.
    bool Close();
    bool Failed() const { return m_failed; }
    int Documents() const { return m_documents; }

    int PixelsPerInch() const override { return m_inner.PixelsPerInch(); }
    int OffsetX() const override { return m_inner.OffsetX(); }
    int OffsetY() const override { return m_inner.OffsetY(); }
    int PhysicalWidth() const override { return m_inner.PhysicalWidth(); }
    int PhysicalHeight() const override { return m_inner.PhysicalHeight(); }
    bool Landscape() const override { return m_inner.Landscape(); }
    void SetLandscape(bool on) override { m_inner.SetLandscape(on); }
    void SetTitle(const QString &title) override;
    bool BeginDoc() override;
    bool NewPage() override;
    bool EndDoc() override { return !m_failed; }
    void Abort() override;
    bool Printing() const override { return m_inner.Printing(); }
    TCanvas &Canvas() override { return m_inner.Canvas(); }

private:
    void ApplyPaper();
    TXQPPrintTarget &m_inner;
    bool m_begun = false, m_failed = false, m_titled = false;
    int m_documents = 0;
    long double m_w = 0, m_h = 0;
};

// The target of a print: the named system printer (made into printer), or
// a PDF file when the name is none of the system's printers; nullptr when
// the file choice was cancelled.
std::unique_ptr<TXQPPrintTarget> MakePrintTarget(const QString &printerName, const std::function<QString()> &askPdf,
                                                 std::unique_ptr<QPrinter> &printer);

// The previews the window keeps, one per page slot (nullptr: none).
struct TPrintActionPages {
    std::vector<TXQPPreview *> previews;
    std::vector<bool> hidden;
};

// Fills one page's preview by the page's Print; false stops the action
// with the message.
using TPageFill = std::function<bool(TXQDesigner &page, TXQPPreview &preview, QString &message)>;

// Runs the print action into the span (Close is the caller's). Afterwards
// every page prints one sheet again and the copy state is reset, also when
// it failed. False with a message when a fill or a print failed.
bool RunPrintAction(TPrintRoadLink &link, TPrintActionPages &pages, int startSlot, TXQPJobSpan &span,
                    const TPageFill &fill, QString &message);
