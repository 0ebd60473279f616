// On the main window: a small design whose sheet is 1 x 1 mm with margins of
// -49 mm (labels 99.5 mm a side, thumbnails of some 20,000 pixels each were
// it drawn) is refused when read, on every road that opens a design; the
// message says why, the work that was open stays as it was, no thumbnail of
// the refused design is drawn and the window goes on reading its input.
#include "designed_labels.h"
#include "document_commands_fixture.h"
#include "label_sheet_helpers.h"
#include "open_roads.h"
#include "sheet_geometry_bytes.h"

#include <QMetaObject>

namespace sheet_geometry_window_test {

namespace {

// A design of across x down labels on the 1 x 1 mm sheet, the first Designed
// of them each with a text and a box: written on a sheet that fits, then given
// the sheet's own lengths in place.
QByteArray OffSheetDesign(const QString &scratch, int across, int down, int designed)
{
    const TSheetRecord off = sheetbytes::OffSheet(labeltest::A4Labels3x7("OFF"), across, down);
    {
        TXQDesignDocument doc;
        TXQDesigner &page = *doc.CreateXQDesigner(0, 420);
        page.ApplySheetRecord(sheetbytes::Fitting(off));
        QVector<int> labels;
        for (int n = 1; n <= designed; ++n)
            labels << n;
        DesignEachLabel(page, labels, false);
        if (!doc.SaveToLumitraFile(scratch))
            return {};
    }
    return sheetbytes::AsIs(ReadAll(scratch), off);
}

using openroads::Road;

// The window's fuzzing keeps the designs as inputs of its own, whole and as
// the sheet alone (lengths in thousandths of a mm, then the counts).
void SeedFuzzing(const QByteArray &design, int across, int down)
{
    testsupport::FuzzSeed("fuzz_designwindow", QByteArray(1, '\0') + design);
    TSheetRecord off = sheetbytes::OffSheet(labeltest::A4Labels3x7("OFF"), across, down);
    QByteArray sheet(1, char(0x80));
    for (const long double *v : sheetbytes::Lengths(off.SheetInfo)) {
        const auto thousandths = static_cast<int32_t>(*v * 1000);
        sheet.append(reinterpret_cast<const char *>(&thousandths), 4);
    }
    for (const int count : {across, down}) {
        const auto c = static_cast<int16_t>(count);
        sheet.append(reinterpret_cast<const char *>(&c), 2);
    }
    testsupport::FuzzSeed("fuzz_designwindow", sheet);
}

} // namespace

TEST_F(DocumentCommandsTest, ADesignWhoseLabelsLieOffItsSheetIsRefusedAndTheWindowStaysLive)
{
    Tfrm_Main w;
    ShowInstalled(w);
    NewSavedAs(w, "work.dgf", true);
    const QByteArray work = ReadAll(Path("work.dgf"));
    const struct {
        const char *what;
        QByteArray bytes;
    } designs[] = {
        {"1 x 4 labels", OffSheetDesign(Path("scratch.dgf"), 1, 4, 4)},
        {"20 x 25 labels", OffSheetDesign(Path("scratch.dgf"), 20, 25, 40)},
    };
    // The small one is what a mail or a download brings: some 2 KB.
    ASSERT_FALSE(designs[0].bytes.isEmpty());
    EXPECT_LT(designs[0].bytes.size(), 4096);
    ASSERT_FALSE(designs[1].bytes.isEmpty());
    SeedFuzzing(designs[0].bytes, 1, 4);
    SeedFuzzing(designs[1].bytes, 20, 25);
    for (const auto &d : designs)
        for (const Road road : {Road::Dialog, Road::Recent, Road::Drop}) {
            SCOPED_TRACE(std::string(d.what) + " road " + std::to_string(int(road)));
            const QString file = Path(road == Road::Drop ? "off.dgt" : "off.dgf");
            // Known to the recent list while it was a design that opens.
            WriteAll(file, work);
            runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
            if (road == Road::Recent) {
                answers << file;
                w.Commands().Execute("FileOpenCmd", &w);
            }
            answers << Path("work.dgf");
            w.Commands().Execute("FileOpenCmd", &w);
            ASSERT_EQ(w.Doc().mstrCurrentDGFFile, Path("work.dgf"));
            WriteAll(file, d.bytes);

            runner.messages.clear();
            runner.onMessage = [](const MessageRequest &m) { return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrNo); };
            const int before = TXQDesigner::LabelImagesMade();
            openroads::OpenByRoad(w, road, file, answers);
            // The window reads what comes after the refusal.
            bool turned = false;
            QMetaObject::invokeMethod(&w, [&turned] { turned = true; }, Qt::QueuedConnection);
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            EXPECT_TRUE(turned);

            ASSERT_EQ(runner.messages.size(), 1);
            EXPECT_EQ(runner.messages[0].text, SheetGeometryPastBoundText());
            // The work stays, unchanged and under its name.
            ASSERT_TRUE(w.DocumentOpen());
            EXPECT_EQ(w.Doc().mstrCurrentDGFFile, Path("work.dgf"));
            EXPECT_FALSE(w.AnyPageModified());
            ASSERT_EQ(w.Doc().PageCount(), 1);
            EXPECT_EQ(w.Doc().Page(0)->SheetInfo().LabelRows, 3);
            // The work's own label at most drew its thumbnail, at the view's size.
            EXPECT_LE(TXQDesigner::LabelImagesMade() - before, 1);
            TXQDesigner &page = *w.Doc().Page(0);
            for (int n = 1; n <= 21; ++n) {
                const QImage &thumb = page.LabelSlots().Thumbnail(n);
                EXPECT_LE(thumb.width(), page.PvSheetWidth) << n;
                EXPECT_LE(thumb.height(), page.PvSheetHeight) << n;
            }
            runner.messages.clear();
            w.FileSaveCmdExecute(&w);
            EXPECT_TRUE(runner.messages.isEmpty());
            EXPECT_EQ(ReadAll(Path("work.dgf")), work);
        }
    runner.onMessage = nullptr;
}

} // namespace sheet_geometry_window_test
