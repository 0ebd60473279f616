/*
 * Runs the launcher as a separate process against a local server and judges it from outside: by
 * its exit status, the files it leaves and the requests the server counted. InstalledLauncher
 * builds one throwaway installation per test and writes the server's port and the public key into
 * the settings, so both have to exist first. The test then sets what the server offers and calls
 * Start. The server answers only while this thread handles events, so waits for an outcome go
 * through WaitFor or WaitForEnd.
 */
#include "UpdateCatalogue.h"
#include "launcher_helpers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

using namespace launchertest;

namespace {

// The real launcher, copied with a stub main program into a program folder of
// its own, with its own home, settings and runtime folders, talking to the
// test's server. The server runs in this thread, so waits spin the event loop.
class InstalledLauncher {
public:
    InstalledLauncher(const testsupport::LocalHttpServer &server, const TestKey &key)
    {
        program = env.filePath("prog/");
        data = env.filePath("home/Documents/Lumitra/Plakato8/");
        for (const QString &d : {program, data, env.filePath("run"), env.filePath("config")})
            QDir().mkpath(d);
        // The XDG rules want the runtime folder open to its owner alone, mode 0700.
        QFile::setPermissions(env.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The real launcher under a name of its own: the main program ends
        // "Plakato8_Launcher" by name, and suites running beside this one start it.
        QFile::copy(PLAKATO8_LAUNCHER_EXE, program + "Plakato8_Launcher_test");
        // An installation has the network module beside the programs.
        QFile::copy(QFileInfo(PLAKATO8_LAUNCHER_EXE).absolutePath() + "/plakato8-net.so", program + "plakato8-net.so");
        // Kept in memory as the reference: tests derive the newer program from it and compare the
        // installed file with it.
        oldStub = ReadAll(LAUNCHER_STUB_EXE);
        WriteAll(program + "Plakato8", oldStub);
        QFile::setPermissions(program + "Plakato8", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        CreateUpdateDatabase(data + "CONFIG.MDB");

        // Start points XDG_CONFIG_HOME at "config", so the child process finds this file and not
        // the user's own settings.
        QSettings settings(env.filePath("config/Lumitra/user.ini"), QSettings::IniFormat);
        settings.setValue("Software/Lumitra/Plakato8/UpdateHost", "127.0.0.1");
        settings.setValue("Software/Lumitra/Plakato8/UpdateHostPort", server.Port());
        settings.setValue("Software/Lumitra/Plakato8/DownloadHost", "127.0.0.1");
        settings.setValue("Software/Lumitra/Plakato8/DownloadHostPort", server.Port());
        settings.setValue("Software/Lumitra/Plakato8/UpdatePublicKey", QString::fromLatin1(key.PublicKey().toBase64()));
        // Written out now, because another process is to read the file.
        settings.sync();
    }

    void Start(QProcess &process, const QStringList &arguments = {})
    {
        // Starts from the system's environment to keep entries such as PATH, then overrides those
        // that would lead to the user's display, home or settings.
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QT_QPA_PLATFORM", "offscreen");
        e.insert("XDG_RUNTIME_DIR", env.filePath("run"));
        e.insert("XDG_CONFIG_HOME", env.filePath("config"));
        e.insert("XDG_DATA_HOME", env.filePath("data"));
        e.insert("HOME", env.filePath("home"));
        e.insert("ASAN_OPTIONS", "detect_leaks=0");
        e.insert("PLAKATO_LAUNCHER_ANSWER", "yes");
        process.setProcessEnvironment(e);
        process.start(program + "Plakato8_Launcher_test", arguments);
        process.waitForStarted(10000);
    }

    // Polls done between short rounds of event handling; a blocking wait would leave the
    // launcher's requests unanswered. The check after the loop counts a condition met in the last
    // round, and with ms at 0 it is the only one.
    static bool WaitFor(const std::function<bool()> &done, int ms)
    {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            if (done())
                return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(10);
        }
        return done();
    }
    // The state is asked first because waitForFinished returns false for a process that has
    // already ended. Its 1 ms limit keeps the server answering between polls.
    static bool WaitForEnd(QProcess &process, int ms)
    {
        return WaitFor([&] { return process.state() == QProcess::NotRunning || process.waitForFinished(1); }, ms);
    }

    // Deleted with its contents along with this object. Tests declare their QProcess after it, so
    // on an early ASSERT return the process is killed before its folders go.
    QTemporaryDir env;
    // Both end in a slash, so file names are appended directly.
    QString program, data;
    QByteArray oldStub;
};

QByteArray NewStub(const QByteArray &old)
{
    return old + QByteArray("\nnewer build\n"); // trailing bytes: still the same program
}

// False as well when the program cannot start, crashes, returns nonzero or takes over 10 seconds.
bool Runs(const QString &path)
{
    QProcess p;
    p.start(path, {"check"});
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

TEST(LauncherProgram, InstallsANewerMainProgramAndStartsIt)
{
    testsupport::LocalHttpServer server;
    TestKey key;
    InstalledLauncher installed(server, key);
    const QByteArray newer = NewStub(installed.oldStub);
    // The folder "\\" stands for the program folder, so the entry Plakato8 replaces the stub
    // installed there.
    ServeUpdate(server, {{"\\", "main.zip", "2", MakeZip({{"Plakato8", newer}}), "Plakato8"}}, key);

    QProcess launcher;
    installed.Start(launcher);
    ASSERT_TRUE(InstalledLauncher::WaitForEnd(launcher, 60000)) << server.Requests().join(' ').toStdString();
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher.exitCode(), 0) << launcher.readAllStandardError().toStdString();
    EXPECT_EQ(ReadAll(installed.program + "Plakato8"), newer);
    EXPECT_TRUE(QFileInfo(installed.program + "Plakato8").isExecutable());
    EXPECT_EQ(server.RequestCount(kDownloadPath + "main.zip"), 1);
    // The new program was started with "zub" alone.
    const QString started = installed.program + "started.txt";
    // The launcher may exit before the program it started has written this file, hence a wait and
    // not a single read.
    EXPECT_TRUE(InstalledLauncher::WaitFor([&] { return ReadAll(started) == "zub\n"; }, 10000))
        << ReadAll(started).toStdString();
    EXPECT_FALSE(QFileInfo::exists(installed.program + "Temp/main.zip"));
}

TEST(LauncherProgram, KilledDuringTheDownloadsItLeavesTheOldProgramRunnable)
{
    testsupport::LocalHttpServer server;
    TestKey key;
    InstalledLauncher installed(server, key);
    const QByteArray newer = NewStub(installed.oldStub);
    // Bytes that do not compress, so the archive is far longer than the point
    // where the server holds the reply and the download really stalls.
    QByteArray noise(100000, '\0');
    // The fixed seed gives the same archive in each run.
    QRandomGenerator noiseSource(35);
    for (char &b : noise)
        b = static_cast<char>(noiseSource.bounded(256));
    const QByteArray second = MakeZip({{"second.dat", noise}});
    ASSERT_GT(second.size(), 50000);
    ServeUpdate(server,
                {{"\\", "main.zip", "2", MakeZip({{"Plakato8", newer}}), "Plakato8"},
                 {"\\", "second.zip", "2", second, "second.dat"}},
                key);
    // Comes after ServeUpdate, which serves the same path. With 5000 of more than 50000 bytes
    // sent, the download cannot complete.
    server.Stall(kDownloadPath + "second.zip", second, 5000);

    QProcess launcher;
    installed.Start(launcher);
    // Waiting for the request, not for a fixed time, makes sure the kill falls within the second
    // download.
    ASSERT_TRUE(InstalledLauncher::WaitFor(
        [&] { return server.RequestCount(kDownloadPath + "second.zip") > 0; }, 60000));
    ::kill(static_cast<pid_t>(launcher.processId()), SIGKILL);
    ASSERT_TRUE(InstalledLauncher::WaitForEnd(launcher, 10000));
    // CrashExit shows that the signal ended the launcher, not a regular finish of its own.
    EXPECT_EQ(launcher.exitStatus(), QProcess::CrashExit);
    // With one archive still missing, the main program must be unchanged byte for byte, with no
    // half-placed copy beside it.
    EXPECT_EQ(ReadAll(installed.program + "Plakato8"), installed.oldStub);
    EXPECT_FALSE(QFileInfo::exists(installed.program + "Plakato8.new"));
    EXPECT_TRUE(Runs(installed.program + "Plakato8"));
}

TEST(LauncherProgram, ASecondLauncherEndsAtOnce)
{
    testsupport::LocalHttpServer server;
    TestKey key;
    InstalledLauncher installed(server, key);
    // The first one waits on a check page that never comes.
    server.Stall(kVersionPath + "Up_Chk.html", "ok", 0);
    QProcess first;
    installed.Start(first);
    // The first launcher must be past its start before the second begins, or it would be open
    // which of them gives way.
    ASSERT_TRUE(InstalledLauncher::WaitFor([&] { return server.RequestCount(kVersionPath + "Up_Chk.html") > 0; },
                                           30000));
    QProcess second;
    installed.Start(second);
    ASSERT_TRUE(InstalledLauncher::WaitForEnd(second, 10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // Still the first launcher's request alone: the second ended without asking the server.
    EXPECT_EQ(server.RequestCount(kVersionPath + "Up_Chk.html"), 1);
    EXPECT_EQ(first.state(), QProcess::Running);
    // The held reply would keep the first launcher waiting, so it is killed, and its end awaited
    // before the folders are deleted.
    first.kill();
    InstalledLauncher::WaitForEnd(first, 10000);
}
