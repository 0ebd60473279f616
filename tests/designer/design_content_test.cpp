// A page's content without any window: objects, groups, keys and print settings.
#include "XQDObjectFactory.h"
#include "XQDesignContent.h"
#include "XQDesigner.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Records what the content tells before it frees something.
struct Recorder : TXQDesignContentObserver {
    // The recorded pointers are only compared by address afterwards; by then the object or group
    // may already be freed, so a test must not follow them.
    QVector<TXQGraphic *> objects;
    QVector<TGroupInfo *> groups;
    QVector<QPair<TGroupInfo *, TGroupInfo::Member>> dissolved;
    void ObjectRemoving(TXQGraphic *o) override { objects.append(o); }
    void GroupRemoving(TGroupInfo *g) override { groups.append(g); }
    // The remaining member is stored by value, so it can still be read after the group that held
    // it is gone.
    void GroupDissolved(TGroupInfo *g, const TGroupInfo::Member &rest) override { dissolved.append({g, rest}); }
};

TXQGraphic *AddShape(TXQDesignContent &c, TObjectType kind)
{
    // Ownership passes to the content; the returned pointer is only borrowed and is good until the
    // object is freed or taken out.
    return c.Add(CreateDesignObject(kind, nullptr));
}

} // namespace

TEST(DesignContent, BuiltFilledAndDestroyedWithoutAWidget)
{
    // Counted before the content exists, so widgets that were already there do not matter. The
    // inner block destroys the content before the second count, which therefore covers its
    // destructor too.
    const int widgetsBefore = static_cast<int>(QApplication::allWidgets().size());
    {
        TXQDesignContent c;
        TXQGraphic *a = AddShape(c, otRect);
        TXQGraphic *b = AddShape(c, otEllipse);
        TXQGraphic *d = AddShape(c, otCDDisc);
        TXQGraphic *e = AddShape(c, otRoundRect);
        ASSERT_TRUE(a && b && d && e);
        EXPECT_EQ(c.List(), (QVector<TXQGraphic *>{a, b, d, e}));

        // A member is either an object or a group, with the other pointer null. Ids count up from
        // 1 in binding order, so inner gets 1 and outer 2.
        TGroupInfo *inner = c.BindGroup({{a, nullptr}, {b, nullptr}});
        TGroupInfo *outer = c.BindGroup({{nullptr, inner}, {d, nullptr}});
        EXPECT_EQ(inner->FGroupID, 1);
        EXPECT_EQ(outer->FGroupID, 2);
        // An object carries the id of the group directly around it: a stays at 1 although its
        // topmost group is outer. The way up goes through the parent id of inner.
        EXPECT_EQ(a->GroupID(), 1);
        EXPECT_EQ(d->GroupID(), 2);
        EXPECT_EQ(inner->FParentGroupID, 2);
        EXPECT_EQ(c.Groups().GetTopMostGroup(a), outer);
        EXPECT_EQ(c.Groups().Count(), 2);
        EXPECT_EQ(c.MaxGroupID(), 2);

        c.Print.PrintSheetCount = 3;
        c.Print.LabelOutlineWidth = 0.3L;
        EXPECT_EQ(c.Print.PrintSheetCount, 3);
    }
    // Nothing of the content made a window.
    EXPECT_EQ(static_cast<int>(QApplication::allWidgets().size()), widgetsBefore);
}

TEST(DesignContent, KeysOutliveTheirObjectsAndAreNeverReused)
{
    TXQDesignContent c;
    TXQGraphic *a = AddShape(c, otRect);
    TXQGraphic *b = AddShape(c, otRect);
    const TObjectKey ka = c.KeyOf(a), kb = c.KeyOf(b);
    EXPECT_NE(ka, kNoObjectKey);
    EXPECT_NE(ka, kb);
    EXPECT_EQ(c.Find(kb), b);
    c.FreeObject(a);
    EXPECT_EQ(c.Find(ka), nullptr); // a step holding the key finds the object gone
    // The new object could land at the address a had, so a pointer could not tell the two apart;
    // the key does.
    TXQGraphic *n = AddShape(c, otRect);
    EXPECT_NE(c.KeyOf(n), ka);
    EXPECT_EQ(c.Find(ka), nullptr);
    EXPECT_EQ(c.KeysOf({b, n}), (QVector<TObjectKey>{kb, c.KeyOf(n)}));

    // Taken out and put back where it was, an object gets a fresh key.
    std::unique_ptr<TXQGraphic> taken = c.Take(b);
    ASSERT_TRUE(taken);
    EXPECT_EQ(c.Find(kb), nullptr);
    // With a freed and n added behind b, index 0 is where b stood. It is the same object again,
    // yet its old key stays dead.
    TXQGraphic *back = c.Insert(0, std::move(taken));
    EXPECT_EQ(c.Item(0), back);
    EXPECT_NE(c.KeyOf(back), kb);
    EXPECT_EQ(c.KeyOf(nullptr), kNoObjectKey);
}

TEST(DesignContent, StackingOrderMovesKeepRelativeOrder)
{
    TXQDesignContent c;
    QVector<TXQGraphic *> o;
    for (int i = 0; i < 5; ++i)
        o.append(AddShape(c, otRect));
    // The front is the end of the list. The objects are named as 3, 1 but arrive as 1, 3: their
    // order in the stack counts, not their order in the call.
    c.BringToFront({o[3], o[1]});
    EXPECT_EQ(c.List(), (QVector<TXQGraphic *>{o[0], o[2], o[4], o[1], o[3]}));
    // Now 4 lies below 3 in the stack, and they keep that order at the bottom.
    c.SendToBack({o[4], o[3]});
    EXPECT_EQ(c.List(), (QVector<TXQGraphic *>{o[4], o[3], o[0], o[2], o[1]}));
}

TEST(DesignContent, FreeingAMemberDissolvesGroupsLeftWithOne)
{
    TXQDesignContent c;
    Recorder r;
    c.SetObserver(&r);
    TXQGraphic *a = AddShape(c, otRect);
    TXQGraphic *b = AddShape(c, otRect);
    TXQGraphic *d = AddShape(c, otRect);
    TGroupInfo *inner = c.BindGroup({{a, nullptr}, {b, nullptr}});
    TGroupInfo *outer = c.BindGroup({{nullptr, inner}, {d, nullptr}});

    c.FreeObject(a);
    ASSERT_EQ(r.objects.size(), 1);
    EXPECT_EQ(r.objects[0], a);
    // The inner group dissolved; b took its place in the outer group.
    ASSERT_EQ(r.dissolved.size(), 1);
    EXPECT_EQ(r.dissolved[0].first, inner);
    EXPECT_EQ(r.dissolved[0].second.obj, b);
    // The survivor moves up one level: b now carries the id of outer, not 0.
    EXPECT_EQ(b->GroupID(), outer->FGroupID);
    EXPECT_EQ(c.Groups().Count(), 1);
    EXPECT_TRUE(outer->FObjectList.contains(TGroupInfo::Member{b, nullptr}));

    // This leaves b alone in outer, which has no parent, so b ends up in no group but stays on the
    // page.
    c.FreeObject(d);
    EXPECT_EQ(c.Groups().Count(), 0);
    EXPECT_EQ(b->GroupID(), 0);
    EXPECT_EQ(c.Count(), 1);

    // Freeing an object the content does not hold tells nobody.
    auto stranger = CreateDesignObject(otRect, nullptr);
    c.FreeObject(stranger.get());
    // Still two, from freeing a and d.
    EXPECT_EQ(r.objects.size(), 2);
}

TEST(DesignContent, ReleaseAndRemoveGroups)
{
    TXQDesignContent c;
    Recorder r;
    c.SetObserver(&r);
    TXQGraphic *a = AddShape(c, otRect);
    TXQGraphic *b = AddShape(c, otRect);
    TXQGraphic *d = AddShape(c, otRect);
    TXQGraphic *e = AddShape(c, otRect);
    TGroupInfo *g1 = c.BindGroup({{a, nullptr}, {b, nullptr}});
    const auto members = c.ReleaseGroup(g1);
    EXPECT_EQ(members.size(), 2);
    // A release is told as a group being removed, and its objects stay in the content.
    EXPECT_EQ(r.groups, (QVector<TGroupInfo *>{g1}));
    EXPECT_EQ(a->GroupID(), 0);
    EXPECT_EQ(c.Groups().Count(), 0);

    TGroupInfo *inner = c.BindGroup({{d, nullptr}, {e, nullptr}});
    TGroupInfo *outer = c.BindGroup({{nullptr, inner}, {a, nullptr}});
    r.groups.clear();
    // Removal reaches members at every depth: d and e through inner, then a, leaving only b. Inner
    // groups are told before the one around them.
    c.RemoveGroupWithMembers(outer);
    EXPECT_EQ(r.groups, (QVector<TGroupInfo *>{inner, outer}));
    EXPECT_EQ(c.List(), (QVector<TXQGraphic *>{b}));
    EXPECT_EQ(c.Groups().Count(), 0);
    // Neither releasing a group nor removing it whole counts as dissolving, which is told when a
    // group shrinks to one member.
    EXPECT_TRUE(r.dissolved.isEmpty());
}

TEST(DesignContent, GroupIdsOfAStreamMapToFreshIds)
{
    TXQDesignContent c;
    // Empty groups are enough here: each takes the next id, so four of them bring the highest to
    // 4.
    c.BindGroup({});
    c.BindGroup({});
    c.BindGroup({});
    c.BindGroup({});
    // An id seen for the first time takes the next free one (1 to 5, 7 to 6); seen again, it gives
    // the same answer.
    EXPECT_EQ(c.GetUniqueGroupID(1), 5);
    EXPECT_EQ(c.GetUniqueGroupID(7), 6);
    EXPECT_EQ(c.GetUniqueGroupID(1), 5);
    // Resetting forgets the pairs but not the highest id, so 1 now maps to 7 and cannot clash with
    // 5 or 6. Clear does bring the count back to 0.
    c.ResetGroupIDMap();
    EXPECT_EQ(c.GetUniqueGroupID(1), 7);
    c.Clear();
    EXPECT_EQ(c.MaxGroupID(), 0);
    EXPECT_EQ(c.Groups().Count(), 0);
}

TEST(DesignContent, PageNamesReachTheContent)
{
    TXQDesigner page;
    // The print settings start as a new page has them.
    const TXQPrintSettings &p = page.PrintSettings();
    EXPECT_EQ(p.PrintRepeatGubun, 1);
    EXPECT_TRUE(p.PrintRepeatDataAll);
    EXPECT_EQ(p.MultipleCount, 2);
    EXPECT_TRUE(p.MasterToAllLabel);
    EXPECT_EQ(p.LabelImageFactor, 1.0L);
    EXPECT_EQ(p.MaxUndoLevel, 0);
    // Written through the page and read through its content, to show that both names reach the
    // same settings.
    page.PrintSettings().TopMargin = 4.5L;
    page.PrintSettings().PrintSheetCount = 9;
    page.PrintSettings().LabelOutlineColor = 0x123456;
    EXPECT_EQ(page.Content().Print.TopMargin, 4.5L);
    EXPECT_EQ(page.Content().Print.PrintSheetCount, 9);
    EXPECT_EQ(page.Content().Print.LabelOutlineColor, 0x123456u);

    page.CreateToDesigner = true;
    TXQGraphic *a = page.CreateObject(otRect);
    TXQGraphic *b = page.CreateObject(otRect);
    EXPECT_EQ(page.Content().List(), (QVector<TXQGraphic *>{a, b}));
    page.AddSelectedObject(a);
    page.AddSelectedObject(b);
    page.BindGroup();
    EXPECT_EQ(page.Content().Groups().Count(), 1);
    // Addresses are compared, since a copy with equal groups would not do.
    EXPECT_EQ(&page.Groups(), &page.Content().Groups());
    // Freeing through the content lets the page's selection go as well.
    page.Content().FreeObject(a);
    EXPECT_EQ(page.Groups().Count(), 0);
    ASSERT_EQ(page.SelectedObjects().size(), 1);
    // The selection held the group; once that dissolves, the entry stands for b itself.
    EXPECT_EQ(page.SelectedObjects()[0].obj, b);
    page.Content().FreeObject(b);
    EXPECT_TRUE(page.SelectedObjects().isEmpty());
}
