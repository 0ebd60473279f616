// The clip-art library window against a small service on 127.0.0.1: the
// category codes, list pages, archive answers, downloads, "적용", log-in, and
// answers that try to write or delete outside the clip-art folder.
#include "ClipArtCatalog.h"
#include "LazyLibrary.h"
#include "ModalRunner.h"
#include "Registry.h"
#include "UClipart.h"
#include "XQDClipArtN.h"
#include "local_http_server.h"
#include "test_support.h"
#include "Zip.h"
#include "zip_builder.h"
#include "objects_test_helpers.h"
#include "picture_test_helpers.h"
#include "uCommon.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using testsupport::LocalHttpServer;
using testsupport::MakeZip;

namespace {

QByteArray Page(const QByteArray &body)
{
    return "<html><head><title>p</title></head><body>" + body + "</body></html>";
}

class ClipArtWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(docs.isValid());
        ASSERT_TRUE(server.IsListening());
        TRegistry reg;
        reg.OpenKey(ProgramRegKey, true);
        reg.WriteString("DownloadHost", "127.0.0.1");
        reg.WriteInteger("DownloadHostPort", server.Port());
        reg.DeleteValue("ClipArtLogIn");
        reg.CloseKey();
        reg.OpenKey("\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", true);
        reg.WriteString("Personal", docs.path());
        base = docs.path() + "/Lumitra/Plakato8/ClipArt/";
        server.Serve("/p8/indexc.php?id=family_bath",
                     Page("<a href='/p8/pick.php?c=1'><img src='/p8/t1.png' alt='곰'></a>"
                          "<a href='/p8/pick.php?c=2'>토끼</a><a href='javascript:x()'>no</a>"),
                     200, "text/html; charset=utf-8");
        server.Serve("/p8/t1.png", Encode(HalfRedHalfBlue(20, 10), "PNG"), 200, "image/png");
        server.Serve("/p8/pick.php?c=1", Page("bear1.zip"), 200, "text/html");
        server.Serve("/p8/pick.php?c=2", Page("<a href='/p8/indexc.php?id=family_food'>next</a>"), 200, "text/html");
        server.Serve("/p8/indexc.php?id=office_officeup", Page("<a href='/p8/pick.php?c=3'>펜</a>"), 200, "text/html");
        server.Serve("/p8/indexc.php?id=family_", Page("<a href='/p8/pick.php?c=4'>집</a>"), 200, "text/html");
        archive = MakeZip({{"bear1.wmf", RedBlueWmf()}});
        server.Serve("/update/Plakato8/ClipArt/bear1.zip", archive, 200, "application/zip");
    }

    QString SubFolder() const { return base + QString::fromUtf8("가정/목욕용품및청소도구"); }

    QTemporaryDir docs;
    LocalHttpServer server;
    QString base;
    QByteArray archive;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
};

QTreeWidgetItem *Node(QTreeWidget *tree, const QString &top, const QString &child = QString())
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *t = tree->topLevelItem(i);
        if (t->text(0) != top)
            continue;
        if (child.isEmpty())
            return t;
        for (int j = 0; j < t->childCount(); ++j)
            if (t->child(j)->text(0) == child)
                return t->child(j);
    }
    return nullptr;
}

void Click(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->setCurrentItem(item);
    item->setSelected(true);
}

} // namespace

TEST(ClipArtCatalog, TreeHoldsTenCategoriesAnd65Rows)
{
    int subs = 0;
    for (const auto &c : ClipArtCategories())
        subs += static_cast<int>(c.subs.size());
    EXPECT_EQ(ClipArtCategories().size(), 10u);
    EXPECT_EQ(subs, 65);
}

TEST(ClipArtCatalog, CodesMatchCaptionsWithoutBlanks)
{
    struct {
        const char *edt1, *edt2, *code1, *code2;
    } cases[] = {
        {"사무용품", "사무용품", "office_", "officeup"},
        {"가정", "자연", "family_", ""},
        {"가정", "목욕용품및청소도구", "family_", "bath"},
        {"테두리및배경", "포토스티커 원형", "border_", "pinfinitive"},
        {"특별한날 및 축하", "발란타인데이&화이트데이", "congratu_", "valentine"},
        {"없는 분류", "집", "", ""},
    };
    for (const auto &c : cases) {
        QString a, b;
        ClipArtCodes(QString::fromUtf8(c.edt1), QString::fromUtf8(c.edt2), a, b);
        EXPECT_EQ(a, QString::fromUtf8(c.code1)) << c.edt1 << " / " << c.edt2;
        EXPECT_EQ(b, QString::fromUtf8(c.code2)) << c.edt1 << " / " << c.edt2;
    }
}

TEST(ClipArtCatalog, ArchiveNamesOutsideTheFolderAreRefused)
{
    for (const char *good : {"bear1.zip", "곰 1.zip", "A-b_c.ZIP"})
        EXPECT_TRUE(IsSafeArchiveName(QString::fromUtf8(good))) << good;
    for (const char *bad : {"../x.zip", "/tmp/x.zip", "a/b.zip", "a\\b.zip", "..zip", "x.zip.exe", "", "c:x.zip",
                            ".zip", "x\n.zip", "~/x.zip"})
        EXPECT_FALSE(IsSafeArchiveName(QString::fromUtf8(bad))) << bad;
}

TEST(ClipArtCatalog, ListPageLinksResolveAndKeepTheirPictures)
{
    const auto entries = ClipArtListEntries(
        Page("<div><a href='pick.php?c=1'><img src='t/1.png' alt='곰'></a></div>"
             "<a href='https://other.example/x'>밖</a><a href='mailto:x@y'>메일</a><a>빈</a>"),
        QUrl("http://127.0.0.1:81/p8/indexc.php?id=x"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].link.toString(), "http://127.0.0.1:81/p8/pick.php?c=1");
    EXPECT_EQ(entries[0].image.toString(), "http://127.0.0.1:81/p8/t/1.png");
    EXPECT_EQ(entries[0].text, QString::fromUtf8("곰"));
    EXPECT_EQ(entries[1].text, QString::fromUtf8("밖"));
    EXPECT_EQ(ClipArtBodyText(Page("  bear1.zip \n")), "bear1.zip");
}

// When libxml2 cannot be opened, a list page yields no entries, as an
// unreadable page does; the program's own libxml2 reads the same page.
TEST(ClipArtCatalog, WithoutItsLibraryAListPageHasNoEntries)
{
    const QByteArray page = Page("<a href='pick.php?c=1'><img src='t/1.png'></a>");
    const QUrl base("http://127.0.0.1/p8/");
    TLazyLibrary missing("libxml2-not-here.so.2");
    EXPECT_TRUE(ClipArtListEntries(page, base, missing).empty());
    const auto entries = ClipArtListEntries(page, base, LibXml2());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].image.toString(), "http://127.0.0.1/p8/t/1.png");
}

TEST(ClipArtCatalog, DamagedPagesNeverCrashTheReaders)
{
    const QByteArray page = Page("<a href='/p8/pick.php?c=1'><img src='/t.png' alt='a'></a><p>b&amp;c</p>"
                                 "<table><tr><td><a href='x.zip'>zip</a></td></tr></table>");
    testsupport::FuzzSeed("fuzz_clipart_page", page);
    testsupport::FuzzSeed("fuzz_clipart_page", Page("bear1.zip"));
    uint32_t seed = 2024;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 400; ++i) {
        QByteArray b = page;
        if (i % 2 == 0)
            b.truncate(static_cast<int>(next() % b.size()));
        else
            for (int k = 0; k < 4; ++k)
                b[static_cast<int>(next() % b.size())] = static_cast<char>(next() & 0xFF);
        const auto entries = ClipArtListEntries(b, QUrl("http://127.0.0.1/p8/"));
        for (const auto &e : entries)
            EXPECT_TRUE(e.link.scheme() == "http" || e.link.scheme() == "https");
        (void)ClipArtBodyText(b);
    }
    // Deep nesting is walked without recursion.
    EXPECT_TRUE(ClipArtListEntries(QByteArray(100000, '<') + "a href='x'>", QUrl("http://h/")).size() <= 500);
}

TEST_F(ClipArtWindow, TreeClicksRequestTheirPageIds)
{
    TfrmClipArt w;
    w.FormShow();
    EXPECT_EQ(w.edt1->text(), QString::fromUtf8("가정"));
    EXPECT_EQ(w.edt2->text(), QString::fromUtf8("목욕용품및청소도구"));
    ASSERT_EQ(w.lstClipArt->count(), 2);
    EXPECT_FALSE(w.lstClipArt->item(0)->icon().isNull()) << "the entry's picture is its thumbnail";
    EXPECT_EQ(w.lstClipArt->item(1)->text(), QString::fromUtf8("토끼"));
    EXPECT_TRUE(QDir(base).exists());

    Click(w.tv1, Node(w.tv1, QString::fromUtf8("사무용품"), QString::fromUtf8("사무용품")));
    w.tv1Click();
    EXPECT_EQ(w.GetCode_1 + w.GetCode_2, "office_officeup");
    EXPECT_EQ(server.Requests().last(), "/p8/indexc.php?id=office_officeup");
    ASSERT_EQ(w.lstClipArt->count(), 1);
    EXPECT_EQ(w.lstClipArt->item(0)->text(), QString::fromUtf8("펜"));

    // A category row keeps the current category and finds no row code.
    w.edt1->setText(QString::fromUtf8("가정"));
    Click(w.tv1, Node(w.tv1, QString::fromUtf8("자연")));
    w.tv1Click();
    EXPECT_EQ(w.edt1->text(), QString::fromUtf8("가정"));
    EXPECT_EQ(w.edt2->text(), QString::fromUtf8("자연"));
    EXPECT_EQ(server.Requests().last(), "/p8/indexc.php?id=family_");
    EXPECT_TRUE(runner.messages.isEmpty());
}

TEST_F(ClipArtWindow, AChosenEntryDownloadsAndApplyHandsBackTheMetafile)
{
    TfrmClipArt w;
    w.FormShow();
    w.OpenEntry(0);
    EXPECT_FALSE(w.pnl9->isHidden()) << "download panel shown";
    EXPECT_EQ(w.dFileName, "bear1.zip");
    EXPECT_EQ(w.edt3->text(), SubFolder() + "/bear1.zip");
    EXPECT_TRUE(QDir(SubFolder()).exists());
    w.tmr1Timer();
    EXPECT_TRUE(w.dFileName.isEmpty());
    QFile got(SubFolder() + "/bear1.zip");
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), archive);
    EXPECT_EQ(w.ProgressBar2->maximum(), archive.size());
    EXPECT_EQ(w.ProgressBar2->value(), archive.size());
    EXPECT_EQ(w.lbl2->text(), QString::fromUtf8("파일 내려받기가 완료되었습니다. 하단 적용 버튼을 선택 해 주세요."));
    w.btn3Click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.edt3->text(), SubFolder() + "/bear1.wmf");
    EXPECT_TRUE(QFile::exists(w.edt3->text()));
    EXPECT_TRUE(runner.messages.isEmpty());

    // Another entry that is a page replaces the list.
    TfrmClipArt w2;
    w2.FormShow();
    w2.OpenEntry(1);
    ASSERT_EQ(w2.lstClipArt->count(), 1);
    EXPECT_EQ(w2.lstClipArt->item(0)->text(), "next");
    EXPECT_TRUE(w2.dFileName.isEmpty());
}

TEST_F(ClipArtWindow, TheClipArtObjectLoadsWhatTheWindowApplied)
{
    FakeSurface page;
    page.sheet = LabelWithHole();
    auto clip = MakeKind<TXQClipArtN>(otClipArtN, page);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->ObjectType(), otClipArtN);
    EXPECT_EQ(clip->ObjectName(), QString::fromUtf8("클립아트"));
    QString caption;
    bool panel = false;
    runner.onDialog = [&](QDialog &d) {
        auto &w = dynamic_cast<TfrmClipArt &>(d);
        caption = w.windowTitle();
        panel = !w.pnlLogIn->isHidden();
        w.FormShow();
        w.OpenEntry(0);
        w.tmr1Timer();
        w.btn3Click();
        return w.result();
    };
    clip->SetObjectBounds(TRect(10, 10, 110, 110));
    ASSERT_TRUE(clip->ShowPropertyEditor(1));
    EXPECT_EQ(caption, QString::fromUtf8("클립아트 등록정보"));
    EXPECT_TRUE(panel) << "first use shows the log-in panel";
    TRegistry reg;
    reg.OpenKey(ProgramRegKey, false);
    EXPECT_TRUE(reg.ValueExists("ClipArtLogIn"));
    EXPECT_TRUE(reg.ReadBool("ClipArtLogIn", false));
    EXPECT_EQ(clip->Picture().Kind(), pcMetafile);
    EXPECT_EQ(clip->Width(), 100);
    EXPECT_NEAR(clip->Height(), 50, 1) << "refitted to the metafile's proportions";
    const QImage img = RenderInPlace(*clip, 120, 70);
    EXPECT_GT(qRed(img.pixel(30, 30)), 200);
    EXPECT_GT(qBlue(img.pixel(90, 30)), 200);
}

TEST_F(ClipArtWindow, ApplyBeforeADownloadPlacesNothing)
{
    FakeSurface page;
    auto clip = MakeKind<TXQClipArtN>(otClipArtN, page);
    runner.onDialog = [&](QDialog &d) {
        auto &w = dynamic_cast<TfrmClipArt &>(d);
        w.FormShow();
        w.btn3Click();
        return w.result();
    };
    EXPECT_FALSE(clip->ShowPropertyEditor(1));
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, QString::fromUtf8("클립아트 다운로드 후 사용해 주세요"));
    EXPECT_FALSE(clip->Picture().HasGraphic());
}

TEST_F(ClipArtWindow, HostileArchiveAnswersWriteAndDeleteNothingOutside)
{
    // A file beside the folders that a crafted answer would name.
    QDir().mkpath(base + QString::fromUtf8("가정"));
    const QString victim = base + QString::fromUtf8("가정/x.zip");
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("keep");
    v.close();
    const QString absolute = docs.path() + "/abs.zip";
    QFile a(absolute);
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write("keep");
    a.close();
    for (const QByteArray &answer : {QByteArray("../x.zip"), absolute.toUtf8(), QByteArray("a/b.zip")}) {
        server.Serve("/p8/pick.php?c=1", Page(answer), 200, "text/html");
        server.Serve("/update/Plakato8/ClipArt/" + QString::fromUtf8(answer), "PK", 200);
        runner.messages.clear();
        TfrmClipArt w;
        w.FormShow();
        w.OpenEntry(0);
        w.tmr1Timer();
        EXPECT_TRUE(w.dFileName.isEmpty()) << answer.constData();
        EXPECT_TRUE(w.edt3->text().isEmpty()) << answer.constData();
        ASSERT_EQ(runner.messages.size(), 1) << answer.constData();
        EXPECT_EQ(runner.messages[0].text, TfrmClipArt::TransferErrorText());
        EXPECT_FALSE(server.Requests().last().startsWith("/update/")) << answer.constData();
    }
    EXPECT_TRUE(QFile::exists(victim));
    EXPECT_TRUE(QFile::exists(absolute));
    EXPECT_FALSE(QFile::exists(SubFolder() + "/b.zip"));
}

TEST_F(ClipArtWindow, AnArchiveWithAnEntryOutsideItsFolderIsRefusedOnApply)
{
    server.Serve("/update/Plakato8/ClipArt/bear1.zip", MakeZip({{"../../evil.wmf", RedBlueWmf()}}), 200);
    TfrmClipArt w;
    w.FormShow();
    w.OpenEntry(0);
    w.tmr1Timer();
    w.btn3Click();
    EXPECT_TRUE(w.edt3->text().isEmpty());
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, TfrmClipArt::TransferErrorText());
    EXPECT_FALSE(QFile::exists(base + QString::fromUtf8("가정/evil.wmf")));
    EXPECT_FALSE(QFile::exists(base + "evil.wmf"));
}

// An archive of 1 MiB that unpacks to 1 GiB: refused on apply with its own
// message, and the clip-art folder keeps nothing of it.
TEST_F(ClipArtWindow, AZipBombIsRefusedOnApplyAndLeavesNothing)
{
    const QByteArray bomb = testsupport::ZipOfZeros({{"bear1.wmf", 1024}});
    ASSERT_LT(bomb.size(), 2 << 20);
    server.Serve("/update/Plakato8/ClipArt/bear1.zip", bomb, 200);
    TfrmClipArt w;
    w.FormShow();
    w.OpenEntry(0);
    w.tmr1Timer();
    ASSERT_TRUE(QFile::exists(SubFolder() + "/bear1.zip"));
    w.btn3Click();
    EXPECT_TRUE(w.edt3->text().isEmpty());
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, ZipTooLargeText());
    EXPECT_TRUE(QDir(SubFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// The category folder lies in the user's documents and may hold the user's
// own pictures: one of the archive's names already there is replaced only
// when the user answers Yes; No keeps it, unpacks nothing and hands nothing
// back.
TEST_F(ClipArtWindow, AnExistingPictureIsReplacedOnlyWhenTheUserSaysSo)
{
    for (const int said : {int(mrNo), int(mrYes)}) {
        SCOPED_TRACE(said == mrYes ? "yes" : "no");
        QDir().mkpath(SubFolder());
        {
            QFile own(SubFolder() + "/bear1.wmf");
            ASSERT_TRUE(own.open(QIODevice::WriteOnly | QIODevice::Truncate));
            own.write("the user's own picture");
        }
        runner.messages.clear();
        runner.onMessage = [said](const MessageRequest &) { return said; };
        TfrmClipArt w;
        w.FormShow();
        w.OpenEntry(0);
        w.tmr1Timer();
        w.btn3Click();
        ASSERT_EQ(runner.messages.size(), 1);
        EXPECT_EQ(runner.messages[0].text,
                  QString::fromUtf8("이미 'bear1.wmf' 파일이 있습니다.  기존 파일을 이 파일로 바꾸시겠습니까?"));
        QFile got(SubFolder() + "/bear1.wmf");
        ASSERT_TRUE(got.open(QIODevice::ReadOnly));
        EXPECT_EQ(got.readAll(), said == mrYes ? RedBlueWmf() : QByteArray("the user's own picture"));
        EXPECT_EQ(w.edt3->text(), said == mrYes ? SubFolder() + "/bear1.wmf" : QString());
        // The archive stays beside what it unpacked, as after any apply.
        EXPECT_EQ(QDir(SubFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  said == mrYes ? (QStringList{"bear1.wmf", "bear1.zip"}) : QStringList{"bear1.wmf"});
    }
}

TEST_F(ClipArtWindow, AFailedDownloadShowsOnlyTheErrorAndHandsNothingBack)
{
    server.Remove("/update/Plakato8/ClipArt/bear1.zip"); // 404
    TfrmClipArt w;
    w.FormShow();
    w.OpenEntry(0);
    w.tmr1Timer();
    EXPECT_TRUE(w.edt3->text().isEmpty());
    EXPECT_TRUE(w.pnl9->isHidden());
    EXPECT_TRUE(w.lbl2->text().isEmpty());
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, TfrmClipArt::TransferErrorText());
    EXPECT_FALSE(QFile::exists(SubFolder() + "/bear1.zip"));
}

TEST_F(ClipArtWindow, LogInChecksFieldsFirstAndRemembersSuccess)
{
    ReadClipArtLogIn();
    TfrmClipArt w;
    w.FormShow();
    w.pnlLogIn->show();
    server.ClearLog();
    w.jvpnl1Click();
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, QString::fromUtf8("아이디 / 패스워드를 입력해 주세요."));
    EXPECT_TRUE(server.Requests().isEmpty()) << "nothing sent before the fields are checked";

    server.Serve("/p8/indexc.php?id=family_bath&uid=kim&upw=bad", Page("no"), 200, "text/html");
    w.edtid->setText("kim");
    w.edtpw->setText("bad");
    w.jvpnl1Click();
    ASSERT_EQ(runner.messages.size(), 2);
    EXPECT_EQ(runner.messages[1].text, QString::fromUtf8("아이디 / 패스워드가 일치하지 않습니다."));
    EXPECT_FALSE(w.pnlLogIn->isHidden());

    server.Serve("/p8/indexc.php?id=family_bath&uid=kim&upw=p%26w%3D1",
                 "<script>location.href='cert.php?t=y'</script>", 200, "text/html");
    w.edtpw->setText("p&w=1");
    w.jvpnl1Click();
    EXPECT_EQ(runner.messages.size(), 2);
    EXPECT_TRUE(w.pnlLogIn->isHidden());
    TRegistry reg;
    reg.OpenKey(ProgramRegKey, false);
    EXPECT_FALSE(reg.ReadBool("ClipArtLogIn", true));
    EXPECT_FALSE(ReadClipArtLogIn()) << "the panel is not shown again";
    // The password is stored nowhere.
    QFile store(TRegistry::StorePath(TRootKey::HKEY_CURRENT_USER));
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    EXPECT_FALSE(store.readAll().contains("p&w=1"));
}

TEST_F(ClipArtWindow, ADroppedConnectionAtLogInGivesTheTransferError)
{
    TfrmClipArt w;
    w.FormShow();
    TRegistry reg;
    reg.OpenKey(ProgramRegKey, true);
    // A port nothing listens on.
    LocalHttpServer *gone = new LocalHttpServer;
    const int port = gone->Port();
    delete gone;
    reg.WriteInteger("DownloadHostPort", port);
    w.FormShow();
    runner.messages.clear();
    w.edtid->setText("kim");
    w.edtpw->setText("pw");
    w.jvpnl1Click();
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, TfrmClipArt::TransferErrorText());
}

TEST_F(ClipArtWindow, NoServiceHostSaysSoAndListsNothing)
{
    TRegistry reg;
    reg.OpenKey(ProgramRegKey, true);
    reg.WriteString("DownloadHost", "");
    TfrmClipArt w;
    server.ClearLog();
    w.FormShow();
    EXPECT_EQ(w.lstClipArt->count(), 0);
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, QString::fromUtf8("클립아트 서비스 주소가 설정되어 있지 않습니다."));
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(ClipArtWindow, MemberPagesOpenOverHttpsOnTheirPort)
{
    TRegistry reg;
    reg.OpenKey(ProgramRegKey, true);
    reg.WriteString("MemberHost", "members.invalid");
    TfrmClipArt w;
    QList<QUrl> opened;
    w.OpenUrl = [&](const QUrl &u) { opened.append(u); };
    w.FormShow();
    w.jvpnl3Click();
    w.jvpnl4Click();
    w.jvpnl5Click();
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0].toString(), "https://members.invalid:3444/member/member_idsrh.html");
    EXPECT_EQ(opened[1].toString(), "https://members.invalid:3444/member/member_login.html?h=y");
    EXPECT_EQ(opened[2].toString(), "https://members.invalid:3444/member/member_provision.html");
}

TEST_F(ClipArtWindow, AnEditedClipArtKeepsItsCaptionInThePictureDialog)
{
    FakeSurface page;
    auto clip = MakeKind<TXQClipArtN>(otClipArtN, page);
    clip->SetObjectName("renamed");
    QString caption;
    runner.onDialog = [&](QDialog &d) {
        caption = d.windowTitle();
        return QDialog::Rejected;
    };
    EXPECT_TRUE(clip->ShowPropertyEditor(2));
    EXPECT_EQ(caption, QString::fromUtf8("클립아트 등록정보"));
}

TEST_F(ClipArtWindow, ScreenshotsOfTheListAndTheLogInPanel)
{
    TfrmClipArt w;
    w.resize(900, 600);
    w.show();
    w.FormShow();
    Click(w.tv1, Node(w.tv1, QString::fromUtf8("가정"), QString::fromUtf8("목욕 용품 및 청소도구")));
    w.tv1->expandAll();
    w.OpenEntry(0);
    QApplication::processEvents();
    EXPECT_FALSE(w.pnl9->isHidden());
    w.grab().save(QDir::tempPath() + "/plakato-clipart-list.png");
    w.pnlLogIn->show();
    w.pnlLogIn->raise();
    w.pnlLogIn->setGeometry(w.rect());
    QApplication::processEvents();
    w.grab().save(QDir::tempPath() + "/plakato-clipart-login.png");
    w.tmr1Timer();
}

TEST_F(ClipArtWindow, RenamedCopiesTakeAFreeNumberedName)
{
    TfrmClipArt w;
    const QString file = docs.path() + "/bear.wmf";
    for (int i = 0; i < 1000; ++i)
        if (i != 417) {
            QFile f(docs.path() + QString("/bear_%1.wmf").arg(i));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    EXPECT_EQ(w.FileChkReName(file), docs.path() + "/bear_417.wmf") << "the one number no file has";
    QFile(docs.path() + "/bear_417.wmf").open(QIODevice::WriteOnly);
    EXPECT_TRUE(w.FileChkReName(file).isEmpty()) << "no free number left";
}
