/*
 * Two independent writers append fields to an in-memory QBuffer, and Bytes() hands the result to a
 * test. Nothing is patched afterwards, so lengths and counts are worked out before their data is
 * written, and the order of calls is the order in the file. A whole file starts with FileHead or
 * Head, and the blocks or records follow. Old6Writer chooses its fields by ver, while OldestWriter
 * has a fixed layout per record type with gaps filled by Skip. Neither class checks the order or
 * completeness of the calls.
 */
#pragma once
// Builds design files of the two older generations byte by byte, field by
// field, as their readers expect them: previous-generation records, lists
// and whole files for any version, and oldest files record by record.
#include "CodePage949.h"
#include "DgnObjectList.h"
#include "DgnPrimitives.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>
#include <utility>

// Writes previous-generation fields by name.
class Old6Writer {
public:
    explicit Old6Writer(int version)
        : ver(version)
    {
        b.open(QIODevice::WriteOnly);
    }
    // Read afresh by each version-dependent method, so changing it between calls would mix two
    // layouts in one buffer.
    int ver;
    QBuffer b;
    // The returned array keeps its contents when more is written later, so it can be taken halfway
    // through.
    QByteArray Bytes() const { return b.data(); }
    qint64 Pos() const { return b.pos(); }
    void Tag(int t) { WriteByte(b, static_cast<uint8_t>(t)); }
    void Word(int w) { WriteUInt16(b, static_cast<uint16_t>(w)); }
    void Ansi(const QString &s) { WriteDgnAnsiString(b, s); }
    void Font(const QString &name, int size, TColor color, uint8_t style)
    {
        Ansi(name);
        WriteByte(b, static_cast<uint8_t>(size));
        WriteColor(b, color);
        WriteByte(b, style);
    }
    void Header(long double left, long double top, int group = 0, int id = 7, bool lock = true, int layer = 10005)
    {
        WriteExtended(b, left);
        WriteExtended(b, top);
        WriteExtended(b, 30);
        WriteExtended(b, 8);
        WriteBrushRecord(b, {0x112233, 1});
        WritePenRecord(b, {0x445566, 2, 0.3L});
        WriteBool(b, false);
        WriteInt32(b, group);
        // The header grows in two steps: 142 ends at the group, 143 adds the number and the lock,
        // and 200 adds the layer as well.
        if (ver >= 143) {
            WriteInt32(b, id);
            WriteBool(b, lock);
        }
        if (ver >= 200)
            WriteInt32(b, layer);
    }
    void TextSettings(bool autoSize = true)
    {
        WriteBool(b, autoSize);
        WriteBool(b, true);  // word wrap
        WriteByte(b, 2);     // centre
        WriteBool(b, false); // opaque
        WriteColor(b, 0x00FFFF);
        WriteByte(b, 1); // layout centre
    }
    void Wrapping()
    {
        // Below 220 not even a zero is written, so in LabelRecord the font follows the text
        // settings directly.
        if (ver >= 220) {
            WriteByte(b, 1);
            WriteInt32(b, 4);
            WriteExtended(b, 1.5L);
        }
    }
    // Starts at the header and writes no tag, as do BarcodeRecord and RectRecord; where a tag
    // belongs in front, the caller writes it with Tag first.
    void LabelRecord(const QString &caption, long double left = 2, long double top = 3, int group = 0)
    {
        Header(left, top, group);
        Ansi(caption);
        TextSettings();
        Wrapping();
        Font(QStringLiteral("굴림"), 12, 0x0000FF, 1);
    }
    void BarcodeRecord(const QString &code)
    {
        Header(4, 5);
        WriteByte(b, 0); // fixed content
        Ansi(QString());
        WriteByte(b, 7); // Code 128
        Ansi(code);
        WriteBool(b, true);
        WriteBool(b, false);
        WriteColor(b, 0xFFFFFF);
        WriteColor(b, 0);
        Font(QStringLiteral("Arial"), 9, 0, 0);
        // The tail is all or nothing: 109 ends the record at the font, 110 has all seven fields.
        if (ver >= 110) {
            WriteExtended(b, 5);
            WriteExtended(b, 50);
            WriteExtended(b, 5);
            Ansi(QStringLiteral("P"));
            Ansi(QStringLiteral("S"));
            WriteInt32(b, 6);
            WriteBool(b, true);
        }
    }
    void RectRecord(long double left, long double top, int group = 0)
    {
        Header(left, top, group);
        WriteExtended(b, 1);
        WriteExtended(b, 1);
    }
    // An empty list still writes the tag and a zero count. Passing another tag puts the same body
    // under a different block type.
    void GroupBlock(const QVector<std::pair<int, int>> &entries, int tag = otGroupInfo)
    {
        Tag(tag);
        WriteInt32(b, static_cast<int32_t>(entries.size()));
        for (const auto &e : entries) {
            WriteInt32(b, e.first);
            WriteInt32(b, e.second);
        }
    }
    // The sheet record of this generation; fields the version lacks are left out.
    void Sheet(const TSheetRecord &r)
    {
        const TXQSheetInfo &s = r.SheetInfo;
        Ansi(r.CompName);
        Ansi(r.TypeName);
        Ansi(r.CodeName);
        Ansi(s.LabelDescription);
        WriteByte(b, s.LabelStyle);
        if (ver >= 150)
            Ansi(s.LabelGubun);
        Ansi(s.SheetCode);
        for (long double v : {s.SheetWidth, s.SheetHeight, s.RoundWidth, s.RoundHeight})
            WriteExtended(b, v);
        WriteColor(b, s.SheetColor);
        WriteColor(b, s.LabelColor);
        WriteInt32(b, s.LabelRows);
        WriteInt32(b, s.LabelCols);
        for (long double v : {s.LeftMargin, s.TopMargin, s.RightMargin, s.BottomMargin, s.DistRows, s.DistCols})
            WriteExtended(b, v);
        Ansi(s.ImagePath);
        WriteByte(b, s.HoleStyle);
        for (long double v : {s.HoleLeft, s.HoleTop, s.HoleWidth, s.HoleHeight, s.HoleRoundWidth, s.HoleRoundHeight})
            WriteExtended(b, v);
        // These three fields come in earlier than LabelGubun above, so a version 140 sheet has
        // them but lacks that one.
        if (ver >= 130) {
            WriteExtended(b, s.ClipAdjustX);
            WriteExtended(b, s.ClipAdjustY);
            Ansi(s.ProtectCode);
        }
        WriteByte(b, r.PrinterOrientation);
        Ansi(r.Binding.CurrentDataMode);
        Ansi(r.Binding.CurrentMDBFile);
        WriteInt32(b, r.Binding.CurrentSelectMode);
        WriteInt32(b, r.Binding.CurrentGroupID);
        Ansi(r.Binding.CurrentIndexField);
    }
    // The head of a whole file up to its sheet record: header text, gap,
    // version word (none below 100) and type byte (from 200).
    void FileHead(int type, const char *text = "LUMITRA PLAKATO 6 DESIGN FILE")
    {
        QByteArray h(text);
        // The default text has 29 characters and gets 17 spaces. A text longer than 46 is not cut
        // and would push every later field along.
        h.append(QByteArray(46 - h.size(), ' '));
        WriteBytes(b, h);
        WriteBytes(b, QByteArray(2, '\0'));
        if (ver >= 100)
            Word(ver);
        if (ver >= 200)
            WriteByte(b, static_cast<uint8_t>(type));
    }
    // A label block: number, size, the list.
    void LabelBlock(int label, const QByteArray &list)
    {
        WriteInt32(b, label);
        // The size precedes the list, so the list must come as finished bytes, for example from a
        // second Old6Writer. The block records no version, so that writer needs the same ver as
        // this one.
        WriteInt32(b, static_cast<int32_t>(list.size()));
        WriteBytes(b, list);
    }
};

// Writes oldest-generation files: header, sheet header, then records.
class OldestWriter {
public:
    QBuffer b;
    OldestWriter() { b.open(QIODevice::WriteOnly); }
    QByteArray Bytes() const { return b.data(); }
    void I(int32_t v) { WriteInt32(b, v); }
    void Skip(int n, char fill = '\0') { WriteBytes(b, QByteArray(n, fill)); }
    // Writes three bytes, low byte first: 0x123456 becomes 56 34 12. There is no fourth byte, so
    // callers add their own filler or flag after it.
    void Color(TColor c)
    {
        WriteByte(b, c & 0xFF);
        WriteByte(b, (c >> 8) & 0xFF);
        WriteByte(b, (c >> 16) & 0xFF);
    }
    void String(const QString &s)
    {
        const QByteArray t = EncodeCp949(s);
        // The stored length counts the closing zero: "LP-3x7" is stored as 7 and an empty string
        // as 1. Text and the field records store the bare length instead.
        I(static_cast<int32_t>(t.size() + 1));
        WriteBytes(b, t);
        WriteByte(b, 0);
    }
    void Fixed(const QString &s, int n)
    {
        QByteArray t = EncodeCp949(s);
        // Short text is padded with zeros. Text of n bytes or more gets no padding and is cut to n
        // below, so it ends without a closing zero.
        t.append(QByteArray(n - t.size(), '\0'));
        WriteBytes(b, t.left(n));
    }
    // 60 bytes: height, three skipped, weight, italic, underline, strike-out,
    // five skipped, the face name.
    void Font(int32_t height, int32_t weight = 400, bool italic = false, bool underline = false, bool strike = false,
              const QString &face = QStringLiteral("굴림"))
    {
        I(height);
        Skip(12);
        I(weight);
        WriteByte(b, italic ? 1 : 0);
        WriteByte(b, underline ? 1 : 0);
        WriteByte(b, strike ? 1 : 0);
        Skip(5);
        Fixed(face, 32);
    }
    // The defaults describe a complete sheet, so a test sets just the fields it is about. The mdb
    // name reaches the file only when merge is set.
    struct Sheet {
        bool merge = false;
        QString mdb = QStringLiteral("주소록.mdb");
        QString type = QStringLiteral("주소 라벨");
        QString code = QStringLiteral("LP-3x7");
        int32_t across = 3, down = 7;
        int32_t w = 600, h = 380;
        int32_t left = 50, top = 100;
        int32_t gapAcross = 25, gapDown = 0;
        int32_t radius = 20;
        int32_t red = 0x1FF, green = 0x80, blue = 0x40; // only the low bytes count
        int32_t hole = 30, holeRadius = 10;
        QString description = QStringLiteral("설명");
        int32_t landscape = 0;
    };
    void Head(const Sheet &s, const char *text = "LumitraPlakato 5.0 Design File")
    {
        QByteArray h(text);
        h.append(QByteArray(37 - h.size(), '\0'));
        WriteBytes(b, h);
        I(s.merge ? 1 : 0);
        if (s.merge) {
            String(s.mdb);
            String(QStringLiteral("ignored"));
            Skip(5);
        }
        String(s.type);
        String(s.code);
        // Seventeen whole int32 values. The colour parts go out uncut, unlike in Color, so red
        // 0x1FF really puts a stray bit above its low byte FF.
        for (int32_t v : {s.across, s.down, s.w, s.h, s.left, s.top, s.gapAcross, s.gapDown, s.radius, s.red, s.green,
                          s.blue, s.hole, 0, 0, 0, s.holeRadius})
            I(v);
        String(s.description);
        I(s.landscape);
        I(0);
        I(0);
    }
    // The head gives a type but no record length, so a body that is one byte too long or short
    // shifts everything after it.
    void RecordHead(int32_t l, int32_t t, int32_t r, int32_t bottom, int32_t type)
    {
        for (int32_t v : {l, t, r, bottom, type})
            I(v);
    }
    void Text(QRect r, const QString &text, TColor color = 0x0000FF, int32_t height = -16, int32_t weight = 700,
              int32_t align = 16, bool transparent = true)
    {
        // QRect counts its last pixel as inside: QRect(10, 20, 100, 50) is written as 10, 20, 109,
        // 69, not 110 and 70.
        RecordHead(r.left(), r.top(), r.right(), r.bottom(), 2);
        Color(color);
        Skip(5);
        const QByteArray t = EncodeCp949(text);
        I(static_cast<int32_t>(t.size()));
        Font(height, weight);
        Color(0x00FF00);
        WriteByte(b, transparent ? 0x80 : 0);
        Skip(8);
        I(align);
        Skip(8);
        // Empty text leaves out the closing zero too, so the record ends at the skipped bytes
        // above.
        if (!t.isEmpty()) {
            WriteBytes(b, t);
            WriteByte(b, 0);
        }
    }
    // The 104 bytes that field and fixed barcodes share; the callers write what stands before and
    // after.
    void BarcodeMiddle(int32_t code, const QString &value, bool hide)
    {
        I(code);
        Skip(12);
        I(hide ? 1 : 0);
        Skip(24);
        Color(0x000080);
        Skip(1);
        Color(0xFFFFF0);
        Skip(5);
        Fixed(value, 48);
    }
    void FieldBarcode(QRect r, int32_t code, const QString &field, const QString &value = QStringLiteral("1234"))
    {
        RecordHead(r.left(), r.top(), r.right(), r.bottom(), 1);
        Color(0x123456);
        Skip(9);
        const QByteArray name = EncodeCp949(field);
        I(static_cast<int32_t>(name.size()));
        I(1);
        Font(-12);
        BarcodeMiddle(code, value, false);
        // Brings the part after the font to 104 + 116 = 220 bytes, the same as in FieldText, so
        // the name starts at the same offset in both.
        Skip(116);
        WriteBytes(b, name);
        WriteByte(b, 0);
    }
    void FieldText(QRect r, const QString &field, int32_t align = 11)
    {
        RecordHead(r.left(), r.top(), r.right(), r.bottom(), 1);
        Color(0x123456);
        Skip(9);
        const QByteArray name = EncodeCp949(field);
        I(static_cast<int32_t>(name.size()));
        // Both field records have type 1; this 0, against the 1 in FieldBarcode, tells text from
        // barcode.
        I(0);
        Font(-13, 400, true);
        Skip(192);
        Color(0xABCDEF);
        WriteByte(b, 0);
        Skip(8);
        I(align);
        Skip(12);
        WriteBytes(b, name);
        WriteByte(b, 0);
    }
    void FixedBarcode(QRect r, int32_t code, const QString &value, int32_t trailing = 3)
    {
        RecordHead(r.left(), r.top(), r.right(), r.bottom(), 3);
        Skip(8);
        // The number announces the bytes at the record's end, where one more is written: 3 here
        // means 4 zeros there.
        I(trailing);
        Font(-12);
        Color(0xEEEEEE);
        Skip(1);
        BarcodeMiddle(code, value, true);
        Skip(96);
        Skip(trailing + 1);
    }
    void Poly(const QVector<QPoint> &points, bool closed, TColor color = 0xFF0000, int32_t width = 5,
              std::optional<int32_t> count = std::nullopt)
    {
        RecordHead(0, 0, 0, 0, closed ? 9 : 4);
        Color(color);
        Skip(5);
        // A given count replaces the true one without changing the points written, so a test can
        // store 5 and supply 3.
        I(count.value_or(static_cast<int32_t>(points.size())));
        I(width);
        if (closed)
            Skip(8);
        for (const QPoint &p : points) {
            I(p.x());
            I(p.y());
        }
    }
    void Curve(int32_t n, std::optional<int32_t> stored = std::nullopt)
    {
        RecordHead(0, 0, 0, 0, 5);
        Skip(8);
        I(stored.value_or(n));
        // Eight zero bytes for each of the n points plus four at the end, so n = 4 gives 36. The
        // stored count does not affect this.
        Skip(8 * n + 4);
    }
    void Shape(int type, QRect r, TColor pen = 0x0000FF, int32_t penWidth = 3, TColor brush = 0x00FF00,
               uint8_t flag = 0, int32_t hatch = 0)
    {
        RecordHead(r.left(), r.top(), r.right(), r.bottom(), type);
        Color(pen);
        Skip(1);
        I(penWidth);
        Color(brush);
        // Fills the byte after the three of the brush colour, where the pen colour has a skipped
        // one.
        WriteByte(b, flag);
        I(hatch);
        // Type 7 alone carries two more values; other types end at the hatch.
        if (type == 7) {
            I(40);
            I(60);
        }
    }
    void Picture(QRect r, char kind, const QByteArray &data)
    {
        RecordHead(r.left(), r.top(), r.right(), r.bottom(), 10);
        Skip(4);
        WriteByte(b, static_cast<uint8_t>(kind));
        Skip(1);
        WriteByte(b, 1);
        Skip(5);
        // Counts the data alone, which follows after four skipped bytes and has no closing zero.
        I(static_cast<int32_t>(data.size()));
        Skip(4);
        WriteBytes(b, data);
    }
    // Writes the number and no member records; the test adds those with calls of its own.
    void Group(int32_t count)
    {
        RecordHead(0, 0, 0, 0, 99);
        Skip(8);
        I(count);
    }
    // A head without a body: the next record starts right after its 20 bytes.
    void Unknown(int32_t type) { RecordHead(0, 0, 10, 10, type); }
};
