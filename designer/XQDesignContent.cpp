/*
 * Owns a page's objects as a back-to-front list of slots, each pairing an object with its key, and
 * keeps the groups in step with that list. Objects come in through Insert and go out through Take;
 * FreeObject wraps Take with the steps that release the observer's and the group's pointers first.
 * Groups point at objects without owning them, so memberships are undone before an object is
 * freed. Clear and the destructor do not call the observer, so its owner must drop its own
 * pointers beforehand. Changes to the list or the groups raise FRevision, by which callers can
 * tell that a kept answer is out of date.
 */
#include "XQDesignContent.h"

#include "XQDObject.h"

#include <algorithm>

TXQDesignContent::TXQDesignContent() = default;

TXQDesignContent::~TXQDesignContent()
{
    // Groups refer to objects; let them go first.
    FObserver = nullptr;
    FGroups.Clear();
    FObjects.clear();
}

TXQGraphic *TXQDesignContent::Add(std::unique_ptr<TXQGraphic> obj)
{
    return Insert(Count(), std::move(obj));
}

TXQGraphic *TXQDesignContent::Insert(int index, std::unique_ptr<TXQGraphic> obj)
{
    if (!obj)
        return nullptr;
    // With 3 objects, -1 becomes 0 (the back) and 9 becomes 3 (the front).
    index = std::clamp(index, 0, Count());
    ++FRevision;
    Slot s;
    s.key = FNextKey++;
    s.obj = std::move(obj);
    TXQGraphic *raw = s.obj.get();
    FObjects.insert(FObjects.begin() + index, std::move(s));
    return raw;
}

QVector<TXQGraphic *> TXQDesignContent::List() const
{
    QVector<TXQGraphic *> list;
    list.reserve(Count());
    for (const Slot &s : FObjects)
        list.append(s.obj.get());
    return list;
}

int TXQDesignContent::IndexOf(const TXQGraphic *obj) const
{
    for (int i = 0; i < Count(); ++i)
        if (FObjects[i].obj.get() == obj)
            return i;
    return -1;
}

TObjectKey TXQDesignContent::KeyOf(const TXQGraphic *obj) const
{
    const int i = IndexOf(obj);
    return i < 0 ? kNoObjectKey : FObjects[i].key;
}

TXQGraphic *TXQDesignContent::Find(TObjectKey key) const
{
    if (key == kNoObjectKey)
        return nullptr;
    for (const Slot &s : FObjects)
        if (s.key == key)
            return s.obj.get();
    return nullptr;
}

// The result matches the input place by place: an object not on the page yields kNoObjectKey
// instead of being skipped.
QVector<TObjectKey> TXQDesignContent::KeysOf(const QVector<TXQGraphic *> &objects) const
{
    QVector<TObjectKey> keys;
    keys.reserve(objects.size());
    for (const TXQGraphic *o : objects)
        keys.append(KeyOf(o));
    return keys;
}

std::unique_ptr<TXQGraphic> TXQDesignContent::Take(TXQGraphic *obj)
{
    const int i = IndexOf(obj);
    if (i < 0)
        return nullptr;
    ++FRevision;
    std::unique_ptr<TXQGraphic> out = std::move(FObjects[i].obj);
    FObjects.erase(FObjects.begin() + i);
    return out;
}

void TXQDesignContent::FreeObject(TXQGraphic *obj)
{
    if (!obj || IndexOf(obj) < 0)
        return;
    // The observer is told while the object is still alive and in its group, so it can still look
    // at both.
    if (FObserver)
        FObserver->ObjectRemoving(obj);
    if (obj->GroupID() != 0) {
        if (TGroupInfo *g = FGroups.FindByID(obj->GroupID())) {
            g->FObjectList.removeAll(TGroupInfo::Member{obj, nullptr});
            obj->SetGroupID(0);
            DissolveSmallGroup(g);
        }
    }
    // The returned owner is dropped here, and that frees the object.
    Take(obj);
}

// From back to front A B C D, bringing A and C forward gives B D A C. Given C and D, or nothing,
// the list is already partitioned, so it returns false and the revision stays.
bool TXQDesignContent::BringToFront(const QVector<TXQGraphic *> &objects)
{
    const auto behind = [&](const Slot &s) { return !objects.contains(s.obj.get()); };
    if (std::is_partitioned(FObjects.begin(), FObjects.end(), behind))
        return false;
    ++FRevision;
    std::stable_partition(FObjects.begin(), FObjects.end(), behind);
    return true;
}

bool TXQDesignContent::SendToBack(const QVector<TXQGraphic *> &objects)
{
    const auto under = [&](const Slot &s) { return objects.contains(s.obj.get()); };
    if (std::is_partitioned(FObjects.begin(), FObjects.end(), under))
        return false;
    ++FRevision;
    std::stable_partition(FObjects.begin(), FObjects.end(), under);
    return true;
}

// FNextKey is not reset, so a key kept from before the clearing finds nothing rather than a new
// object.
void TXQDesignContent::Clear()
{
    ++FRevision;
    FGroups.Clear();
    FObjects.clear();
    FGroupIDMap.clear();
    FMaxGroupID = 0;
}

// ---------------------------------------------------------------- groups

std::unique_ptr<TGroupInfo> TXQDesignContent::TakeGroup(TGroupInfo *g)
{
    if (FObserver)
        FObserver->GroupRemoving(g);
    return FGroups.Delete(g);
}

// If group 5 inside group 2 is left with one object, that object takes group 5's position in group
// 2 and gets group id 2. If group 5 is left empty, its position is removed, and group 2 may then
// be too small itself, hence the call on the parent at the end.
void TXQDesignContent::DissolveSmallGroup(TGroupInfo *g)
{
    if (!g || g->Count() >= 2)
        return;
    ++FRevision;
    TGroupInfo *parent = g->FParentGroupID ? FGroups.FindByID(g->FParentGroupID) : nullptr;
    // The one remaining member takes the group's place.
    TGroupInfo::Member rest;
    if (g->Count() == 1)
        rest = g->Item(0);
    const int parentId = parent ? parent->FGroupID : 0;
    if (rest.obj)
        rest.obj->SetGroupID(parentId);
    if (rest.group)
        rest.group->FParentGroupID = parentId;
    if (parent) {
        const int at = parent->FObjectList.indexOf(TGroupInfo::Member{nullptr, g});
        if (at >= 0) {
            if (rest.obj || rest.group)
                parent->FObjectList[at] = rest;
            else
                parent->FObjectList.remove(at);
        }
    }
    // Held until the observer has been told: the group is out of the list, but its pointer is
    // still good.
    std::unique_ptr<TGroupInfo> gone = FGroups.Delete(g);
    if (FObserver && gone)
        FObserver->GroupDissolved(g, rest);
    gone.reset();
    if (parent)
        DissolveSmallGroup(parent);
}

TGroupInfo *TXQDesignContent::BindGroup(const QVector<TGroupInfo::Member> &members)
{
    ++FRevision;
    auto group = std::make_unique<TGroupInfo>();
    group->FGroupID = ++FMaxGroupID;
    for (const TGroupInfo::Member &m : members) {
        if (m.obj)
            group->Add(m.obj);
        else if (m.group)
            group->Add(m.group);
    }
    TGroupInfo *raw = group.get();
    FGroups.Add(std::move(group));
    return raw;
}

QVector<TGroupInfo::Member> TXQDesignContent::ReleaseGroup(TGroupInfo *group)
{
    ++FRevision;
    // A copy, since TakeGroup frees the group and its own list with it.
    const QVector<TGroupInfo::Member> members = group->FObjectList;
    for (const TGroupInfo::Member &m : members) {
        if (m.obj)
            m.obj->SetGroupID(0);
        else
            m.group->FParentGroupID = 0;
    }
    TakeGroup(group);
    return members;
}

// Objects and nested groups are collected before anything is freed. With the groups gone and the
// ids set to 0, FreeObject skips its group steps and dissolves nothing along the way.
void TXQDesignContent::RemoveGroupWithMembers(TGroupInfo *g)
{
    ++FRevision;
    QVector<TXQGraphic *> objects;
    g->GetMemberObjects(objects);
    QVector<TGroupInfo *> groups;
    g->GetMemberGroups(groups);
    groups.append(g);
    for (TGroupInfo *inner : groups)
        TakeGroup(inner);
    for (TXQGraphic *o : objects) {
        o->SetGroupID(0);
        FreeObject(o);
    }
}

// With FMaxGroupID 4, a first 7 becomes 5, a later 7 is 5 again, and a 3 becomes 6. The map lasts
// until it is reset, so without a reset between streams a 7 in the next one would join the same
// group.
int TXQDesignContent::GetUniqueGroupID(int GID)
{
    auto it = FGroupIDMap.find(GID);
    if (it != FGroupIDMap.end())
        return it.value();
    // The reverse lookup also refuses an id already given to another stream id, whose group may
    // not exist yet. Raising FMaxGroupID keeps later new ids clear of the one kept: after keeping
    // 7, the next is 8.
    if (FKeepFreeGroupIDs && GID > 0 && !FGroups.FindByID(GID) && !FGroupIDMap.key(GID, 0)) {
        FMaxGroupID = std::max(FMaxGroupID, GID);
        FGroupIDMap.insert(GID, GID);
        return GID;
    }
    const int id = ++FMaxGroupID;
    FGroupIDMap.insert(GID, id);
    return id;
}
