#pragma once
// Pictures are held as the bytes they came as and decoded when drawn, at
// the size they are drawn: the page at its zoom, a thumbnail, the printer at
// its resolution. What is decoded lives in one store with one budget for
// the whole program, whatever holds the bytes (a page, a list read for a
// thumbnail, a page of a print); the least recently drawn goes first, and
// is decoded again from its bytes when it is drawn again.
#include <QByteArray>
#include <QImage>
#include <QSize>

#include <atomic>
#include <memory>

// A picture the store decodes: its size as its own header tells it, read
// without decoding, and its pixels at a size asked for.
class TPictureSource {
public:
    virtual ~TPictureSource() = default;
    // The picture's own size in pixels; empty when its header does not read
    // or claims more than the pixel bound.
    virtual QSize Size() const = 0;
    // The picture decoded no smaller than atLeast on either side where it
    // is larger itself (never larger than Size()); a null image when it
    // does not decode. decoded (when given) receives the pixels the decoder
    // had to fill on the way, which may be more than it answers.
    virtual QImage Decode(QSize atLeast, long long *decoded) const = 0;
    // What tells this picture's pixels apart from every other picture's:
    // its kind, settings and bytes. Two sources of equal keys draw alike.
    virtual QByteArray Key() const = 0;

    // A decode of this picture failed: it draws as a damaged picture.
    bool Failed() const { return FFailed.load(); }
    void SetFailed() const { FFailed.store(true); }

private:
    mutable std::atomic<bool> FFailed{false};
};

namespace DecodedPictures {

// Pictures of at most this many pixels are decoded whole whatever their
// drawn size, as they always were: they cost little, and they draw exactly
// as before. A larger one is decoded at the size drawn.
inline constexpr long long kWholePicturePixels = 4LL * 1024 * 1024;
// Bytes of decoded pixels the store keeps between draws.
inline constexpr long long kDefaultBudgetBytes = 96LL * 1024 * 1024;

// The size source is decoded at to be drawn into a device rectangle of
// drawn pixels.
QSize DecodeSizeFor(QSize natural, QSize drawn);
// The picture to draw into a device rectangle of drawn pixels: either the
// whole picture (a small one) or exactly drawn in size. A null image when it
// does not decode (source is then Failed()).
QImage ForDrawing(const TPictureSource &source, QSize drawn);
// The whole picture at its own size (the image editor, the picture dialog,
// a bitmap made from it). Kept only while the budget allows.
QImage Whole(const TPictureSource &source);

// The budget; setting it drops what no longer fits.
long long BudgetBytes();
void SetBudgetBytes(long long bytes);
// Drops everything kept.
void Clear();

// What the store has done, for those who watch it.
struct TCounts {
    long long Decodes = 0;        // decodes run
    long long PixelsDecoded = 0;  // pixels the decoders filled, in all
    long long LargestDecode = 0;  // pixels of the largest single decode
    long long BytesHeld = 0;      // bytes of pixels kept now
    long long PeakBytesHeld = 0;  // the most kept at once
};
TCounts Counts();
// Starts the counting afresh (the peak from what is held now).
void ResetCounts();

} // namespace DecodedPictures
