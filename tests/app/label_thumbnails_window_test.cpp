// On the main window: a design of several pages opened through 열기 draws the
// thumbnails of the labels its label page view shows, those of the page
// shown alone; another page's are drawn when its view is shown.
#include "ModalRunner.h"
#include "XQDLabel.h"
#include "XQDPvLabel.h"
#include "XQDShapes.h"
#include "XQDesignDocument.h"
#include "XQDesigner.h"
#include "app_test_helpers.h"
#include "designed_labels.h"
#include "frm_Main.h"
#include "hostile_labels.h"
#include "label_sheet_helpers.h"
#include "test_support.h"
#include "watchdog.h"

#include <QApplication>
#include <QFileDialog>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Labels of a page of 2 x 8 labels with a text and a black box each.
void Design(TXQDesigner &page, const QVector<int> &labels)
{
    TSheetRecord sheet = labeltest::A4Labels3x7("A4-2x8");
    sheet.SheetInfo.LabelRows = 2;
    sheet.SheetInfo.LabelCols = 8;
    page.ApplySheetRecord(sheet);
    DesignEachLabel(page, labels, false);
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

TEST(LabelThumbnailsWindow, OpeningDrawsTheThumbnailsOfThePageShownAlone)
{
    // Each paint counted draws what it shows, however slow the machine.
    const ScopedThumbnailSlice unhurried(3600 * 1000);
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.dgf"));
    const QVector<int> designed[] = {{1, 2, 5, 9, 16}, {3, 4}, {6, 7, 8}};
    {
        TXQDesignDocument doc;
        for (int p = 0; p < 3; ++p)
            Design(*doc.CreateXQDesigner(p, 420), designed[p]);
        ASSERT_TRUE(doc.SaveToLumitraFile(path));
    }
    runner.onDialog = [&](QDialog &dlg) {
        auto *fd = qobject_cast<QFileDialog *>(&dlg);
        if (!fd)
            return int(QDialog::Rejected);
        fd->selectFile(path);
        return int(QDialog::Accepted);
    };
    Tfrm_Main w;
    w.resize(1000, 700);
    w.show();
    Settle();
    int before = TXQDesigner::LabelImagesMade();
    w.Commands().Execute("FileOpenCmd", &w);
    Settle();
    ASSERT_TRUE(w.DocumentOpen());
    ASSERT_EQ(w.Doc().mnDesignerCnt, 3);
    ASSERT_TRUE(w.xqPrvLabel[0]->isVisible());
    EXPECT_EQ(TXQDesigner::LabelImagesMade() - before, designed[0].size());
    for (int p = 0; p < 3; ++p)
        for (const int n : designed[p]) {
            EXPECT_EQ(w.Doc().Page(p)->LabelImageDue(n), p > 0) << "page " << p + 1 << ", label " << n;
            if (p == 0) {
                EXPECT_FALSE(w.Doc().Page(p)->LabelImage(n).isNull()) << n;
            }
        }

    before = TXQDesigner::LabelImagesMade();
    w.pnLeft1->pgPrvSheet->setCurrentIndex(2);
    Settle();
    ASSERT_TRUE(w.xqPrvLabel[2]->isVisible());
    EXPECT_EQ(TXQDesigner::LabelImagesMade() - before, designed[2].size());
    for (const int n : designed[1])
        EXPECT_TRUE(w.Doc().Page(1)->LabelImageDue(n)) << n;
}

// A design of 500 labels whose rich texts cost their thumbnails far more
// than their boxes show (zero-width joiners; a face switched at every letter
// among hundreds no one has installed), opened through 열기: the window
// shows it at once, with the thumbnails its first paint had time for; the
// rest come with the paints that follow while the window reads its input:
// a click on a label picks it before they are all drawn, and closing the
// design ends them. A hang fails through the watchdog.
TEST(LabelThumbnailsWindow, AHostileSheetShowsAtOnceAndStaysLiveWhileItsThumbnailsCome)
{
    const testsupport::Watchdog watchdog(std::chrono::seconds(400), "opening a sheet of hostile labels");
    const struct {
        const char *what;
        QString rtf;
    } designs[] = {
        {"zero-width joiners", hostile::JoinersRtf(2000)},
        {"faces switched at every letter", hostile::FacesRtf(400, 1025)},
    };
    for (const auto &d : designs) {
        SCOPED_TRACE(d.what);
        ScopedTestHome home;
        ScriptedModalRunner runner;
        ScopedModalRunner scope(runner);
        runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("hostile.dgf"));
        {
            TXQDesignDocument doc;
            hostile::FillPage(*doc.CreateXQDesigner(0, 420), d.rtf);
            ASSERT_TRUE(doc.SaveToLumitraFile(path));
        }
        // The window's fuzzing keeps it as an input of its own name, within
        // the size it takes.
        const QByteArray bytes = testsupport::ReadAll(path);
        EXPECT_LT(bytes.size(), 8 << 20);
        testsupport::FuzzSeed("fuzz_designwindow", QByteArray(1, '\0') + bytes);
        runner.onDialog = [&](QDialog &dlg) {
            auto *fd = qobject_cast<QFileDialog *>(&dlg);
            if (!fd)
                return int(QDialog::Rejected);
            fd->selectFile(path);
            return int(QDialog::Accepted);
        };
        // Each paint draws one thumbnail it owes.
        const ScopedThumbnailSlice one(0);
        Tfrm_Main w;
        w.resize(1000, 700);
        w.show();
        Settle();
        const int before = TXQDesigner::LabelImagesMade();
        w.Commands().Execute("FileOpenCmd", &w);
        Settle();
        ASSERT_TRUE(w.DocumentOpen());
        TXQPvLabel &view = *w.xqPrvLabel[0];
        TXQDesigner &page = *w.Doc().Page(0);
        ASSERT_TRUE(view.isVisible());
        const int shown = TXQDesigner::LabelImagesMade() - before;
        EXPECT_GE(shown, 1);
        EXPECT_LE(shown, 10) << "the first paints drew only what their time allowed";
        EXPECT_TRUE(view.ThumbnailsLeft());
        EXPECT_TRUE(page.LabelImageDue(500));

        // The window reads a click while thumbnails are owed.
        const int across = view.SheetInfo().LabelRows;
        const TRect b = view.CellBox(view.SheetRect(), (250 - 1) % across, (250 - 1) / across);
        Click(&view, QPoint((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2));
        Settle();
        EXPECT_EQ(page.CurrentLabel(), 250);
        EXPECT_TRUE(page.LabelImageDue(500));
        const int drawn = TXQDesigner::LabelImagesMade() - before;
        EXPECT_LT(drawn, 40);

        // Closing the design ends the paints it owed.
        w.Commands().Execute("FileCloseCmd", &w);
        Settle();
        EXPECT_FALSE(w.DocumentOpen());
        const int closed = TXQDesigner::LabelImagesMade();
        Settle();
        EXPECT_EQ(TXQDesigner::LabelImagesMade(), closed);
    }
}
