// Object lists: version words, group blocks, placing and list-building
// reads, and damaged lists that must leave the page as it was.
#include "BinaryStream.h"
#include "DesignFileHead.h"
#include "DgnObjectList.h"
#include "ModalRunner.h"
#include "XQDObjectFactory.h"
#include "XQDCustomLabel.h"
#include "XQDShapes.h"
#include "XQDValueBounds.h"
#include "XQDesigner.h"
#include "XQZipBarcode.h"
#include "designer_test_helpers.h"
#include "test_support.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace designfile_list_test {

namespace {

QByteArray Hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

TXQGraphic *Placed(TXQDesignContent &c, TObjectType kind, long double left)
{
    std::unique_ptr<TXQGraphic> o = CreateDesignObject(kind, nullptr);
    o->SetObjectBounds(left, 5, 10, 10);
    o->SetParented(true);
    o->SetLayer(10001); // the label layer a placing read gives
    return c.Add(std::move(o));
}

using testsupport::Written;

QByteArray RecordOf(const TXQGraphic &o)
{
    return Written([&](QIODevice &out) { SaveObject(out, o, {}, TDgnWriteContext()); });
}

// Reads a list into the content; false when it was refused.
bool Place(TXQDesignContent &c, const QByteArray &bytes, TDgnReadContext &ctx, QVector<TXQGraphic *> *placed = nullptr)
{
    TByteReader b(bytes);
    try {
        const QVector<TXQGraphic *> p = LoadObject(b, c, ctx, TListReadOptions());
        if (placed)
            *placed = p;
        return true;
    } catch (const StreamReadError &) {
        return false;
    }
}

// A page of a rectangle, an ellipse and a CD disc, the first two grouped,
// and a rounded rectangle on its own.
void FillPage(TXQDesignContent &c)
{
    TXQGraphic *a = Placed(c, otRect, 1);
    TXQGraphic *b = Placed(c, otEllipse, 2);
    TXQGraphic *d = Placed(c, otCDDisc, 3);
    Placed(c, otRoundRect, 4);
    TGroupInfo *inner = c.BindGroup({{a, nullptr}, {b, nullptr}});
    c.BindGroup({{nullptr, inner}, {d, nullptr}});
}

} // namespace

TEST(DesignFileList, EmptyPageAndGroupedPairBytes)
{
    TXQDesignContent empty;
    EXPECT_EQ(Written([&](QIODevice &o) { SaveAllObjectToStream(o, empty, {}); }), Hex("A401"));

    TXQDesignContent c;
    TXQGraphic *a = Placed(c, otRect, 1);
    TXQGraphic *b = Placed(c, otEllipse, 2);
    TGroupInfo *g = c.BindGroup({{a, nullptr}, {b, nullptr}});
    ASSERT_EQ(g->FGroupID, 1);
    const QByteArray bytes = Written([&](QIODevice &o) { SaveAllObjectToStream(o, c, {}); });
    EXPECT_EQ(bytes, Hex("A401") + RecordOf(*a) + RecordOf(*b) + Hex("1B 01000000 01000000 00000000"));
    EXPECT_EQ(RecordOf(*a).size(), 1 + kObjectHeaderSize + 20);

    // Both readers of an empty list yield nothing.
    TDgnReadContext ctx;
    TXQDesignContent into;
    QVector<TXQGraphic *> placed;
    ASSERT_TRUE(Place(into, Hex("A401"), ctx, &placed));
    EXPECT_TRUE(placed.isEmpty());
    TByteReader buf(Hex("A401"));
    EXPECT_TRUE(LoadObjectList(buf, ctx, TListReadOptions()).empty());
}

TEST(DesignFileList, PageRoundTripsAndPastesGetFreshGroups)
{
    TXQDesignContent c;
    FillPage(c);
    const QByteArray bytes = Written([&](QIODevice &o) { SaveAllObjectToStream(o, c, {}); });

    TXQDesignContent page;
    for (int i = 0; i < 4; ++i)
        page.BindGroup({});
    TDgnReadContext ctx;
    QVector<TXQGraphic *> first, second;
    ASSERT_TRUE(Place(page, bytes, ctx, &first));
    ASSERT_TRUE(Place(page, bytes, ctx, &second));
    ASSERT_EQ(first.size(), 4);
    // Stored ids 1 (inner) and 2 (outer) become 5 and 6, then 7 and 8.
    EXPECT_EQ(first[0]->GroupID(), 5);
    EXPECT_EQ(first[2]->GroupID(), 6);
    EXPECT_EQ(second[0]->GroupID(), 7);
    EXPECT_EQ(second[2]->GroupID(), 8);
    EXPECT_EQ(first[3]->GroupID(), 0);
    EXPECT_EQ(page.Groups().GetTopMostGroup(first[0])->FGroupID, 6);
    EXPECT_EQ(page.Groups().GetTopMostGroup(second[1])->FGroupID, 8);
    EXPECT_EQ(page.Groups().FindByID(7)->FParentGroupID, 8);
    EXPECT_EQ(page.Groups().Count(), 4 + 4);
    for (TXQGraphic *o : first) {
        EXPECT_TRUE(o->Visible());
        EXPECT_EQ(o->Layer(), 10001);
    }

    // One stored group pasted twice into a page whose highest id is 4.
    TXQDesignContent pair;
    TXQGraphic *a = Placed(pair, otRect, 1);
    TXQGraphic *b = Placed(pair, otRect, 2);
    pair.BindGroup({{a, nullptr}, {b, nullptr}});
    const QByteArray clip = Written([&](QIODevice &o) { SaveAllObjectToStream(o, pair, {}); });
    TXQDesignContent target;
    for (int i = 0; i < 4; ++i)
        target.BindGroup({});
    ASSERT_TRUE(Place(target, clip, ctx, &first));
    ASSERT_TRUE(Place(target, clip, ctx, &second));
    EXPECT_EQ(first[0]->GroupID(), 5);
    EXPECT_EQ(first[1]->GroupID(), 5);
    EXPECT_EQ(second[0]->GroupID(), 6);
    EXPECT_EQ(target.Groups().FindByID(5)->Count(), 2);
    EXPECT_EQ(target.Groups().FindByID(6)->Count(), 2);

    // Written from the placed copy, the bytes are those of the original
    // with the renumbered group ids.
    TXQDesignContent again;
    ASSERT_TRUE(Place(again, bytes, ctx));
    EXPECT_EQ(Written([&](QIODevice &o) { SaveAllObjectToStream(o, again, {}); }), bytes);
}

TEST(DesignFileList, SelectionAndLayerWriters)
{
    TXQDesignContent c;
    FillPage(c);
    QVector<TXQGraphic *> all = c.List();
    all[0]->SetLayer(0);
    all[1]->SetLayer(0);
    all[2]->SetLayer(7);
    all[3]->SetLayer(10005);
    TGroupInfo *outer = c.Groups().GetTopMostGroup(all[0]);
    const QByteArray sel = Written([&](QIODevice &o) {
        SaveSelectedObjectToStream(o, c, {{nullptr, outer}}, {});
    });
    const QByteArray whole = Written([&](QIODevice &o) { SaveAllObjectToStream(o, c, {}); });
    EXPECT_EQ(sel, whole.left(2) + RecordOf(*all[0]) + RecordOf(*all[1]) + RecordOf(*all[2])
                       + whole.right(1 + 4 + 16));

    EXPECT_EQ(Written([&](QIODevice &o) { SaveLayerToStream(o, c, -2, {}); }), Hex("A401") + RecordOf(*all[3]));
    EXPECT_EQ(Written([&](QIODevice &o) { SaveLayerToStream(o, c, 7, {}); }), Hex("A401") + RecordOf(*all[2]));
    EXPECT_EQ(Written([&](QIODevice &o) { SaveLayerToStream(o, c, 0, {}); }), whole);
    EXPECT_EQ(Written([&](QIODevice &o) { SaveLayerToStream(o, c, -1, {}); }), Hex("A401") + RecordOf(*all[2]));
    EXPECT_EQ(Written([&](QIODevice &o) { SaveLayerToStream(o, c, 3, {}); }), Hex("A401"));
}

TEST(DesignFileList, VersionWords)
{
    TXQDesignContent c;
    Placed(c, otEllipse, 1);
    const QByteArray rec = RecordOf(*c.Item(0));
    struct Case {
        QByteArray word;
        int before;
        bool mixed;
        int after;
    } cases[] = {
        {QByteArray(), 420, false, 301}, {QByteArray(), 302, false, 302}, {QByteArray(), 301, false, 301},
        {Hex("2F01"), 420, false, 420},  {Hex("2F01"), 420, true, 303},   {Hex("2F01"), 300, false, 303},
        {Hex("9A01"), 301, false, 410},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.word.toHex().constData() << " " << k.before << " " << k.mixed);
        TXQDesignContent page;
        TDgnReadContext ctx;
        ctx.DgnRecordVer = k.before;
        TListReadOptions o;
        o.HasMixedLabels = k.mixed;
        TByteReader b(k.word + rec);
        EXPECT_EQ(LoadObject(b, page, ctx, o).size(), 1);
        EXPECT_EQ(ctx.DgnRecordVer, k.after);
    }
    // Older generations go to their own readers, which are not here yet.
    for (const char *w : {"C800", "DC00", "DE00"}) {
        TXQDesignContent page;
        TDgnReadContext ctx;
        TByteReader b(Hex(w) + Hex("00") + QByteArray(200, '\0'));
        EXPECT_THROW(LoadObject(b, page, ctx, TListReadOptions()), DesignFileError) << w;
        EXPECT_EQ(page.Count(), 0);
    }
    // Their shape records still use the current readers.
    TXQDesignContent page;
    TDgnReadContext ctx;
    QVector<TXQGraphic *> placed;
    ASSERT_TRUE(Place(page, Hex("DE00") + rec, ctx, &placed));
    EXPECT_EQ(ctx.Old6RecordVer, 222);
    EXPECT_EQ(ctx.DgnRecordVer, 420);
}

TEST(DesignFileList, ListReaderStopsAtGroupsAndUnknownBytesArePassedOver)
{
    TXQDesignContent c;
    TXQGraphic *a = Placed(c, otRect, 1);
    TXQGraphic *b = Placed(c, otEllipse, 2);
    a->SetGroupID(3);
    const QByteArray bytes = Hex("A401") + RecordOf(*a) + Hex("1B 01000000 03000000 00000000") + RecordOf(*b);
    TByteReader buf(bytes);
    TDgnReadContext ctx;
    const auto list = LoadObjectList(buf, ctx, TListReadOptions());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->ObjectType(), otRect);
    EXPECT_EQ(list[0]->GroupID(), 0);

    // Tags with no record (28 and above, and the kinds stored under others)
    // are single bytes passed over.
    TXQDesignContent page;
    QVector<TXQGraphic *> placed;
    ASSERT_TRUE(Place(page, Hex("A401 FF 1C 03 0D") + RecordOf(*b) + Hex("11"), ctx, &placed));
    EXPECT_EQ(placed.size(), 1);
    EXPECT_EQ(placed[0]->ObjectType(), otEllipse);
}

TEST(DesignFileList, ContainerListsEndBeforeThePositionIndex)
{
    TXQDesignContent c;
    Placed(c, otEllipse, 1);
    QByteArray bytes = Hex("A401") + RecordOf(*c.Item(0));
    bytes += QByteArray(2740 - bytes.size(), '\xFF');
    // What lies in the index would be a damaged record if it were read.
    bytes += Hex("04") + QByteArray(259, '\0');
    ASSERT_EQ(bytes.size(), 3000);
    TByteReader buf(bytes);
    TDgnReadContext ctx;
    ctx.FromContainer = true;
    TXQDesignContent page;
    EXPECT_EQ(LoadObject(buf, page, ctx, TListReadOptions()).size(), 1);
    EXPECT_EQ(buf.pos(), 2740);
}

TEST(DesignFileList, DamagedGroupBlocksAreRefused)
{
    TXQDesignContent c;
    TXQGraphic *a = Placed(c, otRect, 1);
    a->SetGroupID(3);
    const QByteArray head = Hex("A401") + RecordOf(*a);
    const char *blocks[] = {
        "1B FFFFFFFF",                                   // count -1
        "1B FFFFFF7F",                                   // count past the end
        "1B 02000000 03000000 00000000 03000000 00000000", // the same id twice
        "1B 01000000 00000000 00000000",                 // id 0
        "1B 02000000 03000000 04000000 04000000 03000000", // each inside the other
        "1B 01000000 03000000 03000000",                 // inside itself
    };
    for (const char *block : blocks) {
        SCOPED_TRACE(block);
        TXQDesignContent page;
        Placed(page, otRect, 9);
        page.BindGroup({});
        TDgnReadContext ctx;
        EXPECT_FALSE(Place(page, head + Hex(block), ctx));
        EXPECT_EQ(page.Count(), 1);
        EXPECT_EQ(page.Groups().Count(), 1);
        EXPECT_EQ(page.MaxGroupID(), 1);
    }
    // A parent no group of the block carries is no parent.
    TXQDesignContent page;
    TDgnReadContext ctx;
    ASSERT_TRUE(Place(page, head + Hex("1B 01000000 03000000 09000000"), ctx));
    ASSERT_EQ(page.Groups().Count(), 1);
    EXPECT_EQ(page.Groups().Item(0)->FParentGroupID, 0);
    EXPECT_EQ(page.Groups().Item(0)->Count(), 1);
}

// A kind the format stores whose objects could not be made would be refused
// by name at load; every stored kind must therefore have its adapter, and a
// kind the format never writes is passed over by its tag alone.
TEST(DesignFileList, EveryStoredKindCanBeMade)
{
    for (int tag = 0; tag < kObjectTypeCount; ++tag) {
        if (!HasRecordCodec(tag))
            continue;
        EXPECT_NE(DesignRecordRegistry().Find(tag), nullptr) << RecordKindName(tag).toStdString();
    }
    TXQDesignContent page;
    TDgnReadContext ctx;
    // An arrow's tag (arrows are stored as lines) carries no body: the next
    // byte is read as the next tag, here a label cut short.
    TByteReader b(Hex("A401 03 00"));
    EXPECT_ANY_THROW(LoadObject(b, page, ctx, TListReadOptions()));
    EXPECT_EQ(page.Count(), 0);
}

// Every cut and many overwrites of a page's list either load whole or are
// refused with the page untouched: objects, groups, group ids, selection
// and modified flag.
TEST(DesignFileList, CorruptionSweepLeavesThePageAsItWas)
{
    TXQDesignContent source;
    FillPage(source);
    auto zip = std::make_unique<TXQZipBarcode>(nullptr);
    zip->SetStoredCode(QStringLiteral("135080"));
    zip->SetDataField(QStringLiteral("우편"));
    zip->SetParented(true);
    source.Add(std::move(zip));
    Placed(source, otTable, 6);
    Placed(source, otArrow, 7);
    Placed(source, otGradRect, 8);
    const QByteArray good = Written([&](QIODevice &o) { SaveAllObjectToStream(o, source, {}); });

    TXQDesigner page;
    ShowLabel(page, A4Labels3x7());
    page.CreateToDesigner = true;
    TXQGraphic *mine = page.CreateObject(otRect);
    page.AddSelectedObject(mine);
    page.SetModified(false);
    const int groupsBefore = page.Groups().Count();
    const int maxBefore = page.MaxGroupID();

    auto check = [&](const QByteArray &bytes) {
        QBuffer b;
        b.setData(bytes);
        b.open(QIODevice::ReadOnly);
        const bool loaded = page.LoadObject(b, true);
        if (loaded) {
            page.DeleteAll();
            page.CreateToDesigner = true;
            mine = page.CreateObject(otRect);
            page.AddSelectedObject(mine);
            page.SetModified(false);
            return;
        }
        ASSERT_EQ(page.ObjectCount(), 1);
        ASSERT_EQ(page.Groups().Count(), groupsBefore);
        ASSERT_EQ(page.MaxGroupID(), maxBefore);
        ASSERT_EQ(page.SelectedObjects().size(), 1);
        ASSERT_FALSE(page.Modified());
    };
    for (int cut = 0; cut < good.size(); ++cut)
        check(good.left(cut));
    std::mt19937 rng(20261213);
    const uint8_t nasty[] = {0x00, 0x01, 0x07, 0x1B, 0x7F, 0x80, 0xFF};
    for (int i = 0; i < 3000; ++i) {
        QByteArray bad = good;
        const int at = static_cast<int>(rng() % bad.size());
        bad[at] = static_cast<char>(i % 2 ? nasty[rng() % sizeof nasty] : rng());
        if (i % 5 == 0 && at + 4 <= bad.size())
            bad.replace(at, 4, i % 10 ? Hex("FFFFFFFF") : Hex("FFFFFF7F"));
        check(bad);
    }
}

TEST(DesignFileList, PageReadsAndWritesThroughItsOwnNames)
{
    TXQDesigner page;
    ShowLabel(page, A4Labels3x7());
    page.CreateToDesigner = true;
    TXQGraphic *a = page.CreateObject(otRect);
    a->SetObjectBounds(page.Sheet().LeftMM(), page.Sheet().TopMM() + 3, 10, 10);
    TXQGraphic *b = page.CreateObject(otEllipse);
    page.AddSelectedObject(a);
    page.AddSelectedObject(b);
    page.BindGroup();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    page.SaveAllObjectToStream(out);
    const QByteArray bytes = out.data();
    // Positions are stored relative to the outline.
    EXPECT_EQ(bytes.mid(3, 10), QByteArray(10, '\0'));

    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    page.SetModified(false);
    ASSERT_TRUE(page.LoadObject(in, true));
    EXPECT_EQ(page.ObjectCount(), 4);
    EXPECT_TRUE(page.Modified());
    ASSERT_EQ(page.SelectedObjects().size(), 1); // the pasted group
    EXPECT_EQ(page.SelectedObjects()[0].group->FGroupID, 2);
    EXPECT_EQ(page.Objects()[2]->LeftMM(), page.Sheet().LeftMM());

    // Clip files: the current ones, and older ones by their word.
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("a.clp"));
    QFile f(clip);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    EXPECT_TRUE(page.LoadFromClipFile(clip, false));
    EXPECT_EQ(page.ObjectCount(), 6);
    EXPECT_FALSE(page.LoadFromClipFile(dir.filePath(QStringLiteral("none.clp")), false));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.mid(2)); // a list written at 301 has no word
    f.close();
    EXPECT_TRUE(page.LoadCheckOldClipFile(clip, 301));
    EXPECT_EQ(page.ObjectCount(), 8);
}

// A small file asking for a glyph of two billion points (drawn into every
// thumbnail as the file loads) or a pen a kilometre wide gets what the
// program's own dialogs allow; values inside the bounds load and save back
// byte for byte.
TEST(DesignFileList, FontSizesAndLineWidthsAreHeldToTheDialogsBounds)
{
    TXQDesignContent source;
    auto *label = dynamic_cast<TXQCustomLabel *>(Placed(source, otLabel, 1));
    ASSERT_TRUE(label);
    TXQGraphic *rect = Placed(source, otRect, 2);
    auto written = [&](int fontSize, long double penWidth) {
        label->SetFontSize(fontSize);
        rect->SetPenWidthMM(penWidth);
        return Written([&](QIODevice &o) { SaveAllObjectToStream(o, source, {}); });
    };
    auto le32 = [](qint32 v) { return Written([&](QIODevice &o) { WriteInt32(o, v); }); };
    auto ext = [](long double v) { return Written([&](QIODevice &o) { WriteExtended(o, v); }); };
    const QByteArray inRange = written(72, 2.5L);
    {
        TXQDesignContent page;
        TDgnReadContext ctx;
        ASSERT_TRUE(Place(page, inRange, ctx));
        EXPECT_EQ(Written([&](QIODevice &o) { SaveAllObjectToStream(o, page, {}); }), inRange);
    }
    // The stored values, found by markers and overwritten as a hostile file has them.
    const QByteArray marked = written(0x5A5A5, 7.25L);
    ASSERT_EQ(marked.count(le32(0x5A5A5)), 1);
    ASSERT_EQ(marked.count(ext(7.25L)), 1);
    const struct {
        qint32 fontSize;
        long double penWidth;
        int loadedFont;
        long double loadedPen;
    } cases[] = {
        {0x7FFFFFFF, 1.0e6L, kMaxFontSize, kMaxLineWidthMM},
        {-0x7FFFFFFF, -1.0e6L, kMinFontSize, 0.0L},
        {1639, 100.5L, kMaxFontSize, kMaxLineWidthMM},
        {1638, 100.0L, 1638, 100.0L},
        {4, 0.1L, 4, 0.1L},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fontSize);
        QByteArray hostile = marked;
        hostile.replace(le32(0x5A5A5), le32(c.fontSize));
        hostile.replace(ext(7.25L), ext(c.penWidth));
        TXQDesignContent page;
        TDgnReadContext ctx;
        QVector<TXQGraphic *> placed;
        ASSERT_TRUE(Place(page, hostile, ctx, &placed));
        ASSERT_EQ(placed.size(), 2);
        auto *loadedLabel = dynamic_cast<TXQCustomLabel *>(placed[0]);
        ASSERT_TRUE(loadedLabel);
        EXPECT_EQ(loadedLabel->FontSize(), c.loadedFont);
        EXPECT_EQ(placed[1]->PenWidthMM(), c.loadedPen);
        // Drawn as a thumbnail at load, in a bounded glyph.
        QImage thumb(200, 200, QImage::Format_RGB32);
        TCanvas canvas(&thumb);
        for (TXQGraphic *o : placed)
            o->Draw(canvas, 1.0L);
    }
}

}  // namespace designfile_list_test// Objects added to a page (a paste, a clip file put in) keep the page as a
// whole within what one list holds, so every list written of it reads back;
// past it the page stays as it was and says why. Objects restored to it (an
// undone delete) count the same: the page may have taken a paste since.
TEST(DesignFileList, AddedObjectsKeepThePageWithinAListsBound)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("labels.clp"));
    // A list without a version word of as many labels as a list holds,
    // every byte 0: 116 bytes a label.
    const QByteArray labels(116 * kMaxListObjects, '\0');
    ASSERT_TRUE(testsupport::WriteAll(clip, labels));
    const struct {
        const char *road;
        std::function<bool(TXQDesigner &)> add;
        bool placed;
    } cases[] = {
        {"pasted", [&](TXQDesigner &p) {
             QByteArray b = labels;
             QBuffer in(&b);
             in.open(QIODevice::ReadOnly);
             return p.LoadObject(in, true);
         }, false},
        {"a clip file", [&](TXQDesigner &p) { return p.LoadFromClipFile(clip, true); }, false},
        {"an older clip file", [&](TXQDesigner &p) { return p.LoadCheckOldClipFile(clip, 301); }, false},
        {"restored", [&](TXQDesigner &p) {
             QByteArray b = labels;
             QBuffer in(&b);
             in.open(QIODevice::ReadOnly);
             return p.LoadObject(in, false, true);
         }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.road);
        TXQDesigner page;
        ShowLabel(page, A4Labels3x7());
        page.CreateToDesigner = true;
        page.CreateObject(otRect);
        page.SetModified(false);
        EXPECT_EQ(c.add(page), c.placed);
        if (c.placed) {
            EXPECT_EQ(page.ObjectCount(), kMaxListObjects + 1);
        } else {
            EXPECT_EQ(page.ObjectCount(), 1);
            EXPECT_FALSE(page.Modified());
            EXPECT_TRUE(page.LastFileError().contains(ObjectCountPastBoundText())) << page.LastFileError().toStdString();
        }
    }
}


