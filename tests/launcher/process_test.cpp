#include "ProcessControl.h"
#include "launcher_helpers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

// A copy of the stub program under the given name, started with one argument.
class Helper {
public:
    Helper(const QTemporaryDir &dir, const QString &name, const QString &argument)
    {
        path = dir.filePath(name);
        QFile::copy(LAUNCHER_STUB_EXE, path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        process.start(path, {argument});
        process.waitForStarted(10000);
        // Running once its line is written (the SIGTERM handler is set before it sleeps).
        for (int i = 0; i < 200 && !QFile::exists(dir.filePath("started.txt")); ++i)
            QThread::msleep(10);
        QThread::msleep(100);
    }
    ~Helper()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    QString path;
    QProcess process;
};

} // namespace

// Other suites may run programs of the same names at the same time, so the
// checks look for this test's own processes and end them by their full path.
TEST(ProcessControl, FindsTheMainProgramByItsExactNameOnly)
{
    QTemporaryDir dir;
    Helper launcher(dir, "Plakato8_Launcher", "--stay");
    ASSERT_EQ(launcher.process.state(), QProcess::Running);
    const qint64 launcherPid = launcher.process.processId();
    EXPECT_FALSE(FindProcessesByExeName("Plakato8").contains(launcherPid));
    EXPECT_FALSE(FindProcessesByExeName("Plakato").contains(launcherPid));
    EXPECT_TRUE(FindProcessesByExeName("Plakato8_Launcher").contains(launcherPid));
    EXPECT_EQ(FindProcessByExeName(dir.filePath("Plakato8_Launcher")), launcherPid);
    EXPECT_EQ(FindProcessByExeName(dir.filePath("Plakato8")), -1);

    Helper main(dir, "Plakato8", "--stay");
    const qint64 mainPid = main.process.processId();
    EXPECT_TRUE(FindProcessesByExeName("Plakato8").contains(mainPid));
    EXPECT_FALSE(FindProcessesByExeName("Plakato8").contains(launcherPid));
    EXPECT_EQ(FindProcessByExeName(dir.filePath("Plakato8")), mainPid);
    EXPECT_EQ(FindProcessByExeName(""), -1);
    // Never this process itself.
    EXPECT_FALSE(FindProcessesByExeName(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                     .contains(QCoreApplication::applicationPid()));

    TProcessOps ops;
    EXPECT_TRUE(ops.EndProcess(dir.filePath("Plakato8"), 5000));
    EXPECT_TRUE(main.process.waitForFinished(5000));
    EXPECT_EQ(main.process.exitStatus(), QProcess::CrashExit); // ended by SIGTERM
    EXPECT_EQ(launcher.process.state(), QProcess::Running);
    EXPECT_TRUE(ops.EndProcess(dir.filePath("Plakato8"), 100)); // none left: at once
}

TEST(ProcessControl, OneIgnoringTheRequestToCloseIsEndedAfterTheWait)
{
    QTemporaryDir dir;
    Helper stubborn(dir, "Plakato8", "--ignore-term");
    ASSERT_EQ(stubborn.process.state(), QProcess::Running);
    TProcessOps ops;
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(ops.EndProcess(dir.filePath("Plakato8"), 700));
    EXPECT_GE(timer.elapsed(), 650);
    ASSERT_TRUE(stubborn.process.waitForFinished(5000));
    EXPECT_EQ(stubborn.process.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(FindProcessByExeName(dir.filePath("Plakato8")), -1);
}
