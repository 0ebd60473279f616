// fuzz-libs: objects print foundation platform
// A stored picture as the picture object takes it: a kind byte, the five
// JPEG settings and the encoded bytes, decoded by those settings.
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
    (void)picture.JpegProgressive();
    (void)TXQPicture::KindOf(bytes);
    return 0;
}
