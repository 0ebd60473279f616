/*
 * Reads the stream front to back and turns it into a sheet record and an object list in the
 * current format, built in memory. After the sheet header, ConvertOldestFile reads a 20-byte head
 * for each drawing record and hands the stream to the reader for its type. Records store no
 * overall length, so a reader must consume exactly its record's bytes, skipped ones included, or
 * the next head is read from the wrong place. Finished objects collect in one vector, and
 * TGroupBuilder refers to them by index while it counts members towards the open groups. Writing
 * starts only after reading has ended, because closing a group sets the group number in records
 * read earlier.
 */
#include "DgnOldestFile.h"
#include "DesignReadWait.h"

#include "CodePage949.h"
#include "DgnObjectList.h"
#include "EanCatalogue.h"
#include "XQDLine.h"
#include "XQDValueBounds.h"
#include "XQLanguageResource.h"
#include "XQPicture.h"

#include <QBuffer>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

const char *const kOldestDesignHeader = "LumitraPlakato 5.0 Design File";

namespace {

constexpr int kSheetHeaderAt = 37;
constexpr int kMaxGroupDepth = 10;

// Moves forward over bytes the conversion has no use for. A skip past the end throws here and not
// at some later read. When BytesLeft gives a negative number, the result of seek is the only test
// left.
void Skip(TByteReader &in, qint64 n)
{
    const qint64 left = BytesLeft(in);
    if (n < 0 || (left >= 0 && n > left) || !in.seek(in.pos() + n))
        throw StreamReadError("stream read error: record cut short");
}

// A count that the bytes left must hold at bytesEach a piece.
int32_t ReadBoundedCount(TByteReader &in, qint64 bytesEach, const char *what)
{
    // Kept so that the error names the offset of the count itself, not of the bytes after it.
    const qint64 at = in.pos();
    const int32_t n = ReadInt32(in);
    const qint64 left = BytesLeft(in);
    // The product is taken in 64 bits: a damaged count of 600000000 at 8 bytes each would overflow
    // an int32 and could slip under the limit.
    if (n < 0 || (left >= 0 && static_cast<qint64>(n) * bytesEach > left))
        throw DesignFileError(QStringLiteral("%1 count %2 runs past the end").arg(QLatin1String(what)).arg(n), at);
    return n;
}

// n bytes holding NUL-terminated text.
QString ReadFixedText(TByteReader &in, qint64 n)
{
    // All n bytes are consumed even when the NUL comes early, so what follows a fixed-size field
    // stays in place. Bytes behind the NUL are dropped before decoding, and without a NUL all n
    // bytes are text.
    QByteArray b = ReadBytes(in, n);
    const int nul = b.indexOf('\0');
    if (nul >= 0)
        b.truncate(nul);
    return DecodeCp949(b);
}

long double Tenths(int32_t v)
{
    return static_cast<long double>(v) / 10;
}

// Edges become a position and a size: left 100 and right 350 give Left 10 and Width 25. The right
// and bottom edges are widened before the subtraction, so far apart edges cannot overflow int32.
// Edges stored the wrong way round give a negative size.
void SetBounds(TObjectHeader &h, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    h.Left = Tenths(left);
    h.Top = Tenths(top);
    h.Width = (static_cast<long double>(right) - left) / 10;
    h.Height = (static_cast<long double>(bottom) - top) / 10;
}

// The 20 bytes in front of every record. Polylines, curves and groups do not use the rectangle;
// lines take their bounds from their own points.
struct TRecordHead {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    int32_t Type = 0;
};

// What one record gave: nothing, objects, and a group that holds them.
struct TConverted {
    // Empty for a curve, which is read but makes no object. With Grouped set, the caller ties all
    // of these into one group before they join an open one.
    std::vector<TObjectRecord> Objects;
    bool Grouped = false;
};

// Text and field records keep transparency, then a layout code each kind
// numbers its own way: an alignment, or (kOldAutoSize) sizing to the text.
constexpr int kOldAutoSize = -1;
struct TOldLayoutCode {
    int32_t Code;
    int Alignment;
};

// Consumes 13 bytes. The same number means different things by kind, so each caller passes its own
// table: code 2 from a text record and code 12 from a field both give Alignment 1. A code missing
// from the table leaves Alignment and AutoSize as they were.
void ReadTransparencyAndLayout(TByteReader &in, TTextSettings &s, std::initializer_list<TOldLayoutCode> codes)
{
    s.Transparent = ReadByte(in) == 0x80;
    Skip(in, 8);
    const int32_t code = ReadInt32(in);
    for (const TOldLayoutCode &c : codes) {
        if (c.Code != code)
            continue;
        if (c.Alignment == kOldAutoSize)
            s.AutoSize = true;
        else
            s.Alignment = c.Alignment;
    }
}

// The length stands before the font, but the text itself is the last part of the record, so the
// length is held until everything between has been read.
TObjectRecord TextRecord(TByteReader &in, const TRecordHead &head)
{
    TObjectRecord r;
    r.Tag = otLabel;
    TTextBody b;
    const TColor color = ReadOldColor(in);
    Skip(in, 5);
    const qint64 at = in.pos();
    const int32_t len = ReadInt32(in);
    b.Font = ReadOldFontRecord(in);
    b.Font.Color = color;
    b.Settings.Color = ReadOldColor(in);
    ReadTransparencyAndLayout(in, b.Settings, {{0, 0}, {2, 1}, {16, 2}});
    Skip(in, 8);
    // A length of 1 or more is followed by that many bytes and a NUL, so 5 takes 6 bytes. With 0
    // or less nothing follows, not even the NUL, and reading one would shift the next record.
    if (len >= 1) {
        const qint64 left = BytesLeft(in);
        if (left >= 0 && static_cast<qint64>(len) + 1 > left)
            throw DesignFileError(QStringLiteral("text of %1 bytes runs past the end").arg(len), at);
        b.Text = ReadFixedText(in, static_cast<qint64>(len) + 1);
    }
    // The label keeps the frame stored in the record and breaks its text inside it, in place of
    // growing to fit.
    b.Settings.AutoSize = false;
    b.Settings.WordWrap = true;
    b.Settings.Layout = 0;
    r.Body = b;
    SetBounds(r.Header, head.Left, head.Top, head.Right, head.Bottom);
    return r;
}

// Symbology, hidden text, colours and code as both barcode records store them.
void ReadBarcodeMiddle(TByteReader &in, TBarcodeBody &b)
{
    // This block takes 104 bytes in both barcode records. The callers skip different amounts after
    // it, so a change to its length here breaks both.
    b.bcType = OldSymbology(ReadInt32(in));
    Skip(in, 12);
    // The stored number is reversed: zero shows the text, any other value hides it.
    b.bcDispBarCode = ReadInt32(in) == 0;
    Skip(in, 24);
    b.bcLinesColor = ReadOldColor(in);
    Skip(in, 1);
    b.bcBackgroundColor = ReadOldColor(in);
    Skip(in, 1 + 4);
    b.bcBarCode = ReadFixedText(in, 48);
}

// One record type covers two layouts that share their first 20 bytes. The kind read last in that
// part picks between them: 1 is a barcode, any other value a text field. In both, the field name
// closes the record.
TObjectRecord FieldRecord(TByteReader &in, const TRecordHead &head)
{
    TObjectRecord r;
    SetBounds(r.Header, head.Left, head.Top, head.Right, head.Bottom);
    const TColor color = ReadOldColor(in);
    Skip(in, 1 + 4 + 4);
    const int32_t nameLength = ReadBoundedCount(in, 1, "field name");
    const int32_t kind = ReadInt32(in);
    if (kind == 1) {
        r.Tag = otBarcode;
        TBarcodeBody b;
        b.bcFont = ReadOldFontRecord(in);
        ReadBarcodeMiddle(in, b);
        Skip(in, 116);
        // The name takes nameLength + 1 bytes for its NUL, so unlike in TextRecord a length of 0
        // still consumes one byte.
        b.DataField = ReadFixedText(in, static_cast<qint64>(nameLength) + 1);
        b.DataGubun = 1; // bound to a field
        b.bcStartStopLines = true;
        r.Body = b;
        return r;
    }
    r.Tag = otData;
    TTextBody b;
    b.Font = ReadOldFontRecord(in);
    b.Font.Color = color;
    Skip(in, 192);
    r.Header.Brush.Color = ReadOldColor(in);
    ReadTransparencyAndLayout(in, b.Settings, {{0, 0}, {11, 2}, {12, 1}, {10, kOldAutoSize}});
    Skip(in, 12);
    b.Text = ReadFixedText(in, static_cast<qint64>(nameLength) + 1);
    r.Body = b;
    return r;
}

TObjectRecord FixedBarcodeRecord(TByteReader &in, const TRecordHead &head)
{
    TObjectRecord r;
    r.Tag = otBarcode;
    SetBounds(r.Header, head.Left, head.Top, head.Right, head.Bottom);
    TBarcodeBody b;
    Skip(in, 8);
    const qint64 at = in.pos();
    const int32_t trailing = ReadInt32(in);
    // The length is skipped as trailing + 1 bytes, so -1 is the lowest value that makes sense: it
    // skips nothing, while 12 skips 13. Anything lower would ask for a step backwards.
    if (trailing < -1)
        throw DesignFileError(QStringLiteral("trailing length %1").arg(trailing), at);
    b.bcFont = ReadOldFontRecord(in);
    r.Header.Brush.Color = ReadOldColor(in);
    Skip(in, 1);
    ReadBarcodeMiddle(in, b);
    Skip(in, 96);
    Skip(in, static_cast<qint64>(trailing) + 1);
    b.DataGubun = 0;
    b.bcStartStopLines = true;
    r.Body = b;
    return r;
}

struct TPoint32 {
    int32_t x = 0, y = 0;
};

// Makes one line object from two points in tenths of a millimetre. From (100, 200) to (400, 200),
// the header gets Left 5, Top 15, Width 40 and Height 10, the added room included.
TObjectRecord LineRecord(TPoint32 p, TPoint32 q, TColor color, int32_t width)
{
    TObjectRecord r;
    r.Tag = otLine;
    TLineBody b;
    // The direction is taken from the points in their stored order. The bounds below are sorted,
    // and from them alone one could no longer tell which corners the line joins.
    b.LineDirection = static_cast<uint8_t>(TXQLine::GetLineDirection(TRect(p.x, p.y, q.x, q.y)));
    r.Body = b;
    const int32_t left = std::min(p.x, q.x), right = std::max(p.x, q.x);
    const int32_t top = std::min(p.y, q.y), bottom = std::max(p.y, q.y);
    // Five millimetres of room on every side for the pen and the handles.
    r.Header.Left = Tenths(left) - 5;
    r.Header.Top = Tenths(top) - 5;
    r.Header.Width = (static_cast<long double>(right) - left) / 10 + 10;
    r.Header.Height = (static_cast<long double>(bottom) - top) / 10 + 10;
    r.Header.Pen.Color = color;
    r.Header.Pen.Width = BoundedLineWidthMM(Tenths(width));
    return r;
}

// Breaks an open or closed run of points into separate lines. Four points give three lines, or
// four when closed. Two closed points give just one, since the way back would lie on top of it.
TConverted PolyRecord(TByteReader &in, bool closed, TListCount &count)
{
    const qint64 at = in.pos();
    const TColor color = ReadOldColor(in);
    Skip(in, 5);
    const int32_t n = ReadBoundedCount(in, 8, "point");
    // A line a side: counted before any is made.
    count.Objects(std::max(n, 1) - 1 + (closed && n > 2 ? 1 : 0), at);
    const int32_t width = ReadInt32(in);
    // Only the closed record has these 8 bytes between the width and the points.
    if (closed)
        Skip(in, 8);
    // Inside the braces below, the language fixes the order of the two reads from left to right,
    // so x is read before y. As plain function arguments they could be read in either order.
    std::vector<TPoint32> points;
    points.reserve(std::max(n, 1));
    // The first point is stored whatever the count says.
    for (int32_t i = 0; i < std::max(n, 1); ++i)
        points.push_back({ReadInt32(in), ReadInt32(in)});
    TConverted c;
    for (size_t i = 1; i < points.size(); ++i)
        c.Objects.push_back(LineRecord(points[i - 1], points[i], color, width));
    if (closed && points.size() > 2)
        c.Objects.push_back(LineRecord(points.back(), points.front(), color, width));
    // A single line stays a plain object; a group is worth making only for two or more.
    c.Grouped = c.Objects.size() > 1;
    return c;
}

TObjectRecord ShapeRecord(TByteReader &in, const TRecordHead &head, TObjectType tag, bool round)
{
    TObjectRecord r;
    r.Tag = tag;
    SetBounds(r.Header, head.Left, head.Top, head.Right, head.Bottom);
    // The pen must be read first, both because it is stored first and because a hatched brush
    // takes its colour.
    r.Header.Pen = ReadOldPenRecord(in);
    r.Header.Brush = ReadOldBrushRecord(in, r.Header.Pen);
    if (tag == otRect) {
        TRectBody b;
        // Only the rounded kind stores these two numbers; reading them for a plain rectangle would
        // eat into the next record. Dividing by 20 turns tenths into millimetres and halves them,
        // so 60 becomes 3.
        if (round) {
            b.RoundWidth = static_cast<long double>(ReadInt32(in)) / 20;
            b.RoundHeight = static_cast<long double>(ReadInt32(in)) / 20;
        }
        r.Body = b;
    } else {
        r.Body = TNoBody{};
    }
    return r;
}

// A bitmap without its file header gets one that points right behind its
// own header and colour table.
QByteArray BmpFileOfDib(const QByteArray &dib)
{
    // The first 16 bytes hold every field read before the header size has been checked; the fields
    // further in are read only once 40 bytes are known to exist.
    if (dib.size() < 16)
        return {};
    auto le32 = [&](int at) {
        // Each byte goes through uint8_t first, since a char of 0x80 or more may be negative and
        // would fill the upper bits with ones.
        return static_cast<uint32_t>(static_cast<uint8_t>(dib[at])) | (static_cast<uint32_t>(static_cast<uint8_t>(dib[at + 1])) << 8)
               | (static_cast<uint32_t>(static_cast<uint8_t>(dib[at + 2])) << 16)
               | (static_cast<uint32_t>(static_cast<uint8_t>(dib[at + 3])) << 24);
    };
    auto le16 = [&](int at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(dib[at]) | (static_cast<uint8_t>(dib[at + 1]) << 8));
    };
    const uint32_t headerSize = le32(0);
    // Held in 64 bits because a damaged colour count, multiplied by 4, can exceed 32 bits and
    // would wrap to an offset that looks valid.
    uint64_t table = 0;
    // The 12-byte header has colour entries of 3 bytes and no colour count, so the bit depth alone
    // gives the table: 8 bits make 256 entries, 768 bytes.
    if (headerSize == 12) {
        const uint32_t bits = le16(10);
        table = bits <= 8 ? (uint64_t{1} << bits) * 3 : 0;
    } else if (headerSize >= 40 && dib.size() >= 40) {
        const uint32_t bits = le16(14), compression = le32(16), used = le32(32);
        // A stored count of 0 means the full table for the depth. A 40-byte header with 8 bits and
        // no count has 256 * 4 = 1024 bytes of colours, so the pixels start at 14 + 40 + 1024 =
        // 1078 in the file.
        table = static_cast<uint64_t>(used ? used : (bits <= 8 ? 1u << bits : 0)) * 4;
        // Colour masks follow the header as separate bytes only when it is 40 bytes long; longer
        // headers hold them inside, where headerSize already counts them.
        if (headerSize == 40 && (compression == 3 || compression == 6))
            table += compression == 3 ? 12 : 16;
    } else {
        return {};
    }
    // Counted from the start of the new file, hence the 14 bytes of file header on both sides of
    // the test below. An offset past the end gives an empty result, which ImageRecord treats as no
    // picture.
    const uint64_t offset = 14 + uint64_t{headerSize} + table;
    if (offset > static_cast<uint64_t>(dib.size()) + 14)
        return {};
    QByteArray file;
    QBuffer b(&file);
    b.open(QIODevice::WriteOnly);
    WriteByte(b, 'B');
    WriteByte(b, 'M');
    WriteInt32(b, static_cast<int32_t>(14 + dib.size()));
    WriteInt32(b, 0);
    WriteInt32(b, static_cast<int32_t>(offset));
    WriteBytes(b, dib);
    return file;
}

// The picture's bytes are consumed whatever their kind, so a picture that cannot be used still
// leaves the stream at the next record. Such a record becomes an image object without data, not an
// error.
TObjectRecord ImageRecord(TByteReader &in, const TRecordHead &head)
{
    TObjectRecord r;
    r.Tag = otImage;
    SetBounds(r.Header, head.Left, head.Top, head.Right, head.Bottom);
    Skip(in, 4);
    const uint8_t kind = ReadByte(in);
    Skip(in, 1 + 1 + 5);
    const int32_t size = ReadBoundedCount(in, 1, "picture byte");
    Skip(in, 4);
    const QByteArray data = ReadBytes(in, size);
    TPictureBody b;
    b.ImageAlign = 2;
    if (kind == 'f' || kind == 'g') {
        const uint8_t pictureKind = kind == 'f' ? pkBitmap : pkMetafile;
        const QByteArray bytes = kind == 'f' ? BmpFileOfDib(data) : data;
        // The bytes are loaded once as a trial, and go into the record only if that gives an
        // undamaged graphic.
        TXQPicture p;
        if (!bytes.isEmpty())
            p.Assign(pictureKind, bytes);
        if (!bytes.isEmpty() && p.HasGraphic() && !p.Damaged()) {
            b.Kind = pictureKind;
            b.Data = bytes;
        } else {
            // Shown at its own size: an empty frame the user can fill.
            b.ImageAlign = 0;
        }
    }
    r.Body = b;
    return r;
}

// The groups being rebuilt: one member list per open level.
class TGroupBuilder {
public:
    // Either a record, by its index, or a finished group, by its id with object left at -1.
    struct Member {
        int object = -1; // index into the records
        int group = 0;   // group id
    };
    // The caller's vector, which must outlive the builder. Members hold indexes and not pointers,
    // because the vector moves its contents as it grows.
    std::vector<TObjectRecord> &records;
    QVector<TGroupEntry> closed; // every group made, inner ones first
    // Raised before use, so the first group is 1 and 0 stays free to mean no group.
    int nextId = 0;

    explicit TGroupBuilder(std::vector<TObjectRecord> &r)
        : records(r)
    {
    }
    // The index of the innermost open level, or -1 when none is open.
    int Depth() const { return static_cast<int>(FLevels.size()) - 1; }
    // The count must be at least 1, which the caller checks: a level is tested for being full only
    // after something was added.
    void Open(int32_t count) { FLevels.push_back({count, 0, {}}); }
    // A record's result joins the open group; a record that made nothing
    // still counts as a member.
    void Add(const std::vector<Member> &members)
    {
        if (FLevels.empty())
            return;
        Level &l = FLevels.back();
        // One call counts as one member, however many entries it brings: a curve brings none and
        // still counts.
        l.members.insert(l.members.end(), members.begin(), members.end());
        ++l.counted;
        // Closing a level counts it as a member of the one outside, which may fill that one too.
        // If a group of two ends with a group of one, the last record closes both. The back is
        // looked up anew on each pass because Close removes it.
        while (!FLevels.empty() && FLevels.back().counted >= FLevels.back().count)
            Close();
    }
    // Used by Close for the file's own groups and by ConvertOldestFile for the lines of a
    // polyline. Member records get the new id in their header, and member groups get it as their
    // parent, so they must already be in closed.
    int MakeGroup(const std::vector<Member> &members)
    {
        const int id = ++nextId;
        for (const Member &m : members) {
            if (m.object >= 0)
                records[m.object].Header.GroupID = id;
            else
                for (TGroupEntry &e : closed)
                    if (e.id == m.group)
                        e.parent = id;
        }
        closed.append({id, 0});
        return id;
    }

private:
    // counted is compared with count, the number of members the file announced. It can differ from
    // members.size(), since some records make no object.
    struct Level {
        int32_t count;
        int32_t counted;
        std::vector<Member> members;
    };
    std::vector<Level> FLevels;
    void Close()
    {
        // Copied before the pop, which destroys the level and its list.
        const std::vector<Member> members = FLevels.back().members;
        FLevels.pop_back();
        std::vector<Member> kept;
        for (const Member &m : members)
            if (m.object >= 0 || m.group > 0)
                kept.push_back(m);
        // A group whose records all made nothing, such as one of curves only, gets no id and is
        // not written. It still counts below as a member of the outer group, which would otherwise
        // wait for one record too many.
        const int id = kept.empty() ? 0 : MakeGroup(kept);
        if (!FLevels.empty()) {
            Level &l = FLevels.back();
            if (id)
                l.members.push_back({-1, id});
            ++l.counted;
        }
    }
};

// Group blocks of the top-level groups: inner groups first, then the group.
void WriteGroups(QIODevice &out, const QVector<TGroupEntry> &groups)
{
    // Works down to the innermost groups and appends each group after those inside it: 1 inside 2
    // inside 3 comes out as 1, 2, 3. The recursion ends because a parent is always made after its
    // members and so has the higher id.
    std::function<void(int32_t, QVector<TGroupEntry> &)> collect = [&](int32_t id, QVector<TGroupEntry> &into) {
        for (const TGroupEntry &e : groups)
            if (e.parent == id)
                collect(e.id, into);
        for (const TGroupEntry &e : groups)
            if (e.id == id)
                into.append(e);
    };
    for (const TGroupEntry &g : groups) {
        // An inner group is written in the block of its outermost group; a block of its own would
        // write it twice.
        if (g.parent != 0)
            continue;
        QVector<TGroupEntry> block;
        collect(g.id, block);
        WriteGroupBlock(out, block);
    }
}

} // namespace

QString ReadOldString(TByteReader &in)
{
    const qint64 at = in.pos();
    const int32_t n = ReadInt32(in);
    if (n <= 0)
        return {};
    const qint64 left = BytesLeft(in);
    if (left >= 0 && n > left)
        throw DesignFileError(QStringLiteral("string of %1 bytes runs past the end").arg(n), at);
    return ReadFixedText(in, n);
}

TColor ReadOldColor(TByteReader &in)
{
    // Red ends up in the lowest byte: 255, 128, 0 gives 0x0080FF.
    const QByteArray b = ReadBytes(in, 3);
    return static_cast<uint8_t>(b[0]) | (static_cast<uint8_t>(b[1]) << 8) | (static_cast<uint8_t>(b[2]) << 16);
}

int OldFontPointSize(int32_t height)
{
    // The sign is ignored. The value is widened before it is negated, since the lowest int32 has
    // no positive counterpart.
    const int64_t h = height < 0 ? -static_cast<int64_t>(height) : height;
    if (h < 5 || h > 96)
        return static_cast<int>(std::min<int64_t>(h, INT32_MAX));
    struct Step {
        int upTo, points;
    };
    static const Step steps[] = {{6, 4},   {7, 5},   {8, 6},   {10, 7},  {11, 8},  {12, 9},  {14, 10},
                                 {15, 11}, {18, 12}, {20, 14}, {23, 16}, {26, 18}, {28, 20}, {31, 22},
                                 {34, 24}, {36, 26}, {47, 28}, {63, 36}, {95, 48}, {96, 72}};
    // The first step that reaches the height wins: -13 becomes 13, falls under the step up to 14
    // and gives 10 points. Heights below 5 or above 96 have already been returned unchanged.
    for (const Step &s : steps)
        if (h <= s.upTo)
            return s.points;
    return 72;
}

TFontRecord ReadOldFontRecord(TByteReader &in, const TFontRecord &fresh)
{
    // The record holds no colour, so the one in fresh stays until the caller sets its own.
    TFontRecord f = fresh;
    f.Size = BoundedFontSize(OldFontPointSize(ReadInt32(in)));
    Skip(in, 12);
    const int32_t weight = ReadInt32(in);
    if (weight == 700)
        f.Style |= 1;
    else if (weight == 400)
        f.Style &= ~1;
    // Each flag is one byte, and only the value 1 sets its bit. Anything else clears it, even if
    // fresh had it set.
    auto flag = [&](uint8_t bit) {
        if (ReadByte(in) == 1)
            f.Style |= bit;
        else
            f.Style &= ~bit;
    };
    flag(2);
    flag(4);
    flag(8);
    Skip(in, 5);
    f.Name = ReadFixedText(in, 32);
    return f;
}

uint8_t OldSymbology(int32_t code)
{
    using T = TTypBarCode;
    // The stored code is the index, so the order of entries belongs to the file format: code 10 is
    // bcEan128. Several codes share an entry, as 4, 19 and 20 do with bcUPCA.
    static const T table[39] = {
        T::bcEan13,      T::bcEan8,          T::bcEan13,       T::bcEan13,          T::bcUPCA,        // 0-4
        T::bcUPCE0,      T::bcITF,           T::bcITF,         T::bcCode39Standard, T::bcCode128,     // 5-9
        T::bcEan128,     T::bc25Interleaved, T::bc25Coop,      T::bcCode39Full,     T::bcCode39Full,  // 10-14
        T::bcCode11,     T::bcCodabar,       T::bcMSIPlessey,  T::bcCode39Standard, T::bcUPCA,        // 15-19
        T::bcUPCA,       T::bcEan8,          T::bcEan8,        T::bcUPCE0,          T::bcUPCE0,       // 20-24
        T::bcEan13,      T::bcEan13,         T::bcEan13,       T::bcPostNet,        T::bcPostNet,     // 25-29
        T::bcPostNet,    T::bcEan13,         T::bcEan13,       T::bcEan13,          T::bcEan13,       // 30-34
        T::bcEan13,      T::bcCode93Standard, T::bcCode93Full, T::bcISBN,                             // 35-38
    };
    // Codes the table does not know take the symbology of a new barcode.
    return static_cast<uint8_t>(code >= 0 && code < 39 ? table[code] : T::bcEan13);
}

TPenRecord ReadOldPenRecord(TByteReader &in)
{
    TPenRecord p;
    p.Color = ReadOldColor(in);
    Skip(in, 1);
    p.Width = BoundedLineWidthMM(Tenths(ReadInt32(in)));
    p.Style = 0;
    return p;
}

TBrushRecord ReadOldBrushRecord(TByteReader &in, const TPenRecord &pen)
{
    TBrushRecord b;
    b.Color = ReadOldColor(in);
    const uint8_t flag = ReadByte(in);
    const int32_t hatch = ReadInt32(in);
    // The clear flag wins over any hatch. Otherwise hatch 0 keeps the brush's own colour, 1 takes
    // the pen's colour but keeps the default style, 2 to 7 become the style directly, and 9 is cut
    // to 7.
    if (flag == 0x80) {
        b.Style = 1; // clear
    } else if (hatch != 0) {
        b.Color = pen.Color;
        // Six hatches exist; values above the last are taken as the last.
        if (hatch >= 2)
            b.Style = static_cast<uint8_t>(std::min<int32_t>(hatch, 7));
    }
    return b;
}

void ReadOldSheetHeader(TByteReader &in, TSheetRecord &rec)
{
    TXQSheetInfo &s = rec.SheetInfo;
    // A nonzero number means that a database part follows. Without one, its fields are reset so
    // that values from the starting record do not stay on.
    if (ReadInt32(in) != 0) {
        rec.Binding.CurrentMDBFile = ReadOldString(in);
        // Read only to get past it; its length is known from the string itself.
        ReadOldString(in);
        Skip(in, 5);
        rec.Binding.CurrentDataMode = GetLangText(33);
    } else {
        rec.Binding.CurrentMDBFile.clear();
        rec.Binding.CurrentDataMode.clear();
        rec.Binding.CurrentSelectMode = 1;
        rec.Binding.CurrentGroupID = 0;
    }
    rec.TypeName = ReadOldString(in);
    rec.CompName = QStringLiteral("Lumitra");
    rec.CodeName = ReadOldString(in);
    s.LabelName = rec.CodeName;
    const qint64 gridAt = in.pos();
    // In this header LabelRows is the number of labels side by side and LabelCols the number from
    // top to bottom. The margins below rely on that pairing with width and height.
    s.LabelRows = ReadLabelCount(in, "labels across");
    s.LabelCols = ReadLabelCount(in, "labels down");
    const long double w = Tenths(ReadInt32(in)), h = Tenths(ReadInt32(in));
    // These files were made for a sheet of the catalogue: at least one label
    // each way, each of some size. A grid of none (zeros after the head) is
    // no sheet, and no design.
    if (s.LabelRows < 1 || s.LabelCols < 1 || w <= 0 || h <= 0)
        throw DesignFileError(QStringLiteral("the sheet header holds no label"), gridAt);
    s.LeftMargin = Tenths(ReadInt32(in));
    s.TopMargin = Tenths(ReadInt32(in));
    s.DistRows = Tenths(ReadInt32(in));
    s.DistCols = Tenths(ReadInt32(in));
    s.RoundWidth = s.RoundHeight = Tenths(ReadInt32(in));
    const int32_t red = ReadInt32(in), green = ReadInt32(in), blue = ReadInt32(in);
    s.SheetColor = s.LabelColor = (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
    s.HoleLeft = s.HoleTop = s.HoleWidth = s.HoleHeight = Tenths(ReadInt32(in));
    Skip(in, 12);
    s.HoleRoundWidth = s.HoleRoundHeight = Tenths(ReadInt32(in));
    s.LabelDescription = ReadOldString(in);
    rec.PrinterOrientation = ReadInt32(in) != 0 ? 1 : 0;

    s.LabelStyle = stRectangle;
    s.SheetCode = QStringLiteral("A4");
    s.SheetWidth = 210;
    s.SheetHeight = 297;
    // The right margin is what the labels and the gaps between them leave of the page: a left
    // margin of 5 and two labels of 100 without a gap leave 210 - 5 - 200 = 5. A grid wider than
    // the page gives a negative margin.
    s.RightMargin = 210 - s.LeftMargin - w * s.LabelRows - (s.LabelRows - 1) * s.DistRows;
    s.BottomMargin = 297 - s.TopMargin - h * s.LabelCols - (s.LabelCols - 1) * s.DistCols;
    // The format has no holes.
    s.HoleStyle = hsNone;
    s.ClipAdjustX = s.ClipAdjustY = 0;
    s.ProtectCode = QStringLiteral("0000000000");
    s.ImagePath.clear();
    s.MixLBLCnt = 0;
}

TOldestConversion ConvertOldestFile(TByteReader &in, const TSheetRecord &start)
{
    TOldestConversion c;
    // Fields the old header does not set keep their values from start.
    c.Sheet = start;
    if (!in.seek(kSheetHeaderAt))
        throw StreamReadError("stream read error: file shorter than its header");
    ReadOldSheetHeader(in, c.Sheet);
    CheckSheetGeometry(c.Sheet.SheetInfo, kSheetHeaderAt);
    // Two numbers stand between the sheet header and the first record; they are read only to reach
    // it.
    ReadInt32(in);
    ReadInt32(in);

    std::vector<TObjectRecord> records;
    TGroupBuilder groups(records);
    TListCount count;
    // A record that cannot be read whole is a damaged file, not an older
    // record this version cannot make: the error ends the conversion.
    while (!in.atEnd()) {
        TDesignReadWait::Record();
        const qint64 at = in.pos();
        TRecordHead head;
        head.Left = ReadInt32(in);
        head.Top = ReadInt32(in);
        head.Right = ReadInt32(in);
        head.Bottom = ReadInt32(in);
        head.Type = ReadInt32(in);
        // Polylines count their own lines in PolyRecord, while curves and group records make no
        // object and are not counted.
        TConverted made;
        // The kinds of one object each are counted before it is made.
        if (head.Type == 1 || head.Type == 2 || head.Type == 3 || (head.Type >= 6 && head.Type <= 8)
            || head.Type == 10)
            count.Object(at);
        switch (head.Type) {
        case 1:
            made.Objects.push_back(FieldRecord(in, head));
            break;
        case 2:
            made.Objects.push_back(TextRecord(in, head));
            break;
        case 3:
            made.Objects.push_back(FixedBarcodeRecord(in, head));
            break;
        case 4:
            made = PolyRecord(in, false, count);
            break;
        // Nothing is made of a curve, but its points must be skipped for the next record to be
        // found. The empty result still reaches groups.Add and counts as a member.
        case 5: {
            Skip(in, 8);
            const int32_t n = ReadBoundedCount(in, 8, "curve point");
            Skip(in, 8 * static_cast<qint64>(n) + 4);
            break;
        }
        case 6:
            made.Objects.push_back(ShapeRecord(in, head, otRect, false));
            break;
        case 7:
            made.Objects.push_back(ShapeRecord(in, head, otRect, true));
            break;
        case 8:
            made.Objects.push_back(ShapeRecord(in, head, otEllipse, false));
            break;
        case 9:
            made = PolyRecord(in, true, count);
            break;
        case 10:
            made.Objects.push_back(ImageRecord(in, head));
            break;
        case 99: {
            Skip(in, 8);
            const int32_t members = ReadInt32(in);
            // Ten levels are kept; a group of nothing holds nothing.
            if (members >= 1 && groups.Depth() + 1 < kMaxGroupDepth)
                groups.Open(members);
            // A group record skips the Add below: it counts in the group around it only when it
            // closes.
            ++c.Records;
            continue;
        }
        // The length of an unknown record cannot be known, so there is no way to step over it and
        // reading has to stop.
        default:
            c.Partial = true;
            c.Why = QStringLiteral("record type %1 at offset %2 is unknown").arg(head.Type).arg(at);
            break;
        }
        for (const TObjectRecord &r : made.Objects)
            if (!DesignRecordRegistry().Find(r.Tag) && !c.Partial) {
                // Ends here like an unknown record: what came before stays.
                c.Partial = true;
                c.Why = QStringLiteral("%1 objects at offset %2 cannot be made in this version")
                            .arg(RecordKindName(r.Tag))
                            .arg(at);
            }
        if (c.Partial)
            break;
        std::vector<TGroupBuilder::Member> members;
        const int first = static_cast<int>(records.size());
        for (TObjectRecord &r : made.Objects)
            records.push_back(std::move(r));
        // The lines of a polyline are grouped at once and passed on as one member, so the file's
        // group counts the polyline once and contains its group, not the loose lines.
        if (made.Grouped) {
            std::vector<TGroupBuilder::Member> lines;
            for (int i = first; i < static_cast<int>(records.size()); ++i)
                lines.push_back({i, 0});
            members.push_back({-1, groups.MakeGroup(lines)});
        } else {
            for (int i = first; i < static_cast<int>(records.size()); ++i)
                members.push_back({i, 0});
        }
        groups.Add(members);
        ++c.Records;
    }
    // Groups whose members were not all read are not made: their objects
    // keep no group, and groups made inside them stand alone.
    QBuffer out(&c.List);
    out.open(QIODevice::WriteOnly);
    // The version opens the list, then each record follows behind its tag byte, and the group
    // blocks come last. A reader of the list depends on this order.
    WriteUInt16(out, kCurrentDgnRecordVer);
    const TDgnWriteContext wctx;
    for (const TObjectRecord &r : records) {
        WriteByte(out, r.Tag);
        WriteObjectRecord(out, r, wctx);
    }
    WriteGroups(out, groups.closed);
    return c;
}
