// fuzz-libs: objects print foundation platform
// A stored picture as the picture object takes it: a kind byte, the five
// JPEG settings and the encoded bytes, decoded by those settings where it is
// drawn: at a small size, as a thumbnail, and whole. No decode may fill more
// pixels than the bound, whatever a header (or an icon's directory) claims.
#include "DecodedPictures.h"
#include "PictureBound.h"
#include "XQPicture.h"

#include <QByteArray>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 6 || size > (1u << 20))
        return 0;
    TJpegSettings settings;
    for (size_t i = 0; i < settings.size(); ++i)
        settings[i] = data[1 + i];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 6), static_cast<int>(size - 6));
    TXQPicture picture;
    picture.Assign(data[0] % 7, bytes, settings);
    if (picture.Bytes() != bytes && picture.Kind() != pcNone)
        __builtin_trap(); // the bytes are kept exactly, decodable or not
    if (picture.HasGraphic() && (picture.Width() <= 0 || picture.Height() <= 0))
        __builtin_trap();
    if (picture.HasGraphic() && !PicturePixelsAllowed(picture.Width(), picture.Height()))
        __builtin_trap();
    if (const TPictureSource *source = picture.Source()) {
        DecodedPictures::ResetCounts();
        const long long before = BoundedPicturePixelsDecoded();
        for (const QSize drawn : {QSize(37, 23), QSize(picture.Width() / 3 + 1, picture.Height() / 2 + 1)}) {
            const QImage image = DecodedPictures::ForDrawing(*source, drawn);
            if (!image.isNull() && image.size() != DecodedPictures::DecodeSizeFor(source->Size(), drawn))
                __builtin_trap(); // drawn at the size asked for, or whole
        }
        const QImage whole = picture.Image();
        if (!whole.isNull() && whole.size() != source->Size())
            __builtin_trap();
        if (DecodedPictures::Counts().LargestDecode > kMaxPicturePixels ||
            BoundedPicturePixelsDecoded() - before > 3 * kMaxPicturePixels)
            __builtin_trap();
    }
    (void)picture.JpegProgressive();
    (void)TXQPicture::KindOf(bytes);
    return 0;
}
