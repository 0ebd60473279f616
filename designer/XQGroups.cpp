/*
 * Builds nested groups of page objects and answers which object lies in which group. A member
 * entry holds either an object or a nested group, and counting, listing and searching recurse
 * through the nested ones. Groups are linked twice, downwards by the member list and upwards by
 * the parent id, and Add sets both at once.
 */
#include "XQGroups.h"

#include "XQDObject.h"

void TGroupInfo::Add(TXQGraphic *obj)
{
    if (!obj)
        return;
    obj->SetGroupID(FGroupID);
    FObjectList.append({obj, nullptr});
}

void TGroupInfo::Add(TGroupInfo *group)
{
    if (!group)
        return;
    group->FParentGroupID = FGroupID;
    FObjectList.append({nullptr, group});
}

int TGroupInfo::ObjectCount() const
{
    int n = 0;
    // Both Add methods refuse null and set just one of the two pointers, so an entry without an
    // object has a group to follow.
    for (const Member &m : FObjectList)
        n += m.obj ? 1 : m.group->ObjectCount();
    return n;
}

void TGroupInfo::GetMemberObjects(QVector<TXQGraphic *> &AList) const
{
    for (int i = Count() - 1; i >= 0; --i) {
        const Member &m = FObjectList[i];
        if (m.obj)
            AList.append(m.obj);
        else
            m.group->GetMemberObjects(AList);
    }
}

void TGroupInfo::GetMemberGroups(QVector<TGroupInfo *> &AList) const
{
    for (int i = Count() - 1; i >= 0; --i) {
        const Member &m = FObjectList[i];
        if (m.group) {
            m.group->GetMemberGroups(AList);
            AList.append(m.group);
        }
    }
}

bool TGroupInfo::isIncluded(const TXQGraphic *obj) const
{
    // Ask with a real object: a nested group's entry has a null obj, which a null argument would
    // match.
    for (const Member &m : FObjectList)
        if (m.obj == obj || (m.group && m.group->isIncluded(obj)))
            return true;
    return false;
}

TRect TGroupInfo::GetGroupRect() const
{
    QVector<TXQGraphic *> objects;
    GetMemberObjects(objects);
    if (objects.isEmpty())
        return TRect();
    bool first = true;
    TRect u;
    for (TXQGraphic *o : objects) {
        // Right and Bottom hold the width and height here, so 10, 20, 30, 40 becomes the edges 10,
        // 20, 40, 60.
        const TRect h = o->GetGrabHandlesRect();
        const TRect r(h.Left, h.Top, h.Left + h.Right, h.Top + h.Bottom);
        if (first) {
            u = r;
            first = false;
        } else {
            u = TRect(std::min(u.Left, r.Left), std::min(u.Top, r.Top), std::max(u.Right, r.Right),
                      std::max(u.Bottom, r.Bottom));
        }
    }
    return u;
}

TRect TGroupInfo::GetGrabHandlesRect() const
{
    const TRect r = GetGroupRect();
    return TRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

std::unique_ptr<TGroupInfo> TGroups::Delete(TGroupInfo *AGroup)
{
    for (auto it = FGroupList.begin(); it != FGroupList.end(); ++it)
        if (it->get() == AGroup) {
            // The pointer is moved out before the erase, which would otherwise free the group.
            std::unique_ptr<TGroupInfo> g = std::move(*it);
            FGroupList.erase(it);
            return g;
        }
    return nullptr;
}

TGroupInfo *TGroups::FindByID(int id) const
{
    for (const auto &g : FGroupList)
        if (g->FGroupID == id)
            return g.get();
    return nullptr;
}

// Searches from the last group added, so the result is the outermost one as long as a group joins
// the list after those it holds.
TGroupInfo *TGroups::GetTopMostGroup(const TXQGraphic *obj) const
{
    for (auto it = FGroupList.rbegin(); it != FGroupList.rend(); ++it)
        if ((*it)->isIncluded(obj))
            return it->get();
    return nullptr;
}

TGroupInfo *TGroups::GetTopMostGroup(const TGroupInfo *group) const
{
    const TGroupInfo *g = group;
    // A parent id of 0 ends the climb, and so does an id not in the list. The ids must not form a
    // ring.
    while (g && g->FParentGroupID != 0) {
        const TGroupInfo *parent = FindByID(g->FParentGroupID);
        if (!parent)
            break;
        g = parent;
    }
    return const_cast<TGroupInfo *>(g);
}

int TGroups::IndexOf(const TGroupInfo *g) const
{
    for (size_t i = 0; i < FGroupList.size(); ++i)
        if (FGroupList[i].get() == g)
            return static_cast<int>(i);
    return -1;
}
