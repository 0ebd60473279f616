// The launcher's replacement when the main window closes, against an update
// host on 127.0.0.1: the version comparison, what "UpDate.ifo" records, and
// the signed archive that replaces the launcher.
#include "LauncherReplace.h"
#include "ModalRunner.h"
#include "Registry.h"
#include "XQDesigner.h"
#include "app_test_helpers.h"
#include "frm_Main.h"
#include "label_sheet_helpers.h"
#include "launcher_helpers.h"
#include "local_http_server.h"
#include "settings_store_helpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace launcher_replace_test {

using namespace launchertest;

namespace {

using storetest::kKey;

class LauncherReplaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.IsListening());
        program = dir.path() + "/";
        config.programFolder = program;
        config.updateBase = QString("http://127.0.0.1:%1").arg(server.Port());
        config.downloadBase = config.updateBase;
        config.publicKeys = {key.PublicKey()};
        config.online = [] { return true; };
        server.Serve(kVersionPath + "Up_Chk.html", "ok", 200, "text/html");
    }
    void Version(const QByteArray &text) { server.Serve(kVersionPath + "UpDate.html", text, 200, "text/html"); }
    QString Ifo() const { return program + "UpDate.ifo"; }
    // The archive of the launcher on the host, listed (or not) in the signed digest list.
    void OfferLauncher(const QByteArray &zip, bool listed = true)
    {
        Offer o;
        o.fpath = "\\";
        o.zipName = kLauncherArchive;
        o.version = "8.0.0.2";
        o.archive = zip;
        o.unzipName = kLauncherProgram;
        o.listDigest = listed;
        ServeUpdate(server, {o}, key);
        Version("8.0.0.2");
    }

    testsupport::LocalHttpServer server;
    TestKey key;
    QTemporaryDir dir;
    QString program;
    TLauncherCheckConfig config;
    ScopedTestHome home;
};

} // namespace

TEST(LauncherVersions, ComparedAsNumbersPartByPart)
{
    EXPECT_FALSE(LauncherServerIsGreater("8001", "8001\r\n")); // the line break is no part of the version
    EXPECT_TRUE(LauncherServerIsGreater("8002", "8001\r\n"));
    EXPECT_FALSE(LauncherServerIsGreater("81", "80015"));    // 81 is the smaller number
    EXPECT_FALSE(LauncherServerIsGreater("8001", "8001"));
    EXPECT_TRUE(LauncherServerIsGreater("80010", "8001"));
    EXPECT_FALSE(LauncherServerIsGreater("8.0.0.9", "8.0.0.10\r\n"));
    EXPECT_FALSE(LauncherServerIsGreater("8.0.0.10", "8.0.0.10\r\n"));
    EXPECT_TRUE(LauncherServerIsGreater("8.0.0.11", "8.0.0.10\r\n"));
    EXPECT_TRUE(LauncherServerIsGreater("8.0.1", "8.0.0.10"));
    EXPECT_FALSE(LauncherServerIsGreater("abc", "8001"));
    const struct {
        const char *server;
        const char *local; // null: none
    } fallbacks[] = {
        {"8002", "8001"}, {"8000", "7999"}, {"8.0.0.2", "8.0.0.1"}, {"8.0.1.0", "8.0.0.0"},
        {"8.0.0.10\r\n", "8.0.0.9"}, {"8.x", nullptr}, {"0.0", nullptr}, {"", nullptr},
    };
    for (const auto &f : fallbacks) {
        SCOPED_TRACE(f.server);
        QString local;
        EXPECT_EQ(LauncherLocalFallback(f.server, local), f.local != nullptr);
        if (!f.local)
            continue;
        EXPECT_EQ(local, QString(f.local));
        EXPECT_TRUE(LauncherServerIsGreater(f.server, local));
    }
}

TEST_F(LauncherReplaceTest, ThePartsTableOfVersionsAndFiles)
{
    const struct {
        const char *name;
        const char *ifo; // null: missing
        const char *server;
        TLauncherCheck result;
        bool installs;
        const char *ifoAfter; // null: unchanged
    } table[] = {
        {"same dotted version with CR LF", "8.0.0.1\r\n", "8.0.0.1", TLauncherCheck::UpToDate, false, nullptr},
        {"higher version", "8.0.0.1\r\n", "8.0.0.2", TLauncherCheck::Replaced, true, "8.0.0.2\r\n"},
        {"not beginning with 8", "\r\n7.0", "8.0.0.2", TLauncherCheck::Replaced, true, "8.0.0.2\r\n"},
        {"shorter but greater", "8.0.0.15\r\n", "8.1", TLauncherCheck::Replaced, true, "8.1\r\n"},
        {"no number on the server", "7\r\n", "abc", TLauncherCheck::NoNumber, false, nullptr},
        {"missing UpDate.ifo", nullptr, "8.0.0.2", TLauncherCheck::NoIfo, false, nullptr},
    };
    for (const auto &t : table) {
        QFile::remove(Ifo());
        if (t.ifo) {
            ASSERT_TRUE(WriteAll(Ifo(), t.ifo));
        }
        Version(t.server);
        server.ClearLog();
        int installs = 0;
        const TLauncherCheck r = RunLauncherCheck(config, [&](const TLauncherCheckConfig &) {
            ++installs;
            return true;
        });
        EXPECT_EQ(r, t.result) << t.name;
        EXPECT_EQ(installs, t.installs ? 1 : 0) << t.name;
        // Written anew, kept, or still not there.
        if (t.ifoAfter || t.ifo) {
            EXPECT_EQ(ReadAll(Ifo()), QByteArray(t.ifoAfter ? t.ifoAfter : t.ifo)) << t.name;
        } else {
            EXPECT_FALSE(QFileInfo::exists(Ifo())) << t.name;
        }
        EXPECT_EQ(server.Requests(),
                  QStringList({kVersionPath + "Up_Chk.html", kVersionPath + "UpDate.html"}))
            << t.name;
    }
    // A failed replacement records nothing, so the next close tries again.
    ASSERT_TRUE(WriteAll(Ifo(), "8.0.0.1\r\n"));
    Version("8.0.0.2");
    EXPECT_EQ(RunLauncherCheck(config, [](const TLauncherCheckConfig &) { return false; }), TLauncherCheck::Failed);
    EXPECT_EQ(ReadAll(Ifo()), QByteArray("8.0.0.1\r\n"));
    // An empty check page ends the check before the version page.
    server.Serve(kVersionPath + "Up_Chk.html", "", 200, "text/html");
    server.ClearLog();
    EXPECT_EQ(RunLauncherCheck(config, {}), TLauncherCheck::NoCheckPage);
    EXPECT_EQ(server.Requests(), QStringList({kVersionPath + "Up_Chk.html"}));
}

TEST_F(LauncherReplaceTest, ASignedArchiveReplacesTheLauncherByteForByte)
{
    const QByteArray fresh = "#!/bin/sh\necho new launcher\n";
    OfferLauncher(MakeZip({{kLauncherProgram, fresh}}));
    ASSERT_TRUE(WriteAll(program + kLauncherProgram, "old launcher"));
    ASSERT_TRUE(WriteAll(Ifo(), "8.0.0.1\r\n"));
    const TLauncherCheck r =
        RunLauncherCheck(config, [](const TLauncherCheckConfig &c) { return ReplaceLauncher(c, nullptr); });
    EXPECT_EQ(r, TLauncherCheck::Replaced);
    EXPECT_EQ(ReadAll(program + kLauncherProgram), fresh);
    EXPECT_TRUE(QFileInfo(program + kLauncherProgram).permissions() & QFile::ExeOwner);
    EXPECT_EQ(ReadAll(Ifo()), QByteArray("8.0.0.2\r\n"));
    EXPECT_FALSE(QFile::exists(program + "Temp/" + kLauncherArchive));
}

TEST_F(LauncherReplaceTest, AnUnlistedOrIncompleteArchiveLeavesEverythingAsItWas)
{
    const struct {
        const char *name;
        QByteArray zip;
        bool listed;
    } cases[] = {
        {"not in the signed list", MakeZip({{kLauncherProgram, "new"}}), false},
        {"without the launcher", MakeZip({{"readme.txt", "nothing here"}}), true},
        {"not an archive", "this is no zip file at all", true},
    };
    for (const auto &c : cases) {
        server.Clear();
        server.Serve(kVersionPath + "Up_Chk.html", "ok", 200, "text/html");
        OfferLauncher(c.zip, c.listed);
        ASSERT_TRUE(WriteAll(program + kLauncherProgram, "old launcher"));
        ASSERT_TRUE(WriteAll(Ifo(), "8.0.0.1\r\n"));
        EXPECT_EQ(RunLauncherCheck(config, [](const TLauncherCheckConfig &cfg) { return ReplaceLauncher(cfg, nullptr); }),
                  TLauncherCheck::Failed)
            << c.name;
        EXPECT_EQ(ReadAll(program + kLauncherProgram), QByteArray("old launcher")) << c.name;
        EXPECT_EQ(ReadAll(Ifo()), QByteArray("8.0.0.1\r\n")) << c.name;
    }
}

// The version page is unsigned: a host that names a higher version than its
// signed launcher archive was made for replaces nothing and records nothing.
TEST_F(LauncherReplaceTest, AnOlderSignedLauncherOfferedAsNewerLeavesEverythingAsItWas)
{
    OfferLauncher(MakeZip({{kLauncherProgram, "launcher 8.0.0.2"}}));
    Version("8.0.0.9");
    ASSERT_TRUE(WriteAll(program + kLauncherProgram, "old launcher"));
    ASSERT_TRUE(WriteAll(Ifo(), "8.0.0.3\r\n"));
    EXPECT_EQ(RunLauncherCheck(config, [](const TLauncherCheckConfig &cfg) { return ReplaceLauncher(cfg, nullptr); }),
              TLauncherCheck::Failed);
    EXPECT_EQ(ReadAll(program + kLauncherProgram), QByteArray("old launcher"));
    EXPECT_EQ(ReadAll(Ifo()), QByteArray("8.0.0.3\r\n"));
}

TEST_F(LauncherReplaceTest, TheMainWindowsCloseRunsTheCheckOnlyWhenTheCloseGoesOn)
{
    // A program's bytes pack a few to one, far from what a bomb packs.
    QByteArray launcher;
    for (int i = 0; launcher.size() < 300000; ++i)
        launcher += QByteArray::number(i * 7919 % 100003) + ' ';
    OfferLauncher(MakeZip({{kLauncherProgram, launcher}}));
    ASSERT_TRUE(WriteAll(program + kLauncherProgram, "old launcher"));
    ASSERT_TRUE(WriteAll(Ifo(), "8.0.0.1\r\n"));
    {
        TRegistry reg;
        reg.OpenKey(kKey, true);
        reg.WriteString("UpdateHost", "127.0.0.1");
        reg.WriteInteger("UpdateHostPort", server.Port());
        reg.WriteString("DownloadHost", "127.0.0.1");
        reg.WriteInteger("DownloadHostPort", server.Port());
        reg.WriteString("UpdatePublicKey", QString::fromLatin1(key.PublicKey().toBase64()));
    }
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    Tfrm_Main w;
    w.XQProgramDir = program;
    // A modified document whose save question is cancelled: nothing is asked of the host.
    w.Doc().NameDocument(home.path() + "/doc.dgf");
    // A product a save would write.
    w.CurrentDesigner()->PutSheet(labeltest::A4Labels3x7(), 1);
    runner.onMessage = [](const MessageRequest &) { return int(mrCancel); };
    server.ClearLog();
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(server.Requests().isEmpty()) << server.Requests().join(' ').toStdString();
    // Answered No, the close goes on and the launcher is replaced in its window.
    runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
    int windows = 0, maximum = 0;
    w.OnUpdateWindow = [&](TfrmUpdate &u) {
        ++windows;
        EXPECT_EQ(u.size(), QSize(485, 346));
        u.OnProgress = [&u, &maximum] { maximum = std::max(maximum, u.ProgressBar1->maximum()); };
    };
    EXPECT_TRUE(w.close());
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(w.LastLauncherCheck, static_cast<int>(TLauncherCheck::Replaced));
    EXPECT_EQ(ReadAll(program + kLauncherProgram), launcher);
    EXPECT_EQ(ReadAll(Ifo()), QByteArray("8.0.0.2\r\n"));
    EXPECT_GT(maximum, 0);
}

// A genuinely signed older launcher offered over a newer installed one, or the
// installed one offered again, replaces nothing and records nothing; nor does
// a statement of a release before this one, or below a sequence recorded by
// this launcher or by one from before sequences were kept per key; the next
// launcher still goes in.
TEST_F(LauncherReplaceTest, AnOlderOrTheSameLauncherByNumberReplacesNothing)
{
    const auto offer = [&](const char *version, qint64 sequence) {
        server.Clear();
        server.Serve(kVersionPath + "Up_Chk.html", "ok", 200, "text/html");
        Offer o{"\\", kLauncherArchive, version, MakeZip({{kLauncherProgram, QByteArray("launcher ") + version}}),
                kLauncherProgram};
        ServeUpdate(server, {o}, key, "ok", sequence);
        Version(version);
    };
    const struct {
        const char *label;
        const char *offered;
        qint64 sequence;
        TLauncherCheck result;
    } cases[] = {
        {"8.0.0.9 over 8.0.0.10", "8.0.0.9", 5, TLauncherCheck::UpToDate},
        {"the installed 8.0.0.10 again", "8.0.0.10", 5, TLauncherCheck::UpToDate},
        {"8.0.0.11 under a statement older than the release", "8.0.0.11", 4, TLauncherCheck::Failed},
        {"8.0.0.11 under the statement of the release before", "8.0.0.11", 5, TLauncherCheck::Failed},
        {"8.0.0.11 under a statement older than the launcher took", "8.0.0.11", 6, TLauncherCheck::Failed},
        {"8.0.0.11 under a statement older than an earlier launcher took", "8.0.0.11", 8, TLauncherCheck::Failed},
    };
    config.statementFloor = 5;
    config.dataFolder = dir.path() + "/data/";
    ASSERT_TRUE(QDir().mkpath(config.dataFolder));
    ASSERT_TRUE(CreateUpdateDatabase(config.dataFolder + "CONFIG.MDB"));
    {
        TVERSION_CLASS record(program, config.dataFolder);
        record.RecordSequence(key.PublicKey(), 7);
    }
    // The one sequence of a launcher from before sequences were kept per key.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "replace-old-sequence");
        db.setDatabaseName(config.dataFolder + "CONFIG.MDB");
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE [UPDateSequence] (USEQUENCE INTEGER)"));
        ASSERT_TRUE(q.exec("INSERT INTO [UPDateSequence] (USEQUENCE) VALUES (9)"));
    }
    QSqlDatabase::removeDatabase("replace-old-sequence");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        offer(c.offered, c.sequence);
        ASSERT_TRUE(WriteAll(program + kLauncherProgram, "launcher 8.0.0.10"));
        ASSERT_TRUE(WriteAll(Ifo(), "8.0.0.10\r\n"));
        EXPECT_EQ(RunLauncherCheck(config, [](const TLauncherCheckConfig &cfg) { return ReplaceLauncher(cfg, nullptr); }),
                  c.result);
        EXPECT_EQ(ReadAll(program + kLauncherProgram), QByteArray("launcher 8.0.0.10"));
        EXPECT_EQ(ReadAll(Ifo()), QByteArray("8.0.0.10\r\n"));
        if (c.result == TLauncherCheck::UpToDate) {
            EXPECT_EQ(server.RequestCount(kDownloadPath + kLauncherArchive), 0);
        }
    }
    offer("8.0.0.11", 9);
    EXPECT_EQ(RunLauncherCheck(config, [](const TLauncherCheckConfig &cfg) { return ReplaceLauncher(cfg, nullptr); }),
              TLauncherCheck::Replaced);
    EXPECT_EQ(ReadAll(program + kLauncherProgram), QByteArray("launcher 8.0.0.11"));
    EXPECT_EQ(ReadAll(Ifo()), QByteArray("8.0.0.11\r\n"));
    EXPECT_TRUE(QDir(program + "Temp").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// The installed launcher's own version is what an offer is measured against,
// whatever "UpDate.ifo" holds: empty, damaged, or a version of another
// numbering. A signed 8.0.0.9 never replaces a launcher that carries 10.0.0.1.
TEST_F(LauncherReplaceTest, TheInstalledLaunchersOwnVersionIsCompared)
{
    // What a build puts into its executable, assembled here so that this test
    // program does not carry it itself.
    const auto carrying = [](const char *version) {
        return QByteArray("ELF...") + QByteArray("\x01PLKVER") + "INFO\x01" + "FileVersion=" + version + "\x01...";
    };
    const QByteArray installed = carrying("10.0.0.1");
    Offer o{"\\", kLauncherArchive, "8.0.0.9", MakeZip({{kLauncherProgram, carrying("8.0.0.9")}}), kLauncherProgram};
    ServeUpdate(server, {o}, key);
    Version("8.0.0.9");
    for (const char *ifo : {"", "\r\n", "\xff\xfe damaged", "9.0.0.0\r\n", "10.0.0.1\r\n", "7\r\n"}) {
        SCOPED_TRACE(ifo);
        ASSERT_TRUE(WriteAll(program + kLauncherProgram, installed));
        ASSERT_TRUE(WriteAll(Ifo(), ifo));
        server.ClearLog();
        EXPECT_EQ(RunLauncherCheck(config, [](const TLauncherCheckConfig &cfg) { return ReplaceLauncher(cfg, nullptr); }),
                  TLauncherCheck::UpToDate);
        EXPECT_EQ(ReadAll(program + kLauncherProgram), installed);
        EXPECT_EQ(ReadAll(Ifo()), QByteArray(ifo));
        EXPECT_EQ(server.RequestCount(kDownloadPath + kLauncherArchive), 0);
    }
    // A launcher that carries an older version takes the offer, whatever the file says.
    ASSERT_TRUE(WriteAll(program + kLauncherProgram, carrying("8.0.0.1")));
    ASSERT_TRUE(WriteAll(Ifo(), "10.0.0.1\r\n"));
    EXPECT_EQ(RunLauncherCheck(config, [](const TLauncherCheckConfig &cfg) { return ReplaceLauncher(cfg, nullptr); }),
              TLauncherCheck::Replaced);
    EXPECT_EQ(ReadAll(program + kLauncherProgram), carrying("8.0.0.9"));
    EXPECT_EQ(ReadAll(Ifo()), QByteArray("8.0.0.9\r\n"));
}

}  // namespace launcher_replace_test
