#include "PageOrientation.h"

#include "XQDesigner.h"

#include <QFileInfo>
#include <QImage>

namespace {

// The landscape picture beside the portrait one: "a4.bmp" -> "a4_.bmp".
QString LandscapePictureName(const QString &portrait)
{
    if (portrait.size() < 4)
        return {};
    return portrait.left(portrait.size() - 4) + QLatin1Char('_') + portrait.right(4);
}

} // namespace

void ApplyPrinterOrientation(TXQDesigner &page, TPrinterOrientation orientation)
{
    const TXQSheetInfo &s = page.SheetInfo();
    TXQSheet &outline = page.Sheet();
    const bool landscape = orientation == poLandscape;
    const long double k = page.RulerUnit() == ruInch ? 1 / 25.4L : 1;

    QString P = s.ImagePath.trimmed();
    QString L;
    if (!P.isEmpty() && QFileInfo::exists(P)) {
        L = LandscapePictureName(P);
        if (!QFileInfo::exists(L))
            L.clear();
    } else {
        P.clear();
    }

    if (s.MixLBLCnt > 0) {
        if (landscape)
            page.SetMixLblNo(page.MixLblNo());
        else
            page.ApplyMixLabelPortrait(page.MixLblNo());
    } else if (landscape) {
        outline.SetWidth(page.LabelHeight() * k);
        outline.SetHeight(page.LabelWidth() * k);
        outline.SetRoundWidth(s.RoundHeight * k);
        outline.SetRoundHeight(s.RoundWidth * k);
        outline.FHoleLeft = s.HoleTop;
        outline.FHoleTop = outline.HeightMM() - s.HoleLeft - s.HoleWidth;
        outline.FHoleWidth = s.HoleHeight;
        outline.FHoleHeight = s.HoleWidth;
        outline.FHoleRoundWidth = s.HoleRoundHeight;
        outline.FHoleRoundHeight = s.HoleRoundWidth;
    } else {
        outline.SetWidth(page.LabelWidth() * k);
        outline.SetHeight(page.LabelHeight() * k);
        outline.SetRoundWidth(s.RoundWidth * k);
        outline.SetRoundHeight(s.RoundHeight * k);
        outline.FHoleLeft = s.HoleLeft;
        outline.FHoleTop = s.HoleTop;
        outline.FHoleWidth = s.HoleWidth;
        outline.FHoleHeight = s.HoleHeight;
        outline.FHoleRoundWidth = s.HoleRoundWidth;
        outline.FHoleRoundHeight = s.HoleRoundHeight;
    }

    const bool picture = outline.Style() == stImage;
    if (landscape) {
        const QString from = !L.isEmpty() ? L : P;
        outline.SetPicture_L(picture && !from.isEmpty() ? QImage(from) : QImage());
    } else if (!picture) {
        outline.SetPicture_P(QImage());
    } else if (!P.isEmpty()) {
        outline.SetPicture_P(QImage(P));
    }
    outline.SetPictureLandscape(landscape);
    page.UpdateClipRgn();
    page.viewport()->update();
}
