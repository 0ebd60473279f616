// Printing a document: directly at the target's resolution, or page pictures
// played one, two or four to a sheet.
#include "XQPDocument.h"

#include "RtfDraw.h"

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
    if (FStream.armed)
        return FinishStreamedPrint();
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

void TXQPDocument::PrepareJob(bool direct, bool turned)
{
    TXQPPrintTarget &t = PrintTarget();
    emit BeforePrint();
    t.SetLandscape(FOrientation == XQPLandscape);
    if (turned)
        TogglePrinterOrientation();
    t.SetTitle(FPrintTitle);
    FDrawState = direct ? dsDirectPrint : dsPrint;
}

void TXQPDocument::FinishJob(bool turned)
{
    FDrawState = dsPreview;
    if (turned)
        TogglePrinterOrientation();
    emit AfterPrint();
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

    PrepareJob(direct, turned);
    // However the run ends, the draw state and the printer's orientation are
    // put back and AfterPrint is fired.
    struct Restore {
        TXQPDocument &p;
        bool turned;
        ~Restore() { p.FinishJob(turned); }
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

// ---------------------------------------------------------------- streamed printing

void TXQPDocument::BeginStreamedPrint()
{
    FStream = StreamState();
    FStream.armed = true;
}

bool TXQPDocument::NeedsPageCount(const TXQPPage &page) const
{
    static const QString token = QStringLiteral("{NUMPAGES}");
    if ((FHeader->Visible() && FHeader->Caption().contains(token)) ||
        (FFooter->Visible() && FFooter->Caption().contains(token)))
        return true;
    for (const auto &obj : page.Objects()) {
        const auto *text = dynamic_cast<const TXQPTextObject *>(obj.get());
        if (!text)
            continue;
        // A rich text's token is where its layout finds it, whose RTF may
        // spell it with its braces escaped or in groups.
        if (text->FCaption.contains(token) ||
            (text->FCaption.contains(QLatin1String("{\\rtf")) && RtfTextHoldsToken(text->FCaption, ptNumPages)))
            return true;
    }
    return false;
}

void TXQPDocument::StreamFinishedPages()
{
    if (!FStream.armed || FStream.held)
        return;
    // Copies print the whole document again, so its pages must stay.
    if (FPrintCopies != 1) {
        FStream.held = true;
        return;
    }
    TXQPPrintTarget &t = PrintTarget();
    while (FStream.printed < NumPages()) {
        TXQPPage &page = *FPages[static_cast<size_t>(FStream.printed)];
        if (NeedsPageCount(page)) {
            FStream.held = true;
            return;
        }
        if (!FStream.begun) {
            FStream.begun = true;
            PrepareJob(true, false);
            FStream.failed = !t.BeginDoc();
        }
        if (!FStream.failed) {
            // A page that cannot be drawn ends the job; the run that records
            // learns of it from DirectPrint at its end.
            try {
                PrintPageDirect(page);
                FStream.failed = !t.NewPage();
            } catch (...) {
                FStream.failed = true;
            }
            if (FStream.failed)
                t.Abort();
        }
        page.ClearObjects();
        page.MetaFile().Clear();
        ++FStream.printed;
        emit OnPrintProgress(FStream.printed, NumPages());
    }
}

void TXQPDocument::ShowPageAfterRun()
{
    if (!FCurrentPage)
        return;
    // A print from a hidden window, or with no window at all, draws for the
    // printer alone: the page is drawn for the screen when it is shown.
    if (FView && FView->ShowsPages())
        ShowCurrentPage(true);
    else
        FCurrentPage->MetaFile().Clear();
}

bool TXQPDocument::FinishStreamedPrint()
{
    const StreamState s = FStream;
    FStream = StreamState();
    ShowPageAfterRun();
    if (!s.begun)
        return DirectPrintRange(1, NumPages());
    struct Restore {
        TXQPDocument &p;
        ~Restore() { p.FinishJob(false); }
    } restore{*this};
    if (s.failed)
        return false;
    TXQPPrintTarget &t = PrintTarget();
    try {
        for (int j = s.printed + 1; j <= NumPages(); ++j) {
            PrintPageDirect(*FPages[static_cast<size_t>(j - 1)]);
            if (j < NumPages() && !t.NewPage()) {
                t.Abort();
                return false;
            }
            emit OnPrintProgress(j, NumPages());
        }
    } catch (...) {
        t.Abort();
        throw;
    }
    return t.EndDoc();
}

void TXQPDocument::AbortStreamedPrint()
{
    const StreamState s = FStream;
    FStream = StreamState();
    ShowPageAfterRun();
    if (!s.begun)
        return;
    if (!s.failed)
        PrintTarget().Abort();
    FinishJob(false);
}
