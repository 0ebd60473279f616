#include "ProcessControl.h"
#include "launcher_helpers.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

// A copy of the stub program under the given name, started with one argument.
// Names other than the launcher's own keep suites that end launchers by name
// from ending these.
class Helper {
public:
    Helper(const QTemporaryDir &dir, const QString &name, const QString &argument)
    {
        path = dir.filePath(name);
        QFile::copy(LAUNCHER_STUB_EXE, path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString log = dir.filePath("started.txt");
        const qint64 before = QFileInfo(log).size();
        process.start(path, {argument});
        process.waitForStarted(10000);
        // Running once its line is written (the SIGTERM handler is set just after).
        for (int i = 0; i < 300 && QFileInfo(log).size() == before; ++i)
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

TEST(ProcessControl, EndsTheMainProgramBesideTheLauncherAndNoLookalike)
{
    QTemporaryDir dir, elsewhere;
    Helper lookalike(dir, "Plakato8_Lookalike", "--stay");
    Helper other(elsewhere, "Plakato8", "--stay");
    Helper main(dir, "Plakato8", "--stay");
    ASSERT_EQ(main.process.state(), QProcess::Running);
    TProcessOps ops;
    EXPECT_EQ(ops.FindProcess(dir.filePath("Plakato8")), main.process.processId());
    EXPECT_EQ(ops.FindProcess(dir.filePath("Plakato8_Lookalike")), lookalike.process.processId());
    EXPECT_EQ(ops.FindProcess(dir.filePath("Plakato")), -1);

    EXPECT_TRUE(ops.EndProcess(dir.filePath("Plakato8"), 5000));
    EXPECT_TRUE(main.process.waitForFinished(5000));
    EXPECT_EQ(main.process.exitStatus(), QProcess::CrashExit); // ended by SIGTERM
    // The copy in another folder and the lookalike run on.
    EXPECT_EQ(lookalike.process.state(), QProcess::Running);
    EXPECT_EQ(other.process.state(), QProcess::Running);
    EXPECT_EQ(ops.FindProcess(dir.filePath("Plakato8")), -1);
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
    EXPECT_EQ(ops.FindProcess(dir.filePath("Plakato8")), -1);
}
