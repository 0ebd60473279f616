// The pair of sockets that carries a termination signal to the event loop is
// the program's alone: no program it starts (the helper, a browser) holds it.
#include "TerminationSignals.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <fcntl.h>

TEST(TerminationSignals, NoProgramStartedHoldsTheSignalSockets)
{
    OnTerminationSignals([] {});
    int sockets = 0;
    for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
        if (!fd.symLinkTarget().contains(QLatin1String("socket:")))
            continue;
        ++sockets;
        const int flags = fcntl(fd.fileName().toInt(), F_GETFD);
        EXPECT_TRUE(flags >= 0 && (flags & FD_CLOEXEC) != 0) << fd.fileName().toStdString();
    }
    EXPECT_GE(sockets, 2);
    QProcess child;
    child.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("ls -l /proc/$$/fd")});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_FALSE(child.readAllStandardOutput().contains("socket:"));
    OnTerminationSignals(nullptr);
}
