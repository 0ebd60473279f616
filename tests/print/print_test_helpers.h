#pragma once
// Pixel targets, pixel queries and small picture builders of the print tests.
#include "Colors.h"
#include "XQPObjects.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

namespace printtest {

// A clipping area of a kind; rx and ry are the corners' radii where it is a
// rounded rectangle.
inline TXQPClipInfo ClipArea(TXQPClipType type, long double x1, long double y1, long double x2, long double y2,
                             long double rx = 0, long double ry = 0)
{
    return {type, x1, y1, x2, y2, rx, ry};
}

// Device pixels of a length in millimetres at ppi, rounded half to even.
int Px(long double mm, int ppi);

// A white RGB image whose logical resolution is ppi.
QImage Page(int w, int h, int ppi);
// Page of a size in millimetres.
QImage PageMm(long double wMm, long double hMm, int ppi);
TColor At(const QImage &img, int x, int y);
bool Is(const QImage &img, int x, int y, TColor c);
// Bounding box of the pixels of colour c, or of every non-white pixel.
QRect Ink(const QImage &img, TColor only = clNone);
int Count(const QImage &img, TColor c);
// Pixels of one colour along a row or column.
int RunLength(const QImage &img, int x, int y, bool vertical, TColor c);

// Draws one object like the preview page does: clipping first, then Draw.
void Render(QImage &img, TXQPBaseObject &obj, TPoint offset = {}, bool useInner = true, bool useOuter = true,
            TXQPPreviewServices *preview = nullptr);

// A preview stand-in with a settable picture mode.
class FakePreview : public TXQPPreviewServices {
public:
    int mode = 0;
    int GraphicPrintMode() const override { return mode; }
    QString Tokenize(const QString &text, int) override { return text; }
};

// Metafiles built byte by byte: a red left half and a blue right half.
QByteArray BuildTwoColourWmf();
QByteArray BuildTwoColourEmf();
// An 8 x 8 GIF: red, green / blue, yellow quadrants.
QByteArray BuildQuadrantGif();

} // namespace printtest
