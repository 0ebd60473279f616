#pragma once
// What one design page holds, apart from any window: its design objects in
// stacking order, its groups with their ids and its print settings. Readers,
// writers, undo steps, the internal clipboard and design printing work on it
// without a surface; the surface owns one and shows it.
#include "Colors.h"
#include "GdiTypes.h"
#include "XQGroups.h"
#include "XQPTypes.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <cstdint>
#include <memory>
#include <vector>

class TXQGraphic;

// A page-wide name of one object that stays valid while the object lives and
// is never given to another object of the page. Undo steps and the clipboard
// keep these, never object addresses, so a step that outlives its object
// finds nothing instead of freed memory.
using TObjectKey = std::uint64_t;
constexpr TObjectKey kNoObjectKey = 0;

// The print range and outline settings of a page.
struct TXQPrintSettings {
    int PrintRepeatGubun = 1;
    bool PrintRepeatDataAll = true;
    int RepeatDataStartNo = 1;
    int RepeatDataEndNo = 1;
    int RepeatDataCount = 1;
    bool MultipleData = false;
    int MultipleCount = 2;
    bool MultipleEach = false;
    int PrintLabelCount = 1;
    int PrintSheetCount = 1;
    int FirstLabelRow = 0;
    int FirstLabelCol = 0;
    long double TopMargin = 0;
    long double LeftMargin = 0;
    bool MasterToAllLabel = true;
    long double LabelImageFactor = 1.0L;
    long double LabelOutlineWidth = 0;
    TColor LabelOutlineColor = 0;
    int MaxUndoLevel = 0;
};

// A page's state for its print runs, kept beside its print settings: what
// the main window prepares for a run and what the run writes back.
struct TXQDesignPrintState {
    bool DGMPrn = false;       // print the per-label layers
    bool mbRepeatByF = false;  // records run: each record as often as its repeat field says
    int mnAllCnt = 0;          // labels of a repeat-by-field run as the main window counted them
    QString mstRFieldName;     // the repeat field
    int mnPrnMode = -1;
    bool IsFXLabelRepeat = false; // each serial number on mnFxLabelRepeatNo consecutive labels
    int mnFxLabelRepeatNo = 1;
    bool fPrintAborted = false; // outcome of the last per-label run
    TXQPOrientation PrinterOrientation = XQPPortrait;
};

// Told of objects and groups before they leave the page, so that whoever
// points at them (selection, pointer gestures) lets go in time.
class TXQDesignContentObserver {
public:
    virtual ~TXQDesignContentObserver() = default;
    // The object is about to be freed.
    virtual void ObjectRemoving(TXQGraphic *obj) = 0;
    // The group is about to be freed with its members kept or freed by the caller.
    virtual void GroupRemoving(TGroupInfo *group) = 0;
    // A group left with fewer than two members was taken out of the list
    // (still alive during the call); rest took its place in the parent group.
    virtual void GroupDissolved(TGroupInfo *group, const TGroupInfo::Member &rest) = 0;
};

class TXQDesignContent {
public:
    TXQDesignContent();
    ~TXQDesignContent();
    TXQDesignContent(const TXQDesignContent &) = delete;
    TXQDesignContent &operator=(const TXQDesignContent &) = delete;

    void SetObserver(TXQDesignContentObserver *o) { FObserver = o; }

    // ---- objects, back to front
    // Takes the object in at the front and gives it a new key.
    TXQGraphic *Add(std::unique_ptr<TXQGraphic> obj);
    // Takes the object in at a stacking position (clamped), e.g. where an
    // undone deletion had it.
    TXQGraphic *Insert(int index, std::unique_ptr<TXQGraphic> obj);
    // Hands the object back to the caller; it leaves no group (see FreeObject).
    std::unique_ptr<TXQGraphic> Take(TXQGraphic *obj);
    // Frees the object: it leaves its group, and a group left with fewer than
    // two members dissolves.
    void FreeObject(TXQGraphic *obj);
    int Count() const { return static_cast<int>(FObjects.size()); }
    TXQGraphic *Item(int i) const { return FObjects[i].obj.get(); }
    TObjectKey KeyAt(int i) const { return FObjects[i].key; }
    // Every object, back to front.
    QVector<TXQGraphic *> List() const;
    int IndexOf(const TXQGraphic *obj) const;
    TObjectKey KeyOf(const TXQGraphic *obj) const;
    TXQGraphic *Find(TObjectKey key) const;
    QVector<TObjectKey> KeysOf(const QVector<TXQGraphic *> &objects) const;
    // Moves the given objects in front of (behind) all others, keeping their order.
    // Whether the stacking order changed: objects already in front (or at
    // the back) stay where they are.
    bool BringToFront(const QVector<TXQGraphic *> &objects);
    bool SendToBack(const QVector<TXQGraphic *> &objects);
    // Frees every object and group; the group ids start again from 0.
    void Clear();

    // ---- groups
    TGroups &Groups() { return FGroups; }
    const TGroups &Groups() const { return FGroups; }
    int MaxGroupID() const { return FMaxGroupID; }
    void SetMaxGroupID(int v) { FMaxGroupID = v; }
    // A new group of the members under the next id.
    TGroupInfo *BindGroup(const QVector<TGroupInfo::Member> &members);
    // Frees the group; its direct members stay, outside any group.
    QVector<TGroupInfo::Member> ReleaseGroup(TGroupInfo *group);
    // Frees the group, its nested groups and every member object.
    void RemoveGroupWithMembers(TGroupInfo *group);
    // The page id for a group id of the stream being read: the first time an
    // id is seen it gets the next free id, later it gets the same again.
    int GetUniqueGroupID(int GID);
    void ResetGroupIDMap() { FGroupIDMap.clear(); }
    // While on, a group id no group of the page holds is kept as it was read:
    // objects put back by undo return under the group ids they were saved with.
    void SetKeepFreeGroupIDs(bool on) { FKeepFreeGroupIDs = on; }

    TXQPrintSettings Print;

    // Counts every change of the list itself: an object taken in, out or
    // moved in the stacking order, a group bound or released. Changes inside
    // an object are not counted here.
    uint64_t Revision() const { return FRevision; }

private:
    struct Slot {
        TObjectKey key = kNoObjectKey;
        std::unique_ptr<TXQGraphic> obj;
    };
    void DissolveSmallGroup(TGroupInfo *g);
    std::unique_ptr<TGroupInfo> TakeGroup(TGroupInfo *g);

    std::vector<Slot> FObjects;
    TGroups FGroups;
    int FMaxGroupID = 0;
    QHash<int, int> FGroupIDMap;
    bool FKeepFreeGroupIDs = false;
    TObjectKey FNextKey = 1;
    uint64_t FRevision = 0;
    TXQDesignContentObserver *FObserver = nullptr;
};
