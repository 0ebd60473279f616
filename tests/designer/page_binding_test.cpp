// The page's binding to merge data as one value: the operations that change
// it, and every question the page answers from it, down to the bytes a save
// writes and what they read back as.
#include "XQDesignDocument.h"
#include "designer_test_helpers.h"
#include "label_sheet_helpers.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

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

} // namespace

TEST(PageBinding, EveryQuestionFollowsTheOneBinding)
{
    const struct {
        const char *name;
        std::function<void(TXQDesigner &)> make;
        bool bound, modified;
    } cases[] = {
        {"unbound", [](TXQDesigner &p) { p.ApplySheetRecord(Product({})); }, false, false},
        {"bound", [](TXQDesigner &p) {
             p.ApplySheetRecord(Product({}));
             p.BindData(kBinding);
         }, true, false},
        {"a binding without a file binds nothing", [](TXQDesigner &p) {
             p.ApplySheetRecord(Product({}));
             TXQDataBinding none = kBinding;
             none.CurrentMDBFile.clear();
             p.BindData(none);
         }, false, false},
        // Read from a file whose data is not open: kept as stored.
        {"stored", [](TXQDesigner &p) { p.ApplySheetRecord(Product(QStringLiteral("/gone/주소록.mdb"))); }, true,
         false},
        {"bound, then the data closed", [](TXQDesigner &p) {
             p.ApplySheetRecord(Product({}));
             p.BindData(kBinding);
             p.CloseData();
         }, false, true},
        {"stored, then the data closed", [](TXQDesigner &p) {
             p.ApplySheetRecord(Product(QStringLiteral("/gone/주소록.mdb")));
             p.CloseData();
         }, false, true},
        {"unbound, the data closed", [](TXQDesigner &p) {
             p.ApplySheetRecord(Product({}));
             p.CloseData();
         }, false, false},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TXQDesignDocument doc;
        TXQDesigner *page = doc.CreateXQDesigner(0, 420);
        page->resize(800, 600);
        c.make(*page);
        EXPECT_EQ(page->UsedDB(), c.bound);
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
