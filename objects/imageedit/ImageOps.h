#pragma once
// The picture operations of the image editor, as plain functions on QImage:
// every one takes a picture and gives a new one (or a mask), so they run and
// are tested without any window. Pictures are worked on as 32-bit RGB.
#include "PictureBound.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <array>
#include <complex>
#include <vector>

// ---- geometry
QImage MirrorLeftRight(const QImage &src);
QImage MirrorTopBottom(const QImage &src);
QImage TurnClockwise(const QImage &src);
QImage TurnCounterClockwise(const QImage &src);
QImage TurnHalf(const QImage &src);
// Turns by degrees, counter-clockwise for positive values, about the centre;
// the result is large enough for the whole turned picture and the uncovered
// corners take the background. smooth filters, otherwise nearest pixel.
QImage RotateFree(const QImage &src, double degrees, bool smooth, const QColor &background = Qt::white);
// The same turn drawn into a picture of the given size, centre on centre.
QImage RotateInto(const QImage &src, double degrees, const QSize &size, bool smooth,
                  const QColor &background = Qt::white);
// Resampled to w x h by nearest pixel (no filter); a side below 1, or a
// picture that cannot be allocated, gives null.
QImage Resample(const QImage &src, int w, int h);
// The largest picture the editor makes: the painter's limit on a side, and the
// pixels that the picture readers decode (kMaxPicturePixels), since every
// result goes into a file and is read back from it.
inline constexpr int kMaxPictureSide = 32767;
bool PictureSizeAllowed(long long w, long long h);
// The size of the picture RotateFree makes of one of the given size.
QSize RotatedSize(const QSize &size, double degrees);
// The part inside r (clipped to the picture); null when nothing is left.
QImage Crop(const QImage &src, const QRect &r);

// ---- selections: one byte a pixel, 255 selected, 0 not
using TMask = QImage; // Format_Grayscale8
TMask RectangleMask(const QSize &size, const QRect &r);
TMask EllipseMask(const QSize &size, const QRect &r);
TMask PolygonMask(const QSize &size, const QPolygon &points);
// The 4-connected region of pixels whose colour lies within tolerance (each
// channel) of the clicked pixel's colour.
TMask MagicWandMask(const QImage &src, const QPoint &seed, int tolerance);
// The smallest rectangle holding every selected pixel; empty when none.
QRect MaskBounds(const TMask &mask);
bool MaskEmpty(const TMask &mask);
// The selected part: the bounding rectangle, pixels outside the mask white.
QImage CopySelection(const QImage &src, const TMask &mask);
// part stretched into the selection's bounding rectangle, drawn only where
// the mask is set.
QImage PasteIntoSelection(const QImage &src, const QImage &part, const TMask &mask);

// ---- colour
QImage Negative(const QImage &src);
QImage GrayScale(const QImage &src);
// Grey world: each channel scaled so that the three means are equal.
QImage AutoWhiteBalance(const QImage &src);
// Inside the mask (the whole picture with an empty mask), pixels that are
// clearly red take the mean of green and blue as red.
QImage RemoveRedEyes(const QImage &src, const TMask &mask);
// Contrast by -100..100 about the middle grey.
QImage Contrast(const QImage &src, int amount);
// Each channel shifted by its amount, clamped to 0..255.
QImage IntensityShift(const QImage &src, int red, int green, int blue);
// Hue turned by hue degrees, saturation and value (lightness for HSL)
// changed by -100..100 percent of their range.
QImage AdjustHsv(const QImage &src, int hue, int saturation, int value);
QImage AdjustHsl(const QImage &src, int hue, int saturation, int lightness);
enum TChannel : unsigned { chRed = 1, chGreen = 2, chBlue = 4, chAll = 7 };
// out = 255 * (in / 255) ^ (1 / gamma) on the channels named.
QImage GammaCorrect(const QImage &src, double gamma, unsigned channels);
// Unsharp mask: amplitude 1..50, window size (box radius) 1..64.
QImage Sharpen(const QImage &src, int amplitude, int windowSize);
// Counts of each level: per channel, or of the luminance for chAll | 8.
std::array<int, 256> Histogram(const QImage &src, int channel);
inline constexpr int kLuminance = 8;
// Histogram equalisation of the channels named, or of the luminance only
// (colours keep their hue) when luminance is set.
QImage Equalize(const QImage &src, unsigned channels, bool luminance);

// ---- Fourier transform (per channel, size padded to powers of two)
struct TFourier {
    int width = 0, height = 0; // the picture's size
    int n = 0, m = 0;          // the padded size
    std::array<std::vector<std::complex<double>>, 3> data;
};
TFourier ForwardFft(const QImage &src);
QImage InverseFft(const TFourier &f);
// The log-magnitude spectrum, low frequencies in the middle, as a picture of the padded size.
QImage SpectrumImage(const TFourier &f);
// Clears the frequencies inside r of the spectrum picture (its coordinates).
void ClearSpectrum(TFourier &f, const QRect &r);

// ---- effects
QImage UserFilter(const QImage &src, const std::array<int, 9> &kernel, int divisor, int bias);
QImage BumpMap(const QImage &src, const QPoint &light, int depth);
QImage Lens(const QImage &src, const QPoint &centre, int radius, double refraction);
QImage Wave(const QImage &src, int amplitude, int wavelength, int phase);
enum TMorph { mpErode, mpDilate, mpOpen, mpClose };
QImage Morph(const QImage &src, TMorph op, int windowSize);

// ---- frames
// Points of one frame: corners, where the picture starts and ends.
struct TFramePoints {
    QPoint TL, TR, BL, BR, PS, PE;
};
// The picture set into the frame bitmap by its nine pieces.
QImage ComposeFrame(const QImage &picture, const QImage &frame, const TFramePoints &p);
