#pragma once
// The picture a picture object holds: its kind, the encoded bytes exactly as
// they were loaded (so a saved picture is written back unchanged) and, for
// JPEG, the five decoding settings. The drawn form is decoded from the bytes
// by those settings, for screen and paper alike, when it is drawn and at the
// size it is drawn (DecodedPictures.h); the picture itself keeps no pixels.
#include "NamedFileRead.h"
#include "XQPCanvas.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class TXQPictureSource;

// The kind numbers the design files store.
enum TXQPictureKind : uint8_t {
    pcNone = 0,
    pcBitmap = 1,
    pcIcon = 2,
    pcMetafile = 3,
    pcJpeg = 4,
    pcGif = 5,
    pcPng = 6,
};

// Indexes of the JPEG settings, in their stored order.
enum TJpegSetting : int { jsPixelFormat = 0, jsScale, jsGrayscale, jsPerformance, jsProgressive };
using TJpegSettings = std::array<uint8_t, 5>;

class TXQPicture {
public:
    TXQPicture() = default;

    // The kind told by the bytes' own header; pcNone for anything else.
    static TXQPictureKind KindOf(const QByteArray &bytes);

    // The largest picture file read by name: the picture readers decode no
    // picture past 256 MB of pixels, and no file of the six kinds that holds
    // less is larger than the pixels it holds, save for padding nobody makes.
    static constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;
    // Loads a file of one of the six kinds, named under the one rule of
    // ReadNamedFile. On failure the picture is left as it was, error (when
    // given) says why and refusal which kind of failure it was.
    bool LoadFromFile(const QString &fileName, QString *error = nullptr, TNamedFileRefusal *refusal = nullptr);
    // What the user is told of a picture file LoadFromFile did not load: the
    // reason, when it was refused for what it is rather than its content.
    static QString UnreadableFileText(const QString &fileName, TNamedFileRefusal refusal, const QString &error);
    // Takes stored bytes as they are. Bytes that cannot be decoded are kept
    // (they are written back unchanged) and draw as a missing picture.
    void Assign(uint8_t kind, const QByteArray &bytes, const TJpegSettings &jpeg = {});
    void Clear();
    // Holds the image as a bitmap (its BMP bytes); a null image clears.
    void AssignBitmap(const QImage &image);

    uint8_t Kind() const { return FKind; }
    const QByteArray &Bytes() const { return FBytes; }
    bool IsJpeg() const { return FKind == pcJpeg; }
    // Bytes are held but they do not decode (their header does not read, or
    // a decode of them failed).
    bool Damaged() const;

    const TJpegSettings &JpegSettings() const { return FJpeg; }
    // Out-of-range values are clamped to the last choice; other kinds keep none.
    void SetJpegSetting(TJpegSetting which, int value);
    void SetJpegSettings(const TJpegSettings &settings);
    // The JPEG data itself is progressively encoded.
    bool JpegProgressive() const;

    // The picture as the canvases draw it: a metafile, or the bytes of a
    // raster picture, decoded where it is drawn (empty when there is none or
    // its header does not read).
    const TGraphic &Graphic() const;
    // The whole raster picture decoded at its own size; null for a metafile
    // and when it does not decode.
    QImage Image() const;
    // The bytes of a raster picture as the picture store decodes them; null
    // for a metafile and for none.
    const TPictureSource *Source() const;
    // Width and height in pixels of the decoded picture, as its header tells
    // them; 0 when none.
    int Width() const { return Graphic().Width(); }
    int Height() const { return Graphic().Height(); }
    // A picture with both sides above 0.
    bool HasGraphic() const { return Width() > 0 && Height() > 0; }
    // A metafile is converted now, so that no paint has to wait for it.
    void ConvertMetafile() const;

private:
    uint8_t FKind = pcNone;
    QByteArray FBytes;
    TJpegSettings FJpeg{};
    // Made from the bytes when first asked for; a new one for new bytes or
    // settings. Copies of a picture share it.
    mutable bool FDecoded = false;
    mutable TGraphic FGraphic;
    mutable std::shared_ptr<const TXQPictureSource> FSource;
};
