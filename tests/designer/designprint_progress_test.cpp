// The print progress window: texts, bar, abort button, refusal to close,
// and a real run from the page's Print with the window modal to the program.
#include "designer_test_helpers.h"
#include "designprint_helpers.h"
#include "label_sheet_helpers.h"

#include "UPrintProg.h"
#include "XQDesigner.h"
#include "XQLanguageResource.h"
#include "XQPPreview.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A shown page of six labels on a small sheet with one object, printing
// the given number of labels.
void ShowSixLabelPage(TXQDesigner &page, int labels)
{
    ShowLabel(page, labeltest::SixLabelSheet());
    page.Content().Add(std::make_unique<ProbeObject>(&page, QString(), true))->SetParented(true);
    page.PrintSettings().PrintLabelCount = labels;
    page.show();
}

} // namespace

TEST(DesignPrintProgress, FormTextsAndProgressLines)
{
    TfrmPrintProg f;
    EXPECT_EQ(f.windowTitle(), QString("미리보기 자료 생성 중..."));
    EXPECT_EQ(f.btAbort->text(), QString("중단"));
    EXPECT_EQ(f.size(), QSize(262, 94));
    EXPECT_EQ(f.palette().color(QPalette::Window), QColor(0xDE, 0xE4, 0xEC));
    EXPECT_EQ(f.font().pointSize(), 8);
    EXPECT_EQ(f.lbProgress->text(), QString("페이지: 0, 라벨: 0/0 생성 완료"));
    EXPECT_EQ(f.lbProgress->geometry(), QRect(8, 24, 245, 12));
    EXPECT_EQ(f.pbProgress->geometry(), QRect(12, 16, 240, 29));
    EXPECT_EQ(f.btAbort->geometry(), QRect(86, 61, 75, 20));
    EXPECT_FALSE(f.isAborted);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));

    f.SetProgress(2, 5);
    EXPECT_TRUE(f.pbProgress->isVisible());
    EXPECT_EQ(f.pbProgress->text(), QString("40%"));

    f.SetProgress(3, 24, 96);
    EXPECT_EQ(f.lbProgress->text(), QString("페이지: 3,  라벨: 24/96 작업중..."));
    EXPECT_FALSE(f.pbProgress->isVisible());
    f.SetProgress(3, 24, -1);
    EXPECT_EQ(f.lbProgress->text(), QString("페이지: 3,  라벨: 24 작업중..."));
    f.grab().save("/tmp/designprint_progress.png");
}

TEST(DesignPrintProgress, AbortOnceAndNoWayToClose)
{
    TfrmPrintProg f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    int clicks = 0;
    QObject::connect(f.btAbort, &QToolButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(f.btAbort, Qt::LeftButton);
    QTest::mouseClick(f.btAbort, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(f.isAborted);
    EXPECT_FALSE(f.btAbort->isEnabled());
    EXPECT_TRUE(f.ProcessMessagesAborted());

    f.close();
    EXPECT_TRUE(f.isVisible());
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
}

TEST(DesignPrintProgress, RunFromThePageIsModalAndStopsWhenAsked)
{
    TXQDesigner page;
    ShowSixLabelPage(page, 30);

    QPushButton other("other");
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    int otherPresses = 0;
    QObject::connect(&other, &QPushButton::pressed, [&] { ++otherPresses; });

    TXQPPreview preview;
    int newPages = 0;
    bool modal = false;
    QString line;
    QObject::connect(&preview.Document(), &TXQPDocument::OnNewPage, [&] {
        // Sheet 1 is done and sheet 2 begins: the user presses elsewhere,
        // then stops the run.
        // The first sheet's page is opened by Clear; the second by NewPage.
        if (preview.NumPages() != 2 || ++newPages != 1)
            return;
        ASSERT_NE(frmPrintProg, nullptr);
        modal = QApplication::activeModalWidget() == frmPrintProg;
        line = frmPrintProg->lbProgress->text();
        // Through the window system, where modality blocks input.
        QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, other.rect().center());
        QTest::mouseClick(frmPrintProg->btAbort, Qt::LeftButton);
    });
    const TXQPrintOutcome out = page.Print(&preview, true, false, false);
    EXPECT_EQ(out.End, TXQPrintEnd::Aborted);
    EXPECT_EQ(preview.NumPages(), 2);
    EXPECT_EQ(preview.CurrentPage(), 1);
    EXPECT_TRUE(modal);
    EXPECT_EQ(line, QString("페이지: 1,  라벨: 6/30 작업중..."));
    EXPECT_EQ(otherPresses, 0);
    EXPECT_EQ(frmPrintProg, nullptr);
    // After the run the other window takes presses again.
    QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, other.rect().center());
    EXPECT_EQ(otherPresses, 1);
}

// The progress window takes activation while it runs; afterwards the window
// the user worked in is active again with its focus where it was, or clicks
// on it would move no focus (a text typed in place would never end).
TEST(DesignPrintProgress, TheWindowWorkedInIsActiveAgainAfterTheRun)
{
    TXQDesigner page;
    ShowSixLabelPage(page, 6);
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.setFocus();
    ASSERT_TRUE(page.hasFocus());

    TXQPPreview preview;
    bool progressShown = false;
    QObject::connect(&preview.Document(), &TXQPDocument::OnNewPage,
                     [&] { progressShown = progressShown || (frmPrintProg && frmPrintProg->isVisible()); });
    const TXQPrintOutcome out = page.Print(&preview, true, false, false);
    EXPECT_NE(out.End, TXQPrintEnd::Aborted);
    EXPECT_TRUE(progressShown);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &page);
    EXPECT_TRUE(page.hasFocus());
}
