#pragma once
// Records of preview files: little-endian primitives (Int32, 80-bit Extended,
// Byte, Text as UTF-16 units, Brush, Pen, Font, Metafile), the keyed value
// block each drawing object stores its fields in, and the older fixed-layout
// object records. Keys are the 80-bit values of decimal literals such as
// "10.01", compared byte for byte. Every length and count read from a file is
// checked against what the stream still holds.
#include "Numbers.h"
#include "XQPObjects.h"
#include "XQPTypes.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

class QIODevice;

// A preview file that cannot be read as what it claims to be.
class TXQPFileError : public std::runtime_error {
public:
    explicit TXQPFileError(const QString &msg) : std::runtime_error(msg.toStdString()) {}
};

// Bounds of the values a preview file may hold; anything beyond them is damage
// and refuses the file, before a drawing could take it.
namespace XQPFileLimits {
constexpr int Length = 10000000;      // 1/100 mm: 100 m
constexpr int PageLength = 200000;    // 1/100 mm: 2 m, past every sheet the catalogue holds
constexpr int PenWidth = 10000;       // pixels
constexpr int FontSize = 2000;        // points, either sign
constexpr int TableLines = 1000;      // rows or columns
constexpr int Steps = 1000;           // word-art 3-D steps, gradient bands
constexpr int Angle = 36000;          // either sign
constexpr int PicturePixels = 100000; // a page picture's extent
constexpr long double Millimetres = 100000;
} // namespace XQPFileLimits

// v when lo <= v <= hi; otherwise the file is damaged (TXQPFileError).
int32_t InFileRange(int32_t v, int32_t lo, int32_t hi);
// The same for extended values, which must also be finite.
long double InFileRange(long double v, long double lo, long double hi);

using TXQPKey = ExtendedBytes;
// The key of a decimal literal ("10.01"), exact.
const TXQPKey &Key(const char *decimal);

// ---- primitives (each takes the stream first)
uint8_t StreamReadByte(QIODevice &s);
void StreamWriteByte(QIODevice &s, uint8_t v);
int32_t StreamReadInt(QIODevice &s);
void StreamWriteInt(QIODevice &s, int32_t v);
long double StreamReadExtended(QIODevice &s);
void StreamWriteExtended(QIODevice &s, long double v);
QString StreamReadStr(QIODevice &s);
void StreamWriteStr(QIODevice &s, const QString &v);
TXQPBrush StreamReadBrush(QIODevice &s);
void StreamWriteBrush(QIODevice &s, const TXQPBrush &v);
TXQPPen StreamReadPen(QIODevice &s);
void StreamWritePen(QIODevice &s, const TXQPPen &v);
TXQPFont StreamReadFont(QIODevice &s);
void StreamWriteFont(QIODevice &s, const TXQPFont &v);
// The bytes of a metafile (Int32 count, then the bytes).
QByteArray StreamReadMetafile(QIODevice &s);
void StreamWriteMetafile(QIODevice &s, const QByteArray &bytes);
// A bitmap in its file form (BM header first); its length comes from the header.
QByteArray StreamReadBitmap(QIODevice &s);
// A count of items of at least itemSize bytes each; refuses negative counts
// and counts the rest of the stream cannot hold.
int ReadCount(QIODevice &s, int itemSize);

QString FontStyleToText(TFontStyles style);
TFontStyles FontStyleFromText(const QString &text);
QString PointsToText(const PointArray &points);
// An odd last coordinate is dropped.
void TextToPoints(const QString &text, PointArray &points);

// One keyed value block: Extended entries (tag 1000), Integer entries (1001)
// and texts (1002), written in that grouping, each group in the order added.
class TXQPExtValueList {
public:
    void AddExtVal(const TXQPKey &AID, long double AValue);
    void AddIntVal(const TXQPKey &AID, int32_t AValue);
    void AddStrVal(const TXQPKey &AID, const QString &AValue);
    void AddExtVal(const char *AID, long double AValue) { AddExtVal(Key(AID), AValue); }
    void AddIntVal(const char *AID, int32_t AValue) { AddIntVal(Key(AID), AValue); }
    void AddStrVal(const char *AID, const QString &AValue) { AddStrVal(Key(AID), AValue); }
    void AddMcBrush(const TXQPBrush &b);
    void AddMcFont(const TXQPFont &f);
    void AddMcPen(const TXQPPen &p);
    TXQPBrush GeTXQPBrush() const;
    TXQPFont GeTXQPFont() const;
    TXQPPen GeTXQPPen() const;

    // The first entry of that type with exactly that key; 0 or empty if none.
    long double FindExtValue(const char *AKey) const;
    int32_t FindIntValue(const char *AKey) const;
    // The same, refused with a file error when outside lo..hi.
    long double FindExtValue(const char *AKey, long double lo, long double hi) const;
    int32_t FindIntValue(const char *AKey, int32_t lo, int32_t hi) const;
    // A length in 1/100 mm within the file limits.
    int32_t FindLength(const char *AKey) const;
    QString FindStrValue(const char *AKey) const;
    bool HasIntValue(const char *AKey) const;

    // Writes the block and empties the lists.
    void SaveToStream(QIODevice &AStream);
    // Empties the lists, reads one block and fills them.
    void LoadFromStream(QIODevice &AStream);
    void Clear();
    bool Empty() const { return ExtList.empty() && IntList.empty() && StrList.empty(); }

private:
    template <class T>
    struct Rec {
        TXQPKey FID;
        T FValue;
    };
    std::vector<Rec<long double>> ExtList;
    std::vector<Rec<int32_t>> IntList;
    std::vector<Rec<QString>> StrList;
};

// ---- drawing objects in files
// Kinds read back: 1-12 and (kept by this program) 21-25; nullptr otherwise.
std::unique_ptr<TXQPBaseObject> CreateObjectOfKind(int kind);
// One value block (10.00 = 10, kind under 10.01), then a picture's data.
void SaveObjectToStream(const TXQPBaseObject &obj, QIODevice &AStream);
void LoadObjectFromValues(TXQPBaseObject &obj, const TXQPExtValueList &AValues);
// The picture after a picture object's block; may hand back a different
// object (a page picture of our own) that replaces obj.
std::unique_ptr<TXQPBaseObject> LoadGraphicFromStream(std::unique_ptr<TXQPBaseObject> obj,
                                                      const TXQPExtValueList &AValues, QIODevice &AStream);
// An object's block already read and the picture after it: the object, or
// nullptr for a kind this program does not know.
std::unique_ptr<TXQPBaseObject> LoadObjectFromStream(const TXQPExtValueList &AValues, QIODevice &AStream);
// The older fixed layout; version decides whether a text has a page number.
void LoadObjectOld(TXQPBaseObject &obj, QIODevice &AStream, long double version);
