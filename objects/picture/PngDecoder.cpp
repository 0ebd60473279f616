#include "PngDecoder.h"

#include "PictureBound.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace {

struct TSource {
    const uchar *data;
    size_t size;
    size_t at;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t n)
{
    auto *s = static_cast<TSource *>(png_get_io_ptr(png));
    if (n > s->size - s->at)
        png_error(png, "the picture ends early");
    std::memcpy(out, s->data + s->at, n);
    s->at += n;
}

void Quiet(png_structp, png_const_charp) {}

void Fail(png_structp png, png_const_charp)
{
    // Damaged data must not end the program: back to the read's jump point.
    png_longjmp(png, 1);
}

// The reader's own state; nothing with a destructor lives between the jump
// point and a jump.
struct TRead {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~TRead() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// The whole picture's pixels n output pixels take, one each: the nearest to
// each one's centre, in the fixed-point steps a painter stretching the whole
// picture over n pixels takes, so that the smaller picture drawn as it is
// shows what the whole one drawn stretched showed.
std::vector<int> Samples(int n, int whole)
{
    const double scale = static_cast<double>(whole) / n;
    const auto step = static_cast<quint32>(65536 * scale);
    quint32 at = static_cast<quint32>(std::ceil(0.5 * scale * 65536) - 1);
    std::vector<int> picked(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i, at += step)
        picked[static_cast<size_t>(i)] = std::min(whole - 1, static_cast<int>(at >> 16));
    return picked;
}

} // namespace

QImage DecodePngScaled(const QByteArray &bytes, QSize size, TPngScaledRead *result)
{
    TPngScaledRead status = TPngScaledRead::Damaged;
    if (result)
        *result = status;
    if (size.isEmpty())
        return QImage();
    TRead r;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
    if (!r.png)
        return QImage();
    r.info = png_create_info_struct(r.png);
    if (!r.info)
        return QImage();
    TSource source{reinterpret_cast<const uchar *>(bytes.constData()), static_cast<size_t>(bytes.size()), 0};
    png_set_read_fn(r.png, &source, ReadBytes);
    png_set_user_limits(r.png, 0x7fffffff, 0x7fffffff);
    // Filled before the jump point, so a jump leaves them whole.
    QImage out;
    std::vector<png_byte> row;
    std::vector<int> columns, rows;
    if (setjmp(png_jmpbuf(r.png))) {
        if (result)
            *result = status;
        return QImage();
    }
    png_read_info(r.png, r.info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(r.png, r.info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    if (!PicturePixelsAllowed(w, h) || size.width() > static_cast<int>(w) || size.height() > static_cast<int>(h))
        return QImage();
    if (interlace != PNG_INTERLACE_NONE) {
        status = TPngScaledRead::Interlaced;
        if (result)
            *result = status;
        return QImage();
    }
    // Rows are read as they are stored (only unfiltered): only the pixels
    // the smaller picture samples are turned into colours.
    const bool alpha = (colour & PNG_COLOR_MASK_ALPHA) || png_get_valid(r.png, r.info, PNG_INFO_tRNS);
    png_colorp palette = nullptr;
    int paletteSize = 0;
    if (colour == PNG_COLOR_TYPE_PALETTE && !png_get_PLTE(r.png, r.info, &palette, &paletteSize))
        return QImage();
    png_bytep transAlpha = nullptr;
    int transCount = 0;
    png_color_16p transColour = nullptr;
    if (png_get_valid(r.png, r.info, PNG_INFO_tRNS))
        png_get_tRNS(r.png, r.info, &transAlpha, &transCount, &transColour);
    const int channels = png_get_channels(r.png, r.info);
    png_read_update_info(r.png, r.info);
    const size_t rowBytes = png_get_rowbytes(r.png, r.info);
    if (rowBytes < (static_cast<size_t>(w) * static_cast<size_t>(channels * depth) + 7) / 8)
        return QImage();
    out = QImage(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (out.isNull())
        return QImage();
    row.resize(rowBytes);
    columns = Samples(size.width(), static_cast<int>(w));
    rows = Samples(size.height(), static_cast<int>(h));
    const int maxValue = (1 << std::min(depth, 8)) - 1;
    // Sample c of the pixel at x, at the stored depth (16 bits keep their
    // high byte; fewer than 8 are taken from their bits).
    const auto sample = [&](int x, int c) -> int {
        const size_t bit = (static_cast<size_t>(x) * static_cast<size_t>(channels) + static_cast<size_t>(c)) *
                           static_cast<size_t>(depth);
        if (depth == 16)
            return (row[bit / 8] << 8) | row[bit / 8 + 1];
        if (depth == 8)
            return row[bit / 8];
        return (row[bit / 8] >> (8 - depth - static_cast<int>(bit % 8))) & maxValue;
    };
    const auto eight = [&](int v) { return depth == 16 ? v >> 8 : depth == 8 ? v : v * 255 / maxValue; };
    const auto pixel = [&](int x) -> QRgb {
        switch (colour) {
        case PNG_COLOR_TYPE_PALETTE: {
            const int i = sample(x, 0);
            if (i >= paletteSize)
                return qRgba(0, 0, 0, 255);
            const int a = transAlpha && i < transCount ? transAlpha[i] : 255;
            return qRgba(palette[i].red, palette[i].green, palette[i].blue, a);
        }
        case PNG_COLOR_TYPE_GRAY: {
            const int v = sample(x, 0);
            const int a = transColour && alpha && v == transColour->gray ? 0 : 255;
            const int g = eight(v);
            return qRgba(g, g, g, a);
        }
        case PNG_COLOR_TYPE_GRAY_ALPHA: {
            const int g = eight(sample(x, 0));
            return qRgba(g, g, g, eight(sample(x, 1)));
        }
        case PNG_COLOR_TYPE_RGB: {
            const int rr = sample(x, 0), gg = sample(x, 1), bb = sample(x, 2);
            const int a = transColour && alpha && rr == transColour->red && gg == transColour->green &&
                                  bb == transColour->blue
                              ? 0
                              : 255;
            return qRgba(eight(rr), eight(gg), eight(bb), a);
        }
        default: // RGBA
            return qRgba(eight(sample(x, 0)), eight(sample(x, 1)), eight(sample(x, 2)), eight(sample(x, 3)));
        }
    };
    int next = 0;
    for (int y = 0; y < static_cast<int>(h) && next < size.height(); ++y) {
        png_read_row(r.png, row.data(), nullptr);
        if (rows[static_cast<size_t>(next)] != y)
            continue;
        auto *to = reinterpret_cast<QRgb *>(out.scanLine(next));
        for (int i = 0; i < size.width(); ++i)
            to[i] = pixel(columns[static_cast<size_t>(i)]);
        ++next;
        // Rows that sample the same stored row copy it.
        while (next < size.height() && rows[static_cast<size_t>(next)] == y) {
            std::memcpy(out.scanLine(next), out.scanLine(next - 1), static_cast<size_t>(size.width()) * 4);
            ++next;
        }
    }
    status = TPngScaledRead::Done;
    if (result)
        *result = status;
    return out;
}
