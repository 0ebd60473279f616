#pragma once
// Where a preview document is printed: a printer, a PDF file or pages of
// pixels in memory. The preview draws at the target's resolution with
// positions measured from the paper's corner and moved by the target's
// physical offsets, as a printer's device coordinates start at its printable
// area.
#include "GdiCanvas.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

class QObject;
class QPrinter;

struct TXQPPrinterInfo {
    QString PrinterName;
    QString ServerName;
    QString PortName;
    QString DriverName;
    QString Comment;
    int Priority = 0;
    int Status = 0;
    int AveragePPM = 0;
};

// Printer routines; results in the printer's device pixels.
int GetPrinterOffsetX(const QPrinter &printer);
int GetPrinterOffsetY(const QPrinter &printer);
int GetPrinterPhysicalWidth(const QPrinter &printer);
int GetPrinterPhysicalHeight(const QPrinter &printer);
// Round(inches * the printer's horizontal resolution).
int InchesToPrinterPixels(const QPrinter &printer, long double inches);

// One printer as the system describes it.
struct TXQPSystemPrinter {
    QString Name;
    QString Location;
    QString MakeAndModel;
    QString Description;
    int State = 0;
};
// Where the printer list comes from: the system's printers unless a list
// source is installed (machines without printers test the listing so).
// An empty function puts the system back.
using TXQPPrinterSource = std::function<QList<TXQPSystemPrinter>()>;
void SetPrinterSource(TXQPPrinterSource source);
QList<TXQPSystemPrinter> SystemPrinters();
// The printer names, in the order the system lists them.
QStringList PrinterNames();
// Appends one record per installed printer, in the order the system lists them.
void EnumPrinterInfos(QList<TXQPPrinterInfo> &list);
// The printer last chosen in a preview, for the previews after it while the
// program runs; empty until one is chosen.
QString CurrentPrinterName();
void SetCurrentPrinterName(const QString &name);

// The print layer's error box: the sender's class name, " Error...", an empty
// line and the message, with a single OK button.
void ShowPreviewError(const QObject *sender, const QString &msg);

class TXQPPrintTarget {
public:
    virtual ~TXQPPrintTarget() = default;

    // Horizontal resolution, used for both axes.
    virtual int PixelsPerInch() const = 0;
    // Distance of the printable area from the paper's corner, device pixels.
    virtual int OffsetX() const = 0;
    virtual int OffsetY() const = 0;
    // The paper in device pixels, in the present orientation.
    virtual int PhysicalWidth() const = 0;
    virtual int PhysicalHeight() const = 0;
    virtual bool Landscape() const = 0;
    virtual void SetLandscape(bool on) = 0;
    virtual void SetTitle(const QString &title) = 0;

    // A job: Begin, pages separated by NewPage, then End or Abort. Begin and
    // NewPage return false when the device refuses.
    virtual bool BeginDoc() = 0;
    virtual bool NewPage() = 0;
    virtual bool EndDoc() = 0;
    virtual void Abort() = 0;
    virtual bool Printing() const = 0;
    // The canvas of the page in progress; only between BeginDoc and EndDoc.
    virtual TCanvas &Canvas() = 0;
};

// A printer of the system (or any QPrinter, a PDF one included).
class TXQPPrinterTarget : public TXQPPrintTarget {
public:
    explicit TXQPPrinterTarget(QPrinter &printer);
    ~TXQPPrinterTarget() override;

    int PixelsPerInch() const override;
    int OffsetX() const override;
    int OffsetY() const override;
    int PhysicalWidth() const override;
    int PhysicalHeight() const override;
    bool Landscape() const override;
    void SetLandscape(bool on) override;
    void SetTitle(const QString &title) override;
    bool BeginDoc() override;
    bool NewPage() override;
    bool EndDoc() override;
    void Abort() override;
    bool Printing() const override { return m_canvas != nullptr; }
    TCanvas &Canvas() override { return *m_canvas; }
    QPrinter &Printer() { return m_printer; }

private:
    QPrinter &m_printer;
    std::unique_ptr<TCanvas> m_canvas;
};

// A PDF file written through the same printer path; the paper has no
// unprintable border unless asked.
class TXQPPdfTarget : public TXQPPrinterTarget {
public:
    static constexpr int DefaultPpi = 600;
    // paper in millimetres, portrait; resolution in pixels per inch
    TXQPPdfTarget(const QString &fileName, long double widthMm = 210, long double heightMm = 297, int ppi = DefaultPpi,
                  long double marginMm = 0);
    ~TXQPPdfTarget() override;

private:
    std::unique_ptr<QPrinter> m_own;
};

// Pages of pixels in memory, for checking what a print run produced. Each
// page is the printable area: the paper less the offsets on every side.
class TXQPImageTarget : public TXQPPrintTarget {
public:
    // paper in device pixels, portrait
    TXQPImageTarget(int paperWidth, int paperHeight, int ppi, int offsetX = 0, int offsetY = 0);
    ~TXQPImageTarget() override;

    int PixelsPerInch() const override { return m_ppi; }
    int OffsetX() const override { return m_landscape ? m_offY : m_offX; }
    int OffsetY() const override { return m_landscape ? m_offX : m_offY; }
    int PhysicalWidth() const override { return m_landscape ? m_h : m_w; }
    int PhysicalHeight() const override { return m_landscape ? m_w : m_h; }
    bool Landscape() const override { return m_landscape; }
    void SetLandscape(bool on) override { m_landscape = on; }
    void SetTitle(const QString &title) override { m_title = title; }
    bool BeginDoc() override;
    bool NewPage() override;
    bool EndDoc() override;
    void Abort() override;
    bool Printing() const override { return m_canvas != nullptr; }
    TCanvas &Canvas() override { return *m_canvas; }

    // Finished jobs' pages, in order; an aborted job leaves none of its own.
    const QVector<QImage> &Pages() const { return m_pages; }
    QString Title() const { return m_title; }
    int Jobs() const { return m_jobs; }
    int Aborts() const { return m_aborts; }
    // Lets BeginDoc or the n-th NewPage of a job (1-based) fail, for tests of
    // the failure paths; 0 lets everything succeed.
    int FailBegin = 0;
    int FailNewPage = 0;

private:
    void StartPage();
    void FinishPage();
    int m_w, m_h, m_ppi, m_offX, m_offY;
    bool m_landscape = false;
    QString m_title;
    QVector<QImage> m_pages;
    QImage m_current; // the page being drawn; it moves into m_pages when done
    int m_jobStart = 0;
    int m_newPages = 0;
    int m_jobs = 0;
    int m_aborts = 0;
    std::unique_ptr<TCanvas> m_canvas;
};
