#include "Network.h"
#include "UpdateRun.h"
#include "launcher_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QVariant>
#include <QtEndian>

using namespace launchertest;

namespace {

class FakeView : public TUpdateRunView {
public:
    bool answer = true;
    int questions = 0;
    QStringList messages;
    QStringList panelLines;
    QString countText, totalText;
    int maximum = -1;
    QVector<int> progress;
    QVector<int> checked;

    bool AskUpdate(const QString &question) override
    {
        EXPECT_EQ(question, "업데이트 된 내용이 있습니다. 업데이트를 진행하시겠습니까?");
        ++questions;
        return answer;
    }
    void ShowMessage(const QString &text) override { messages << text; }
    void ShowPanel(const QStringList &lines, const QString &count, const QString &total, int max) override
    {
        panelLines = lines;
        countText = count;
        totalText = total;
        maximum = max;
    }
    void SetProgress(int position) override { progress << position; }
    void CheckItem(int index) override { checked << index; }
    void ProcessMessages() override {}
};

class FakeProcesses : public TProcessOps {
public:
    QStringList started;
    QStringList ended;
    qint64 FindProcess(const QString &) override { return -1; }
    bool EndProcess(const QString &name, int) override
    {
        ended << name;
        return true;
    }
    bool StartProgram(const QString &program, const QStringList &arguments) override
    {
        started << program + " " + arguments.join(' ');
        return true;
    }
};

const QString kDamaged = "수신한 파일에 손상이 있습니다. 다시 실행하십시오.";
const QString kBadFile = "다운로드한 파일에 문제가 있습니다. 공급업체에 문의 하십시오.";
const QString kNotSigned = "서명된 업데이트 목록과 맞지 않아 업데이트하지 않았습니다: ";
const QString kNotNewer = "설치된 버전보다 새 버전이 아니어서 업데이트하지 않았습니다: ";
const QString kSequencesDamaged = "업데이트 기록이 손상되어 데이터를 업데이트하지 않았습니다: ";
const QString kNotFound = "해당파일을 서버에서 찾을수 없습니다. 나중에 다시 실행하십시오.";

class UpdateRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.IsListening());
        MakeFolders(tmp);
        offers = {
            {"\\", "one.zip", "2", MakeZip({{"one.bin", "new one"}}), "one.bin"},
            {"..\\sub", "two.zip", "3", MakeZip({{"two.dat", "new two"}, {"readme.txt", "extra"}}), "two.dat"},
            {"\\sub", "three.zip", "4", MakeZip({{"Plakato8", "new program"}}), "Plakato8"},
        };
    }

    // A program and a data folder with old files and an empty update table.
    void MakeFolders(const QTemporaryDir &dir)
    {
        program = dir.filePath("prog/");
        data = dir.filePath("data/");
        QDir().mkpath(program);
        QDir().mkpath(data);
        ASSERT_TRUE(CreateUpdateDatabase(data + "CONFIG.MDB"));
        WriteAll(program + "one.bin", "old one");
        WriteAll(data + "two.dat", "old two");
        WriteAll(program + "Plakato8", "old program");
    }

    // A case of its own: fresh folders, a server with nothing served or
    // logged, a window and processes that saw nothing.
    void Afresh(const QTemporaryDir &dir)
    {
        MakeFolders(dir);
        server.Clear();
        server.ClearLog();
        view = FakeView();
        processes = FakeProcesses();
    }

    TUpdateRunConfig Config() const
    {
        TUpdateRunConfig c = LocalRunConfig(server, key, program, data);
        const quint16 port = server.Port();
        c.ping = [port] { return IsHostReachable("127.0.0.1", port, 3000); };
        return c;
    }

    TUpdateRun::End RunUpdate(TUpdateRunConfig config)
    {
        TUpdateRun run(std::move(config), view, processes);
        const TUpdateRun::End end = run.Run();
        finished = run.UpdateFinished;
        reachable = run.ServerReachable;
        failed = run.UpdateFailed;
        return end;
    }
    TUpdateRun::End RunUpdate() { return RunUpdate(Config()); }

    void AddRow(const QString &path, const QString &name, const QString &version)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "run-test-add");
            db.setDatabaseName(data + "CONFIG.MDB");
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            q.prepare("INSERT INTO [UPDate] (UPATH,UNAME,UVERSION,USIZE,UDATE) VALUES (?,?,?,1,'2026-01-01')");
            q.addBindValue(path);
            q.addBindValue(name);
            q.addBindValue(version);
            ASSERT_TRUE(q.exec());
        }
        QSqlDatabase::removeDatabase("run-test-add");
    }
    QStringList Rows()
    {
        QStringList rows;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "run-test");
            db.setDatabaseName(data + "CONFIG.MDB");
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            q.exec("SELECT UPATH, UNAME, UVERSION FROM [UPDate] ORDER BY rowid");
            while (q.next())
                rows << q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString();
        }
        QSqlDatabase::removeDatabase("run-test");
        return rows;
    }
    int ArchiveRequests() const
    {
        int n = 0;
        for (const QString &r : server.Requests())
            n += r.startsWith(kDownloadPath) ? 1 : 0;
        return n;
    }
    // Everything in Temp, folders and hidden files too.
    QStringList TempEntries() const
    {
        return QDir(program + "Temp").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    void ExpectOldFiles()
    {
        EXPECT_EQ(ReadAll(program + "one.bin"), "old one");
        EXPECT_EQ(ReadAll(data + "two.dat"), "old two");
        EXPECT_EQ(ReadAll(program + "Plakato8"), "old program");
    }

    testsupport::LocalHttpServer server;
    TestKey key;
    QTemporaryDir tmp;
    QString program, data;
    QVector<Offer> offers;
    FakeView view;
    FakeProcesses processes;
    bool finished = false, reachable = false, failed = false;
};

} // namespace

TEST_F(UpdateRunTest, OfflineOrWithoutHostTheMainProgramStartsAtOnce)
{
    ServeUpdate(server, offers, key);
    TUpdateRunConfig offline = Config();
    offline.ping = [] { return false; };
    EXPECT_EQ(RunUpdate(offline), TUpdateRun::End::Offline);
    EXPECT_FALSE(reachable);
    EXPECT_FALSE(finished);
    EXPECT_EQ(processes.started, QStringList({program + "Plakato8 zub"}));

    // No host set: the online test itself says no, and nothing is asked of any server.
    TUpdateRunConfig noHost = Config();
    noHost.ping = {};
    noHost.updateBase.clear();
    noHost.downloadBase.clear();
    EXPECT_EQ(RunUpdate(noHost), TUpdateRun::End::Offline);
    EXPECT_EQ(processes.started.size(), 2);
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_EQ(view.questions, 0);
}

TEST_F(UpdateRunTest, AFailedCheckPageIsOfflineAndAnEmptyOneFinishes)
{
    ServeUpdate(server, offers, key);
    server.Serve(kVersionPath + "Up_Chk.html", "error", 500);
    EXPECT_EQ(RunUpdate(), TUpdateRun::End::Offline);
    EXPECT_EQ(processes.started.size(), 1);
    EXPECT_EQ(server.Requests(), QStringList({kVersionPath + "Up_Chk.html"}));

    server.ClearLog();
    server.Serve(kVersionPath + "Up_Chk.html", "");
    EXPECT_EQ(RunUpdate(), TUpdateRun::End::Finished);
    EXPECT_TRUE(finished);
    EXPECT_EQ(server.Requests(), QStringList({kVersionPath + "Up_Chk.html"}));
    EXPECT_EQ(view.questions, 0);
    ExpectOldFiles();
}

TEST_F(UpdateRunTest, ThreeEntriesInstallWithTheirRowsAndTempIsCleaned)
{
    ServeUpdate(server, offers, key);
    EXPECT_EQ(RunUpdate(), TUpdateRun::End::Finished);
    EXPECT_TRUE(finished);
    EXPECT_EQ(view.questions, 1);
    EXPECT_TRUE(view.messages.isEmpty()) << view.messages.join('\n').toStdString();
    EXPECT_EQ(processes.ended, QStringList({program + "Plakato8"}));
    EXPECT_TRUE(processes.started.isEmpty()); // the window starts it after the run
    EXPECT_EQ(view.countText, "UpDate항목이 3개 있습니다.");
    const qint64 total = offers[0].archive.size() + offers[1].archive.size() + offers[2].archive.size();
    EXPECT_EQ(view.totalText, "전체크기: " + QLocale().toString(total) + " Byte");
    EXPECT_EQ(view.maximum, 3);
    ASSERT_EQ(view.panelLines.size(), 3);
    EXPECT_TRUE(view.panelLines[0].startsWith("one.zip" + QString(18, ' ')));
    EXPECT_EQ(view.progress, QVector<int>({1, 2, 3}));
    EXPECT_EQ(view.checked, QVector<int>({0, 1, 2}));

    // "..\sub" is the data folder itself and "\sub" the program folder itself.
    EXPECT_EQ(ReadAll(program + "one.bin"), "new one");
    EXPECT_EQ(ReadAll(data + "two.dat"), "new two");
    EXPECT_EQ(ReadAll(program + "Plakato8"), "new program");
    EXPECT_TRUE(QFileInfo(program + "Plakato8").isExecutable());
    EXPECT_FALSE(QFileInfo::exists(data + "sub"));
    EXPECT_FALSE(QFileInfo::exists(program + "sub"));
    EXPECT_EQ(Rows(), QStringList({"\\|one.zip|2", "..\\sub|two.zip|3", "\\sub|three.zip|4"}));
    // Nothing of the archives stays behind in Temp, their extra files neither.
    EXPECT_EQ(TempEntries(), QStringList());

    // A second run finds everything current: no question, nothing fetched.
    server.ClearLog();
    FakeView second;
    TUpdateRun again(Config(), second, processes);
    EXPECT_EQ(again.Run(), TUpdateRun::End::Finished);
    EXPECT_EQ(second.questions, 0);
    EXPECT_EQ(ArchiveRequests(), 0);
}

TEST_F(UpdateRunTest, AnsweringNoFetchesNothingAndEndsNothing)
{
    ServeUpdate(server, offers, key);
    view.answer = false;
    EXPECT_EQ(RunUpdate(), TUpdateRun::End::Finished);
    EXPECT_EQ(view.questions, 1);
    EXPECT_TRUE(processes.ended.isEmpty());
    EXPECT_EQ(ArchiveRequests(), 0);
    EXPECT_EQ(view.maximum, -1);
    ExpectOldFiles();
    EXPECT_TRUE(Rows().isEmpty());
}

TEST_F(UpdateRunTest, ASecondArchiveShortOrAlteredStopsTheDownloadsAndInstallsNothing)
{
    for (const bool shortBody : {true, false}) {
        SCOPED_TRACE(shortBody ? "short" : "altered");
        server.ClearLog();
        view = FakeView();
        QVector<Offer> bad = offers;
        ServeUpdate(server, bad, key);
        QByteArray served = bad[1].archive;
        if (shortBody)
            served.chop(5);
        else
            served[served.size() / 2] = static_cast<char>(served[served.size() / 2] ^ 0x20);
        server.Serve(kDownloadPath + "two.zip", served);
        EXPECT_EQ(RunUpdate(), TUpdateRun::End::Finished);
        EXPECT_EQ(view.checked, QVector<int>({0}));
        EXPECT_EQ(view.messages, QStringList({"two.zip" + kDamaged}));
        EXPECT_EQ(server.RequestCount(kDownloadPath + "three.zip"), 0);
        EXPECT_EQ(server.RequestCount(kDownloadPath + "one.zip"), 1);
        ExpectOldFiles();
        EXPECT_TRUE(Rows().isEmpty());
    }
}

TEST_F(UpdateRunTest, UnusableEntriesArePassedOverAndTheOthersInstalled)
{
    // Entries the catalogue itself makes unusable, before anything is
    // fetched (archives refused at unpacking keep the whole release out:
    // ArchivesSharingAFileNameInstallEachTheirOwn).
    struct Case {
        const char *label;
        std::function<void(Offer &)> spoil;
    };
    const std::vector<Case> cases = {
        {"not a ZIP", [](Offer &o) { o.zipName = "two.rar"; }},
        {"folder neither program nor data", [](Offer &o) { o.fpath = "sub"; }},
        {"archive name with a folder", [](Offer &o) { o.zipName = "sub/two.zip"; }},
        {"installed name with a folder", [](Offer &o) { o.unzipName = "../two.dat"; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir fresh;
        Afresh(fresh);
        QVector<Offer> list = offers;
        c.spoil(list[1]);
        ServeUpdate(server, list, key);
        EXPECT_EQ(RunUpdate(), TUpdateRun::End::Finished);
        EXPECT_EQ(view.messages, QStringList({kBadFile}));
        EXPECT_EQ(ArchiveRequests(), 2);
        EXPECT_EQ(ReadAll(program + "one.bin"), "new one");
        EXPECT_EQ(ReadAll(program + "Plakato8"), "new program");
        EXPECT_EQ(ReadAll(data + "two.dat"), "old two");
        EXPECT_FALSE(QFileInfo::exists(program + "two.dat"));
        EXPECT_EQ(Rows().size(), 2);
        EXPECT_EQ(TempEntries(), QStringList());
    }
}

TEST_F(UpdateRunTest, AnUnverifiedDigestListOffersNothingAndFetchesNoArchive)
{
    TestKey other;
    for (int variant = 0; variant < 4; ++variant) {
        SCOPED_TRACE(variant);
        server.Clear();
        server.ClearLog();
        view = FakeView();
        ServeUpdate(server, offers, variant == 0 ? other : key);
        if (variant == 1) // altered after signing
            server.Serve(kVersionPath + "version.sha256", Sha256Hex(offers[0].archive) + "  one.zip\n");
        if (variant == 2)
            server.Remove(kVersionPath + "version.sha256.sig");
        if (variant == 3)
            server.Remove(kVersionPath + "version.sha256");
        EXPECT_EQ(RunUpdate(), TUpdateRun::End::Finished);
        EXPECT_EQ(view.messages, QStringList({"version.sha256" + kDamaged}));
        EXPECT_EQ(view.questions, 0);
        EXPECT_EQ(ArchiveRequests(), 0);
        EXPECT_TRUE(processes.ended.isEmpty());
        ExpectOldFiles();
    }
}

TEST_F(UpdateRunTest, WithAnArgumentArchivesAreUnpackedButNothingInstalled)
{
    ServeUpdate(server, offers, key);
    TUpdateRunConfig c = Config();
    c.PFlg = false;
    EXPECT_EQ(RunUpdate(c), TUpdateRun::End::Finished);
    EXPECT_EQ(ArchiveRequests(), 3);
    EXPECT_EQ(TempEntries(), QStringList());
    ExpectOldFiles();
    EXPECT_TRUE(Rows().isEmpty());
}

TEST_F(UpdateRunTest, TheRecordOfInstalledVersionsIsNeverTakenFromTheHost)
{
    // A host's database claiming everything is installed at version 9.
    QTemporaryDir source;
    ASSERT_TRUE(CreateUpdateDatabase(source.filePath("db")));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "hostile-config");
        db.setDatabaseName(source.filePath("db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char *name : {"one.zip", "two.zip", "three.zip"})
            ASSERT_TRUE(q.exec(QString("INSERT INTO [UPDate] VALUES ('\\','%1','9',1,'2026-01-01')").arg(name)));
    }
    QSqlDatabase::removeDatabase("hostile-config");
    QFile::remove(data + "CONFIG.MDB");
    ServeUpdate(server, offers, key);
    server.Serve(kDownloadPath + "Config.MDB", ReadAll(source.filePath("db")));
    EXPECT_EQ(RunUpdate(), TUpdateRun::End::Finished);
    EXPECT_EQ(server.RequestCount(kDownloadPath + "Config.MDB"), 0);
    EXPECT_EQ(view.questions, 1);
    EXPECT_EQ(Rows(), QStringList({"\\|one.zip|2", "..\\sub|two.zip|3", "\\sub|three.zip|4"}));
}

TEST_F(UpdateRunTest, ARecordThatIsAnEndlessViewIsReplacedAndTheRunFinishes)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "view-config");
        db.setDatabaseName(data + "CONFIG.MDB");
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("DROP TABLE [UPDate]"));
        ASSERT_TRUE(q.exec("CREATE VIEW [UPDate] AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                           "SELECT '\\' AS UPATH, 'x' AS UNAME, n AS UVERSION, 0 AS USIZE, '' AS UDATE FROM r"));
    }
    QSqlDatabase::removeDatabase("view-config");
    ServeUpdate(server, offers, key);
    EXPECT_EQ(RunUpdate(), TUpdateRun::End::Finished);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(IsUpdateDatabase(data + "CONFIG.MDB"));
    EXPECT_EQ(Rows().size(), 3);
}

TEST_F(UpdateRunTest, ATargetThatCannotBeWrittenInstallsNothingAndRecordsNothing)
{
    ServeUpdate(server, offers, key);
    // The second entry's staging place is taken by a folder, which stops the
    // superuser too.
    ASSERT_TRUE(QDir().mkpath(data + "two.dat.new"));
    EXPECT_EQ(RunUpdate(), TUpdateRun::End::Finished);
    EXPECT_EQ(view.checked, QVector<int>({0, 1, 2}));
    EXPECT_EQ(view.messages, QStringList({"실행파일이 정상적이지 않습니다. 컴퓨터를 리부팅 후 다시 진행 해주시기 바랍니다."}));
    ExpectOldFiles();
    EXPECT_FALSE(QFileInfo::exists(program + "one.bin.new"));
    EXPECT_FALSE(QFileInfo::exists(program + "Plakato8.new"));
    EXPECT_TRUE(Rows().isEmpty());
}

// A host that serves genuinely signed archives but lies in the unsigned
// catalogue about which version, folder or file they are.
TEST_F(UpdateRunTest, ACatalogueThatDiffersFromTheSignedStatementInstallsAndRecordsNothing)
{
    const QByteArray release3 = MakeZip({{"one.bin", "release 3"}});
    const QByteArray release6 = MakeZip({{"one.bin", "release 6"}});
    const Offer genuineTwo{"..\\", "two.zip", "3", MakeZip({{"two.dat", "new two"}}), "two.dat"};
    struct Case {
        const char *label;
        Offer signedAs;  // what the release signed
        Offer offeredAs; // what the catalogue claims
        QString message;
        bool staleRow;   // a second, older row of the archive under another folder
    };
    const std::vector<Case> cases = {
        {"an older archive offered as newer", {"\\", "one.zip", "3", release3, "one.bin"},
         {"\\", "one.zip", "9", release3, "one.bin"}, kNotSigned, false},
        {"a version jump", {"\\", "one.zip", "6", release6, "one.bin"}, {"\\", "one.zip", "9", release6, "one.bin"},
         kNotSigned, false},
        {"signed for the other folder", {"\\", "one.zip", "6", release6, "one.bin"},
         {"..\\", "one.zip", "6", release6, "one.bin"}, kNotSigned, false},
        {"signed for another file", {"\\", "one.zip", "6", release6, "one.bin"},
         {"\\", "one.zip", "6", release6, "Plakato8"}, kNotSigned, false},
        {"another size", {"\\", "one.zip", "6", release6, "one.bin"},
         {"\\", "one.zip", "6", release6, "one.bin", true, release6.size() + 1}, kNotSigned, false},
        {"not in the statement", {"\\", "one.zip", "6", release6, "one.bin", false},
         {"\\", "one.zip", "6", release6, "one.bin"}, kNotSigned, false},
        {"an older statement replayed", {"\\", "one.zip", "3", release3, "one.bin"},
         {"\\", "one.zip", "3", release3, "one.bin"}, kNotNewer, true},
        // The installed version itself is no update, though a stale row asks for one.
        {"the installed version offered again", {"\\", "one.zip", "5", release6, "one.bin"},
         {"\\", "one.zip", "5", release6, "one.bin"}, kNotNewer, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir fresh;
        MakeFolders(fresh);
        AddRow("\\", "one.zip", "5");
        if (c.staleRow)
            AddRow("\\sub", "one.zip", "1");
        const QStringList rowsBefore = Rows();
        server.Clear();
        server.ClearLog();
        view = FakeView();
        ServeUpdate(server, {c.offeredAs, genuineTwo}, key);
        ServeStatement(server, StatementText({c.signedAs, genuineTwo}), key);
        EXPECT_EQ(RunUpdate(), TUpdateRun::End::Finished);
        EXPECT_EQ(view.questions, 1);
        EXPECT_EQ(view.messages, QStringList({c.message + "one.zip"}));
        EXPECT_TRUE(failed);
        EXPECT_EQ(server.RequestCount(kDownloadPath + "one.zip"), 0);
        ExpectOldFiles();
        EXPECT_EQ(Rows(), rowsBefore);
    }

    // The genuine newer release still installs, and its signed version is recorded.
    QTemporaryDir fresh;
    MakeFolders(fresh);
    AddRow("\\", "one.zip", "5");
    server.Clear();
    view = FakeView();
    const Offer six{"\\", "one.zip", "6", release6, "one.bin"};
    ServeUpdate(server, {six}, key);
    EXPECT_EQ(RunUpdate(), TUpdateRun::End::Finished);
    EXPECT_TRUE(view.messages.isEmpty()) << view.messages.join('\n').toStdString();
    EXPECT_FALSE(failed);
    EXPECT_EQ(ReadAll(program + "one.bin"), "release 6");
    EXPECT_EQ(Rows(), QStringList({"\\|one.zip|6"}));
}

TEST_F(UpdateRunTest, AFailedDownloadKeepsEveryEntryOutEvenWhenLaterOnesArrive)
{
    ServeUpdate(server, offers, key);
    server.Remove(kDownloadPath + "one.zip");
    EXPECT_EQ(RunUpdate(), TUpdateRun::End::Finished);
    EXPECT_EQ(view.messages, QStringList({kNotFound}));
    EXPECT_EQ(server.RequestCount(kDownloadPath + "three.zip"), 1);
    EXPECT_TRUE(failed);
    ExpectOldFiles();
    EXPECT_TRUE(Rows().isEmpty());
}

// Hosts that answer without end, or a byte now and then: each request ends on
// its own cap or deadline, and the run goes on as after any failed request.
TEST_F(UpdateRunTest, EndlessAndDrippingAnswersEndTheirRequestsAndWriteNothing)
{
    struct Case {
        const char *label;
        QString path;
        bool endless;
        TUpdateRun::End end;
        QStringList messages;
    };
    const std::vector<Case> cases = {
        {"endless check page", kVersionPath + "Up_Chk.html", true, TUpdateRun::End::Offline, {}},
        {"dripping check page", kVersionPath + "Up_Chk.html", false, TUpdateRun::End::Offline, {}},
        {"endless statement", kVersionPath + "version.sha256", true, TUpdateRun::End::Finished,
         {"version.sha256" + kDamaged}},
        {"dripping signature", kVersionPath + "version.sha256.sig", false, TUpdateRun::End::Finished,
         {"version.sha256" + kDamaged}},
        {"endless archive", kDownloadPath + "two.zip", true, TUpdateRun::End::Finished, {kNotFound}},
        {"dripping archive", kDownloadPath + "two.zip", false, TUpdateRun::End::Finished, {kNotFound}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir fresh;
        Afresh(fresh);
        ServeUpdate(server, offers, key);
        if (c.endless)
            server.Endless(c.path);
        else
            server.Drip(c.path, 50);
        TUpdateRunConfig config = Config();
        config.requestDeadlineMs = 1500;
        config.downloadDeadlineMs = 1500;
        EXPECT_EQ(RunUpdate(config), c.end);
        EXPECT_EQ(view.messages, c.messages);
        ExpectOldFiles();
        EXPECT_TRUE(Rows().isEmpty());
        EXPECT_EQ(TempEntries(), QStringList());
    }
}

// A new installation has no record to compare with: what its programs carry is
// the floor, so a genuinely signed older release replayed by the host is not
// taken, and the release after the installed one still is.
TEST_F(UpdateRunTest, AFreshInstallTakesItsFloorFromTheVersionItsProgramCarries)
{
    // What a build puts into its executable, assembled here so that this test
    // program does not carry it itself.
    const auto carrying = [](const char *version) {
        return QByteArray("ELF...") + QByteArray("\x01PLKVER") + "INFO\x01" + "FileVersion=" + version + "\x01...";
    };
    const QByteArray older = MakeZip({{"Plakato8", carrying("7.9.9.9")}});
    const QByteArray newer = MakeZip({{"Plakato8", carrying("8.0.0.2")}});
    struct Case {
        const char *label;
        bool keepEmptyRecord; // else no CONFIG.MDB at all
        Offer signedAs;
        Offer offeredAs;
        bool installs;
        QStringList messages;
        QStringList rows;
    };
    const std::vector<Case> cases = {
        {"an older release replayed", false, {"\\", "prog.zip", "7999", older, "Plakato8"},
         {"\\", "prog.zip", "7999", older, "Plakato8"}, false, {}, {"\\|prog.zip|8001"}},
        {"the installed release offered again", true, {"\\", "prog.zip", "8001", older, "Plakato8"},
         {"\\", "prog.zip", "8001", older, "Plakato8"}, false, {}, {"\\|prog.zip|8001"}},
        {"the next release", false, {"\\", "prog.zip", "8002", newer, "Plakato8"},
         {"\\", "prog.zip", "8002", newer, "Plakato8"}, true, {}, {"\\|prog.zip|8002"}},
        // Only the signed statement says which archive holds the program.
        {"a catalogue naming the program for an archive of another file", true,
         {"\\", "prog.zip", "7999", older, "other.bin"}, {"\\", "prog.zip", "7999", older, "Plakato8"}, false,
         {kNotSigned + "prog.zip"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir fresh;
        MakeFolders(fresh);
        if (!c.keepEmptyRecord) {
            ASSERT_TRUE(QFile::remove(data + "CONFIG.MDB"));
        }
        const QByteArray installed = carrying("8.0.0.1");
        ASSERT_TRUE(WriteAll(program + "Plakato8", installed));
        server.Clear();
        server.ClearLog();
        view = FakeView();
        ServeUpdate(server, {c.offeredAs}, key);
        ServeStatement(server, StatementText({c.signedAs}), key);
        EXPECT_EQ(RunUpdate(), TUpdateRun::End::Finished);
        EXPECT_EQ(view.messages, c.messages);
        EXPECT_EQ(Rows(), c.rows);
        if (c.installs) {
            EXPECT_EQ(view.questions, 1);
            EXPECT_FALSE(failed);
            EXPECT_EQ(ReadAll(program + "Plakato8"), carrying("8.0.0.2"));
        } else {
            EXPECT_EQ(server.RequestCount(kDownloadPath + "prog.zip"), 0);
            EXPECT_EQ(ReadAll(program + "Plakato8"), installed);
        }
    }
}

// Two genuinely signed archives where the second also holds a file named as
// the first one installs: each archive's file comes from that archive, and
// nothing of either, nor of a refused one, stays in Temp.
TEST_F(UpdateRunTest, ArchivesSharingAFileNameInstallEachTheirOwn)
{
    offers[1].archive = MakeZip({{"two.dat", "new two"}, {"one.bin", "one.bin planted by two.zip"}});
    offers[2].archive = MakeZip({{"Plakato8", "new program"}, {"one.bin", "one.bin planted by three.zip"}});
    ServeUpdate(server, offers, key);
    EXPECT_EQ(RunUpdate(), TUpdateRun::End::Finished);
    EXPECT_TRUE(view.messages.isEmpty()) << view.messages.join('\n').toStdString();
    EXPECT_EQ(ReadAll(program + "one.bin"), "new one");
    EXPECT_EQ(ReadAll(data + "two.dat"), "new two");
    EXPECT_EQ(ReadAll(program + "Plakato8"), "new program");
    EXPECT_EQ(Rows().size(), 3);
    EXPECT_EQ(TempEntries(), QStringList());

    // An archive refused while unpacking keeps the whole release out, as a
    // refused download does, and leaves nothing of itself behind either.
    const struct {
        const char *label;
        QByteArray archive;
    } refused[] = {
        {"an entry outside its folder", MakeZip({{"two.dat", "new two"}, {"../escape.bin", "evil"}})},
        {"a link entry", MakeZip({{"two.dat", "/etc/passwd", true}})},
        {"a bomb", MakeZip({{"two.dat", QByteArray(8 << 20, '\0')}})},
        {"without the file it installs", MakeZip({{"other.dat", "new two"}})},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.label);
        QTemporaryDir fresh;
        Afresh(fresh);
        offers[1].archive = r.archive;
        ServeUpdate(server, offers, key);
        EXPECT_EQ(RunUpdate(), TUpdateRun::End::Finished);
        EXPECT_EQ(view.messages, QStringList({kBadFile}));
        EXPECT_TRUE(failed);
        ExpectOldFiles();
        EXPECT_TRUE(Rows().isEmpty());
        EXPECT_EQ(TempEntries(), QStringList());
        EXPECT_FALSE(QFileInfo::exists(program + "escape.bin"));
        TVERSION_CLASS record(program, data, true);
        EXPECT_EQ(record.RecordedSequence(key.PublicKey()), 0);
    }
}

// A catalogue of thousands of entries that no statement signed: the run
// reads as many as a release can install, says so once, fetches nothing and
// records nothing; the genuine update after it still installs.
TEST_F(UpdateRunTest, NineThousandUnsignedEntriesMakeOneMessage)
{
    ServeUpdate(server, offers, key);
    QByteArray ifo;
    for (int i = 0; i < 9000; ++i)
        ifo += "[\\][u" + QByteArray::number(i) + (i % 3 == 2 ? ".rar" : ".zip") + "][2][1][b]\r\n";
    ASSERT_LT(ifo.size(), kVersionInfoMaxBytes);
    server.Serve(kVersionPath + "version.ifo", ifo);
    EXPECT_EQ(RunUpdate(), TUpdateRun::End::Finished);
    EXPECT_EQ(view.questions, 1);
    ASSERT_EQ(view.messages.size(), 1);
    // Those past the most a statement can name are counted in the same message.
    EXPECT_EQ(view.messages.first(), kNotSigned + "u0.zip\n"
                                         + QStringLiteral("이 밖에 %1개 항목도 업데이트하지 않았습니다.\n")
                                               .arg(kManifestMaxEntries - 1)
                                         + QStringLiteral("업데이트 목록의 항목이 %1개를 넘어 나머지 %2개 항목은 "
                                                          "업데이트하지 않았습니다.")
                                               .arg(kManifestMaxEntries)
                                               .arg(9000 - kManifestMaxEntries));
    EXPECT_EQ(ArchiveRequests(), 0);
    EXPECT_TRUE(failed);
    ExpectOldFiles();
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(TempEntries(), QStringList());

    view = FakeView();
    ServeUpdate(server, offers, key);
    EXPECT_EQ(RunUpdate(), TUpdateRun::End::Finished);
    EXPECT_TRUE(view.messages.isEmpty()) << view.messages.join('\n').toStdString();
    EXPECT_EQ(ReadAll(data + "two.dat"), "new two");
    EXPECT_EQ(Rows().size(), 3);
}

// Statements signed long ago still verify. A new installation has no record
// of what it took: the release the launcher belongs to is the floor, and a
// statement below it (or below one taken before) installs nothing and records
// nothing, with one message. The current statement still installs.
TEST_F(UpdateRunTest, AReplayedOldStatementInstallsAndRecordsNothing)
{
    const Offer olderData{"..\\", "data.zip", "2", MakeZip({{"two.dat", "data release 2"}}), "two.dat"};
    const Offer droppedData{"..\\", "gone.zip", "1", MakeZip({{"gone.dat", "withdrawn"}}), "gone.dat"};
    const Offer currentData{"..\\", "data.zip", "3", MakeZip({{"two.dat", "data release 3"}}), "two.dat"};
    struct Case {
        const char *label;
        qint64 recorded; // -1: no CONFIG.MDB at all
        qint64 floor;
        Offer offer;
        qint64 sequence; // 0: the statement has no sequence line
    };
    const std::vector<Case> cases = {
        {"signed before statements had a sequence, fresh install", -1, kStatementSequenceFloor, olderData, 0},
        {"older than the launcher's release, fresh install", -1, 20261201, olderData, 20261101},
        {"older than the statement taken before", 20261210, 1, droppedData, 20261209},
        {"the release before's statement, at the floor, fresh install", -1, 20261201, olderData, 20261201},
        {"the release before's statement, at the floor, record kept", 0, 20261201, olderData, 20261201},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir fresh;
        MakeFolders(fresh);
        if (c.recorded < 0) {
            ASSERT_TRUE(QFile::remove(data + "CONFIG.MDB"));
        } else {
            TVERSION_CLASS record(program, data);
            record.RecordSequence(key.PublicKey(), c.recorded);
        }
        server.Clear();
        view = FakeView();
        ServeUpdate(server, {c.offer}, key, "ok", c.sequence);
        TUpdateRunConfig config = Config();
        config.statementFloor = c.floor;
        EXPECT_EQ(RunUpdate(config), TUpdateRun::End::Finished);
        EXPECT_EQ(view.messages, QStringList({kNotNewer + "version.sha256"}));
        EXPECT_EQ(view.questions, 0);
        EXPECT_EQ(ArchiveRequests(), 0);
        ExpectOldFiles();
        EXPECT_FALSE(QFileInfo::exists(data + "gone.dat"));
        EXPECT_TRUE(Rows().isEmpty());
        TVERSION_CLASS after(program, data, true);
        EXPECT_EQ(after.RecordedSequence(key.PublicKey()), std::max<qint64>(c.recorded, 0));
        EXPECT_TRUE(processes.ended.isEmpty());
    }

    // The statement of the release itself, above the release before, and a
    // later one, install and are recorded.
    QTemporaryDir fresh;
    MakeFolders(fresh);
    ASSERT_TRUE(QFile::remove(data + "CONFIG.MDB"));
    for (const qint64 sequence : {20261202, 20261215}) {
        SCOPED_TRACE(sequence);
        server.Clear();
        view = FakeView();
        Offer offer = currentData;
        offer.version = sequence == 20261202 ? "3" : "4";
        ServeUpdate(server, {offer}, key, "ok", sequence);
        TUpdateRunConfig config = Config();
        config.statementFloor = 20261201;
        EXPECT_EQ(RunUpdate(config), TUpdateRun::End::Finished);
        EXPECT_TRUE(view.messages.isEmpty()) << view.messages.join('\n').toStdString();
        EXPECT_FALSE(failed);
        EXPECT_EQ(ReadAll(data + "two.dat"), "data release 3");
        EXPECT_EQ(Rows(), QStringList({"..\\|data.zip|" + offer.version}));
        TVERSION_CLASS after(program, data, true);
        EXPECT_EQ(after.RecordedSequence(key.PublicKey()), sequence);
    }
}

// A host that sends an archive a byte a second is dropped within a minute, by
// the least pace and not by the half hour an archive may take; nothing of it
// is installed or recorded.
TEST_F(UpdateRunTest, AnArchiveSentAByteASecondIsDroppedWithinAMinute)
{
    ServeUpdate(server, offers, key);
    server.Drip(kDownloadPath + "two.zip", 1000, offers[1].archive.size());
    TUpdateRunConfig config = Config();
    // Ninety seconds: without a pace the run would take them all.
    config.downloadDeadlineMs = 90000;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(RunUpdate(config), TUpdateRun::End::Finished);
    EXPECT_LT(clock.elapsed(), 60000);
    EXPECT_EQ(view.messages, QStringList({kNotFound}));
    EXPECT_TRUE(failed);
    ExpectOldFiles();
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(TempEntries(), QStringList());
}

// A data archive is never replaced by an older one, also when "CONFIG.MDB",
// with every version and sequence it recorded, is lost after an update: the
// installed data's version is kept beside the data. A replayed genuine
// statement, under the archive's own name or another, then installs nothing.
TEST_F(UpdateRunTest, DataNeverRollsBackWhenTheRecordIsLost)
{
    const Offer release3{"..\\", "data.zip", "3", MakeZip({{"two.dat", "data release 3"}}), "two.dat"};
    ServeUpdate(server, {release3}, key, "ok", kStatementSequenceFloor + 30);
    EXPECT_EQ(RunUpdate(), TUpdateRun::End::Finished);
    ASSERT_EQ(ReadAll(data + "two.dat"), "data release 3");
    EXPECT_EQ(RecordedDataVersion(data, "two.dat").version, "3");

    const struct {
        const char *label;
        Offer replayed;
    } cases[] = {
        {"release 2 replayed", {"..\\", "data.zip", "2", MakeZip({{"two.dat", "data release 2"}}), "two.dat"}},
        {"release 2 under another archive name",
         {"..\\", "data-old.zip", "2", MakeZip({{"two.dat", "data release 2"}}), "two.dat"}},
        {"release 3 again", {"..\\", "data.zip", "3", MakeZip({{"two.dat", "data release 3, altered"}}), "two.dat"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(QFile::remove(data + "CONFIG.MDB"));
        server.Clear();
        server.ClearLog();
        view = FakeView();
        ServeUpdate(server, {c.replayed}, key, "ok", kStatementSequenceFloor + 20);
        EXPECT_EQ(RunUpdate(), TUpdateRun::End::Finished);
        EXPECT_EQ(ReadAll(data + "two.dat"), "data release 3");
        EXPECT_EQ(RecordedDataVersion(data, "two.dat").version, "3");
        EXPECT_EQ(ArchiveRequests(), 0);
        EXPECT_EQ(view.questions, 0);
    }
    // The next release still goes in, and is recorded beside the data.
    ASSERT_TRUE(QFile::remove(data + "CONFIG.MDB"));
    server.Clear();
    view = FakeView();
    const Offer release4{"..\\", "data.zip", "4", MakeZip({{"two.dat", "data release 4"}}), "two.dat"};
    ServeUpdate(server, {release4}, key, "ok", kStatementSequenceFloor + 40);
    EXPECT_EQ(RunUpdate(), TUpdateRun::End::Finished);
    EXPECT_TRUE(view.messages.isEmpty()) << view.messages.join('\n').toStdString();
    EXPECT_EQ(ReadAll(data + "two.dat"), "data release 4");
    EXPECT_EQ(RecordedDataVersion(data, "two.dat").version, "4");
}

// The record of the data's versions lost or damaged with "CONFIG.MDB" gone:
// removed, garbled, padded past any such record, or written with a blank for
// its tab. The data in place then counts as at the release floor, never as
// version 0: the statement of the release before, replayed, installs nothing
// and leaves the record as it is, and the next release goes in and is
// recorded, keeping the other lines that read.
TEST_F(UpdateRunTest, DamagedDataVersionsCountAsTheFloor)
{
    const Offer release3{"..\\", "data.zip", "3", MakeZip({{"two.dat", "data release 3"}}), "two.dat"};
    const Offer release2{"..\\", "data.zip", "2", MakeZip({{"two.dat", "data release 2"}}), "two.dat"};
    const Offer release4{"..\\", "data.zip", "4", MakeZip({{"two.dat", "data release 4"}}), "two.dat"};
    const struct {
        const char *label;
        bool present; // DataVersions.txt is there at all
        QByteArray record;
        QByteArray kept; // what the next release's record keeps of it besides its own line
    } cases[] = {
        {"removed", false, "", ""},
        {"garbled", true, "\xff\xfe two.dat\x01\x02", ""},
        {"padded past 256 KiB", true, "two.dat\t3\n" + QByteArray(256 * 1024, ' ') + "\n", ""},
        {"a blank for its tab", true, "two.dat 3\nother.dat\t7\n", "other.dat\t7\n"},
        {"no version", true, "two.dat\tthree\n", ""},
        {"empty", true, "", ""},
    };
    const auto floorConfig = [&] {
        TUpdateRunConfig config = Config();
        config.statementFloor = 20261201;
        return config;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir fresh;
        Afresh(fresh);
        ServeUpdate(server, {release3}, key, "ok", 20261202);
        EXPECT_EQ(RunUpdate(floorConfig()), TUpdateRun::End::Finished);
        ASSERT_EQ(ReadAll(data + "two.dat"), "data release 3");

        ASSERT_TRUE(QFile::remove(data + "CONFIG.MDB"));
        QFile::remove(data + "DataVersions.txt");
        if (c.present) {
            ASSERT_TRUE(WriteAll(data + "DataVersions.txt", c.record));
        }
        EXPECT_EQ(RecordedDataVersion(data, "two.dat").kind, TDataVersion::Kind::AtFloor);
        EXPECT_EQ(RecordedDataVersion(data, "missing.dat").kind, TDataVersion::Kind::None);

        server.Clear();
        server.ClearLog();
        view = FakeView();
        ServeUpdate(server, {release2}, key, "ok", 20261201);
        EXPECT_EQ(RunUpdate(floorConfig()), TUpdateRun::End::Finished);
        EXPECT_EQ(ReadAll(data + "two.dat"), "data release 3");
        EXPECT_EQ(ArchiveRequests(), 0);
        EXPECT_EQ(QFileInfo::exists(data + "DataVersions.txt"), c.present);
        if (c.present) {
            EXPECT_EQ(ReadAll(data + "DataVersions.txt"), c.record);
        }

        server.Clear();
        view = FakeView();
        ServeUpdate(server, {release4}, key, "ok", 20261203);
        EXPECT_EQ(RunUpdate(floorConfig()), TUpdateRun::End::Finished);
        EXPECT_TRUE(view.messages.isEmpty()) << view.messages.join('\n').toStdString();
        EXPECT_EQ(ReadAll(data + "two.dat"), "data release 4");
        EXPECT_EQ(ReadAll(data + "DataVersions.txt"), c.kept + "two.dat\t4\n");
    }
}

// The installation has taken the later of two statements of one release,
// and then lost "CONFIG.MDB" and, but in one shape, the record of its data's
// versions. The data's version cannot be read, but the sequence taken is kept
// apart from both (also when the launcher that took it kept it in the
// database alone, and a check came between): the earlier statement, genuine
// and replayed, installs nothing and leaves the record as it is; the same
// statement installs nothing older, mending the record; a newer one installs
// and is recorded. While the sequence taken does not read, no data is
// replaced, nothing is fetched and the record waits to be whole.
TEST_F(UpdateRunTest, DataWhoseVersionCannotBeReadTakesNoStatementOlderThanOneTaken)
{
    const auto release = [](const char *version) {
        return Offer{"..\\", "data.zip", version, MakeZip({{"data.dat", QByteArray("DATA r") + version}}),
                     "data.dat"};
    };
    const struct {
        const char *label;
        bool fresh;   // the installation took the later statement alone, into an empty data folder
        bool earlier; // the sequence was recorded by a launcher that kept it in CONFIG.MDB alone
        bool present; // DataVersions.txt is there after the loss
        QByteArray record;
        QByteArray kept; // what a later record keeps of it beside the file's own line
        bool garbled = false; // the number of the sequence taken no longer reads ("x1003")
    } shapes[] = {
        {"record removed, sequence garbled", false, false, false, "", "", true},
        {"record removed", false, false, false, "", ""},
        {"record cut to three", false, false, true, "three", ""},
        {"record padded past 256 KiB", false, false, true, "data.dat\t3\n" + QByteArray(256 * 1024, ' ') + "\n", ""},
        {"record with a blank for its tab", false, false, true, "data.dat 3\nother.dat\t7\n", "other.dat\t7\n"},
        {"record whole", false, false, true, "data.dat\t3\n", ""},
        {"fresh install, record removed", true, false, false, "", ""},
        {"taken by an earlier launcher, record removed", false, true, false, "", ""},
    };
    const struct {
        const char *label;
        qint64 sequence;
        const char *version;
    } statements[] = {{"older replayed", 1002, "2"}, {"the same", 1003, "3"}, {"newer", 1004, "4"}};
    const auto take = [&](const Offer &offer, qint64 sequence) {
        server.Clear();
        server.ClearLog();
        view = FakeView();
        ServeUpdate(server, {offer}, key, "ok", sequence);
        TUpdateRunConfig config = Config();
        config.statementFloor = 1001;
        EXPECT_EQ(RunUpdate(config), TUpdateRun::End::Finished);
    };
    for (const auto &shape : shapes) {
        for (const auto &statement : statements) {
            SCOPED_TRACE(std::string(shape.label) + ", " + statement.label);
            QTemporaryDir fresh;
            Afresh(fresh);
            if (shape.fresh) {
                ASSERT_TRUE(QFile::remove(data + "CONFIG.MDB"));
            } else {
                take(release("2"), 1002);
            }
            take(release("3"), 1003);
            ASSERT_EQ(ReadAll(data + "data.dat"), "DATA r3");
            ASSERT_EQ(ReadAll(data + "DataVersions.txt"), "data.dat\t3\n");
            if (shape.earlier) {
                // A check by this launcher, with nothing new, before the loss.
                ASSERT_TRUE(QFile::remove(data + "UpdateSequences.txt"));
                take(release("3"), 1003);
            }

            ASSERT_TRUE(QFile::remove(data + "CONFIG.MDB"));
            ASSERT_TRUE(QFile::remove(data + "DataVersions.txt"));
            if (shape.present) {
                ASSERT_TRUE(WriteAll(data + "DataVersions.txt", shape.record));
            }
            const QByteArray garbled = key.PublicKey().toBase64() + "\tx1003\n";
            if (shape.garbled) {
                ASSERT_TRUE(WriteAll(data + "UpdateSequences.txt", garbled));
            }
            take(release(statement.version), statement.sequence);

            if (shape.garbled) {
                EXPECT_EQ(ReadAll(data + "data.dat"), "DATA r3");
                EXPECT_EQ(view.messages, QStringList({kSequencesDamaged + "data.zip"}));
                EXPECT_EQ(ArchiveRequests(), 0);
                EXPECT_FALSE(QFileInfo::exists(data + "DataVersions.txt"));
                EXPECT_EQ(ReadAll(data + "UpdateSequences.txt"), garbled);
                continue;
            }
            const bool older = statement.sequence < 1003;
            EXPECT_EQ(ReadAll(data + "data.dat"), statement.sequence > 1003 ? "DATA r4" : "DATA r3");
            if (older) {
                EXPECT_EQ(view.messages, QStringList({kNotNewer + "version.sha256"}));
                EXPECT_EQ(ArchiveRequests(), 0);
                EXPECT_EQ(QFileInfo::exists(data + "DataVersions.txt"), shape.present);
                if (shape.present) {
                    EXPECT_EQ(ReadAll(data + "DataVersions.txt"), shape.record);
                }
            } else {
                EXPECT_EQ(ReadAll(data + "DataVersions.txt"),
                          shape.kept + "data.dat\t" + statement.version + "\n");
            }
            EXPECT_EQ(ReadAll(data + "UpdateSequences.txt"),
                      key.PublicKey().toBase64() + "\t" + QByteArray::number(std::max<qint64>(1003, statement.sequence))
                          + "\n");
        }
    }
}

// The record beside the data is never written lower than it holds: a lower
// version for a file keeps the higher one, and the lines of other files that
// read are kept.
TEST(DataVersionRecord, IsNeverWrittenLower)
{
    const struct {
        QByteArray before;
        const char *version;
        QByteArray after;
    } cases[] = {
        {"two.dat\t5\n", "4", "two.dat\t5\n"},
        {"two.dat\t5\n", "5.0.1", "two.dat\t5.0.1\n"},
        {"TWO.DAT\t8.0.0.10\nother.dat\t2\n", "8.0.0.9", "other.dat\t2\ntwo.dat\t8.0.0.10\n"},
        {"other.dat\t2\ngarbled\n", "1", "other.dat\t2\ntwo.dat\t1\n"},
        {"", "1", "two.dat\t1\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before.toStdString() + " with " + c.version);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        ASSERT_TRUE(WriteAll(folder + "DataVersions.txt", c.before));
        ASSERT_TRUE(RecordDataVersion(folder, "two.dat", c.version));
        EXPECT_EQ(ReadAll(folder + "DataVersions.txt"), c.after);
    }
}

// A record made by the launcher before sequences were kept per key holds one
// sequence (table UPDateSequence) for whatever it installed: it is the floor
// of every key, so a statement below it, under the release key or a mirror's,
// installs nothing; the statement it recorded, or a later one, installs. A
// key's own record beside it, lower or higher, raises that key's floor alone
// and lowers no key's.
TEST_F(UpdateRunTest, TheEarlierLaunchersSequenceIsTheFloorOfEveryKey)
{
    TestKey mirror;
    const Offer release3{"..\\", "data.zip", "3", MakeZip({{"two.dat", "data release 3"}}), "two.dat"};
    const qint64 old = 20261250;
    const struct {
        const char *label;
        qint64 releaseOwn, mirrorOwn; // each key's own record; 0: none
        bool byMirror;
        qint64 sequence;
        bool installs;
    } cases[] = {
        {"release key below the record", 0, 0, false, 20261240, false},
        {"mirror's key below the record", 0, 0, true, 20261240, false},
        {"release key at the record", 0, 0, false, 20261250, true},
        {"mirror's key above the record", 0, 0, true, 20261251, true},
        {"release key below the record, its own lower", 20261245, 0, false, 20261248, false},
        {"mirror's key below the record, without its own", 20261245, 0, true, 20261240, false},
        {"mirror's key below the record, its own lower", 0, 20261245, true, 20261248, false},
        {"release key below the record, without its own", 0, 20261245, false, 20261248, false},
        {"mirror's key above the record, its own lower", 0, 20261245, true, 20261251, true},
        {"release key above the record, below its own", 20261260, 0, false, 20261255, false},
        {"release key above its own", 20261260, 0, false, 20261261, true},
        {"mirror's key above the record, below the release key's own", 20261260, 0, true, 20261255, true},
        {"mirror's key above the record, below its own", 20261245, 20261260, true, 20261255, false},
        {"release key below the record, the mirror's own higher", 0, 20261260, false, 20261249, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir fresh;
        Afresh(fresh);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "run-test-old-sequence");
            db.setDatabaseName(data + "CONFIG.MDB");
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec("CREATE TABLE [UPDateSequence] (USEQUENCE INTEGER)"));
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO [UPDateSequence] (USEQUENCE) VALUES (%1)").arg(old)));
            // The old launcher's record alone, or the per-key table beside it.
            if (c.releaseOwn || c.mirrorOwn) {
                ASSERT_TRUE(q.exec("CREATE TABLE [UPDateKeySequence] (UKEY TEXT, USEQUENCE INTEGER)"));
            }
            for (const auto &[signer, own] :
                 {std::pair<QByteArray, qint64>{key.PublicKey(), c.releaseOwn}, {mirror.PublicKey(), c.mirrorOwn}}) {
                if (!own)
                    continue;
                ASSERT_TRUE(q.prepare("INSERT INTO [UPDateKeySequence] (UKEY, USEQUENCE) VALUES (?, ?)"));
                q.addBindValue(QString::fromLatin1(signer.toBase64()));
                q.addBindValue(own);
                ASSERT_TRUE(q.exec());
            }
        }
        QSqlDatabase::removeDatabase("run-test-old-sequence");
        {
            TVERSION_CLASS record(program, data, true);
            EXPECT_EQ(record.RecordedSequence(key.PublicKey()), std::max(old, c.releaseOwn));
            EXPECT_EQ(record.RecordedSequence(mirror.PublicKey()), std::max(old, c.mirrorOwn));
        }
        ServeUpdate(server, {release3}, c.byMirror ? mirror : key, "ok", c.sequence);
        TUpdateRunConfig config = Config();
        config.statementFloor = 20261201;
        config.publicKeys = {key.PublicKey(), mirror.PublicKey()};
        EXPECT_EQ(RunUpdate(config), TUpdateRun::End::Finished);
        EXPECT_EQ(ReadAll(data + "two.dat"), c.installs ? "data release 3" : "old two");
        EXPECT_EQ(ArchiveRequests() > 0, c.installs);
        if (!c.installs) {
            EXPECT_EQ(view.messages, QStringList({kNotNewer + "version.sha256"}));
        }
    }
}

// A statement's sequence moves its key's floor only once its release is in
// place. A mirror's key signing the highest sequence there is, fetched and
// then declined, refused or not installed, records nothing, and the release
// key's statements are never measured by the mirror's numbers.
TEST_F(UpdateRunTest, ASequenceIsRecordedOnlyForAnInstalledReleaseUnderItsOwnKey)
{
    TestKey mirror;
    const qint64 highest = 999999999999999999;
    const Offer release3{"..\\", "data.zip", "3", MakeZip({{"two.dat", "data release 3"}}), "two.dat"};
    struct Case {
        const char *label;
        bool answer;
        bool damaged; // the archive differs from its signed digest
    };
    const Case cases[] = {{"declined", false, false}, {"not arriving whole", true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir fresh;
        Afresh(fresh);
        view.answer = c.answer;
        ServeUpdate(server, {release3}, mirror, "ok", highest);
        if (c.damaged)
            server.Serve(kDownloadPath + "data.zip", release3.archive.left(release3.archive.size() - 1) + "x");
        TUpdateRunConfig config = Config();
        config.publicKeys = {key.PublicKey(), mirror.PublicKey()};
        EXPECT_EQ(RunUpdate(config), TUpdateRun::End::Finished);
        EXPECT_EQ(view.questions, 1);
        EXPECT_EQ(ReadAll(data + "two.dat"), "old two");
        {
            TVERSION_CLASS record(program, data, true);
            EXPECT_EQ(record.RecordedSequence(mirror.PublicKey()), 0);
            EXPECT_EQ(record.RecordedSequence(key.PublicKey()), 0);
        }
        // The genuine release after it installs.
        server.Clear();
        view = FakeView();
        ServeUpdate(server, {release3}, key, "ok", kStatementSequenceFloor + 1);
        EXPECT_EQ(RunUpdate(config), TUpdateRun::End::Finished);
        EXPECT_TRUE(view.messages.isEmpty()) << view.messages.join('\n').toStdString();
        EXPECT_EQ(ReadAll(data + "two.dat"), "data release 3");
        TVERSION_CLASS record(program, data, true);
        EXPECT_EQ(record.RecordedSequence(key.PublicKey()), kStatementSequenceFloor + 1);
    }

    // Installed under the mirror's key, the sequence is the mirror's alone.
    QTemporaryDir fresh;
    Afresh(fresh);
    ServeUpdate(server, {release3}, mirror, "ok", highest);
    TUpdateRunConfig config = Config();
    config.publicKeys = {key.PublicKey(), mirror.PublicKey()};
    EXPECT_EQ(RunUpdate(config), TUpdateRun::End::Finished);
    EXPECT_EQ(ReadAll(data + "two.dat"), "data release 3");
    server.Clear();
    view = FakeView();
    const Offer release4{"..\\", "data.zip", "4", MakeZip({{"two.dat", "data release 4"}}), "two.dat"};
    ServeUpdate(server, {release4}, key, "ok", kStatementSequenceFloor + 1);
    EXPECT_EQ(RunUpdate(config), TUpdateRun::End::Finished);
    EXPECT_TRUE(view.messages.isEmpty()) << view.messages.join('\n').toStdString();
    EXPECT_EQ(ReadAll(data + "two.dat"), "data release 4");
    TVERSION_CLASS record(program, data, true);
    EXPECT_EQ(record.RecordedSequence(mirror.PublicKey()), highest);
    EXPECT_EQ(record.RecordedSequence(key.PublicKey()), kStatementSequenceFloor + 1);
}

// The pace is judged over a sliding window: an archive sent at once but for
// its last bytes, which then drip, is dropped within seconds of the drip and
// not when its early bytes have been used up; nothing of it is installed.
TEST_F(UpdateRunTest, ABurstThenADripIsDroppedByTheWindowsPace)
{
    QByteArray big(6 << 20, '\0');
    QRandomGenerator rng(6401);
    for (qsizetype i = 0; i < big.size(); i += 4)
        qToLittleEndian<quint32>(rng.generate(), big.data() + i);
    offers[1].archive = MakeZip({{"two.dat", big}});
    ServeUpdate(server, offers, key);
    const QByteArray &archive = offers[1].archive;
    server.Drip(kDownloadPath + "two.zip", 1000, archive.size(), archive.left(archive.size() - 64));
    TUpdateRunConfig config = Config();
    config.transferRate.graceMs = 3000;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(RunUpdate(config), TUpdateRun::End::Finished);
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_EQ(view.messages, QStringList({kNotFound}));
    ExpectOldFiles();
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(TempEntries(), QStringList());
}

// One catalogue entry the check cannot compare (its version is no number)
// is named through the run's message, and the rest are still offered.
TEST_F(UpdateRunTest, AMalformedCatalogueEntryIsNamedAndTheRestOffered)
{
    ServeUpdate(server, offers, key);
    AddRow("\\", "bad.zip", "1");
    server.Serve(kVersionPath + "version.ifo", "[\\][bad.zip][x1][10][bad.bin]\r\n" + VersionInfoText(offers));
    EXPECT_EQ(RunUpdate(), TUpdateRun::End::Finished);
    EXPECT_EQ(view.messages, QStringList({"업데이트 목록의 항목이 올바르지 않아 건너뛰었습니다: bad.zip"}));
    EXPECT_EQ(view.questions, 1);
    EXPECT_FALSE(failed);
    EXPECT_EQ(ReadAll(program + "one.bin"), "new one");
    EXPECT_EQ(ReadAll(data + "two.dat"), "new two");
    EXPECT_EQ(Rows().size(), 4);
}
