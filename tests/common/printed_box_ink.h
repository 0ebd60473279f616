#pragma once
// A printed text box drawn alone at a resolution, its corner a margin in
// from the image's, with its box in that image's pixels: where its ink lands
// against its box.
#include "GdiCanvas.h"
#include "XQPObjects.h"
#include "XQPTypes.h"
#include "reused_image.h"

#include <QImage>
#include <cmath>

namespace testsupport {

// The image is valid until the next call.
struct TBoxOnPaper {
    QImage image;
    QRect box;
};

inline TBoxOnPaper PrintedBoxAlone(TXQPTextBoxObject &box, int ppi, TXQPPreviewServices *preview = nullptr)
{
    constexpr int kMargin = 40;
    const auto device = [ppi](int units) { return static_cast<int>(std::floor(units * ppi / 2540.0)); };
    const TPoint offset(kMargin - device(box.FX), kMargin - device(box.FY));
    TBoxOnPaper s;
    s.box = QRect(QPoint(UnitsToDevice(box.FX, ppi, offset.x()), UnitsToDevice(box.FY, ppi, offset.y())),
                  QPoint(UnitsToDevice(box.FX2, ppi, offset.x()) - 1, UnitsToDevice(box.FY2, ppi, offset.y()) - 1));
    static ReusedImage store;
    s.image = store.Take(s.box.right() + 2 * kMargin, s.box.bottom() + 2 * kMargin);
    {
        TCanvas canvas(&s.image);
        box.Draw(canvas, ppi, offset, preview);
    }
    return s;
}

} // namespace testsupport
