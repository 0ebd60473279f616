/*
 * Draws a page's label sheet and turns mouse gestures on it into label switches, marks and drops.
 * A paint sets the time slice for thumbnails, then takes the grid or the mixed path; the mixed
 * path also records where each label landed, and hit tests on such a sheet read that record, so
 * they find nothing before the first paint. Press, move and release share the start slot, the
 * target slot and the moving state, and a release ends in a label switch or a drop. A switch
 * stores the shown label before it loads the next. Sheet data is asked from the bound page each
 * time, and the selection is resized to fit it afterwards.
 */
#include "XQDPvLabel.h"

#include "GdiCanvas.h"
#include "XQDesigner.h"
#include "XQSheet.h"
#include "uCommon.h"

#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace {
// Highlight of the rectangle style; the other styles highlight in red.
constexpr TColor HighlightColor = 0xB06306;
// Milliseconds per paint, shared by all views of this class.
int g_thumbnailSlice = 50;
} // namespace

void TXQPvLabel::SetThumbnailSlice(int Milliseconds)
{
    // QDeadlineTimer takes a negative time as "never expires", so the clamp keeps a paint from
    // drawing thumbnails without limit.
    g_thumbnailSlice = std::max(0, Milliseconds);
}

int TXQPvLabel::ThumbnailSlice()
{
    return g_thumbnailSlice;
}

TXQPvLabel::TXQPvLabel(QWidget *parent) : TXQPvSheetBase(parent)
{
    setCursor(Qt::PointingHandCursor);
    // The popup opens after the release, once the slot is known.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The view's own record is what it shows without a page's outline.
    CleanSheet(true);
    // The size comes from the sheet record just set, so this has to follow CleanSheet.
    mbarySelects.assign(SlotCount(), false);
}

void TXQPvLabel::SetAcceptLabelChange(bool v)
{
    FAcceptLabelChange = v;
    setCursor(v ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TXQPvLabel::SetDesigner(TXQDesigner *d)
{
    FDesigner = d;
}

void TXQPvLabel::SetShowLabelImage(bool v)
{
    if (SetIfChanged(FShowLabelImage, v))
        update();
}

int TXQPvLabel::SlotCount() const
{
    // The limit is applied in 64 bits, before the cast, so a huge count cannot wrap on its way to
    // int.
    return static_cast<int>(std::min<int64_t>(SheetInfo().LabelCount(), TXQDesigner::kMaxLabel));
}

bool TXQPvLabel::HasDesign(int slot) const
{
    // False without a page, so callers may ask before they have checked FDesigner.
    return FDesigner && FDesigner->LabelDesigned(slot);
}

void TXQPvLabel::Mark(int slot, bool on)
{
    // Slots count from 1 and the vector from 0: slot 5 is element 4. Slot 0 (the master layer) and
    // -1 (no slot) fall outside the range and are ignored, so callers need not filter them.
    if (slot >= 1 && slot <= static_cast<int>(mbarySelects.size()))
        mbarySelects[slot - 1] = on;
}

bool TXQPvLabel::Marked(int slot) const
{
    return slot >= 1 && slot <= static_cast<int>(mbarySelects.size()) && mbarySelects[slot - 1];
}

void TXQPvLabel::FireLabelChange(int LabelNo)
{
    // While a gesture holds events, a later label replaces an earlier one, so the gesture hands on
    // just the last label reported.
    if (FHoldEvents)
        FHeldLabel = LabelNo;
    else if (AfterLabelChange)
        AfterLabelChange(this, LabelNo);
}

// ---------------------------------------------------------------- binding

void TXQPvLabel::SyncFromDesigner()
{
    TXQDesigner *d = FDesigner;
    if (!d)
        return;
    // Reported before the outline is checked: on a page without one, the -1 from SetCleanSheet
    // comes after this and is the value a held gesture ends with.
    FireLabelChange(d->CurrentLabel());
    if (d->Sheet().Visible()) {
        // Mixed sheets get empty vectors, which makes Mark do nothing and keeps every size() > 1
        // test false for them. On a grid the marks stay as long as the slot count does.
        SetAcceptLabelChange(!Bound());
        // A sheet of another size starts a fresh selection.
        const size_t n = Mixed() ? 0 : static_cast<size_t>(SlotCount());
        if (mbarySelects.size() != n)
            mbarySelects.assign(n, false);
        if (mbaryCCSelected.size() != n)
            mbaryCCSelected.assign(n, false);
    } else {
        SetCleanSheet();
        SetAcceptLabelChange(false);
    }
    update();
}

const TXQSheetInfo &TXQPvLabel::SheetInfo() const
{
    const TXQDesigner *d = FDesigner;
    // The choice is made at each call, so a reference kept from before the page showed or hid its
    // outline may belong to the other record.
    return d && d->Sheet().Visible() ? d->SheetInfo() : TXQPvSheetBase::SheetInfo();
}

const QImage &TXQPvLabel::ShownPicture() const
{
    const TXQDesigner *d = FDesigner;
    if (d && d->Sheet().Visible() && !d->Sheet().Picture_P().isNull())
        return d->Sheet().Picture_P();
    const QString path = SheetInfo().ImagePath;
    // The path is the cache key. A missing file is remembered too, as a null image, so the disk is
    // not asked again on every paint.
    if (path != FPicturePath) {
        FPicturePath = path;
        FPictureRead = !path.isEmpty() && QFileInfo::exists(path) ? LoadSheetPicture(path) : QImage();
    }
    return FPictureRead;
}

void TXQPvLabel::SetCleanSheet()
{
    CleanSheet(false);
    SetAcceptLabelChange(false);
    FireLabelChange(-1);
}

bool TXQPvLabel::MultiSelectedCheck() const
{
    return std::count(mbarySelects.begin(), mbarySelects.end(), true) > 1;
}

bool TXQPvLabel::MultiCopyCutCheck() const
{
    return std::count(mbaryCCSelected.begin(), mbaryCCSelected.end(), true) > 1;
}

void TXQPvLabel::ClearMultiSelected(int nMode)
{
    // Any mode but 1 binds the second vector here; that does no harm, because modes other than 1
    // and 2 return before it is touched.
    std::vector<bool> &a = nMode == 1 ? mbarySelects : mbaryCCSelected;
    if (nMode != 1 && nMode != 2)
        return;
    if (a.size() > 1)
        std::fill(a.begin(), a.end(), false);
}

void TXQPvLabel::MultiSelectInitialize()
{
    // The vector is sized even while the view is hidden, but a mark is set just on a visible view
    // whose current label is a real slot, not the master layer 0.
    const int n = Mixed() ? 0 : SlotCount();
    mbarySelects.assign(n, false);
    if (isVisible() && n > 0 && FDesigner && FDesigner->CurrentLabel() >= 1)
        Mark(FDesigner->CurrentLabel());
}

// ---------------------------------------------------------------- switching labels

bool TXQPvLabel::Bound() const
{
    return FDesigner && !FDesigner->TakesLabelCopies();
}

void TXQPvLabel::SelectLabel(int LabelNo)
{
    TXQDesigner *d = FDesigner;
    if (!d || !TXQLabelSlots::IsSlot(LabelNo) || Bound())
        return;
    // Picking the label already shown is skipped on this layer alone; from another layer the same
    // label goes through the full store and load.
    if (LabelNo == d->CurrentLabel() && d->CurrentLayer() == 10001)
        return;
    if (Mixed()) {
        // Every item is read before anything changes: a label that cannot
        // be shown leaves the page on the label it shows.
        const bool readable = d->SetOneMixLblInfo(LabelNo).Left != kMixLabelFailed;
        if (!readable) {
            MsgError(window(), QStringLiteral("%1번 라벨의 복합라벨 정보가 올바르지 않습니다.").arg(LabelNo));
            return;
        }
    }
    SwitchTo(LabelNo, true);
}

void TXQPvLabel::SwitchTo(int LabelNo, bool storeFirst)
{
    // FDesigner must be set here; SelectLabel checks it before calling.
    TXQDesigner *d = FDesigner;
    d->CurrentDgnFileVer = 420;
    // The shown label has to reach its file before ShowLabel puts another in its place. If that
    // fails the switch stops and the page keeps the label it shows.
    if (storeFirst && !StoreCurrentLabel())
        return;
    // Read before ShowLabel changes it. Leaving slot 0 matters because the master layer shows on
    // every label, so the images of all labels are involved, not one.
    const int previous = d->CurrentLabel();
    if (!d->ShowLabel(LabelNo, false))
        MsgError(window(), QStringLiteral("라벨 디자인을 읽지 못했습니다.\n") + d->LastFileError());
    FireLabelChange(LabelNo);
    if (previous == 0)
        d->AllLabelToLabelImage();
    update();
}

bool TXQPvLabel::StoreCurrentLabel()
{
    if (FDesigner->CurrentLabelToTempClipFile())
        return true;
    MsgError(window(), QStringLiteral("라벨 디자인을 임시 파일에 저장하지 못했습니다.\n") + FDesigner->LastFileError());
    return false;
}

void TXQPvLabel::ReloadCurrentLabel(const QString &PastedLayer)
{
    TXQDesigner *d = FDesigner;
    if (!d->CurrentLabelFromTempClipFile(true, d->IncludeMaster(), PastedLayer))
        MsgError(window(), QStringLiteral("라벨 디자인을 읽지 못했습니다.\n") + d->LastFileError());
    d->viewport()->update();
}

// ---------------------------------------------------------------- hit tests

int TXQPvLabel::GetMixLabelAt(int X, int Y) const
{
    // The smaller of the sheet's count and the last paint's count is used, so a sheet changed
    // since that paint cannot index past the array.
    const int n = std::min<int>(SheetInfo().MixLBLCnt, FMixInfo.size());
    for (int i = 1; i <= n; ++i) {
        const TXQMixPvLabelInfo &m = FMixInfo[i - 1];
        // Millimetres become widget pixels: fLeft 10 at eFactor 4 with nActiveLeft 20 gives 60,
        // and fWidth 30 puts the right edge at 180. Edges count as inside, so where two labels
        // touch the lower number wins.
        const int left = PvRound(m.fLeft * m.eFactor + m.nActiveLeft);
        const int right = PvRound((m.fLeft + m.fWidth) * m.eFactor) + m.nActiveLeft;
        const int top = PvRound(m.fTop * m.eFactor + m.nActiveTop);
        const int bottom = PvRound((m.fTop + m.fHeight) * m.eFactor) + m.nActiveTop;
        if (left <= X && X <= right && top <= Y && Y <= bottom)
            return i;
    }
    return 0;
}

int TXQPvLabel::GetLabelAt(int X, int Y) const
{
    if (Mixed()) {
        const int m = GetMixLabelAt(X, Y);
        // The mixed test answers 0 for a miss; it is turned into -1 so both sheet kinds report "no
        // label" alike.
        return m == 0 ? -1 : m;
    }
    const QPoint p = GetLabelPosition(X, Y);
    if (p.x() < 0)
        return -1;
    // LabelRows is the number of labels across, not down. With 3 across, column 1 of row 2 is slot
    // 3 * 2 + 1 + 1 = 8.
    return SheetInfo().LabelRows * p.y() + p.x() + 1;
}

// ---------------------------------------------------------------- painting

void TXQPvLabel::paintEvent(QPaintEvent *e)
{
    // The clock starts before the background is drawn, so that work counts against the slice too.
    // Both counters are reset here because ShownThumbnail judges by them within one paint.
    FPaintDeadline = QDeadlineTimer(g_thumbnailSlice);
    FThumbnailsLeft = false;
    FThumbnailsDrawn = 0;
    Paint(e->rect());
    // The thumbnails left are drawn by the next paint, asked for once the
    // input that came meanwhile is read.
    if (FThumbnailsLeft)
        QTimer::singleShot(0, this, [this] { update(); });
}

void TXQPvLabel::Paint(const QRect &exposed)
{
    QPainter painter(this);
    TCanvas c(&painter);
    PaintBackground(c);
    c.Font.SetSize(8);
    const TSheetRect r = SheetRect();
    // r.s is pixels per millimetre; without a positive scale nothing below has a size.
    if (r.s <= 0)
        return;
    PaintSheet(c, r);
    if (!FDesigner)
        return;
    if (Mixed())
        PaintMixed(c, r, exposed);
    else
        PaintGrid(c, r, exposed);
}

const QImage *TXQPvLabel::ShownThumbnail(int slot)
{
    if (FDesigner->LabelImageDue(slot)) {
        // The first thumbnail owed goes ahead even with the time used up, so each such paint makes
        // progress. With a slice of 0 and three owed, the first is worked on, the second sets
        // FThumbnailsLeft, and the third is turned away by that flag.
        if (FThumbnailsDrawn > 0 && (FThumbnailsLeft || FPaintDeadline.hasExpired())) {
            FThumbnailsLeft = true;
            return nullptr;
        }
        ++FThumbnailsDrawn;
        // Drawn on within the paint's slice; one not finished shows the
        // picture it had, and the next paint draws on.
        const QImage &thumb = FDesigner->LabelImage(slot, FPaintDeadline);
        // Asked again after drawing: still due means the slice ran out midway, so another paint is
        // needed.
        if (FDesigner->LabelImageDue(slot))
            FThumbnailsLeft = true;
        return thumb.isNull() ? nullptr : &thumb;
    }
    // Nothing is owed here, so this neither counts towards FThumbnailsDrawn nor depends on the
    // deadline.
    const QImage &thumb = FDesigner->LabelImage(slot);
    return thumb.isNull() ? nullptr : &thumb;
}

QRect TXQPvLabel::ThumbnailPlace(int Left, int Top, long double Width, long double Height, const TRect &Box) const
{
    // The label at the page's thumbnail scale, either way round: a turned
    // page's thumbnail may stand beyond its cell on the view.
    const long double f = FDesigner ? FDesigner->PrintSettings().LabelImageFactor : 0;
    // A thumbnail is never larger than the view's sheet area.
    const int most = FDesigner ? std::max(FDesigner->PvSheetWidth, FDesigner->PvSheetHeight) : 0;
    const long double longest = std::max<long double>(std::max(Width, Height) * f, 0);
    // Compared as long double before the cast, since a value too large for int has no defined
    // conversion. A 60 x 40 mm label at factor 3 gives 180 and a side of 182; at factor 10, with a
    // limit of 500, it gives 502.
    const int side = (longest < most ? static_cast<int>(longest) : most) + 2;
    // A square of the longer side covers both orientations, and joining the cell's box covers
    // cells larger than the thumbnail.
    return QRect(QPoint(Left, Top), QSize(side, side)).united(Box.ToQRect());
}

void TXQPvLabel::PaintGrid(TCanvas &c, const TSheetRect &r, const QRect &exposed)
{
    const TXQSheetInfo &i = SheetInfo();
    TXQDesigner *d = FDesigner;
    // LabelRows counts across and LabelCols counts down. Negative counts become 0, which empties
    // the loops below.
    const int across = std::max(0, i.LabelRows), down = std::max(0, i.LabelCols);
    // Widened before multiplying, so two large counts do not overflow int.
    const int64_t cells = static_cast<int64_t>(across) * down;
    const int slotCount = SlotCount();
    const bool dragging = FMovingState > 0;
    const long double LW = LabelWidth(), LH = LabelHeight();
    auto slotAt = [across](int col, int row) { return across * row + col + 1; };
    // The inverse of slotAt: with 3 across, slot 8 is column 1, row 2. It divides by across, so it
    // may be called just for slots that lie on the sheet.
    auto boxOf = [&](int slot) { return CellBox(r, (slot - 1) % across, (slot - 1) / across); };
    auto shows = [&](const QRect &pixels) { return pixels.intersects(exposed); };
    // Only slots up to the page's label limit hold designs, marks or the
    // current label; the drop target of a drag may lie anywhere.
    const bool targetOnSheet = dragging && FMovingLabelNo >= 1 && FMovingLabelNo <= cells;

    // Thumbnails at the cells' corners; the drop target of a drag shows the
    // dragged label. One not drawn yet is drawn when its place shows.
    if (FShowLabelImage)
        for (int slot = 1; slot <= slotCount; ++slot) {
            const int from = dragging && slot == FMovingLabelNo ? FStartLabelNo : slot;
            if (!HasDesign(from))
                continue;
            const TRect box = boxOf(slot);
            // Checked before ShownThumbnail, so cells out of sight neither use up the paint's
            // slice nor set FThumbnailsLeft and keep asking for repaints.
            if (!shows(ThumbnailPlace(box.Left, box.Top, LW, LH, box)))
                continue;
            const QImage *thumb = ShownThumbnail(from);
            if (thumb && shows(QRect(QPoint(box.Left, box.Top), thumb->size())))
                c.Painter().drawImage(QPoint(box.Left, box.Top), *thumb);
        }

    // Outlines with a clear brush, holes and highlights, cell by cell.
    // Only a sheet drawn as its picture reads one.
    static const QImage kNoPicture;
    const QImage &sheetPicture = i.LabelStyle == stImage ? ShownPicture() : kNoPicture;
    const bool picture = i.LabelStyle == stImage && !sheetPicture.isNull();
    // Any other style, and an image sheet without a readable picture, skips the whole cell pass,
    // with its holes and highlights; thumbnails, the master frame and markers are still drawn.
    const bool outlined = i.LabelStyle == stRectangle || i.LabelStyle == stEllipse || picture;
    const TColor C = i.LabelStyle == stRectangle ? HighlightColor : clRed;
    // Corner radii are doubled because RoundRect, in the GDI manner, takes the full width and
    // height of the corner ellipse: 2 mm at 5 pixels per millimetre gives 20.
    const int rw = PvRound(2 * i.RoundWidth * r.s), rh = PvRound(2 * i.RoundHeight * r.s);
    auto shape = [&](const TRect &b) {
        if (i.LabelStyle == stRectangle)
            c.RoundRect(b.Left, b.Top, b.Right, b.Bottom, rw, rh);
        else if (i.LabelStyle == stEllipse)
            c.Ellipse(b);
        else
            c.Rectangle(b);
    };
    // Taken out of its see-through pixels once, not once a cell.
    const QImage opaque = picture && sheetPicture.hasAlphaChannel()
                              ? sheetPicture.convertToFormat(QImage::Format_RGB32)
                              : sheetPicture;
    c.Pen.SetColor(clBlack);
    c.Pen.SetWidth(1);
    if (outlined && cells > 0) {
        // Rows holding a cell drawn otherwise than plainly are visited cell
        // by cell; between them every cell draws alike.
        std::vector<int> own;
        // A slot count above 0 also means across is not 0, so the divisions are valid.
        if (slotCount > 0)
            for (int row = 0; row <= (slotCount - 1) / across; ++row)
                own.push_back(row);
        // A value of 0 stands for "none" here, as does the master layer, and the range check drops
        // both.
        for (int slot : {d->CurrentLabel(), targetOnSheet ? FMovingLabelNo : 0})
            if (slot >= 1 && slot <= cells)
                own.push_back((slot - 1) / across);
        // The blocks below are cut from top to bottom, so the rows must ascend without repeats or
        // blocks would overlap.
        std::sort(own.begin(), own.end());
        own.erase(std::unique(own.begin(), own.end()), own.end());
        std::vector<TCellBlock> blocks;
        int next = 0;
        for (int o : own) {
            // Each special row is preceded by the plain rows since the last one. With 10 rows and
            // special rows 0, 1 and 5, the plain blocks cover rows 2 to 4 and, after the loop, 6
            // to 9; between neighbours the plain block is empty.
            blocks.push_back({0, across, next, o, true});
            blocks.push_back({0, across, o, o + 1, false});
            next = o + 1;
        }
        blocks.push_back({0, across, next, down, true});
        VisitCells(r, exposed, blocks, false, [&](int col, int row) {
            const int slot = slotAt(col, row);
            const TRect box = CellBox(r, col, row);
            // Back over its own slot a drag shows no target, since a release there counts as a
            // click.
            const bool target = dragging && slot == FMovingLabelNo && FMovingLabelNo != FStartLabelNo;
            if (picture) {
                // Thumbnails are already painted, so the picture is kept off designed cells and
                // off the drop target, where it would cover them.
                if (!HasDesign(slot) && !target)
                    c.StretchDraw(box, opaque, true);
            } else {
                c.Brush.SetStyle(bsClear);
                shape(box);
            }
            // Positions are in millimetres: label width 40, margin 5 and gap 2 put column 2 at 80
            // + 5 + 4 = 89.
            PaintHole(c, r, col * LW + i.LeftMargin + col * i.DistRows, row * LH + i.TopMargin + row * i.DistCols);
            // Set again after the hole, so the highlights below stay outlines whatever brush the
            // hole was drawn with.
            c.Brush.SetStyle(bsClear);
            if (slot == d->CurrentLabel()) {
                c.Pen.SetColor(C);
                c.Pen.SetWidth(2);
                shape(box);
                c.Pen.SetColor(clBlack);
                c.Pen.SetWidth(1);
            }
            if (target) {
                c.Pen.SetColor(C);
                shape(box);
                c.Pen.SetColor(clBlack);
            }
            if (d->DesignType() != dtDGO && mbarySelects.size() > 1 && Marked(slot)) {
                c.Pen.SetColor(C);
                c.Pen.SetWidth(2);
                c.RoundRect(box.Left, box.Top, box.Right, box.Bottom, rw, rh);
                c.Pen.SetColor(clBlack);
                c.Pen.SetWidth(1);
            }
        });
    }

    // Row numbers beside every other row, from the first.
    if ((i.LabelStyle == stRectangle || i.LabelStyle == stEllipse) && down > 0) {
        c.Brush.SetStyle(bsClear);
        c.Font.SetColor(clBlack);
        c.Font.SetSize(8);
        if (!(LH > c.TextHeight(QStringLiteral("9"))))
            c.Font.SetSize(6);
        const int w9 = c.TextWidth(QStringLiteral("9"));
        const int h9 = c.TextHeight(QStringLiteral("9"));
        for (int row = 0; row < down; row += 2) {
            const TRect box = CellBox(r, 0, row);
            const int x = i.LeftMargin > 3 * w9 ? box.Left - 3 * w9 : box.Left + w9;
            const QString number = QString::number(row + 1);
            // Glyphs may stand a little past the text cell.
            if (shows(QRect(x, box.Top, c.TextWidth(number), h9).adjusted(-h9, -h9, h9, h9)))
                c.TextOut(x, box.Top, number);
        }
    }

    // The master layer is edited for the whole label area.
    if (d->CurrentLabel() == 0 && across > 0 && down > 0) {
        c.Pen.SetColor(clRed);
        c.Pen.SetWidth(2);
        c.Brush.SetStyle(bsClear);
        // The far edge is one label past the last pitch, without a trailing gap: margin 5, 3
        // across, width 40 and gap 2 end at 5 + 2 * 42 + 40 = 129 mm.
        c.Rectangle(Px(r, i.LeftMargin), Py(r, i.TopMargin),
                    Px(r, i.LeftMargin + (across - 1) * (LW + i.DistRows) + LW),
                    Py(r, i.TopMargin + (down - 1) * (LH + i.DistCols) + LH));
        c.Pen.SetColor(clBlack);
        c.Pen.SetWidth(1);
    }

    // Markers: designed slots, and the drop target of a drag, in slot order.
    std::vector<int> marked;
    for (int slot = 1; slot <= std::min<int64_t>(cells, TXQDesigner::kMaxLabel); ++slot)
        marked.push_back(slot);
    // A target past the label limit is higher than every slot in the list, so appending it keeps
    // the order.
    if (targetOnSheet && FMovingLabelNo > TXQDesigner::kMaxLabel)
        marked.push_back(FMovingLabelNo);
    for (int slot : marked) {
        const TRect box = boxOf(slot);
        if (!FContentImage.isNull() && HasDesign(slot))
            c.Painter().drawImage(QPoint(box.Left, box.Top), FContentImage);
        if (dragging && slot == FMovingLabelNo && FMovingLabelNo != FStartLabelNo) {
            const QImage &marker = FMovingState == 1 ? FMoveImage : FCopyImage;
            if (!marker.isNull())
                c.Painter().drawImage(QPoint(box.Left, box.Top), marker);
        }
    }
}

void TXQPvLabel::PaintMixed(TCanvas &c, const TSheetRect &r, const QRect &exposed)
{
    TXQDesigner *d = FDesigner;
    const QVector<TMixedItem> items = MixedItems();
    // Rebuilt at every paint. The second loop below fills it without regard to the exposed area,
    // so a partial repaint still leaves a complete record for the hit test.
    FMixInfo = QVector<TXQMixPvLabelInfo>(items.size());
    const bool dragging = FMovingState > 0;
    if (FShowLabelImage)
        for (int n = 1; n <= items.size(); ++n) {
            const int from = dragging && n == FMovingLabelNo ? FStartLabelNo : n;
            if (!HasDesign(from))
                continue;
            const TMixedItem &m = items[n - 1];
            const int x = Px(r, m.Left), y = Py(r, m.Top);
            const TRect box(x, y, Px(r, m.Left + m.Width), Py(r, m.Top + m.Height));
            if (!ThumbnailPlace(x, y, m.Width, m.Height, box).intersects(exposed))
                continue;
            if (const QImage *thumb = ShownThumbnail(from))
                c.Painter().drawImage(QPoint(x, y), *thumb);
        }
    for (int n = 1; n <= items.size(); ++n) {
        const TMixedItem &m = items[n - 1];
        const int x1 = Px(r, m.Left), y1 = Py(r, m.Top), x2 = Px(r, m.Left + m.Width), y2 = Py(r, m.Top + m.Height);
        auto shape = [&] {
            // Codes 1 and 2 draw a rounded rectangle and 3 an ellipse. Another code draws no
            // outline, yet with HasStyle set its area is still recorded for the hit test.
            if (m.Style == QLatin1String("1") || m.Style == QLatin1String("2"))
                c.RoundRect(x1, y1, x2, y2, PvRound(2 * m.WRound * r.s), PvRound(2 * m.HRound * r.s));
            else if (m.Style == QLatin1String("3"))
                c.Ellipse(x1, y1, x2, y2);
        };
        c.Pen.SetColor(clBlack);
        c.Pen.SetWidth(1);
        c.Brush.SetStyle(bsClear);
        if (m.HasStyle) {
            shape();
            if (n == d->MixLblNo()) {
                c.Pen.SetColor(clRed);
                c.Pen.SetWidth(2);
                shape();
                c.Pen.SetColor(clBlack);
                c.Pen.SetWidth(1);
            }
            // Values follow the member order of the struct, which has top before left, hence y0
            // before x0.
            FMixInfo[n - 1] = TXQMixPvLabelInfo{m.Style, r.y0, r.x0, r.w, r.h, r.s,
                                                m.Left, m.Top, m.Width, m.Height, m.WRound, m.HRound};
        }
        PaintMixedHole(c, r, m);
        if (!FContentImage.isNull() && HasDesign(n))
            c.Painter().drawImage(QPoint(x1, y1), FContentImage);
    }
}

// ---------------------------------------------------------------- pointer

void TXQPvLabel::LabelMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (Button == Qt::LeftButton) {
        FStartLabelNo = FMovingLabelNo = GetLabelAt(X, Y);
        // A plain press starts a new selection; Ctrl or Shift keeps the old one so the release can
        // add to it.
        if (!(Shift & (Qt::ControlModifier | Qt::ShiftModifier)))
            ClearMultiSelected(1);
        if (mbarySelects.size() > 1 && FStartLabelNo >= 1)
            Mark(FStartLabelNo);
    } else if (Button == Qt::RightButton) {
        FStartLabelNo = Mixed() ? GetMixLabelAt(X, Y) : GetLabelAt(X, Y);
        // A right press leaves a selection of several labels standing, so the popup's operations
        // can act on all of them.
        if (!MultiSelectedCheck())
            ClearMultiSelected(1);
    }
    if (FDesigner)
        FDesigner->viewport()->update();
    SyncFromDesigner();
}

void TXQPvLabel::LabelMouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y)
{
    // Only a label with a design can be dragged.
    if (!(Buttons & Qt::LeftButton) || FStartLabelNo < 1 || !HasDesign(FStartLabelNo))
        return;
    // Ctrl is read at each move, so pressing or letting go of it during a drag changes between
    // copy (2) and move (1).
    FMovingState = (Shift & Qt::ControlModifier) ? 2 : 1;
    const int L = GetLabelAt(X, Y);
    // Over a gap or off the sheet the last target stays as it was.
    if (L >= 1 && L != FMovingLabelNo) {
        FMovingLabelNo = L;
        update();
    }
}

void TXQPvLabel::LabelMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    TXQDesigner *d = FDesigner;
    const bool grid = !Mixed();
    const bool dragging = FMovingState > 0;
    // Ctrl adds the slot to the selection and makes it current; it does not unmark one already
    // marked. A Ctrl drag is left to the drop handling below.
    if (grid && d && Button == Qt::LeftButton && (Shift & Qt::ControlModifier) && !dragging) {
        const int L = GetLabelAt(X, Y);
        if (L >= 1) {
            Mark(L);
            SelectLabel(L);
        }
    } else if (grid && d && Button == Qt::LeftButton && (Shift & Qt::ShiftModifier) && !dragging) {
        const int L = GetLabelAt(X, Y);
        if (L >= 1) {
            // The range runs either way from the current label: current 6 and a click on 3 mark 3
            // to 6. With the master layer current (0) it starts at 1.
            const int from = std::max(1, std::min(d->CurrentLabel(), L)), to = std::max(d->CurrentLabel(), L);
            for (int s = from; s <= to; ++s)
                Mark(s);
            SelectLabel(L);
        }
    }
    if (FAcceptLabelChange && d) {
        const int L = GetLabelAt(X, Y);
        if (Button == Qt::LeftButton) {
            // A drag released off the labels is given up: nothing is dropped, just repainted.
            if (L <= 0) {
                update();
            } else {
                // Same slot as the press means a click, even if the pointer moved within it. A
                // different slot counts just when a drag from a real slot was under way.
                if (L == FStartLabelNo)
                    SelectLabel(L);
                else if (FStartLabelNo >= 1 && dragging)
                    DropLabel(L);
                FireLabelChange(L);
            }
        } else if (Button == Qt::RightButton) {
            if (L >= 1 && L == FStartLabelNo) {
                FPopupMenuState = 0;
                FRightClickedLabelNo = L;
                // The clicked label becomes the current one before the popup state is worked out.
                SelectLabel(L);
                if (HasDesign(L))
                    FPopupMenuState = 13;
                // A mark whose slot lost its design is dropped.
                if (fCutLabelNo != -1 && !HasDesign(fCutLabelNo)) {
                    fCutLabelNo = -1;
                    fbMultiCut = false;
                }
                if (fCopyLabelNo != -1 && !HasDesign(fCopyLabelNo)) {
                    fCopyLabelNo = -1;
                    fbMultiCopy = false;
                }
                // Paste is not offered on the marked slot itself. With slot 3 cut, an empty slot 5
                // gives 2, a designed slot 5 gives 15, and slot 3 stays at 13.
                if ((fCutLabelNo != -1 || fCopyLabelNo != -1) && fCutLabelNo != L && fCopyLabelNo != L)
                    FPopupMenuState += 2;
            } else if (grid && L == -1 && FStartLabelNo == -1) {
                FPopupMenuState = 0;
                FRightClickedLabelNo = -1;
            } else {
                FPopupMenuState = 0;
            }
        }
    }
    if (d)
        d->viewport()->update();
    // Cleared after the branches above, which still need them, and before the repaint, which would
    // otherwise draw the drag. A new drag then needs a new press.
    FStartLabelNo = -1;
    FMovingState = -1;
    SyncFromDesigner();
    update();
}

void TXQPvLabel::mousePressEvent(QMouseEvent *e)
{
    // Nothing on the page changes at a press; what it reports is dropped.
    FHoldEvents = true;
    LabelMouseDown(e->button(), e->modifiers(), e->position().toPoint().x(), e->position().toPoint().y());
    FHoldEvents = false;
    FHeldLabel.reset();
}

void TXQPvLabel::mouseMoveEvent(QMouseEvent *e)
{
    LabelMouseMove(e->buttons(), e->modifiers(), e->position().toPoint().x(), e->position().toPoint().y());
}

void TXQPvLabel::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint at = e->position().toPoint();
    // One release can report a label several times, from the switch, from LabelMouseUp and from
    // SyncFromDesigner; holding them leaves the last for the single call below.
    FHoldEvents = true;
    LabelMouseUp(e->button(), e->modifiers(), at.x(), at.y());
    FHoldEvents = false;
    if (FHeldLabel) {
        // Copied and cleared before the call, with holding already off, so a handler that changes
        // the label again reports directly and is not mixed up with this gesture.
        const int n = *FHeldLabel;
        FHeldLabel.reset();
        if (AfterLabelChange)
            AfterLabelChange(this, n);
    }
    // Runs after the label change was reported, and also for a release that hit no label.
    if (e->button() == Qt::LeftButton && OnClick)
        OnClick(this);
    // Comes last, when the clicked slot and the popup state are settled. popup() returns at once
    // and does not wait for a choice, and the QPointer is null if the menu has been destroyed.
    if (e->button() == Qt::RightButton && PopupMenu)
        PopupMenu->popup(mapToGlobal(at));
}
