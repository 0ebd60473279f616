#include "XQDLabel.h"
#include "XQDObjectFactory.h"
#include "XQEditService.h"
#include "designer_test_helpers.h"
#include "file_size_limit.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace undo_clipboard_test {

namespace {

// A page with three solid rectangles, nothing selected, a deep undo list.
struct Page {
    TXQDesigner d;
    TXQRect *a, *b, *c;
    int events = 0, lastCount = -1;
    explicit Page(int level = 100)
    {
        d.resize(600, 400);
        ShowLabel(d, A4Labels3x7());
        a = PlaceRect(d, TRect(20, 20, 120, 70));
        b = PlaceRect(d, TRect(200, 20, 300, 70));
        c = PlaceRect(d, TRect(20, 200, 120, 250));
        d.UnselectAll();
        d.Edits().SetMaxUndoLevel(level);
        d.Edits().ClearUndo();
        d.Edits().AfterUndoInfoChange = [this](const TUndoSteps &, int n) {
            ++events;
            lastCount = n;
        };
    }
    TXQEditService &e() { return d.Edits(); }
    void select(std::initializer_list<TXQGraphic *> objs)
    {
        d.UnselectAll();
        for (TXQGraphic *o : objs)
            d.AddSelectedObject(o);
    }
};

} // namespace

TEST(UndoList, LevelLimitTrimsOldestAndUndoRestoresMillimetres)
{
    Page p(3);
    const TObjectKey k = p.d.Content().KeyOf(p.a);
    QVector<long double> lefts;
    for (int i = 0; i < 5; ++i) {
        lefts.append(p.a->LeftMM());
        p.e().AddUndoPosition({k});
        p.a->SetObjectBounds(p.a->LeftMM() + 1.25L, p.a->TopMM(), p.a->WidthMM(), p.a->HeightMM());
    }
    EXPECT_EQ(p.e().UndoList().size(), 3u);
    EXPECT_EQ(p.events, 5);
    for (int i = 0; i < 3; ++i)
        p.e().Undo();
    // Back to where it stood after the second move.
    EXPECT_EQ(p.a->LeftMM(), lefts[2]);
    EXPECT_TRUE(p.e().UndoList().empty());
    EXPECT_EQ(p.lastCount, 0);

    p.e().SetMaxUndoLevel(5);
    for (int i = 0; i < 5; ++i)
        p.e().AddUndoPosition({k});
    EXPECT_EQ(p.e().UndoList().size(), 5u);
    p.e().SetMaxUndoLevel(2);
    EXPECT_EQ(p.e().UndoList().size(), 2u);
    p.e().SetMaxUndoLevel(0);
    EXPECT_TRUE(p.e().UndoList().empty());
    p.e().AddUndoPosition({k});
    EXPECT_TRUE(p.e().UndoList().empty());
}

TEST(UndoList, EmptyListAndEmptyStep)
{
    Page p;
    p.d.SetModified(false);
    p.e().Undo();
    EXPECT_EQ(p.events, 0);
    EXPECT_FALSE(p.d.Modified());
    // Nothing selected: a position step without infos is discarded; it brings
    // nothing back, so the page stays what its file holds.
    p.e().AddUndoPosition({});
    ASSERT_EQ(p.e().UndoList().size(), 1u);
    EXPECT_TRUE(p.e().UndoList().back()->UndoInfoList.empty());
    p.e().Undo();
    EXPECT_TRUE(p.e().UndoList().empty());
    EXPECT_FALSE(p.d.Modified());
    EXPECT_EQ(p.events, 2);
}

TEST(UndoList, DeleteThroughKeysAndUndoRestoresTheListBytes)
{
    Page p;
    const QByteArray before = ListBytes(p.d);
    const TObjectKey kb = p.d.Content().KeyOf(p.b);
    p.select({p.b});
    // An older move of the object about to be deleted.
    p.e().AddUndoPosition({});
    const long double oldLeft = p.b->LeftMM();
    p.b->SetObjectBounds(oldLeft + 3, p.b->TopMM(), p.b->WidthMM(), p.b->HeightMM());
    const QByteArray moved = ListBytes(p.d);
    p.d.setFocus();
    QTest::keyClick(&p.d, Qt::Key_Delete);
    EXPECT_EQ(p.d.ObjectCount(), 2);
    EXPECT_EQ(p.d.Content().Find(kb), nullptr);
    ASSERT_EQ(p.e().UndoList().size(), 2u);
    QTest::keyClick(&p.d, Qt::Key_Z, Qt::ControlModifier);
    // Recreated in its old place in the stacking order, selected.
    EXPECT_EQ(ListBytes(p.d), moved);
    ASSERT_EQ(p.d.SelectedObjects().size(), 1);
    TXQGraphic *copy = p.d.Content().Item(1);
    EXPECT_EQ(p.d.SelectedObjects()[0].obj, copy);
    // The older move step now moves the copy.
    p.e().Undo();
    EXPECT_EQ(copy->LeftMM(), oldLeft);
    EXPECT_EQ(ListBytes(p.d), before);
}

TEST(UndoList, GroupedPairComesBackAsOneGroup)
{
    Page p;
    const TObjectKey ka = p.d.Content().KeyOf(p.a);
    p.e().AddUndoPosition({ka});
    const long double oldTop = p.a->TopMM();
    p.a->SetObjectBounds(p.a->LeftMM(), oldTop + 2, p.a->WidthMM(), p.a->HeightMM());
    p.select({p.a, p.b});
    p.d.BindGroup();
    p.d.RemoveSelectedObject();
    EXPECT_EQ(p.d.ObjectCount(), 1);
    EXPECT_EQ(p.d.Groups().Count(), 0);
    p.e().Undo();
    EXPECT_EQ(p.d.ObjectCount(), 3);
    ASSERT_EQ(p.d.Groups().Count(), 1);
    EXPECT_EQ(p.d.Groups().Item(0)->Count(), 2);
    ASSERT_EQ(p.d.SelectedObjects().size(), 1);
    EXPECT_EQ(p.d.SelectedObjects()[0].group, p.d.Groups().Item(0));
    TXQGraphic *copyA = p.d.Content().Item(0);
    EXPECT_TRUE(p.d.Groups().Item(0)->isIncluded(copyA));
    p.e().Undo();
    EXPECT_EQ(copyA->TopMM(), oldTop);
}

TEST(UndoList, UndoingCreationFreesThroughThePageAndLeavesNoDanglingMember)
{
    Page p;
    TXQRect *x = PlaceRect(p.d, TRect(300, 200, 350, 250));
    TXQRect *y = PlaceRect(p.d, TRect(400, 200, 450, 250));
    p.select({x, y});
    p.d.BindGroup();
    p.e().Undo(); // frees y; the group of two dissolves
    EXPECT_EQ(p.d.ObjectCount(), 4);
    EXPECT_EQ(p.d.Groups().Count(), 0);
    p.d.SelectAll();
    (void)p.d.RenderPage();
    EXPECT_FALSE(ListBytes(p.d).isEmpty());
    // A step naming an object that is gone does nothing.
    const TObjectKey kx = p.d.Content().KeyOf(x);
    p.e().AddUndoPosition({kx});
    p.d.FreeObject(x);
    p.e().AddUndoCreate(kx);
    const QByteArray before = ListBytes(p.d);
    p.e().Undo();
    p.e().Undo();
    EXPECT_EQ(ListBytes(p.d), before);
}

TEST(UndoList, PropertyStepsRestoreBrushAndPenByTag)
{
    struct Case {
        int tag;
        bool restores;
    };
    for (const Case &c : {Case{10, false}, Case{40, false}, Case{50, true}, Case{60, true}, Case{70, false}}) {
        SCOPED_TRACE(c.tag);
        Page p;
        p.a->Brush().SetStyle(bsClear);
        p.a->Pen().SetColor(0x112233);
        p.select({p.a});
        p.e().AddUndoProperty({}, c.tag);
        p.a->Brush().SetColor(0x00FF00);
        p.a->Pen().SetColor(0x0000FF);
        p.d.SetModified(false);
        p.e().Undo();
        // Changed exactly when the step brought other bytes back.
        EXPECT_EQ(p.d.Modified(), c.restores);
        if (c.restores) {
            EXPECT_EQ(p.a->Brush().Style(), bsClear);
            EXPECT_EQ(p.a->Pen().Color(), 0x112233u);
        } else {
            EXPECT_EQ(p.a->Brush().Color(), 0x00FF00u);
            EXPECT_EQ(p.a->Pen().Color(), 0x0000FFu);
        }
    }
}

// Over a selection of a rectangle and a text object, each tag restores
// exactly its own fields: 10 to 40 only the text's, 50 the text's colour and
// transparency but the shape's brush and pen, 60 brush and pen of both.
TEST(UndoList, PropertyStepsRestoreTextAndShapeFieldsByTag)
{
    struct State {
        QString face;
        int size;
        TFontStyles style;
        TColor fontColor;
        TAlignment alignment;
        TTextLayout layout;
        TColor color;
        bool transparent;
        TColor brush, pen;
    };
    const State before{QStringLiteral("돋움"), 12, fsBold, 0x000080, taLeftJustify, tlTop, 0xFFFFFF, true,
                       0x224466, 0x112233};
    const State after{QStringLiteral("굴림"), 20, fsItalic, 0x00FF00, taCenter, tlBottom, 0x00FFFF, false,
                      0x00AA00, 0x0000FF};
    auto apply = [](TXQLabel &t, TXQRect &r, const State &s) {
        t.SetFontName(s.face);
        t.SetFontSize(s.size);
        t.SetFontStyle(s.style);
        t.SetFontColor(s.fontColor);
        t.SetAlignment(s.alignment);
        t.SetLayout(s.layout);
        t.SetColor(s.color);
        t.SetTransparent(s.transparent);
        for (TXQGraphic *o : {static_cast<TXQGraphic *>(&t), static_cast<TXQGraphic *>(&r)}) {
            o->Brush().SetColor(s.brush);
            o->Pen().SetColor(s.pen);
        }
    };
    for (int tag : {10, 20, 30, 40, 50, 60, 70}) {
        SCOPED_TRACE(tag);
        Page p;
        auto made = CreateDesignObject(otLabel, &p.d);
        auto *t = static_cast<TXQLabel *>(made.get());
        t->SetObjectBounds(30, 40, 40, 10);
        t->SetParented(true);
        p.d.Content().Add(std::move(made));
        apply(*t, *p.a, before);
        p.select({p.a, t});
        p.e().AddUndoProperty({}, tag);
        // Fonts, alignment, layout and font colour: the rectangle gets no info.
        EXPECT_EQ(p.e().UndoList().back()->UndoInfoList.size(), tag <= 40 ? 1u : 2u);
        apply(*t, *p.a, after);
        p.d.SetModified(false);
        p.e().Undo();
        // Every tag but 70 brings some field back.
        EXPECT_EQ(p.d.Modified(), tag != 70);
        auto pick = [](bool restored, auto was, auto now) { return restored ? was : now; };
        EXPECT_EQ(t->FontName(), pick(tag == 10, before.face, after.face));
        EXPECT_EQ(t->FontSize(), pick(tag == 10, before.size, after.size));
        EXPECT_EQ(t->FontStyle(), pick(tag == 10, before.style, after.style));
        // The copied font carries its colour.
        EXPECT_EQ(t->FontColor(), pick(tag == 10 || tag == 40, before.fontColor, after.fontColor));
        EXPECT_EQ(t->Alignment(), pick(tag == 20, before.alignment, after.alignment));
        EXPECT_EQ(t->Layout(), pick(tag == 30, before.layout, after.layout));
        EXPECT_EQ(t->Color(), pick(tag == 50, before.color, after.color));
        EXPECT_EQ(t->Transparent(), pick(tag == 50, before.transparent, after.transparent));
        EXPECT_EQ(t->Brush().Color(), pick(tag == 60, before.brush, after.brush));
        EXPECT_EQ(t->Pen().Color(), pick(tag == 60, before.pen, after.pen));
        EXPECT_EQ(p.a->Brush().Color(), pick(tag == 50 || tag == 60, before.brush, after.brush));
        EXPECT_EQ(p.a->Pen().Color(), pick(tag == 50 || tag == 60, before.pen, after.pen));
    }
}

TEST(Clipboard, CopyOnOnePagePasteOnAnother)
{
    Page p1;
    TXQDesigner d2;
    d2.resize(600, 400);
    ShowLabel(d2, A4Labels3x7());
    auto shared = std::make_shared<QByteArray>();
    p1.e().SetXQMS(shared);
    d2.Edits().SetXQMS(shared);
    p1.select({p1.a, p1.b});
    p1.d.BindGroup();
    int clipEvents = 0;
    p1.d.ChangeClipboard = [&](TXQDesigner *) { ++clipEvents; };
    p1.d.setFocus();
    QTest::keyClick(&p1.d, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipEvents, 1);
    EXPECT_TRUE(p1.e().isPaste);
    ASSERT_FALSE(shared->isEmpty());

    d2.Edits().PasteFromClipboard(true);
    ASSERT_EQ(d2.ObjectCount(), 2);
    // Stored relative to the outline: the same places on the other page's label.
    EXPECT_NEAR(static_cast<double>(d2.Objects()[0]->LeftMM()), static_cast<double>(p1.a->LeftMM()), 1e-9);
    EXPECT_NEAR(static_cast<double>(d2.Objects()[1]->TopMM()), static_cast<double>(p1.b->TopMM()), 1e-9);
    EXPECT_EQ(ListBytes(d2), *shared);
    const int firstId = d2.Groups().Item(0)->FGroupID;
    d2.Edits().PasteFromClipboard(true);
    ASSERT_EQ(d2.Groups().Count(), 2);
    EXPECT_NE(d2.Groups().Item(1)->FGroupID, firstId);
    ASSERT_EQ(d2.SelectedObjects().size(), 1);
    EXPECT_EQ(d2.SelectedObjects()[0].group, d2.Groups().Item(1));
    EXPECT_FALSE(d2.Edits().isPaste);

    // In-place editing: Ctrl+C leaves the stream alone.
    const QByteArray held = *shared;
    p1.select({p1.c});
    p1.d.SetPropertyEditing(true);
    QTest::keyClick(&p1.d, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(*shared, held);
}

TEST(Clipboard, CutUndoPasteAndPasteAddsNoStep)
{
    Page p;
    p.select({p.c});
    p.e().CutToClipboard();
    EXPECT_EQ(p.d.ObjectCount(), 2);
    p.e().Undo();
    EXPECT_EQ(p.d.ObjectCount(), 3);
    p.e().AddUndoPosition({p.d.Content().KeyOf(p.a)});
    const long double left = p.a->LeftMM();
    p.a->SetObjectBounds(left + 5, p.a->TopMM(), p.a->WidthMM(), p.a->HeightMM());
    p.e().PasteFromClipboard(true);
    EXPECT_EQ(p.d.ObjectCount(), 4);
    p.e().Undo(); // the move, not the paste
    EXPECT_EQ(p.d.ObjectCount(), 4);
    EXPECT_EQ(p.a->LeftMM(), left);
}

TEST(Clipboard, DamagedStreamChangesNothing)
{
    Page p;
    p.select({p.a, p.b});
    p.e().CopyToClipboard();
    const QByteArray good = *p.e().XQMS();
    const QByteArray before = ListBytes(p.d);
    for (int cut : {1, 3, static_cast<int>(good.size()) / 2, static_cast<int>(good.size()) - 1}) {
        *p.e().XQMS() = good.left(cut);
        p.d.SetModified(false);
        p.e().PasteFromClipboard(true);
        EXPECT_EQ(ListBytes(p.d), before) << cut;
        EXPECT_FALSE(p.d.Modified()) << cut;
    }
    // A deletion step whose list is damaged stays and leaves the page alone.
    p.select({p.c});
    p.d.RemoveSelectedObject();
    const QByteArray afterDelete = ListBytes(p.d);
    auto &info = *const_cast<TUndoSteps &>(p.e().UndoList()).back()->UndoInfoList.front();
    info.ObjectStream.chop(3);
    p.e().Undo();
    EXPECT_EQ(ListBytes(p.d), afterDelete);
    EXPECT_EQ(p.e().UndoList().size(), 1u);
}

TEST(Clipboard, ClipFileHoldsTheStreamAndReadOnlyFolderLeavesNoFile)
{
    Page p;
    p.select({p.a, p.c});
    p.e().CopyToClipboard();
    QTemporaryDir dir;
    const QString fn = dir.filePath("sel.clp");
    ASSERT_TRUE(p.e().SaveToClipFile(fn));
    QFile f(fn);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), *p.e().XQMS());

    TXQDesigner d2;
    d2.resize(600, 400);
    ShowLabel(d2, A4Labels3x7());
    ASSERT_TRUE(d2.LoadFromClipFile(fn, false));
    ASSERT_EQ(d2.ObjectCount(), 2);
    EXPECT_NEAR(static_cast<double>(d2.Objects()[1]->TopMM()), static_cast<double>(p.c->TopMM()), 1e-9);

    // A folder that cannot take the file (a plain file stands in its way,
    // which holds even for a user who ignores permissions).
    const QString bad = fn + "/x.clp";
    EXPECT_FALSE(p.e().SaveToClipFile(bad));
    EXPECT_FALSE(QFileInfo::exists(bad));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"sel.clp"});

    // A device that takes only part of the bytes: the save fails and the
    // file already there keeps every byte.
    const QByteArray held = *p.e().XQMS();
    p.select({p.a, p.b, p.c});
    {
        ScopedFileSizeLimit limit(static_cast<rlim_t>(held.size() / 2));
        EXPECT_FALSE(p.e().SaveToClipFile(fn));
    }
    EXPECT_FALSE(p.e().LastError().isEmpty());
    QFile again(fn);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), held);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"sel.clp"});
}

}  // namespace undo_clipboard_test
