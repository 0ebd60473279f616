/*
 * Turns the graphics of a design page into a binary list of tagged records and back. A registry
 * pairs each record tag with functions that move a graphic's own fields to and from a record body,
 * while ObjectToRecord and RecordToObject handle the shared header around it. A list is a 16-bit
 * version word, then one tag byte and record per object, then group blocks. Record bytes can be
 * kept on the object itself, so repeated saves and comparisons need not rebuild them. The readers
 * work on a copy of the read context, and LoadObject finishes reading and checking before it
 * changes the page.
 */
#include "DgnObjectList.h"
#include "BytesCompare.h"
#include "DesignFileHead.h"
#include "DesignReadWait.h"

#include "XQDObjectFactory.h"
#include "XQDGradRect.h"
#include "XQDLine.h"
#include "XQDShapes.h"
#include "XQDTable.h"
#include "XQZipBarcode.h"

#include <QBuffer>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <optional>

// ---------------------------------------------------------------- registry

void TDgnRecordRegistry::Register(TRecordAdapter adapter)
{
    // A second registration for a tag replaces the first in its place, so the registry holds at
    // most one adapter per tag and the later call wins.
    for (TRecordAdapter &a : FAdapters)
        if (a.Tag == adapter.Tag) {
            a = std::move(adapter);
            return;
        }
    FAdapters.push_back(std::move(adapter));
}

// The pointer refers to the registry's own element, so a later Register can change or move what it
// points to. Null means that no adapter has this tag.
const TRecordAdapter *TDgnRecordRegistry::Find(int tag) const
{
    for (const TRecordAdapter &a : FAdapters)
        if (a.Tag == tag)
            return &a;
    return nullptr;
}

// Each entry holds the tag, the function that fills a body from an object, the one that applies a
// body, and an optional creator. An empty creator makes RecordToObject fall back to
// CreateDesignObject. The static casts rely on the tag matching the object's real class, and
// std::get throws if a body of another kind is passed.
void RegisterDesignRecordKinds(TDgnRecordRegistry &registry)
{
    registry.Register({otRect,
                       [](const TXQGraphic &o) -> TRecordBody {
                           const auto &r = static_cast<const TXQRect &>(o);
                           return TRectBody{r.RoundWidth(), r.RoundHeight()};
                       },
                       [](TXQGraphic &o, const TRecordBody &body) {
                           auto &r = static_cast<TXQRect &>(o);
                           const auto &b = std::get<TRectBody>(body);
                           r.SetRoundWidth(b.RoundWidth);
                           r.SetRoundHeight(b.RoundHeight);
                       },
                       {}});
    // An ellipse has nothing beyond the shared header, so its body is empty and applying it does
    // nothing.
    registry.Register({otEllipse, [](const TXQGraphic &) -> TRecordBody { return TNoBody{}; },
                       [](TXQGraphic &, const TRecordBody &) {}, {}});
    registry.Register({otCDDisc,
                       [](const TXQGraphic &o) -> TRecordBody {
                           const auto &c = static_cast<const TXQCDDisc &>(o);
                           TCDDiscBody b;
                           b.CDLeft = c.CDLeft();
                           b.CDTop = c.CDTop();
                           b.CDHeight = c.CDHeight();
                           b.CDWidth = c.CDWidth();
                           b.CDRWidth = c.CDRWidth();
                           b.CDRHeight = c.CDRHeight();
                           b.HoleSize = c.HoleSize();
                           b.CDStyle = c.CDStyle();
                           return b;
                       },
                       [](TXQGraphic &o, const TRecordBody &body) {
                           auto &c = static_cast<TXQCDDisc &>(o);
                           const auto &b = std::get<TCDDiscBody>(body);
                           c.SetCDLeft(b.CDLeft);
                           c.SetCDTop(b.CDTop);
                           c.SetCDHeight(b.CDHeight);
                           c.SetCDWidth(b.CDWidth);
                           c.SetCDRWidth(b.CDRWidth);
                           c.SetCDRHeight(b.CDRHeight);
                           c.SetHoleSize(b.HoleSize);
                           c.SetCDStyle(static_cast<TCDLayout>(b.CDStyle));
                       },
                       {}});
    registry.Register({otLine,
                       [](const TXQGraphic &o) -> TRecordBody {
                           const auto &l = static_cast<const TXQLine &>(o);
                           return TLineBody{l.LineDirection(), l.StartArrowStyle(), l.StartArrowSize(),
                                            l.EndArrowStyle(), l.EndArrowSize()};
                       },
                       [](TXQGraphic &o, const TRecordBody &body) {
                           auto &l = static_cast<TXQLine &>(o);
                           const auto &b = std::get<TLineBody>(body);
                           l.SetLineDirection(static_cast<TLineDirection>(b.LineDirection));
                           l.SetStartArrowStyle(static_cast<TArrowStyle>(b.StartArrowStyle));
                           l.SetStartArrowSize(b.StartArrowSize);
                           l.SetEndArrowStyle(static_cast<TArrowStyle>(b.EndArrowStyle));
                           l.SetEndArrowSize(b.EndArrowSize);
                       },
                       {}});
    registry.Register({otGradRect,
                       [](const TXQGraphic &o) -> TRecordBody {
                           const auto &g = static_cast<const TXQGradRect &>(o);
                           return TGradRectBody{g.StartColor(), g.EndColor(), g.Direction(), g.Precision(),
                                                g.ShowFrame()};
                       },
                       [](TXQGraphic &o, const TRecordBody &body) {
                           auto &g = static_cast<TXQGradRect &>(o);
                           const auto &b = std::get<TGradRectBody>(body);
                           g.SetStartColor(b.StartColor);
                           g.SetEndColor(b.EndColor);
                           g.SetDirection(static_cast<TGradDirection>(b.Direction));
                           g.SetPrecision(b.Precision);
                           g.SetShowFrame(b.ShowFrame);
                       },
                       {}});
    registry.Register({otTable,
                       [](const TXQGraphic &o) -> TRecordBody {
                           const auto &t = static_cast<const TXQTable &>(o);
                           TTableBody b;
                           auto line = [](const TTableLineInfo &i) {
                               return TTableLineRecord{i.Fixed, i.Size, i.Transparent, i.Color};
                           };
                           for (int i = 0; i < t.RowCount(); ++i)
                               b.Rows.append(line(*t.TableInfo().RowInfo(i)));
                           for (int i = 0; i < t.ColCount(); ++i)
                               b.Cols.append(line(*t.TableInfo().ColInfo(i)));
                           return b;
                       },
                       [](TXQGraphic &o, const TRecordBody &body) {
                           auto &t = static_cast<TXQTable &>(o);
                           const auto &b = std::get<TTableBody>(body);
                           // Both counts are set before the loops below, which ask the table for a
                           // line's info by index and so need those rows and columns to exist.
                           t.SetRowCount(static_cast<int>(b.Rows.size()));
                           t.SetColCount(static_cast<int>(b.Cols.size()));
                           auto store = [](TTableLineInfo &i, const TTableLineRecord &r) {
                               i.Fixed = r.Fixed;
                               i.Size = r.Size;
                               i.Transparent = r.Transparent;
                               i.Color = r.Color;
                           };
                           for (int i = 0; i < t.RowCount(); ++i)
                               store(*t.TableInfo().RowInfo(i), b.Rows[i]);
                           for (int i = 0; i < t.ColCount(); ++i)
                               store(*t.TableInfo().ColInfo(i), b.Cols[i]);
                       },
                       {}});
    registry.Register({otZipBarcode,
                       [](const TXQGraphic &o) -> TRecordBody {
                           const auto &z = static_cast<const TXQZipBarcode &>(o);
                           return TZipBarcodeBody{z.DataGubun(), z.DataField(),  z.StoredCode(),
                                                  z.Transparent(), z.BackColor(), z.BarColor()};
                       },
                       [](TXQGraphic &o, const TRecordBody &body) {
                           auto &z = static_cast<TXQZipBarcode &>(o);
                           const auto &b = std::get<TZipBarcodeBody>(body);
                           // Postal codes are typed in or come from a field; nothing counts them.
                           if (b.DataGubun > dgField)
                               throw DesignFileError(QStringLiteral("postal barcode content source %1 is unknown")
                                                         .arg(b.DataGubun),
                                                     -1);
                           // The cast is reached only by values up to dgField. A larger one has
                           // thrown by now, before any setter of this body ran; the -1 given there
                           // means that no stream position is known.
                           z.SetDataGubun(static_cast<TXQDataGubun>(b.DataGubun));
                           z.SetDataField(b.DataField);
                           z.SetStoredCode(b.ZipCode);
                           z.SetTransparent(b.Transparent);
                           z.SetBackColor(b.BackColor);
                           z.SetBarColor(b.BarColor);
                       },
                       [](TXQDesignSurface *surface) -> std::unique_ptr<TXQGraphic> {
                           // This kind brings its own creator because the new object must also be
                           // told its designer surface, before the header and body are applied to
                           // it.
                           auto z = std::make_unique<TXQZipBarcode>(surface);
                           z->SetDesigner(surface);
                           return z;
                       }});
    registry.Register(TextRecordAdapter(otLabel));
    registry.Register(TextRecordAdapter(otVLabel));
    registry.Register(TextRecordAdapter(otMemo));
    registry.Register(TextRecordAdapter(otData));
    registry.Register(FxLabelRecordAdapter());
    registry.Register(WordArtRecordAdapter());
    registry.Register(CustomWordRecordAdapter());
    registry.Register(PictureRecordAdapter(otImage));
    registry.Register(PictureRecordAdapter(otClipArtN));
    registry.Register(BarcodeRecordAdapter());
    registry.Register(Barcode2DRecordAdapter());
    // Registered last, so any tag this call shares with an entry above would replace that entry.
    RegisterRichTextRecordKinds(registry);
}

const TDgnRecordRegistry &DesignRecordRegistry()
{
    // Built once, on the first call, and const from then on, so pointers returned by Find stay
    // good for the rest of the run. The language makes the first call's initialisation
    // thread-safe.
    static const TDgnRecordRegistry registry = [] {
        TDgnRecordRegistry r;
        RegisterDesignRecordKinds(r);
        return r;
    }();
    return registry;
}

// ---------------------------------------------------------------- objects and records

namespace {

// Finds the adapter or throws with the given offset, so callers never handle null. Readers call it
// before a record's bytes are consumed, with the position of its tag; RecordToObject has no
// position and passes -1.
const TRecordAdapter &AdapterFor(int tag, qint64 offset)
{
    const TRecordAdapter *a = DesignRecordRegistry().Find(tag);
    if (!a)
        throw DesignFileError(QStringLiteral("%1 objects cannot be made in this version").arg(RecordKindName(tag)),
                              offset);
    return *a;
}

} // namespace

TObjectRecord ObjectToRecord(const TXQGraphic &obj, TOutlineOrigin origin)
{
    // The lookup goes by the object's own type, which is what makes the downcast inside ToBody
    // valid. A kind with no adapter throws here, before any record exists.
    const TRecordAdapter *a = DesignRecordRegistry().Find(obj.ObjectType());
    if (!a)
        throw std::invalid_argument("no record writer for " + RecordKindName(obj.ObjectType()).toStdString());
    TObjectRecord r;
    r.Tag = obj.ObjectType();
    TObjectHeader &h = r.Header;
    // Positions are stored as offsets from the origin, not as page positions; RecordToObject adds
    // its origin back. The same object therefore makes different records for different origins.
    const TXQGraphic::TStoredOffset at = WrittenOffsets(PlaceOf(obj, origin));
    h.Left = at.Left;
    h.Top = at.Top;
    h.Width = obj.WidthMM();
    h.Height = obj.HeightMM();
    h.Brush = {obj.Brush().Color(), static_cast<uint8_t>(obj.Brush().Style())};
    h.Pen = {obj.Pen().Color(), static_cast<uint8_t>(obj.Pen().Style()), obj.PenWidthMM()};
    h.MatchBrushColor = obj.MatchBrushColor();
    h.GroupID = obj.GroupID();
    h.ObjectID = obj.ObjectID();
    h.Lock = obj.Lock();
    h.Layer = obj.Layer();
    r.Body = a->ToBody(obj);
    return r;
}

namespace {

// Objects being built from records on the window's thread, nested or not.
int gObjectsBeingRead = 0;

// Counts a build for as long as it is in scope, also when the build throws. A count is used and
// not a flag because builds can nest: an inner one goes from 1 to 2 and back to 1, and the outer
// one still shows as running. A copy would count down twice for one count up, so copying is off.
struct TReadingObject {
    TReadingObject() { ++gObjectsBeingRead; }
    ~TReadingObject() { --gObjectsBeingRead; }
    TReadingObject(const TReadingObject &) = delete;
    TReadingObject &operator=(const TReadingObject &) = delete;
};

} // namespace

// True from the start of RecordToObject until it returns or throws, so also while the setters and
// FromBody run on the new object.
bool ObjectsBeingRead()
{
    return gObjectsBeingRead > 0;
}

std::unique_ptr<TXQGraphic> RecordToObject(const TObjectRecord &rec, TOutlineOrigin origin, TXQDesignSurface *surface)
{
    // Must be a named local: a bare temporary would be gone at the end of this statement and the
    // count would drop before the build starts.
    const TReadingObject reading;
    const TRecordAdapter &a = AdapterFor(rec.Tag, -1);
    // The adapter's creator is preferred over the general factory. Either may return null, which
    // is reported in the same way as a kind without an adapter.
    std::unique_ptr<TXQGraphic> obj = a.Create ? a.Create(surface) : CreateDesignObject(rec.Tag, surface);
    if (!obj)
        throw DesignFileError(QStringLiteral("%1 objects cannot be made in this version").arg(RecordKindName(rec.Tag)),
                              -1);
    const TObjectHeader &h = rec.Header;
    // Adds the origin to the stored offsets: with an origin Left of 10 and a stored Left of 2.5,
    // the object's left is set to 12.5.
    obj->SetObjectBounds(origin.Left + h.Left, origin.Top + h.Top, h.Width, h.Height);
    // Keeps the offsets exactly as read, since the bounds hold only their sum with the origin.
    obj->SetStoredOffset(h.Left, h.Top);
    obj->Brush().SetColor(h.Brush.Color);
    obj->Brush().SetStyle(static_cast<TBrushStyle>(h.Brush.Style));
    obj->Pen().SetColor(h.Pen.Color);
    obj->Pen().SetStyle(static_cast<TPenStyle>(h.Pen.Style));
    // In millimetres as stored: through an inch page's unit and back the
    // width could come out a step off.
    obj->SetPenWidthMM(h.Pen.Width);
    obj->SetMatchBrushColor(h.MatchBrushColor);
    obj->SetGroupID(h.GroupID);
    obj->SetObjectID(h.ObjectID);
    obj->SetLock(h.Lock);
    // A stored layer of 0 leaves the object on the layer it was created with.
    if (h.Layer != 0)
        obj->SetLayer(h.Layer);
    // Applied last, so the kind's own setters run on an object that already has its bounds, pen,
    // brush and layer.
    a.FromBody(*obj, rec.Body);
    return obj;
}

// ---------------------------------------------------------------- writers

namespace {

// The object's record with its tag, as a list holds it, from what the object
// keeps or made and kept on it.
const QByteArray &KeptRecordBytes(const TXQGraphic &obj, TOutlineOrigin origin, TRecordUse Use)
{
    // Kept bytes are reused only under TRecordUse::Kept and for the same origin, because the
    // offsets inside a record depend on it. Otherwise the record is made again and replaces the
    // kept one. The returned reference points into the object and lasts only until its kept record
    // is replaced or dropped.
    const std::optional<TXQGraphic::TKeptRecord> &kept = obj.KeptRecord();
    if (Use == TRecordUse::Kept && kept && kept->OriginLeft == origin.Left && kept->OriginTop == origin.Top)
        return kept->Bytes;
    const TObjectRecord r = ObjectToRecord(obj, origin);
    TXQGraphic::TKeptRecord made;
    made.OriginLeft = origin.Left;
    made.OriginTop = origin.Top;
    // Room for a typical small record without regrowing; a larger one still grows as needed.
    made.Bytes.reserve(512);
    {
        // One device for every record: making a device costs more than a
        // small record's bytes.
        thread_local QBuffer buffer;
        struct TOpen {
            // Points the shared buffer at this record's array for the length of the block. The
            // destructor closes it first, because QBuffer ignores setBuffer while open, and then
            // detaches it, so the buffer does not keep a pointer to a dead local array. This also
            // holds when writing throws.
            explicit TOpen(QByteArray &Bytes)
            {
                buffer.setBuffer(&Bytes);
                buffer.open(QIODevice::WriteOnly);
            }
            ~TOpen()
            {
                buffer.close();
                buffer.setBuffer(nullptr);
            }
            TOpen(const TOpen &) = delete;
            TOpen &operator=(const TOpen &) = delete;
        } open(made.Bytes);
        // The tag byte is part of the kept bytes, so they can be copied into a list as they are
        // and match what WriteRecords produces for a fresh record.
        WriteByte(buffer, r.Tag);
        WriteObjectRecord(buffer, r, TDgnWriteContext());
    }
    // The bytes move into the object, and the reference returned next is taken from there, since
    // the local is empty after the move.
    obj.KeepRecord(std::move(made));
    return obj.KeptRecord()->Bytes;
}

} // namespace

// Tells whether an object's kept record still matches the object, by making the record again and
// comparing bytes. An object with nothing kept counts as holding; a mismatch drops the kept
// record, so the next use makes a new one.
bool KeptRecordHolds(const TXQGraphic &obj)
{
    // Taken as a copy, because the call below replaces the object's kept record. A reference would
    // end up comparing the new bytes with themselves.
    const std::optional<TXQGraphic::TKeptRecord> kept = obj.KeptRecord();
    if (!kept)
        return true;
    // Uses the origin the record was kept for, so a difference can only come from the object and
    // not from another place on the page.
    const QByteArray &now = KeptRecordBytes(obj, {kept->OriginLeft, kept->OriginTop}, TRecordUse::Keep);
    if (now != kept->Bytes) {
        obj.DropKeptRecord();
        return false;
    }
    // The bytes kept before stay: a large record is known by them.
    obj.KeepRecord(*kept);
    return true;
}

namespace {

void WriteRecords(QIODevice &out, const QVector<const TXQGraphic *> &objects, TOutlineOrigin origin, TRecordUse Use)
{
    if (Use != TRecordUse::Fresh) {
        // Made (or found) for every object before a byte is written, as below.
        std::vector<const QByteArray *> records;
        records.reserve(objects.size());
        for (const TXQGraphic *o : objects)
            records.push_back(&KeptRecordBytes(*o, origin, Use));
        // A comparing device is handed each record as a whole array and not through the ordinary
        // byte writer. The order of the pieces is the same in both branches.
        if (auto *compare = dynamic_cast<TBytesCompare *>(&out)) {
            for (const QByteArray *r : records)
                compare->WritePiece(*r);
        } else {
            for (const QByteArray *r : records)
                WriteBytes(out, *r);
        }
        return;
    }
    // Every record is made before a byte is written, so a kind that cannot
    // be written leaves no half list behind.
    std::vector<TObjectRecord> records;
    records.reserve(objects.size());
    for (const TXQGraphic *o : objects)
        records.push_back(ObjectToRecord(*o, origin));
    const TDgnWriteContext ctx;
    for (const TObjectRecord &r : records) {
        WriteByte(out, r.Tag);
        WriteObjectRecord(out, r, ctx);
    }
}

// Lists the parented objects that pass the filter, in the content's own order. Saved lists and
// LayerListIs both depend on that order.
QVector<const TXQGraphic *> PageObjects(const TXQDesignContent &content,
                                        const std::function<bool(const TXQGraphic &)> &keep)
{
    QVector<const TXQGraphic *> list;
    list.reserve(content.Count());
    for (int i = 0; i < content.Count(); ++i)
        if (const TXQGraphic *o = content.Item(i); o->Parented() && keep(*o))
            list.append(o);
    return list;
}

} // namespace

// Writes one tag and record, with no version word and no group blocks, so the result is not a
// complete list by itself. No kept record is used or made.
void SaveObject(QIODevice &out, const TXQGraphic &obj, TOutlineOrigin origin, const TDgnWriteContext &ctx)
{
    const TObjectRecord r = ObjectToRecord(obj, origin);
    WriteByte(out, r.Tag);
    WriteObjectRecord(out, r, ctx);
}

// Writes a group and the groups inside it as one block: tag, entry count, then id and parent id
// for each, with the group itself last. A group holding two others has a count of 3 and takes 1 +
// 4 + 3 * 8 = 29 bytes.
void SaveGroupInfo(QIODevice &out, const TGroupInfo &gi)
{
    QVector<TGroupInfo *> groups;
    gi.GetMemberGroups(groups);
    WriteByte(out, otGroupInfo);
    WriteInt32(out, static_cast<int32_t>(groups.size() + 1));
    for (const TGroupInfo *g : groups) {
        WriteInt32(out, g->FGroupID);
        WriteInt32(out, g->FParentGroupID);
    }
    WriteInt32(out, gi.FGroupID);
    WriteInt32(out, gi.FParentGroupID);
}

namespace {

// Whether an object belongs to a layer as SaveLayerToStream takes it.
bool InLayer(const TXQGraphic &o, int Layer)
{
    // Layer 0 takes everything, -2 the layers above 10000, -1 the layers from 1 to 10000, and any
    // other value just that layer. An object on layer 10000 thus belongs to -1, and one on 10001
    // to -2.
    if (Layer == 0)
        return true;
    if (Layer == -2)
        return o.Layer() > 10000;
    if (Layer == -1)
        return o.Layer() >= 1 && o.Layer() <= 10000;
    return o.Layer() == Layer;
}

// The group blocks a layer's list ends with.
void WriteLayerGroups(QIODevice &out, const TXQDesignContent &content, int Layer)
{
    for (int i = 0; i < content.Groups().Count(); ++i) {
        const TGroupInfo *g = content.Groups().Item(i);
        // Inner groups are written inside the block of their outermost group; writing them here
        // too would store them twice.
        if (g->FParentGroupID != 0)
            continue;
        if (Layer == 0) {
            SaveGroupInfo(out, *g);
            continue;
        }
        // Groups wholly inside the layer go with it, so a label's groups
        // survive switching labels and saving.
        QVector<TXQGraphic *> members;
        g->GetMemberObjects(members);
        // The empty test is needed because all_of is true for no members, which would put an empty
        // group into every layer's list. One member outside the layer keeps the whole group out.
        if (!members.isEmpty() && std::all_of(members.begin(), members.end(),
                                              [&](const TXQGraphic *o) { return InLayer(*o, Layer); }))
            SaveGroupInfo(out, *g);
    }
}

} // namespace

void SaveAllObjectToStream(QIODevice &out, const TXQDesignContent &content, TOutlineOrigin origin, TRecordUse Use)
{
    const QVector<const TXQGraphic *> objects = PageObjects(content, [](const TXQGraphic &) { return true; });
    WriteUInt16(out, kCurrentDgnRecordVer);
    WriteRecords(out, objects, origin, Use);
    // Group blocks must follow the records, because LoadObject links a group only to objects
    // placed before its block.
    WriteLayerGroups(out, content, 0);
}

void SaveSelectedObjectToStream(QIODevice &out, const TXQDesignContent &content,
                                const QVector<TGroupInfo::Member> &selection, TOutlineOrigin origin)
{
    QVector<TXQGraphic *> chosen;
    // The order of this walk does not reach the output: the objects go into a set and are then
    // listed in page order.
    for (int i = static_cast<int>(selection.size()) - 1; i >= 0; --i) {
        if (selection[i].group)
            selection[i].group->GetMemberObjects(chosen);
        else if (selection[i].obj)
            chosen.append(selection[i].obj);
    }
    // The set also drops duplicates, such as an object selected both by itself and through its
    // group, so each object is written once.
    const QSet<const TXQGraphic *> set(chosen.begin(), chosen.end());
    WriteUInt16(out, kCurrentDgnRecordVer);
    WriteRecords(out, PageObjects(content, [&](const TXQGraphic &o) { return set.contains(&o); }), origin,
                 TRecordUse::Fresh);
    // A selected group may itself lie inside another group. Its block then names a parent that is
    // not in the block, and ReadGroupBlock turns that parent into 0.
    for (const TGroupInfo::Member &m : selection)
        if (m.group)
            SaveGroupInfo(out, *m.group);
}


void SaveLayerToStream(QIODevice &out, const TXQDesignContent &content, int Layer, TOutlineOrigin origin,
                       TRecordUse Use)
{
    if (Layer == 0) {
        SaveAllObjectToStream(out, content, origin, Use);
        return;
    }
    WriteUInt16(out, kCurrentDgnRecordVer);
    WriteRecords(out, PageObjects(content, [Layer](const TXQGraphic &o) { return InLayer(o, Layer); }), origin, Use);
    WriteLayerGroups(out, content, Layer);
}

// Tells whether SaveLayerToStream would write exactly these bytes, without building the list. It
// must visit the same objects in the same order as the writers. It goes by kept records, so an
// object changed since its record was kept is judged by the old bytes unless that record has been
// dropped, as KeptRecordHolds does.
bool LayerListIs(const QByteArray &Expected, const TXQDesignContent &content, int Layer, TOutlineOrigin origin)
{
    const char *expected = Expected.constData();
    const qint64 size = Expected.size();
    const uint16_t version = kCurrentDgnRecordVer;
    // The version word as it lies in the stream, low byte first: 420 would be the bytes A4 01.
    const char word[2] = {static_cast<char>(version & 0xff), static_cast<char>(version >> 8)};
    if (size < 2 || std::memcmp(expected, word, 2) != 0)
        return false;
    qint64 at = 2;
    for (int i = 0; i < content.Count(); ++i) {
        const TXQGraphic &o = *content.Item(i);
        if (!o.Parented() || !InLayer(o, Layer))
            continue;
        const QByteArray &record = KeptRecordBytes(o, origin, TRecordUse::Kept);
        const TXQGraphic::TKeptRecord &kept = *o.KeptRecord();
        const qint64 n = record.size();
        // A record already matched at this position of this same array need not be compared again.
        // FoundIn shares the array's data, so that memory cannot be freed or changed in place
        // while the record holds it, and an equal pointer and size mean equal bytes.
        if (kept.FoundAt != at || kept.FoundIn.constData() != expected || kept.FoundIn.size() != size) {
            // The length is tested first so that memcmp never reads past the end of the expected
            // bytes.
            if (n > size - at || std::memcmp(expected + at, record.constData(), size_t(n)) != 0)
                return false;
            kept.FoundIn = Expected;
            kept.FoundAt = at;
        }
        at += n;
    }
    QByteArray groups;
    if (content.Groups().Count() > 0) {
        QBuffer out(&groups);
        out.open(QIODevice::WriteOnly);
        WriteLayerGroups(out, content, Layer);
    }
    // The remainder must equal the group blocks in length as well as content, so extra bytes at
    // the end make the lists differ.
    return size - at == groups.size() && std::memcmp(expected + at, groups.constData(), size_t(groups.size())) == 0;
}

// ---------------------------------------------------------------- readers

namespace {

// One thing read from a list: a record or a group block.
struct TStagedItem {
    // Null for a group block; LoadObject uses this to tell the two kinds of item apart.
    std::unique_ptr<TXQGraphic> obj;
    QVector<TGroupEntry> groups;
};

// Kinds that go through OldRecordReader in a list of the previous generation. Other kinds in such
// a list are read by ReadObjectRecord like current ones.
bool IsOldGenerationTag(int tag)
{
    switch (tag) {
    case otLabel:
    case otData:
    case otBarcode:
    case otZipBarcode:
    case otWordArt:
    case otFxLabel:
    case otDF:
    case otAutoCD:
    case otCustomWord:
    case otRichLabel:
        return true;
    default:
        return false;
    }
}

struct TListVersion {
    bool old = false;       // records of the previous generation
    bool forced301 = false; // no word; records read as 301
};

// Reads the version word at the start of a list and sets the context's versions from it. An
// unknown word means the list has none: the stream steps back, so the same two bytes are read
// again as the start of the records.
TListVersion ReadVersionWord(TByteReader &in, TDgnReadContext &ctx, const TListReadOptions &o, bool placing)
{
    TListVersion v;
    const qint64 p = in.pos();
    const int before = ctx.DgnRecordVer;
    const uint16_t w = ReadUInt16(in);
    switch (w) {
    case 200:
    case 220:
    case 222:
        // An old word sets only Old6RecordVer; DgnRecordVer keeps the value it came with.
        v.old = true;
        ctx.Old6RecordVer = w;
        break;
    case 303:
    case 400:
    case 410:
    case 420:
        // A newer version already in the context is not lowered unless the list has mixed labels.
        // With 410 before and 303 read, it stays 410 without mixed labels and becomes 303 with
        // them.
        if (!(before > w && !o.HasMixedLabels))
            ctx.DgnRecordVer = w;
        if (placing)
            ctx.Old6RecordVer = w;
        break;
    default:
        if (!in.seek(p))
            throw StreamReadError("stream read error: cannot step back");
        // Without a word, 301 or 302 from the caller stays as it is. Any other version becomes
        // 301, and the flag makes the readers set 301 again before each label.
        if (before != 301 && before != 302) {
            ctx.DgnRecordVer = 301;
            v.forced301 = true;
        }
        break;
    }
    return v;
}

// The kind a record is read as: older lists keep rich labels as labels.
int KindRead(int tag, const TListVersion &v)
{
    return v.old && tag == otRichLabel ? otLabel : tag;
}

std::unique_ptr<TXQGraphic> ReadOneObject(TByteReader &in, TObjectType tag, TDgnReadContext &ctx, const TListVersion &v,
                                          const TListReadOptions &o)
{
    // The tag has already been read, so the record begins one byte back.
    const qint64 at = in.pos() - 1;
    // Refused before its bytes are read: a kind we cannot make is never skipped.
    AdapterFor(KindRead(tag, v), at);
    // Set again for each label, whatever version the context holds by the time that label is
    // reached.
    if (v.forced301 && (tag == otLabel || tag == otRichLabel))
        ctx.DgnRecordVer = 301;
    TObjectRecord rec;
    if (v.old && IsOldGenerationTag(tag)) {
        if (!o.OldRecordReader)
            throw DesignFileError(
                QStringLiteral("%1 records of the previous generation cannot be read yet").arg(RecordKindName(tag)),
                at);
        rec = o.OldRecordReader(in, tag, ctx);
    } else {
        rec = ReadObjectRecord(in, tag, ctx);
    }
    return RecordToObject(rec, o.Origin, o.Surface);
}

qint64 ListEnd(const TByteReader &in, const TDgnReadContext &ctx)
{
    // In a container the last 260 bytes are not part of the list: a stream of 1000 bytes ends its
    // list at 740. For a stream shorter than that the result is negative, and the read loops do
    // not run.
    return ctx.FromContainer ? in.size() - 260 : in.size();
}

// Restores the content's renumbering map however the read ends.
struct TGroupMapScope {
    // The map is cleared on entry and on exit, even after a throw, so group ids of one list never
    // affect the numbers given to the next.
    TXQDesignContent &c;
    explicit TGroupMapScope(TXQDesignContent &content)
        : c(content)
    {
        c.ResetGroupIDMap();
    }
    ~TGroupMapScope() { c.ResetGroupIDMap(); }
};

} // namespace

// Adds to a running total for the list. Exactly kMaxListObjects is still accepted; one more
// throws.
void TListCount::Objects(qint64 n, qint64 at)
{
    FObjects += n;
    if (FObjects > kMaxListObjects)
        throw DesignFileError(ObjectCountPastBoundText(), at);
}

// Group entries have their own total over all blocks of a list, with the same bound as objects.
void TListCount::GroupEntries(qint64 n, qint64 at)
{
    FGroupEntries += n;
    if (FGroupEntries > kMaxListObjects)
        throw DesignFileError(ObjectCountPastBoundText(), at);
}

// Tests the objects already on the page together with those about to join them, which the per-list
// total does not cover.
void TListCount::CheckRoom(qint64 pageObjects, qint64 n)
{
    if (pageObjects + n > kMaxListObjects)
        throw DesignFileError(ObjectCountPastBoundText(), -1);
}

QVector<TGroupEntry> ReadGroupBlock(TByteReader &in, TListCount &count)
{
    const qint64 at = in.pos() - 1;
    // Each entry takes 8 bytes, two 32-bit numbers. The count is also added to the list's total
    // before any memory is reserved for it.
    const int32_t n = ReadCount(in, INT32_MAX / 8, 8, "group entry");
    count.GroupEntries(n, at);
    QVector<TGroupEntry> entries;
    entries.reserve(n);
    // Each group's parent, by id.
    QHash<int32_t, int32_t> parents;
    parents.reserve(n);
    for (int i = 0; i < n; ++i) {
        TGroupEntry e;
        e.id = ReadInt32(in);
        e.parent = ReadInt32(in);
        // 0 stands for "no parent", so it cannot be an id. A repeated id would leave two parents
        // for one group in the lookup below.
        if (e.id == 0 || parents.contains(e.id))
            throw DesignFileError(QStringLiteral("group block holds group id %1 twice or as 0").arg(e.id), at);
        parents.insert(e.id, e.parent);
        entries.append(e);
    }
    // A parent outside the block means no parent; parents inside it must
    // not form a ring, or no group would be outermost.
    for (TGroupEntry &e : entries)
        if (!parents.contains(e.parent))
            e.parent = parents[e.id] = 0;
    // Each chain is walked once: a walk stops at a group already known to
    // reach the outside, and meeting its own path again is a ring.
    QHash<int32_t, int> walked; // 1: on the path being walked, 2: reaches the outside
    // The walk follows the parents map and not the entries, which is why an outside parent is
    // cleared in both. With 5 inside 3 and 3 inside nothing, the walk from 5 marks both as 2, and
    // the walk from 3 stops at once.
    walked.reserve(n);
    QVector<int32_t> path;
    for (const TGroupEntry &e : entries) {
        path.clear();
        for (int32_t g = e.id; g != 0 && walked.value(g) != 2; g = parents.value(g)) {
            // With 5 inside 3 and 3 inside 5, the third step meets 5 still marked 1 and throws. A
            // group naming itself as parent is caught on the second step.
            if (walked.value(g) == 1)
                throw DesignFileError(QStringLiteral("groups of the block contain each other"), at);
            walked[g] = 1;
            path.append(g);
        }
        for (int32_t g : path)
            walked[g] = 2;
    }
    return entries;
}

// Same layout as SaveGroupInfo, but from entries already read, with their ids and order unchanged.
void WriteGroupBlock(QIODevice &out, const QVector<TGroupEntry> &entries)
{
    WriteByte(out, otGroupInfo);
    WriteInt32(out, static_cast<int32_t>(entries.size()));
    for (const TGroupEntry &e : entries) {
        WriteInt32(out, e.id);
        WriteInt32(out, e.parent);
    }
}

// Reads a whole list and adds its objects and groups to the content, returning the objects in list
// order. If reading fails, the staged objects are destroyed and neither the content nor the
// caller's context has changed, though the stream has moved on.
QVector<TXQGraphic *> LoadObject(TByteReader &in, TXQDesignContent &content, TDgnReadContext &ctx,
                                 const TListReadOptions &options)
{
    // Everything is read and checked off the page first.
    TDgnReadContext work = ctx;
    const TListVersion v = ReadVersionWord(in, work, options, true);
    const qint64 end = ListEnd(in, work);
    std::vector<TStagedItem> staged;
    TListCount count;
    qint64 objects = 0;
    while (in.pos() < end) {
        TDesignReadWait::Record();
        const uint8_t tag = ReadByte(in);
        if (tag == otGroupInfo) {
            TStagedItem item;
            item.groups = ReadGroupBlock(in, count);
            staged.push_back(std::move(item));
        } else if (HasRecordCodec(tag)) {
            count.Object(in.pos() - 1);
            // Counts the object about to be read, so a page that would overflow is refused before
            // that record is built.
            if (options.AddsToContent)
                TListCount::CheckRoom(content.Count(), ++objects);
            TStagedItem item;
            item.obj = ReadOneObject(in, static_cast<TObjectType>(tag), work, v, options);
            staged.push_back(std::move(item));
        }
        // Any other byte is no record: it is passed over alone.
    }

    // The whole list is sound: place it.
    TGroupMapScope scope(content);
    QVector<TXQGraphic *> placed;
    for (TStagedItem &item : staged) {
        if (item.obj) {
            TXQGraphic *o = item.obj.get();
            // Objects and group blocks are renumbered through the same map, so an id shared in the
            // list is still shared afterwards. An id of 0 means ungrouped and is left alone.
            if (o->GroupID() != 0)
                o->SetGroupID(content.GetUniqueGroupID(o->GroupID()));
            // Replaces any layer the record set: the objects land on the caller's current layer.
            o->SetLayer(options.CurrentLayer);
            // PageObjects passes over unparented objects, so without this the object would be left
            // out of later saves.
            o->SetParented(true);
            o->SetZoom(options.Zoom);
            // Ownership moves to the content here; the raw pointer taken above stays good because
            // the object itself does not move.
            content.Add(std::move(item.obj));
            o->SetVisible(true);
            placed.append(o);
            continue;
        }
        std::vector<std::unique_ptr<TGroupInfo>> groups;
        // All groups of the block are made before any are linked, since an inner group may come
        // before or after its parent in the block.
        for (const TGroupEntry &e : item.groups) {
            auto g = std::make_unique<TGroupInfo>();
            g->FGroupID = content.GetUniqueGroupID(e.id);
            g->FParentGroupID = e.parent ? content.GetUniqueGroupID(e.parent) : 0;
            groups.push_back(std::move(g));
        }
        for (auto &g : groups) {
            // Only objects placed so far can join, so a group gets members from records that came
            // before its block.
            for (TXQGraphic *o : placed)
                if (o->GroupID() == g->FGroupID)
                    g->Add(o);
            for (auto &inner : groups)
                if (inner->FParentGroupID == g->FGroupID)
                    g->Add(inner.get());
        }
        // Moving the owners leaves the groups at the same addresses, so the links made between
        // them above still hold.
        for (auto &g : groups)
            content.Groups().Add(std::move(g));
    }
    // The caller sees the versions found in the list only once everything has been read and
    // placed.
    ctx = work;
    return placed;
}

// Reads the objects without a page to put them on. It stops at the first group block, and the
// caller owns the objects returned. A throw leaves the caller's context as it was.
std::vector<std::unique_ptr<TXQGraphic>> LoadObjectList(TByteReader &in, TDgnReadContext &ctx,
                                                        const TListReadOptions &options)
{
    TDgnReadContext work = ctx;
    const TListVersion v = ReadVersionWord(in, work, options, false);
    const qint64 end = ListEnd(in, work);
    std::vector<std::unique_ptr<TXQGraphic>> objects;
    TListCount count;
    while (in.pos() < end) {
        TDesignReadWait::Record();
        const uint8_t tag = ReadByte(in);
        if (tag == otGroupInfo)
            break;
        if (!HasRecordCodec(tag))
            continue;
        count.Object(in.pos() - 1);
        std::unique_ptr<TXQGraphic> o = ReadOneObject(in, static_cast<TObjectType>(tag), work, v, options);
        // The groups are not read, so a stored id would refer to a group that does not exist here.
        o->SetGroupID(0);
        objects.push_back(std::move(o));
    }
    ctx = work;
    return objects;
}

// Checks a whole list and returns it in the current format. Each record is fully read in both
// cases, so a bad list throws even when its bytes would be returned unchanged. The caller's
// context is not modified.
QByteArray NormaliseObjectList(const QByteArray &bytes, const TDgnReadContext &ctx, const TListReadOptions &options)
{
    TByteReader in(bytes);
    TDgnReadContext work = ctx;
    const TListVersion v = ReadVersionWord(in, work, options, true);
    // Compares the first two bytes directly, low byte first, because the context's version may
    // differ from the word: an earlier, newer version can stay in force.
    const bool current = bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == (kCurrentDgnRecordVer & 0xFF)
                         && static_cast<uint8_t>(bytes[1]) == (kCurrentDgnRecordVer >> 8);
    // A current list is only checked; an older one is written again.
    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    WriteUInt16(out, kCurrentDgnRecordVer);
    const TDgnWriteContext wctx;
    TListCount count;
    // Runs to the end of the array and does not use ListEnd, so the bytes passed in must be the
    // list alone.
    while (in.pos() < in.size()) {
        TDesignReadWait::Record();
        const uint8_t tag = ReadByte(in);
        if (tag == otGroupInfo) {
            const QVector<TGroupEntry> entries = ReadGroupBlock(in, count);
            // The block has still been read and checked for repeated ids and rings, and its
            // entries counted.
            if (current)
                continue;
            WriteGroupBlock(out, entries);
            continue;
        }
        // Bytes that are no record are passed over, so they do not appear in a list that is
        // written again.
        if (!HasRecordCodec(tag))
            continue;
        const qint64 at = in.pos() - 1;
        count.Object(at);
        // A kind that could not be made into an object is refused here too, although no object is
        // built.
        AdapterFor(KindRead(tag, v), at);
        if (v.forced301 && (tag == otLabel || tag == otRichLabel))
            work.DgnRecordVer = 301;
        TObjectRecord rec;
        if (v.old && IsOldGenerationTag(tag)) {
            if (!options.OldRecordReader)
                throw DesignFileError(
                    QStringLiteral("%1 records of the previous generation cannot be read yet").arg(RecordKindName(tag)),
                    at);
            rec = options.OldRecordReader(in, static_cast<TObjectType>(tag), work);
        } else {
            rec = ReadObjectRecord(in, static_cast<TObjectType>(tag), work);
        }
        if (current)
            continue;
        // Writes the tag from the record and not the byte read, since an old record may come back
        // as another kind.
        WriteByte(out, rec.Tag);
        WriteObjectRecord(out, rec, wctx);
    }
    // A current list that reads whole is kept as it was, byte for byte.
    return current ? bytes : written;
}
