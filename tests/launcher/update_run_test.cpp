#include "Network.h"
#include "UpdateRun.h"
#include "launcher_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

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
        WriteFile(program + "one.bin", "old one");
        WriteFile(data + "two.dat", "old two");
        WriteFile(program + "Plakato8", "old program");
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
        return end;
    }
    TUpdateRun::End RunUpdate() { return RunUpdate(Config()); }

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
    void ExpectOldFiles()
    {
        EXPECT_EQ(ReadFile(program + "one.bin"), "old one");
        EXPECT_EQ(ReadFile(data + "two.dat"), "old two");
        EXPECT_EQ(ReadFile(program + "Plakato8"), "old program");
    }

    testsupport::LocalHttpServer server;
    TestKey key;
    QTemporaryDir tmp;
    QString program, data;
    QVector<Offer> offers;
    FakeView view;
    FakeProcesses processes;
    bool finished = false, reachable = false;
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
    EXPECT_EQ(ReadFile(program + "one.bin"), "new one");
    EXPECT_EQ(ReadFile(data + "two.dat"), "new two");
    EXPECT_EQ(ReadFile(program + "Plakato8"), "new program");
    EXPECT_TRUE(QFileInfo(program + "Plakato8").isExecutable());
    EXPECT_FALSE(QFileInfo::exists(data + "sub"));
    EXPECT_FALSE(QFileInfo::exists(program + "sub"));
    EXPECT_EQ(Rows(), QStringList({"\\|one.zip|2", "..\\sub|two.zip|3", "\\sub|three.zip|4"}));
    // Only the extra file of an archive stays behind in Temp.
    EXPECT_EQ(QDir(program + "Temp").entryList(QDir::Files), QStringList({"readme.txt"}));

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
    struct Case {
        const char *label;
        std::function<void(Offer &)> spoil;
        bool requested;
    };
    const std::vector<Case> cases = {
        {"not a ZIP", [](Offer &o) { o.zipName = "two.rar"; }, false},
        {"no digest", [](Offer &o) { o.listDigest = false; }, false},
        {"entry outside Temp", [](Offer &o) { o.archive = MakeZip({{"../two.dat", "evil"}}); }, true},
        {"link entry", [](Offer &o) { o.archive = MakeZip({{"two.dat", "/etc/passwd", true}}); }, true},
        {"folder neither program nor data", [](Offer &o) { o.fpath = "sub"; }, false},
        {"archive name with a folder", [](Offer &o) { o.zipName = "sub/two.zip"; }, false},
        {"installed name with a folder", [](Offer &o) { o.unzipName = "../two.dat"; }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir fresh;
        MakeFolders(fresh);
        server.Clear();
        server.ClearLog();
        view = FakeView();
        QVector<Offer> list = offers;
        c.spoil(list[1]);
        ServeUpdate(server, list, key);
        EXPECT_EQ(RunUpdate(), TUpdateRun::End::Finished);
        EXPECT_EQ(view.messages, QStringList({kBadFile}));
        EXPECT_EQ(ArchiveRequests(), c.requested ? 3 : 2);
        EXPECT_EQ(ReadFile(program + "one.bin"), "new one");
        EXPECT_EQ(ReadFile(program + "Plakato8"), "new program");
        EXPECT_EQ(ReadFile(data + "two.dat"), "old two");
        EXPECT_FALSE(QFileInfo::exists(program + "two.dat"));
        EXPECT_EQ(Rows().size(), 2);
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
    EXPECT_EQ(ReadFile(program + "Temp/one.bin"), "new one");
    ExpectOldFiles();
    EXPECT_TRUE(Rows().isEmpty());
}

TEST_F(UpdateRunTest, AMissingConfigDatabaseIsFetchedAndOnlyKeptWhenItIsOne)
{
    QTemporaryDir source;
    ASSERT_TRUE(CreateUpdateDatabase(source.filePath("db")));
    QFile::remove(data + "CONFIG.MDB");
    ServeUpdate(server, offers, key);
    server.Serve(kDownloadPath + "Config.MDB", ReadFile(source.filePath("db")));
    EXPECT_EQ(RunUpdate(), TUpdateRun::End::Finished);
    EXPECT_EQ(server.RequestCount(kDownloadPath + "Config.MDB"), 1);
    EXPECT_EQ(Rows().size(), 3);

    // A download that is no update database is removed; the catalogue then
    // fails, and the run still finishes without a question.
    QFile::remove(data + "CONFIG.MDB");
    view = FakeView();
    server.Serve(kDownloadPath + "Config.MDB", "<html>not found</html>");
    EXPECT_EQ(RunUpdate(), TUpdateRun::End::Finished);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(QFileInfo::exists(data + "CONFIG.MDB"));
    EXPECT_EQ(view.questions, 0);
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
