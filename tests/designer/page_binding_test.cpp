// The page's binding to merge data as one value: the operations that change
// it, and every question the page answers from it, down to the bytes a save
// writes and what they read back as.
#include "XQDesignDocument.h"
#include "designer_test_helpers.h"
#include "label_sheet_helpers.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <vector>
#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace page_binding_test {

namespace {

TSheetRecord Product(const QString &dataFile)
{
    TSheetRecord r = labeltest::SheetOf(A4Labels3x7());
    r.Binding.CurrentDataMode = QStringLiteral("DM_DATA");
    r.Binding.CurrentMDBFile = dataFile;
    r.Binding.CurrentSelectMode = 2;
    r.Binding.CurrentGroupID = 7;
    r.Binding.CurrentIndexField = QStringLiteral("이름");
    return r;
}

const TXQDataBinding kBinding{QStringLiteral("DM_DATA"), QStringLiteral("/data/회원.mdb"), 1, 3,
                              QStringLiteral("구성원일련번호")};

// The window's side: the binding of the data it shows, or none.
struct TShownData : IPageBindingSource {
    std::optional<TXQDataBinding> shown;
    std::optional<TXQDataBinding> ShownBinding() const override { return shown; }
};

// The page as read from a file that holds Record and no objects: what it
// then is counts as what its file holds.
void Read(TXQDesigner &p, const TSheetRecord &Record)
{
    p.ApplySheetRecord(Record);
    p.SetModified(false);
}

// What Product binds a page to, as a window shows it, with another group.
TXQDataBinding ShownOf(const QString &dataFile, int group)
{
    TXQDataBinding b = Product(dataFile).Binding;
    b.CurrentGroupID = group;
    return b;
}

} // namespace

TEST(PageBinding, EveryQuestionFollowsTheOneBinding)
{
    const struct {
        const char *name;
        std::function<void(TXQDesigner &)> make;
        bool bound, modified;
        // What the window shows the page, and the group the page then answers.
        std::optional<TXQDataBinding> shown = std::nullopt;
        int group = -1;
    } cases[] = {
        {"unbound", [](TXQDesigner &p) { Read(p, Product({})); }, false, false},
        // A save writes the binding the page was not read with.
        {"bound", [](TXQDesigner &p) {
             Read(p, Product({}));
             p.BindData(kBinding);
         }, true, true},
        {"a binding without a file binds nothing", [](TXQDesigner &p) {
             Read(p, Product({}));
             TXQDataBinding none = kBinding;
             none.CurrentMDBFile.clear();
             p.BindData(none);
         }, false, false},
        // Read from a file whose data is not open: kept as stored.
        {"stored", [](TXQDesigner &p) { Read(p, Product(QStringLiteral("/gone/주소록.mdb"))); }, true,
         false},
        {"bound, then the data closed", [](TXQDesigner &p) {
             Read(p, Product({}));
             p.BindData(kBinding);
             p.CloseData();
         }, false, true},
        {"stored, then the data closed", [](TXQDesigner &p) {
             Read(p, Product(QStringLiteral("/gone/주소록.mdb")));
             p.CloseData();
         }, false, true},
        {"unbound, the data closed", [](TXQDesigner &p) {
             Read(p, Product({}));
             p.CloseData();
         }, false, false},
        // Bound to the data a window shows: the page answers with the
        // window's binding and counts as changed exactly while that is not
        // what it was read or last saved with.
        {"unbound, bound to the data shown", [](TXQDesigner &p) {
             Read(p, Product({}));
             p.BindShownData();
         }, true, true, ShownOf("/data/회원.mdb", 7), 7},
        {"read bound, its data shown as read", [](TXQDesigner &p) {
             Read(p, Product("/data/회원.mdb"));
             p.BindShownData();
         }, true, false, ShownOf("/data/회원.mdb", 7), 7},
        {"read bound, its data shown on another group", [](TXQDesigner &p) {
             Read(p, Product("/data/회원.mdb"));
             p.BindShownData();
         }, true, true, ShownOf("/data/회원.mdb", 9), 9},
        {"bound to the data shown, then saved", [](TXQDesigner &p) {
             Read(p, Product({}));
             p.BindShownData();
             p.MarkSaved();
         }, true, false, ShownOf("/data/회원.mdb", 9), 9},
        {"bound to the data shown, then the data closed", [](TXQDesigner &p) {
             Read(p, Product("/data/회원.mdb"));
             p.BindShownData();
             p.CloseData();
         }, false, true, ShownOf("/data/회원.mdb", 9), 9},
        // Its data closed and the same shown again: the bytes it was read
        // with.
        {"read bound, its data closed and shown again as read", [](TXQDesigner &p) {
             Read(p, Product("/data/회원.mdb"));
             p.BindShownData();
             p.CloseData();
             p.BindShownData();
         }, true, false, ShownOf("/data/회원.mdb", 7), 7},
        {"stored, its data closed and bound again as stored", [](TXQDesigner &p) {
             Read(p, Product(QStringLiteral("/gone/주소록.mdb")));
             p.CloseData();
             p.BindData(Product(QStringLiteral("/gone/주소록.mdb")).Binding);
         }, true, false},
        // The window shows nothing now (a source read meanwhile): the page
        // answers with what it was read with.
        {"read bound, no data shown", [](TXQDesigner &p) {
             Read(p, Product("/data/회원.mdb"));
             p.BindShownData();
         }, true, false, std::nullopt, 7},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TXQDesignDocument doc;
        TXQDesigner *page = doc.CreateXQDesigner(0, 420);
        page->resize(800, 600);
        TShownData window;
        window.shown = c.shown;
        page->SetBindingSource(&window);
        c.make(*page);
        EXPECT_EQ(page->UsedDB(), c.bound);
        if (c.group >= 0) {
            EXPECT_EQ(page->Binding().CurrentGroupID, c.group);
        }
        EXPECT_EQ(page->TakesLabelCopies(), !c.bound);
        EXPECT_EQ(page->Modified(), c.modified);
        EXPECT_EQ(page->SheetRecord().Binding.CurrentMDBFile.isEmpty(), !c.bound);
        // A design on label 3 of the page.
        page->FollowShownLabel(3);
        page->CreateToDesigner = true;
        page->CreateObject(otRect)->SetObjectBounds(page->Sheet().LeftMM() + 2, page->Sheet().TopMM() + 2, 10, 5);
        const QString path = dir.filePath(QStringLiteral("%1.dgf").arg(&c - cases));
        ASSERT_TRUE(doc.SaveToLumitraFile(path)) << doc.LastError().toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const int n = static_cast<uint8_t>(bytes[50]);
        // One bound page is the count 1000; an unbound one the page count.
        EXPECT_EQ(bytes.mid(54 + n, 4), QByteArray::fromHex(c.bound ? "E8030000" : "01000000"));
        TXQDesignDocument back;
        ASSERT_TRUE(back.LoadFromLumitraFile(path)) << back.LastError().toStdString();
        TXQDesigner &read = *back.Page(0);
        EXPECT_EQ(read.UsedDB(), c.bound);
        EXPECT_EQ(read.Binding() == page->Binding(), true);
        // A bound page shows its one design; an unbound one label 1, still empty.
        EXPECT_EQ(read.ObjectCount(), c.bound ? 1 : 0);
        // An unbound page keeps the design as label 3's own.
        EXPECT_EQ(read.LabelDesigned(3), !c.bound);
    }
}

// A page bound to the data shown tells its window whenever the data moving
// under it changes whether it counts as saved, and only then, as an edit
// does: the Save command follows the group of the member shown.
TEST(PageBinding, TheDataShownMovingTellsTheWindowExactlyWhenTheSavedMarkTurns)
{
    TXQDesignDocument doc;
    TXQDesigner *page = doc.CreateXQDesigner(0, 420);
    TShownData window;
    window.shown = ShownOf("/data/회원.mdb", 7);
    page->SetBindingSource(&window);
    Read(*page, Product("/data/회원.mdb"));
    page->BindShownData();
    std::vector<bool> told;
    page->ChangeModified = [&](TXQDesigner *d) { told.push_back(d->Modified()); };
    const struct {
        int group;
        bool modified;
        std::vector<bool> told;
    } moves[] = {
        {7, false, {}},      // another member of the group read with
        {9, true, {true}},   // another group: a save would write it
        {11, true, {}},      // still another than read with
        {7, false, {false}}, // back to the group read with
    };
    for (const auto &m : moves) {
        SCOPED_TRACE(m.group);
        told.clear();
        window.shown->CurrentGroupID = m.group;
        page->ShownDataChanged();
        EXPECT_EQ(page->Modified(), m.modified);
        EXPECT_EQ(told, m.told);
    }
    // An edit stays changed whatever group is shown.
    page->CreateToDesigner = true;
    page->CreateObject(otRect)->SetObjectBounds(page->Sheet().LeftMM() + 2, page->Sheet().TopMM() + 2, 10, 5);
    page->SetModified(true);
    window.shown->CurrentGroupID = 9;
    page->ShownDataChanged();
    window.shown->CurrentGroupID = 7;
    page->ShownDataChanged();
    EXPECT_TRUE(page->Modified());
    page->ChangeModified = nullptr;
}

}  // namespace page_binding_test
