#include "LauncherEnding.h"
#include "PathJoin.h"
#include "app_test_helpers.h"
#include "frm_Main.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

namespace {

// A stand-in launcher: a copy of sleep under the launcher's name, started in
// the given runtime folder. It ignores the polite request to end, as a launcher
// busy installing does, so only one that waits for its end sees it gone.
struct TFakeLauncher {
    TFakeLauncher(const QString &launcherPath, const QByteArray &runtime) : path(launcherPath)
    {
        QFile::remove(path);
        QFile::copy(QStringLiteral("/bin/sleep"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromLocal8Bit(runtime));
        process.setProcessEnvironment(env);
        process.setChildProcessModifier([] { ::signal(SIGTERM, SIG_IGN); });
        process.start(path, {QStringLiteral("60")});
        started = process.waitForStarted(5000);
        QThread::msleep(100); // its executable is in place in /proc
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

QByteArray ThisRuntime()
{
    return qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") ? qgetenv("XDG_RUNTIME_DIR") : QByteArray();
}

} // namespace

TEST(LauncherEnding, TheWindowIsBuiltOnlyOnceTheLauncherOfThisSessionHasEnded)
{
    ScopedTestHome home;
    TFakeLauncher launcher(JoinPath(QApplication::applicationDirPath(), QStringLiteral("Plakato8_Launcher")),
                           ThisRuntime());
    ASSERT_TRUE(launcher.started);
    ASSERT_FALSE(launcher.Ended());
    {
        Tfrm_Main w;
        EXPECT_TRUE(launcher.Ended());
    }
}

TEST(LauncherEnding, ALauncherOfAnotherSessionRunsOn)
{
    QTemporaryDir dir, otherRuntime;
    TFakeLauncher launcher(QDir(dir.path()).filePath(QStringLiteral("Plakato8_Launcher")),
                           QFile::encodeName(otherRuntime.path()));
    ASSERT_TRUE(launcher.started);
    EndRunningLauncher(launcher.path);
    EXPECT_FALSE(launcher.process.waitForFinished(300));
    EXPECT_FALSE(launcher.Ended());
}
