// The thumbnails of a page's labels, which the label page view shows: each
// drawn at the view's scale from the label's layer (with the master layer
// when the page shows it), turned with a landscape page.
#include "GdiCanvas.h"
#include "Numbers.h"
#include "XQDesigner.h"

#include <algorithm>
#include <utility>

namespace {
int g_labelImagesMade = 0;
} // namespace

int TXQDesigner::LabelImagesMade()
{
    return g_labelImagesMade;
}

int TXQDesigner::LabelImageWidth() const
{
    if (!FSheet->Visible() || FSheetInfo.SheetWidth <= 0 || FSheetInfo.SheetHeight <= 0)
        return -1;
    int64_t w = Trunc(PvSheetHeight * FSheetInfo.SheetWidth / FSheetInfo.SheetHeight);
    if (w > PvSheetWidth)
        w = PvSheetWidth;
    return static_cast<int>(w);
}

int TXQDesigner::CalcLabelImageFactor()
{
    // No outline, or a sheet without a size, keeps the factor it had.
    const int w = LabelImageWidth();
    if (w >= 0)
        FContent.Print.LabelImageFactor = w / FSheetInfo.SheetWidth;
    return w;
}

void TXQDesigner::SetPreviewLabelSheetSize(int Width, int Height)
{
    PvSheetWidth = Width;
    PvSheetHeight = Height;
    const long double before = FContent.Print.LabelImageFactor;
    CalcLabelImageFactor();
    if (DesignType() == dtDGM || DesignType() == dtDGO || DesignType() == dtDGD
        || (DesignType() == dtDGF && CreateLabelImage && before != FContent.Print.LabelImageFactor))
        AllLabelToLabelImage();
}

TXQDesigner::TThumbnailDraft::~TThumbnailDraft() = default;

std::unique_ptr<TXQDesigner::TThumbnailDraft> TXQDesigner::BeginThumbnail(int LabelIndex)
{
    CalcLabelImageFactor();
    const long double f = FContent.Print.LabelImageFactor;
    long double w = LabelWidth(), h = LabelHeight();
    if (FSheetInfo.MixLBLCnt > 0) {
        const TXQMixLBLInfo slot = ::SetOneMixLblInfo(FSheetInfo.MixLBLInfo, LabelIndex);
        if (slot.Left == kMixLabelFailed)
            return nullptr;
        if (!MixItemToNumber(slot.Width, w) || !MixItemToNumber(slot.Height, h))
            return nullptr;
    }
    // Never larger than the view's area for the whole sheet, whatever the
    // sheet says: a label that stands past its sheet (by the slack products
    // may have, or on a page given any lengths) is cut at the view's size.
    const long double wide = std::min<long double>(Round(w * f), PvSheetWidth);
    const long double high = std::min<long double>(Round(h * f), PvSheetHeight);
    if (!(wide >= 1) || !(high >= 1))
        return nullptr;
    const int W = static_cast<int>(wide), H = static_cast<int>(high);
    auto d = std::make_unique<TThumbnailDraft>();
    d->Factor = f;
    d->Landscape = FPrinterOrientation == 1;
    d->Shown = LabelIndex == FSlots.Current();
    d->IncludeMaster = FSlots.IncludeMaster();
    d->Image = QImage(d->Landscape ? H : W, d->Landscape ? W : H, QImage::Format_RGB32);
    // The painter stays on the picture until its last object is drawn, so
    // that a picture drawn over several turns is the one drawn at once.
    d->Canvas = std::make_unique<TCanvas>(&d->Image);
    TCanvas &canvas = *d->Canvas;
    const TRect all(0, 0, d->Image.width(), d->Image.height());
    if (FSheetInfo.LabelStyle == stImage && FSheet->Picture() && !FSheet->Picture()->isNull()) {
        canvas.StretchDraw(all, *FSheet->Picture(), true);
    } else {
        canvas.Brush.SetStyle(bsSolid);
        canvas.Brush.SetColor(FSheetInfo.SheetColor);
        canvas.FillRect(all);
    }
    return d;
}

bool TXQDesigner::DrawThumbnailObjects(TThumbnailDraft &Draft, const QVector<const TXQGraphic *> &Objects,
                                       const QDeadlineTimer &Until)
{
    const int n = static_cast<int>(Objects.size());
    if (Draft.Next < n)
        do
            const_cast<TXQGraphic *>(Objects[Draft.Next++])->Draw(*Draft.Canvas, Draft.Factor);
        while (Draft.Next < n && !Until.hasExpired());
    return Draft.Next >= n;
}

void TXQDesigner::FinishThumbnail(int LabelIndex, TThumbnailDraft &Draft)
{
    Draft.Canvas.reset();
    QImage img = std::move(Draft.Image);
    if (Draft.Landscape) {
        QImage turned;
        RotateBitmap90(img, turned);
        img = turned;
    }
    FSlots.Redraw(LabelIndex, std::move(img));
    ++g_labelImagesMade;
}

void TXQDesigner::DrawThumbnail(int LabelIndex, const QVector<const TXQGraphic *> &Objects)
{
    // Drawn whole: a picture begun of the slot before is of no use.
    FDrafts.erase(LabelIndex);
    const std::unique_ptr<TThumbnailDraft> d = BeginThumbnail(LabelIndex);
    if (!d)
        return;
    DrawThumbnailObjects(*d, Objects, QDeadlineTimer(QDeadlineTimer::Forever));
    FinishThumbnail(LabelIndex, *d);
}

void TXQDesigner::DrawOwedThumbnail(int Slot, const QDeadlineTimer &Until)
{
    auto at = FDrafts.find(Slot);
    // A draft is of the slot as it was when begun: the slot written or owed
    // again, another label shown, the master switch or the scale changed
    // since, and it is begun again.
    if (at != FDrafts.end()) {
        const TThumbnailDraft &d = *at->second;
        CalcLabelImageFactor();
        if (d.Stamp != FSlots.Stamp(Slot) || d.Shown != (Slot == FSlots.Current())
            || d.IncludeMaster != FSlots.IncludeMaster() || d.Factor != FContent.Print.LabelImageFactor
            || d.Landscape != (FPrinterOrientation == 1)) {
            FDrafts.erase(at);
            at = FDrafts.end();
        }
    }
    if (at == FDrafts.end()) {
        std::unique_ptr<TThumbnailDraft> d = BeginThumbnail(Slot);
        // Seen to once, though the label has no size or its objects cannot
        // be read: a view repainting it must not read them again and again.
        if (d && !d->Shown && !ListFromTempClipFile(d->Read, Slot, d->IncludeMaster))
            d.reset();
        if (!d) {
            FSlots.Settle(Slot);
            return;
        }
        d->Stamp = FSlots.Stamp(Slot);
        at = FDrafts.emplace(Slot, std::move(d)).first;
    }
    TThumbnailDraft &d = *at->second;
    QVector<const TXQGraphic *> objects;
    if (d.Shown)
        for (const TXQGraphic *o : Objects())
            objects.append(o);
    else
        for (const auto &o : d.Read)
            objects.append(o.get());
    if (!DrawThumbnailObjects(d, objects, Until))
        return;
    FSlots.Settle(Slot);
    FinishThumbnail(Slot, d);
    FDrafts.erase(Slot);
}

void TXQDesigner::CurrentLabelToLabelImage()
{
    // Every road that adds or takes objects comes here: the shown label's
    // mark is what the page now holds before anything draws it.
    KeepShownMarks();
    if (UsedDB() || DesignType() == dtDGN || !CreateLabelImage)
        return;
    if (!FSlots.Designed(FSlots.Current())) {
        CurrentLabelToTempClipFile();
        if (!FSlots.Designed(FSlots.Current()))
            return;
    }
    // Drawn when something next shows it (LabelImage): a drag, a typed
    // word or an undo each ask for it, and only the last is ever seen.
    FSlots.Owe(FSlots.Current());
}

void TXQDesigner::DrawCurrentLabelImage()
{
    QVector<const TXQGraphic *> objects;
    for (const TXQGraphic *o : Objects())
        objects.append(o);
    DrawThumbnail(FSlots.Current(), objects);
}

void TXQDesigner::LabelToLabelImage(int LabelIndex, bool IsMasterInclude)
{
    std::vector<std::unique_ptr<TXQGraphic>> list;
    if (!ListFromTempClipFile(list, LabelIndex, IsMasterInclude))
        return;
    QVector<const TXQGraphic *> objects;
    for (const auto &o : list)
        objects.append(o.get());
    DrawThumbnail(LabelIndex, objects);
}

void TXQDesigner::AllLabelToLabelImage()
{
    if (UsedDB() || DesignType() == dtDGN || !CreateLabelImage)
        return;
    // A label whose objects were never stored is stored first, as drawing
    // it always did, so that its flag says whether it has a design.
    const int current = FSlots.Current();
    int drawn = -1;
    if (!FSlots.Designed(current)) {
        CurrentLabelToLabelImage();
        drawn = current;
    }
    const int64_t n = FSheetInfo.LabelCount();
    // Every picture begun is of the labels as they were.
    FDrafts.clear();
    for (int i = 1; i <= kMaxLabel; ++i)
        if (i != drawn && (i <= n || i == current))
            FSlots.Owe(i);
}

const QImage &TXQDesigner::LabelImage(int Slot)
{
    return LabelImage(Slot, QDeadlineTimer(QDeadlineTimer::Forever));
}

const QImage &TXQDesigner::LabelImage(int Slot, const QDeadlineTimer &Until)
{
    if (FSlots.Owed(Slot)) {
        if (!UsedDB() && DesignType() != dtDGN && CreateLabelImage) {
            DrawOwedThumbnail(Slot, Until);
        } else {
            FSlots.Settle(Slot);
            FDrafts.erase(Slot);
        }
    }
    return FSlots.Thumbnail(Slot);
}
