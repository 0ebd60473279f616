// Design files cut short, of every kind: containers, current page files and
// the two older generations, bound to merge data or not, of one page or
// three, cut at every length up to a few hundred bytes and at a spread
// beyond. The check that every road to a design makes refuses each cut with
// one message. Page files and older files have no count and no end mark of
// their own: cut exactly between two records they are whole files of fewer
// records, and only those lengths, listed by the writer, may open.
#include "DesignFileHead.h"
#include "DgnObjectList.h"
#include "ModalRunner.h"
#include "XQDLabel.h"
#include "XQDesignDocument.h"
#include "designer_test_helpers.h"
#include "old_design_fixtures.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace {

const QString kMdb = QStringLiteral("/자료/주소록.mdb");

TSheetRecord Sheet(bool bound)
{
    TSheetRecord r;
    r.CompName = QStringLiteral("루미트라");
    r.TypeName = QStringLiteral("주소 라벨");
    r.CodeName = QStringLiteral("LP-3x7");
    r.SheetInfo = A4Labels3x7();
    if (bound) {
        r.Binding.CurrentDataMode = QStringLiteral("DM_DATA");
        r.Binding.CurrentMDBFile = kMdb;
        r.Binding.CurrentSelectMode = 2;
        r.Binding.CurrentGroupID = 7;
    }
    return r;
}

void AddObjects(TXQDesigner &page, int n)
{
    page.CreateToDesigner = true;
    for (int i = 0; i < n; ++i) {
        TXQGraphic *o = page.CreateObject(i % 2 ? otEllipse : otLabel);
        o->SetObjectBounds(page.Sheet().LeftMM() + 2 + i, page.Sheet().TopMM() + 3, 20, 6);
        if (auto *t = dynamic_cast<TXQCustomLabel *>(o))
            t->SetCaption(QStringLiteral("글상자 %1").arg(i));
    }
}

struct TCutKind {
    std::string name;
    QString suffix;
    QByteArray bytes;
    std::set<int> whole; // lengths at which a whole file of fewer records ends
    int objects = 0;     // what the whole file opens with, on its first page
};

QByteArray Container(const QString &dir, bool bound, int pages)
{
    TXQDesignDocument doc;
    for (int i = 0; i < pages; ++i) {
        TXQDesigner *page = doc.CreateXQDesigner(i, kCurrentDgnRecordVer);
        page->ApplySheetRecord(Sheet(bound));
        if (bound)
            page->BindData({QStringLiteral("DM_DATA"), kMdb, 0, 0, {}});
        AddObjects(*page, 3 + i);
    }
    const QString path = dir + QStringLiteral("/c.dgf");
    EXPECT_TRUE(doc.SaveToLumitraFile(path)) << doc.LastError().toStdString();
    return testsupport::ReadAll(path);
}

// A current single-page file: one object list (bound) or label blocks.
TCutKind PageFile(bool bound)
{
    TXQDesigner page;
    page.ApplySheetRecord(Sheet(bound));
    QBuffer head;
    head.open(QIODevice::WriteOnly);
    WriteBytes(head, QByteArray("Lumitra design page").leftJustified(46, ' ') + "\r\n");
    WriteUInt16(head, kCurrentDgnRecordVer);
    WriteByte(head, bound ? 1 : 2);
    WriteSheetInfo(head, Sheet(bound), bound, TDgnWriteContext());
    TCutKind k{bound ? "bound page file" : "page file", QStringLiteral("dgn"), head.data(), {}, 4};
    if (!bound)
        k.bytes.append(QByteArray(2, '\0'));
    // Each object list written after one more object begins with the one before.
    QByteArray list;
    for (int n = 1; n <= 4; ++n) {
        page.DeleteAll();
        AddObjects(page, n);
        const QByteArray next = ListBytes(page);
        EXPECT_TRUE(next.startsWith(list.isEmpty() ? next.left(2) : list));
        list = next;
        if (!bound) {
            QBuffer block;
            block.open(QIODevice::WriteOnly);
            WriteInt32(block, n);
            WriteInt32(block, static_cast<int32_t>(list.size()));
            WriteBytes(block, list);
            k.whole.insert(k.bytes.size());
            k.bytes.append(block.data());
        }
    }
    if (bound) {
        // Whole lists of fewer objects end where each record ends.
        for (int n = 0; n <= 3; ++n) {
            page.DeleteAll();
            AddObjects(page, n);
            k.whole.insert(k.bytes.size() + ListBytes(page).size());
        }
        k.bytes.append(list);
    } else {
        k.objects = 1; // the current label, 1, holds one object
    }
    return k;
}

TCutKind Previous(bool bound)
{
    Old6Writer w(222);
    w.FileHead(bound ? 1 : 3);
    w.Sheet(Sheet(bound));
    TCutKind k{bound ? "bound previous generation" : "previous generation", QStringLiteral("dgn"), {}, {}, 3};
    if (bound) {
        w.Word(222);
        k.whole.insert(int(w.Pos()));
        for (int i = 0; i < 3; ++i) {
            w.Tag(i == 1 ? otRect : otLabel);
            if (i == 1)
                w.RectRecord(5, 6);
            else
                w.LabelRecord(QStringLiteral("이전 %1").arg(i));
            k.whole.insert(int(w.Pos()));
        }
    } else {
        WriteBytes(w.b, QByteArray(2, '\0'));
        k.whole.insert(int(w.Pos()));
        for (int label = 1; label <= 3; ++label) {
            Old6Writer list(222);
            list.Word(222);
            list.Tag(otLabel);
            list.LabelRecord(QStringLiteral("라벨 %1").arg(label));
            w.LabelBlock(label, list.Bytes());
            k.whole.insert(int(w.Pos()));
        }
        k.objects = 1;
    }
    k.whole.erase(int(w.Pos()));
    k.bytes = w.Bytes();
    return k;
}

TCutKind Oldest(bool bound)
{
    OldestWriter w;
    OldestWriter::Sheet sheet;
    sheet.merge = bound;
    w.Head(sheet);
    TCutKind k{bound ? "bound oldest generation" : "oldest generation", QStringLiteral("dgn"), {}, {}, 5};
    k.whole.insert(int(w.b.pos()));
    w.Text(QRect(100, 100, 600, 300), QStringLiteral("가장옛것"));
    k.whole.insert(int(w.b.pos()));
    w.Shape(6, QRect(0, 0, 200, 100));
    k.whole.insert(int(w.b.pos()));
    // A group left waiting for its members is read without it.
    w.Group(2);
    k.whole.insert(int(w.b.pos()));
    w.Shape(8, QRect(0, 0, 100, 100));
    k.whole.insert(int(w.b.pos()));
    w.Shape(7, QRect(0, 0, 100, 100));
    k.whole.insert(int(w.b.pos()));
    w.Poly({{100, 200}, {300, 200}}, false);
    k.bytes = w.Bytes();
    return k;
}

} // namespace

TEST(DesignFileCuts, EveryKindCutShortIsRefusedByTheCheck)
{
    QTemporaryDir dir;
    std::vector<TCutKind> kinds;
    for (bool bound : {true, false})
        for (int pages : {1, 3}) {
            TCutKind k{std::string(bound ? "bound " : "") + std::to_string(pages) + "-page container",
                       QStringLiteral("dgf"), Container(dir.path(), bound, pages), {}, 3};
            kinds.push_back(k);
        }
    // The writer stores one bound page under the count that says so.
    const auto pageCount = [](const QByteArray &c) {
        TByteReader in(c);
        in.seek(50);
        in.seek(54 + ReadInt32(in));
        return ReadInt32(in);
    };
    ASSERT_EQ(pageCount(kinds[0].bytes), TXQDesignDocument::kDataBoundCount);
    ASSERT_EQ(pageCount(kinds[1].bytes), 3);
    for (bool bound : {true, false}) {
        kinds.push_back(PageFile(bound));
        kinds.push_back(Previous(bound));
        kinds.push_back(Oldest(bound));
    }
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    runner.onMessage = [](const MessageRequest &m) { return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrNo); };
    for (const TCutKind &k : kinds) {
        SCOPED_TRACE(k.name);
        const QString file = dir.filePath(QStringLiteral("cut.") + k.suffix);
        const auto write = [&](const QByteArray &bytes) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        };
        // The whole file opens, and holds what was written.
        write(k.bytes);
        runner.messages.clear();
        {
            const TDesignFileCheck whole = CheckDesignFile(file, nullptr);
            ASSERT_TRUE(whole.Ok) << whole.Error.toStdString();
            EXPECT_TRUE(runner.messages.isEmpty());
            ASSERT_TRUE(whole.Read && whole.Read->Page(0));
            EXPECT_EQ(whole.Read->Page(0)->ObjectCount(), k.objects);
        }
        std::set<int> lengths;
        for (int n = 0; n < std::min<int>(k.bytes.size(), 400); ++n)
            lengths.insert(n);
        for (int i = 1; i < 60; ++i)
            lengths.insert(int(k.bytes.size() * i / 60));
        lengths.insert(int(k.bytes.size()) - 1);
        lengths.erase(int(k.bytes.size()));
        int refused = 0;
        for (int n : lengths) {
            write(k.bytes.left(n));
            runner.messages.clear();
            const TDesignFileCheck cut = CheckDesignFile(file, nullptr);
            if (cut.Ok) {
                EXPECT_TRUE(k.whole.count(n)) << "cut at " << n << " of " << k.bytes.size() << " opens";
                continue;
            }
            ++refused;
            EXPECT_EQ(runner.messages.size(), 1) << n;
        }
        EXPECT_GE(refused, int(lengths.size()) - int(k.whole.size()));
    }
}
