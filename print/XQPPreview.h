#pragma once
// The print-preview control: a scrolling view of a document of recorded
// pages, showing the current page at a zoom with gutter, margins, shadow,
// header and footer, and printing it on a printer, into a PDF or into pages
// of pixels.
#include "XQPCanvas.h"
#include "XQPPage.h"
#include "XQPPageImage.h"
#include "XQPPrint.h"
#include "XQPTypes.h"

#include <QMetaType>
#include <QScrollArea>
#include <QStringList>
#include <memory>
#include <vector>

class QIODevice;
class QPrinter;
struct TXQPLoadedDocument;
class QTextDocument;

enum TXQPOrientation : uint8_t { XQPPortrait, XQPLandscape };
enum TXQPPaperSize : uint8_t { A3, A4, A5, A6, B4, B5, C5, Legal, Letter, Custom };
enum TXQPPagesPerSheet : uint8_t { XQPOnePage, XQPTwoPage, XQPFourPage };
enum TPreviewState : uint8_t { XQPCreating, XQPUpdating, XQPLoading, XQPSaving, XQPZooming, XQPIdle, XQPRendering };
enum TDrawState : uint8_t { dsPreview, dsPrint, dsDirectPrint };
enum TXQPPrintColor : uint8_t { XQPColor, XQPMonochrome };
enum TXQPDitherType : uint8_t { XQPNone, XQPCourse, XQPFine, XQPLineArt, XQPGrayscale };

Q_DECLARE_METATYPE(TXQPUnits)

// Mouse behaviour of the page image.
class TXQPPreviewOptions {
public:
    bool AllowPanning = true;
    bool AllowDragZoom = true;
    bool AllowMouseZoom = true;
    bool CenterOnMouseZoom = true;
    // Accepted and ignored: colour printing, no dithering.
    TXQPPrintColor PrintColor() const { return XQPColor; }
    void SetPrintColor(TXQPPrintColor) {}
    TXQPDitherType DitherType() const { return XQPNone; }
    void SetDitherType(TXQPDitherType) {}
};

class TXQPPreview : public QScrollArea, public TXQPPreviewServices {
    Q_OBJECT
public:
    explicit TXQPPreview(QWidget *AOwner = nullptr);
    ~TXQPPreview() override;

    // ---- document
    TXQPCanvas *Canvas() const { return FCanvas; }
    int NumPages() const { return static_cast<int>(FPages.size()); }
    TXQPPage *Page(int index) const { return FPages.at(static_cast<size_t>(index)).get(); }
    TXQPPage *CurrentPageObject() const { return FCurrentPage; }
    int CurrentPage() const { return FCurrentPageNum; }
    void SetCurrentPage(int Value);
    void Clear();
    void NewPage();
    void UpdatePreview();
    void FirstPage();
    void PreviousPage();
    void NextPage();
    void LastPage();
    // The text with "{DATE}", "{TIME}", "{PAGE}" and "{NUMPAGES}" replaced.
    QString Tokenize(const QString &AText, TXQPPage *APage);
    QString Tokenize(const QString &text, int pageNum) override;
    int GraphicPrintMode() const override { return FGraphicPrintMode; }
    void SetGraphicPrintMode(int m) { FGraphicPrintMode = m; }

    // ---- page setup
    TXQPHeader *Header() const { return FHeader.get(); }
    TXQPFooter *Footer() const { return FFooter.get(); }
    TXQPMargins *Margins() const { return FMargins.get(); }
    TXQPShadow *Shadow() const;
    void SetShadow(TXQPShadow *s);
    TXQPPreviewOptions &Options() { return FOptions; }
    TXQPOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TXQPOrientation v);
    TXQPPaperSize PaperSize() const { return FPageSize; }
    void SetPaperSize(TXQPPaperSize v);
    void SetPageSize(long double AWidth, long double AHeight, TXQPMeasurement AUnits);
    TXQPValue &PageWidth() { return FPageWidth; }
    TXQPValue &PageHeight() { return FPageHeight; }
    const TXQPValue &PageWidth() const { return FPageWidth; }
    const TXQPValue &PageHeight() const { return FPageHeight; }
    TXQPValue &PrintBorder() { return FPrintBorder; }
    TFont &TextFileFont() { return FTextFileFont; }
    // Height and width in millimetres of the Custom paper size.
    long double FTjCHeight = 0;
    long double FTjCWidth = 0;

    // ---- zoom
    int Zoom() const { return FZoom; }
    void SetZoom(int Value);
    int ZoomIncrement() const { return FZoomIncrement; }
    void SetZoomIncrement(int v) { FZoomIncrement = v; }
    int MaxZoom() const { return FMaxZoom; }
    void SetMaxZoom(int v) { FMaxZoom = v; }
    int MinZoom() const { return FMinZoom; }
    void SetMinZoom(int v) { FMinZoom = v; }
    void ZoomIn();
    void ZoomOut();
    void FitWidth();
    void FitHeight();
    void FitWholePage();
    int CalcFitWidthZoom() const;
    int CalcFitHeightZoom() const;
    TXQPPageImage *PageImage() const { return FPaintBox; }

    // ---- state
    TPreviewState PreviewState() const { return FPreviewState; }
    bool PreviewUpdating() const { return FUpdating; }
    long double Version() const { return 2.12L; }
    TDrawState DrawState() const { return FDrawState; }
    void SetDrawState(TDrawState s) { FDrawState = s; }
    bool ClippingEnabled = true;
    bool ClippingInner = false;
    bool ClippingOuter = false;
    bool BackgroundPrint = false;
    QObject *ThumbNails() const { return FThumbNails; }
    void SetThumbNails(QObject *t);

    // ---- printers
    QStringList Printers() const;
    int PrinterIndex() const;
    void SetPrinterIndex(int Value);
    QStringList PrinterBins();
    int PrinterBinIndex() const;
    void SetPrinterBinIndex(int Value);
    void UsePrinterPageSize();
    QPrinter &Printer() { return *FPrinter; }
    // Where printing goes: the control's own printer unless another is set
    // (not owned; nullptr goes back to the printer).
    void SetPrintTarget(TXQPPrintTarget *target);
    TXQPPrintTarget &PrintTarget();

    // ---- printing; each returns false when nothing or not all was printed
    QString Title() const { return FPrintTitle; }
    void SetTitle(const QString &t) { FPrintTitle = t; }
    int PrintCopies() const { return FPrintCopies; }
    void SetPrintCopies(int n) { FPrintCopies = n; }
    TXQPPagesPerSheet PagesPerSheet() const { return FPagesPerSheet; }
    void SetPagesPerSheet(TXQPPagesPerSheet v) { FPagesPerSheet = v; }
    bool DirectPrint();
    bool DirectPrintRange(int AStartPage, int AEndPage);
    void PrintPageDirect(TXQPPage &Page);
    bool Print();
    bool PrintCurrentPage();
    bool PrintRange(int AStartPage, int AEndPage);
    void TogglePrinterOrientation();

    // ---- files; a file that cannot be read throws TXQPFileError and leaves
    // the document as it was. LoadFromFile returns false when the control is
    // busy or BeforeLoad refused the file.
    bool LoadFromFile(const QString &AFileName);
    void LoadFromStream(QIODevice &AStream);
    void SaveToFile(const QString &AFileName);
    void SaveToStream(QIODevice &AStream);
    // The version of the file being read, for the old-format object readers.
    long double LoadingVersion() const { return FLoadingVersion; }
    // ---- rich text
    void LoadRtfFromFile(const QString &AFileName);
    // The document's text laid over as many pages as it needs.
    void LoadRtfFromRichEdit(QTextDocument &ARichEdit, bool IsRichText);

    // Renders a page at ppi into an image of the paper (for checks and thumbnails).
    QImage RenderPageImage(int pageNum, int ppi);

    // internal
    void ClearPages();
    void LayoutPages();
    void RenderAllPages();
    void NotifyThumbNails(int w);
    void SetPreviewState(TPreviewState s) { FPreviewState = s; }

signals:
    void AfterPrint();
    void BeforePrint();
    // The handler clears *LoadFile to refuse the file.
    void BeforeLoad(double FileVersion, bool *LoadFile);
    // Sender: the canvas after a recorded object, the control for each freed page.
    void OnCanvasChange(QObject *Sender);
    void OnChangePrinter();
    void OnClear();
    void OnLoadProgess(int Percent);
    void OnSaveProgress(int Percent);
    void OnMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void OnMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void OnMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void OnPageMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, TXQPUnits X, TXQPUnits Y);
    void OnPageMouseMove(Qt::KeyboardModifiers Shift, TXQPUnits X, TXQPUnits Y);
    void OnPageMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, TXQPUnits X, TXQPUnits Y);
    void OnNewPage();
    void OnPageChange(int PageNum);
    void OnPageSizeChange();
    void OnPrintProgress(int Printed, int Total);
    void OnZoom(int OldZoom, int NewZoom);
    // To the thumbnail control: 0 after an update or orientation change, 1 after navigation.
    void ThumbNailNotify(int wParam);

public slots:
    // From the thumbnail control: 0 it starts rendering, 1 it is done.
    void ThumbNailMessage(int wParam);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void SizePageImage(int z);
    bool CheckRange(int AStartPage, int AEndPage);
    bool RunPrintJob(bool direct, int AStartPage, int AEndPage);
    // Puts a fully read document in place of the present one.
    void ApplyLoaded(TXQPLoadedDocument &doc, bool oldFormat);

    std::unique_ptr<TXQPMargins> FMargins;
    std::unique_ptr<TXQPHeader> FHeader;
    std::unique_ptr<TXQPFooter> FFooter;
    TXQPCanvas *FCanvas = nullptr; // child
    TXQPPage *FCurrentPage = nullptr;
    int FCurrentPageNum = 1;
    int FMaxZoom = 100;
    int FMinZoom = 10;
    TXQPPreviewOptions FOptions;
    TXQPOrientation FOrientation = XQPPortrait;
    std::vector<std::unique_ptr<TXQPPage>> FPages;
    TXQPPaperSize FPageSize = A4;
    TXQPValue FPageHeight;
    TXQPPagesPerSheet FPagesPerSheet = XQPOnePage;
    TXQPValue FPageWidth;
    TXQPPageImage *FPaintBox = nullptr; // child
    TPreviewState FPreviewState = XQPCreating;
    long double FLoadingVersion = 0;
    TXQPValue FPrintBorder;
    int FPrintCopies = 1;
    QString FPrintTitle;
    TFont FTextFileFont;
    QObject *FThumbNails = nullptr;
    bool FUpdating = false;
    int FZoom = 20;
    int FZoomIncrement = 10;
    TDrawState FDrawState = dsPreview;
    int FGraphicPrintMode = 0;
    QStringList FBins;
    std::unique_ptr<QPrinter> FPrinter;
    std::unique_ptr<TXQPPrinterTarget> FPrinterTarget;
    TXQPPrintTarget *FPrintTarget = nullptr;
};
