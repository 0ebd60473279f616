#include "LauncherEnding.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

// A stand-in launcher: a copy of sleep under the launcher's name.
struct TFakeLauncher {
    explicit TFakeLauncher(const QTemporaryDir &dir, const QByteArray &runtime)
        : path(QDir(dir.path()).filePath(QStringLiteral("Plakato8_Launcher")))
    {
        QFile::copy(QStringLiteral("/bin/sleep"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromLocal8Bit(runtime));
        process.setProcessEnvironment(env);
        process.start(path, {QStringLiteral("60")});
    }
    ~TFakeLauncher()
    {
        process.kill();
        process.waitForFinished(5000);
    }
    QString path;
    QProcess process;
};

} // namespace

TEST(LauncherEnding, ALauncherOfThisSessionEndsBeforeTheWindowGoesOn)
{
    QTemporaryDir dir;
    const QByteArray runtime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") ? qgetenv("XDG_RUNTIME_DIR") : QByteArray();
    struct Case {
        const char *name;
        bool begunByTheStart;
    } cases[] = {{"begun beside the start", true}, {"looked for by the window", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TFakeLauncher launcher(dir, runtime);
        ASSERT_TRUE(launcher.process.waitForStarted(5000));
        QThread::msleep(100); // its executable is in place in /proc
        {
            std::unique_ptr<TLauncherEnding> start;
            if (c.begunByTheStart)
                start = std::make_unique<TLauncherEnding>(launcher.path);
            TLauncherEnding::EndRunningLauncher(launcher.path);
            EXPECT_TRUE(launcher.process.state() == QProcess::NotRunning || launcher.process.waitForFinished(5000));
        }
        QFile::remove(launcher.path);
    }
}

TEST(LauncherEnding, ALauncherOfAnotherSessionRunsOn)
{
    QTemporaryDir dir, otherRuntime;
    TFakeLauncher launcher(dir, QFile::encodeName(otherRuntime.path()));
    ASSERT_TRUE(launcher.process.waitForStarted(5000));
    QThread::msleep(100);
    {
        TLauncherEnding start(launcher.path);
        TLauncherEnding::EndRunningLauncher(launcher.path);
    }
    EXPECT_FALSE(launcher.process.waitForFinished(300));
    EXPECT_EQ(launcher.process.state(), QProcess::Running);
}
