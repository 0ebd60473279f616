#include "Processes.h"

#include "PathJoin.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The executable of a process; empty when it cannot be read.
QString ExecutablePath(const QString &procDir)
{
    QString target = QFileInfo(JoinPath(procDir, QStringLiteral("exe"))).symLinkTarget();
    if (target.isEmpty())
        return {};
    const QString deleted = QStringLiteral(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

bool ProcessGone(pid_t pid)
{
    // A child of ours stays a zombie until reaped; reap it if it is one.
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid)
        return true;
    if (::kill(pid, 0) != 0)
        return true;
    char state = 0;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        const int close = line.lastIndexOf(')');
        if (close >= 0 && close + 2 < line.size())
            state = line[close + 2];
    }
    return state == 'Z' || state == 'X';
}

} // namespace

pid_t GetPIDfromExeName(const QString &name)
{
    if (name.isEmpty())
        return -1;
    // A name with a folder picks one installed copy: the link target is the
    // resolved path, so the name is resolved too.
    const bool wholePath = name.contains('/');
    QString wanted = name;
    if (wholePath) {
        const QFileInfo info(name);
        wanted = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    }
    const pid_t self = ::getpid();
    const uid_t uid = ::getuid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool ok = false;
        const pid_t pid = static_cast<pid_t>(entry.toInt(&ok));
        if (!ok || pid <= 0 || pid == self)
            continue;
        const QString dir = QStringLiteral("/proc/") + entry;
        struct stat st {};
        if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || st.st_uid != uid)
            continue;
        const QString exe = ExecutablePath(dir);
        if (!exe.isEmpty() && (wholePath ? exe : QFileInfo(exe).fileName()) == wanted)
            return pid;
    }
    return -1;
}

bool KillProcess(const QString &name, int graceMs)
{
    const pid_t pid = GetPIDfromExeName(name);
    if (pid <= 0)
        return false;
    if (::kill(pid, SIGTERM) != 0)
        return false;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < graceMs) {
        if (ProcessGone(pid))
            return true;
        QThread::msleep(20);
    }
    ::kill(pid, SIGKILL);
    for (int i = 0; i < 50; ++i) {
        if (ProcessGone(pid))
            return true;
        QThread::msleep(20);
    }
    return false;
}
