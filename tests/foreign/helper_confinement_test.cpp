// The helper program confines itself before a reader sees the file: asked to
// try what a reader turned hostile would, it can read the file it was given
// and nothing else of the user's, change no file, open no socket and start
// no program. The test says which confinement the kernel gave.
#include <gtest/gtest.h>

#include "UntrustedHelper.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <iostream>
#include <unistd.h>

namespace {

void Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(HelperConfinement, ReadsOnlyTheGivenFileAndReachesNothingElse)
{
    QTemporaryDir dir;
    const QString given = dir.filePath("given.csv");
    const QString other = dir.filePath("other.txt");
    Write(given, "a,b\n1,2\n");
    Write(other, "the user's letter");
    QByteArray out;
    const TUntrustedRun run = RunUntrustedHelper({"confinement", given, other}, {}, [&out](const QByteArray &b) {
        out += b;
        return true;
    });
    ASSERT_TRUE(run.Clean) << run.Why.toStdString();
    QMap<QString, QString> tried;
    QString inForce;
    for (const QString &line : QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts)) {
        const QString what = line.section(": ", 0, 0), result = line.section(": ", 1);
        if (what == "in force")
            inForce = result;
        else
            tried[what] = result;
    }
    RecordProperty("confinement", inForce.toStdString());
    std::cout << "[ confinement in force: " << inForce.toStdString() << " ]" << std::endl;
    const bool landlock = inForce.contains("landlock"), seccomp = inForce.contains("seccomp");
    if (!landlock && !seccomp)
        GTEST_SKIP() << "the kernel offers neither Landlock nor seccomp: only the resource limits hold";

    EXPECT_EQ(tried.value("read given"), "allowed");
    // Reading by path is only Landlock's to refuse.
    if (landlock) {
        EXPECT_EQ(tried.value("read other"), "denied");
    }
    for (const char *what : {"write given", "create beside", "remove given", "rename other", "inet socket",
                             "inet6 socket", "unix socket", "run a program", "signal the parent"})
        EXPECT_EQ(tried.value(what), "denied") << what;
    EXPECT_EQ(tried.size(), 11) << out.toStdString();
    // And nothing of the user's changed.
    EXPECT_EQ(Read(given), "a,b\n1,2\n");
    EXPECT_EQ(Read(other), "the user's letter");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"given.csv", "other.txt"}));
}

// Its diagnostics reach us through a pipe of its own, whatever our error
// output is, and the last of them come with the failure.
TEST(HelperConfinement, DiagnosticsComeThroughTheirOwnPipe)
{
    QTemporaryDir dir;
    const QString stderrFile = dir.filePath("stderr.txt");
    // Our error output a file, as when the program is started with 2>file.
    const int saved = dup(STDERR_FILENO);
    {
        QFile f(stderrFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        dup2(f.handle(), STDERR_FILENO);
    }
    const QString script = dir.filePath("noisy.sh");
    Write(script, "#!/bin/sh\necho first words >&2\ni=0\nwhile [ $i -lt 3000 ]; do echo noise $i >&2; i=$((i+1)); done\n"
                  "echo the last words >&2\nexit 3\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray old = qgetenv("PLAKATO8_HELPER");
    qputenv("PLAKATO8_HELPER", QFile::encodeName(script));
    const TUntrustedRun run = RunUntrustedHelper({}, {}, [](const QByteArray &) { return true; });
    if (old.isEmpty())
        qunsetenv("PLAKATO8_HELPER");
    else
        qputenv("PLAKATO8_HELPER", old);
    dup2(saved, STDERR_FILENO);
    close(saved);

    EXPECT_FALSE(run.Clean);
    EXPECT_EQ(run.ExitCode, 3);
    EXPECT_TRUE(run.Diagnostics.endsWith("noise 2999\nthe last words")) << run.Diagnostics.toStdString();
    EXPECT_FALSE(run.Diagnostics.contains("first words"));
    EXPECT_LE(run.Diagnostics.count('\n'), 12);
    EXPECT_TRUE(run.Why.contains("the last words")) << run.Why.toStdString();
    // None of it went to the file we stand in for.
    EXPECT_FALSE(Read(stderrFile).contains("words"));
}
