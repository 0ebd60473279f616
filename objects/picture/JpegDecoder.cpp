/*
 * Turns JPEG bytes into a QImage, a size or a progressive flag, with one routine, Run, driving
 * libjpeg for all three. Run fills a plain Decoded that its caller owns, and DecodeJpeg then
 * copies this into an image whose format follows the palette and the component count. An error
 * inside libjpeg jumps back into Run and becomes false, which the callers turn into a null image,
 * an empty size or false.
 */
#include "JpegDecoder.h"

#include "LazyLibrary.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

// libjpeg's functions the decoder calls.
struct TJpegCalls : TLibraryCalls {
    using TLibraryCalls::TLibraryCalls;
    // The pointer types are taken from jpeglib.h, so calls through them are type-checked like
    // direct ones.
    decltype(&jpeg_std_error) StdError = PLAKATO_LAZY_CALL(jpeg_std_error);
    // jpeg_create_decompress is a macro over this, with the version and size
    // of the structure the header describes.
    decltype(&jpeg_CreateDecompress) CreateDecompress = PLAKATO_LAZY_CALL(jpeg_CreateDecompress);
    decltype(&jpeg_mem_src) MemSrc = PLAKATO_LAZY_CALL(jpeg_mem_src);
    decltype(&jpeg_read_header) ReadHeader = PLAKATO_LAZY_CALL(jpeg_read_header);
    decltype(&jpeg_has_multiple_scans) HasMultipleScans = PLAKATO_LAZY_CALL(jpeg_has_multiple_scans);
    decltype(&jpeg_calc_output_dimensions) CalcOutputDimensions = PLAKATO_LAZY_CALL(jpeg_calc_output_dimensions);
    decltype(&jpeg_start_decompress) StartDecompress = PLAKATO_LAZY_CALL(jpeg_start_decompress);
    decltype(&jpeg_read_scanlines) ReadScanlines = PLAKATO_LAZY_CALL(jpeg_read_scanlines);
    decltype(&jpeg_finish_decompress) FinishDecompress = PLAKATO_LAZY_CALL(jpeg_finish_decompress);
    decltype(&jpeg_destroy_decompress) DestroyDecompress = PLAKATO_LAZY_CALL(jpeg_destroy_decompress);
};

// pub must stay the first member: libjpeg hands back a pointer to it, and ErrorExit casts that
// pointer to the whole structure.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg requires that this handler does not return, as the code that raised the error cannot
// carry on.
void ErrorExit(j_common_ptr cinfo)
{
    // Damaged data must not end the program: back to the caller's jump point.
    std::longjmp(reinterpret_cast<ErrorManager *>(cinfo->err)->jump, 1);
}

// Replaces the library's printing of warnings; damage that libjpeg can work around still yields a
// picture.
void Quiet(j_common_ptr, int) {}

// Rows lie top to bottom without padding, width * components bytes each. The palette is filled
// only for a quantised picture.
struct Decoded {
    std::vector<unsigned char> pixels;
    std::vector<QRgb> palette;
    int width = 0;
    int height = 0;
    int components = 0;
    bool progressive = false;
};

// Nothing with a destructor is created between the jump point and a jump, so
// an error leaves only the caller's objects, which clean up normally. Without
// its library every picture is unreadable, as a damaged one is.
bool Run(const QByteArray &bytes, const TJpegDecodeOptions *options, Decoded &out, TLazyLibrary &libjpeg,
         bool sizeOnly = false)
{
    const TJpegCalls jpeg(libjpeg);
    if (!jpeg.Complete())
        return false;
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    // The handlers go in before CreateDecompress, which can already raise an error. StdError
    // writes the defaults, so the two replacements must follow it.
    cinfo.err = jpeg.StdError(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.emit_message = Quiet;
    if (setjmp(err.jump)) {
        jpeg.DestroyDecompress(&cinfo);
        return false;
    }
    jpeg.CreateDecompress(&cinfo, JPEG_LIB_VERSION, sizeof cinfo);
    // libjpeg reads from this memory without copying it, so bytes must stay unchanged until the
    // decoder is destroyed.
    jpeg.MemSrc(&cinfo, reinterpret_cast<const unsigned char *>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg.ReadHeader(&cinfo, TRUE);
    out.progressive = jpeg.HasMultipleScans(&cinfo);
    // No options means that only the scan question was asked, and the header has answered it.
    if (!options) {
        jpeg.DestroyDecompress(&cinfo);
        return true;
    }
    // ReadHeader sets defaults for these fields, so they are changed after it and before the
    // dimensions are calculated. Sizes round up: 1001 pixels at 1/8 give 126.
    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned>(options->ScaleDenom);
    cinfo.dct_method = options->FastDct ? JDCT_IFAST : JDCT_ISLOW;
    // libjpeg turns YCCK into CMYK but neither into RGB, so DecodeJpeg does that last step itself.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    if (options->Grayscale)
        cinfo.out_color_space = JCS_GRAYSCALE;
    else if (cmyk)
        cinfo.out_color_space = JCS_CMYK;
    else
        cinfo.out_color_space = JCS_RGB;
    if (options->EightBit && !options->Grayscale && !cmyk) {
        cinfo.quantize_colors = TRUE;
        cinfo.desired_number_of_colors = 256;
    }
    jpeg.CalcOutputDimensions(&cinfo);
    // The limit applies to the scaled size, before any pixel memory is taken: 8000 x 8000 at 1/8
    // counts as 1000 x 1000. The product is 64-bit because two large sides overflow an int.
    if (static_cast<long long>(cinfo.output_width) * cinfo.output_height > options->MaxPixels) {
        jpeg.DestroyDecompress(&cinfo);
        return false;
    }
    if (sizeOnly) {
        out.width = static_cast<int>(cinfo.output_width);
        out.height = static_cast<int>(cinfo.output_height);
        jpeg.DestroyDecompress(&cinfo);
        return true;
    }
    jpeg.StartDecompress(&cinfo);
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    out.components = cinfo.quantize_colors ? 1 : cinfo.output_components;
    const size_t stride = static_cast<size_t>(out.width) * static_cast<size_t>(out.components);
    out.pixels.resize(stride * static_cast<size_t>(out.height));
    // ReadScanlines advances output_scanline, which both ends the loop and places the next row.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.pixels.data() + stride * cinfo.output_scanline;
        jpeg.ReadScanlines(&cinfo, &row, 1);
    }
    // The colour map belongs to libjpeg and must be copied before the decoder is destroyed. It may
    // hold fewer than 256 colours.
    if (cinfo.quantize_colors) {
        out.palette.resize(static_cast<size_t>(cinfo.actual_number_of_colors));
        for (int i = 0; i < cinfo.actual_number_of_colors; ++i)
            out.palette[static_cast<size_t>(i)] =
                qRgb(cinfo.colormap[0][i], cinfo.colormap[1][i], cinfo.colormap[2][i]);
    }
    jpeg.FinishDecompress(&cinfo);
    jpeg.DestroyDecompress(&cinfo);
    return true;
}

} // namespace

QImage DecodeJpeg(const QByteArray &bytes, const TJpegDecodeOptions &options)
{
    return DecodeJpeg(bytes, options, LibJpeg());
}

QImage DecodeJpeg(const QByteArray &bytes, const TJpegDecodeOptions &options, TLazyLibrary &libjpeg)
{
    TJpegDecodeOptions o = options;
    // Any other value means full size, so 3 becomes 1. JpegDecodedSize repeats this rule to report
    // the same size.
    if (o.ScaleDenom != 2 && o.ScaleDenom != 4 && o.ScaleDenom != 8)
        o.ScaleDenom = 1;
    Decoded d;
    if (bytes.isEmpty() || !Run(bytes, &o, d, libjpeg) || d.width <= 0 || d.height <= 0)
        return QImage();
    QImage img;
    const int w = d.width, h = d.height;
    // The palette is tested first, because a quantised picture also has one component and would
    // otherwise pass for grey.
    if (!d.palette.empty()) {
        img = QImage(w, h, QImage::Format_Indexed8);
        img.setColorTable(QVector<QRgb>(d.palette.begin(), d.palette.end()));
    } else if (d.components == 1) {
        img = QImage(w, h, QImage::Format_Grayscale8);
    } else {
        img = QImage(w, h, QImage::Format_RGB32);
    }
    if (img.isNull())
        return QImage();
    // QImage pads its rows to four bytes while these are packed, so the copy goes row by row: 5
    // grey pixels take 5 bytes here and 8 there.
    const size_t stride = static_cast<size_t>(w) * static_cast<size_t>(d.components);
    for (int y = 0; y < h; ++y) {
        const unsigned char *src = d.pixels.data() + stride * static_cast<size_t>(y);
        if (d.components == 1) {
            std::copy(src, src + w, img.scanLine(y));
            continue;
        }
        auto *dst = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x, src += d.components) {
            // The stored values are already inverted, so ink times black gives the colour
            // directly: 200 with black 128 becomes 200 * 128 / 255 = 100.
            if (d.components == 4) // Adobe's inverted CMYK
                dst[x] = qRgb(src[0] * src[3] / 255, src[1] * src[3] / 255, src[2] * src[3] / 255);
            else
                dst[x] = qRgb(src[0], src[1], src[2]);
        }
    }
    return img;
}

QSize JpegDecodedSize(const QByteArray &bytes, const TJpegDecodeOptions &options)
{
    TJpegDecodeOptions o = options;
    if (o.ScaleDenom != 2 && o.ScaleDenom != 4 && o.ScaleDenom != 8)
        o.ScaleDenom = 1;
    Decoded d;
    if (bytes.isEmpty() || !Run(bytes, &o, d, LibJpeg(), true) || d.width <= 0 || d.height <= 0)
        return QSize();
    return QSize(d.width, d.height);
}

bool JpegIsProgressive(const QByteArray &bytes)
{
    Decoded d;
    return !bytes.isEmpty() && Run(bytes, nullptr, d, LibJpeg()) && d.progressive;
}
