// The page's sheet product: the product put on the page or taken off, its
// outline laid out in the page's orientation (a mixed product on one of its
// parts), the region that clips the outline and the objects, and the record
// and merge-data binding a design file stores with the page.
#include "DgnPrimitives.h"
#include "XQDesigner.h"
#include "uCommon.h"

#include <QFileInfo>
#include <utility>

// ---------------------------------------------------------------- outline

TXQSheetGeometry TXQDesigner::SheetGeometry() const
{
    TXQSheetGeometry g;
    g.Left = FSheet->LeftMM();
    g.Top = FSheet->TopMM();
    g.Width = FSheet->WidthMM();
    g.Height = FSheet->HeightMM();
    g.RoundWidth = FSheet->RoundWidthMM();
    g.RoundHeight = FSheet->RoundHeightMM();
    g.HoleLeft = FSheet->FHoleLeft;
    g.HoleTop = FSheet->FHoleTop;
    g.HoleWidth = FSheet->FHoleWidth;
    g.HoleHeight = FSheet->FHoleHeight;
    g.HoleRoundWidth = FSheet->FHoleRoundWidth;
    g.HoleRoundHeight = FSheet->FHoleRoundHeight;
    return g;
}

TXQMixLBLInfo TXQDesigner::SetOneMixLblInfo(int Value) const
{
    return ::SetOneMixLblInfo(FSheetInfo.MixLBLInfo, Value);
}

namespace {

long double Num(const QString &item)
{
    long double v = 0;
    MixItemToNumber(item, v);
    return v;
}

} // namespace

void TXQDesigner::SetMixLblNo(int n)
{
    ApplyMixLabel(n, true);
}

void TXQDesigner::ApplyMixLabelPortrait(int n)
{
    ApplyMixLabel(n, false);
}

void TXQDesigner::ApplyMixLabel(int n, bool turned)
{
    FMixLblNo = n;
    const TXQMixLBLInfo one = SetOneMixLblInfo(n);
    if (one.Left == kMixLabelFailed)
        return;
    // The landscape mapping reads every length along the other axis.
    long double w = Num(one.Width), h = Num(one.Height), wRound = Num(one.WRound), hRound = Num(one.HRound);
    long double holeLeft = Num(one.HoleLeft), holeTop = Num(one.HoleTop);
    long double holeWidth = Num(one.HoleWidth), holeHeight = Num(one.HoleHeight);
    if (turned) {
        std::swap(w, h);
        std::swap(wRound, hRound);
        std::swap(holeLeft, holeTop);
        std::swap(holeWidth, holeHeight);
    }
    const long double k = MmToRulerUnit(1, FRulerUnit);
    FSheet->SetWidth(w * k);
    FSheet->SetHeight(h * k);
    FSheet->SetRoundWidth(wRound * k);
    FSheet->SetRoundHeight(hRound * k);
    FSheet->FHoleLeft = holeLeft;
    FSheet->FHoleTop = holeTop;
    FSheet->FHoleWidth = holeWidth;
    FSheet->FHoleHeight = holeHeight;
    // Only the straight mapping gives the hole its radii.
    if (!turned) {
        FSheet->FHoleRoundWidth = Num(one.HoleWRound);
        FSheet->FHoleRoundHeight = Num(one.HoleHRound);
    }
    UpdateClipRgn();
}

void TXQDesigner::UpdateClipRgn()
{
    FClipRgn = QPainterPath();
    if (!FSheet || !FSheet->Visible())
        return;
    const int hs = HorzScrollPosition(), vs = VertScrollPosition();
    const int L = MMToPixel(FSheet->LeftMM()) - hs, T = MMToPixel(FSheet->TopMM()) - vs;
    const int W = MMToPixel(FSheet->WidthMM()), H = MMToPixel(FSheet->HeightMM());
    auto px = [this](long double mm) { return MMToPixel(mm); };
    auto hole = [&](long double l, long double t, long double w, long double h) {
        return TRect(px(FSheet->LeftMM() + l) - hs, px(FSheet->TopMM() + t) - vs,
                     px(FSheet->LeftMM() + l) - hs + px(w), px(FSheet->TopMM() + t) - vs + px(h));
    };
    // Outlines the records cannot describe (CD, free, unknown mixed styles)
    // clip to the label's box rather than to a stale outline.
    QPainterPath outline = RectRegion(L, T, L + W, T + H);
    QPainterPath holeRgn;
    if (FSheetInfo.MixLBLCnt <= 0) {
        const TRect h = hole(FSheet->FHoleLeft, FSheet->FHoleTop, FSheet->FHoleWidth, FSheet->FHoleHeight);
        if (FSheetInfo.HoleStyle == hsRectangle)
            holeRgn = RoundRectRegion(h.Left, h.Top, h.Right, h.Bottom, px(2 * FSheet->FHoleRoundWidth),
                                      px(2 * FSheet->FHoleRoundHeight));
        else if (FSheetInfo.HoleStyle == hsEllipse)
            holeRgn = EllipticRegion(h.Left, h.Top, h.Right, h.Bottom);
        switch (FSheet->Style()) {
        case stRectangle:
            outline = RoundRectRegion(L, T, L + W, T + H, px(2 * FSheet->RoundWidthMM()),
                                      px(2 * FSheet->RoundHeightMM()));
            break;
        case stEllipse:
            outline = EllipticRegion(L, T, L + W, T + H);
            break;
        default:
            break;
        }
    } else {
        const TXQMixLBLInfo one = SetOneMixLblInfo(FMixLblNo);
        FnMixLblStyle = 0;
        if (one.Left != kMixLabelFailed) {
            const TRect h = hole(FSheet->FHoleLeft, FSheet->FHoleTop, FSheet->FHoleWidth, FSheet->FHoleHeight);
            if (one.HoleStyle == QLatin1String("3"))
                holeRgn = EllipticRegion(h.Left, h.Top, h.Right, h.Bottom);
            else if (one.HoleStyle != QLatin1String("0"))
                holeRgn = RoundRectRegion(h.Left, h.Top, h.Right, h.Bottom, px(2 * Num(one.HoleWRound)),
                                          px(2 * Num(one.HoleHRound)));
            if (one.Style == QLatin1String("3")) {
                outline = EllipticRegion(L, T, L + W, T + H);
                FnMixLblStyle = 1;
            } else if (one.Style == QLatin1String("1") || one.Style == QLatin1String("2")) {
                outline = RoundRectRegion(L, T, L + W, T + H, px(2 * FSheet->RoundWidthMM()),
                                          px(2 * FSheet->RoundHeightMM()));
                FnMixLblStyle = 2;
            }
        }
    }
    FClipRgn = holeRgn.isEmpty() ? outline : outline.subtracted(holeRgn);
}

// ---------------------------------------------------------------- sheet record

TSheetRecord TXQDesigner::SheetRecord() const
{
    TSheetRecord r;
    r.CompName = FSheet->CompName;
    r.TypeName = FSheet->TypeName;
    r.CodeName = FSheet->CodeName;
    r.SheetInfo = FSheetInfo;
    r.PrinterOrientation = static_cast<uint8_t>(FPrinterOrientation);
    r.Binding = Binding();
    return r;
}

void TXQDesigner::PutSheet(const TSheetRecord &Product, int MixSlot, TOutlineShown Shown)
{
    FSheetInfo = Product.SheetInfo;
    TXQSheet &s = *FSheet;
    s.SetLabelCode(Product.CompName, Product.TypeName, Product.CodeName);
    s.SetMixLBLCount(FSheetInfo.MixLBLCnt);
    s.SetMixLBLInfo(FSheetInfo.MixLBLInfo);
    s.SetStyle(FSheetInfo.LabelStyle);
    TBrush b = s.Brush();
    b.SetColor(FSheetInfo.LabelColor);
    s.SetBrush(b);
    s.SetShadowColor(FSheetInfo.ShadowColor);
    FContent.Print.FirstLabelRow = 0;
    FContent.Print.FirstLabelCol = 0;
    if (FSheetInfo.MixLBLCnt > 0)
        FMixLblNo = MixSlot;
    const bool shown = Shown == TOutlineShown::ByGrid ? FSheetInfo.LabelRows > 0 && FSheetInfo.LabelCols > 0
                                                      : Shown == TOutlineShown::Shown;
    s.SetVisible(shown);
    SetShowSheet(shown);
    // The orientation lays out size, corners, hole and picture of the
    // product or of its mixed part. A hidden outline has no label pictures
    // to draw, and drawing them would store the shown label's layer.
    if (shown) {
        SetPrinterOrientation(Product.PrinterOrientation);
    } else if (LayOutOutline(Product.PrinterOrientation)) {
        viewport()->update();
    }
    // The product decides the sheet record and which labels a save stores.
    SetModified(true);
}

void TXQDesigner::RemoveSheet()
{
    TSheetRecord r = SheetRecord();
    r.CompName.clear();
    r.TypeName.clear();
    r.CodeName.clear();
    r.SheetInfo.MixLBLCnt = 0;
    PutSheet(r, FMixLblNo, TOutlineShown::Hidden);
}

void TXQDesigner::LayOutOwnSheet()
{
    if (FSheetInfo.LabelRows == 0 || FSheetInfo.LabelCols == 0)
        return;
    PutSheet(SheetRecord(), FMixLblNo);
}

void TXQDesigner::ApplySheetRecord(const TSheetRecord &Record)
{
    FileLabelCode = Record.CodeName;
    FileLabelComp = Record.CompName;
    // A stored page shows its outline whatever its grid says.
    PutSheet(Record, FMixLblNo, TOutlineShown::Shown);
    // The stored binding is kept as read, whether or not its file is there;
    // the window shows its data when it can.
    FOwnBinding = Record.Binding;
    FFollowsShownData = false;
    // The binding is written with the record.
    SetModified(true);
}

void TXQDesigner::TakeLabelSetUp(const TXQDesigner &From)
{
    FileLabelCode = From.Sheet().CodeName;
    FileLabelComp = From.Sheet().CompName;
    // The outline shown or hidden as the other page shows it, which its
    // record need not say: a page without a product hides it. The binding
    // stays this page's own.
    PutSheet(From.SheetRecord(), FMixLblNo,
             From.Sheet().Visible() ? TOutlineShown::Shown : TOutlineShown::Hidden);
}

TXQDataBinding TXQDesigner::Binding() const
{
    if (FFollowsShownData && FBindingSource)
        if (const std::optional<TXQDataBinding> shown = FBindingSource->ShownBinding())
            return *shown;
    // Following data no window shows now (a wizard reading another source
    // meanwhile): what the page keeps of its own.
    return FOwnBinding;
}

namespace {

// A page bound to merge data is one design: no label keeps a mark of its
// own that a print, a product change or a save could take for a design, and
// the page stands on its first label. The layer files stay on disk, counted
// nowhere.
void BecomeOneDesign(TXQLabelSlots &Slots, int &CurrentLayer)
{
    for (int n = 0; n <= TXQLabelSlots::kMaxLabel; ++n)
        Slots.Empty(n);
    Slots.SetCurrent(1);
    CurrentLayer = 10001;
}

} // namespace

void TXQDesigner::BindShownData()
{
    if (!UsedDB())
        BecomeOneDesign(FSlots, FCurrentLayer);
    FFollowsShownData = true;
    ShownDataChanged();
}

void TXQDesigner::BindData(const TXQDataBinding &Binding)
{
    if (Binding.CurrentMDBFile.isEmpty())
        return;
    if (!UsedDB())
        BecomeOneDesign(FSlots, FCurrentLayer);
    FOwnBinding = Binding;
    FFollowsShownData = false;
}

void TXQDesigner::ShownDataChanged()
{
    // The binding is in the sheet record, compared at every question: the
    // object lists' answer stays as it was. The window hears only of a turn.
    if (Modified() != FToldModified)
        TellWindow();
}

void TXQDesigner::MarkSaved()
{
    FOwnBinding = Binding();
    if (!FWritten) {
        SetModified(false);
        return;
    }
    FFile = std::move(FWritten);
    FWritten.reset();
    KeepFileAnswers();
    TellWindow();
}

TXQDesigner::TSetUp TXQDesigner::CurrentSetUp() const
{
    return {SheetRecord(), FMixLblNo, Binding(), FOwnBinding, FFollowsShownData, FSlots, FCurrentLayer};
}

void TXQDesigner::PutBack(const TSetUp &State)
{
    PutSheet(State.Sheet, State.MixLblNo);
    FOwnBinding = State.OwnBinding;
    FFollowsShownData = State.FollowsShownData;
    FSlots = State.Slots;
    FCurrentLayer = State.CurrentLayer;
    SetModified(true);
    AllLabelToLabelImage();
    viewport()->update();
}

void TXQDesigner::CloseData()
{
    if (!UsedDB())
        return;
    // Written from now on without a file: the rest of the binding as the
    // page answered it last.
    FOwnBinding = Binding();
    FOwnBinding.CurrentMDBFile.clear();
    FFollowsShownData = false;
    // Unsaved as long as a save would write the binding without its file.
    ShownDataChanged();
}

void TXQDesigner::SetPrinterOrientation(int Value)
{
    if (!LayOutOutline(Value))
        return;
    AllLabelToLabelImage();
    viewport()->update();
}

QImage TXQDesigner::SheetPicture(const QString &path)
{
    // Decoded once for the file, however often the outline is laid out
    // again, and the user told once in the window why it is not shown.
    QString why;
    QImage picture = LoadSheetPicture(path, &why, MessageOwner());
    if (!why.isEmpty())
        MsgWarning(MessageOwner(), why);
    return picture;
}

QWidget *TXQDesigner::MessageOwner()
{
    if (window() != this || !FMessageOwner)
        return this;
    return FMessageOwner;
}

bool TXQDesigner::LayOutOutline(int Value)
{
    // A mixed label that cannot be shown leaves the page as it is, turned
    // or not, instead of an outline half built from unreadable items.
    if (FSheetInfo.MixLBLCnt > 0 && SetOneMixLblInfo(FMixLblNo).Left == kMixLabelFailed) {
        MsgError(MessageOwner(), QStringLiteral("%1번 라벨의 복합라벨 정보가 올바르지 않습니다.").arg(FMixLblNo));
        return false;
    }
    FPrinterOrientation = Value ? 1 : 0;
    const bool landscape = FPrinterOrientation == 1;
    // The sheet picture and its landscape twin ("name_.ext") when they exist.
    QString P = FSheetInfo.ImagePath.trimmed();
    QString L;
    if (!P.isEmpty() && QFileInfo::exists(P)) {
        L = P.left(P.size() - 4) + QLatin1Char('_') + P.right(4);
        if (!QFileInfo::exists(L))
            L.clear();
    } else {
        P.clear();
    }
    const bool mixed = FSheetInfo.MixLBLCnt > 0;
    TXQSheet &s = *FSheet;
    // The outline takes lengths in the ruler unit.
    const long double k = MmToRulerUnit(1, RulerUnit());
    if (landscape) {
        if (!mixed) {
            s.SetWidth(LabelHeight() * k);
            s.SetHeight(LabelWidth() * k);
            s.SetRoundWidth(FSheetInfo.RoundHeight * k);
            s.SetRoundHeight(FSheetInfo.RoundWidth * k);
            s.FHoleLeft = FSheetInfo.HoleTop;
            s.FHoleTop = s.HeightMM() - FSheetInfo.HoleLeft - FSheetInfo.HoleWidth;
            s.FHoleWidth = FSheetInfo.HoleHeight;
            s.FHoleHeight = FSheetInfo.HoleWidth;
            s.FHoleRoundWidth = FSheetInfo.HoleRoundHeight;
            s.FHoleRoundHeight = FSheetInfo.HoleRoundWidth;
        } else {
            SetMixLblNo(FMixLblNo);
        }
        s.SetPictureLandscape(true);
        const QString from = !L.isEmpty() ? L : P;
        s.SetPicture_L(s.Style() == stImage && !from.isEmpty() ? SheetPicture(from) : QImage());
    } else {
        if (!mixed) {
            s.SetWidth(LabelWidth() * k);
            s.SetHeight(LabelHeight() * k);
            s.SetRoundWidth(FSheetInfo.RoundWidth * k);
            s.SetRoundHeight(FSheetInfo.RoundHeight * k);
            s.FHoleLeft = FSheetInfo.HoleLeft;
            s.FHoleTop = FSheetInfo.HoleTop;
            s.FHoleWidth = FSheetInfo.HoleWidth;
            s.FHoleHeight = FSheetInfo.HoleHeight;
            s.FHoleRoundWidth = FSheetInfo.HoleRoundWidth;
            s.FHoleRoundHeight = FSheetInfo.HoleRoundHeight;
        } else {
            ApplyMixLabelPortrait(FMixLblNo);
        }
        s.SetPictureLandscape(false);
        if (s.Style() != stImage)
            s.SetPicture_P(QImage());
        else if (!P.isEmpty())
            s.SetPicture_P(SheetPicture(P));
    }
    UpdateClipRgn();
    return true;
}
