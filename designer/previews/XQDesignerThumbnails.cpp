// The thumbnails of a page's labels, which the label page view shows: each
// drawn at the view's scale from the label's layer (with the master layer
// when the page shows it), turned with a landscape page.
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

void TXQDesigner::DrawThumbnail(int LabelIndex, const QVector<const TXQGraphic *> &Objects)
{
    CalcLabelImageFactor();
    const long double f = FContent.Print.LabelImageFactor;
    long double w = LabelWidth(), h = LabelHeight();
    if (FSheetInfo.MixLBLCnt > 0) {
        const TXQMixLBLInfo slot = ::SetOneMixLblInfo(FSheetInfo.MixLBLInfo, LabelIndex);
        if (slot.Left == kMixLabelFailed)
            return;
        if (!MixItemToNumber(slot.Width, w) || !MixItemToNumber(slot.Height, h))
            return;
    }
    // Never larger than the view's area for the whole sheet, whatever the
    // sheet says: a label that stands past its sheet (by the slack products
    // may have, or on a page given any lengths) is cut at the view's size.
    const long double wide = std::min<long double>(Round(w * f), PvSheetWidth);
    const long double high = std::min<long double>(Round(h * f), PvSheetHeight);
    if (!(wide >= 1) || !(high >= 1))
        return;
    const int W = static_cast<int>(wide), H = static_cast<int>(high);
    const bool landscape = FPrinterOrientation == 1;
    QImage img(landscape ? H : W, landscape ? W : H, QImage::Format_RGB32);
    {
        TCanvas canvas(&img);
        const TRect all(0, 0, img.width(), img.height());
        if (FSheetInfo.LabelStyle == stImage && FSheet->Picture() && !FSheet->Picture()->isNull()) {
            canvas.StretchDraw(all, *FSheet->Picture(), true);
        } else {
            canvas.Brush.SetStyle(bsSolid);
            canvas.Brush.SetColor(FSheetInfo.SheetColor);
            canvas.FillRect(all);
        }
        for (const TXQGraphic *o : Objects)
            const_cast<TXQGraphic *>(o)->Draw(canvas, f);
    }
    if (landscape) {
        QImage turned;
        RotateBitmap90(img, turned);
        img = turned;
    }
    FSlots.Redraw(LabelIndex, std::move(img));
    ++g_labelImagesMade;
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
    for (int i = 1; i <= kMaxLabel; ++i)
        if (i != drawn && (i <= n || i == current))
            FSlots.Owe(i);
}

const QImage &TXQDesigner::LabelImage(int Slot)
{
    if (FSlots.Owed(Slot)) {
        // Drawn once, though the label's objects cannot be read: a view
        // repainting it must not read them again and again.
        FSlots.Settle(Slot);
        if (!UsedDB() && DesignType() != dtDGN && CreateLabelImage) {
            if (Slot == FSlots.Current())
                DrawCurrentLabelImage();
            else
                LabelToLabelImage(Slot, FSlots.IncludeMaster());
        }
    }
    return FSlots.Thumbnail(Slot);
}
