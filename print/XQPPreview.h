#pragma once
// The print-preview control: a scrolling view of a document of recorded
// pages (TXQPDocument, which it owns), showing the current page at a zoom
// with gutter, margins, shadow, header and footer. Every document operation
// of the control goes to its document.
#include "XQPDocument.h"
#include "XQPPageImage.h"

#include <QMetaType>
#include <QScrollArea>
#include <QStringList>
#include <memory>
#include <utility>

Q_DECLARE_METATYPE(TXQPUnits)

class TXQPPreview : public QScrollArea, public TXQPPageImageHost, private TXQPDocumentView {
    Q_OBJECT
    // Declared first: the switch references below refer into it.
    std::unique_ptr<TXQPDocument> FDocument;

public:
    explicit TXQPPreview(QWidget *AOwner = nullptr);
    ~TXQPPreview() override;

    TXQPDocument &Document() { return *FDocument; }
    const TXQPDocument &Document() const { return *FDocument; }

    // ---- document
    TXQPCanvas *Canvas() const { return FDocument->Canvas(); }
    int NumPages() const { return FDocument->NumPages(); }
    TXQPPage *Page(int index) const { return FDocument->Page(index); }
    TXQPPage *CurrentPageObject() const { return FDocument->CurrentPageObject(); }
    int CurrentPage() const { return FDocument->CurrentPage(); }
    void SetCurrentPage(int Value) { FDocument->SetCurrentPage(Value); }
    void Clear() { FDocument->Clear(); }
    void NewPage() { FDocument->NewPage(); }
    void UpdatePreview() { FDocument->UpdatePreview(); }
    void FirstPage() { FDocument->FirstPage(); }
    void PreviousPage() { FDocument->PreviousPage(); }
    void NextPage() { FDocument->NextPage(); }
    void LastPage() { FDocument->LastPage(); }
    // The text with "{DATE}", "{TIME}", "{PAGE}" and "{NUMPAGES}" replaced.
    QString Tokenize(const QString &AText, TXQPPage *APage) { return FDocument->Tokenize(AText, APage); }
    QString Tokenize(const QString &text, int pageNum) { return FDocument->Tokenize(text, pageNum); }
    int GraphicPrintMode() const { return FDocument->GraphicPrintMode(); }
    void SetGraphicPrintMode(int m) { FDocument->SetGraphicPrintMode(m); }

    // ---- page setup
    TXQPHeader *Header() const { return FDocument->Header(); }
    TXQPFooter *Footer() const { return FDocument->Footer(); }
    TXQPMargins *Margins() const { return FDocument->Margins(); }
    TXQPShadow *Shadow() const;
    TXQPShadow *Shadow() override { return std::as_const(*this).Shadow(); }
    void SetShadow(TXQPShadow *s);
    TXQPPreviewOptions &Options() override { return FOptions; }
    TXQPOrientation Orientation() const { return FDocument->Orientation(); }
    void SetOrientation(TXQPOrientation v) { FDocument->SetOrientation(v); }
    TXQPPaperSize PaperSize() const { return FDocument->PaperSize(); }
    void SetPaperSize(TXQPPaperSize v) { FDocument->SetPaperSize(v); }
    void SetPageSize(long double AWidth, long double AHeight, TXQPMeasurement AUnits)
    {
        FDocument->SetPageSize(AWidth, AHeight, AUnits);
    }
    TXQPValue &PageWidth() { return FDocument->PageWidth(); }
    TXQPValue &PageHeight() { return FDocument->PageHeight(); }
    const TXQPValue &PageWidth() const { return Document().PageWidth(); }
    const TXQPValue &PageHeight() const { return Document().PageHeight(); }
    TXQPValue &PrintBorder() { return FDocument->PrintBorder(); }
    TFont &TextFileFont() { return FDocument->TextFileFont(); }
    // Height and width in millimetres of the Custom paper size (the document's).
    long double &FTjCHeight;
    long double &FTjCWidth;

    // ---- zoom
    int Zoom() const override { return FZoom; }
    void SetZoom(int Value) override;
    int ZoomIncrement() const { return FZoomIncrement; }
    void SetZoomIncrement(int v) { FZoomIncrement = v; }
    int MaxZoom() const { return FMaxZoom; }
    void SetMaxZoom(int v) { FMaxZoom = v; }
    int MinZoom() const { return FMinZoom; }
    void SetMinZoom(int v) { FMinZoom = v; }
    void ZoomIn() override;
    void ZoomOut() override;
    void FitWidth();
    void FitHeight();
    void FitWholePage();
    int CalcFitWidthZoom() const;
    int CalcFitHeightZoom() const;
    // The resolution the page is drawn at for a zoom: the screen's up to
    // 100 %, above it the zoom's rounded up within the page's pixel budget.
    int PixelsPerInchAt(int z) const;
    TXQPPageImage *PageImage() const { return FPaintBox; }

    // ---- state
    TPreviewState PreviewState() const override { return FDocument->PreviewState(); }
    bool PreviewUpdating() const { return FDocument->PreviewUpdating(); }
    long double Version() const { return 2.12L; }
    TDrawState DrawState() const { return FDocument->DrawState(); }
    void SetDrawState(TDrawState s) { FDocument->SetDrawState(s); }
    // The document's clip and background switches.
    bool &ClippingEnabled;
    bool &ClippingInner;
    bool &ClippingOuter;
    bool &BackgroundPrint;
    QObject *ThumbNails() const { return FThumbNails; }
    void SetThumbNails(QObject *t);

    // ---- printers
    QStringList Printers() const { return FDocument->Printers(); }
    int PrinterIndex() const { return FDocument->PrinterIndex(); }
    void SetPrinterIndex(int Value) { FDocument->SetPrinterIndex(Value); }
    QStringList PrinterBins() { return FDocument->PrinterBins(); }
    int PrinterBinIndex() const { return FDocument->PrinterBinIndex(); }
    void SetPrinterBinIndex(int Value) { FDocument->SetPrinterBinIndex(Value); }
    void UsePrinterPageSize() { FDocument->UsePrinterPageSize(); }
    QPrinter &Printer() { return FDocument->Printer(); }
    void SetPrintTarget(TXQPPrintTarget *target) { FDocument->SetPrintTarget(target); }
    TXQPPrintTarget &PrintTarget() { return FDocument->PrintTarget(); }

    // ---- printing; each returns false when nothing or not all was printed
    QString Title() const { return FDocument->Title(); }
    void SetTitle(const QString &t) { FDocument->SetTitle(t); }
    int PrintCopies() const { return FDocument->PrintCopies(); }
    void SetPrintCopies(int n) { FDocument->SetPrintCopies(n); }
    TXQPPagesPerSheet PagesPerSheet() const { return FDocument->PagesPerSheet(); }
    void SetPagesPerSheet(TXQPPagesPerSheet v) { FDocument->SetPagesPerSheet(v); }
    bool DirectPrint() { return FDocument->DirectPrint(); }
    void BeginStreamedPrint() { FDocument->BeginStreamedPrint(); }
    void AbortStreamedPrint() { FDocument->AbortStreamedPrint(); }
    bool StreamedPrint() const { return FDocument->StreamedPrint(); }
    bool DirectPrintRange(int AStartPage, int AEndPage) { return FDocument->DirectPrintRange(AStartPage, AEndPage); }
    void PrintPageDirect(TXQPPage &Page) { FDocument->PrintPageDirect(Page); }
    bool Print() { return FDocument->Print(); }
    bool PrintCurrentPage() { return FDocument->PrintCurrentPage(); }
    bool PrintRange(int AStartPage, int AEndPage) { return FDocument->PrintRange(AStartPage, AEndPage); }
    void TogglePrinterOrientation() { FDocument->TogglePrinterOrientation(); }

    // ---- files; a file that cannot be read throws TXQPFileError and leaves
    // the document as it was. LoadFromFile returns false when the control is
    // busy or BeforeLoad refused the file.
    bool LoadFromFile(const QString &AFileName) { return FDocument->LoadFromFile(AFileName); }
    void LoadFromStream(QIODevice &AStream) { FDocument->LoadFromStream(AStream); }
    void SaveToFile(const QString &AFileName) { FDocument->SaveToFile(AFileName); }
    void SaveToStream(QIODevice &AStream) { FDocument->SaveToStream(AStream); }
    long double LoadingVersion() const { return FDocument->LoadingVersion(); }
    // ---- rich text
    void LoadRtfFromFile(const QString &AFileName) { FDocument->LoadRtfFromFile(AFileName); }
    void LoadRtfFromRichEdit(QTextDocument &ARichEdit, bool IsRichText)
    {
        FDocument->LoadRtfFromRichEdit(ARichEdit, IsRichText);
    }

    QImage RenderPageImage(int pageNum, int ppi) { return FDocument->RenderPageImage(pageNum, ppi); }

    // internal
    void ClearPages() { FDocument->ClearPages(); }
    void LayoutPages() { FDocument->LayoutPages(); }
    void RenderAllPages();
    void NotifyThumbNails(int w) override;
    void SetPreviewState(TPreviewState s) { FDocument->SetPreviewState(s); }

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

private:
    // The page image's host.
    QAbstractScrollArea &ScrollView() override { return *this; }
    void PageMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, TXQPUnits UX,
                       TXQPUnits UY) override;
    void PageMouseMove(Qt::KeyboardModifiers Shift, int X, int Y, TXQPUnits UX, TXQPUnits UY) override;
    void PageMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, TXQPUnits UX,
                     TXQPUnits UY) override;
    // The document's view.
    void ShowPage(const TXQPPageMetafile &Page, bool Resize) override;
    int PagePixelsPerInch() const override;
    bool ShowsPages() const override { return isVisible(); }
    // A page left undrawn while the control was hidden is drawn as it shows.
    void showEvent(QShowEvent *event) override;
    // A zoom's own resolution, rounded up, before any budget.
    static int ZoomPixelsPerInch(int z);

    void SizePageImage(int z);

    int FMaxZoom = 100;
    int FMinZoom = 10;
    TXQPPreviewOptions FOptions;
    TXQPPageImage *FPaintBox = nullptr; // child
    QObject *FThumbNails = nullptr;
    int FZoom = 20;
    int FZoomIncrement = 10;
};

// The page with that number of the control's document.
inline TXQPPage *GetPageByNumber(TXQPPreview *Preview, int PageNum)
{
    return GetPageByNumber(&Preview->Document(), PageNum);
}
