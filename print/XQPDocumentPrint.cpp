// Printing a document: directly at the target's resolution, or page pictures
// played one, two or four to a sheet.
#include "XQPDocument.h"

bool TXQPDocument::CheckRange(int AStartPage, int AEndPage)
{
    if (AStartPage < 1 || AEndPage > NumPages() || AStartPage > AEndPage) {
        ShowPreviewError(Owner(), QStringLiteral("Page is out of range."));
        return false;
    }
    return true;
}

void TXQPDocument::PrintPageDirect(TXQPPage &Page)
{
    TXQPPrintTarget &t = PrintTarget();
    TCanvas &canvas = t.Canvas();
    if (canvas.HasClip())
        canvas.SelectClipNone();
    Page.DrawContent(canvas, t.PixelsPerInch(), TPoint(t.OffsetX(), t.OffsetY()), BackgroundPrint);
}

void TXQPDocument::TogglePrinterOrientation()
{
    TXQPPrintTarget &t = PrintTarget();
    t.SetLandscape(!t.Landscape());
}

bool TXQPDocument::DirectPrint()
{
    return DirectPrintRange(1, NumPages());
}

bool TXQPDocument::DirectPrintRange(int AStartPage, int AEndPage)
{
    return RunPrintJob(true, AStartPage, AEndPage);
}

bool TXQPDocument::Print()
{
    return PrintRange(1, NumPages());
}

bool TXQPDocument::PrintCurrentPage()
{
    return PrintRange(FCurrentPageNum, FCurrentPageNum);
}

bool TXQPDocument::PrintRange(int AStartPage, int AEndPage)
{
    return RunPrintJob(false, AStartPage, AEndPage);
}

bool TXQPDocument::RunPrintJob(bool direct, int AStartPage, int AEndPage)
{
    if (!CheckRange(AStartPage, AEndPage))
        return false;
    // No copies is nothing to print: no job starts and the run says so.
    if (FPrintCopies < 1)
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
        TXQPDocument &p;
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
    const int copies = FPrintCopies;
    const int total = (AEndPage - AStartPage + 1) * copies;
    int count = 0;
    try {
        for (int copy = 1; copy <= copies; ++copy) {
            // Every copy starts on a sheet of its own at the first place, so
            // each copy comes out as the same set of sheets.
            for (int j = AStartPage; j <= AEndPage; ++j) {
                TXQPPage &page = *FPages[static_cast<size_t>(j - 1)];
                const int placed = j - AStartPage;
                bool newSheet = j < AEndPage;
                if (direct) {
                    PrintPageDirect(page);
                } else if (perSheet == 1) {
                    page.PrintMetafile(0, 1);
                } else if (perSheet == 2) {
                    page.PrintMetafile(placed % 2 + 1, 2);
                    newSheet = newSheet && placed % 2 == 1;
                } else {
                    page.PrintMetafile(placed % 4 + 3, 4);
                    newSheet = newSheet && placed % 4 == 3;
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
