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
#include "label_sheet_helpers.h"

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
