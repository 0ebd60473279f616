#include "XQPStream.h"

#include "BinaryStream.h"
#include "XQPCanvas.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QImageWriter>
#include <QStringList>
#include <map>
#include <string>

namespace {

// Reads of texts and pictures stop at this size on streams that cannot say
// how much they hold.
constexpr qint64 kUnknownLimit = 64 * 1024 * 1024;

qint64 Left(QIODevice &s)
{
    const qint64 n = BytesLeft(s);
    return n < 0 ? kUnknownLimit : n;
}

TBrushStyle BrushStyleOf(int v)
{
    return v >= bsSolid && v <= bsDiagCross ? static_cast<TBrushStyle>(v) : bsSolid;
}

TPenStyle PenStyleOf(int v)
{
    return v >= psSolid && v <= psAlternate ? static_cast<TPenStyle>(v) : psSolid;
}

template <class E>
E EnumOf(int v, int last, E fallback)
{
    return v >= 0 && v <= last ? static_cast<E>(v) : fallback;
}

} // namespace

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

QString StreamReadStr(QIODevice &s)
{
    const int32_t n = ReadInt32(s);
    if (n < 0 || static_cast<qint64>(n) * 2 > Left(s))
        throw TXQPFileError(QStringLiteral("A text of %1 characters does not fit in what is left of the file.").arg(n));
    const QByteArray bytes = ReadBytes(s, static_cast<qint64>(n) * 2);
    QString text(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        text[i] = QChar(static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                              (static_cast<uint8_t>(bytes[2 * i + 1]) << 8)));
    return text;
}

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
    p.Width = ReadInt32(s);
    return p;
}

void StreamWritePen(QIODevice &s, const TXQPPen &v)
{
    WriteInt32(s, static_cast<int32_t>(v.Color));
    WriteByte(s, v.Style);
    WriteInt32(s, v.Width);
}

TXQPFont StreamReadFont(QIODevice &s)
{
    TXQPFont f;
    f.Name = StreamReadStr(s);
    f.Size = ReadInt32(s);
    f.Color = static_cast<TColor>(ReadInt32(s));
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

QByteArray StreamReadBitmap(QIODevice &s)
{
    QByteArray head = ReadBytes(s, 14);
    if (head[0] != 'B' || head[1] != 'M')
        throw TXQPFileError(QStringLiteral("A bitmap was expected here."));
    const uint32_t size = static_cast<uint8_t>(head[2]) | (static_cast<uint8_t>(head[3]) << 8) |
                          (static_cast<uint8_t>(head[4]) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(head[5])) << 24);
    if (size < 14 || static_cast<qint64>(size) - 14 > Left(s))
        throw TXQPFileError(QStringLiteral("A bitmap of %1 bytes does not fit in what is left of the file.").arg(size));
    return head + ReadBytes(s, static_cast<qint64>(size) - 14);
}

int ReadCount(QIODevice &s, int itemSize)
{
    const int32_t n = ReadInt32(s);
    if (n < 0 || static_cast<qint64>(n) * itemSize > Left(s))
        throw TXQPFileError(QStringLiteral("A count of %1 does not fit in what is left of the file.").arg(n));
    return n;
}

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

QString PointsToText(const PointArray &points)
{
    QStringList items;
    items.reserve(points.size() * 2);
    for (const TPoint &p : points)
        items << QString::number(p.x()) << QString::number(p.y());
    return items.join(u',');
}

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
    f.Size = FindIntValue("30.01");
    f.Style = FontStyleFromText(FindStrValue("30.02"));
    f.Color = static_cast<TColor>(FindIntValue("30.03"));
    return f;
}

TXQPPen TXQPExtValueList::GeTXQPPen() const
{
    TXQPPen p;
    p.Color = static_cast<TColor>(FindIntValue("40.00"));
    p.Style = PenStyleOf(FindIntValue("40.01"));
    p.Width = FindIntValue("40.02");
    return p;
}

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

void TXQPExtValueList::SaveToStream(QIODevice &AStream)
{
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
    Clear();
    WriteInt32(AStream, static_cast<int32_t>(block.size()));
    WriteBytes(AStream, block);
}

void TXQPExtValueList::LoadFromStream(QIODevice &AStream)
{
    Clear();
    const int32_t L = ReadInt32(AStream);
    if (L < 0 || L > Left(AStream))
        throw TXQPFileError(QStringLiteral("A value block of %1 bytes does not fit in what is left of the file.").arg(L));
    QByteArray block = ReadBytes(AStream, L);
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

// Keys 70.00 and up hold what the old reader has no keys for (word art,
// arrows, gradients, tables, postal bars, text layout, pen widths in
// millimetres, shape types and clips); readers that do not know them skip them.
void AddClip(TXQPExtValueList &v, const TXQPClipInfo &c, bool outer)
{
    if (c.ClipType == ctNone)
        return;
    static const char *const outerKeys[] = {"73.00", "73.01", "73.02", "73.03", "73.04", "73.05", "73.06"};
    static const char *const innerKeys[] = {"74.00", "74.01", "74.02", "74.03", "74.04", "74.05", "74.06"};
    const char *const *k = outer ? outerKeys : innerKeys;
    v.AddIntVal(k[0], c.ClipType);
    v.AddExtVal(k[1], c.X1);
    v.AddExtVal(k[2], c.Y1);
    v.AddExtVal(k[3], c.X2);
    v.AddExtVal(k[4], c.Y2);
    v.AddExtVal(k[5], c.X3);
    v.AddExtVal(k[6], c.Y3);
}

TXQPClipInfo GetClip(const TXQPExtValueList &v, bool outer)
{
    static const char *const outerKeys[] = {"73.00", "73.01", "73.02", "73.03", "73.04", "73.05", "73.06"};
    static const char *const innerKeys[] = {"74.00", "74.01", "74.02", "74.03", "74.04", "74.05", "74.06"};
    const char *const *k = outer ? outerKeys : innerKeys;
    TXQPClipInfo c;
    if (!v.HasIntValue(k[0]))
        return c;
    c.ClipType = EnumOf<TXQPClipType>(v.FindIntValue(k[0]), ctNone, ctNone);
    c.X1 = v.FindExtValue(k[1]);
    c.Y1 = v.FindExtValue(k[2]);
    c.X2 = v.FindExtValue(k[3]);
    c.Y2 = v.FindExtValue(k[4]);
    c.X3 = v.FindExtValue(k[5]);
    c.Y3 = v.FindExtValue(k[6]);
    return c;
}

QString LinesToText(const TXQPTableList &t, bool rows)
{
    QStringList out;
    const int n = rows ? t.RowCount() : t.ColCount();
    for (int i = 0; i < n; ++i) {
        const TTableLineInfo &l = rows ? *t.RowInfos(i) : *t.ColInfos(i);
        const ExtendedBytes size = ExtendedToBytes(l.Size);
        out << QStringLiteral("%1:%2:%3:%4")
                   .arg(l.Fixed ? 1 : 0)
                   .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(size.data()), 10).toHex()))
                   .arg(l.Transparent ? 1 : 0)
                   .arg(static_cast<uint32_t>(l.Color));
    }
    return out.join(u';');
}

void TextToLines(const QString &text, TXQPTableList &t, bool rows)
{
    const QStringList items = text.isEmpty() ? QStringList() : text.split(u';');
    const int n = rows ? t.RowCount() : t.ColCount();
    for (int i = 0; i < n && i < items.size(); ++i) {
        const QStringList f = items[i].split(u':');
        if (f.size() != 4)
            continue;
        TTableLineInfo &l = rows ? *t.RowInfos(i) : *t.ColInfos(i);
        l.Fixed = f[0] == QLatin1String("1");
        const QByteArray raw = QByteArray::fromHex(f[1].toLatin1());
        if (raw.size() == 10)
            l.Size = ExtendedFromBytes(reinterpret_cast<const uint8_t *>(raw.constData()));
        l.Transparent = f[2] == QLatin1String("1");
        l.Color = static_cast<TColor>(f[3].toUInt());
    }
}

void AddBase(TXQPExtValueList &v, const TXQPBaseObject &o)
{
    v.AddIntVal("10.00", 10);
    v.AddIntVal("10.01", o.FShapeID);
    v.AddIntVal("10.02", o.FPreviewPage);
    v.AddIntVal("10.03", o.FX);
    v.AddIntVal("10.04", o.FY);
}

void AddTextExtras(TXQPExtValueList &v, const TXQPTextObject &t)
{
    v.AddIntVal("71.01", t.FWordWrapGubun ? 1 : 0);
    v.AddIntVal("71.02", t.FWordWrapBase);
    v.AddExtVal("71.03", t.FRowDist);
    v.AddIntVal("71.04", t.FExPFontStyle);
}

void GetTextExtras(const TXQPExtValueList &v, TXQPTextObject &t)
{
    if (!v.HasIntValue("71.02"))
        return;
    t.FWordWrapGubun = v.FindIntValue("71.01") != 0;
    t.FWordWrapBase = v.FindIntValue("71.02");
    t.FRowDist = v.FindExtValue("71.03");
    t.FExPFontStyle = EnumOf<TXQPFontStyle>(v.FindIntValue("71.04"), xqpfsShade, xqpfsNone);
}

QByteArray BitmapBytes(const QImage &img)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, "bmp");
    w.write(img.isNull() ? QImage(1, 1, QImage::Format_RGB32) : img);
    return bytes;
}

} // namespace

void SaveObjectToStream(const TXQPBaseObject &obj, QIODevice &AStream)
{
    TXQPExtValueList v;
    long double penWidth = -1;
    const QImage *raster = nullptr;
    QByteArray metafile;
    bool isPicture = false;

    if (auto *tb = dynamic_cast<const TXQPTextBoxObject *>(&obj)) {
        v.AddIntVal("10.05", tb->FX2);
        v.AddIntVal("10.06", tb->FY2);
        v.AddIntVal("51.00", tb->FAlignment);
        v.AddMcPen(tb->FPen);
        v.AddMcBrush(tb->FBrush);
        v.AddMcFont(tb->FFont);
        v.AddStrVal("50.00", tb->FCaption);
        AddBase(v, obj);
        AddTextExtras(v, *tb);
        v.AddIntVal("71.05", tb->FLayout);
        v.AddIntVal("71.06", tb->FWordBreak ? 1 : 0);
    } else if (auto *wa = dynamic_cast<const TXQPWordArtObject *>(&obj)) {
        v.AddMcBrush(wa->FBrush);
        v.AddMcFont(wa->FFont);
        v.AddStrVal("50.00", wa->FCaption);
        AddBase(v, obj);
        AddTextExtras(v, *wa);
        v.AddIntVal("10.05", wa->FX2);
        v.AddIntVal("10.06", wa->FY2);
        v.AddMcPen(wa->FPen);
        v.AddIntVal("70.01", wa->FWordartType);
        v.AddIntVal("70.02", wa->FAngle);
        v.AddIntVal("70.03", wa->FRotateAngle);
        v.AddIntVal("70.04", wa->FArcDirection);
        v.AddIntVal("70.05", wa->FShowShadow ? 1 : 0);
        v.AddIntVal("70.06", static_cast<int32_t>(wa->FShadowColor));
        v.AddIntVal("70.07", wa->FShadowAngle);
        v.AddExtVal("70.08", wa->FShadowDistance);
        v.AddIntVal("70.09", wa->FShadow3D ? 1 : 0);
        v.AddIntVal("70.10", static_cast<int32_t>(wa->FShadow3DColor));
        v.AddIntVal("70.11", wa->FTotal3DStep);
    } else if (auto *t = dynamic_cast<const TXQPTextObject *>(&obj)) {
        v.AddMcBrush(t->FBrush);
        v.AddMcFont(t->FFont);
        v.AddStrVal("50.00", t->FCaption);
        AddBase(v, obj);
        AddTextExtras(v, *t);
    } else if (auto *l = dynamic_cast<const TXQPLineObject *>(&obj)) {
        v.AddIntVal("10.05", l->FX2);
        v.AddIntVal("10.06", l->FY2);
        v.AddMcPen(l->FPen);
        AddBase(v, obj);
        penWidth = l->FPenWidth;
        if (auto *a = dynamic_cast<const TXQPArrowObject *>(&obj)) {
            v.AddIntVal("75.01", a->FStartArrowStyle);
            v.AddIntVal("75.02", a->FStartArrowSize.AsUnits());
            v.AddIntVal("75.03", a->FEndArrowStyle);
            v.AddIntVal("75.04", a->FEndArrowSize.AsUnits());
            v.AddIntVal("75.05", a->FLineDirection);
        }
    } else if (auto *s = dynamic_cast<const TXQPSimpleShape *>(&obj)) {
        if (auto *cs = dynamic_cast<const TXQPComplexShape *>(&obj)) {
            v.AddIntVal("10.07", cs->FX3);
            v.AddIntVal("10.08", cs->FY3);
            v.AddIntVal("10.09", cs->FX4);
            v.AddIntVal("10.10", cs->FY4);
            v.AddMcBrush(cs->FBrush);
            v.AddMcPen(cs->FPen);
        } else if (auto *rr = dynamic_cast<const TXQPRoundRectShape *>(&obj)) {
            v.AddIntVal("10.07", rr->FX3);
            v.AddIntVal("10.08", rr->FY3);
        }
        v.AddIntVal("10.05", s->FX2);
        v.AddIntVal("10.06", s->FY2);
        v.AddMcBrush(s->FBrush);
        v.AddMcPen(s->FPen);
        AddBase(v, obj);
        penWidth = s->FPenWidth;
        if (auto *g = dynamic_cast<const TXQPGradRectShape *>(&obj)) {
            v.AddIntVal("76.01", static_cast<int32_t>(g->FStartColor));
            v.AddIntVal("76.02", static_cast<int32_t>(g->FEndColor));
            v.AddIntVal("76.03", g->FDirection);
            v.AddIntVal("76.04", g->FPrecision);
            v.AddIntVal("76.05", g->FShowFrame ? 1 : 0);
        } else if (auto *tbl = dynamic_cast<const TXQPTableShape *>(&obj)) {
            v.AddIntVal("77.00", tbl->RowCount());
            v.AddIntVal("77.01", tbl->ColCount());
            v.AddStrVal("77.02", LinesToText(tbl->FTableInfo, true));
            v.AddStrVal("77.03", LinesToText(tbl->FTableInfo, false));
            v.AddIntVal("77.04", tbl->FTableInfo.nChkRowUnit);
            v.AddIntVal("77.05", tbl->FTableInfo.nChkColUnit);
        } else if (auto *z = dynamic_cast<const TXQPZipBarcode *>(&obj)) {
            v.AddStrVal("78.01", z->FZipCode);
            v.AddIntVal("78.02", static_cast<int32_t>(z->FBarColor));
            v.AddIntVal("78.03", static_cast<int32_t>(z->FBackColor));
            v.AddIntVal("78.04", z->FTransparent ? 1 : 0);
        }
    } else if (auto *g = dynamic_cast<const TXQPGraphicObject *>(&obj)) {
        isPicture = true;
        TXQPGraphicType type = g->FType;
        auto *page = dynamic_cast<const TXQPPagePictureObject *>(&obj);
        if (page) {
            type = gtMetafile;
            const QPicture &pic = page->FPicture.Picture();
            metafile = QByteArray(pic.data(), static_cast<qsizetype>(pic.size()));
        } else if (!g->FBitmap.isNull()) {
            type = gtBitmap;
            raster = &g->FBitmap;
        } else if (g->FMetaFile) {
            type = gtMetafile;
            metafile = g->FMetaFile->Bytes();
        } else if (!g->FGif.isNull() || !g->FJpg.isNull()) {
            // A GIF or JPEG travels as the bitmap it draws as.
            type = gtBitmap;
            raster = g->FGif.isNull() ? &g->FJpg : &g->FGif;
        } else if (type != gtMetafile) {
            type = gtBitmap;
        }
        v.AddIntVal("10.05", g->FX2);
        v.AddIntVal("10.06", g->FY2);
        v.AddIntVal("10.50", type);
        AddBase(v, obj);
        if (page) {
            v.AddIntVal("79.01", page->FPicture.Width());
            v.AddIntVal("79.02", page->FPicture.Height());
            v.AddIntVal("79.03", page->FPicture.Ppi());
        }
        if (type != gtMetafile && !raster)
            metafile.clear();
        if (type == gtMetafile)
            raster = nullptr;
        else if (!raster)
            raster = &g->FBitmap;
    } else if (auto *pb = dynamic_cast<const TXQPPolyBaseObject *>(&obj)) {
        v.AddMcBrush(pb->FBrush);
        v.AddMcPen(pb->FPen);
        v.AddIntVal("60.00", static_cast<int32_t>(pb->Points.size()) - 1);
        v.AddStrVal("63.00", PointsToText(pb->Points));
        AddBase(v, obj);
    } else {
        AddBase(v, obj);
    }
    if (obj.FShapeType != 0)
        v.AddIntVal("72.00", obj.FShapeType);
    if (penWidth >= 0)
        v.AddExtVal("72.01", penWidth);
    AddClip(v, obj.OuterClip, true);
    AddClip(v, obj.InnerClip, false);
    v.SaveToStream(AStream);
    if (isPicture) {
        if (raster)
            WriteBytes(AStream, BitmapBytes(*raster));
        else
            StreamWriteMetafile(AStream, metafile);
    }
}

void LoadObjectFromValues(TXQPBaseObject &obj, const TXQPExtValueList &v)
{
    obj.FPreviewPage = v.FindIntValue("10.02");
    obj.FX = v.FindIntValue("10.03");
    obj.FY = v.FindIntValue("10.04");
    obj.FShapeType = v.FindIntValue("72.00");
    obj.OuterClip = GetClip(v, true);
    obj.InnerClip = GetClip(v, false);

    if (auto *t = dynamic_cast<TXQPTextObject *>(&obj)) {
        t->FBrush = v.GeTXQPBrush();
        t->FFont = v.GeTXQPFont();
        t->FCaption = v.FindStrValue("50.00");
        GetTextExtras(v, *t);
        if (auto *tb = dynamic_cast<TXQPTextBoxObject *>(&obj)) {
            tb->FX2 = v.FindIntValue("10.05");
            tb->FY2 = v.FindIntValue("10.06");
            tb->FAlignment = EnumOf<TAlignment>(v.FindIntValue("51.00"), taCenter, taLeftJustify);
            tb->FPen = v.GeTXQPPen();
            if (v.HasIntValue("71.05")) {
                tb->FLayout = EnumOf<TTextLayout>(v.FindIntValue("71.05"), tlBottom, tlTop);
                tb->FWordBreak = v.FindIntValue("71.06") != 0;
            }
        } else if (auto *wa = dynamic_cast<TXQPWordArtObject *>(&obj)) {
            wa->FX2 = v.FindIntValue("10.05");
            wa->FY2 = v.FindIntValue("10.06");
            wa->FPen = v.GeTXQPPen();
            wa->FWordartType = EnumOf<TWordArtType>(v.FindIntValue("70.01"), wtArc, wtLine);
            wa->FAngle = v.FindIntValue("70.02");
            wa->FRotateAngle = v.FindIntValue("70.03");
            wa->FArcDirection = EnumOf<TArcDirection>(v.FindIntValue("70.04"), adCCW, adCW);
            wa->FShowShadow = v.FindIntValue("70.05") != 0;
            wa->FShadowColor = static_cast<TColor>(v.FindIntValue("70.06"));
            wa->FShadowAngle = v.FindIntValue("70.07");
            wa->FShadowDistance = v.FindExtValue("70.08");
            wa->FShadow3D = v.FindIntValue("70.09") != 0;
            wa->FShadow3DColor = static_cast<TColor>(v.FindIntValue("70.10"));
            wa->FTotal3DStep = v.FindIntValue("70.11");
        }
    } else if (auto *l = dynamic_cast<TXQPLineObject *>(&obj)) {
        l->FX2 = v.FindIntValue("10.05");
        l->FY2 = v.FindIntValue("10.06");
        l->FPen = v.GeTXQPPen();
        l->FPenWidth = v.FindExtValue("72.01");
        if (auto *a = dynamic_cast<TXQPArrowObject *>(&obj)) {
            a->FStartArrowStyle = EnumOf<TArrowStyle>(v.FindIntValue("75.01"), asEllipse, asNone);
            a->FStartArrowSize.SetAsUnits(v.FindIntValue("75.02"));
            a->FEndArrowStyle = EnumOf<TArrowStyle>(v.FindIntValue("75.03"), asEllipse, asNone);
            a->FEndArrowSize.SetAsUnits(v.FindIntValue("75.04"));
            a->FLineDirection = EnumOf<TLineDirection>(v.FindIntValue("75.05"), ldNone, ldLTRB);
        }
    } else if (auto *s = dynamic_cast<TXQPSimpleShape *>(&obj)) {
        s->FX2 = v.FindIntValue("10.05");
        s->FY2 = v.FindIntValue("10.06");
        s->FBrush = v.GeTXQPBrush();
        s->FPen = v.GeTXQPPen();
        s->FPenWidth = v.FindExtValue("72.01");
        if (auto *rr = dynamic_cast<TXQPRoundRectShape *>(&obj)) {
            rr->FX3 = v.FindIntValue("10.07");
            rr->FY3 = v.FindIntValue("10.08");
        } else if (auto *cs = dynamic_cast<TXQPComplexShape *>(&obj)) {
            cs->FX3 = v.FindIntValue("10.07");
            cs->FY3 = v.FindIntValue("10.08");
            cs->FX4 = v.FindIntValue("10.09");
            cs->FY4 = v.FindIntValue("10.10");
        } else if (auto *g = dynamic_cast<TXQPGradRectShape *>(&obj)) {
            if (v.HasIntValue("76.04")) {
                g->FStartColor = static_cast<TColor>(v.FindIntValue("76.01"));
                g->FEndColor = static_cast<TColor>(v.FindIntValue("76.02"));
                g->FDirection = EnumOf<TGradDirection>(v.FindIntValue("76.03"), gdBottomToTop, gdLeftToRight);
                g->FPrecision = v.FindIntValue("76.04");
                g->FShowFrame = v.FindIntValue("76.05") != 0;
            }
        } else if (auto *tbl = dynamic_cast<TXQPTableShape *>(&obj)) {
            // Counts above what a table can sensibly hold are not taken.
            const int rows = v.FindIntValue("77.00");
            const int cols = v.FindIntValue("77.01");
            if (rows >= 0 && rows <= 10000 && cols >= 0 && cols <= 10000) {
                tbl->SetRowCount(rows);
                tbl->SetColCount(cols);
                TextToLines(v.FindStrValue("77.02"), tbl->FTableInfo, true);
                TextToLines(v.FindStrValue("77.03"), tbl->FTableInfo, false);
            }
            tbl->FTableInfo.nChkRowUnit = v.FindIntValue("77.04");
            tbl->FTableInfo.nChkColUnit = v.FindIntValue("77.05");
        } else if (auto *z = dynamic_cast<TXQPZipBarcode *>(&obj)) {
            z->FZipCode = v.FindStrValue("78.01");
            z->FBarColor = static_cast<TColor>(v.FindIntValue("78.02"));
            z->FBackColor = static_cast<TColor>(v.FindIntValue("78.03"));
            z->FTransparent = v.FindIntValue("78.04") != 0;
        }
    } else if (auto *g = dynamic_cast<TXQPGraphicObject *>(&obj)) {
        g->FX2 = v.FindIntValue("10.05");
        g->FY2 = v.FindIntValue("10.06");
        g->FType = EnumOf<TXQPGraphicType>(v.FindIntValue("10.50"), gtJpg, gtBitmap);
    } else if (auto *pb = dynamic_cast<TXQPPolyBaseObject *>(&obj)) {
        pb->FBrush = v.GeTXQPBrush();
        pb->FPen = v.GeTXQPPen();
        TextToPoints(v.FindStrValue("63.00"), pb->Points);
    }
}

std::unique_ptr<TXQPBaseObject> LoadGraphicFromStream(std::unique_ptr<TXQPBaseObject> obj,
                                                      const TXQPExtValueList &v, QIODevice &AStream)
{
    auto *g = dynamic_cast<TXQPGraphicObject *>(obj.get());
    if (!g)
        return obj;
    if (g->FType == gtBitmap) {
        const QByteArray bmp = StreamReadBitmap(AStream);
        g->FBitmap = QImage::fromData(bmp, "BMP");
        return obj;
    }
    const QByteArray bytes = StreamReadMetafile(AStream);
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
        const int w = v.FindIntValue("79.01");
        const int h = v.FindIntValue("79.02");
        const int ppi = v.FindIntValue("79.03");
        page->FPicture.Picture().setData(bytes.constData(), static_cast<uint>(bytes.size()));
        page->FPicture.SetSize(w, h, ppi > 0 ? ppi : 96);
        return page;
    }
    g->FType = gtMetafile;
    g->FMetaFile = bytes.isEmpty() ? nullptr : std::make_unique<TXQPMetafile>(bytes);
    return obj;
}

void LoadObjectOld(TXQPBaseObject &obj, QIODevice &s, long double version)
{
    auto box = [&s](int &x, int &y, int &x2, int &y2) {
        x = ReadInt32(s);
        y = ReadInt32(s);
        x2 = ReadInt32(s);
        y2 = ReadInt32(s);
    };
    auto points = [&s](PointArray &pts) {
        const int n = ReadCount(s, 8);
        pts.clear();
        pts.reserve(n);
        for (int i = 0; i < n; ++i) {
            const int x = ReadInt32(s);
            pts << TPoint(x, ReadInt32(s));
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
        t->FX = ReadInt32(s);
        t->FY = ReadInt32(s);
        t->FBrush = StreamReadBrush(s);
        t->FFont = StreamReadFont(s);
        t->FCaption = StreamReadStr(s);
        t->FPreviewPage = version >= ExtendedFromBytes(Key("2.09").data()) ? ReadInt32(s) : 1;
    } else if (auto *l = dynamic_cast<TXQPLineObject *>(&obj)) {
        box(l->FX, l->FY, l->FX2, l->FY2);
        l->FPen = StreamReadPen(s);
    } else if (auto *cs = dynamic_cast<TXQPComplexShape *>(&obj)) {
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
        const uint8_t kind = ReadByte(s);
        if (kind == gtBitmap) {
            g->FType = gtBitmap;
            g->FBitmap = QImage::fromData(StreamReadBitmap(s), "BMP");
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
        points(pl->Points);
        pl->FPen = StreamReadPen(s);
    }
}
