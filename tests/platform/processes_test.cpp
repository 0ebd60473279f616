/*
 * Exercises finding and ending processes by executable name or path, and writing the desktop entry
 * and MIME package that tie document files to the program. The process tests copy real programs
 * into a temporary folder under a chosen name, start them with QProcess and check which pid is
 * found and how the child ends. The association tests write into a data folder, read the files
 * back and count refresh requests through a callback.
 */
#include "FileAssociations.h"
#include "Processes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

namespace {

// A long-running child whose executable file carries the given name.
QString CopyOfSleep(const QTemporaryDir &dir, const QString &name)
{
    const QString target = dir.filePath(name);
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_TRUE(QFile::copy(QStandardPaths::findExecutable("sleep"), target));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return target;
}

} // namespace

TEST(KillProcess, EndsTheProgramOfThatExactNameAndNoOther)
{
    QTemporaryDir dir;
    QProcess launcher, lookalike;
    launcher.start(CopyOfSleep(dir, "Plakato8_Launcher"), {"60"});
    // Both names share their first 15 characters, which is all Linux keeps in a process's short
    // name, so a match on that alone would confuse the two.
    lookalike.start(CopyOfSleep(dir, "Plakato8_LauncherX"), {"60"});
    ASSERT_TRUE(launcher.waitForStarted(5000));
    ASSERT_TRUE(lookalike.waitForStarted(5000));

    // Other suites may run a launcher of their own meanwhile: this one is named by its path.
    const QString path = dir.filePath("Plakato8_Launcher");
    EXPECT_EQ(GetPIDfromExeName(path), static_cast<pid_t>(launcher.processId()));
    // One letter short and a different case are both misses: the match is exact.
    EXPECT_EQ(GetPIDfromExeName(dir.filePath("Plakato8_Launche")), -1);
    EXPECT_EQ(GetPIDfromExeName(dir.filePath("plakato8_launcher")), -1);
    // A bare file name works as well as a full path.
    EXPECT_EQ(GetPIDfromExeName("Plakato8_LauncherX"), static_cast<pid_t>(lookalike.processId()));

    EXPECT_TRUE(KillProcess(path));
    // Waiting also reaps the child, so no zombie with its pid is left for the lookups below.
    ASSERT_TRUE(launcher.waitForFinished(5000));
    // SIGTERM ended it; nothing had to be forced.
    EXPECT_EQ(launcher.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(lookalike.state(), QProcess::Running);
    EXPECT_EQ(GetPIDfromExeName(path), -1);
    // With no matching process left there is nothing to end, and that is reported as false.
    EXPECT_FALSE(KillProcess(path));
    EXPECT_FALSE(KillProcess(""));
    lookalike.kill();
    lookalike.waitForFinished(5000);
}

// An update replaces the launcher's file while an old copy still runs: the
// running copy is found by the name its file had.
TEST(KillProcess, FindsAProgramWhoseFileWasReplaced)
{
    QTemporaryDir dir;
    QProcess old;
    const QString path = CopyOfSleep(dir, "Plakato8_Launcher");
    old.start(path, {"60"});
    ASSERT_TRUE(old.waitForStarted(5000));
    // Linux keeps a running program alive after its file is unlinked, but its /proc exe link then
    // reads as the old path followed by " (deleted)".
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(GetPIDfromExeName(path), static_cast<pid_t>(old.processId()));
    EXPECT_TRUE(KillProcess(path));
    ASSERT_TRUE(old.waitForFinished(5000));
}

TEST(KillProcess, ForcesAProgramThatIgnoresTheRequestToEnd)
{
    QTemporaryDir dir;
    const QString shell = dir.filePath("Plakato8_Stubborn");
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable("bash"), shell));
    QFile::setPermissions(shell, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess stubborn;
    // "ready" is printed only after the trap is set. Without waiting for it, SIGTERM could arrive
    // first and end the shell, and the forced path would go untested.
    stubborn.start(shell, {"-c", "trap '' TERM; echo ready; while :; do sleep 0.05; done"});
    ASSERT_TRUE(stubborn.waitForReadyRead(5000));
    // SIGTERM has no effect on this shell, so its end shows that a stronger signal followed.
    EXPECT_TRUE(KillProcess(shell, 300));
    EXPECT_TRUE(stubborn.waitForFinished(5000));
}

// Run in a copy of this test program under a name of its own: it must not
// find or end itself.
TEST(KillProcess, DISABLED_NeverEndsItsOwnProcess)
{
    // The copy runs under a name no other process has, so -1 means that the lookup skipped the
    // caller itself.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_EQ(GetPIDfromExeName(self), -1);
    EXPECT_FALSE(KillProcess(self));
}

TEST(KillProcess, OwnProcessSurvivesItsOwnName)
{
    QTemporaryDir dir;
    // The pid keeps the name unique, so that a parallel run's copy is not found in place of this
    // one.
    const QString copy = dir.filePath(QStringLiteral("PlakatoSelf_%1").arg(::getpid()));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess run;
    run.start(copy, {"--gtest_also_run_disabled_tests", "--gtest_filter=KillProcess.DISABLED_NeverEndsItsOwnProcess"});
    ASSERT_TRUE(run.waitForFinished(60000));
    // Had the copy ended itself by a signal, this would be CrashExit.
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << run.readAll().toStdString();
}

TEST(FileAssociations, WrittenUnderTheDataFolderWithTheGlobsAndRewrittenIdentically)
{
    QTemporaryDir home;
    // The space in the path is deliberate: Exec must quote the program for it to remain one
    // argument.
    const QString program = "/opt/Lumitra Plakato/bin/Plakato8";
    ASSERT_TRUE(WriteFileAssociations(home.path(), program));

    QFile desktop(DesktopEntryPath(home.path()));
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(desktop.readAll());
    EXPECT_TRUE(entry.contains("\nName=Lumitra Plakato 8\n"));
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/Lumitra Plakato/bin/Plakato8\" %f\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-lumitra-plakato;\n"));

    QFile mime(MimePackagePath(home.path()));
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    const QString package = QString::fromUtf8(mime.readAll());
    for (const char *glob : {"*.dgf", "*.dgn", "*.dgm", "*.dgt", "*.dgo"})
        EXPECT_TRUE(package.contains(QStringLiteral("<glob pattern=\"%1\"/>").arg(glob))) << glob;
    // Exactly five, so no glob beyond those listed was written.
    EXPECT_EQ(package.count("<glob "), 5);

    // Built from the text functions, not read from disk, so the comparison below also ties the
    // files to those functions.
    const QByteArray first = DesktopEntryText(program) + MimePackageText();
    QFile::remove(DesktopEntryPath(home.path()));
    ASSERT_TRUE(WriteFileAssociations(home.path(), program));
    // The open handle still refers to the removed file, so it must be reopened to read the new
    // one.
    desktop.close();
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    mime.close();
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    EXPECT_EQ(desktop.readAll() + mime.readAll(), first);
}

// The MIME database is rebuilt only when the program's MIME package was
// written: a start that finds both files as they should be asks for nothing.
TEST(FileAssociations, TheMimeDatabaseIsRefreshedOnlyWhenThePackageIsWritten)
{
    QTemporaryDir home;
    QStringList refreshed;
    const auto refresh = [&refreshed](const QString &mimeDir) { refreshed << mimeDir; };
    const QString program = "/usr/bin/Plakato8";
    ASSERT_TRUE(WriteFileAssociations(home.path(), program, refresh));
    EXPECT_EQ(refreshed, QStringList{home.path() + "/mime"});
    ASSERT_TRUE(WriteFileAssociations(home.path(), program, refresh));
    EXPECT_EQ(refreshed.size(), 1);
    // A moved program changes only the desktop entry.
    ASSERT_TRUE(WriteFileAssociations(home.path(), "/opt/p8/Plakato8", refresh));
    EXPECT_EQ(refreshed.size(), 1);
    ASSERT_TRUE(QFile::remove(MimePackagePath(home.path())));
    // The desktop entry changes here too, but it is the missing package that brings the second
    // refresh.
    ASSERT_TRUE(WriteFileAssociations(home.path(), program, refresh));
    EXPECT_EQ(refreshed.size(), 2);
}

TEST(FileAssociations, ExecQuotesCharactersTheDesktopReservesInAPath)
{
    // The Exec value is escaped twice. Quoting puts a backslash before $ and the double quote,
    // then the desktop file's string rules double that backslash. A percent sign starts a field
    // code, so a literal one is written twice.
    const QString entry = QString::fromUtf8(DesktopEntryText("/home/a$b/100%/x\"y"));
    EXPECT_TRUE(entry.contains("\nExec=\"/home/a\\\\$b/100%%/x\\\\\"y\" %f\n")) << entry.toStdString();
}

TEST(FileAssociations, AnUnwritableFolderFailsQuietly)
{
    // Folders cannot be created under /proc even by root, so this fails whoever runs the test.
    EXPECT_FALSE(WriteFileAssociations("/proc/no-such-place", "/usr/bin/Plakato8"));
    EXPECT_FALSE(WriteFileAssociations("", "/usr/bin/Plakato8"));
}

TEST(KillProcess, LeavesAnotherUsersProgramAlone)
{
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    if (::getuid() != 0 || setpriv.isEmpty())
        GTEST_SKIP() << "needs to start a program as another user";
    QTemporaryDir dir;
    const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    // QTemporaryDir makes its folder private to the owner; without these bits the other user could
    // not reach the program.
    QFile::setPermissions(dir.path(), everyone);
    const QString program = CopyOfSleep(dir, "Plakato8_Launcher");
    QFile::setPermissions(program, everyone);
    QProcess other;
    other.start(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", program, "60"});
    ASSERT_TRUE(other.waitForStarted(5000));
    // setpriv replaces itself with the program under the same pid. Until that happens the process
    // has another executable, and the lookup would miss it for the wrong reason.
    QThread::msleep(300);
    ASSERT_EQ(other.state(), QProcess::Running);
    // The test runs as root here, which may normally signal other users' processes, so the refusal
    // does not rest on the kernel's permission check.
    EXPECT_EQ(GetPIDfromExeName(program), -1);
    EXPECT_FALSE(KillProcess(program));
    EXPECT_EQ(other.state(), QProcess::Running);
    other.kill();
    other.waitForFinished(5000);
}
