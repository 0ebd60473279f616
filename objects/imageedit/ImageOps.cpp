/*
 * Computes on pictures held as QImage: geometry, selection masks, colour, Fourier spectrum,
 * effects and frames. The functions share no state; those that make a picture leave their source
 * alone and return a new image, while ClearSpectrum edits the spectrum it is given. Rgb brings a
 * source to 32-bit pixels, which is what lets the loops read scan lines as QRgb. Selections are
 * 8-bit masks in which a non-zero byte means selected, addressed with the picture's own
 * coordinates. Frequency editing runs ForwardFft, SpectrumImage for display, ClearSpectrum in that
 * display's coordinates, then InverseFft.
 */
#include "ImageOps.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace {

// A source already in this format comes back sharing its pixels with the caller, so code that
// writes goes through copy() or into a fresh image.
QImage Rgb(const QImage &src)
{
    return src.format() == QImage::Format_RGB32 ? src : src.convertToFormat(QImage::Format_RGB32);
}

// The limits are tested before rounding, so lround only sees values between 0 and 255. Halves go
// up: 127.5 gives 128.
int Clamp255(double v)
{
    return v <= 0 ? 0 : v >= 255 ? 255 : static_cast<int>(std::lround(v));
}

// Applies f to every pixel's (r, g, b).
template <typename F> QImage MapPixels(const QImage &src, F f)
{
    // f gets the channels by reference and must leave them within 0 to 255, because qRgb cuts off
    // higher bits instead of clamping: 256 would turn into 0.
    QImage out = Rgb(src).copy();
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            f(r, g, b);
            line[x] = qRgb(r, g, b);
        }
    }
    return out;
}

TMask EmptyMask(const QSize &size)
{
    TMask m(size, QImage::Format_Grayscale8);
    // A new QImage holds uninitialised pixels, so the fill is what makes the mask start out
    // unselected.
    m.fill(0);
    return m;
}

TMask PathMask(const QSize &size, const QPainterPath &path)
{
    TMask m = EmptyMask(size);
    // Drawn without antialiasing so a pixel is either in or out.
    QPainter p(&m);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillPath(path, QColor(255, 255, 255));
    return m;
}

} // namespace

// ---------------------------------------------------------------- geometry

QImage MirrorLeftRight(const QImage &src)
{
    return Rgb(src).mirrored(true, false);
}

QImage MirrorTopBottom(const QImage &src)
{
    return Rgb(src).mirrored(false, true);
}

QImage TurnClockwise(const QImage &src)
{
    // QTransform's positive angles turn clockwise in y-down image coordinates, the opposite sign
    // to the degrees of RotateFree.
    return Rgb(src).transformed(QTransform().rotate(90));
}

QImage TurnCounterClockwise(const QImage &src)
{
    return Rgb(src).transformed(QTransform().rotate(-90));
}

QImage TurnHalf(const QImage &src)
{
    return Rgb(src).mirrored(true, true);
}

// Turns src about its centre and puts that centre in the middle of a canvas of the given size.
// What falls outside is cut off, and what stays uncovered keeps the background. Positive degrees
// turn counter-clockwise.
QImage RotateInto(const QImage &src, double degrees, const QSize &size, bool smooth, const QColor &background)
{
    if (src.isNull() || size.isEmpty())
        return QImage();
    QImage out(size, QImage::Format_RGB32);
    out.fill(background);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    p.setRenderHint(QPainter::Antialiasing, smooth);
    // Qt turns clockwise for positive angles on a y-down device.
    p.translate(size.width() / 2.0, size.height() / 2.0);
    // The painter's steps reach the picture in reverse: its centre is moved to the origin, turned
    // there, then moved to the canvas centre. In another order the picture would swing around a
    // corner.
    p.rotate(-degrees);
    p.translate(-src.width() / 2.0, -src.height() / 2.0);
    p.drawImage(0, 0, Rgb(src));
    return out;
}

QImage RotateFree(const QImage &src, double degrees, bool smooth, const QColor &background)
{
    if (src.isNull())
        return QImage();
    // fmod keeps the sign, so a lies between -360 and 360 and a quarter turn has to be tested in
    // both its forms: 450 becomes 90, -450 becomes -90.
    const double a = std::fmod(degrees, 360.0);
    // Exact quarter turns keep every pixel.
    if (a == 0)
        return Rgb(src).copy();
    if (a == 90 || a == -270)
        return TurnCounterClockwise(src);
    if (a == -90 || a == 270)
        return TurnClockwise(src);
    if (a == 180 || a == -180)
        return TurnHalf(src);
    return RotateInto(src, a, RotatedSize(src.size(), a), smooth, background);
}

// Finds the box that holds the turned picture by projecting both sides onto each axis: 100 by 50
// at 30 degrees needs 86.6 + 25 = 111.6 across and 50 + 43.3 = 93.3 down, hence 112 by 94.
QSize RotatedSize(const QSize &size, double degrees)
{
    const double a = std::fmod(degrees, 360.0);
    if (a == 90 || a == -90 || a == 270 || a == -270)
        return size.transposed();
    const double t = a * M_PI / 180, c = std::abs(std::cos(t)), s = std::abs(std::sin(t));
    // Past any picture's side the sizes only need to say so.
    const double w = std::ceil(size.width() * c + size.height() * s - 1e-9);
    // Sine and cosine carry tiny errors; without the 1e-9 taken off, a side that should come out
    // whole could be rounded up by one pixel.
    const double h = std::ceil(size.width() * s + size.height() * c - 1e-9);
    // Clamping while still in double keeps the casts within int and the sides at 1 or more.
    constexpr double kFar = 1 << 30;
    return QSize(static_cast<int>(std::clamp(w, 1.0, kFar)), static_cast<int>(std::clamp(h, 1.0, kFar)));
}

// Nearest-neighbour scaling: target column x reads source column x * width / w, so going from 4
// columns to 2 reads columns 0 and 2. No colours are mixed, and since x < w the index stays inside
// the source.
QImage Resample(const QImage &src, int w, int h)
{
    if (src.isNull() || w < 1 || h < 1)
        return QImage();
    const QImage in = Rgb(src);
    QImage out(w, h, QImage::Format_RGB32);
    // QImage comes back null when the pixels can't be allocated, so the result is tested before
    // its lines are written.
    if (out.isNull() || in.isNull())
        return QImage();
    for (int y = 0; y < h; ++y) {
        // The product is formed in 64 bits, as row times height can exceed int.
        const int sy = static_cast<int>(static_cast<long long>(y) * in.height() / h);
        const auto *from = reinterpret_cast<const QRgb *>(in.constScanLine(sy));
        auto *to = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x)
            to[x] = from[static_cast<long long>(x) * in.width() / w];
    }
    return out;
}

bool PictureSizeAllowed(long long w, long long h)
{
    return w >= 1 && h >= 1 && w <= kMaxPictureSide && h <= kMaxPictureSide && w * h <= kMaxPicturePixels;
}

QImage Crop(const QImage &src, const QRect &r)
{
    // Clipping comes first because QImage::copy would fill the parts of a rectangle outside the
    // picture with blank pixels.
    const QRect c = r.intersected(src.rect());
    return c.isEmpty() ? QImage() : Rgb(src).copy(c);
}

// ---------------------------------------------------------------- selections

TMask RectangleMask(const QSize &size, const QRect &r)
{
    TMask m = EmptyMask(size);
    // normalized() accepts a rectangle dragged upwards or to the left. QRect's right and bottom
    // are the last pixels inside, hence the <= and the + 1 below; an empty intersection has its
    // bottom above its top, so the loop doesn't run.
    const QRect c = r.normalized().intersected(m.rect());
    for (int y = c.top(); y <= c.bottom(); ++y)
        std::fill(m.scanLine(y) + c.left(), m.scanLine(y) + c.right() + 1, uchar(255));
    return m;
}

TMask EllipseMask(const QSize &size, const QRect &r)
{
    TMask m = EmptyMask(size);
    const QRect n = r.normalized();
    // Centre and radii are measured to the pixels' outer edges. In a 4 by 4 rectangle the corner
    // pixel then gives 0.5625 + 0.5625 = 1.125 and stays out; in a 3 by 3 one it gives about 0.89
    // and is in.
    const double cx = n.left() + n.width() / 2.0, cy = n.top() + n.height() / 2.0;
    const double rx = n.width() / 2.0, ry = n.height() / 2.0;
    if (rx <= 0 || ry <= 0)
        return m;
    // A pixel is in when its centre is.
    for (int y = std::max(0, n.top()); y <= std::min(m.height() - 1, n.bottom()); ++y) {
        const double dy = (y + 0.5 - cy) / ry;
        uchar *line = m.scanLine(y);
        for (int x = std::max(0, n.left()); x <= std::min(m.width() - 1, n.right()); ++x) {
            const double dx = (x + 0.5 - cx) / rx;
            if (dx * dx + dy * dy <= 1.0)
                line[x] = 255;
        }
    }
    return m;
}

TMask PolygonMask(const QSize &size, const QPolygon &points)
{
    if (points.size() < 3)
        return EmptyMask(size);
    QPainterPath path;
    // The path keeps its default odd-even rule, so where an outline crosses itself the doubly
    // enclosed areas stay unselected.
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return PathMask(size, path);
}

// Flood fill from the seed through the four side neighbours. It keeps its own stack instead of
// recursing, so a large area can't exhaust the call stack. A seed outside the picture selects
// nothing.
TMask MagicWandMask(const QImage &src, const QPoint &seed, int tolerance)
{
    TMask m = EmptyMask(src.size());
    if (!src.rect().contains(seed))
        return m;
    const QImage in = Rgb(src);
    const QRgb s = in.pixel(seed);
    // Colours are compared with the seed, not with the neighbour just visited, so the fill can't
    // drift along a gradient: with a seed red of 100 and tolerance 10, only reds from 90 to 110
    // pass.
    auto near = [&](QRgb c) {
        return std::abs(qRed(c) - qRed(s)) <= tolerance && std::abs(qGreen(c) - qGreen(s)) <= tolerance &&
               std::abs(qBlue(c) - qBlue(s)) <= tolerance;
    };
    std::vector<QPoint> stack{seed};
    m.scanLine(seed.y())[seed.x()] = 255;
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        const QPoint next[] = {{p.x() + 1, p.y()}, {p.x() - 1, p.y()}, {p.x(), p.y() + 1}, {p.x(), p.y() - 1}};
        for (const QPoint &q : next) {
            if (!in.rect().contains(q) || m.constScanLine(q.y())[q.x()])
                continue;
            if (near(in.pixel(q))) {
                // Marking a pixel when it is pushed, not when it is popped, keeps it from entering
                // the stack twice.
                m.scanLine(q.y())[q.x()] = 255;
                stack.push_back(q);
            }
        }
    }
    return m;
}

QRect MaskBounds(const TMask &mask)
{
    // The start values lie beyond the opposite edges, so the first selected pixel replaces all
    // four. r still at -1 afterwards means that none was found.
    int l = mask.width(), t = mask.height(), r = -1, b = -1;
    for (int y = 0; y < mask.height(); ++y) {
        const uchar *line = mask.constScanLine(y);
        for (int x = 0; x < mask.width(); ++x)
            if (line[x]) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = std::max(b, y);
            }
    }
    return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

bool MaskEmpty(const TMask &mask)
{
    // A null mask and one without a selected pixel count alike; RemoveRedEyes takes both as the
    // whole picture.
    return mask.isNull() || MaskBounds(mask).isEmpty();
}

QImage CopySelection(const QImage &src, const TMask &mask)
{
    const QRect b = MaskBounds(mask);
    if (b.isEmpty())
        return QImage();
    QImage out = Rgb(src).copy(b);
    for (int y = 0; y < out.height(); ++y) {
        // out begins at the corner of b, so mask lookups are shifted by b.top() and b.left().
        // Unselected pixels within the box turn white, as this format has no transparency.
        const uchar *m = mask.constScanLine(b.top() + y) + b.left();
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (!m[x])
                line[x] = qRgb(255, 255, 255);
    }
    return out;
}

QImage PasteIntoSelection(const QImage &src, const QImage &part, const TMask &mask)
{
    const QRect b = MaskBounds(mask);
    if (b.isEmpty() || part.isNull())
        return Rgb(src).copy();
    // The part is stretched to the mask's bounding box without keeping proportions, then cut by
    // the mask: 10 by 10 put into a 40 by 20 box becomes four times as wide and twice as high. The
    // mask must have the size of src, because its rows and columns index out directly.
    const QImage stretched = Resample(part, b.width(), b.height());
    QImage out = Rgb(src).copy();
    for (int y = 0; y < b.height(); ++y) {
        const uchar *m = mask.constScanLine(b.top() + y) + b.left();
        const auto *from = reinterpret_cast<const QRgb *>(stretched.constScanLine(y));
        auto *to = reinterpret_cast<QRgb *>(out.scanLine(b.top() + y)) + b.left();
        for (int x = 0; x < b.width(); ++x)
            if (m[x])
                to[x] = from[x];
    }
    return out;
}

// ---------------------------------------------------------------- colour

QImage Negative(const QImage &src)
{
    return MapPixels(src, [](int &r, int &g, int &b) {
        r = 255 - r;
        g = 255 - g;
        b = 255 - b;
    });
}

QImage GrayScale(const QImage &src)
{
    return MapPixels(src, [](int &r, int &g, int &b) { r = g = b = qGray(r, g, b); });
}

QImage AutoWhiteBalance(const QImage &src)
{
    const QImage in = Rgb(src);
    double sum[3] = {0, 0, 0};
    for (int y = 0; y < in.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(in.constScanLine(y));
        for (int x = 0; x < in.width(); ++x) {
            sum[0] += qRed(line[x]);
            sum[1] += qGreen(line[x]);
            sum[2] += qBlue(line[x]);
        }
    }
    // Scales the channels so that their totals meet at the common mean. Totals of 100, 200 and 300
    // give grey 200 and factors 2, 1 and about 0.67. A channel that is zero throughout keeps
    // factor 1, which avoids dividing by zero.
    const double grey = (sum[0] + sum[1] + sum[2]) / 3;
    double k[3];
    for (int i = 0; i < 3; ++i)
        k[i] = sum[i] > 0 ? grey / sum[i] : 1.0;
    return MapPixels(in, [&](int &r, int &g, int &b) {
        r = Clamp255(r * k[0]);
        g = Clamp255(g * k[1]);
        b = Clamp255(b * k[2]);
    });
}

QImage RemoveRedEyes(const QImage &src, const TMask &mask)
{
    QImage out = Rgb(src).copy();
    const bool whole = MaskEmpty(mask);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        const uchar *m = whole ? nullptr : mask.constScanLine(y);
        for (int x = 0; x < out.width(); ++x) {
            if (m && !m[x])
                continue;
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            // Red must exceed 80 and be more than twice the stronger of the other two. (200, 60,
            // 50) passes, as 200 > 120, and its red drops to their mean, 55; the floor of 80
            // leaves dark pixels alone.
            if (r > 80 && r > 2 * std::max(g, b))
                line[x] = qRgb((g + b) / 2, g, b);
        }
    }
    return out;
}

QImage Contrast(const QImage &src, int amount)
{
    // Clamping holds c to 255 at most, so the divisor 259 - c stays at 4 or more. Amount 0 gives f
    // = 1 and no change; -100 gives f = 0 and flat grey 128; 100 gives about 129.5, which drives
    // levels other than 128 to 0 or 255.
    const double c = std::clamp(amount, -100, 100) * 2.55;
    const double f = 259.0 * (c + 255) / (255.0 * (259 - c));
    return MapPixels(src, [f](int &r, int &g, int &b) {
        r = Clamp255(f * (r - 128) + 128);
        g = Clamp255(f * (g - 128) + 128);
        b = Clamp255(f * (b - 128) + 128);
    });
}

QImage IntensityShift(const QImage &src, int red, int green, int blue)
{
    return MapPixels(src, [=](int &r, int &g, int &b) {
        r = Clamp255(r + red);
        g = Clamp255(g + green);
        b = Clamp255(b + blue);
    });
}

QImage AdjustHsv(const QImage &src, int hue, int saturation, int value)
{
    return MapPixels(src, [=](int &r, int &g, int &b) {
        QColor c = QColor(r, g, b).toHsv();
        // Qt reports hue -1 for greys. They count as hue 0, so raising the saturation of a grey
        // colours it from red plus the shift.
        int h = c.hsvHue() < 0 ? 0 : c.hsvHue();
        // % keeps the sign of its left side, so hue 10 shifted by -30 gives -20; adding 360 and
        // reducing again gives 340.
        h = ((h + hue) % 360 + 360) % 360;
        // Saturation and value shifts are percentages of the 0 to 255 scale: 100 adds 255, and the
        // clamp takes care of the overshoot.
        const int s = Clamp255(c.hsvSaturation() + saturation * 2.55);
        const int v = Clamp255(c.value() + value * 2.55);
        c.setHsv(h, s, v);
        r = c.red();
        g = c.green();
        b = c.blue();
    });
}

// Works as AdjustHsv does, but full lightness is white whatever the saturation, whereas full value
// can still be a strong colour.
QImage AdjustHsl(const QImage &src, int hue, int saturation, int lightness)
{
    return MapPixels(src, [=](int &r, int &g, int &b) {
        QColor c = QColor(r, g, b).toHsl();
        int h = c.hslHue() < 0 ? 0 : c.hslHue();
        h = ((h + hue) % 360 + 360) % 360;
        const int s = Clamp255(c.hslSaturation() + saturation * 2.55);
        const int l = Clamp255(c.lightness() + lightness * 2.55);
        c.setHsl(h, s, l);
        r = c.red();
        g = c.green();
        b = c.blue();
    });
}

QImage GammaCorrect(const QImage &src, double gamma, unsigned channels)
{
    if (gamma <= 0)
        return Rgb(src).copy();
    // With 256 possible levels the powers are computed once and then looked up. Gamma above 1
    // brightens the middle: at gamma 2, level 64 becomes 128, while 0 and 255 stay.
    std::array<int, 256> lut{};
    for (int i = 0; i < 256; ++i)
        lut[i] = Clamp255(255.0 * std::pow(i / 255.0, 1.0 / gamma));
    return MapPixels(src, [&](int &r, int &g, int &b) {
        if (channels & chRed)
            r = lut[r];
        if (channels & chGreen)
            g = lut[g];
        if (channels & chBlue)
            b = lut[b];
    });
}

QImage Sharpen(const QImage &src, int amplitude, int windowSize)
{
    const QImage in = Rgb(src);
    const int w = in.width(), h = in.height(), rad = std::clamp(windowSize, 1, 64);
    if (w == 0 || h == 0)
        return in.copy();
    // Box blur by summed-area table, then out = in + amplitude/4 * (in - blur).
    std::vector<std::array<long long, 3>> sat(static_cast<size_t>(w + 1) * (h + 1), {0, 0, 0});
    // The table has an extra row and column of zeros: at(x, y) is the sum of the pixels above row
    // y and left of column x. That is why neither the build below nor the box lookup needs a
    // special case at the border.
    auto at = [&](int x, int y) -> std::array<long long, 3> & { return sat[static_cast<size_t>(y) * (w + 1) + x]; };
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(in.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const int v[3] = {qRed(line[x]), qGreen(line[x]), qBlue(line[x])};
            // The left and upper sums both contain the area at (x, y), so it is taken off once.
            for (int c = 0; c < 3; ++c)
                at(x + 1, y + 1)[c] = v[c] + at(x, y + 1)[c] + at(x + 1, y)[c] - at(x, y)[c];
        }
    }
    const double k = std::clamp(amplitude, 1, 50) / 4.0;
    QImage out(in.size(), QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        // windowSize acts as a radius: 1 averages 3 by 3 pixels. At the border the window is cut
        // short, and n counts only the pixels left in it, so the mean stays true there.
        const int y0 = std::max(0, y - rad), y1 = std::min(h, y + rad + 1);
        const auto *line = reinterpret_cast<const QRgb *>(in.constScanLine(y));
        auto *to = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int x0 = std::max(0, x - rad), x1 = std::min(w, x + rad + 1);
            const double n = static_cast<double>(x1 - x0) * (y1 - y0);
            const int v[3] = {qRed(line[x]), qGreen(line[x]), qBlue(line[x])};
            int o[3];
            for (int c = 0; c < 3; ++c) {
                const double mean = (at(x1, y1)[c] - at(x0, y1)[c] - at(x1, y0)[c] + at(x0, y0)[c]) / n;
                // Amplitude 4 gives k = 1, so a value of 120 over a mean of 100 moves out to 140.
                // Even areas equal their mean and don't change.
                o[c] = Clamp255(v[c] + k * (v[c] - mean));
            }
            to[x] = qRgb(o[0], o[1], o[2]);
        }
    }
    return out;
}

std::array<int, 256> Histogram(const QImage &src, int channel)
{
    std::array<int, 256> h{};
    const QImage in = Rgb(src);
    for (int y = 0; y < in.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(in.constScanLine(y));
        for (int x = 0; x < in.width(); ++x) {
            const QRgb p = line[x];
            switch (channel) {
            case chRed: ++h[qRed(p)]; break;
            case chGreen: ++h[qGreen(p)]; break;
            case chBlue: ++h[qBlue(p)]; break;
            // A code other than the three channels counts qGray's weighted brightness.
            default: ++h[qGray(p)]; break;
            }
        }
    }
    return h;
}

namespace {

std::array<int, 256> EqualizeTable(const std::array<int, 256> &h)
{
    std::array<int, 256> lut{};
    long long total = 0;
    for (int v : h)
        total += v;
    long long cdf = 0, first = 0;
    // first is the count of the darkest level in use. Taking it off maps that level to 0 and the
    // brightest one in use to 255: counts of 2, 1 and 1 on three levels give 0, 128 and 255.
    for (int v : h)
        if (v) {
            first = v;
            break;
        }
    for (int i = 0; i < 256; ++i) {
        cdf += h[i];
        // Levels below the darkest one in use come out negative and clamp to 0. With a single
        // level in use, or no pixels, total equals first and the table leaves levels as they are
        // instead of dividing by zero.
        lut[i] = total > first ? Clamp255(255.0 * (cdf - first) / (total - first)) : i;
    }
    return lut;
}

} // namespace

QImage Equalize(const QImage &src, unsigned channels, bool luminance)
{
    const QImage in = Rgb(src);
    if (luminance) {
        const auto lut = EqualizeTable(Histogram(in, kLuminance));
        return MapPixels(in, [&](int &r, int &g, int &b) {
            const int y = qGray(r, g, b);
            // The three channels move by the same amount, so the gaps between them, and with them
            // the tint, are kept unless a channel hits 0 or 255.
            const int d = lut[y] - y;
            r = Clamp255(r + d);
            g = Clamp255(g + d);
            b = Clamp255(b + d);
        });
    }
    const auto lr = EqualizeTable(Histogram(in, chRed)), lg = EqualizeTable(Histogram(in, chGreen)),
               lb = EqualizeTable(Histogram(in, chBlue));
    return MapPixels(in, [&](int &r, int &g, int &b) {
        if (channels & chRed)
            r = lr[r];
        if (channels & chGreen)
            g = lg[g];
        if (channels & chBlue)
            b = lb[b];
    });
}

// ---------------------------------------------------------------- Fourier

namespace {

using Complex = std::complex<double>;

// In-place radix-2 transform. The length must be a power of two, which PowerOfTwo provides. Values
// are first put in bit-reversed order, then merged in blocks of 2, 4, 8 and so on up to n.
void Fft1(std::vector<Complex> &a, bool inverse)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        // Swapping only when i < j handles a pair once; a second swap would undo the first. With n
        // = 8, index 1 trades with 4 and 3 with 6.
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double ang = 2 * M_PI / static_cast<double>(len) * (inverse ? 1 : -1);
        const Complex wl(std::cos(ang), std::sin(ang));
        for (size_t i = 0; i < n; i += len) {
            Complex w(1);
            for (size_t j = 0; j < len / 2; ++j) {
                // Both values are read before either cell is overwritten.
                const Complex u = a[i + j], v = a[i + j + len / 2] * w;
                a[i + j] = u + v;
                a[i + j + len / 2] = u - v;
                w *= wl;
            }
        }
    }
    // Only the inverse divides by n, so a forward transform followed by an inverse one restores
    // the values.
    if (inverse)
        for (Complex &x : a)
            x /= static_cast<double>(n);
}

// Transforms the m rows of length n, then the n columns of length m, which together make the
// two-dimensional transform. d is stored row by row, so a column is gathered into col for Fft1 and
// written back.
void Fft2(std::vector<Complex> &d, int n, int m, bool inverse)
{
    std::vector<Complex> row(static_cast<size_t>(n)), col(static_cast<size_t>(m));
    for (int y = 0; y < m; ++y) {
        std::copy_n(d.begin() + static_cast<long>(y) * n, n, row.begin());
        Fft1(row, inverse);
        std::copy(row.begin(), row.end(), d.begin() + static_cast<long>(y) * n);
    }
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < m; ++y)
            col[static_cast<size_t>(y)] = d[static_cast<size_t>(y) * n + x];
        Fft1(col, inverse);
        for (int y = 0; y < m; ++y)
            d[static_cast<size_t>(y) * n + x] = col[static_cast<size_t>(y)];
    }
}

// Gives the smallest power of two not below v: 600 gives 1024, 512 stays, and 0 gives 1.
int PowerOfTwo(int v)
{
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

} // namespace

TFourier ForwardFft(const QImage &src)
{
    TFourier f;
    const QImage in = Rgb(src);
    f.width = in.width();
    f.height = in.height();
    if (in.isNull())
        return f;
    f.n = PowerOfTwo(f.width);
    f.m = PowerOfTwo(f.height);
    // The picture sits in the top left of an n by m grid padded with zeros: 600 by 400 lies in
    // 1024 by 512. width and height keep the true size, to which InverseFft cuts back.
    for (auto &ch : f.data)
        ch.assign(static_cast<size_t>(f.n) * f.m, Complex(0));
    for (int y = 0; y < f.height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(in.constScanLine(y));
        for (int x = 0; x < f.width; ++x) {
            const size_t i = static_cast<size_t>(y) * f.n + x;
            f.data[0][i] = qRed(line[x]);
            f.data[1][i] = qGreen(line[x]);
            f.data[2][i] = qBlue(line[x]);
        }
    }
    for (auto &ch : f.data)
        Fft2(ch, f.n, f.m, false);
    return f;
}

QImage InverseFft(const TFourier &f)
{
    if (f.width == 0 || f.height == 0)
        return QImage();
    // The inverse runs on a copy, so the caller's spectrum can still be shown or cleared further.
    auto d = f.data;
    for (auto &ch : d)
        Fft2(ch, f.n, f.m, true);
    QImage out(f.width, f.height, QImage::Format_RGB32);
    for (int y = 0; y < f.height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < f.width; ++x) {
            const size_t i = static_cast<size_t>(y) * f.n + x;
            // Clearing a frequency without its mirrored partner leaves imaginary parts; only the
            // real part becomes a pixel.
            line[x] = qRgb(Clamp255(d[0][i].real()), Clamp255(d[1][i].real()), Clamp255(d[2][i].real()));
        }
    }
    return out;
}

QImage SpectrumImage(const TFourier &f)
{
    if (f.n == 0)
        return QImage();
    QImage out(f.n, f.m, QImage::Format_RGB32);
    // Starting at 1 avoids dividing by zero for a channel that is zero throughout. The logarithm
    // is needed because a few low frequencies can be thousands of times stronger than the rest,
    // which would otherwise show as black.
    double top[3] = {1, 1, 1};
    for (int c = 0; c < 3; ++c)
        for (const Complex &v : f.data[c])
            top[c] = std::max(top[c], std::log1p(std::abs(v)));
    for (int y = 0; y < f.m; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < f.n; ++x) {
            // Shifted so that frequency 0 is in the middle.
            const size_t i = static_cast<size_t>((y + f.m / 2) % f.m) * f.n + (x + f.n / 2) % f.n;
            int v[3];
            for (int c = 0; c < 3; ++c)
                v[c] = Clamp255(255 * std::log1p(std::abs(f.data[c][i])) / top[c]);
            line[x] = qRgb(v[0], v[1], v[2]);
        }
    }
    return out;
}

void ClearSpectrum(TFourier &f, const QRect &r)
{
    const QRect c = r.normalized().intersected(QRect(0, 0, f.n, f.m));
    for (int y = c.top(); y <= c.bottom() && !c.isEmpty(); ++y)
        for (int x = c.left(); x <= c.right(); ++x) {
            // Uses the same half-grid shift as SpectrumImage, so r is in the coordinates of the
            // displayed spectrum. On a grid 8 wide, column 4 maps to frequency 0; clearing the
            // centre cell removes the average level of the channels.
            const size_t i = static_cast<size_t>((y + f.m / 2) % f.m) * f.n + (x + f.n / 2) % f.n;
            for (auto &ch : f.data)
                ch[i] = 0;
        }
}

// ---------------------------------------------------------------- effects

QImage UserFilter(const QImage &src, const std::array<int, 9> &kernel, int divisor, int bias)
{
    const QImage in = Rgb(src);
    const int w = in.width(), h = in.height();
    // A divisor of 0 counts as 1. The bias is added after the division: nine weights of 1 with
    // divisor 9 and bias 10 turn an even 100 into 110.
    const int div = divisor == 0 ? 1 : divisor;
    QImage out(in.size(), QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto *to = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            long long s[3] = {0, 0, 0};
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    // Edges repeat the border pixel.
                    const QRgb p = in.pixel(std::clamp(x + i, 0, w - 1), std::clamp(y + j, 0, h - 1));
                    // The weights lie row by row, the first one belonging to the upper left
                    // neighbour. Reading from in while writing to out keeps finished pixels out of
                    // later sums.
                    const int k = kernel[static_cast<size_t>((j + 1) * 3 + i + 1)];
                    s[0] += k * qRed(p);
                    s[1] += k * qGreen(p);
                    s[2] += k * qBlue(p);
                }
            to[x] = qRgb(Clamp255(static_cast<double>(s[0]) / div + bias),
                         Clamp255(static_cast<double>(s[1]) / div + bias),
                         Clamp255(static_cast<double>(s[2]) / div + bias));
        }
    }
    return out;
}

QImage BumpMap(const QImage &src, const QPoint &light, int depth)
{
    const QImage in = Rgb(src);
    const int w = in.width(), h = in.height();
    QImage out(in.size(), QImage::Format_RGB32);
    const double d = std::max(1, depth);
    for (int y = 0; y < h; ++y) {
        auto *to = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // The surface normal from the brightness slope, lit from the light point.
            const double gx = qGray(in.pixel(std::min(x + 1, w - 1), y)) - qGray(in.pixel(std::max(x - 1, 0), y));
            const double gy = qGray(in.pixel(x, std::min(y + 1, h - 1))) - qGray(in.pixel(x, std::max(y - 1, 0)));
            double nx = -gx / 255.0 * d, ny = -gy / 255.0 * d, nz = 1;
            double lx = light.x() - x, ly = light.y() - y, lz = 100;
            const double nl = std::sqrt(nx * nx + ny * ny + nz * nz), ll = std::sqrt(lx * lx + ly * ly + lz * lz);
            // The shade is the cosine of the angle between the normal and the direction to the
            // light, which stands 100 pixels above the picture. An even area right under it keeps
            // its colour, and one 100 pixels to the side keeps about 71 percent. Slopes facing
            // away stop at 0.
            const double shade = std::max(0.0, (nx * lx + ny * ly + nz * lz) / (nl * ll));
            const QRgb p = in.pixel(x, y);
            to[x] = qRgb(Clamp255(qRed(p) * shade), Clamp255(qGreen(p) * shade), Clamp255(qBlue(p) * shade));
        }
    }
    return out;
}

QImage Lens(const QImage &src, const QPoint &centre, int radius, double refraction)
{
    const QImage in = Rgb(src);
    QImage out = in.copy();
    if (radius <= 0 || refraction <= 0)
        return out;
    for (int y = std::max(0, centre.y() - radius); y <= std::min(in.height() - 1, centre.y() + radius); ++y)
        for (int x = std::max(0, centre.x() - radius); x <= std::min(in.width() - 1, centre.x() + radius); ++x) {
            const double dx = x - centre.x(), dy = y - centre.y(), r = std::sqrt(dx * dx + dy * dy);
            if (r >= radius)
                continue;
            // A sphere's refraction: the offset shrinks towards the centre.
            const double f = std::pow(r / radius, refraction);
            // With radius 100 and refraction 1, a pixel 50 from the centre takes the colour found
            // 25 from it, so the middle looks enlarged. Near the rim f approaches 1, which joins
            // the disc to the untouched surroundings without a step.
            const int sx = std::clamp(static_cast<int>(std::lround(centre.x() + dx * f)), 0, in.width() - 1);
            const int sy = std::clamp(static_cast<int>(std::lround(centre.y() + dy * f)), 0, in.height() - 1);
            out.setPixel(x, y, in.pixel(sx, sy));
        }
    return out;
}

QImage Wave(const QImage &src, int amplitude, int wavelength, int phase)
{
    const QImage in = Rgb(src);
    QImage out(in.size(), QImage::Format_RGB32);
    const double wl = std::max(1, wavelength);
    for (int y = 0; y < in.height(); ++y) {
        auto *to = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < in.width(); ++x) {
            // Shifts whole columns up or down. With amplitude 10, wavelength 40 and phase 0,
            // column 10 has sine 1 and reads ten rows lower, so its content moves up by ten. Phase
            // is in degrees, and rows past the edge repeat the border row.
            const int sy = std::clamp(
                static_cast<int>(std::lround(y + amplitude * std::sin(2 * M_PI * x / wl + phase * M_PI / 180))), 0,
                in.height() - 1);
            to[x] = in.pixel(x, sy);
        }
    }
    return out;
}

namespace {

QImage MinMax(const QImage &in, int rad, bool takeMax)
{
    QImage out(in.size(), QImage::Format_RGB32);
    const int w = in.width(), h = in.height();
    for (int y = 0; y < h; ++y) {
        auto *to = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Starting at the opposite extreme lets the first pixel in the window take over.
            // Channels are compared separately, so the result can be a colour that no pixel in the
            // window has.
            int v[3] = {takeMax ? 0 : 255, takeMax ? 0 : 255, takeMax ? 0 : 255};
            for (int j = std::max(0, y - rad); j <= std::min(h - 1, y + rad); ++j) {
                const auto *line = reinterpret_cast<const QRgb *>(in.constScanLine(j));
                for (int i = std::max(0, x - rad); i <= std::min(w - 1, x + rad); ++i) {
                    const int c[3] = {qRed(line[i]), qGreen(line[i]), qBlue(line[i])};
                    for (int k = 0; k < 3; ++k)
                        v[k] = takeMax ? std::max(v[k], c[k]) : std::min(v[k], c[k]);
                }
            }
            to[x] = qRgb(v[0], v[1], v[2]);
        }
    }
    return out;
}

} // namespace

QImage Morph(const QImage &src, TMorph op, int windowSize)
{
    const QImage in = Rgb(src);
    // The size is halved to a radius, so the real window is odd: 4 and 5 both give radius 2 and 5
    // by 5 pixels. Size 1 would give radius 0 and change nothing, so it is raised to 1.
    const int rad = std::clamp(windowSize, 1, 32) / 2 > 0 ? std::clamp(windowSize, 1, 32) / 2 : 1;
    switch (op) {
    case mpErode: return MinMax(in, rad, false);
    case mpDilate: return MinMax(in, rad, true);
    // The order decides the effect: eroding first wipes out bright specks smaller than the window,
    // and dilating then brings what is left back to about its size. mpClose does the reverse for
    // dark specks.
    case mpOpen: return MinMax(MinMax(in, rad, false), rad, true);
    case mpClose: return MinMax(MinMax(in, rad, true), rad, false);
    }
    return in.copy();
}

// ---------------------------------------------------------------- frames

QImage ComposeFrame(const QImage &picture, const QImage &frame, const TFramePoints &p)
{
    const QImage P = Rgb(picture), F = Rgb(frame);
    const int pw = P.width(), ph = P.height(), fw = F.width(), fh = F.height();
    // The picture's size plus TL.x on the left and fw - PE.x on the right, and likewise in height.
    // A picture 200 wide in a frame 100 wide with TL.x 20 and PE.x 80 gives 240.
    const int rw = pw + fw + p.TL.x() - p.PE.x(), rh = ph + fh + p.TL.y() - p.PE.y();
    // Points from a pack that would make an absurd picture make none.
    if (P.isNull() || F.isNull() || rw < 1 || rh < 1 || rw > 20000 || rh > 20000 ||
        static_cast<long long>(rw) * rh > 100000000LL)
        return QImage();
    QImage R(rw, rh, QImage::Format_RGB32);
    R.fill(Qt::white);
    QPainter g(&R);
    g.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Rectangles given as left, top, right, bottom, right and bottom exclusive.
    auto piece = [&](const QImage &from, int l, int t, int r, int b, int L, int T, int Rr, int B) {
        // An empty source or target is skipped, so a frame whose points leave no room for a strip
        // simply goes without it.
        if (r <= l || b <= t || Rr <= L || B <= T)
            return;
        g.drawImage(QRect(L, T, Rr - L, B - T), from, QRect(l, t, r - l, b - t));
    };
    // The four corners keep their pixel size. Those on the right or at the bottom are placed by
    // their distance from the far edge, so fw - p.TR.x() columns remain to the right edge in the
    // result as in the frame.
    piece(F, 0, 0, p.TL.x(), p.TL.y(), 0, 0, p.TL.x(), p.TL.y());
    piece(F, p.TR.x(), 0, fw, p.TR.y(), rw + p.TR.x() - fw, 0, rw, p.TR.y());
    piece(F, 0, p.BL.y(), p.BL.x(), fh, 0, rh + p.BL.y() - fh, p.BL.x(), rh);
    piece(F, p.BR.x(), p.BR.y(), fw, fh, rw + p.BR.x() - fw, rh + p.BR.y() - fh, rw, rh);
    // The edge strips are stretched to fill the space between the corners: in a frame 100 wide,
    // the top strip from column 20 to 80 covers 20 to 220 of a result 240 wide.
    piece(F, 0, p.TL.y(), p.PS.x(), p.BL.y(), 0, p.TL.y(), p.PS.x(), rh + p.BL.y() - fh);
    piece(F, p.TL.x(), 0, p.TR.x(), p.PS.y(), p.TL.x(), 0, rw + p.TR.x() - fw, p.PS.y());
    piece(F, p.PE.x(), p.TR.y(), fw, p.BR.y(), pw + p.PS.x(), p.TR.y(), rw, rh + p.BR.y() - fh);
    piece(F, p.BL.x(), p.PE.y(), p.BR.x(), fh, p.BL.x(), ph + p.PS.y(), rw + p.BR.x() - fw, rh);
    // The picture goes on last and unscaled, so it covers any frame pixels that reach into its
    // area.
    piece(P, 0, 0, pw, ph, p.PS.x(), p.PS.y(), p.PS.x() + pw, p.PS.y() + ph);
    return R;
}
