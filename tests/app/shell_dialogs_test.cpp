// The shell's own dialogs and links: the notice list and line, the notice
// window's close, the Help pages, the about box and the licence window.
#include "ModalRunner.h"
#include "NoticeLine.h"
#include "Registry.h"
#include "ShellLinks.h"
#include "app_test_helpers.h"
#include "frmAbout.h"
#include "frmNotice.h"
#include "frm_Main.h"
#include "local_http_server.h"
#include "pdf_tools.h"
#include "settings_store_helpers.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace shell_dialogs_test {

namespace {

using storetest::Flag;
using storetest::Store;
using storetest::kKey;

// One pass may deliver an event whose handler posts another, so several passes are run. No time is
// waited for: this suits posted calls, while a network reply needs a loop with a deadline, as the
// notice line test has.
void Settle(int rounds = 5)
{
    for (int i = 0; i < rounds; ++i)
        QApplication::processEvents();
}

// Takes the list by value, so stepping leaves the caller's list at its own place. The result
// starts with the place before the first step and so holds steps + 1 numbers.
QList<int> Walk(TNoticeList list, bool forward, int steps)
{
    QList<int> seen{list.GridClickNumber};
    for (int i = 0; i < steps; ++i) {
        forward ? list.Next() : list.Previous();
        seen << list.GridClickNumber;
    }
    return seen;
}

class ShellDialogsTest : public ::testing::Test {
protected:
    // The order of these members matters: the scope is given the runner, so the runner is built
    // before it and destroyed after it. Tests set onDialog to play the user in a modal dialog, and
    // read the message boxes from runner.messages.
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
};

} // namespace

TEST(NoticeList, ParseAndCycleFollowTheGridRules)
{
    const TNoticeList three = ParseNotices("  첫째 공지 | http://a.example/1  \r\n둘째|http://a.example/2\r\n셋째\r\n");
    // Three notices make four rows, because the line end after the last one opens a blank row.
    // GridCount is the index of the last notice, here 2, and not a number of rows.
    ASSERT_EQ(three.rows.size(), 4);
    EXPECT_EQ(three.GridCount, 2);
    EXPECT_EQ(three.rows[0].text, QString("첫째 공지"));
    EXPECT_EQ(three.rows[0].link, QString("http://a.example/1"));
    EXPECT_EQ(three.rows[2].text, QString("셋째"));
    EXPECT_TRUE(three.rows[2].link.isEmpty()); // no "|": no link
    // The walk wraps from 2 back to 0 and never stops at the blank fourth row, so the arrows go by
    // GridCount and not by rows.size().
    EXPECT_EQ(Walk(three, true, 3), (QList<int>{0, 1, 2, 0}));
    EXPECT_EQ(Walk(three, false, 3), (QList<int>{0, 2, 1, 0}));

    const TNoticeList five = ParseNotices("a|1\nb|2\nc|3\nd|4\ne|5");
    EXPECT_EQ(Walk(five, true, 5), (QList<int>{0, 1, 2, 3, 4, 0}));
    EXPECT_EQ(five.rows[4].link, QString("5"));

    // One line, or nothing, fills no row and the arrows stay where they are.
    for (const QString &page : {QString("하나|http://x.example/"), QString(), QString("\r\n")}) {
        // A single line counts as empty even though it has text and a link. Shown() must still be
        // callable then and give an empty text, so one blank row is kept.
        TNoticeList one = ParseNotices(page);
        EXPECT_TRUE(one.Empty()) << page.toStdString();
        EXPECT_EQ(one.rows.size(), 1);
        EXPECT_TRUE(one.Shown().text.isEmpty());
        one.Previous();
        one.Next();
        EXPECT_EQ(one.GridClickNumber, 0);
    }
}

TEST(NoticeList, HtmlPagesAreReducedToTheirLines)
{
    EXPECT_EQ(NoticePageText("a|1\r\nb|2"), QString("a|1\r\nb|2"));
    // The title must not turn into a notice: "t" would otherwise take row 0. The br tag is what
    // parts the two notices, and &amp; has to be decoded before the row is shown.
    const QString html = NoticePageText("<html><head><title>t</title></head><body>새 제품|http://x.example/a<br>"
                                        "행사 &amp; 안내|http://x.example/b</body></html>");
    const TNoticeList list = ParseNotices(html);
    ASSERT_EQ(list.GridCount, 1) << html.toStdString();
    EXPECT_EQ(list.rows[0].text, QString("새 제품"));
    EXPECT_EQ(list.rows[1].text, QString("행사 & 안내"));
    EXPECT_EQ(list.rows[1].link, QString("http://x.example/b"));
}

// A host given as an address is taken when it is IPv4, or IPv6 in brackets,
// in every form Qt's address parser reads; the verdict is checked against that
// parser itself, so the program's own reading cannot drift from it.
TEST(ShellLinks, AddressHostsReadAsQtReadsThem)
{
    const struct {
        const char *host;
        bool taken;
    } cases[] = {
        {"127.0.0.1", true},           {"10.1.2.3", true},        {" 192.168.0.1 ", true},
        {"127.1", true},               {"10.1.2", true},          {"2130706433", true},
        {"0x7f.1", true},              {"0x7F000001", true},      {"010.0.0.1", true},
        {"0.0.0.0", true},             {"255.255.255.255", true}, {"256.1.1.1", false},
        {"1.2.3.4.5", false},          {"1.2.3.", false},         {"1..2.3", false},
        {"08.1.1.1", false},           {"0x100.1.1.1", false},    {"1.2.65536", false},
        {"::1", false},                {"[::1]", true},           {"[fe80::1%eth0]", true},
        {"[2001:db8::8a2e:370:7334]", true}, {"[::ffff:1.2.3.4]", true}, {"[1.2.3.4]", false},
        {"[::ffff:01.2.3.4]", false},  {"[::1::2]", false},       {"[12345::1]", false},
        {"[1:2:3:4:5:6:7:8]", true},   {"[1:2:3:4:5:6:7:8:9]", false}, {"[ ::1 ]", true},
        {"[]", false},                 {"[:]", false},            {"[::]", true},
        {"+1.2.3.4", true},            {"1. 2.3.4", true},        {"1 .2.3.4", false},
        {"1.2.+3.4", true},            {"1.2.+ 3.4", false},      {"1.2.++3.4", false},
        {"1.2.3.4%eth0", false},       {"0.0.0.0x1", true},       {"4294967295", true},
        {"4294967296", false},         {"1.2.3.4 x", false},      {"1.2.3.4\t", true},
        {"[::1%]", true},              {"[1:2:3:4:5:6:7::]", true}, {"[::ffff:1.2]", false},
    };
    for (const auto &c : cases) {
        const QString host = QString::fromLatin1(c.host);
        SCOPED_TRACE(c.host);
        EXPECT_EQ(IsServiceHostName(host), c.taken);
        // What the address parser makes of it, as the check once asked it.
        QHostAddress address;
        const bool bracketed = host.startsWith('[') && host.endsWith(']');
        if (bracketed)
            EXPECT_EQ(address.setAddress(host.mid(1, host.size() - 2))
                          && address.protocol() == QAbstractSocket::IPv6Protocol,
                      c.taken);
        else if (address.setAddress(host))
            EXPECT_EQ(address.protocol() == QAbstractSocket::IPv4Protocol, c.taken);
        else
            EXPECT_FALSE(c.taken); // not an address; a name of digits only is refused
    }
}

TEST(ShellLinks, OnlyWebAndConfiguredMailAddressesOpen)
{
    const struct {
        const char *url;
        bool mail;
        bool opens;
    } cases[] = {
        {"http://a.example/x", false, true},   {"https://a.example/", false, true},
        {"file:///etc/passwd", false, false},  {"javascript:alert(1)", false, false},
        {"ftp://a.example/f", false, false},   {"mailto:cs@a.example", false, false},
        {"mailto:cs@a.example", true, true},   {"http://", false, false},
        {"smb://host/share", true, false},     {"", false, false},
    };
    for (const auto &c : cases) {
        QList<QUrl> opened;
        // The return value and the call to the opener must agree: a refused address gives false
        // and the opener is not called at all.
        const bool ok = OpenShellUrl([&](const QUrl &u) { opened << u; }, QUrl(QString::fromLatin1(c.url)), c.mail);
        EXPECT_EQ(ok, c.opens) << c.url;
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0) << c.url;
    }
    TServiceHosts hosts;
    // With no host set the result is an empty URL, which callers can test for, and not an address
    // with a blank host.
    EXPECT_TRUE(WebPageUrl(hosts, "/").isEmpty());
    EXPECT_TRUE(ServiceMailUrl(hosts).isEmpty());
    hosts.WebHost = "www.example";
    hosts.ServiceMail = "cs@example.com?body=x";
    EXPECT_EQ(OnlineHelpUrl(hosts).toString(), QString("http://www.example/onlinehelp_main.htm"));
    EXPECT_TRUE(ServiceMailUrl(hosts).isEmpty()); // no headers smuggled into the mail address
    // The path is given without a slash at either end, yet the address has exactly one on each
    // side of it. The Help menu test stores a path with both slashes and expects the same form.
    hosts.OnlineHelpPath = "help/v8";
    hosts.ServiceMail = "cs@example.com";
    EXPECT_EQ(OnlineHelpUrl(hosts).toString(), QString("http://www.example/help/v8/onlinehelp_main.htm"));
    EXPECT_EQ(ServiceMailUrl(hosts).toString(), QString("mailto:cs@example.com"));
}

TEST_F(ShellDialogsTest, HelpItemsAndPicturesHandTheirAddressesToTheOpener)
{
    {
        // Without a web host every item says so and opens nothing.
        Tfrm_Main w;
        QList<QUrl> opened;
        // The opener is replaced by a recorder, so the test starts no browser and can compare the
        // addresses.
        w.OpenUrl = [&](const QUrl &u) { opened << u; };
        for (const char *cmd : {"HelpContentsCmd", "HelpVideoCmd", "HelpShopsCmd", "HelpHomeCmd", "HelpRemote"}) {
            // Cleared for each command, so that a count of 1 below means this command gave its own
            // message and not an earlier one.
            runner.messages.clear();
            EXPECT_TRUE(w.Commands().Execute(cmd, &w)) << cmd;
            ASSERT_EQ(runner.messages.size(), 1) << cmd;
            EXPECT_TRUE(runner.messages[0].text.contains("WebHost"));
        }
        EXPECT_TRUE(opened.isEmpty());
    }
    // The window without a host is already gone here, as its block has ended. The settings are
    // stored before the next window is built.
    Store("WebHost", "www.lumitra.example");
    Store("OnlineHelpPath", "/onlinehelp/");
    Tfrm_Main w;
    QList<QUrl> opened;
    w.OpenUrl = [&](const QUrl &u) { opened << u; };
    runner.messages.clear();
    // The picture flag picks the road: a tool button found by its object name, or an action of the
    // main window. Names that sound alike need not share a page: HelpShopsCmd and imgShops differ,
    // as do HelpVideoCmd and imgVideo.
    const struct {
        const char *name;
        bool picture;
        const char *url;
    } table[] = {
        {"HelpContentsCmd", false, "http://www.lumitra.example/onlinehelp/onlinehelp_main.htm"},
        {"HelpVideoCmd", false, "http://www.lumitra.example/edu/edu_vodedu.html"},
        {"HelpShopsCmd", false, "http://www.lumitra.example/center/center_storeinfo.html"},
        {"HelpHomeCmd", false, "http://www.lumitra.example/"},
        {"HelpRemote", false, "http://www.lumitra.example/software/support/support.html"},
        {"imgHomePage", true, "http://www.lumitra.example/"},
        {"imgShops", true, "http://www.lumitra.example/cs/cs_store.html"},
        {"imgVideo", true, "http://www.lumitra.example/edu/edu_mov.html"},
        {"imgHelp", true, "http://www.lumitra.example/onlinehelp/onlinehelp_main.htm"},
    };
    for (const auto &t : table) {
        opened.clear();
        if (t.picture) {
            auto *b = w.findChild<QToolButton *>(t.name);
            ASSERT_NE(b, nullptr) << t.name;
            b->click();
        } else {
            // Triggering a disabled action does nothing, so this check tells a disabled item apart
            // from one that opens no address.
            EXPECT_TRUE(w.Action(t.name)->isEnabled()) << t.name;
            w.Action(t.name)->trigger();
        }
        ASSERT_EQ(opened.size(), 1) << t.name;
        EXPECT_EQ(opened[0].toString(), QString::fromLatin1(t.url)) << t.name;
    }
    EXPECT_TRUE(runner.messages.isEmpty());
}

TEST_F(ShellDialogsTest, NoticeLineFillsFromTheUpdateHostAndOpensOnlyWebLinks)
{
    testsupport::LocalHttpServer server;
    ASSERT_TRUE(server.IsListening());
    // The first row has blanks around text and link, which must be trimmed. The other three carry
    // schemes that must not open, so one web link stands among them.
    server.Serve("/update/Plakato8/Notice/notice.html",
                 QString("  신제품 출시 | http://www.example/new  \r\n"
                         "위험한 링크|file:///etc/passwd\r\n"
                         "스크립트|javascript:alert(1)\r\n"
                         "파일|ftp://x.example/f\r\n")
                     .toUtf8(),
                 200, "text/plain; charset=utf-8");
    // Host and port have to be in the store before the window is built, as nothing later in this
    // test starts the load. The port is asked of the running server.
    Store("UpdateHost", "127.0.0.1");
    {
        TRegistry reg;
        reg.OpenKey(kKey, true);
        reg.WriteInteger("UpdateHostPort", server.Port());
    }
    Tfrm_Main w;
    QList<QUrl> opened;
    w.OpenUrl = [&](const QUrl &u) { opened << u; };
    ASSERT_NE(w.NoticeLine, nullptr);
    QElapsedTimer t;
    t.start();
    // The reply arrives through the event loop, so the wait has to keep processing events. It
    // gives up after ten seconds, and the assertion that follows tells a timeout from a finished
    // load.
    while (!w.NoticeLine->Loaded() && t.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(w.NoticeLine->Loaded());
    EXPECT_EQ(server.RequestCount("/update/Plakato8/Notice/notice.html"), 1);
    EXPECT_EQ(w.lbl1->text(), QString("신제품 출시"));
    Click(w.lbl1);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl("http://www.example/new"));
    // The refused schemes open nothing.
    for (const char *text : {"위험한 링크", "스크립트", "파일"}) {
        // Each click on jvpnl1 moves one row forward, so the three rounds show rows 1, 2 and 3.
        // The text is checked before the label is clicked, which makes sure the refused link is
        // the one being tried.
        Click(w.jvpnl1);
        EXPECT_EQ(w.lbl1->text(), QString::fromUtf8(text));
        Click(w.lbl1);
    }
    EXPECT_EQ(opened.size(), 1);
    // The fourth step forward wraps from row 3 to row 0, and one step back with jvpnl2 wraps to
    // row 3 again.
    Click(w.jvpnl1);
    EXPECT_EQ(w.lbl1->text(), QString("신제품 출시"));
    Click(w.jvpnl2);
    EXPECT_EQ(w.lbl1->text(), QString("파일"));
}

TEST_F(ShellDialogsTest, NoUpdateHostSendsNothingAndTheArrowsDoNothing)
{
    Tfrm_Main w;
    Settle();
    ASSERT_NE(w.NoticeLine, nullptr);
    // No UpdateHost was stored, so nothing is loaded even after events have run, and the label
    // must keep whatever text it started with.
    EXPECT_FALSE(w.NoticeLine->Loaded());
    const QString before = w.lbl1->text();
    Click(w.jvpnl1);
    Click(w.jvpnl2);
    EXPECT_EQ(w.lbl1->text(), before);
}

TEST_F(ShellDialogsTest, NoticeWindowStoresItsBoxAndHandsOverToTheSheetDialogOnce)
{
    Store("WebHost", "www.example");
    Tfrm_Main w;
    QList<QUrl> opened;
    w.OpenUrl = [&](const QUrl &u) { opened << u; };
    int sheetRequests = 0;
    w.ShowSelectSheetRequest = [&] { ++sheetRequests; };
    w.mbShowSelectSheet = true;
    w.Action("viewNoticeCmd")->setChecked(true);
    bool ticked = false;
    // The handler stands in for the user while the dialog is up. It notes the state of the box
    // before clearing it, because the box must reflect the checked menu action set above.
    runner.onDialog = [&](QDialog &dlg) {
        auto *box = dlg.findChild<QCheckBox *>("chkContinue");
        EXPECT_EQ(dlg.windowTitle(), QString("공지사항"));
        EXPECT_EQ(dlg.size(), QSize(356, 412));
        ticked = box->isChecked();
        box->setChecked(false);
        dlg.findChild<QPushButton *>("btnClose")->click();
        return dlg.result();
    };
    w.ShowNoticeWindow();
    EXPECT_TRUE(ticked);
    // Clearing the box has two effects that must stay in step: the stored flag becomes 0 and the
    // menu action loses its check mark.
    EXPECT_EQ(Flag("ShowMOVNoticeWindow"), 0);
    EXPECT_FALSE(w.Action("viewNoticeCmd")->isChecked());
    EXPECT_EQ(sheetRequests, 0); // posted, not called
    Settle();
    EXPECT_EQ(sheetRequests, 1);
    // A second round of events proves that the request was posted a single time and does not post
    // itself again.
    Settle();
    EXPECT_EQ(sheetRequests, 1);

    // The picture's lesson area opens the lessons page and closes.
    runner.onDialog = [&](QDialog &dlg) {
        // This jvpnl1 is a label inside the dialog, not the arrow of the main window. The point
        // 10, 10 has to lie in the lesson area for the click to count.
        Click(dlg.findChild<QLabel *>("jvpnl1"), {10, 10});
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        return dlg.result();
    };
    // With the mark off no further request is posted, so the count stays at 1 through the last
    // check.
    w.mbShowSelectSheet = false;
    w.ShowNoticeWindow();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl("http://www.example/edu/edu_vodedu.html"));
    // The flag is written on this road too, although the window was closed through its picture and
    // not by btnClose.
    EXPECT_EQ(Flag("ShowMOVNoticeWindow"), 1); // the box is ticked again in a new window
    Settle();
    EXPECT_EQ(sheetRequests, 1);
}

TEST_F(ShellDialogsTest, AfterTheBoxIsClearedTheNextStartPostsTheSheetDialogDirectly)
{
    {
        TRegistry reg;
        reg.OpenKey(kKey, true);
        reg.WriteBool("ShowMOVNoticeWindow", false);
        reg.WriteBool("ShowSelectSheetWindow", true);
    }
    Tfrm_Main w;
    int notices = 0, sheets = 0;
    // Both requests are replaced before show(), since showing the window is what sets off the
    // choice between them.
    w.ShowNoticeRequest = [&] { ++notices; };
    w.ShowSelectSheetRequest = [&] { ++sheets; };
    w.show();
    Settle();
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(sheets, 1);
}

TEST_F(ShellDialogsTest, AboutBoxShowsVersionsAndOpensItsLinks)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("noversion");
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no version block here");
    }
    // An empty catalogue version leaves the dash with nothing after it, and the old mark is put
    // straight behind whatever is there, with no blank of its own.
    const struct {
        QString catalogue;
        bool old;
        const char *db;
    } cases[] = {{"", false, " - "}, {"", true, " - (구버전)"}, {"2.31", false, " - 2.31"}, {"2.31", true, " - 2.31(구버전)"}};
    for (const auto &c : cases) {
        TfrmAbout about(plain, c.catalogue, c.old);
        EXPECT_EQ(about.lblPGVer->text(), QString("Build: unknown"));
        EXPECT_EQ(about.lblDBVer->text(), QString::fromUtf8(c.db));
        // Only the length of the year is checked, so the test does not depend on the year it runs
        // in.
        EXPECT_EQ(about.lbYear->text().size(), 4);
        EXPECT_EQ(about.windowTitle(), QString("Lumitra Plakato 8"));
    }
    TfrmAbout about(PLAKATO8_EXE, "", false);
    EXPECT_TRUE(about.lblPGVer->text().startsWith("Build: 8.")) << about.lblPGVer->text().toStdString();
    QList<QUrl> opened;
    about.OpenUrl = [&](const QUrl &u) { opened << u; };
    Click(about.lblMailTo);
    // The click without an address gives a message and opens nothing, which is why exactly two
    // addresses are expected after the next two clicks.
    EXPECT_EQ(runner.messages.size(), 1); // no mail address set
    // The hosts are set after the box was built and after a first click, so the links have to read
    // them at the moment they are clicked.
    about.Hosts.WebHost = "www.example";
    about.Hosts.ServiceMail = "help@example.com";
    Click(about.lblHomeLink);
    Click(about.lblMailTo);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl("http://www.example/"));
    EXPECT_EQ(opened[1], QUrl("mailto:help@example.com"));
    QString legalTitle;
    runner.onDialog = [&](QDialog &dlg) {
        legalTitle = dlg.windowTitle();
        return int(QDialog::Accepted);
    };
    Click(about.lblLegal);
    EXPECT_EQ(legalTitle, QString(" Lumitra 소프트웨어 최종 사용자 사용권 계약"));
}

TEST_F(ShellDialogsTest, HelpAboutRunsTheAboutBoxFromTheMenu)
{
    Tfrm_Main w;
    w.mbOldMDB = true;
    QString db;
    runner.onDialog = [&](QDialog &dlg) {
        // If the dialog has no such label, db stays empty and the check at the end fails. The mark
        // can only come from mbOldMDB, which the menu action has to hand on to the box.
        if (auto *l = dlg.findChild<QLabel *>("lblDBVer"))
            db = l->text();
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(w.Action("HelpAboutCmd")->isEnabled());
    w.Action("HelpAboutCmd")->trigger();
    EXPECT_TRUE(db.endsWith("(구버전)")) << db.toStdString();
}

TEST_F(ShellDialogsTest, LicenceIsReadOnlyAndPrintsOnlyWhenConfirmed)
{
    TfrmLegal legal;
    EXPECT_TRUE(legal.memLegal->isReadOnly());
    EXPECT_EQ(legal.memLegal->lineWrapMode(), QPlainTextEdit::NoWrap);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("legal.pdf");
    runner.onDialog = [&](QDialog &dlg) {
        // The cast relies on the print dialog being the dialog that btnPrintClick runs. The file
        // name is set even though the answer is no, so a file at that path would show that
        // printing went ahead regardless.
        static_cast<QPrintDialog &>(dlg).printer()->setOutputFileName(pdf);
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(legal.btnPrintClick());
    EXPECT_FALSE(QFile::exists(pdf));
    QString docName;
    runner.onDialog = [&](QDialog &dlg) {
        QPrinter *p = static_cast<QPrintDialog &>(dlg).printer();
        // PDF output makes the accepted run independent of an installed printer and leaves a file
        // whose text can be read back.
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(legal.btnPrintClick());
    ASSERT_TRUE(QFile::exists(pdf));
    // The text tool writes the blanks between Korean words as nothing or as
    // control characters: only the words are compared.
    QString out = testsupport::PdfText(pdf);
    ASSERT_FALSE(out.isNull());
    out.remove(QRegularExpression("[\\s\\x01-\\x1f]"));
    EXPECT_TRUE(out.contains(QString::fromUtf8("Lumitra소프트웨어최종사용자사용권계약"))) << out.left(100).toStdString();
    // The document title is compared with its blanks, unlike the page text, which was stripped of
    // them above.
    EXPECT_TRUE(testsupport::PdfInfo(pdf).contains("Lumitra 소프트웨어 최종 사용자 사용권 계약"));
}

// Pictures of the shell's dialogs for a person to look at; run by hand with
// --gtest_also_run_disabled_tests. They land in the temp folder's "shell_shots".
TEST_F(ShellDialogsTest, DISABLED_Screenshots)
{
    const QString out = QDir::temp().filePath("shell_shots");
    QDir().mkpath(out);
    Tfrm_Main w;
    w.resize(1280, 800);
    // The page text is handed straight to the notice line, so the picture shows notices without
    // any server.
    w.NoticeLine->wb1DocumentComplete("신제품 라벨 출시 안내|http://www.example/a\n연말 행사|http://www.example/b\n");
    w.grab().save(out + "/main.png");
    runner.onDialog = [&](QDialog &dlg) {
        // The dialog's object name becomes the file name, so dialogs with different names do not
        // overwrite each other.
        dlg.grab().save(out + "/" + dlg.objectName() + ".png");
        if (auto *env = dlg.findChild<QToolButton *>("btnEnv2")) {
            env->click();
            dlg.grab().save(out + "/frmEnvironment_path.png");
            // The update page is pictured only where its button has not been hidden.
            if (auto *upd = dlg.findChild<QToolButton *>("btnEnv4"); upd && !upd->isHidden()) {
                upd->click();
                dlg.grab().save(out + "/frmEnvironment_update.png");
            }
        }
        return int(QDialog::Rejected);
    };
    w.ShowNoticeWindow();
    w.Action("HelpAboutCmd")->trigger();
    w.Action("FileEnvironmentCmd")->trigger();
    TfrmLegal legal;
    legal.grab().save(out + "/frmLegal.png");
}

}  // namespace shell_dialogs_test
