#pragma once
// Groups of design objects, nested to any depth. Groups refer to their members
// without owning them: the page owns every object, the group list every group.
#include "GdiTypes.h"

#include <QVector>
#include <memory>
#include <vector>

class TXQGraphic;

class TGroupInfo {
public:
    // One direct member: an object or a nested group.
    struct Member {
        TXQGraphic *obj = nullptr;
        TGroupInfo *group = nullptr;
        bool operator==(const Member &o) const { return obj == o.obj && group == o.group; }
    };

    TGroupInfo() = default;
    TGroupInfo(const TGroupInfo &) = delete;
    TGroupInfo &operator=(const TGroupInfo &) = delete;

    // Appends a member and gives it this group's id as its group (objects) or
    // parent group (groups).
    void Add(TXQGraphic *obj);
    void Add(TGroupInfo *group);
    void Delete(int Index) { FObjectList.remove(Index); }
    void Clear() { FObjectList.clear(); }
    int Count() const { return static_cast<int>(FObjectList.size()); }
    const Member &Item(int i) const { return FObjectList[i]; }
    // Objects at every depth.
    int ObjectCount() const;
    // Objects at every depth, members visited from the last to the first.
    void GetMemberObjects(QVector<TXQGraphic *> &AList) const;
    // Nested groups at every depth, inner ones before the group that holds them.
    void GetMemberGroups(QVector<TGroupInfo *> &AList) const;
    bool isIncluded(const TXQGraphic *obj) const;
    // Union of the members' handle rectangles as left, top, width, height.
    TRect GetGrabHandlesRect() const;
    // The same area as left, top, right, bottom.
    TRect GetGroupRect() const;

    QVector<Member> FObjectList;
    int FGroupID = 0;
    int FParentGroupID = 0;
};

class TGroups {
public:
    void Add(std::unique_ptr<TGroupInfo> AGroup) { FGroupList.push_back(std::move(AGroup)); }
    // Takes the group out of the list and hands it back.
    std::unique_ptr<TGroupInfo> Delete(TGroupInfo *AGroup);
    void Clear() { FGroupList.clear(); }
    int Count() const { return static_cast<int>(FGroupList.size()); }
    TGroupInfo *Item(int i) const { return FGroupList[i].get(); }
    TGroupInfo *FindByID(int id) const;
    // The outermost group that holds obj at any depth; nullptr when none.
    TGroupInfo *GetTopMostGroup(const TXQGraphic *obj) const;
    TGroupInfo *GetTopMostGroup(const TGroupInfo *group) const;
    int IndexOf(const TGroupInfo *g) const;

private:
    std::vector<std::unique_ptr<TGroupInfo>> FGroupList;
};
