/*
 * Tells the kind of a picture from its signature, keeps its bytes encoded, and makes the drawable
 * form on demand. Assign stores kind, bytes and JPEG settings and drops whatever was made from the
 * old ones; Graphic and Source build it again at the next request. For a raster kind that is a
 * shared source object, which reads the size from the header at once and the pixels when Decode is
 * called. Changed settings lead to a new source, so copies of the picture are not disturbed.
 */
#include "XQPicture.h"

#include "DecodedPictures.h"
#include "JpegDecoder.h"
#include "PngDecoder.h"
#include "PictureBound.h"
#include "XQPMetafile.h"

#include <QBuffer>
#include <QDir>
#include <QHashFunctions>
#include <algorithm>
#include <mutex>

namespace {

// The length is passed because signatures may hold zero bytes. Data shorter than at + n is no
// match, so the EMF test at 40 needs 44 bytes.
bool StartsWith(const QByteArray &b, const char *magic, int n, int at = 0)
{
    return b.size() >= at + n && std::equal(magic, magic + n, b.constData() + at);
}

const char *ReaderFormat(uint8_t kind)
{
    switch (kind) {
    case pcBitmap: return "bmp";
    case pcIcon: return "ico";
    case pcGif: return "gif";
    case pcPng: return "png";
    default: return "";
    }
}

// Scale settings 0 to 3 divide by 1, 2, 4 or 8; extraScale multiplies that, capped at 8: setting 2
// with extraScale 4 gives 8, not 16.
TJpegDecodeOptions JpegOptions(const TJpegSettings &s, int extraScale = 1)
{
    TJpegDecodeOptions o;
    o.ScaleDenom = std::min(8, (1 << s[jsScale]) * extraScale);
    o.Grayscale = s[jsGrayscale] != 0;
    o.EightBit = s[jsPixelFormat] != 0;
    o.FastDct = s[jsPerformance] != 0;
    return o;
}

} // namespace

// The bytes of a raster picture with what decodes them: its size is read
// from its header once, its pixels whenever the store asks.
class TXQPictureSource : public TPictureSource {
public:
    TXQPictureSource(uint8_t kind, const QByteArray &bytes, const TJpegSettings &jpeg)
        : FKind(kind), FBytes(bytes), FJpeg(jpeg)
    {
        QSize size;
        if (FKind == pcJpeg) {
            size = JpegDecodedSize(FBytes, JpegOptions(FJpeg));
        } else {
            QBuffer buffer;
            buffer.setData(FBytes);
            if (buffer.open(QIODevice::ReadOnly))
                size = PictureHeaderSize(&buffer, ReaderFormat(FKind));
        }
        // FSize stays empty for an unreadable header or more pixels than are allowed, and Decode
        // then returns a null image at once.
        if (size.isValid() && PicturePixelsAllowed(size.width(), size.height()))
            FSize = size;
    }

    QSize Size() const override { return FSize; }

    QImage Decode(QSize atLeast, long long *decoded) const override
    {
        QImage image;
        if (FSize.isEmpty())
            return image;
        if (FKind == pcJpeg) {
            // The largest reduction the decoder makes itself that still
            // gives at least the pixels asked for.
            int extra = 1;
            // Tries 8, 4, then 2 and stops at the first that is large enough. A 4000 x 3000 JPEG
            // at scale setting 0, wanted at 900 x 700, fails at 8 (500 x 375) and is decoded at 4
            // (1000 x 750).
            for (int m = 8; m > 1; m /= 2) {
                const TJpegDecodeOptions o = JpegOptions(FJpeg, m);
                // At setting 3 the cap makes each factor equal to the user's own scale, so all are
                // passed over and extra stays 1.
                if (o.ScaleDenom <= JpegOptions(FJpeg).ScaleDenom)
                    continue;
                const QSize reduced = JpegDecodedSize(FBytes, o);
                if (reduced.width() >= atLeast.width() && reduced.height() >= atLeast.height()) {
                    extra = m;
                    break;
                }
            }
            image = DecodeJpeg(FBytes, JpegOptions(FJpeg, extra));
        } else {
            // Starts as Interlaced so that the other kinds, and a PNG needed at full size, go to
            // the whole read below. When DecodePngScaled reports anything else, its image is kept,
            // even a null one.
            TPngScaledRead read = TPngScaledRead::Interlaced;
            // A PNG drawn smaller than itself is read straight to that size;
            // one drawn at its own size or larger, or interlaced, whole.
            if (FKind == pcPng && (atLeast.width() < FSize.width() || atLeast.height() < FSize.height()))
                image = DecodePngScaled(FBytes, atLeast.boundedTo(FSize).expandedTo(QSize(1, 1)), &read);
            if (read == TPngScaledRead::Interlaced)
                image = ReadBoundedPicture(FBytes, ReaderFormat(FKind));
        }
        if (decoded)
            *decoded = static_cast<long long>(image.width()) * image.height();
        return image;
    }

    QByteArray Key() const override
    {
        // Made once, on first use, because hashing reads all the bytes; call_once lets several
        // threads ask together. Kind and settings take one digit each: a 5000-byte JPEG with only
        // the scale set to 1 begins 401000:5000: and two hashes with different seeds follow, so
        // different bytes of equal length are very unlikely to share a key.
        std::call_once(FKeyMade, [this] {
            QByteArray key;
            key += char('0' + FKind);
            for (uint8_t v : FJpeg)
                key += char('0' + v);
            key += ':' + QByteArray::number(FBytes.size());
            key += ':' + QByteArray::number(static_cast<qulonglong>(qHashBits(FBytes.constData(), size_t(FBytes.size()), 0x5eed1)), 16);
            key += ':' + QByteArray::number(static_cast<qulonglong>(qHashBits(FBytes.constData(), size_t(FBytes.size()), 0x7a11b0)), 16);
            FKey = key;
        });
        return FKey;
    }

    uint8_t Kind() const { return FKind; }

private:
    uint8_t FKind;
    QByteArray FBytes;
    TJpegSettings FJpeg;
    QSize FSize;
    mutable std::once_flag FKeyMade;
    mutable QByteArray FKey;
};

TXQPictureKind TXQPicture::KindOf(const QByteArray &b)
{
    if (StartsWith(b, "\x89PNG\r\n\x1a\n", 8))
        return pcPng;
    if (StartsWith(b, "\xff\xd8\xff", 3))
        return pcJpeg;
    if (StartsWith(b, "GIF87a", 6) || StartsWith(b, "GIF89a", 6))
        return pcGif;
    // 26 bytes are the 14-byte file header and the smallest info header of 12; the two letters
    // alone would also match ordinary text.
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
    // The present JPEG settings carry over to the new file. The work is done on a separate object,
    // so a failure leaves this one untouched. A metafile has no source and needs only a size to
    // pass.
    loaded.Assign(kind, bytes, FJpeg);
    // A file the user names is tried now, so that one that does not decode
    // is told at once; a large one is tried at the size of a small drawing.
    const bool decodes = loaded.HasGraphic() &&
                         (!loaded.Source() || !DecodedPictures::ForDrawing(*loaded.Source(), QSize(256, 256)).isNull());
    if (kind == pcNone || !decodes) {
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
    // RGB888 has no alpha channel, so transparency is lost here.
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
    FSource.reset();
    // FJpeg already holds the raw values; setting them again brings down those out of range, such
    // as a scale of 9 to 3.
    if (FKind == pcJpeg)
        SetJpegSettings(jpeg); // clamps
}

void TXQPicture::Clear()
{
    Assign(pcNone, {});
}

// A readable header with bad pixel data is found out only once a decode has been tried.
bool TXQPicture::Damaged() const
{
    return FKind != pcNone && (!HasGraphic() || (Source() && Source()->Failed()));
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
        // The source is dropped, not changed: copies of the picture may still hold it with the old
        // settings.
        FDecoded = false;
        FGraphic = TGraphic();
        FSource.reset();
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

// The pointer stays the picture's own. Assign or a changed pixel setting drops the source, so a
// caller must not keep the pointer across them.
const TPictureSource *TXQPicture::Source() const
{
    if (FKind == pcNone || FKind == pcMetafile || FKind > pcPng)
        return nullptr;
    if (!FSource)
        FSource = std::make_shared<const TXQPictureSource>(FKind, FBytes, FJpeg);
    return FSource.get();
}

QImage TXQPicture::Image() const
{
    const TPictureSource *source = Source();
    return source ? DecodedPictures::Whole(*source) : QImage();
}

const TGraphic &TXQPicture::Graphic() const
{
    if (FDecoded)
        return FGraphic;
    // Set before the attempt, so bytes that give no graphic are not tried again at each call. It
    // says that FGraphic is settled, not that pixels exist.
    FDecoded = true;
    if (FKind == pcMetafile) {
        // Held even before it is converted: a picture first asked for inside
        // a paint is converted after it, and its size is known from then on.
        const TXQPMetafile meta(FBytes);
        if (meta.Format() != TXQPMetafile::Unknown)
            FGraphic = TGraphic(meta);
    } else if (Source() && !FSource->Size().isEmpty()) {
        const TGraphic::Kind k = FKind == pcBitmap ? TGraphic::Bitmap
                                 : FKind == pcIcon ? TGraphic::Icon
                                 : FKind == pcGif  ? TGraphic::Gif
                                 : FKind == pcJpeg ? TGraphic::Jpg
                                                   : TGraphic::Png;
        FGraphic = TGraphic(std::shared_ptr<const TPictureSource>(FSource), k);
    }
    return FGraphic;
}
