// A page's label slots on their own: a slot's design flag and thumbnail move,
// arrive and go together, nothing reaches past the last slot, the shown label
// is always one the slots have, and a label copied on one page is pasted only
// on another while its file is there.
#include "XQLabelCopy.h"
#include "XQLabelSlots.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kMax = TXQLabelSlots::kMaxLabel;

QImage Filled(QRgb colour)
{
    QImage i(4, 3, QImage::Format_RGB32);
    i.fill(colour);
    return i;
}

// Slots 2 and 4 designed with thumbnails of their own colours.
TXQLabelSlots TwoDesigned()
{
    TXQLabelSlots s;
    s.Give(2, Filled(qRgb(200, 0, 0)));
    s.Give(4, Filled(qRgb(0, 0, 200)));
    return s;
}

// "-" for a slot without design, else the colour of its thumbnail's first
// pixel ("r", "g", "b", or "0" for none), over slots 0..6.
std::string Picture(const TXQLabelSlots &s)
{
    std::string out;
    for (int i = 0; i <= 6; ++i) {
        const QImage &t = s.Thumbnail(i);
        const char c = t.isNull()                         ? '0'
                       : t.pixel(0, 0) == qRgb(200, 0, 0) ? 'r'
                       : t.pixel(0, 0) == qRgb(0, 200, 0) ? 'g'
                       : t.pixel(0, 0) == qRgb(0, 0, 200) ? 'b'
                                                          : '?';
        out += s.Designed(i) ? c : static_cast<char>(c == '0' ? '-' : c - 'a' + 'A');
    }
    return out;
}

} // namespace

// Capital letters would be a thumbnail kept on a slot without a design.
TEST(LabelSlots, EveryOperationKeepsAFlagAndItsThumbnailTogether)
{
    struct Row {
        const char *name;
        std::function<bool(TXQLabelSlots &)> op;
        bool changed;
        std::string after;
    };
    const std::vector<Row> rows = {
        {"start", [](TXQLabelSlots &) { return true; }, true, "--r-b--"},
        {"copy 2 to 5", [](TXQLabelSlots &s) { return s.Move(2, 5, true); }, true, "--r-br-"},
        {"move 2 to 5", [](TXQLabelSlots &s) { return s.Move(2, 5, false); }, true, "----br-"},
        {"move 2 onto 4", [](TXQLabelSlots &s) { return s.Move(2, 4, false); }, true, "----r--"},
        {"copy 4 to the master", [](TXQLabelSlots &s) { return s.Move(4, 0, true); }, true, "b-r-b--"},
        {"move from 3 without design", [](TXQLabelSlots &s) { return s.Move(3, 5, false); }, false, "--r-b--"},
        {"move 2 onto itself", [](TXQLabelSlots &s) { return s.Move(2, 2, false); }, false, "--r-b--"},
        {"move 2 past the last slot", [](TXQLabelSlots &s) { return s.Move(2, kMax + 1, false); }, false, "--r-b--"},
        {"move from before slot 0", [](TXQLabelSlots &s) { return s.Move(-1, 5, true); }, false, "--r-b--"},
        {"empty 4", [](TXQLabelSlots &s) { return s.Empty(4), true; }, true, "--r----"},
        {"empty 3 without design", [](TXQLabelSlots &s) { return s.Empty(3), true; }, true, "--r-b--"},
        {"redraw 4", [](TXQLabelSlots &s) { return s.Redraw(4, Filled(qRgb(0, 200, 0))); }, true, "--r-g--"},
        {"redraw 3 without design", [](TXQLabelSlots &s) { return s.Redraw(3, Filled(qRgb(0, 200, 0))); }, false,
         "--r-b--"},
        {"mark 3", [](TXQLabelSlots &s) { return s.Mark(3), true; }, true, "--r0b--"},
        {"mark 2", [](TXQLabelSlots &s) { return s.Mark(2), true; }, true, "--r-b--"},
        {"give 6", [](TXQLabelSlots &s) { return s.Give(6, Filled(qRgb(0, 200, 0))), true; }, true, "--r-b-g"},
        {"clear", [](TXQLabelSlots &s) { return s.Clear(), true; }, true, "-------"},
    };
    for (const Row &r : rows) {
        TXQLabelSlots s = TwoDesigned();
        EXPECT_EQ(r.op(s), r.changed) << r.name;
        EXPECT_EQ(Picture(s), r.after) << r.name;
    }
}

TEST(LabelSlots, ClearEmptiesEverySlotAndShowsTheFirstLabel)
{
    TXQLabelSlots s;
    for (int i = 0; i <= kMax; ++i)
        s.Give(i, Filled(qRgb(i % 256, 0, 0)));
    ASSERT_TRUE(s.SetCurrent(kMax));
    s.SetIncludeMaster(false);
    s.Clear();
    for (int i = 0; i <= kMax; ++i) {
        EXPECT_FALSE(s.Designed(i)) << i;
        EXPECT_TRUE(s.Thumbnail(i).isNull()) << i;
    }
    EXPECT_EQ(s.DesignedCount(0, kMax), 0);
    EXPECT_EQ(s.Current(), 1);
    EXPECT_FALSE(s.IncludeMaster()); // the page's switch, not the design's
}

TEST(LabelSlots, NothingReachesPastTheSlots)
{
    TXQLabelSlots s;
    // The shown label is one the slots have, or stays what it was.
    const struct {
        int label;
        bool taken;
    } rows[] = {{-1, false}, {0, true}, {1, true}, {kMax, true}, {kMax + 1, false}, {1000000, false}};
    for (const auto &r : rows) {
        ASSERT_TRUE(s.SetCurrent(7));
        EXPECT_EQ(s.SetCurrent(r.label), r.taken) << r.label;
        EXPECT_EQ(s.Current(), r.taken ? r.label : 7) << r.label;
    }
    // Writes outside are dropped, reads outside find nothing (the sanitizer
    // watches the arrays' ends).
    for (int slot : {-1, kMax + 1}) {
        s.Mark(slot);
        s.Give(slot, Filled(qRgb(1, 2, 3)));
        EXPECT_FALSE(s.Redraw(slot, Filled(qRgb(1, 2, 3)))) << slot;
        s.Empty(slot);
        EXPECT_FALSE(s.Designed(slot)) << slot;
        EXPECT_TRUE(s.Thumbnail(slot).isNull()) << slot;
    }
    EXPECT_EQ(s.DesignedCount(-5, kMax + 5), 0);
    s.Give(kMax, QImage());
    s.Give(0, QImage());
    EXPECT_EQ(s.DesignedCount(-5, kMax + 5), 2);
    EXPECT_EQ(s.DesignedCount(1, kMax - 1), 0);
}

TEST(LabelCopy, ALabelCopiedOnOnePageIsPastedOnlyOnAnotherWhileItsFileIsThere)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("k_copy000.$$$"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("layer");
    }
    const QString gone = dir.filePath(QStringLiteral("gone.$$$"));
    const struct {
        const char *name;
        bool copied;
        int from;
        QString path;
        int pastedOn;
        bool takes;
    } rows[] = {
        {"nothing copied", false, 0, QString(), 1, false},
        {"copied on page 1, pasted on 2", true, 0, file, 1, true},
        {"copied on page 2, pasted on 1", true, 1, file, 0, true},
        {"pasted on the page it came from", true, 1, file, 1, false},
        {"its file is gone", true, 0, gone, 1, false},
        {"no file named", true, 0, QString(), 1, false},
    };
    for (const auto &r : rows) {
        TXQLabelCopy c;
        if (r.copied)
            c.Start(r.from, r.path);
        EXPECT_EQ(c.PastesOn(r.pastedOn), r.takes) << r.name;
        EXPECT_EQ(c.PathFor(r.pastedOn), r.takes ? r.path : QString()) << r.name;
        c.Clear();
        EXPECT_FALSE(c.IsCopied()) << r.name;
        EXPECT_TRUE(c.PathFor(r.pastedOn).isEmpty()) << r.name;
    }
}
