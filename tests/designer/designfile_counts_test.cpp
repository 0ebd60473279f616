// Every count and length a design file gives that drives a loop or an
// allocation, in every generation, set to a huge value in a small file: the
// reader refuses the record before it loops or allocates by the count (a
// refusal of its own, never the allocator giving up), or holds the count to
// what a sheet holds. A page stream so damaged is refused with the message
// for a damaged design.
#include "BinaryStream.h"
#include "DgnObjectList.h"
#include "DgnObjectRecords.h"
#include "DgnOld6List.h"
#include "DgnOldestFile.h"
#include "DgnPrimitives.h"
#include "ModalRunner.h"
#include "XQDesignDocument.h"
#include "label_sheet_helpers.h"
#include "old_design_fixtures.h"
#include "older_container.h"
#include "test_support.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator reports every allocation to a hook.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void *, size_t),
                                                         void (*)(const volatile void *));
#endif

namespace {

// The largest single allocation since the last Reset, where the build can
// tell (the sanitized builds the suite runs in); 0 elsewhere.
class LargestAllocation {
public:
    static void Reset()
    {
#if defined(__SANITIZE_ADDRESS__)
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
        EXPECT_TRUE(installed);
#endif
        largest = 0;
    }
    static size_t Bytes() { return largest; }

private:
    static void OnMalloc(const volatile void *, size_t size)
    {
        size_t seen = largest.load(std::memory_order_relaxed);
        while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
        }
    }
    static void OnFree(const volatile void *) {}
    static inline std::atomic<size_t> largest{0};
};

using testsupport::FromHex;

using testsupport::Written;

QByteArray Int32(int32_t v)
{
    return Written([v](QIODevice &o) { WriteInt32(o, v); });
}

// The bytes with the one int32 equal to marker replaced by value.
QByteArray Patched(QByteArray bytes, int32_t marker, int32_t value)
{
    const QByteArray m = Int32(marker);
    const int at = bytes.indexOf(m);
    EXPECT_GE(at, 0);
    EXPECT_EQ(bytes.indexOf(m, at + 1), -1);
    return bytes.replace(at, 4, Int32(value));
}

constexpr int32_t kAcrossMarker = 0x13572468, kDownMarker = 0x24681357, kMixMarker = 0x11223344;

TSheetRecord MarkedSheet()
{
    TSheetRecord r = labeltest::A4Labels3x7();
    // Without margins or gaps any count's labels fit the sheet: what these
    // records try is their counts alone.
    TXQSheetInfo &s = r.SheetInfo;
    s.LeftMargin = s.TopMargin = s.RightMargin = s.BottomMargin = s.DistRows = s.DistCols = 0;
    r.SheetInfo.LabelRows = kAcrossMarker;
    r.SheetInfo.LabelCols = kDownMarker;
    r.SheetInfo.MixLBLCnt = kMixMarker;
    return r;
}

QByteArray SheetRecordBytes()
{
    return Written([](QIODevice &o) { WriteSheetInfo(o, MarkedSheet(), false, TDgnWriteContext()); });
}

QByteArray Old6SheetBytes()
{
    Old6Writer w(222);
    w.Sheet(MarkedSheet());
    return w.Bytes();
}

QByteArray OldestFile(int32_t across, int32_t down, const std::function<void(OldestWriter &)> &records = {})
{
    OldestWriter w;
    OldestWriter::Sheet s;
    s.across = across;
    s.down = down;
    w.Head(s);
    if (records)
        records(w);
    return w.Bytes();
}

// A picture body of the kind, then what follows its flags.
QByteArray PictureBody(TPictureKind kind, const QByteArray &rest)
{
    return Written([&](QIODevice &o) {
        WriteByte(o, kind);
        WriteInt32(o, 0);
        WriteBool(o, false);
        WriteBytes(o, rest);
    });
}

enum class Outcome { Refused, Bounded };

struct CountCase {
    const char *field;
    QByteArray bytes;
    // Reads the bytes; for a bounded count gives the count taken.
    std::function<int64_t(TByteReader &)> read;
    Outcome outcome;
    int64_t atMost = 0;
};

int64_t SheetLabels(TByteReader &in)
{
    TSheetRecord r;
    ReadSheetInfo(in, r, TDgnReadContext());
    return r.SheetInfo.MixLBLCnt;
}

int64_t Old6SheetLabels(TByteReader &in)
{
    TSheetRecord r;
    ReadOld6SheetInfo(in, r, 222);
    return int64_t(r.SheetInfo.LabelRows) * r.SheetInfo.LabelCols;
}

int64_t Oldest(TByteReader &in)
{
    const TOldestConversion c = ConvertOldestFile(in, TSheetRecord());
    return c.Records;
}

int64_t Body(TByteReader &in, TObjectType tag)
{
    (void)ReadRecordBody(in, tag, TDgnReadContext());
    return 0;
}

std::vector<CountCase> Cases()
{
    const QByteArray sheet = SheetRecordBytes();
    auto sheetWith = [&](int32_t across, int32_t down, int32_t mixed) {
        return Patched(Patched(Patched(sheet, kAcrossMarker, across), kDownMarker, down), kMixMarker, mixed);
    };
    const QByteArray old6 = Old6SheetBytes();
    auto old6With = [&](int32_t across, int32_t down) {
        return Patched(Patched(old6, kAcrossMarker, across), kDownMarker, down);
    };
    const int32_t huge = 0x7FFFFFF0;
    // The trailer's length follows the record head and 8 bytes.
    QByteArray oldestBarcode = OldestFile(3, 7, [&](OldestWriter &w) { w.FixedBarcode(QRect(), 9, "1"); });
    oldestBarcode.replace(OldestFile(3, 7).size() + 20 + 8, 4, Int32(huge));
    return {
        // Texts and the sheet record, every generation since the current one.
        {"text bytes", Int32(huge) + "AB", [](TByteReader &in) { return int64_t(ReadDgnAnsiString(in).size()); },
         Outcome::Refused},
        {"text characters", Int32(0x3FFFFFFF) + FromHex("4100"),
         [](TByteReader &in) { return int64_t(ReadUtf16String(in).size()); }, Outcome::Refused},
        {"labels across", sheetWith(huge, 7, 0), SheetLabels, Outcome::Refused},
        {"labels down", sheetWith(3, huge, 0), SheetLabels, Outcome::Refused},
        {"labels across, negative", sheetWith(-3, 7, 0), SheetLabels, Outcome::Refused},
        {"mixed labels", sheetWith(3, 7, huge), SheetLabels, Outcome::Bounded, kMaxSheetLabels},
        {"previous generation: labels across", old6With(huge, 7), Old6SheetLabels, Outcome::Refused},
        {"previous generation: labels down", old6With(3, kMaxLabelsOneWay + 1), Old6SheetLabels, Outcome::Refused},
        {"oldest: labels across", OldestFile(huge, 7), Oldest, Outcome::Refused},
        {"oldest: labels down", OldestFile(3, kMaxLabelsOneWay + 1), Oldest, Outcome::Refused},
        // Object records.
        // Counts the format allows that the bytes left cannot hold.
        {"table rows", Int32(0x00FFFFFF) + Int32(0), [](TByteReader &in) { return Body(in, otTable); }, Outcome::Refused},
        {"table columns", Int32(1) + Int32(0x00FFFFFF), [](TByteReader &in) { return Body(in, otTable); },
         Outcome::Refused},
        {"picture bytes", PictureBody(pkPng, Int32(huge) + "PNG"), [](TByteReader &in) { return Body(in, otImage); },
         Outcome::Refused},
        {"bitmap file bytes", PictureBody(pkBitmap, "BM" + Int32(huge) + QByteArray(12, '\0')),
         [](TByteReader &in) { return Body(in, otImage); }, Outcome::Refused},
        {"icon directory entries", PictureBody(pkIcon, FromHex("0000 0100 FFFF") + QByteArray(16, '\0')),
         [](TByteReader &in) { return Body(in, otImage); }, Outcome::Refused},
        {"group entries", Int32(0x0FFFFFFF) + Int32(1) + Int32(0),
         [](TByteReader &in) {
             TListCount count;
             return int64_t(ReadGroupBlock(in, count).size());
         }, Outcome::Refused},
        // Oldest records.
        {"oldest: line points", OldestFile(3, 7, [&](OldestWriter &w) { w.Poly({{1, 2}}, false, 0, 1, huge); }), Oldest,
         Outcome::Refused},
        {"oldest: curve points", OldestFile(3, 7, [&](OldestWriter &w) { w.Curve(0, huge); }), Oldest,
         Outcome::Refused},
        {"oldest: picture bytes", OldestFile(3, 7,
                                             [&](OldestWriter &w) {
                                                 w.Picture(QRect(), 'f', QByteArray());
                                                 w.b.seek(w.b.pos() - 8);
                                                 w.I(huge);
                                             }),
         Oldest, Outcome::Refused},
        {"oldest: text bytes", OldestFile(3, 7,
                                          [&](OldestWriter &w) {
                                              w.RecordHead(0, 0, 1, 1, 2);
                                              w.Color(0);
                                              w.Skip(5);
                                              w.I(huge);
                                              w.Font(-12);
                                              w.Skip(30);
                                          }),
         Oldest, Outcome::Refused},
        {"oldest: barcode trailer", oldestBarcode, Oldest, Outcome::Refused},
    };
}

} // namespace

TEST(DesignFileCounts, EveryCountIsRefusedOrHeldAtItsReader)
{
    for (const CountCase &c : Cases()) {
        SCOPED_TRACE(c.field);
        // Small files: what they claim cannot be there.
        ASSERT_LT(c.bytes.size(), 2000);
        TByteReader in(c.bytes);
        bool refused = false;
        int64_t taken = -1;
        LargestAllocation::Reset();
        try {
            taken = c.read(in);
        } catch (const std::bad_alloc &) {
            ADD_FAILURE() << "the allocator, not the reader, gave up";
        } catch (const std::length_error &) {
            ADD_FAILURE() << "a container, not the reader, gave up";
        } catch (const DesignFileError &) {
            refused = true;
        } catch (const StreamReadError &) {
            refused = true;
        }
        // Nothing is made ready for more than the file could hold.
        EXPECT_LT(LargestAllocation::Bytes(), 64u * 1024);
        if (c.outcome == Outcome::Refused) {
            EXPECT_TRUE(refused) << "read " << taken;
        } else {
            EXPECT_FALSE(refused);
            EXPECT_LE(taken, c.atMost);
            EXPECT_GE(taken, 0);
        }
    }
}

// The grid of a page stream past what a sheet holds is a damaged design to
// the user, and the open document stays as it was.
TEST(DesignFileCounts, AGridPastTheBoundIsADamagedDesign)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    runner.onMessage = [](const MessageRequest &) { return mrYes; };
    QTemporaryDir dir;
    const struct {
        int32_t across, down;
        bool opens;
    } cases[] = {{kMaxLabelsOneWay, kMaxLabelsOneWay, true},
                 {kMaxLabelsOneWay + 1, 7, false},
                 {3, 0x7FFFFFFF, false},
                 {-1, 7, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.across);
        SCOPED_TRACE(c.down);
        TSheetRecord r = MarkedSheet();
        r.SheetInfo.MixLBLCnt = 0;
        const QByteArray stream = Written([&](QIODevice &o) {
            WriteByte(o, dtDGM);
            WriteSheetInfo(o, r, false, TDgnWriteContext());
        });
        const QString path = dir.filePath(QStringLiteral("grid.dgf"));
        ASSERT_TRUE(testsupport::WriteAll(
            path, OnePageContainer410(Patched(Patched(stream, kAcrossMarker, c.across), kDownMarker, c.down))));
        TXQDesignDocument doc;
        runner.messages.clear();
        EXPECT_EQ(doc.LoadFromLumitraFile(path), c.opens);
        if (c.opens) {
            EXPECT_EQ(doc.CurrentPage()->SheetInfo().LabelRows, kMaxLabelsOneWay);
            continue;
        }
        ASSERT_EQ(runner.messages.size(), 1u);
        EXPECT_EQ(runner.messages[0].text, QStringLiteral("디자인 파일이 손상되어 열 수 없습니다."));
        EXPECT_EQ(doc.PageCount(), 0);
    }
}

namespace {

// A list's objects as each road reads them: made, placed, checked or
// converted; the count taken.
int64_t Placed(const QByteArray &list)
{
    TByteReader in(list);
    TXQDesignContent content;
    TDgnReadContext ctx;
    return LoadObject(in, content, ctx, TListReadOptions()).size();
}

int64_t Listed(const QByteArray &list)
{
    TByteReader in(list);
    TDgnReadContext ctx;
    return int64_t(LoadObjectList(in, ctx, TListReadOptions()).size());
}

int64_t Normalised(const QByteArray &list)
{
    return NormaliseObjectList(list, TDgnReadContext(), TListReadOptions()).size();
}

int64_t Old6Converted(const QByteArray &list)
{
    TDgnReadContext ctx;
    return ConvertOld6ObjectList(list, TOld6Reader::Placing, TOld6Page(), ctx, {}).size();
}

int64_t OldestConverted(const QByteArray &file)
{
    TByteReader in(file);
    return ConvertOldestFile(in, TSheetRecord()).Records;
}

// A list without a version word (read as 301) of n labels, every byte 0:
// 116 bytes a label.
QByteArray ZeroLabels(int64_t n)
{
    return QByteArray(static_cast<int>(116 * n), '\0');
}

// A current list of one group block of n outermost groups.
QByteArray GroupEntries(int32_t n, int tag = otGroupInfo)
{
    return Written([&](QIODevice &o) {
        WriteUInt16(o, kCurrentDgnRecordVer);
        WriteByte(o, static_cast<uint8_t>(tag));
        WriteInt32(o, n);
        for (int32_t i = 1; i <= n; ++i) {
            WriteInt32(o, i);
            WriteInt32(o, 0);
        }
    });
}

// A previous generation's list of n rectangles.
QByteArray Old6Rects(int64_t n)
{
    Old6Writer w(222);
    w.Word(222);
    for (int64_t i = 0; i < n; ++i) {
        w.Tag(otRect);
        w.RectRecord(1, 1);
    }
    return w.Bytes();
}

// An oldest file of one open polyline of n points: n - 1 lines.
QByteArray OldestPolyline(int32_t n)
{
    QVector<QPoint> points(n);
    for (int32_t i = 0; i < n; ++i)
        points[i] = QPoint(i % 100, i / 100);
    return OldestFile(3, 7, [&](OldestWriter &w) { w.Poly(points, false); });
}

} // namespace

// Every reader of an object list, of every generation, counts the list's
// objects and group entries as it reads them and refuses a list of more
// than a list holds before an object is made past the bound, with the text
// that tells the user so; a list of as many as it holds is read whole.
TEST(DesignFileCounts, AListPastItsObjectBoundIsRefusedOnEveryRoad)
{
    const int32_t n = kMaxListObjects;
    const struct {
        const char *road;
        QByteArray bytes;
        std::function<int64_t(const QByteArray &)> read;
        bool refused;
    } cases[] = {
        {"placed", ZeroLabels(n + 1), Placed, true},
        {"listed", ZeroLabels(n + 1), Listed, true},
        {"checked and written again", ZeroLabels(n), Normalised, false},
        {"checked and written again, one past", ZeroLabels(n + 1), Normalised, true},
        {"group entries placed", GroupEntries(n + 1), Placed, true},
        {"group entries checked", GroupEntries(n), Normalised, false},
        {"group entries checked, one past", GroupEntries(n + 1), Normalised, true},
        {"previous generation", Old6Rects(n), Old6Converted, false},
        {"previous generation, one past", Old6Rects(n + 1), Old6Converted, true},
        {"previous generation's group entries", [&] {
             QByteArray b = GroupEntries(n + 1);
             b[0] = char(222);
             b[1] = 0;
             return b;
         }(), Old6Converted, true},
        {"oldest polyline", OldestPolyline(n + 1), OldestConverted, false},
        {"oldest polyline, one line past", OldestPolyline(n + 2), OldestConverted, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.road);
        QString told;
        int64_t taken = -1;
        try {
            taken = c.read(c.bytes);
        } catch (const DesignFileError &e) {
            told = PastBoundText(QString::fromUtf8(e.what()));
        }
        if (c.refused) {
            EXPECT_EQ(told, ObjectCountPastBoundText()) << "read " << taken;
        } else {
            EXPECT_TRUE(told.isEmpty());
            EXPECT_GT(taken, 0);
        }
    }
}
