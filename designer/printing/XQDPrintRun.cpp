/*
 * Records one page's labels into the preview document, either by repeating one design or by
 * printing a layer per label. RunDesignPrint picks the path from the design type, the DGMPrn flag
 * and the print direction. OneDesign settles which objects to repeat and how many labels are due,
 * then walks the sheet positions while stepping records and serials. PerLabel puts the layers onto
 * a single page, and hands over to OneDesign when a regular sheet has no design after slot 1. On a
 * regular sheet the picture is recorded before the labels and outlines after them.
 */
#include "XQDPrintRun.h"

#include "XQBarcode.h"
#include "XQDObject.h"
#include "XQLanguageResource.h"
#include "XQPDocument.h"
#include "XQDataSet.h"

#include <algorithm>
#include <exception>

// Counts the positions in front of the first one, in the order LabelWalk visits them. With 3
// across, 4 down and a start at row 1, column 2, direction 1 skips 3 * 1 + 2 = 5 and direction 2
// skips 4 * 2 + 1 = 9.
int SkippedPositions(const TXQSheetInfo &Info, int FirstRow, int FirstCol, int Direction)
{
    if (Direction == 2)
        return Info.LabelCols * FirstCol + FirstRow;
    return Info.LabelRows * FirstRow + FirstCol;
}

namespace {

// The label positions of a sheet in print order; the first position applies
// to the first sheet only.
class LabelWalk {
public:
    // Both counts must be at least 1, because std::clamp needs an upper bound not below the lower
    // one; OneDesign returns early for anything less. A start outside the sheet is pulled to its
    // nearest edge.
    LabelWalk(int across, int down, bool downFirst, int row, int col)
        : FAcross(across),
          FDown(down),
          FDownFirst(downFirst),
          FRow(std::clamp(row, 0, down - 1)),
          FCol(std::clamp(col, 0, across - 1))
    {}
    int Row() const { return FRow; }
    int Col() const { return FCol; }
    // Steps to the next position; true when that starts a new sheet.
    bool Advance()
    {
        // The inner index wraps first and carries into the outer one; the walk stands at 0, 0
        // again only when both have wrapped. On a sheet of one label that happens on each call.
        if (FDownFirst) {
            if (++FRow >= FDown) {
                FRow = 0;
                if (++FCol >= FAcross)
                    FCol = 0;
            }
        } else if (++FCol >= FAcross) {
            FCol = 0;
            if (++FRow >= FDown)
                FRow = 0;
        }
        return FRow == 0 && FCol == 0;
    }

private:
    int FAcross, FDown;
    bool FDownFirst;
    int FRow, FCol;
};

// One run over one job. It writes to the job's settings and state through references but works on
// its own copy of the geometry, so the offsets filled in here do not reach the job.
class DesignPrintRun {
public:
    DesignPrintRun(TXQPDocument &doc, TXQPrintJob &job, bool drawSheet, bool singlePage, bool applyMargin)
        : FDoc(doc),
          FJob(job),
          S(*job.Settings),
          St(*job.State),
          G(job.Geometry),
          FDrawSheet(drawSheet),
          FSinglePage(singlePage)
    {
        G.PrnLeft = applyMargin ? S.LeftMargin : 0;
        G.PrnTop = applyMargin ? S.TopMargin : 0;
        G.Landscape = St.PrinterOrientation == XQPLandscape;
        G.PageHeight = doc.PageHeight().AsMillimeters();
    }

    TXQPrintOutcome OneDesign(bool downFirst);
    TXQPrintOutcome PerLabel();

private:
    // The design a one-design run repeats. A page that keeps a layer per
    // label repeats its first label's (with the master layer when the page
    // shows it), whichever label it shows: the printout must not depend on
    // where the user last clicked. A page bound to merge data keeps one list,
    // which is what it shows. False when a layer could not be read.
    bool TakeOneDesign(QString &error)
    {
        // The page's own objects are the default. They stay in use when there are no layers, the
        // page is bound to data or is dtDGN, or label 1 is already the current one.
        FOneDesign = FJob.Objects;
        TXQLabelLayers *layers = FJob.Layers;
        if (!layers || FJob.UsedDB || FJob.DesignType == dtDGN || layers->CurrentLabel() == 1)
            return true;
        try {
            // The edited layer is stored before any is read, so what comes back includes the
            // latest edits. Master objects go in first because the list prints in order and later
            // ones lie on top.
            layers->CurrentLabelToTempClipFile();
            FOwned.clear();
            if (layers->IncludeMaster() && layers->Labels(0))
                FOwned = layers->ReadLayer(0);
            if (layers->Labels(1))
                for (auto &o : layers->ReadLayer(1))
                    FOwned.push_back(std::move(o));
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
            return false;
        }
        // FOwned keeps the objects alive; these are plain pointers into it and go stale once it is
        // cleared.
        FOneDesign.clear();
        for (const auto &o : FOwned)
            FOneDesign.push_back(o.get());
        return true;
    }
    bool PictureSheet() const { return G.Info.LabelStyle == stImage; }
    bool Mixed() const { return G.Info.MixLBLCnt > 0; }
    void DrawSheet() { PrintDrawSheet(*FDoc.Canvas(), G, S.LabelOutlineColor, S.LabelOutlineWidth, FJob.SheetPicture); }
    void DrawMixSheet()
    {
        PrintDrawMixSheet(*FDoc.Canvas(), G, S.LabelOutlineColor, S.LabelOutlineWidth, FJob.SheetPicture);
    }
    void StartPrint(const QVector<TXQGraphic *> &objects, bool autoStep)
    {
        for (TXQGraphic *obj : objects) {
            obj->StartPrint();
            // With auto step off, OneDesign advances the serials itself through StepIt.
            if (TXQSerialLink *serial = obj->SerialLink())
                serial->SetAutoStep(autoStep);
        }
    }
    // The data set announces every move to the objects that show its fields.
    void MoveTo(int recNo) { FJob.Data->SetRecNo(recNo); }
    void Progress(int pages, int labels, int total)
    {
        if (FJob.Progress)
            FJob.Progress->SetProgress(pages, labels, total);
    }
    void Progress(int position, int max)
    {
        if (FJob.Progress)
            FJob.Progress->SetProgress(position, max);
    }
    bool Aborted() { return FJob.Progress && FJob.Progress->ProcessMessagesAborted(); }
    // Prints a list of objects at an origin.
    void PrintObjects(const QVector<TXQGraphic *> &objects, const TXQLabelOrigin &o)
    {
        for (TXQGraphic *obj : objects)
            obj->Print(*FDoc.Canvas(), o.Left, o.Top, o.ClipAdjX, o.ClipAdjY);
    }
    static TXQPrintOutcome Failed(const QString &message)
    {
        TXQPrintOutcome out;
        out.End = TXQPrintEnd::Error;
        out.Message = message;
        return out;
    }
    static TXQPrintOutcome Refused(int text) { return Failed(GetLangText(text)); }

    TXQPDocument &FDoc;
    TXQPrintJob &FJob;
    TXQPrintSettings &S;
    TXQDesignPrintState &St;
    TXQPrintGeometry G;
    bool FDrawSheet;
    bool FSinglePage;
    std::vector<std::unique_ptr<TXQGraphic>> FOwned;
    QVector<TXQGraphic *> FOneDesign;
};

// Everything up to Clear settles the objects and the label total N, so a refusal there leaves the
// preview as it was. The loop after it records label E of N at the walk's position, then prepares
// the page and record for the next one.
TXQPrintOutcome DesignPrintRun::OneDesign(bool downFirst)
{
    const int across = G.Info.LabelRows, down = G.Info.LabelCols;
    if (across < 1 || down < 1)
        return {};
    const int direction = downFirst ? 2 : 1;
    const int mode = S.PrintRepeatGubun;
    const bool records = mode == 3;
    TXQDataSet *data = FJob.Data;
    QString layerError;
    if (!TakeOneDesign(layerError))
        return Failed(layerError);
    const QVector<TXQGraphic *> &objects = FOneDesign;

    // Wide because sheets times positions, or records times copies, can exceed int.
    long long N = 0;
    bool repeatByF = false;
    int userRec = 0, startRec = 0, runRecords = 0;
    const bool multiple = records && S.MultipleData && S.MultipleCount > 0;
    // The run's moves go unannounced: every object prints the record the run
    // stands on, and whatever shows the data follows once, when it ends.
    struct QuietData {
        // Stays null until the controls are disabled, so an earlier refusal does not enable what
        // this run never disabled. From then on each way out of the function enables them.
        TXQDataSet *data = nullptr;
        ~QuietData()
        {
            if (data)
                data->EnableControls();
        }
    } quiet;
    const int copies = multiple ? S.MultipleCount : 1;
    if (mode == 1) {
        N = S.PrintLabelCount;
    } else if (mode == 2) {
        // Full sheets less the positions skipped on the first: 2 sheets of 12 with 5 skipped give
        // 19 labels, the last at the end of sheet 2. The start is clamped as LabelWalk clamps it,
        // or the two would disagree.
        N = static_cast<long long>(S.PrintSheetCount) * across * down -
            SkippedPositions(G.Info, std::clamp(S.FirstLabelRow, 0, down - 1),
                             std::clamp(S.FirstLabelCol, 0, across - 1), direction);
    } else if (records) {
        // Records prelude: refusals leave the preview as it was.
        if (!data || !data->IsOpen())
            return Refused(7);
        if (data->FirstFieldNull())
            return Refused(6);
        userRec = data->RecNo();
        const int total = data->RecordCount();
        int start = 0;
        runRecords = total;
        if (!S.PrintRepeatDataAll) {
            // The chosen range is cut to the records there are, and corrected numbers go back into
            // the settings. With 10 records, start 8 and count 5 become start 7 (from 0) and 3
            // records; a start of 12 goes back to record 1.
            if (S.RepeatDataStartNo > total) {
                S.RepeatDataStartNo = 1;
                if (S.RepeatDataCount < total)
                    runRecords = S.RepeatDataCount;
                else
                    S.RepeatDataCount = total;
            } else {
                start = std::max(0, S.RepeatDataStartNo - 1);
                const int avail = total - start;
                if (S.RepeatDataCount < avail)
                    runRecords = S.RepeatDataCount;
                else
                    runRecords = S.RepeatDataCount = avail;
            }
        }
        runRecords = std::max(0, runRecords);
        startRec = start;
        repeatByF = St.mbRepeatByF && !St.mstRFieldName.isEmpty();
        data->DisableControls();
        quiet.data = data;
        if (repeatByF) {
            // The run counts its own labels over its own records, by the rule
            // the main window counts them with.
            for (int i = 0; i < runRecords; ++i) {
                // Fields reading 2, 0 and 3 add up to N = 5; the print loop reads the same fields
                // again, record by record.
                data->SetRecNo(start + i);
                N += RepeatCountOf(data->DisplayText(St.mstRFieldName));
            }
        }
        data->SetRecNo(start);
        if (!repeatByF)
            N = static_cast<long long>(runRecords) * copies;
    }
    if (N < 0)
        N = 0;
    const bool fxRepeat = St.IsFXLabelRepeat && !objects.isEmpty();
    if (fxRepeat)
        N *= std::max(1, St.mnFxLabelRepeatNo);

    TXQPrintOutcome out;
    out.End = TXQPrintEnd::Done;
    FDoc.Clear();
    St.fPrintAborted = false;
    // Copies printed side by side need the serial to hold still over one record's copies, so auto
    // step goes off for that case alone.
    StartPrint(objects, !multiple || S.MultipleEach);
    if (FDrawSheet && PictureSheet())
        DrawSheet();

    LabelWalk walk(across, down, downFirst, S.FirstLabelRow, S.FirstLabelCol);
    bool stepPending = false;
    int repeatsLeft = 0, recordIndex = 0;
    bool firstRecord = true;
    try {
        for (long long E = 1; E <= N; ++E) {
            if (repeatByF) {
                bool more = true;
                // Loops because a record may yield no labels: with counts 2, 0 and 3, the third
                // label moves past the middle record and takes 3 from the last. The first record
                // is read without a move, as the data already stands on it.
                while (repeatsLeft <= 0) {
                    if (!firstRecord) {
                        if (recordIndex + 1 >= runRecords) {
                            more = false;
                            break;
                        }
                        ++recordIndex;
                        MoveTo(startRec + recordIndex);
                    }
                    firstRecord = false;
                    repeatsLeft = RepeatCountOf(data->DisplayText(St.mstRFieldName));
                }
                if (!more)
                    break;
            }
            const TXQLabelOrigin o = LabelOrigin(G, walk.Row(), walk.Col());
            for (TXQGraphic *obj : objects) {
                TXQSerialLink *serial = obj->SerialLink();
                if (serial && stepPending)
                    serial->StepIt();
                if (serial && fxRepeat && serial->RepeatsOnLabels()) {
                    // With a repeat of 3, auto step is on only for labels 3, 6, 9 and so on; 1 or
                    // less leaves it on for each label.
                    const int each = serial->FxLabelRepeatNo();
                    serial->SetAutoStep(each <= 1 || E % each == 0);
                }
                obj->Print(*FDoc.Canvas(), o.Left, o.Top, o.ClipAdjX, o.ClipAdjY);
                if (serial && !G.Landscape)
                    serial->InitializeSerial();
            }
            stepPending = false;
            ++out.Labels;
            --repeatsLeft;

            // Advance comes first because the walk must move after each label. E < N then keeps a
            // run that ends on a full sheet from adding an empty page.
            if (walk.Advance() && E < N) {
                if (FSinglePage) {
                    out.End = TXQPrintEnd::FirstSheet;
                    break;
                }
                Progress(FDoc.CurrentPage(), static_cast<int>(E), static_cast<int>(N));
                if (Aborted()) {
                    out.End = TXQPrintEnd::Aborted;
                    break;
                }
                // Outlines belong to the page just filled and go on before NewPage; a picture
                // belongs to the fresh page and goes on after it. The breaks above skip this, and
                // the outlines of that page are then drawn after the loop, so they go on once.
                if (FDrawSheet && !PictureSheet())
                    DrawSheet();
                FDoc.NewPage();
                if (FDrawSheet && PictureSheet())
                    DrawSheet();
            }

            if (records && !repeatByF && E < N) {
                if (multiple && S.MultipleEach) {
                    // Whole sets: 3 records in 2 copies make N = 6 and set = 3, so after label 3
                    // the data returns to the first record and the objects start anew, giving 1 2
                    // 3 1 2 3.
                    const long long set = N / copies;
                    if (set > 0 && E % set == 0) {
                        MoveTo(startRec);
                        for (TXQGraphic *obj : objects)
                            obj->StartPrint();
                    } else {
                        MoveTo(data->RecNo() + 1);
                    }
                } else if (multiple) {
                    // Copies side by side: the same 3 records give 1 1 2 2 3 3, moving on after
                    // labels 2 and 4. The serial step waits until the next label is about to
                    // print.
                    stepPending = E % copies == 0;
                    if (stepPending)
                        MoveTo(data->RecNo() + 1);
                } else {
                    MoveTo(data->RecNo() + 1);
                }
            }
        }
        if (FDrawSheet && !PictureSheet())
            DrawSheet();
    } catch (const std::exception &e) {
        out.End = TXQPrintEnd::Error;
        out.Message = QString::fromUtf8(e.what());
    }
    if (records && !repeatByF)
        MoveTo(userRec);
    if (out.End != TXQPrintEnd::Error)
        FDoc.FirstPage();
    return out;
}

// Records a single page, and further sheets come from the document's copy count, so nothing
// advances from sheet to sheet. The order is fixed: store the edited layer, rule out the
// one-design case, clear the document, then print the master and the flagged slots.
TXQPrintOutcome DesignPrintRun::PerLabel()
{
    TXQLabelLayers *layers = FJob.Layers;
    if (!layers)
        return {};
    // Capped while still 64 bits wide, so a huge count cannot overflow the cast.
    const int slotCount = static_cast<int>(std::min<int64_t>(G.Info.LabelCount(), kMaxSheetLabels));
    // The label being edited must be readable from its layer before any
    // page is cleared: a run that cannot store it leaves the preview alone.
    try {
        layers->CurrentLabelToTempClipFile();
    } catch (const std::exception &e) {
        return Failed(QString::fromUtf8(e.what()));
    }
    // A regular sheet whose only design is the first label's has no designs
    // per label: it prints that design over the sheet, whichever label the
    // page shows.
    if (!Mixed()) {
        bool others = false;
        // The search starts at 2 because a design in slot 1 alone is what OneDesign repeats.
        for (int r = 2; r <= slotCount && !others; ++r)
            others = layers->Labels(r);
        if (!others) {
            if (FJob.PrintDirection == 1 || FJob.PrintDirection == 2)
                return OneDesign(FJob.PrintDirection == 2);
            return {};
        }
    }
    // Progress is measured in layers: a master and two flagged labels make 3 steps.
    int T = 0;
    for (int r = 0; r <= slotCount; ++r)
        if (layers->Labels(r))
            ++T;
    St.fPrintAborted = false;
    FDoc.Clear();
    FDoc.SetPrintCopies(S.PrintSheetCount);
    if (!Mixed()) {
        if (FDrawSheet && PictureSheet())
            DrawSheet();
    } else {
        DrawMixSheet();
    }

    TXQPrintOutcome out;
    out.End = TXQPrintEnd::Done;
    int done = 0;
    bool aborted = false;
    auto listOf = [](const std::vector<std::unique_ptr<TXQGraphic>> &owned) {
        QVector<TXQGraphic *> list;
        for (const auto &o : owned)
            list.push_back(o.get());
        return list;
    };
    try {
        // Printed first so that the labels' own objects lie over the master.
        if (layers->Labels(0)) {
            Progress(++done, T);
            const auto owned = layers->ReadLayer(0);
            const QVector<TXQGraphic *> master = listOf(owned);
            StartPrint(master, true);
            for (int r = 1; r <= slotCount; ++r) {
                if (!S.MasterToAllLabel && !layers->Labels(r))
                    continue;
                // The whole master goes onto the chosen labels: its objects
                // come back from the layer file on layer 1, so leaving that
                // layer out would drop the master from every label.
                PrintObjects(master, SlotOrigin(G, r, 1));
                ++out.Labels;
            }
            aborted = Aborted();
        }
        if (!aborted) {
            if (Mixed() && FJob.CurrMix)
                *FJob.CurrMix = 0;
            for (int r = 1; r <= slotCount; ++r) {
                if (!layers->Labels(r))
                    continue;
                Progress(++done, T);
                if (Mixed() && FJob.CurrMix)
                    *FJob.CurrMix = r;
                std::vector<std::unique_ptr<TXQGraphic>> owned;
                QVector<TXQGraphic *> list;
                // The edited label prints from the page's live objects, unless these include the
                // master, which is already on the page. The label then comes from its layer, or
                // the master would print twice.
                if (r == layers->CurrentLabel() && !(layers->Labels(0) && layers->IncludeMaster())) {
                    list = FJob.Objects;
                } else {
                    owned = layers->ReadLayer(r);
                    list = listOf(owned);
                }
                StartPrint(list, true);
                // Master and labels share one slot numbering, row by row as
                // the label page view shows it, whatever the print direction.
                PrintObjects(list, SlotOrigin(G, r, 1));
                ++out.Labels;
                aborted = Aborted();
                if (aborted)
                    break;
            }
        }
        if (FDrawSheet && !PictureSheet()) {
            if (Mixed())
                DrawMixSheet();
            else
                DrawSheet();
        }
    } catch (const std::exception &e) {
        out.End = TXQPrintEnd::Error;
        out.Message = QString::fromUtf8(e.what());
    }
    // Reached after success, stop and failure alike, so the page is not left clipping to the last
    // slot.
    if (Mixed() && FJob.CurrMix)
        *FJob.CurrMix = 0;
    St.fPrintAborted = aborted;
    if (aborted)
        out.End = TXQPrintEnd::Aborted;
    if (out.End != TXQPrintEnd::Error)
        FDoc.FirstPage();
    return out;
}

} // namespace

// A dtDGN page repeats its design without looking at DGMPrn. Clearing that flag for a data-bound
// page changes the caller's state and outlasts this run. Unlisted types, and directions other than
// 1 and 2 on the one-design path, return Nothing.
TXQPrintOutcome RunDesignPrint(TXQPDocument &Document, TXQPrintJob &Job, bool isDrawSheet, bool isSinglePage,
                               bool ApplyMargin)
{
    DesignPrintRun run(Document, Job, isDrawSheet, isSinglePage, ApplyMargin);
    TXQDesignPrintState &st = *Job.State;
    switch (Job.DesignType) {
    case dtDGN:
        break;
    case dtDGM:
    case dtDGO:
    case dtDGD:
    case dtDGF:
        // A data-bound page never prints per-label layers, and stays so.
        if (st.DGMPrn && Job.UsedDB)
            st.DGMPrn = false;
        if (st.DGMPrn)
            return run.PerLabel();
        break;
    default:
        return {};
    }
    if (Job.PrintDirection == 1)
        return run.OneDesign(false);
    if (Job.PrintDirection == 2)
        return run.OneDesign(true);
    return {};
}

// Makes one pass over the records and at each asks only the barcodes still without a fault, so the
// first reason found stays. Entry k of lines belongs to entry k of barcodes, which keeps the
// stacking order.
QStringList UndrawableBarcodes(const QVector<TXQGraphic *> &Objects, TXQDataSet *Data)
{
    QVector<const TXQBarcode *> barcodes;
    for (const TXQGraphic *o : Objects)
        if (const auto *b = dynamic_cast<const TXQBarcode *>(o))
            barcodes << b;
    QVector<QString> lines(barcodes.size());
    const bool records = Data && Data->IsOpen() && Data->RecordCount() > 0 && !barcodes.isEmpty();
    const int keep = records ? Data->RecNo() : 0;
    if (records)
        Data->DisableControls();
    for (int i = 0, n = records ? Data->RecordCount() : 1; i < n; ++i) {
        if (records)
            Data->SetRecNo(i);
        for (int k = 0; k < barcodes.size(); ++k)
            if (lines[k].isEmpty())
                lines[k] = barcodes[k]->CodeFaultLine();
    }
    if (records) {
        // The kept record is restored before the controls are enabled, so this last move goes
        // unannounced too.
        Data->SetRecNo(keep);
        Data->EnableControls();
    }
    QStringList out;
    for (const QString &line : lines)
        if (!line.isEmpty())
            out << line;
    return out;
}
