/*
 * Holds the label outline in millimetres and turns each change of place or size into a pixel paint
 * box and a repaint. Setters take ruler units and convert them on the way in. A size change runs
 * through centring to SetLeft or SetTop, then hands the old place to FollowOutline so that the
 * objects move along. While a hold is open, centring is only noted, and the last Release makes it
 * up.
 */
#include "XQSheet.h"

#include "XQDesigner.h"

TXQSheet::TXQSheet(TXQDesigner *AParent)
    : FParent(AParent)
{
    // Brush() hands out a reference, so a change made through it bypasses SetBrush; this callback
    // repaints for it.
    FBrush.OnChange = [this] { Repaint(); };
}

long double TXQSheet::ToUnit(long double mm) const
{
    return MmToRulerUnit(mm, FParent->RulerUnit());
}

long double TXQSheet::FromUnit(long double v) const
{
    return RulerUnitToMm(v, FParent->RulerUnit());
}

void TXQSheet::Repaint()
{
    FParent->UpdateClipRgn();
    FParent->viewport()->update();
}

void TXQSheet::PlacePaintBox()
{
    FPaintBox.moveTo(FParent->MMToPixel(FLeft), FParent->MMToPixel(FTop));
    FParent->SyncRulerIndents();
}

void TXQSheet::SetLeft(long double v)
{
    FLeft = FromUnit(v);
    PlacePaintBox();
    Repaint();
}

void TXQSheet::SetTop(long double v)
{
    FTop = FromUnit(v);
    PlacePaintBox();
    Repaint();
}

void TXQSheet::CentreAcross()
{
    if (FHolds > 0) {
        // One flag serves both directions, since Release centres across and down together. ObjX is
        // zero because nothing has moved.
        FCentreDue = true;
        ObjX = 0;
        return;
    }
    // This is the left of the last centring, which a direct SetLeft does not update.
    const long double old = mfLValue;
    const int W = FParent->mnSetWidth != 0 ? FParent->mnSetWidth : FParent->width();
    // In ruler units, a page 200 wide with an outline of 90 gives 55; an outline of 240 gives -20,
    // raised to 0 so that its left edge stays on the page.
    mfLValue = (FParent->Pixel2Unit(W) - Width()) / 2;
    if (mfLValue < 0)
        mfLValue = 0;
    SetLeft(mfLValue);
    ObjX = old - mfLValue;
}

void TXQSheet::CentreDown()
{
    if (FHolds > 0) {
        FCentreDue = true;
        objY = 0;
        return;
    }
    const long double old = mfTValue;
    const int H = FParent->mnSetHeight != 0 ? FParent->mnSetHeight : FParent->height();
    mfTValue = (FParent->Pixel2Unit(H) - Height()) / 2;
    if (mfTValue < 0)
        mfTValue = 0;
    SetTop(mfTValue);
    objY = old - mfTValue;
}

void TXQSheet::SetWidth(long double v)
{
    FWidth = FromUnit(v);
    FPaintBox.setWidth(FParent->Unit2Pixel(Width()) + (FStyle == stImage ? 0 : 3));
    // Taken before centring overwrites it. Under a hold it still equals FLeft afterwards, so the
    // outline reports no move.
    const long double oldLeft = FLeft;
    CentreAcross();
    FParent->FollowOutline(oldLeft, FTop);
}

void TXQSheet::SetHeight(long double v)
{
    FHeight = FromUnit(v);
    FPaintBox.setHeight(FParent->Unit2Pixel(Height()) + (FStyle == stImage ? 0 : 3));
    const long double oldTop = FTop;
    CentreDown();
    FParent->FollowOutline(FLeft, oldTop);
}

void TXQSheet::CentreInPage()
{
    // Both old edges are kept so that the objects follow one combined move, not two.
    const long double oldLeft = FLeft, oldTop = FTop;
    CentreAcross();
    CentreDown();
    FParent->FollowOutline(oldLeft, oldTop);
}

void TXQSheet::Release()
{
    // With two holds the first Release only lowers the count. A Release without a hold does
    // nothing, so the count never goes negative.
    if (FHolds > 0 && --FHolds == 0 && FCentreDue) {
        FCentreDue = false;
        CentreInPage();
    }
}

void TXQSheet::SetRoundWidth(long double v)
{
    FRoundWidth = FromUnit(v);
    Repaint();
}

void TXQSheet::SetRoundHeight(long double v)
{
    FRoundHeight = FromUnit(v);
    Repaint();
}

void TXQSheet::SetPictureLandscape(bool landscape)
{
    // FPicture points at the member, not at a copy, so a picture set later for the chosen
    // orientation shows without choosing again.
    FPicture = landscape ? &FPicture_L : &FPicture_P;
    Repaint();
}

void TXQSheet::SetPicture_P(const QImage &img)
{
    FPicture_P = img;
    Repaint();
}

void TXQSheet::SetPicture_L(const QImage &img)
{
    FPicture_L = img;
    Repaint();
}

void TXQSheet::SetVisible(bool v)
{
    if (v == FVisible)
        return;
    FVisible = v;
    if (v)
        PlacePaintBox(); // the rulers take the outline's edges as it shows
    Repaint();
}

void TXQSheet::SetStyle(TXQSheetStyle s)
{
    if (s == FStyle)
        return;
    FStyle = s;
    Repaint();
}

void TXQSheet::SetBrush(const TBrush &b)
{
    FBrush.Assign(b);
    Repaint();
}

void TXQSheet::SetShadowColor(TColor c)
{
    if (c == FShadowColor)
        return;
    FShadowColor = c;
    Repaint();
}

void TXQSheet::SetLabelCode(const QString &lbComp, const QString &lbType, const QString &lbCode)
{
    CompName = lbComp;
    TypeName = lbType;
    CodeName = lbCode;
}

void TXQSheet::Assign(const TXQSheet &Source)
{
    // Only the size is taken over; the place comes from centring in this outline's own page.
    SetWidth(Source.Width());
    SetHeight(Source.Height());
}

void TXQSheet::SetPaintBoxSize()
{
    // Rebuilds the pixel box from the stored millimetres without centring, so the outline keeps
    // its place.
    FPaintBox.setSize(QSize(FParent->Unit2Pixel(Width()) + 3, FParent->Unit2Pixel(Height()) + 3));
    PlacePaintBox();
    Repaint(); // rebuilds the clip region as well
}
