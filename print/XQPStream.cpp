/*
 * Writes preview objects to a stream and rebuilds them, checking lengths, counts and measures on
 * the way in. Saving picks a save function by the object's class; it fills a value list and an
 * Extras record, and the list goes out as one length-prefixed block, with a picture's own data
 * behind it. Loading starts from such a list: its kind value decides which class is created, the
 * values fill the object, and a picture then takes its data from the stream, which must stand
 * right behind the block. A second loader reads records without keys, where the order of the reads
 * is the format. Values outside their limits throw TXQPFileError, while unknown enum values fall
 * back to a default.
 */
#include "XQPStream.h"

#include "BinaryStream.h"
#include "PictureBound.h"
#include "XQPCanvas.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QImageWriter>
#include <QStringList>
#include <map>
#include <typeindex>
#include <string>

namespace {

// Reads of texts and pictures stop at this size on streams that cannot say
// how much they hold.
constexpr qint64 kUnknownLimit = 64 * 1024 * 1024;

// Gives the upper bound that lengths read from a stream are checked against before memory is
// reserved for them. A negative answer from BytesLeft means the amount is unknown, and the fixed
// limit of 67,108,864 bytes stands in.
qint64 Left(QIODevice &s)
{
    const qint64 n = BytesLeft(s);
    return n < 0 ? kUnknownLimit : n;
}

// An unknown style becomes solid instead of failing the load, because casting an arbitrary file
// value would leave the object with a style that no drawing code expects. The test relies on the
// enumerators from bsSolid to bsDiagCross being consecutive.
TBrushStyle BrushStyleOf(int v)
{
    return v >= bsSolid && v <= bsDiagCross ? static_cast<TBrushStyle>(v) : bsSolid;
}

TPenStyle PenStyleOf(int v)
{
    return v >= psSolid && v <= psAlternate ? static_cast<TPenStyle>(v) : psSolid;
}

// Turns a stored number into an enum of consecutive values from 0 to last; anything else gives the
// fallback. Callers pass the enum's highest enumerator as last, so an enumerator added behind it
// would be read back as the fallback until the call is changed too.
template <class E>
E EnumOf(int v, int last, E fallback)
{
    return v >= 0 && v <= last ? static_cast<E>(v) : fallback;
}

} // namespace

// Turns a key written as decimal text into the ten bytes it has in the file, and remembers the
// result so that repeated lookups skip the conversion. The returned reference stays valid while
// other keys are added, since std::map does not move its elements. Text that is no decimal number
// throws std::invalid_argument, not TXQPFileError, because keys come from the program and not from
// a file.
const TXQPKey &Key(const char *decimal)
{
    static std::map<std::string, TXQPKey> cache;
    auto it = cache.find(decimal);
    if (it != cache.end())
        return it->second;
    TXQPKey k{};
    if (!ExtendedBytesFromDecimal(decimal, k))
        throw std::invalid_argument(std::string("not a decimal key: ") + decimal);
    return cache.emplace(decimal, k).first->second;
}

// Returns the value unchanged when it lies within lo and hi, both included, so the check can wrap
// a read inside an assignment. Out of range it throws, and the assignment does not take place.
int32_t InFileRange(int32_t v, int32_t lo, int32_t hi)
{
    if (v < lo || v > hi)
        throw TXQPFileError(QStringLiteral("The preview file holds a value of %1 where %2 to %3 belong; it is damaged.")
                                .arg(v)
                                .arg(lo)
                                .arg(hi));
    return v;
}

long double InFileRange(long double v, long double lo, long double hi)
{
    // Written as a negated "inside" test so that NaN is refused as well: comparisons with NaN are
    // false, and a test for v < lo || v > hi would let it through.
    if (!(v >= lo && v <= hi))
        throw TXQPFileError(QStringLiteral("The preview file holds a number outside %1 to %2; it is damaged.")
                                .arg(static_cast<double>(lo))
                                .arg(static_cast<double>(hi)));
    return v;
}

// ---------------------------------------------------------------- primitives

uint8_t StreamReadByte(QIODevice &s)
{
    return ReadByte(s);
}

void StreamWriteByte(QIODevice &s, uint8_t v)
{
    WriteByte(s, v);
}

int32_t StreamReadInt(QIODevice &s)
{
    return ReadInt32(s);
}

void StreamWriteInt(QIODevice &s, int32_t v)
{
    WriteInt32(s, v);
}

long double StreamReadExtended(QIODevice &s)
{
    return ReadExtended(s);
}

void StreamWriteExtended(QIODevice &s, long double v)
{
    WriteExtended(s, v);
}

// A text is a 32-bit count of UTF-16 units followed by two bytes for each, low byte first. The
// letter A is stored as 01 00 00 00 41 00 if the count has the same byte order as the units; a
// character outside the basic plane counts as two units.
QString StreamReadStr(QIODevice &s)
{
    const int32_t n = ReadInt32(s);
    // The doubling is done in 64 bits: a damaged count of 1,073,741,824 would overflow 32 bits
    // when doubled and could slip past the comparison. The check comes before the read and the
    // allocation, so a bad count costs no memory.
    if (n < 0 || static_cast<qint64>(n) * 2 > Left(s))
        throw TXQPFileError(QStringLiteral("A text of %1 characters does not fit in what is left of the file.").arg(n));
    const QByteArray bytes = ReadBytes(s, static_cast<qint64>(n) * 2);
    QString text(n, Qt::Uninitialized);
    // Each byte passes through uint8_t first. Where char is signed, a low byte of 0x80 or more
    // would otherwise extend its sign and overwrite the high byte: 80 00 would become 0xFF80
    // instead of 0x0080.
    for (int i = 0; i < n; ++i)
        text[i] = QChar(static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                              (static_cast<uint8_t>(bytes[2 * i + 1]) << 8)));
    return text;
}

// Splits the units into bytes by hand, so the file has the same layout on machines of either byte
// order. This must stay the mirror image of StreamReadStr.
void StreamWriteStr(QIODevice &s, const QString &v)
{
    WriteInt32(s, static_cast<int32_t>(v.size()));
    QByteArray bytes(static_cast<qsizetype>(v.size()) * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < v.size(); ++i) {
        const char16_t u = v[i].unicode();
        bytes[2 * i] = static_cast<char>(u & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(u >> 8);
    }
    WriteBytes(s, bytes);
}

// Colour as four bytes, then the style as one. The colour is taken as it is, whereas the style
// goes through BrushStyleOf and may come back as solid.
TXQPBrush StreamReadBrush(QIODevice &s)
{
    TXQPBrush b;
    b.Color = static_cast<TColor>(ReadInt32(s));
    b.Style = BrushStyleOf(ReadByte(s));
    return b;
}

void StreamWriteBrush(QIODevice &s, const TXQPBrush &v)
{
    WriteInt32(s, static_cast<int32_t>(v.Color));
    WriteByte(s, v.Style);
}

TXQPPen StreamReadPen(QIODevice &s)
{
    TXQPPen p;
    p.Color = static_cast<TColor>(ReadInt32(s));
    p.Style = PenStyleOf(ReadByte(s));
    // The width is refused when out of range, unlike the style, which is replaced: a negative or
    // enormous width has no sensible substitute.
    p.Width = InFileRange(ReadInt32(s), 0, XQPFileLimits::PenWidth);
    return p;
}

void StreamWritePen(QIODevice &s, const TXQPPen &v)
{
    WriteInt32(s, static_cast<int32_t>(v.Color));
    WriteByte(s, v.Style);
    WriteInt32(s, v.Width);
}

// Reads name, size, colour and style in the order StreamWriteFont writes them. The size may be
// negative, so its limit applies in both directions.
TXQPFont StreamReadFont(QIODevice &s)
{
    TXQPFont f;
    f.Name = StreamReadStr(s);
    f.Size = InFileRange(ReadInt32(s), -XQPFileLimits::FontSize, XQPFileLimits::FontSize);
    f.Color = static_cast<TColor>(ReadInt32(s));
    // Keeps the low four bits and drops the rest, so a stray high bit in the file does not reach
    // the style set. For example 0x13 becomes 0x03.
    f.Style = static_cast<TFontStyles>(ReadByte(s) & 0x0F);
    return f;
}

void StreamWriteFont(QIODevice &s, const TXQPFont &v)
{
    StreamWriteStr(s, v.Name);
    WriteInt32(s, v.Size);
    WriteInt32(s, static_cast<int32_t>(v.Color));
    WriteByte(s, v.Style);
}

// The bytes are preceded by their count, as a metafile's length is not worked out from its content
// here. A count of 0 is valid and gives an empty array, which the loaders turn into an object
// without a metafile.
QByteArray StreamReadMetafile(QIODevice &s)
{
    const int32_t n = ReadInt32(s);
    if (n < 0 || n > Left(s))
        throw TXQPFileError(QStringLiteral("A picture of %1 bytes does not fit in what is left of the file.").arg(n));
    return ReadBytes(s, n);
}

void StreamWriteMetafile(QIODevice &s, const QByteArray &bytes)
{
    WriteInt32(s, static_cast<int32_t>(bytes.size()));
    WriteBytes(s, bytes);
}

// A bitmap has no count in front of it; its length comes from its own 14-byte file header. The
// header is read first, then the remainder, and both are joined so that the caller gets a complete
// BMP file.
QByteArray StreamReadBitmap(QIODevice &s)
{
    QByteArray head = ReadBytes(s, 14);
    if (head[0] != 'B' || head[1] != 'M')
        throw TXQPFileError(QStringLiteral("A bitmap was expected here."));
    // The file size stands in bytes 2 to 5, low byte first: 36 04 00 00 gives 0x436, or 1078, so
    // 1064 bytes remain to be read after the header. The top byte is widened to uint32_t before
    // the shift because shifting it by 24 as an int could run into the sign bit.
    const uint32_t size = static_cast<uint8_t>(head[2]) | (static_cast<uint8_t>(head[3]) << 8) |
                          (static_cast<uint8_t>(head[4]) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(head[5])) << 24);
    // A size below 14 would make the remaining length negative, so it is refused along with sizes
    // larger than the stream can hold.
    if (size < 14 || static_cast<qint64>(size) - 14 > Left(s))
        throw TXQPFileError(QStringLiteral("A bitmap of %1 bytes does not fit in what is left of the file.").arg(size));
    return head + ReadBytes(s, static_cast<qint64>(size) - 14);
}

// Reads the number of items in a list and refuses one that the stream cannot contain. itemSize is
// the number of bytes an item takes: with 100 bytes left and items of 8 bytes, 12 passes (96
// bytes) and 13 fails (104 bytes). Callers can then reserve memory for the count.
int ReadCount(QIODevice &s, int itemSize)
{
    const int32_t n = ReadInt32(s);
    if (n < 0 || static_cast<qint64>(n) * itemSize > Left(s))
        throw TXQPFileError(QStringLiteral("A count of %1 does not fit in what is left of the file.").arg(n));
    return n;
}

// Letters in the fixed order B, I, U, S; bold and underlined gives "BU", and no style gives an
// empty text.
QString FontStyleToText(TFontStyles style)
{
    QString s;
    if (style & fsBold)
        s += u'B';
    if (style & fsItalic)
        s += u'I';
    if (style & fsUnderline)
        s += u'U';
    if (style & fsStrikeOut)
        s += u'S';
    return s;
}

// Looks for the capital letters anywhere in the text, so their order and other characters do not
// matter; lower-case letters are not recognised.
TFontStyles FontStyleFromText(const QString &text)
{
    TFontStyles st = 0;
    if (text.contains(u'B'))
        st |= fsBold;
    if (text.contains(u'I'))
        st |= fsItalic;
    if (text.contains(u'U'))
        st |= fsUnderline;
    if (text.contains(u'S'))
        st |= fsStrikeOut;
    return st;
}

// Writes the coordinates as one flat list, x before y: the points (1,2) and (3,4) become
// "1,2,3,4". No points give an empty text.
QString PointsToText(const PointArray &points)
{
    QStringList items;
    items.reserve(points.size() * 2);
    for (const TPoint &p : points)
        items << QString::number(p.x()) << QString::number(p.y());
    return items.join(u',');
}

// Replaces the points with those in the text. A last x without its y is dropped, so "1,2,3" gives
// the single point (1,2), and an item that is no number counts as 0. No range is checked here;
// LoadPoly does that afterwards.
void TextToPoints(const QString &text, PointArray &points)
{
    points.clear();
    if (text.isEmpty())
        return;
    const QStringList items = text.split(u',');
    for (qsizetype i = 0; i + 1 < items.size(); i += 2)
        points << TPoint(items[i].trimmed().toInt(), items[i + 1].trimmed().toInt());
}

// ---------------------------------------------------------------- value block

void TXQPExtValueList::AddExtVal(const TXQPKey &AID, long double AValue)
{
    ExtList.push_back({AID, AValue});
}

void TXQPExtValueList::AddIntVal(const TXQPKey &AID, int32_t AValue)
{
    IntList.push_back({AID, AValue});
}

void TXQPExtValueList::AddStrVal(const TXQPKey &AID, const QString &AValue)
{
    StrList.push_back({AID, AValue});
}

// The key numbers used by the brush, font and pen helpers are shared by the object kinds, so a
// block has room for one of each. Adding a second copy is harmless for reading, because lookups
// stop at the first match.
void TXQPExtValueList::AddMcBrush(const TXQPBrush &b)
{
    AddIntVal("20.00", static_cast<int32_t>(b.Color));
    AddIntVal("20.01", b.Style);
}

void TXQPExtValueList::AddMcFont(const TXQPFont &f)
{
    AddStrVal("30.00", f.Name);
    AddIntVal("30.01", f.Size);
    AddStrVal("30.02", FontStyleToText(f.Style));
    AddIntVal("30.03", static_cast<int32_t>(f.Color));
}

void TXQPExtValueList::AddMcPen(const TXQPPen &p)
{
    AddIntVal("40.00", static_cast<int32_t>(p.Color));
    AddIntVal("40.01", p.Style);
    AddIntVal("40.02", p.Width);
}

// Rebuilds the brush from the keys AddMcBrush writes. Keys that are missing read as 0, so the
// colour becomes 0 in a block without a brush.
TXQPBrush TXQPExtValueList::GeTXQPBrush() const
{
    TXQPBrush b;
    b.Color = static_cast<TColor>(FindIntValue("20.00"));
    b.Style = BrushStyleOf(FindIntValue("20.01"));
    return b;
}

TXQPFont TXQPExtValueList::GeTXQPFont() const
{
    TXQPFont f;
    f.Name = FindStrValue("30.00");
    f.Size = FindIntValue("30.01", -XQPFileLimits::FontSize, XQPFileLimits::FontSize);
    f.Style = FontStyleFromText(FindStrValue("30.02"));
    f.Color = static_cast<TColor>(FindIntValue("30.03"));
    return f;
}

TXQPPen TXQPExtValueList::GeTXQPPen() const
{
    TXQPPen p;
    p.Color = static_cast<TColor>(FindIntValue("40.00"));
    p.Style = PenStyleOf(FindIntValue("40.01"));
    p.Width = FindIntValue("40.02", 0, XQPFileLimits::PenWidth);
    return p;
}

// Searches in the order of the list and returns the first match; a missing key cannot be told from
// a stored 0. Keys match when all ten bytes are equal, so there is no rounding tolerance.
long double TXQPExtValueList::FindExtValue(const char *AKey) const
{
    const TXQPKey &k = Key(AKey);
    for (const auto &r : ExtList)
        if (r.FID == k)
            return r.FValue;
    return 0;
}

int32_t TXQPExtValueList::FindIntValue(const char *AKey) const
{
    const TXQPKey &k = Key(AKey);
    for (const auto &r : IntList)
        if (r.FID == k)
            return r.FValue;
    return 0;
}

// A missing key yields 0 and is then checked like a stored value. A range that leaves out 0 would
// therefore make the key compulsory and refuse blocks that lack it.
long double TXQPExtValueList::FindExtValue(const char *AKey, long double lo, long double hi) const
{
    return InFileRange(FindExtValue(AKey), lo, hi);
}

int32_t TXQPExtValueList::FindIntValue(const char *AKey, int32_t lo, int32_t hi) const
{
    return InFileRange(FindIntValue(AKey), lo, hi);
}

// For positions and sizes in the preview's length units, which may be negative.
int32_t TXQPExtValueList::FindLength(const char *AKey) const
{
    return FindIntValue(AKey, -XQPFileLimits::Length, XQPFileLimits::Length);
}

// Tells a missing key from a stored 0. Loaders use it to decide whether a group of values was
// written at all, so that they can leave an object's initial settings alone when it was not.
bool TXQPExtValueList::HasIntValue(const char *AKey) const
{
    const TXQPKey &k = Key(AKey);
    for (const auto &r : IntList)
        if (r.FID == k)
            return true;
    return false;
}

QString TXQPExtValueList::FindStrValue(const char *AKey) const
{
    const TXQPKey &k = Key(AKey);
    for (const auto &r : StrList)
        if (r.FID == k)
            return r.FValue;
    return QString();
}

void TXQPExtValueList::Clear()
{
    ExtList.clear();
    IntList.clear();
    StrList.clear();
}

// Writes the list as a byte count followed by records of a tag, a ten-byte key and a value: 1000
// for extended numbers, 1001 for integers, 1002 for texts. An integer record takes 4 + 10 + 4 = 18
// bytes. Records are grouped by type, not in the order they were added, but entries of one type
// keep their order, so the first of two equal keys still wins after loading.
void TXQPExtValueList::SaveToStream(QIODevice &AStream)
{
    // The count has to come before the records, so they are built in memory first. The inner scope
    // ends the buffer's use of the array before its size is taken.
    QByteArray block;
    {
        QBuffer buf(&block);
        buf.open(QIODevice::WriteOnly);
        for (const auto &r : ExtList) {
            WriteInt32(buf, 1000);
            WriteExtendedBytes(buf, r.FID);
            WriteExtended(buf, r.FValue);
        }
        for (const auto &r : IntList) {
            WriteInt32(buf, 1001);
            WriteExtendedBytes(buf, r.FID);
            WriteInt32(buf, r.FValue);
        }
        for (const auto &r : StrList) {
            WriteInt32(buf, 1002);
            WriteExtendedBytes(buf, r.FID);
            StreamWriteStr(buf, r.FValue);
        }
    }
    // Saving uses the list up: it is empty afterwards, ready for the next object, even if writing
    // to the stream then fails. A caller that needs the values again must add them again.
    Clear();
    WriteInt32(AStream, static_cast<int32_t>(block.size()));
    WriteBytes(AStream, block);
}

// Replaces the contents of the list with one block from the stream. The whole block is taken off
// the stream before it is parsed, so the stream stands behind it, at a picture's data or the next
// record, whatever the records contain.
void TXQPExtValueList::LoadFromStream(QIODevice &AStream)
{
    Clear();
    const int32_t L = ReadInt32(AStream);
    if (L < 0 || L > Left(AStream))
        throw TXQPFileError(QStringLiteral("A value block of %1 bytes does not fit in what is left of the file.").arg(L));
    QByteArray block = ReadBytes(AStream, L);
    // Parsing runs on the block alone. The length check in StreamReadStr is thereby measured
    // against the rest of the block, and a damaged text cannot reach into the data that follows.
    QBuffer buf(&block);
    buf.open(QIODevice::ReadOnly);
    auto readKey = [&buf] {
        const QByteArray b = ReadBytes(buf, 10);
        TXQPKey k;
        std::copy(b.begin(), b.end(), k.begin());
        return k;
    };
    while (buf.pos() < buf.size()) {
        const int32_t tag = ReadInt32(buf);
        if (tag == 1000) {
            const TXQPKey k = readKey();
            ExtList.push_back({k, ReadExtended(buf)});
        } else if (tag == 1001) {
            const TXQPKey k = readKey();
            IntList.push_back({k, ReadInt32(buf)});
        } else if (tag == 1002) {
            const TXQPKey k = readKey();
            StrList.push_back({k, StreamReadStr(buf)});
        }
        // Any other tag carries nothing; the next four bytes are read as a tag.
    }
}

// ---------------------------------------------------------------- object records

std::unique_ptr<TXQPBaseObject> CreateObjectOfKind(int kind)
{
    // The numbers are part of the file format and match the kind value SaveBase writes; they must
    // not be reassigned. Kinds without a class here, such as 0 or 13 to 20, give null. A page
    // picture has no number in this list: it starts as kind 9 and is exchanged in
    // LoadGraphicFromStream.
    switch (kind) {
    case 1: return std::make_unique<TXQPTextObject>();
    case 2: return std::make_unique<TXQPLineObject>();
    case 3: return std::make_unique<TXQPEllipseShape>();
    case 4: return std::make_unique<TXQPRectangleShape>();
    case 5: return std::make_unique<TXQPRoundRectShape>();
    case 6: return std::make_unique<TXQPTextBoxObject>();
    case 7: return std::make_unique<TXQPPolygonObject>();
    case 8: return std::make_unique<TXQPPolyLineObject>();
    case 9: return std::make_unique<TXQPGraphicObject>();
    case 10: return std::make_unique<TXQPArcShape>();
    case 11: return std::make_unique<TXQPChordShape>();
    case 12: return std::make_unique<TXQPPieShape>();
    case 21: return std::make_unique<TXQPZipBarcode>();
    case 22: return std::make_unique<TXQPArrowObject>();
    case 23: return std::make_unique<TXQPWordArtObject>();
    case 24: return std::make_unique<TXQPGradRectShape>();
    case 25: return std::make_unique<TXQPTableShape>();
    default: return nullptr;
    }
}

namespace {

// The keys of object blocks. Keys 70.00 and up hold what the old reader has
// no keys for (word art, arrows, gradients, tables, postal bars, text layout,
// pen widths in millimetres, shape types and clips); readers that do not know
// them skip them.
namespace K {
constexpr const char *Block = "10.00";
// Decides the class on loading, so it has to be read before the object exists.
constexpr const char *Kind = "10.01";
constexpr const char *Page = "10.02";
constexpr const char *X = "10.03";
constexpr const char *Y = "10.04";
constexpr const char *X2 = "10.05";
constexpr const char *Y2 = "10.06";
constexpr const char *X3 = "10.07";
constexpr const char *Y3 = "10.08";
constexpr const char *X4 = "10.09";
constexpr const char *Y4 = "10.10";
// Tells the loader what follows the block: a bitmap with its own header, or a counted run of
// metafile bytes.
constexpr const char *PictureType = "10.50";
constexpr const char *Caption = "50.00";
constexpr const char *Alignment = "51.00";
// Holds the index of the last point, not the number of points: five points are stored as 4.
// LoadPoly takes the points from the text under the Points key and does not need this value.
constexpr const char *PointCount = "60.00";
constexpr const char *Points = "63.00";
constexpr const char *WordArtType = "70.01";
constexpr const char *Angle = "70.02";
constexpr const char *RotateAngle = "70.03";
constexpr const char *ArcDirection = "70.04";
constexpr const char *ShowShadow = "70.05";
constexpr const char *ShadowColor = "70.06";
constexpr const char *ShadowAngle = "70.07";
constexpr const char *ShadowDistance = "70.08";
constexpr const char *Shadow3D = "70.09";
constexpr const char *Shadow3DColor = "70.10";
constexpr const char *Total3DStep = "70.11";
constexpr const char *WordWrapGubun = "71.01";
constexpr const char *WordWrapBase = "71.02";
constexpr const char *RowDist = "71.03";
constexpr const char *ExFontStyle = "71.04";
constexpr const char *Layout = "71.05";
constexpr const char *WordBreak = "71.06";
// Written when it is not 0; a missing key reads as 0, so nothing is lost by leaving it out.
constexpr const char *ShapeType = "72.00";
constexpr const char *PenWidth = "72.01";
// The first key holds the clip type, the others X1, Y1, X2, Y2, X3 and Y3 in that order. AddClip
// and GetClip index both arrays the same way, so the two must keep equal lengths and order.
constexpr const char *OuterClip[] = {"73.00", "73.01", "73.02", "73.03", "73.04", "73.05", "73.06"};
constexpr const char *InnerClip[] = {"74.00", "74.01", "74.02", "74.03", "74.04", "74.05", "74.06"};
constexpr const char *StartArrowStyle = "75.01";
constexpr const char *StartArrowSize = "75.02";
constexpr const char *EndArrowStyle = "75.03";
constexpr const char *EndArrowSize = "75.04";
constexpr const char *LineDirection = "75.05";
constexpr const char *StartColor = "76.01";
constexpr const char *EndColor = "76.02";
constexpr const char *Direction = "76.03";
constexpr const char *Precision = "76.04";
constexpr const char *ShowFrame = "76.05";
constexpr const char *Rows = "77.00";
constexpr const char *Cols = "77.01";
// One text for all rows, in the form LinesToText builds.
constexpr const char *RowLines = "77.02";
constexpr const char *ColLines = "77.03";
constexpr const char *RowUnit = "77.04";
constexpr const char *ColUnit = "77.05";
constexpr const char *ZipCode = "78.01";
constexpr const char *BarColor = "78.02";
constexpr const char *BackColor = "78.03";
constexpr const char *Transparent = "78.04";
// The page picture's size and resolution are kept as values because they are set on the page
// object separately from the drawing data.
constexpr const char *PictureWidth = "79.01";
constexpr const char *PictureHeight = "79.02";
constexpr const char *PicturePpi = "79.03";
} // namespace K

constexpr long double kMm = XQPFileLimits::Millimetres;

// An object without a clip adds no keys, which keeps its block short. GetClip recognises this by
// the missing type key.
void AddClip(TXQPExtValueList &v, const TXQPClipInfo &c, bool outer)
{
    if (c.ClipType == ctNone)
        return;
    const char *const *k = outer ? K::OuterClip : K::InnerClip;
    v.AddIntVal(k[0], c.ClipType);
    v.AddExtVal(k[1], c.X1);
    v.AddExtVal(k[2], c.Y1);
    v.AddExtVal(k[3], c.X2);
    v.AddExtVal(k[4], c.Y2);
    v.AddExtVal(k[5], c.X3);
    v.AddExtVal(k[6], c.Y3);
}

// Without a type key the default clip is returned untouched. An unknown type becomes ctNone, but
// its coordinates must still lie within the limits or the load fails.
TXQPClipInfo GetClip(const TXQPExtValueList &v, bool outer)
{
    const char *const *k = outer ? K::OuterClip : K::InnerClip;
    TXQPClipInfo c;
    if (!v.HasIntValue(k[0]))
        return c;
    c.ClipType = EnumOf<TXQPClipType>(v.FindIntValue(k[0]), ctNone, ctNone);
    c.X1 = v.FindExtValue(k[1], -kMm, kMm);
    c.Y1 = v.FindExtValue(k[2], -kMm, kMm);
    c.X2 = v.FindExtValue(k[3], -kMm, kMm);
    c.Y2 = v.FindExtValue(k[4], -kMm, kMm);
    c.X3 = v.FindExtValue(k[5], -kMm, kMm);
    c.Y3 = v.FindExtValue(k[6], -kMm, kMm);
    return c;
}

// Describes the rows or columns of a table as items separated by semicolons, each with four
// fields: fixed flag, size, transparent flag and colour. The order of the items is the order of
// the lines, as they carry no index.
QString LinesToText(const TXQPTableList &t, bool rows)
{
    QStringList out;
    const int n = rows ? t.RowCount() : t.ColCount();
    for (int i = 0; i < n; ++i) {
        const TTableLineInfo &l = rows ? *t.RowInfos(i) : *t.ColInfos(i);
        // The size is written as its ten raw bytes in 20 hex digits, so it comes back bit for bit,
        // without the rounding a decimal text could bring.
        const ExtendedBytes size = ExtendedToBytes(l.Size);
        out << QStringLiteral("%1:%2:%3:%4")
                   .arg(l.Fixed ? 1 : 0)
                   .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(size.data()), 10).toHex()))
                   .arg(l.Transparent ? 1 : 0)
                   .arg(static_cast<uint32_t>(l.Color));
    }
    return out.join(u';');
}

// Fills lines that already exist, so the row or column count must be set beforehand. Surplus items
// are ignored, and lines without an item keep their settings.
void TextToLines(const QString &text, TXQPTableList &t, bool rows)
{
    const QStringList items = text.isEmpty() ? QStringList() : text.split(u';');
    const int n = rows ? t.RowCount() : t.ColCount();
    for (int i = 0; i < n && i < items.size(); ++i) {
        const QStringList f = items[i].split(u':');
        // An item without exactly four fields is passed over, and the next one still goes to its
        // own line because the index advances regardless.
        if (f.size() != 4)
            continue;
        TTableLineInfo &l = rows ? *t.RowInfos(i) : *t.ColInfos(i);
        l.Fixed = f[0] == QLatin1String("1");
        const QByteArray raw = QByteArray::fromHex(f[1].toLatin1());
        // Anything but ten bytes leaves the line's size as it was. A size that does decode must be
        // a number within the limits, which also keeps NaN out of the table layout.
        if (raw.size() == 10)
            l.Size = InFileRange(ExtendedFromBytes(reinterpret_cast<const uint8_t *>(raw.constData())), -kMm, kMm);
        l.Transparent = f[2] == QLatin1String("1");
        l.Color = static_cast<TColor>(f[3].toUInt());
    }
}

QByteArray BitmapBytes(const QImage &img)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, "bmp");
    // An object without an image still has to put a bitmap on the stream, since the loader expects
    // one after the block. A null image cannot be encoded, so a single pixel takes its place.
    w.write(img.isNull() ? QImage(1, 1, QImage::Format_RGB32) : img);
    return bytes;
}

// What a kind's block carries besides its values: the pen width in
// millimetres (lines and shapes) and a picture's data after the block.
struct Extras {
    // Negative means the kind has no such width, and SaveObjectToStream then leaves the key out. A
    // width of 0 is a real value and is written.
    long double penWidth = -1;
    bool picture = false;
    // Borrowed, not owned: it points into the object being saved or at ownRaster beside it. An
    // Extras must therefore not be copied or moved once this is set, nor outlive the object.
    const QImage *raster = nullptr;
    QImage ownRaster; // a picture decoded only to be written
    QByteArray metafile;
};

// ---- the fields every kind shares

void SaveBase(const TXQPBaseObject &o, TXQPExtValueList &v)
{
    v.AddIntVal(K::Block, 10);
    v.AddIntVal(K::Kind, o.FShapeID);
    v.AddIntVal(K::Page, o.FPreviewPage);
    v.AddIntVal(K::X, o.FX);
    v.AddIntVal(K::Y, o.FY);
}

// The kind is not read here, because the object's class has already been chosen by it. Positions
// are checked against the length limits; the page number is taken as stored.
void LoadBase(TXQPBaseObject &o, const TXQPExtValueList &v)
{
    o.FPreviewPage = v.FindIntValue(K::Page);
    o.FX = v.FindLength(K::X);
    o.FY = v.FindLength(K::Y);
    o.FShapeType = v.FindIntValue(K::ShapeType);
    o.OuterClip = GetClip(v, true);
    o.InnerClip = GetClip(v, false);
}

// ---- texts: 1, and the text box (6) and word art (23) built on it

void SaveTextExtras(const TXQPTextObject &t, TXQPExtValueList &v)
{
    v.AddIntVal(K::WordWrapGubun, t.FWordWrapGubun ? 1 : 0);
    v.AddIntVal(K::WordWrapBase, t.FWordWrapBase);
    v.AddExtVal(K::RowDist, t.FRowDist);
    v.AddIntVal(K::ExFontStyle, t.FExPFontStyle);
}

void SaveTextFields(const TXQPTextObject &t, TXQPExtValueList &v)
{
    v.AddMcBrush(t.FBrush);
    v.AddMcFont(t.FFont);
    v.AddStrVal(K::Caption, t.FCaption);
    SaveBase(t, v);
    SaveTextExtras(t, v);
}

// Also serves as the first step for text boxes and word art, which are built on the text class.
void LoadText(TXQPBaseObject &o, const TXQPExtValueList &v)
{
    auto &t = static_cast<TXQPTextObject &>(o);
    t.FBrush = v.GeTXQPBrush();
    t.FFont = v.GeTXQPFont();
    t.FCaption = v.FindStrValue(K::Caption);
    // SaveTextExtras writes this key for each text, so its absence means the whole group is
    // absent. Reading on would then overwrite the object's initial layout settings with zeros.
    if (!v.HasIntValue(K::WordWrapBase))
        return;
    t.FWordWrapGubun = v.FindIntValue(K::WordWrapGubun) != 0;
    t.FWordWrapBase = v.FindIntValue(K::WordWrapBase, -XQPFileLimits::Length, XQPFileLimits::Length);
    t.FRowDist = v.FindExtValue(K::RowDist, -kMm, kMm);
    t.FExPFontStyle = EnumOf<TXQPFontStyle>(v.FindIntValue(K::ExFontStyle), xqpfsShade, xqpfsNone);
}

void SaveText(const TXQPBaseObject &o, TXQPExtValueList &v, Extras &)
{
    SaveTextFields(static_cast<const TXQPTextObject &>(o), v);
}

void SaveTextBox(const TXQPBaseObject &o, TXQPExtValueList &v, Extras &)
{
    const auto &tb = static_cast<const TXQPTextBoxObject &>(o);
    v.AddIntVal(K::X2, tb.FX2);
    v.AddIntVal(K::Y2, tb.FY2);
    v.AddIntVal(K::Alignment, tb.FAlignment);
    v.AddMcPen(tb.FPen);
    v.AddMcBrush(tb.FBrush);
    v.AddMcFont(tb.FFont);
    v.AddStrVal(K::Caption, tb.FCaption);
    SaveBase(tb, v);
    SaveTextExtras(tb, v);
    v.AddIntVal(K::Layout, tb.FLayout);
    v.AddIntVal(K::WordBreak, tb.FWordBreak ? 1 : 0);
}

// An early return in LoadText ends that function alone; the fields of the box are read in either
// case.
void LoadTextBox(TXQPBaseObject &o, const TXQPExtValueList &v)
{
    LoadText(o, v);
    auto &tb = static_cast<TXQPTextBoxObject &>(o);
    tb.FX2 = v.FindLength(K::X2);
    tb.FY2 = v.FindLength(K::Y2);
    tb.FAlignment = EnumOf<TAlignment>(v.FindIntValue(K::Alignment), taCenter, taLeftJustify);
    tb.FPen = v.GeTXQPPen();
    // Layout and word break are written together, so one key stands for both; without it the box
    // keeps its initial settings.
    if (v.HasIntValue(K::Layout)) {
        tb.FLayout = EnumOf<TTextLayout>(v.FindIntValue(K::Layout), tlBottom, tlTop);
        tb.FWordBreak = v.FindIntValue(K::WordBreak) != 0;
    }
}

void SaveWordArt(const TXQPBaseObject &o, TXQPExtValueList &v, Extras &)
{
    const auto &wa = static_cast<const TXQPWordArtObject &>(o);
    SaveTextFields(wa, v);
    v.AddIntVal(K::X2, wa.FX2);
    v.AddIntVal(K::Y2, wa.FY2);
    v.AddMcPen(wa.FPen);
    v.AddIntVal(K::WordArtType, wa.FWordartType);
    v.AddIntVal(K::Angle, wa.FAngle);
    v.AddIntVal(K::RotateAngle, wa.FRotateAngle);
    v.AddIntVal(K::ArcDirection, wa.FArcDirection);
    v.AddIntVal(K::ShowShadow, wa.FShowShadow ? 1 : 0);
    v.AddIntVal(K::ShadowColor, static_cast<int32_t>(wa.FShadowColor));
    v.AddIntVal(K::ShadowAngle, wa.FShadowAngle);
    v.AddExtVal(K::ShadowDistance, wa.FShadowDistance);
    v.AddIntVal(K::Shadow3D, wa.FShadow3D ? 1 : 0);
    v.AddIntVal(K::Shadow3DColor, static_cast<int32_t>(wa.FShadow3DColor));
    v.AddIntVal(K::Total3DStep, wa.FTotal3DStep);
}

// There is no test for missing keys here, so a word art block that lacks them gets zeros for its
// numbers. Angles are limited in both directions, and the number of 3D steps must not be negative.
void LoadWordArt(TXQPBaseObject &o, const TXQPExtValueList &v)
{
    LoadText(o, v);
    auto &wa = static_cast<TXQPWordArtObject &>(o);
    constexpr int a = XQPFileLimits::Angle;
    wa.FX2 = v.FindLength(K::X2);
    wa.FY2 = v.FindLength(K::Y2);
    wa.FPen = v.GeTXQPPen();
    wa.FWordartType = EnumOf<TWordArtType>(v.FindIntValue(K::WordArtType), wtArc, wtLine);
    wa.FAngle = v.FindIntValue(K::Angle, -a, a);
    wa.FRotateAngle = v.FindIntValue(K::RotateAngle, -a, a);
    wa.FArcDirection = EnumOf<TArcDirection>(v.FindIntValue(K::ArcDirection), adCCW, adCW);
    wa.FShowShadow = v.FindIntValue(K::ShowShadow) != 0;
    wa.FShadowColor = static_cast<TColor>(v.FindIntValue(K::ShadowColor));
    wa.FShadowAngle = v.FindIntValue(K::ShadowAngle, -a, a);
    wa.FShadowDistance = v.FindExtValue(K::ShadowDistance, -kMm, kMm);
    wa.FShadow3D = v.FindIntValue(K::Shadow3D) != 0;
    wa.FShadow3DColor = static_cast<TColor>(v.FindIntValue(K::Shadow3DColor));
    wa.FTotal3DStep = v.FindIntValue(K::Total3DStep, 0, XQPFileLimits::Steps);
}

// ---- lines: 2, and the arrow (22)

void SaveLine(const TXQPBaseObject &o, TXQPExtValueList &v, Extras &x)
{
    const auto &l = static_cast<const TXQPLineObject &>(o);
    v.AddIntVal(K::X2, l.FX2);
    v.AddIntVal(K::Y2, l.FY2);
    v.AddMcPen(l.FPen);
    SaveBase(l, v);
    // The width goes through Extras instead of straight into the list; SaveObjectToStream adds it
    // under the PenWidth key that LoadLine reads.
    x.penWidth = l.FPenWidth;
}

void LoadLine(TXQPBaseObject &o, const TXQPExtValueList &v)
{
    auto &l = static_cast<TXQPLineObject &>(o);
    l.FX2 = v.FindLength(K::X2);
    l.FY2 = v.FindLength(K::Y2);
    l.FPen = v.GeTXQPPen();
    // A missing key gives 0. Negative widths are refused, which matches the saving side, where a
    // negative value means that no width is stored.
    l.FPenWidth = v.FindExtValue(K::PenWidth, 0, kMm);
}

void SaveArrow(const TXQPBaseObject &o, TXQPExtValueList &v, Extras &x)
{
    SaveLine(o, v, x);
    const auto &a = static_cast<const TXQPArrowObject &>(o);
    v.AddIntVal(K::StartArrowStyle, a.FStartArrowStyle);
    v.AddIntVal(K::StartArrowSize, a.FStartArrowSize.AsUnits());
    v.AddIntVal(K::EndArrowStyle, a.FEndArrowStyle);
    v.AddIntVal(K::EndArrowSize, a.FEndArrowSize.AsUnits());
    v.AddIntVal(K::LineDirection, a.FLineDirection);
}

// Arrow heads are saved and restored in units through AsUnits and SetAsUnits. Their sizes may not
// be negative, unlike the line's coordinates.
void LoadArrow(TXQPBaseObject &o, const TXQPExtValueList &v)
{
    LoadLine(o, v);
    auto &a = static_cast<TXQPArrowObject &>(o);
    a.FStartArrowStyle = EnumOf<TArrowStyle>(v.FindIntValue(K::StartArrowStyle), asEllipse, asNone);
    a.FStartArrowSize.SetAsUnits(v.FindIntValue(K::StartArrowSize, 0, XQPFileLimits::Length));
    a.FEndArrowStyle = EnumOf<TArrowStyle>(v.FindIntValue(K::EndArrowStyle), asEllipse, asNone);
    a.FEndArrowSize.SetAsUnits(v.FindIntValue(K::EndArrowSize, 0, XQPFileLimits::Length));
    a.FLineDirection = EnumOf<TLineDirection>(v.FindIntValue(K::LineDirection), ldNone, ldLTRB);
}

// ---- shapes: ellipse (3) and rectangle (4), and the kinds built on them

void SaveShape(const TXQPBaseObject &o, TXQPExtValueList &v, Extras &x)
{
    const auto &s = static_cast<const TXQPSimpleShape &>(o);
    v.AddIntVal(K::X2, s.FX2);
    v.AddIntVal(K::Y2, s.FY2);
    v.AddMcBrush(s.FBrush);
    v.AddMcPen(s.FPen);
    SaveBase(s, v);
    x.penWidth = s.FPenWidth;
}

void LoadShape(TXQPBaseObject &o, const TXQPExtValueList &v)
{
    auto &s = static_cast<TXQPSimpleShape &>(o);
    s.FX2 = v.FindLength(K::X2);
    s.FY2 = v.FindLength(K::Y2);
    s.FBrush = v.GeTXQPBrush();
    s.FPen = v.GeTXQPPen();
    s.FPenWidth = v.FindExtValue(K::PenWidth, 0, kMm);
}

void SaveRoundRect(const TXQPBaseObject &o, TXQPExtValueList &v, Extras &x)
{
    const auto &rr = static_cast<const TXQPRoundRectShape &>(o);
    // The corner values may come before the fields of the shape, because loading finds values by
    // key and not by position.
    v.AddIntVal(K::X3, rr.FX3);
    v.AddIntVal(K::Y3, rr.FY3);
    SaveShape(o, v, x);
}

void LoadRoundRect(TXQPBaseObject &o, const TXQPExtValueList &v)
{
    LoadShape(o, v);
    auto &rr = static_cast<TXQPRoundRectShape &>(o);
    rr.FX3 = v.FindLength(K::X3);
    rr.FY3 = v.FindLength(K::Y3);
}

// Arcs, chords and pies (10 to 12) write brush and pen twice, as the format
// has them.
void SaveCurve(const TXQPBaseObject &o, TXQPExtValueList &v, Extras &x)
{
    const auto &cs = static_cast<const TXQPComplexShape &>(o);
    v.AddIntVal(K::X3, cs.FX3);
    v.AddIntVal(K::Y3, cs.FY3);
    v.AddIntVal(K::X4, cs.FX4);
    v.AddIntVal(K::Y4, cs.FY4);
    // SaveShape adds the same brush and pen again below. Both copies come from the same object, so
    // the first match found on loading is correct.
    v.AddMcBrush(cs.FBrush);
    v.AddMcPen(cs.FPen);
    SaveShape(o, v, x);
}

void LoadCurve(TXQPBaseObject &o, const TXQPExtValueList &v)
{
    LoadShape(o, v);
    auto &cs = static_cast<TXQPComplexShape &>(o);
    cs.FX3 = v.FindLength(K::X3);
    cs.FY3 = v.FindLength(K::Y3);
    cs.FX4 = v.FindLength(K::X4);
    cs.FY4 = v.FindLength(K::Y4);
}

void SaveGradRect(const TXQPBaseObject &o, TXQPExtValueList &v, Extras &x)
{
    SaveShape(o, v, x);
    const auto &g = static_cast<const TXQPGradRectShape &>(o);
    v.AddIntVal(K::StartColor, static_cast<int32_t>(g.FStartColor));
    v.AddIntVal(K::EndColor, static_cast<int32_t>(g.FEndColor));
    v.AddIntVal(K::Direction, g.FDirection);
    v.AddIntVal(K::Precision, g.FPrecision);
    v.AddIntVal(K::ShowFrame, g.FShowFrame ? 1 : 0);
}

void LoadGradRect(TXQPBaseObject &o, const TXQPExtValueList &v)
{
    LoadShape(o, v);
    auto &g = static_cast<TXQPGradRectShape &>(o);
    // Stands for the whole gradient group. Without it the rectangle keeps the colours, direction
    // and frame setting it was created with, and is still usable as a plain shape.
    if (!v.HasIntValue(K::Precision))
        return;
    g.FStartColor = static_cast<TColor>(v.FindIntValue(K::StartColor));
    g.FEndColor = static_cast<TColor>(v.FindIntValue(K::EndColor));
    g.FDirection = EnumOf<TGradDirection>(v.FindIntValue(K::Direction), gdBottomToTop, gdLeftToRight);
    g.FPrecision = v.FindIntValue(K::Precision, 0, XQPFileLimits::Steps);
    g.FShowFrame = v.FindIntValue(K::ShowFrame) != 0;
}

void SaveTable(const TXQPBaseObject &o, TXQPExtValueList &v, Extras &x)
{
    SaveShape(o, v, x);
    const auto &tbl = static_cast<const TXQPTableShape &>(o);
    v.AddIntVal(K::Rows, tbl.RowCount());
    v.AddIntVal(K::Cols, tbl.ColCount());
    v.AddStrVal(K::RowLines, LinesToText(tbl.FTableInfo, true));
    v.AddStrVal(K::ColLines, LinesToText(tbl.FTableInfo, false));
    v.AddIntVal(K::RowUnit, tbl.FTableInfo.nChkRowUnit);
    v.AddIntVal(K::ColUnit, tbl.FTableInfo.nChkColUnit);
}

void LoadTable(TXQPBaseObject &o, const TXQPExtValueList &v)
{
    LoadShape(o, v);
    auto &tbl = static_cast<TXQPTableShape &>(o);
    // Both counts come before the line texts, as TextToLines fills no more lines than the table
    // has. Checking them against TableLines first keeps a damaged count from creating a huge
    // table.
    tbl.SetRowCount(v.FindIntValue(K::Rows, 0, XQPFileLimits::TableLines));
    tbl.SetColCount(v.FindIntValue(K::Cols, 0, XQPFileLimits::TableLines));
    TextToLines(v.FindStrValue(K::RowLines), tbl.FTableInfo, true);
    TextToLines(v.FindStrValue(K::ColLines), tbl.FTableInfo, false);
    tbl.FTableInfo.nChkRowUnit = v.FindIntValue(K::RowUnit);
    tbl.FTableInfo.nChkColUnit = v.FindIntValue(K::ColUnit);
}

void SaveZip(const TXQPBaseObject &o, TXQPExtValueList &v, Extras &x)
{
    SaveShape(o, v, x);
    const auto &z = static_cast<const TXQPZipBarcode &>(o);
    v.AddStrVal(K::ZipCode, z.FZipCode);
    v.AddIntVal(K::BarColor, static_cast<int32_t>(z.FBarColor));
    v.AddIntVal(K::BackColor, static_cast<int32_t>(z.FBackColor));
    v.AddIntVal(K::Transparent, z.FTransparent ? 1 : 0);
}

void LoadZip(TXQPBaseObject &o, const TXQPExtValueList &v)
{
    LoadShape(o, v);
    auto &z = static_cast<TXQPZipBarcode &>(o);
    z.FZipCode = v.FindStrValue(K::ZipCode);
    z.FBarColor = static_cast<TColor>(v.FindIntValue(K::BarColor));
    z.FBackColor = static_cast<TColor>(v.FindIntValue(K::BackColor));
    z.FTransparent = v.FindIntValue(K::Transparent) != 0;
}

// ---- pictures (9), a page picture of our own among them

void SavePicture(const TXQPBaseObject &o, TXQPExtValueList &v, Extras &x)
{
    // Decides which of the object's possible sources is written: the drawing of a page picture, a
    // picture kept as bytes, a bitmap, a metafile, then a GIF or JPEG. The first one present wins.
    // The type stored in the block must agree with the data put behind it, as the loader picks its
    // reader by that type.
    const auto &g = static_cast<const TXQPGraphicObject &>(o);
    x.picture = true;
    TXQPGraphicType type = g.FType;
    auto *page = dynamic_cast<const TXQPPagePictureObject *>(&o);
    if (page) {
        type = gtMetafile;
        const QPicture &pic = page->FPicture.Picture();
        // Takes a copy of the drawing's bytes, so the metafile data in Extras does not depend on
        // the QPicture afterwards.
        x.metafile = QByteArray(pic.data(), static_cast<qsizetype>(pic.size()));
    } else if (g.FSource) {
        // A picture kept as its bytes travels as the bitmap it draws as.
        type = gtBitmap;
        // The decoded image is a temporary, so it is parked in Extras to keep the raster pointer
        // valid until SaveObjectToStream has written it.
        x.ownRaster = g.Raster();
        x.raster = &x.ownRaster;
    } else if (!g.FBitmap.isNull()) {
        type = gtBitmap;
        x.raster = &g.FBitmap;
    } else if (g.FMetaFile) {
        type = gtMetafile;
        x.metafile = g.FMetaFile->Bytes();
    } else if (!g.FGif.isNull() || !g.FJpg.isNull()) {
        // A GIF or JPEG travels as the bitmap it draws as.
        type = gtBitmap;
        x.raster = g.FGif.isNull() ? &g.FJpg : &g.FGif;
    } else if (type != gtMetafile) {
        type = gtBitmap;
    }
    v.AddIntVal(K::X2, g.FX2);
    v.AddIntVal(K::Y2, g.FY2);
    v.AddIntVal(K::PictureType, type);
    SaveBase(g, v);
    // Lets the loader restore the page's size; an ordinary picture has no use for these keys.
    if (page) {
        v.AddIntVal(K::PictureWidth, page->FPicture.Width());
        v.AddIntVal(K::PictureHeight, page->FPicture.Height());
        v.AddIntVal(K::PicturePpi, page->FPicture.Ppi());
    }
    if (type != gtMetafile && !x.raster)
        x.metafile.clear();
    // Leaves one choice for SaveObjectToStream: a raster pointer for bitmaps, none for metafiles.
    // A bitmap object without an image points to its null FBitmap and ends up as the single pixel
    // from BitmapBytes; a metafile object without data writes a count of 0.
    if (type == gtMetafile)
        x.raster = nullptr;
    else if (!x.raster)
        x.raster = &g.FBitmap;
}

// Reads what the block holds; the picture itself follows on the stream and is fetched by
// LoadGraphicFromStream, which relies on the type set here.
void LoadPicture(TXQPBaseObject &o, const TXQPExtValueList &v)
{
    auto &g = static_cast<TXQPGraphicObject &>(o);
    g.FX2 = v.FindLength(K::X2);
    g.FY2 = v.FindLength(K::Y2);
    g.FType = EnumOf<TXQPGraphicType>(v.FindIntValue(K::PictureType), gtJpg, gtBitmap);
}

// ---- polygons (7) and polylines (8)

void SavePoly(const TXQPBaseObject &o, TXQPExtValueList &v, Extras &)
{
    const auto &pb = static_cast<const TXQPPolyBaseObject &>(o);
    v.AddMcBrush(pb.FBrush);
    v.AddMcPen(pb.FPen);
    v.AddIntVal(K::PointCount, static_cast<int32_t>(pb.Points.size()) - 1);
    v.AddStrVal(K::Points, PointsToText(pb.Points));
    SaveBase(pb, v);
}

void LoadPoly(TXQPBaseObject &o, const TXQPExtValueList &v)
{
    auto &pb = static_cast<TXQPPolyBaseObject &>(o);
    pb.FBrush = v.GeTXQPBrush();
    pb.FPen = v.GeTXQPPen();
    TextToPoints(v.FindStrValue(K::Points), pb.Points);
    // The coordinates come out of a text and have had no check so far. They are tested after the
    // list is filled, so a bad one throws with the points already in the object.
    for (const TPoint &p : pb.Points) {
        InFileRange(p.x(), -XQPFileLimits::Length, XQPFileLimits::Length);
        InFileRange(p.y(), -XQPFileLimits::Length, XQPFileLimits::Length);
    }
}

// ---- one save and load pair per kind, found by the object's class

struct Codec {
    // The functions cast the object to their own class without a check, so a pair must be entered
    // in the table under a class it really fits.
    void (*save)(const TXQPBaseObject &, TXQPExtValueList &, Extras &);
    void (*load)(TXQPBaseObject &, const TXQPExtValueList &);
};

// Matches the object's exact class, not its base classes. A new class needs its own row even if it
// uses the functions of its parent, as TXQPPagePictureObject does; otherwise just the shared
// fields are saved and loaded.
const Codec *CodecOf(const TXQPBaseObject &obj)
{
    static const std::map<std::type_index, Codec> codecs = {
        {typeid(TXQPTextObject), {SaveText, LoadText}},
        {typeid(TXQPTextBoxObject), {SaveTextBox, LoadTextBox}},
        {typeid(TXQPWordArtObject), {SaveWordArt, LoadWordArt}},
        {typeid(TXQPLineObject), {SaveLine, LoadLine}},
        {typeid(TXQPArrowObject), {SaveArrow, LoadArrow}},
        {typeid(TXQPEllipseShape), {SaveShape, LoadShape}},
        {typeid(TXQPRectangleShape), {SaveShape, LoadShape}},
        {typeid(TXQPRoundRectShape), {SaveRoundRect, LoadRoundRect}},
        {typeid(TXQPArcShape), {SaveCurve, LoadCurve}},
        {typeid(TXQPChordShape), {SaveCurve, LoadCurve}},
        {typeid(TXQPPieShape), {SaveCurve, LoadCurve}},
        {typeid(TXQPGradRectShape), {SaveGradRect, LoadGradRect}},
        {typeid(TXQPTableShape), {SaveTable, LoadTable}},
        {typeid(TXQPZipBarcode), {SaveZip, LoadZip}},
        {typeid(TXQPGraphicObject), {SavePicture, LoadPicture}},
        {typeid(TXQPPagePictureObject), {SavePicture, LoadPicture}},
        {typeid(TXQPPolygonObject), {SavePoly, LoadPoly}},
        {typeid(TXQPPolyLineObject), {SavePoly, LoadPoly}},
    };
    const auto it = codecs.find(typeid(obj));
    return it == codecs.end() ? nullptr : &it->second;
}

} // namespace

// Writes one object: the value block first and, for pictures, the image data directly behind it.
// Values that are independent of the kind, namely shape type, pen width and clips, are added here,
// after the save function has run, since it supplies the width.
void SaveObjectToStream(const TXQPBaseObject &obj, QIODevice &AStream)
{
    TXQPExtValueList v;
    Extras x;
    if (const Codec *c = CodecOf(obj))
        c->save(obj, v, x);
    else
        SaveBase(obj, v);
    if (obj.FShapeType != 0)
        v.AddIntVal(K::ShapeType, obj.FShapeType);
    if (x.penWidth >= 0)
        v.AddExtVal(K::PenWidth, x.penWidth);
    AddClip(v, obj.OuterClip, true);
    AddClip(v, obj.InnerClip, false);
    v.SaveToStream(AStream);
    if (x.picture) {
        // A raster goes out without a count because a BMP file states its own length; metafile
        // bytes need the count in front.
        if (x.raster)
            WriteBytes(AStream, BitmapBytes(*x.raster));
        else
            StreamWriteMetafile(AStream, x.metafile);
    }
}

// Fills an existing object from values alone and reads nothing from a stream. For a picture this
// gives position, size and type, but no image.
void LoadObjectFromValues(TXQPBaseObject &obj, const TXQPExtValueList &v)
{
    LoadBase(obj, v);
    if (const Codec *c = CodecOf(obj))
        c->load(obj, v);
}

// The caller has already read the block into AValues, and the stream must stand right behind it.
// An unknown or missing kind returns null with nothing more read from the stream.
std::unique_ptr<TXQPBaseObject> LoadObjectFromStream(const TXQPExtValueList &AValues, QIODevice &AStream)
{
    std::unique_ptr<TXQPBaseObject> obj = CreateObjectOfKind(AValues.FindIntValue(K::Kind));
    if (!obj)
        return obj;
    LoadObjectFromValues(*obj, AValues);
    // Pictures have data behind their block. It has to be consumed here, or the next read would
    // take image bytes for a new record.
    if (dynamic_cast<TXQPGraphicObject *>(obj.get()))
        obj = LoadGraphicFromStream(std::move(obj), AValues, AStream);
    return obj;
}

// Takes over the object and returns either the same one with its image or a new page picture in
// its place, so callers must go on with the result and drop old pointers. Objects that are not
// pictures come back unchanged and read nothing.
std::unique_ptr<TXQPBaseObject> LoadGraphicFromStream(std::unique_ptr<TXQPBaseObject> obj,
                                                      const TXQPExtValueList &v, QIODevice &AStream)
{
    auto *g = dynamic_cast<TXQPGraphicObject *>(obj.get());
    if (!g)
        return obj;
    if (g->FType == gtBitmap) {
        const QByteArray bmp = StreamReadBitmap(AStream);
        g->FBitmap = ReadBoundedPicture(bmp, "BMP");
        return obj;
    }
    const QByteArray bytes = StreamReadMetafile(AStream);
    // QPIC is the mark at the start of QPicture data, which tells a page drawing from other
    // metafile bytes. Such an object needs a different class, so the fields read so far are
    // carried over one by one; a field added to LoadBase or LoadPicture must be added here too.
    if (bytes.startsWith("QPIC")) {
        auto page = std::make_unique<TXQPPagePictureObject>();
        page->FX = g->FX;
        page->FY = g->FY;
        page->FX2 = g->FX2;
        page->FY2 = g->FY2;
        page->FPreviewPage = g->FPreviewPage;
        page->FShapeType = g->FShapeType;
        page->OuterClip = g->OuterClip;
        page->InnerClip = g->InnerClip;
        const int w = v.FindIntValue(K::PictureWidth, 0, XQPFileLimits::PicturePixels);
        const int h = v.FindIntValue(K::PictureHeight, 0, XQPFileLimits::PicturePixels);
        const int ppi = v.FindIntValue(K::PicturePpi, 0, XQPFileLimits::PicturePixels);
        // setData copies the bytes, so the local array may go out of scope.
        page->FPicture.Picture().setData(bytes.constData(), static_cast<uint>(bytes.size()));
        // A missing resolution reads as 0 and is replaced by 96, so that later scaling has no zero
        // to divide by.
        page->FPicture.SetSize(w, h, ppi > 0 ? ppi : 96);
        return page;
    }
    g->FType = gtMetafile;
    g->FMetaFile = bytes.isEmpty() ? nullptr : std::make_unique<TXQPMetafile>(bytes);
    return obj;
}

// Reads records that hold bare values without keys, so the order of the reads is the format and
// one wrong step shifts all that follows. Derived classes are tested before their bases: a text
// box is also a text object and would otherwise be read with the shorter text layout. The page
// number is read for texts and text boxes; other kinds keep the one they have.
void LoadObjectOld(TXQPBaseObject &obj, QIODevice &s, long double version)
{
    auto length = [&s] { return InFileRange(ReadInt32(s), -XQPFileLimits::Length, XQPFileLimits::Length); };
    auto box = [&length](int &x, int &y, int &x2, int &y2) {
        x = length();
        y = length();
        x2 = length();
        y2 = length();
    };
    auto points = [&s, &length](PointArray &pts) {
        // A point takes 8 bytes, two 32-bit numbers, which bounds the count before memory is
        // reserved.
        const int n = ReadCount(s, 8);
        pts.clear();
        pts.reserve(n);
        for (int i = 0; i < n; ++i) {
            // The x is read in a statement of its own because C++ does not fix the order in which
            // arguments are evaluated; two reads inside one call could swap x and y.
            const int x = length();
            pts << TPoint(x, length());
        }
    };
    if (auto *tb = dynamic_cast<TXQPTextBoxObject *>(&obj)) {
        box(tb->FX, tb->FY, tb->FX2, tb->FY2);
        tb->FBrush = StreamReadBrush(s);
        tb->FFont = StreamReadFont(s);
        tb->FPen = StreamReadPen(s);
        tb->FCaption = StreamReadStr(s);
        tb->FPreviewPage = ReadInt32(s);
    } else if (auto *t = dynamic_cast<TXQPTextObject *>(&obj)) {
        t->FX = length();
        t->FY = length();
        t->FBrush = StreamReadBrush(s);
        t->FFont = StreamReadFont(s);
        t->FCaption = StreamReadStr(s);
        // Text records hold a page number from version 2.09 on; in earlier ones reading it would
        // swallow the start of the next record, so page 1 is assumed. The threshold is made from
        // the ten-byte form of 2.09, which gives it the rounding of the file's number format
        // instead of a compiler literal's.
        t->FPreviewPage = version >= ExtendedFromBytes(Key("2.09").data()) ? ReadInt32(s) : 1;
    } else if (auto *l = dynamic_cast<TXQPLineObject *>(&obj)) {
        box(l->FX, l->FY, l->FX2, l->FY2);
        l->FPen = StreamReadPen(s);
    } else if (auto *cs = dynamic_cast<TXQPComplexShape *>(&obj)) {
        // Eight coordinates in two groups of four: the bounding box, then the third and fourth
        // points. Brush and pen follow once, not twice as in the keyed block.
        box(cs->FX, cs->FY, cs->FX2, cs->FY2);
        box(cs->FX3, cs->FY3, cs->FX4, cs->FY4);
        cs->FBrush = StreamReadBrush(s);
        cs->FPen = StreamReadPen(s);
    } else if (auto *sh = dynamic_cast<TXQPSimpleShape *>(&obj)) {
        box(sh->FX, sh->FY, sh->FX2, sh->FY2);
        sh->FBrush = StreamReadBrush(s);
        sh->FPen = StreamReadPen(s);
    } else if (auto *g = dynamic_cast<TXQPGraphicObject *>(&obj)) {
        box(g->FX, g->FY, g->FX2, g->FY2);
        // One byte tells the two data layouts apart. Any value other than gtBitmap is read as
        // counted metafile bytes.
        const uint8_t kind = ReadByte(s);
        if (kind == gtBitmap) {
            g->FType = gtBitmap;
            g->FBitmap = ReadBoundedPicture(StreamReadBitmap(s), "BMP");
        } else {
            g->FType = gtMetafile;
            const QByteArray bytes = StreamReadMetafile(s);
            g->FMetaFile = bytes.isEmpty() ? nullptr : std::make_unique<TXQPMetafile>(bytes);
        }
    } else if (auto *pg = dynamic_cast<TXQPPolygonObject *>(&obj)) {
        points(pg->Points);
        pg->FBrush = StreamReadBrush(s);
        pg->FPen = StreamReadPen(s);
    } else if (auto *pl = dynamic_cast<TXQPPolyLineObject *>(&obj)) {
        // Polylines have no brush in this layout, unlike polygons, so the pen follows the points
        // directly.
        points(pl->Points);
        pl->FPen = StreamReadPen(s);
    }
}
