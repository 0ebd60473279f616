#pragma once
// Object lists: the unit in which pages, selections, layers, clip files, the
// internal clipboard and undo steps store design objects. A version word,
// one record per object (back to front), then one group block per top-level
// group. Records are turned into objects through a registry of adapters,
// one per object kind, keyed by the record tag.
#include "DgnObjectRecords.h"
#include "XQDObject.h"
#include "XQDesignContent.h"
#include "XQPageGeometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TXQDesignSurface;

// Turns one kind's objects into record bodies and back.
struct TRecordAdapter {
    TObjectType Tag = otNone;
    // The body of an object of the kind.
    std::function<TRecordBody(const TXQGraphic &)> ToBody;
    // Fills a new object of the kind from a body, in the order the object's
    // setters expect; the header is applied by the caller.
    std::function<void(TXQGraphic &, const TRecordBody &)> FromBody;
    // Makes a new object of the kind; empty for kinds the object factory makes.
    std::function<std::unique_ptr<TXQGraphic>(TXQDesignSurface *)> Create;
};

class TDgnRecordRegistry {
public:
    void Register(TRecordAdapter adapter);
    const TRecordAdapter *Find(int tag) const;

private:
    std::vector<TRecordAdapter> FAdapters;
};

// Adapters of kinds whose classes live in other libraries.
TRecordAdapter TextRecordAdapter(TObjectType tag); // labels, vertical labels, memos, data fields
TRecordAdapter FxLabelRecordAdapter();
TRecordAdapter WordArtRecordAdapter();
TRecordAdapter CustomWordRecordAdapter();
TRecordAdapter PictureRecordAdapter(TObjectType tag); // pictures and downloaded clip art
TRecordAdapter BarcodeRecordAdapter();
TRecordAdapter Barcode2DRecordAdapter();
// The rich label, the directory text and the MP3 track list.
void RegisterRichTextRecordKinds(TDgnRecordRegistry &registry);

// Registers the adapter of every object kind that exists. A kind that comes
// later adds its line here.
void RegisterDesignRecordKinds(TDgnRecordRegistry &registry);
// The registry the page's readers and writers use.
const TDgnRecordRegistry &DesignRecordRegistry();

// The record an object is written as; refuses kinds without an adapter.
TObjectRecord ObjectToRecord(const TXQGraphic &obj, TOutlineOrigin origin);
// A new object made from a record, owned by the caller; refuses tags
// without an adapter. Its group id is the stored one. While it is being
// built, ObjectsBeingRead() is true: the change hints its setters give are
// no change of any page.
bool ObjectsBeingRead();
std::unique_ptr<TXQGraphic> RecordToObject(const TObjectRecord &rec, TOutlineOrigin origin, TXQDesignSurface *surface);

// ---- writers
void SaveObject(QIODevice &out, const TXQGraphic &obj, TOutlineOrigin origin, const TDgnWriteContext &ctx);
void SaveGroupInfo(QIODevice &out, const TGroupInfo &gi);
// How a writer treats what each object keeps of its last record
// (TXQGraphic::KeptRecord): Fresh leaves it alone; Keep makes every record
// anew and keeps it on the object; Kept takes the kept record where there
// is one (made and kept where not). The bytes are the same every way while
// every change of an object drops what it keeps; what a file is made from
// is made anew.
enum class TRecordUse : uint8_t { Fresh, Keep, Kept };
void SaveAllObjectToStream(QIODevice &out, const TXQDesignContent &content, TOutlineOrigin origin,
                           TRecordUse Use = TRecordUse::Fresh);
// Whether what the object keeps of its record (nothing kept: True) is the
// record it is written as now; a kept record that is not is dropped.
bool KeptRecordHolds(const TXQGraphic &obj);
// The selection as entries of objects and outermost groups, in selection order.
void SaveSelectedObjectToStream(QIODevice &out, const TXQDesignContent &content,
                                const QVector<TGroupInfo::Member> &selection, TOutlineOrigin origin);
// Layer 0 is the whole page; -2 the label layers (above 10000), -1 the
// master layer (1 to 10000), any other value that layer alone. Always
// written at the current version, so every layer reads back.
void SaveLayerToStream(QIODevice &out, const TXQDesignContent &content, int Layer, TOutlineOrigin origin,
                       TRecordUse Use = TRecordUse::Fresh);
// Whether Expected holds the very bytes SaveLayerToStream writes (Layer 0:
// SaveAllObjectToStream), from the records the objects keep (TRecordUse::
// Kept); a record found at the same place of the same list before is not
// compared again.
bool LayerListIs(const QByteArray &Expected, const TXQDesignContent &content, int Layer, TOutlineOrigin origin);

// ---- readers
// The most objects one list holds, and the most group entries besides.
// Nothing the program offers makes objects by the thousand: they are drawn
// one at a time, the data wizards place one per field, and a paste or a
// clip file adds a list that was itself made so (pastes that would take a
// page past this bound are refused). A few thousand objects is already a
// crowded sheet; 100,000 leaves room for any real design and keeps a page's
// objects (about 1 KB each once made) to some 100 MB, read in a fraction of
// a second. A list of tiny records claims far more: a page of zeros within
// a page's byte bound reads as millions of rectangles.
inline constexpr int kMaxListObjects = 100000;

// Counts what one list holds as its records are read, before an object is
// made for a record or a group block is kept: every reader of a list, of
// every generation, counts through one. Past the bound it throws
// DesignFileError with ObjectCountPastBoundText().
class TListCount {
public:
    // One more object record, or n more, starting at at.
    void Object(qint64 at) { Objects(1, at); }
    void Objects(qint64 n, qint64 at);
    // A group block of n entries, starting at at.
    void GroupEntries(qint64 n, qint64 at);
    // Whether a page holding pageObjects can take n more; throws when not.
    static void CheckRoom(qint64 pageObjects, qint64 n);

private:
    qint64 FObjects = 0;
    qint64 FGroupEntries = 0;
};

// One entry of a group block: a group and the group holding it (0: none).
struct TGroupEntry {
    int32_t id = 0;
    int32_t parent = 0;
};
// A group block after its tag, its entries counted on the list's count:
// ids unique and not 0, parents outside the block cleared, no ring;
// anything else throws DesignFileError.
QVector<TGroupEntry> ReadGroupBlock(TByteReader &in, TListCount &count);
// A group block with its tag.
void WriteGroupBlock(QIODevice &out, const QVector<TGroupEntry> &entries);

// Reads the records of older generations; filled in by the reader of those files.
using TOldRecordReader = std::function<TObjectRecord(TByteReader &, TObjectType, const TDgnReadContext &)>;

struct TListReadOptions {
    TOutlineOrigin Origin;
    // The page the objects are made for (their surface), or none.
    TXQDesignSurface *Surface = nullptr;
    int Zoom = 100;
    int CurrentLayer = 10001;
    // A sheet of mixed labels keeps an older record version a list declares.
    bool HasMixedLabels = false;
    TOldRecordReader OldRecordReader;
    // The objects join those already on the content (a paste, a clip file
    // put in): the content as a whole keeps to kMaxListObjects, so every
    // list written of it reads back.
    bool AddsToContent = false;
};

// The placing reader: reads a whole list, and only when every record and
// group block is sound places the objects and groups on the content (group
// ids renumbered to fresh ones). A damaged list throws StreamReadError (or
// DesignFileError) and leaves the content as it was. Returns the placed
// objects in load order. ctx.DgnRecordVer follows the list's version word.
QVector<TXQGraphic *> LoadObject(TByteReader &in, TXQDesignContent &content, TDgnReadContext &ctx,
                                 const TListReadOptions &options);
// The list-building reader: the objects of a list up to its first group
// block, not placed anywhere, group ids 0. Throws on damage.
std::vector<std::unique_ptr<TXQGraphic>> LoadObjectList(TByteReader &in, TDgnReadContext &ctx,
                                                        const TListReadOptions &options);

// A list as the current writers write it: every record (and group block) of
// bytes read at the version its word gives (older words and wordless lists
// included) and written again at 420. A list already at 420 is checked and
// returned unchanged. Throws StreamReadError on damage.
QByteArray NormaliseObjectList(const QByteArray &bytes, const TDgnReadContext &ctx, const TListReadOptions &options);
