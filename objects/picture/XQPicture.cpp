#include "XQPicture.h"

#include "JpegDecoder.h"
#include "PictureBound.h"
#include "XQPMetafile.h"

#include <QBuffer>
#include <QDir>
#include <algorithm>

namespace {

bool StartsWith(const QByteArray &b, const char *magic, int n, int at = 0)
{
    return b.size() >= at + n && std::equal(magic, magic + n, b.constData() + at);
}

} // namespace

TXQPictureKind TXQPicture::KindOf(const QByteArray &b)
{
    if (StartsWith(b, "\x89PNG\r\n\x1a\n", 8))
        return pcPng;
    if (StartsWith(b, "\xff\xd8\xff", 3))
        return pcJpeg;
    if (StartsWith(b, "GIF87a", 6) || StartsWith(b, "GIF89a", 6))
        return pcGif;
    if (StartsWith(b, "BM", 2) && b.size() >= 26)
        return pcBitmap;
    if (StartsWith(b, "\0\0\1\0", 4) && b.size() >= 22)
        return pcIcon;
    if (StartsWith(b, "\xd7\xcd\xc6\x9a", 4) || StartsWith(b, "\1\0\x09\0", 4) || StartsWith(b, "\2\0\x09\0", 4))
        return pcMetafile;
    if (StartsWith(b, "\1\0\0\0", 4) && StartsWith(b, " EMF", 4, 40))
        return pcMetafile;
    return pcNone;
}

bool TXQPicture::LoadFromFile(const QString &fileName, QString *error, TNamedFileRefusal *refusal)
{
    QByteArray bytes;
    QString why;
    if (!ReadNamedFile(fileName, kMaxFileBytes, bytes, why, refusal)) {
        if (error)
            *error = why;
        return false;
    }
    const TXQPictureKind kind = KindOf(bytes);
    TXQPicture loaded;
    loaded.Assign(kind, bytes, FJpeg);
    if (kind == pcNone || !loaded.HasGraphic()) {
        if (error)
            *error = QStringLiteral("Unsupported or damaged picture file");
        return false;
    }
    *this = loaded;
    return true;
}

QString TXQPicture::UnreadableFileText(const QString &fileName, TNamedFileRefusal refusal, const QString &error)
{
    QString text = QStringLiteral("그림 파일을 읽을 수 없습니다.\n%1").arg(QDir::toNativeSeparators(fileName));
    if (RefusedForWhatItIs(refusal))
        text += QLatin1Char('\n') + error;
    return text;
}

void TXQPicture::AssignBitmap(const QImage &image)
{
    if (image.isNull()) {
        Clear();
        return;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    Assign(pcBitmap, bytes);
}

void TXQPicture::Assign(uint8_t kind, const QByteArray &bytes, const TJpegSettings &jpeg)
{
    FKind = kind <= pcPng ? kind : static_cast<uint8_t>(pcNone);
    FBytes = FKind == pcNone ? QByteArray() : bytes;
    FJpeg = FKind == pcJpeg ? jpeg : TJpegSettings{};
    FDecoded = false;
    FGraphic = TGraphic();
    if (FKind == pcJpeg)
        SetJpegSettings(jpeg); // clamps
}

void TXQPicture::Clear()
{
    Assign(pcNone, {});
}

bool TXQPicture::Damaged() const
{
    return FKind != pcNone && !HasGraphic();
}

void TXQPicture::SetJpegSetting(TJpegSetting which, int value)
{
    if (FKind != pcJpeg || which < jsPixelFormat || which > jsProgressive)
        return;
    const int last = which == jsScale ? 3 : 1;
    const auto v = static_cast<uint8_t>(std::clamp(value, 0, last));
    if (FJpeg[which] == v)
        return;
    FJpeg[which] = v;
    if (which != jsProgressive) { // progressive display changes no pixel
        FDecoded = false;
        FGraphic = TGraphic();
    }
}

void TXQPicture::SetJpegSettings(const TJpegSettings &settings)
{
    for (int i = jsPixelFormat; i <= jsProgressive; ++i)
        SetJpegSetting(static_cast<TJpegSetting>(i), settings[static_cast<size_t>(i)]);
}

bool TXQPicture::JpegProgressive() const
{
    return FKind == pcJpeg && JpegIsProgressive(FBytes);
}

void TXQPicture::ConvertMetafile() const
{
    if (FKind == pcMetafile && Graphic().Meta())
        Graphic().Meta()->IsValid();
}

const TGraphic &TXQPicture::Graphic() const
{
    if (FDecoded)
        return FGraphic;
    FDecoded = true;
    switch (FKind) {
    case pcJpeg: {
        TJpegDecodeOptions o;
        o.ScaleDenom = 1 << FJpeg[jsScale];
        o.Grayscale = FJpeg[jsGrayscale] != 0;
        o.EightBit = FJpeg[jsPixelFormat] != 0;
        o.FastDct = FJpeg[jsPerformance] != 0;
        const QImage img = DecodeJpeg(FBytes, o);
        if (!img.isNull())
            FGraphic = TGraphic(img, TGraphic::Jpg);
        break;
    }
    case pcMetafile: {
        // Held even before it is converted: a picture first asked for inside
        // a paint is converted after it, and its size is known from then on.
        const TXQPMetafile meta(FBytes);
        if (meta.Format() != TXQPMetafile::Unknown)
            FGraphic = TGraphic(meta);
        break;
    }
    case pcBitmap:
    case pcIcon:
    case pcGif:
    case pcPng: {
        static const char *const formats[] = {"", "bmp", "ico", "", "", "gif", "png"};
        const QImage img = ReadBoundedPicture(FBytes, formats[FKind]);
        if (!img.isNull()) {
            const TGraphic::Kind k = FKind == pcBitmap ? TGraphic::Bitmap
                                     : FKind == pcIcon ? TGraphic::Icon
                                     : FKind == pcGif  ? TGraphic::Gif
                                                       : TGraphic::Png;
            FGraphic = TGraphic(img, k);
        }
        break;
    }
    default:
        break;
    }
    return FGraphic;
}
