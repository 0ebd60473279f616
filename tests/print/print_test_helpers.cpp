/*
 * Makes blank pages of a known resolution, draws print objects on them and measures the resulting
 * pixels, so that tests can check output by colour and position. A test usually creates a page,
 * passes it to Render and then asks for single pixels, ink bounds or counts. The remaining
 * functions assemble small WMF, EMF and GIF pictures byte by byte, whose coloured areas are known
 * exactly. No state is kept between calls.
 */
#include "print_test_helpers.h"

#include "Numbers.h"

#include "BinaryStream.h"

#include <QBuffer>

namespace printtest {

int Px(long double mm, int ppi)
{
    // For example, 10 mm at 96 ppi is 37.8, which gives pixel 38.
    return static_cast<int>(Round(mm * ppi / 25.4L));
}

QImage Page(int w, int h, int ppi)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    // Render takes its ppi from the canvas on this image, so the resolution has to be stored here.
    // 96 ppi becomes 3780 dots per metre.
    const int dpm = static_cast<int>(ppi / 0.0254 + 0.5);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    return img;
}

QImage PageMm(long double wMm, long double hMm, int ppi)
{
    // Adding a half before truncating rounds to the nearest pixel: A4 at 96 ppi becomes 794 by
    // 1123.
    return Page(static_cast<int>(wMm * ppi / 25.4L + 0.5L), static_cast<int>(hMm * ppi / 25.4L + 0.5L), ppi);
}

TColor At(const QImage &img, int x, int y)
{
    // A point outside the image gives clNone, so comparing it with a real colour simply fails.
    return img.valid(x, y) ? QColorToTColor(img.pixelColor(x, y)) : clNone;
}

bool Is(const QImage &img, int x, int y, TColor c)
{
    return At(img, x, y) == c;
}

// Returns the smallest box around all pixels that are not white, or around those of one colour if
// it is given. Without a match the box is empty. Its right() and bottom() are the last inked
// pixels themselves, not one past them.
QRect Ink(const QImage &img, TColor only)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y) {
        // Reading a scan line as QRgb requires an image of 32 bits per pixel, such as Page makes.
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const TColor c = RGB(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
            if (c == clWhite || (only != clNone && c != only))
                continue;
            box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

int Count(const QImage &img, TColor c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            n += RGB(qRed(line[x]), qGreen(line[x]), qBlue(line[x])) == c;
    }
    return n;
}

// Counts all pixels of colour c in column x or row y, whether or not they touch: two pieces of 10
// pixels give 20. The other coordinate is ignored.
int RunLength(const QImage &img, int x, int y, bool vertical, TColor c)
{
    int n = 0;
    const int len = vertical ? img.height() : img.width();
    for (int i = 0; i < len; ++i)
        n += Is(img, vertical ? x : i, vertical ? i : y, c);
    return n;
}

void Render(QImage &img, TXQPBaseObject &obj, TPoint offset, bool useInner, bool useOuter, TXQPPreviewServices *preview)
{
    TCanvas canvas(&img);
    const int ppi = canvas.PixelsPerInchX();
    // Clipping must be set up before the object draws, or it would not limit the drawing.
    SetupObjectClipping(canvas, ppi, obj, offset, useInner, useOuter);
    obj.Draw(canvas, ppi, offset, preview);
}

namespace {

void U16(QBuffer &b, int v) { WriteUInt16(b, static_cast<uint16_t>(v)); }
void U32(QBuffer &b, uint32_t v) { WriteInt32(b, static_cast<int32_t>(v)); }

} // namespace

QByteArray BuildTwoColourWmf()
{
    // Records after the two headers: words of each record are counted.
    QBuffer body;
    body.open(QIODevice::WriteOnly);
    auto record = [&](int function, std::initializer_list<int> words) {
        // The size is in 16-bit words and includes the record's own head: two words for the size
        // and one for the function.
        U32(body, static_cast<uint32_t>(3 + words.size()));
        U16(body, function);
        for (int w : words)
            U16(body, w);
    };
    record(0x0103, {8});            // SetMapMode anisotropic
    record(0x020B, {0, 0});         // SetWindowOrg y, x
    record(0x020C, {50, 100});      // SetWindowExt y, x
    // Without a null pen the rectangles would get an outline in the default pen, and their edges
    // would not be pure red or blue.
    record(0x02FA, {5, 0, 0, 0, 0}); // CreatePenIndirect: null pen
    record(0x012D, {0});            // SelectObject 0
    record(0x02FC, {0, 0x00FF, 0x0000, 0}); // CreateBrushIndirect solid red (0x000000FF)
    record(0x012D, {1});
    record(0x041B, {50, 50, 0, 0}); // Rectangle bottom, right, top, left
    // This frees slot 1, so the blue brush below takes the same number and the header needs to
    // announce only 2 objects.
    record(0x01F0, {1});            // DeleteObject 1
    record(0x02FC, {0, 0x0000, 0x00FF, 0}); // solid blue (0x00FF0000)
    record(0x012D, {1});
    record(0x041B, {50, 100, 0, 50});
    record(0x0000, {});             // EOF
    const QByteArray records = body.data();

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // Placeable header: key, handle, bounds, units per inch, reserved, checksum.
    const uint16_t words[10] = {0xCDD7, 0x9AC6, 0, 0, 0, 100, 50, 96, 0, 0};
    // The checksum is the exclusive or of the ten words before it, here 5727 in hex.
    uint16_t sum = 0;
    for (uint16_t w : words)
        sum ^= w;
    for (uint16_t w : words)
        U16(out, w);
    U16(out, sum);
    // Standard header: type, header words, version, size in words, objects, largest record, members.
    U16(out, 1);
    U16(out, 9);
    U16(out, 0x0300);
    // The placeable header is not counted: 9 header words and 69 record words make 78.
    U32(out, static_cast<uint32_t>(9 + records.size() / 2));
    U16(out, 2);
    // The largest record is the pen, with 3 + 5 words.
    U32(out, 8);
    U16(out, 0);
    WriteBytes(out, records);
    return out.data();
}

QByteArray BuildTwoColourEmf()
{
    QBuffer body;
    body.open(QIODevice::WriteOnly);
    int count = 0;
    auto record = [&](uint32_t type, std::initializer_list<uint32_t> values) {
        U32(body, type);
        // Unlike in the WMF, sizes are in bytes here, and they include the 8 bytes of type and
        // size.
        U32(body, static_cast<uint32_t>(8 + 4 * values.size()));
        for (uint32_t v : values)
            U32(body, v);
        ++count;
    };
    record(37, {0x80000008u});                 // SelectObject stock null pen
    record(39, {1, 0, 0x000000FFu, 0});        // CreateBrushIndirect 1: solid red
    record(37, {1});
    record(43, {0, 0, 50, 50});                // Rectangle
    record(40, {1});                           // DeleteObject
    record(39, {1, 0, 0x00FF0000u, 0});        // solid blue
    record(37, {1});
    record(43, {50, 0, 100, 50});
    // The last value repeats the size of this record: 8 + 3 * 4 = 20.
    record(14, {0, 16, 20});                   // EOF
    const QByteArray records = body.data();

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // This must equal the number of bytes written before the records, because the first record is
    // looked for at that offset.
    const uint32_t headerSize = 88;
    U32(out, 1);
    U32(out, headerSize);
    for (uint32_t v : {0u, 0u, 99u, 49u})      // bounds, device pixels, inclusive
        U32(out, v);
    for (uint32_t v : {0u, 0u, 2645u, 1322u})  // frame, 1/100 mm at 96 ppi
        U32(out, v);
    U32(out, 0x464D4520u);                     // " EMF"
    U32(out, 0x00010000u);
    U32(out, static_cast<uint32_t>(headerSize + records.size()));
    // The header is itself a record, hence one more than the nine counted above.
    U32(out, static_cast<uint32_t>(count + 1));
    U16(out, 2);                               // handles
    U16(out, 0);
    U32(out, 0);                               // description
    U32(out, 0);
    U32(out, 0);                               // palette entries
    U32(out, 1024);                            // device size in pixels
    U32(out, 768);
    U32(out, 271);                             // device size in mm
    U32(out, 203);
    WriteBytes(out, records);
    return out.data();
}

// Builds an 8 by 8 picture of four squares: red and green on top, blue and yellow below.
QByteArray BuildQuadrantGif()
{
    QByteArray g("GIF89a");
    auto u16 = [&](int v) {
        g.append(char(v & 0xFF));
        g.append(char((v >> 8) & 0xFF));
    };
    u16(8);
    u16(8);
    g.append(char(0x81)); // global colour table of 4 entries
    g.append(char(0));
    g.append(char(0));
    const unsigned char table[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
    g.append(reinterpret_cast<const char *>(table), sizeof table);
    g.append(char(0x2C));
    u16(0);
    u16(0);
    u16(8);
    u16(8);
    g.append(char(0));
    g.append(char(2)); // minimum code size: codes of 3 bits
    // Every two pixels a clear code, so the code width never grows.
    QByteArray data;
    uint32_t acc = 0;
    int bits = 0;
    auto code = [&](int c) {
        // Codes are packed from the lowest bit up. The first three, 4, 0 and 0, fill the byte 04
        // and leave one bit for the next.
        acc |= static_cast<uint32_t>(c) << bits;
        bits += 3;
        while (bits >= 8) {
            data.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; x += 2) {
            code(4);
            const int c = x < 4 ? (y < 4 ? 0 : 2) : (y < 4 ? 1 : 3);
            code(c);
            code(c);
        }
    code(5);
    // The 97 codes take 291 bits, so after 36 full bytes three bits remain and need a byte of
    // their own.
    if (bits > 0)
        data.append(char(acc & 0xFF));
    // A block's length is a single byte, so the data is cut after at most 255 bytes; a block of
    // length 0 ends it.
    for (int i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        g.append(char(block.size()));
        g.append(block);
    }
    g.append(char(0));
    g.append(char(0x3B));
    return g;
}

} // namespace printtest
