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
    const bool alpha = (colour & PNG_COLOR_MASK_ALPHA) || png_get_valid(r.png, r.info, PNG_INFO_tRNS);
    png_set_expand(r.png);
    png_set_strip_16(r.png);
    png_set_gray_to_rgb(r.png);
    if (!alpha)
        png_set_filler(r.png, 0xff, PNG_FILLER_AFTER);
    png_set_bgr(r.png);
    png_read_update_info(r.png, r.info);
    if (png_get_rowbytes(r.png, r.info) != static_cast<size_t>(w) * 4)
        return QImage();
    out = QImage(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (out.isNull())
        return QImage();
    row.resize(static_cast<size_t>(w) * 4);
    columns = Samples(size.width(), static_cast<int>(w));
    rows = Samples(size.height(), static_cast<int>(h));
    int next = 0;
    for (int y = 0; y < static_cast<int>(h) && next < size.height(); ++y) {
        png_read_row(r.png, row.data(), nullptr);
        const auto *from = reinterpret_cast<const quint32 *>(row.data());
        while (next < size.height() && rows[static_cast<size_t>(next)] == y) {
            auto *to = reinterpret_cast<quint32 *>(out.scanLine(next));
            for (int i = 0; i < size.width(); ++i)
                to[i] = from[columns[static_cast<size_t>(i)]];
            ++next;
        }
    }
    status = TPngScaledRead::Done;
    if (result)
        *result = status;
    return out;
}
