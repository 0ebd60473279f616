#include "LauncherEnding.h"
#include "PathJoin.h"
#include "app_test_helpers.h"
#include "frm_Main.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

// A stand-in launcher (fake_launcher, holding the launcher's lock as the real
// one does) under the launcher's name, started in the given runtime folder.
// It ignores the polite request to end, as a launcher busy installing does,
// so only one that waits for its end sees it gone.
struct TFakeLauncher {
    TFakeLauncher(const QString &launcherPath, const QByteArray &runtime) : path(launcherPath)
    {
        QFile::remove(path);
        QFile::copy(QStringLiteral(FAKE_LAUNCHER_EXE), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromLocal8Bit(runtime));
        process.setProcessEnvironment(env);
        process.start(path, {});
        started = process.waitForStarted(5000);
        // It runs as a launcher once the lock names it.
        const QString lockFile = QDir(QString::fromLocal8Bit(runtime)).filePath(QStringLiteral("Plakato 8L.lock"));
        for (int i = 0; started && i < 250 && !HoldsLock(lockFile); ++i)
            QThread::msleep(20);
        started = started && HoldsLock(lockFile);
    }
    bool HoldsLock(const QString &lockFile) const
    {
        qint64 pid = 0;
        QString host, app;
        return QLockFile(lockFile).getLockInfo(&pid, &host, &app) && pid == process.processId();
    }
    ~TFakeLauncher()
    {
        process.kill();
        process.waitForFinished(5000);
        QFile::remove(path);
    }
    // Gone or only a zombie left for its parent to reap: it runs no more.
    bool Ended() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(process.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray line = stat.readAll();
        const int close = line.lastIndexOf(')');
        return close > 0 && line.size() > close + 2 && line.at(close + 2) == 'Z';
    }
    QString path;
    QProcess process;
    bool started = false;
};

// This login session's runtime folder, a fresh one for the test.
struct TSessionRuntime {
    TSessionRuntime() : before(qgetenv("XDG_RUNTIME_DIR")), wasSet(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));
    }
    ~TSessionRuntime()
    {
        if (wasSet)
            qputenv("XDG_RUNTIME_DIR", before);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    QByteArray Path() const { return QFile::encodeName(folder.path()); }
    QTemporaryDir folder;
    QByteArray before;
    bool wasSet;
};

} // namespace

TEST(LauncherEnding, TheWindowIsBuiltOnlyOnceTheLauncherOfThisSessionHasEnded)
{
    ScopedTestHome home;
    TSessionRuntime session;
    TFakeLauncher launcher(JoinPath(QApplication::applicationDirPath(), QStringLiteral("Plakato8_Launcher")),
                           session.Path());
    ASSERT_TRUE(launcher.started);
    ASSERT_FALSE(launcher.Ended());
    {
        Tfrm_Main w;
        EXPECT_TRUE(launcher.Ended());
    }
}

// Only the launcher of this session, found through the lock it holds and
// running the launcher's own file, is ended.
TEST(LauncherEnding, OtherSessionsLaunchersAndOtherProgramsRunOn)
{
    TSessionRuntime session;
    QTemporaryDir dir, otherRuntime;
    const QString launcherPath = QDir(dir.path()).filePath(QStringLiteral("Plakato8_Launcher"));
    {
        TFakeLauncher other(launcherPath, QFile::encodeName(otherRuntime.path()));
        ASSERT_TRUE(other.started);
        EndRunningLauncher(launcherPath);
        EXPECT_FALSE(other.process.waitForFinished(300));
        EXPECT_FALSE(other.Ended());
    }
    {
        // The lock of this session held by a program that is not the launcher
        // (as when a dead launcher's process id went to another program).
        TFakeLauncher stranger(QDir(dir.path()).filePath(QStringLiteral("OtherProgram")), session.Path());
        ASSERT_TRUE(stranger.started);
        EndRunningLauncher(launcherPath);
        EXPECT_FALSE(stranger.process.waitForFinished(300));
        EXPECT_FALSE(stranger.Ended());
    }
    TFakeLauncher launcher(launcherPath, session.Path());
    ASSERT_TRUE(launcher.started);
    EndRunningLauncher(launcherPath);
    EXPECT_TRUE(launcher.Ended());
}
