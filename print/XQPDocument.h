#pragma once
// A preview document: the recorded pages with the current one, the page
// setup, margins, header and footer, the recording canvas, printing and the
// preview file. It needs no window: the preview control owns one and shows
// its current page, and merge printing can fill one and print it straight
// into a PDF or onto a printer.
#include "XQPCanvas.h"
#include "XQPPage.h"
#include "XQPPrint.h"
#include "XQPTypes.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

class QIODevice;
class QPrinter;
class QTextDocument;
struct TXQPLoadedDocument;

// What a document asks of the control that shows it.
class TXQPDocumentView {
public:
    virtual ~TXQPDocumentView() = default;
    // The current page was rendered for the screen; Resize also fits the
    // page image to the page size and zoom.
    virtual void ShowPage(const TXQPPageMetafile &Page, bool Resize) = 0;
    // The resolution the view shows pages at: the screen's, or more for a
    // page enlarged beyond its size, which is then drawn at that resolution
    // as a printer draws it at its own, never a recording stretched (whose
    // texts would not follow).
    virtual int PagePixelsPerInch() const = 0;
    virtual void NotifyThumbNails(int w) = 0;
    // The drop shadow the pages are shown with.
    virtual TXQPShadow *Shadow() = 0;
    // False while the view is off the screen, as a preview window that a
    // print hides: a page it would show is drawn once it is shown.
    virtual bool ShowsPages() const = 0;
};

// How many pages were drawn for the screen so far in this run.
int ScreenPagesDrawn();

class TXQPDocument : public QObject, public TXQPPageHost {
    Q_OBJECT
public:
    TXQPDocument();
    ~TXQPDocument() override;

    // The control that shows the document (nullptr: none) and the object its
    // events and error boxes name.
    void SetView(TXQPDocumentView *View, QObject *Owner);
    QObject *Owner() override { return FOwner ? FOwner : this; }

    // ---- pages
    TXQPCanvas *Canvas() const { return FCanvas.get(); }
    int NumPages() const override { return static_cast<int>(FPages.size()); }
    TXQPPage *Page(int index) const override { return FPages.at(static_cast<size_t>(index)).get(); }
    TXQPPage *CurrentPageObject() const override { return FCurrentPage; }
    int CurrentPage() const override { return FCurrentPageNum; }
    void SetCurrentPage(int Value);
    void Clear();
    void NewPage();
    void UpdatePreview() override;
    void FirstPage();
    void PreviousPage();
    void NextPage();
    void LastPage();
    QString Tokenize(const QString &AText, TXQPPage *APage) override;
    QString Tokenize(const QString &text, int pageNum) override;
    int GraphicPrintMode() const override { return FGraphicPrintMode; }
    bool Printing() const override { return FDrawState != dsPreview; }
    void SetGraphicPrintMode(int m) { FGraphicPrintMode = m; }
    void CanvasChanged(QObject *Sender) override { emit OnCanvasChange(Sender); }
    void PageRestored(TXQPPage &Page) override;
    // Pages holding their objects in memory; the others wait in the page store.
    int LivePages() const { return static_cast<int>(FLive.size()); }

    // ---- page setup
    TXQPHeader *Header() const override { return FHeader.get(); }
    TXQPFooter *Footer() const override { return FFooter.get(); }
    TXQPMargins *Margins() const override { return FMargins.get(); }
    TXQPShadow *Shadow();
    TXQPOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TXQPOrientation v);
    TXQPPaperSize PaperSize() const { return FPageSize; }
    void SetPaperSize(TXQPPaperSize v);
    void SetPageSize(long double AWidth, long double AHeight, TXQPMeasurement AUnits);
    TXQPValue &PageWidth() { return FPageWidth; }
    TXQPValue &PageHeight() { return FPageHeight; }
    const TXQPValue &PageWidth() const override { return FPageWidth; }
    const TXQPValue &PageHeight() const override { return FPageHeight; }
    TXQPValue &PrintBorder() { return FPrintBorder; }
    const TXQPValue &PrintBorder() const override { return FPrintBorder; }
    TFont &TextFileFont() { return FTextFileFont; }
    // Height and width in millimetres of the Custom paper size.
    long double FTjCHeight = 0;
    long double FTjCWidth = 0;

    // ---- state
    TPreviewState PreviewState() const override { return FPreviewState; }
    void SetPreviewState(TPreviewState s) { FPreviewState = s; }
    bool PreviewUpdating() const { return FUpdating; }
    TDrawState DrawState() const { return FDrawState; }
    void SetDrawState(TDrawState s) { FDrawState = s; }
    void NotifyThumbNails(int w);

    // ---- printers
    QStringList Printers() const;
    int PrinterIndex() const;
    void SetPrinterIndex(int Value);
    QStringList PrinterBins();
    int PrinterBinIndex() const;
    void SetPrinterBinIndex(int Value);
    void UsePrinterPageSize();
    QPrinter &Printer() { return OwnPrinter(); }
    // Where printing goes: the document's own printer unless another is set
    // (not owned; nullptr goes back to the printer).
    void SetPrintTarget(TXQPPrintTarget *target) { FPrintTarget = target; }
    TXQPPrintTarget &PrintTarget() override;
    // The resolution printing goes out at, when a target is set or the
    // document's printer is in use already; 0 otherwise (none is made).
    int PrintPixelsPerInch() const;

    // ---- printing; each returns false when nothing or not all was printed
    QString Title() const override { return FPrintTitle; }
    void SetTitle(const QString &t) { FPrintTitle = t; }
    int PrintCopies() const { return FPrintCopies; }
    void SetPrintCopies(int n) { FPrintCopies = n; }
    TXQPPagesPerSheet PagesPerSheet() const { return FPagesPerSheet; }
    void SetPagesPerSheet(TXQPPagesPerSheet v) { FPagesPerSheet = v; }
    bool DirectPrint();
    bool DirectPrintRange(int AStartPage, int AEndPage);
    // Printing while recording: until the next DirectPrint, every page that
    // NewPage leaves behind goes straight to the print target and keeps only
    // its number, so a run of any length holds one page at a time. DirectPrint
    // then prints the pages still held and ends the job. A page that shows
    // the page count ("{NUMPAGES}") and every page after it wait for the end,
    // and so does everything when more than one copy is asked for.
    void BeginStreamedPrint();
    // Gives up a streamed print whose recording failed: a job already begun
    // is aborted, and nothing more is printed.
    void AbortStreamedPrint();
    bool StreamedPrint() const { return FStream.armed; }
    void PrintPageDirect(TXQPPage &Page);
    bool Print();
    bool PrintCurrentPage();
    bool PrintRange(int AStartPage, int AEndPage);
    void TogglePrinterOrientation();

    // ---- files; a file that cannot be read throws TXQPFileError and leaves
    // the document as it was. LoadFromFile returns false when the document is
    // busy or BeforeLoad refused the file.
    // Files are read by name under the one rule of ReadNamedFile; a preview
    // file counts its blocks in 32-bit integers.
    static constexpr qint64 kMaxFileBytes = INT32_MAX;
    bool LoadFromFile(const QString &AFileName);
    void LoadFromStream(QIODevice &AStream);
    void SaveToFile(const QString &AFileName);
    void SaveToStream(QIODevice &AStream);
    long double LoadingVersion() const override { return FLoadingVersion; }
    // ---- rich text
    // A rich text or plain text file: far more than any page holds is no
    // text to import.
    static constexpr qint64 kMaxRtfFileBytes = 64LL * 1024 * 1024;
    void LoadRtfFromFile(const QString &AFileName);
    void LoadRtfFromRichEdit(QTextDocument &ARichEdit, bool IsRichText);

    // Renders a page at ppi into an image of the paper (for checks and thumbnails).
    QImage RenderPageImage(int pageNum, int ppi);
    // The pixels a page takes at ppi.
    QSize PagePixelSize(int ppi) const;
    // A page larger than this at the screen's resolution is never recorded
    // for the screen whole (a page 2 m square takes 57 M pixels, every letter
    // filled into them): the view draws it at the resolution it shows it at,
    // where it shows it, as it draws an enlarged page. Every sheet of the
    // catalogue, A3 included, stays within it.
    static constexpr long double kScreenPagePixels = 4.0L * 1024 * 1024;
    bool ScreenPageFits() const;
    // True when a view showing pages at ppi draws the current page in the
    // parts it shows, at that resolution, instead of playing the page's
    // recording for the screen.
    bool DrawnWhereShown(int ppi) const;

    // internal
    void ClearPages();
    void LayoutPages();
    void RenderAllPages();
    // Hands the current page's rendering to the view (again after its zoom
    // changed), drawn again first when the view shows pages beyond the
    // screen's resolution.
    void ShowCurrentPageOnView(bool resize);

signals:
    void AfterPrint();
    void BeforePrint();
    // The handler clears *LoadFile to refuse the file.
    void BeforeLoad(double FileVersion, bool *LoadFile);
    // Sender: the canvas after a recorded object, the owner for each freed page.
    void OnCanvasChange(QObject *Sender);
    void OnChangePrinter();
    void OnClear();
    void OnLoadProgess(int Percent);
    void OnSaveProgress(int Percent);
    void OnNewPage();
    void OnPageChange(int PageNum);
    void OnPageSizeChange();
    void OnPrintProgress(int Printed, int Total);

private:
    bool CheckRange(int AStartPage, int AEndPage);
    bool RunPrintJob(bool direct, int AStartPage, int AEndPage);
    // The job's settings before BeginDoc, and their undoing after the job.
    void PrepareJob(bool direct, bool turned);
    void FinishJob(bool turned);
    // Streamed printing: the pages before the one being recorded go out.
    void StreamFinishedPages();
    bool FinishStreamedPrint();
    // The page a streamed run left current, drawn for the view it skipped
    // when that view is on the screen.
    void ShowPageAfterRun();
    bool NeedsPageCount(const TXQPPage &page) const;
    // Puts a fully read document in place of the present one.
    void ApplyLoaded(TXQPLoadedDocument &doc, bool oldFormat);
    // Renders the current page for the screen and lets the view show it;
    // without a view, or while a print run records, the page's screen
    // picture is only let go, and drawn when a view asks for it.
    void ShowCurrentPage(bool resize);
    // A page (none: a blank one) drawn into pixels of that resolution.
    QImage PagePixels(TXQPPage *page, int ppi);
    // The part of such pixels that starts at `at`, drawn into `into`.
    void DrawPagePart(QImage &into, TXQPPage *page, int ppi, QPoint at);
    // A page was made, shown or read back: it is the last one to be parked,
    // and the page longest unused beyond the few kept goes to the store.
    void KeepLive(TXQPPage *page);

    // Pages a long document keeps in memory besides the current one.
    static constexpr size_t kLivePages = 8;

    TXQPDocumentView *FView = nullptr;
    QObject *FOwner = nullptr;
    std::unique_ptr<TXQPMargins> FMargins;
    std::unique_ptr<TXQPHeader> FHeader;
    std::unique_ptr<TXQPFooter> FFooter;
    std::unique_ptr<TXQPCanvas> FCanvas;
    TXQPShadow FShadow; // shown by no control; a view has its own
    TXQPPage *FCurrentPage = nullptr;
    int FCurrentPageNum = 1;
    TXQPOrientation FOrientation = XQPPortrait;
    TXQPPageStore FStore;
    std::vector<std::unique_ptr<TXQPPage>> FPages;
    // Replaced whenever pages are let go, so a view still drawing one of
    // them finds it gone.
    std::shared_ptr<const bool> FPagesAlive = std::make_shared<const bool>(true);
    // The pages holding their objects, the one used longest ago first.
    std::vector<TXQPPage *> FLive;
    TXQPPaperSize FPageSize = A4;
    TXQPValue FPageHeight;
    TXQPPagesPerSheet FPagesPerSheet = XQPOnePage;
    TXQPValue FPageWidth;
    TPreviewState FPreviewState = XQPCreating;
    long double FLoadingVersion = 0;
    TXQPValue FPrintBorder;
    int FPrintCopies = 1;
    QString FPrintTitle;
    TFont FTextFileFont;
    bool FUpdating = false;
    TDrawState FDrawState = dsPreview;
    int FGraphicPrintMode = 0;
    QStringList FBins;
    QPrinter &OwnPrinter() const;
    mutable std::unique_ptr<QPrinter> FPrinter;
    mutable std::unique_ptr<TXQPPrinterTarget> FPrinterTarget;
    TXQPPrintTarget *FPrintTarget = nullptr;
    struct StreamState {
        bool armed = false;
        bool begun = false;  // the job has begun (and its settings are made)
        bool held = false;   // pages wait for the end from here on
        bool failed = false; // the target refused; pages are dropped unprinted
        int printed = 0;     // pages gone out from the front of FPages
    } FStream;
};

// Sets a state of the document for a scope and puts Idle back however the
// scope is left.
class StateGuard {
public:
    StateGuard(TXQPDocument &p, TPreviewState s) : m_p(p) { m_p.SetPreviewState(s); }
    ~StateGuard() { m_p.SetPreviewState(XQPIdle); }
    StateGuard(const StateGuard &) = delete;
    StateGuard &operator=(const StateGuard &) = delete;

private:
    TXQPDocument &m_p;
};
