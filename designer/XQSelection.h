#pragma once
// What is selected on a page: one entry per object outside any group or
// outermost group, each with the rectangle its grab handles were last
// placed on and whether they show. The page decides what an entry is (it
// knows the groups) and repaints; this keeps the entries honest.
#include "XQDObject.h"
#include "XQGroups.h"

#include <QVector>

// One entry of the selection: a design object outside any group, or an
// outermost group.
struct TXQSelEntry {
    TXQGraphic *obj = nullptr;
    TGroupInfo *group = nullptr;
    TRect handlesRect; // left, top, width, height as last placed
    bool visible = true;
};

class TXQSelection {
public:
    const QVector<TXQSelEntry> &Entries() const { return FEntries; }
    int Count() const { return static_cast<int>(FEntries.size()); }
    bool IsEmpty() const { return FEntries.isEmpty(); }
    bool Contains(const TXQGraphic *obj) const { return IndexOf(obj) >= 0; }
    bool Contains(const TGroupInfo *group) const { return IndexOf(group) >= 0; }
    // The entry's handles placed on it as it stands now. False when it was
    // there already (or is nothing), so a second click changes nothing.
    bool Add(TXQGraphic *obj);
    bool Add(TGroupInfo *group);
    bool Add(const TGroupInfo::Member &member);
    // Forgets the entry of an object or group; False when it had none.
    bool Remove(const TXQGraphic *obj);
    bool Remove(const TGroupInfo *group);
    // An object leaving the selection drops what it keeps of its stored
    // record: what was done to it while selected may have shown nothing.
    void Clear();
    // Every selected design object, the members of a group in its place.
    QVector<TXQGraphic *> Objects() const;

    // Handles follow their entries: all of them, or the one of an object
    // (False when it has none).
    void PlaceHandles();
    bool PlaceHandles(const TXQGraphic *obj);
    // Shows or hides the handles of all entries, or of one object's.
    void ShowHandles(bool Shown);
    bool ShowHandles(const TXQGraphic *obj, bool Shown);

    // Whether a point lies inside the handle rectangle of an entry (right
    // and bottom edges outside).
    bool InArea(int X, int Y) const;
    // The grab handle (1..8) of a shown entry at a point, the last entry
    // first as it is painted on top; 0 when none.
    int HandleAt(int X, int Y) const;
    // Where handle position (1 top-left .. 8 bottom-right, across first)
    // sits on a rectangle of left, top, width, height.
    static TPoint HandlePoint(const TRect &handlesRect, int position);
    // Half the side of a handle's square around its point.
    static constexpr int kHandleReach = 3;

private:
    int IndexOf(const TXQGraphic *obj) const;
    int IndexOf(const TGroupInfo *group) const;
    // The entry appended with its handles placed on it.
    bool Append(TXQSelEntry e);
    bool RemoveAt(int i);
    static TRect RectOf(const TXQSelEntry &e);

    QVector<TXQSelEntry> FEntries;
};
