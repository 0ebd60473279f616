/*
 * Keeps the selected objects and groups in the order they were added and answers hit tests on
 * them. Each addition goes through Append, which stores the handle rectangle of that moment. The
 * hit tests read this stored copy, so after an entry moves or changes size PlaceHandles must run
 * before they agree with it. Entries are plain pointers that later calls dereference, so an object
 * or group has to be removed before it is destroyed.
 */
#include "XQSelection.h"

namespace {

// Where an entry of one kind holds item; -1 when none does.
template <typename T>
int IndexIn(const QVector<TXQSelEntry> &entries, const T *item, T *TXQSelEntry::*kind)
{
    // A group's entry has a null obj, and an object's a null group, so a search for null would
    // match an entry of the other kind.
    if (!item)
        return -1;
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].*kind == item)
            return i;
    return -1;
}

} // namespace

int TXQSelection::IndexOf(const TXQGraphic *obj) const
{
    return IndexIn(FEntries, obj, &TXQSelEntry::obj);
}

int TXQSelection::IndexOf(const TGroupInfo *group) const
{
    return IndexIn(FEntries, group, &TXQSelEntry::group);
}

TRect TXQSelection::RectOf(const TXQSelEntry &e)
{
    return e.obj ? e.obj->GetGrabHandlesRect() : e.group->GetGrabHandlesRect();
}

bool TXQSelection::Add(const TGroupInfo::Member &member)
{
    return member.obj ? Add(member.obj) : Add(member.group);
}

bool TXQSelection::Append(TXQSelEntry e)
{
    e.handlesRect = RectOf(e);
    FEntries.append(e);
    return true;
}

bool TXQSelection::Add(TXQGraphic *obj)
{
    // The order counts: null and duplicates stop the chain before Append, which fills the empty
    // rectangle left here.
    return obj && !Contains(obj) && Append(TXQSelEntry{obj, nullptr, {}, true});
}

bool TXQSelection::Add(TGroupInfo *group)
{
    return group && !Contains(group) && Append(TXQSelEntry{nullptr, group, {}, true});
}

bool TXQSelection::RemoveAt(int i)
{
    // IndexOf gives -1 for what is not selected, and Remove passes it straight on.
    if (i < 0)
        return false;
    // Done while the entry still exists, as its pointer is gone after the removal.
    if (const TXQGraphic *obj = FEntries[i].obj)
        obj->DropKeptRecord();
    FEntries.remove(i);
    return true;
}

void TXQSelection::Clear()
{
    for (const TXQSelEntry &e : FEntries)
        if (e.obj)
            e.obj->DropKeptRecord();
    FEntries.clear();
}

bool TXQSelection::Remove(const TXQGraphic *obj)
{
    return RemoveAt(IndexOf(obj));
}

bool TXQSelection::Remove(const TGroupInfo *group)
{
    return RemoveAt(IndexOf(group));
}

QVector<TXQGraphic *> TXQSelection::Objects() const
{
    QVector<TXQGraphic *> list;
    for (const TXQSelEntry &e : FEntries) {
        if (e.obj)
            list.append(e.obj);
        else
            e.group->GetMemberObjects(list);
    }
    return list;
}

void TXQSelection::PlaceHandles()
{
    for (TXQSelEntry &e : FEntries)
        e.handlesRect = RectOf(e);
}

bool TXQSelection::PlaceHandles(const TXQGraphic *obj)
{
    const int i = IndexOf(obj);
    if (i < 0)
        return false;
    FEntries[i].handlesRect = RectOf(FEntries[i]);
    return true;
}

void TXQSelection::ShowHandles(bool Shown)
{
    for (TXQSelEntry &e : FEntries)
        e.visible = Shown;
}

bool TXQSelection::ShowHandles(const TXQGraphic *obj, bool Shown)
{
    const int i = IndexOf(obj);
    if (i < 0)
        return false;
    FEntries[i].visible = Shown;
    return true;
}

bool TXQSelection::InArea(int X, int Y) const
{
    for (const TXQSelEntry &e : FEntries) {
        const TRect &r = e.handlesRect;
        // Right and Bottom hold width and height: with Left 10 and Right 20, X from 10 to 29 is
        // inside. Entries with hidden handles count too.
        if (X >= r.Left && X < r.Left + r.Right && Y >= r.Top && Y < r.Top + r.Bottom)
            return true;
    }
    return false;
}

int TXQSelection::HandleAt(int X, int Y) const
{
    for (int i = Count() - 1; i >= 0; --i) {
        const TXQSelEntry &e = FEntries[i];
        if (!e.visible)
            continue;
        // On a small rectangle the handle squares overlap, and counting down lets the later
        // position win. With width 4, a point midway along the top edge is within reach of 1, 2
        // and 3, and gives 3.
        for (int pos = 8; pos >= 1; --pos) {
            const TPoint p = HandlePoint(e.handlesRect, pos);
            if (X >= p.x() - kHandleReach && X <= p.x() + kHandleReach && Y >= p.y() - kHandleReach &&
                Y <= p.y() + kHandleReach)
                return pos;
        }
    }
    return 0;
}

TPoint TXQSelection::HandlePoint(const TRect &r, int position)
{
    const int x = r.Left, y = r.Top, w = r.Right, h = r.Bottom;
    switch (position) {
    case 1:
        return TPoint(x, y);
    case 2:
        // Whole-number halves: left 10 and width 25 put the middle at 22.
        return TPoint(x + w / 2, y);
    case 3:
        return TPoint(x + w, y);
    case 4:
        return TPoint(x, y + h / 2);
    case 5:
        return TPoint(x + w, y + h / 2);
    case 6:
        return TPoint(x, y + h);
    case 7:
        return TPoint(x + w / 2, y + h);
    case 8:
        return TPoint(x + w, y + h);
    default:
        return TPoint(0, 0);
    }
}
