// The notice line of the main window against hosts on 127.0.0.1: a page in
// the Korean code page, and hosts that never finish their page.
#include "CodePage949.h"
#include "ModalRunner.h"
#include "NoticeLine.h"
#include "app_test_helpers.h"
#include "frm_Main.h"
#include "local_http_server.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QTimer>

namespace {

const QString kNoticePath = QStringLiteral("/update/Plakato8/Notice/notice.html");

// Two whole notices: what a host that stops short may already have sent.
const QByteArray kTwoNotices = QStringLiteral("신제품 출시|http://www.example/new\r\n연말 행사|http://www.example/b\r\n").toUtf8();

class NoticeLineTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.IsListening()); }

    // The window starts without an update host, so the only request is the test's own.
    void Request(Tfrm_Main &w, int deadlineMs = kNoticeDeadlineMs)
    {
        ASSERT_NE(w.NoticeLine, nullptr);
        ASSERT_FALSE(w.NoticeLine->Pending());
        w.NoticeLine->Request(QStringLiteral("http://127.0.0.1:%1").arg(server.Port()), deadlineMs);
        // Asked, not waited for.
        EXPECT_TRUE(w.NoticeLine->Pending());
    }

    // A bound far past every deadline the tests set: only a request that
    // never ends reaches it.
    static bool WaitForEnd(Tfrm_Main &w)
    {
        const QDeadlineTimer bound(10000);
        while (w.NoticeLine->Pending() && !bound.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        return !w.NoticeLine->Pending();
    }

    static void ExpectNothingShown(Tfrm_Main &w)
    {
        EXPECT_FALSE(w.NoticeLine->Loaded());
        EXPECT_TRUE(w.lbl1->text().isEmpty()) << w.lbl1->text().toStdString();
        EXPECT_TRUE(w.NoticeLine->edt_addr.isEmpty());
        Click(w.jvpnl1);
        EXPECT_TRUE(w.lbl1->text().isEmpty());
    }

    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    testsupport::LocalHttpServer server;
};

} // namespace

TEST_F(NoticeLineTest, APageInTheKoreanCodePageShowsItsFirstNotice)
{
    server.Serve(kNoticePath, EncodeCp949(QString::fromUtf8(kTwoNotices)), 200, "text/plain");
    Tfrm_Main w;
    Request(w);
    ASSERT_TRUE(WaitForEnd(w));
    ASSERT_TRUE(w.NoticeLine->Loaded());
    EXPECT_EQ(w.lbl1->text(), QStringLiteral("신제품 출시"));
    EXPECT_EQ(w.NoticeLine->edt_addr, QStringLiteral("http://www.example/new"));
    Click(w.jvpnl1);
    EXPECT_EQ(w.lbl1->text(), QStringLiteral("연말 행사"));
}

// A page without end is dropped at its cap, the whole notices it began with
// too: a cut page is no page.
TEST_F(NoticeLineTest, AnEndlessPageStopsAtItsCapAndShowsNothing)
{
    server.Endless(kNoticePath, kTwoNotices);
    Tfrm_Main w;
    Request(w); // the deadline is far off: only the cap can end this
    ASSERT_TRUE(WaitForEnd(w));
    ExpectNothingShown(w);
}

TEST_F(NoticeLineTest, ADrippingHostEndsAtTheDeadlineShowingNothingWhileTheWindowWorks)
{
    // A byte every 100 ms never lets the stall timer fire; only the deadline ends it.
    server.Drip(kNoticePath, 100, 4096, kTwoNotices);
    Tfrm_Main w;
    Request(w, 1500);
    // A command the user gives while the host drips runs at once.
    bool ranWhilePending = false;
    runner.onDialog = [&](QDialog &) {
        ranWhilePending = w.NoticeLine->Pending();
        return int(QDialog::Accepted);
    };
    QTimer::singleShot(300, &w, [&] { w.Action("HelpAboutCmd")->trigger(); });
    ASSERT_TRUE(WaitForEnd(w)) << "the dripping request was still open";
    EXPECT_EQ(runner.dialogCount, 1);
    EXPECT_TRUE(ranWhilePending);
    ExpectNothingShown(w);
    EXPECT_EQ(server.RequestCount(kNoticePath), 1);
}
