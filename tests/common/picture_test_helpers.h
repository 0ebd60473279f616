#pragma once
// Pictures made by the tests themselves, encoded in each stored format.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QFile>
#include <QtEndian>

#include <zlib.h>

#include <vector>

// 200 x 120: blue, with a red disc of 100 pixels in its middle, set pixel by
// pixel so that it is exactly as wide as it is high.
inline QImage DiscPicture()
{
    QImage img(200, 120, QImage::Format_RGB32);
    img.fill(Qt::blue);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
            if ((x + 0.5 - 100) * (x + 0.5 - 100) + (y + 0.5 - 60) * (y + 0.5 - 60) <= 50 * 50)
                img.setPixel(x, y, qRgb(255, 0, 0));
    return img;
}

// w x h: the left half red, the right half blue.
inline QImage HalfRedHalfBlue(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 255));
    QPainter p(&img);
    p.fillRect(0, 0, w / 2, h, QColor(255, 0, 0));
    return img;
}

// Pixels of the two halves, as drawn.
inline bool Reddish(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

inline bool Bluish(QRgb c)
{
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}

inline QByteArray Encode(const QImage &img, const char *format, bool progressive = false, int quality = 95)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (progressive)
        writer.setProgressiveScanWrite(true);
    writer.write(img);
    return buffer.data();
}

// A 2 x 1 GIF, red then blue (Qt writes no GIF): one palette of two
// colours and four 3-bit codes, clear, 0, 1, end.
inline QByteArray RedBlueGif()
{
    static const unsigned char b[] = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,
                                      0xFF, 0, 0, 0, 0, 0xFF,
                                      0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0,
                                      2, 2, 0x44, 0x0A, 0, 0x3B};
    return QByteArray(reinterpret_cast<const char *>(b), sizeof b);
}

// A placeable metafile 100 x 50 units at 96 per inch: a red left half and a
// blue right half, each its own brush; blue gives the right half's blue
// level, for pictures alike but for their bytes.
inline QByteArray RedBlueWmf(int blue = 0xFF)
{
    QByteArray rec;
    auto word = [](QByteArray &b, int v) {
        const quint16 le = qToLittleEndian(static_cast<quint16>(v));
        b.append(reinterpret_cast<const char *>(&le), 2);
    };
    auto dword = [&](QByteArray &b, quint32 v) {
        word(b, static_cast<int>(v & 0xFFFF));
        word(b, static_cast<int>(v >> 16));
    };
    auto record = [&](int fn, std::initializer_list<int> params) {
        dword(rec, static_cast<quint32>(3 + params.size()));
        word(rec, fn);
        for (int v : params)
            word(rec, v);
    };
    record(0x0103, {8});                     // anisotropic mapping
    record(0x020B, {0, 0});                  // window origin
    record(0x020C, {50, 100});               // window extent y, x
    record(0x02FC, {0, 0x00FF, 0x0000, 0});  // red solid brush
    record(0x012D, {0});
    record(0x041B, {50, 50, 0, 0});          // rectangle b, r, t, l
    record(0x02FC, {0, 0x0000, blue, 0});    // blue solid brush, the next handle
    record(0x012D, {1});
    record(0x041B, {50, 100, 0, 50});
    record(0x0000, {});
    QByteArray out;
    const int head[10] = {0xCDD7, 0x9AC6, 0, 0, 0, 100, 50, 96, 0, 0};
    int sum = 0;
    for (int v : head) {
        word(out, v);
        sum ^= v;
    }
    word(out, sum);
    word(out, 1);
    word(out, 9);
    word(out, 0x0300);
    dword(out, static_cast<quint32>(9 + rec.size() / 2));
    word(out, 2);
    dword(out, 7);
    word(out, 0);
    return out + rec;
}

inline QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

// A grey PNG of width x height pixels whose data holds its first rows rows of
// black (every row when rows is negative): a few hundred bytes, or some tens
// of kilobytes, that unfold into as many pixels as the header claims.
inline QByteArray GreyPng(quint32 width, quint32 height, qint64 rows = -1)
{
    auto chunk = [](const char *type, const QByteArray &data) {
        QByteArray out(4, '\0');
        qToBigEndian<quint32>(static_cast<quint32>(data.size()), out.data());
        const QByteArray body = QByteArray(type, 4) + data;
        QByteArray crc(4, '\0');
        qToBigEndian<quint32>(static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef *>(body.constData()),
                                                          static_cast<uInt>(body.size()))),
                              crc.data());
        return out + body + crc;
    };
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(width, ihdr.data());
    qToBigEndian<quint32>(height, ihdr.data() + 4);
    ihdr[8] = 8; // eight bits of grey a pixel
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    const std::vector<Bytef> row(width + 1, 0); // filter byte, then the pixels
    std::vector<Bytef> out(1 << 16);
    QByteArray idat;
    const qint64 written = rows < 0 ? qint64(height) : std::min<qint64>(rows, height);
    for (qint64 r = 0; r <= written; ++r) {
        const bool last = r == written;
        z.next_in = const_cast<Bytef *>(row.data());
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            idat.append(reinterpret_cast<const char *>(out.data()), static_cast<int>(out.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", idat) + chunk("IEND", {});
}

// An 8-bit grey PNG of w x h pixels in squares of 64 pixels, black and the
// shade, which tells one picture from another.
inline QByteArray SquaresPng(int w, int h, int shade)
{
    auto chunk = [](const char *type, const QByteArray &data) {
        QByteArray out(4, '\0');
        qToBigEndian<quint32>(static_cast<quint32>(data.size()), out.data());
        const QByteArray body = QByteArray(type, 4) + data;
        QByteArray crc(4, '\0');
        qToBigEndian<quint32>(static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef *>(body.constData()),
                                                          static_cast<uInt>(body.size()))),
                              crc.data());
        return out + body + crc;
    };
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(w), ihdr.data());
    qToBigEndian<quint32>(static_cast<quint32>(h), ihdr.data() + 4);
    ihdr[8] = 8;
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    std::vector<Bytef> rows[2];
    for (int k = 0; k < 2; ++k) {
        rows[k].assign(static_cast<size_t>(w) + 1, 0);
        for (int x = 0; x < w; ++x)
            rows[k][static_cast<size_t>(x) + 1] = ((x / 64 + k) % 2) ? static_cast<Bytef>(shade) : 0;
    }
    std::vector<Bytef> out(1 << 16);
    QByteArray idat;
    for (int y = 0; y <= h; ++y) {
        const bool last = y == h;
        const std::vector<Bytef> &row = rows[(y / 64) % 2];
        z.next_in = const_cast<Bytef *>(row.data());
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            idat.append(reinterpret_cast<const char *>(out.data()), static_cast<int>(out.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", idat) + chunk("IEND", {});
}
