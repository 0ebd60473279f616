#include "ProcessControl.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The executable of a process: the target of /proc/<pid>/exe, without the
// " (deleted)" mark a replaced executable carries; for a process whose link
// cannot be read, the first word of its command line.
QString ExePathOf(const QString &pidDir)
{
    QString target = QFile::symLinkTarget(pidDir + QStringLiteral("/exe"));
    if (target.endsWith(QLatin1String(" (deleted)")))
        target.chop(10);
    if (!target.isEmpty())
        return target;
    QFile cmdline(pidDir + QStringLiteral("/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return {};
    return QFile::decodeName(cmdline.readAll().split('\0').value(0));
}

QList<qint64> FindAll(const QString &name)
{
    // A name with a folder matches that one executable, a bare name any
    // executable of exactly that file name.
    const bool fullPath = name.contains('/');
    QString wanted = name;
    if (fullPath) {
        const QFileInfo info(name);
        wanted = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    }
    QList<qint64> found;
    if (name.isEmpty())
        return found;
    const qint64 self = ::getpid();
    const uid_t uid = ::getuid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok || pid == self)
            continue;
        const QString dir = QStringLiteral("/proc/") + entry;
        struct stat st {};
        if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || st.st_uid != uid)
            continue;
        // A zombie has ended already and only waits for its parent.
        QFile stat(dir + QStringLiteral("/stat"));
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray text = stat.readAll();
            const int close = text.lastIndexOf(')');
            if (close > 0 && text.mid(close + 2, 1) == "Z")
                continue;
        }
        const QString exe = ExePathOf(dir);
        if ((fullPath ? QFileInfo(exe).absoluteFilePath() : QFileInfo(exe).fileName()) == wanted)
            found.append(pid);
    }
    return found;
}

} // namespace

QList<qint64> FindProcessesByExeName(const QString &name)
{
    return FindAll(name);
}

qint64 FindProcessByExeName(const QString &name)
{
    const QList<qint64> all = FindAll(name);
    return all.isEmpty() ? -1 : all.first();
}

qint64 TProcessOps::FindProcess(const QString &name)
{
    return FindProcessByExeName(name);
}

bool TProcessOps::EndProcess(const QString &name, int graceMs)
{
    QList<qint64> running = FindAll(name);
    if (running.isEmpty())
        return true;
    for (const qint64 pid : running)
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    const QDeadlineTimer deadline(graceMs);
    while (!deadline.hasExpired()) {
        if (FindAll(name).isEmpty())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
    }
    for (const qint64 pid : FindAll(name))
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    const QDeadlineTimer killed(2000);
    while (!killed.hasExpired()) {
        if (FindAll(name).isEmpty())
            return true;
        QThread::msleep(20);
    }
    return FindAll(name).isEmpty();
}

bool TProcessOps::StartProgram(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}
