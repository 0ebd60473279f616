/*
 * Finds a process of the current user through its /proc exe link and ends it with signals. A name
 * is resolved into a TWantedExecutable, which is matched against one pid or against the candidates
 * in /proc. KillProcess hands the pid it finds to EndProcess, which sends SIGTERM, polls
 * ProcessGone and turns to SIGKILL when the grace time runs out. The -1 of a failed search ends at
 * EndProcess's first check.
 */
#include "Processes.h"

#include "PathJoin.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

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
        // The name in parentheses may itself hold spaces and ')', so the state is counted from the
        // last one: in "7 (a) b) S 1" it is 'S', two characters on.
        const int close = line.lastIndexOf(')');
        if (close >= 0 && close + 2 < line.size())
            state = line[close + 2];
    }
    // A zombie whose parent has not reaped it still answers signal 0, so it is counted as gone
    // here.
    return state == 'Z' || state == 'X';
}

// What a process's executable is compared with: the resolved file for a name
// with a folder (the link target is the resolved path), else the bare name.
struct TWantedExecutable {
    explicit TWantedExecutable(const QString &name) : wholePath(name.contains('/'))
    {
        QString wanted = name;
        if (wholePath) {
            const QFileInfo info(name);
            // A file no longer on disk has no canonical path; the absolute one can still match a
            // running copy's link.
            wanted = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
        }
        encoded = QFile::encodeName(wanted);
    }
    // linkName is the process's "exe" entry relative to dirFd.
    bool MatchedBy(int dirFd, const char *linkName) const
    {
        char target[PATH_MAX];
        const ssize_t n = ::readlinkat(dirFd, linkName, target, sizeof target);
        // readlinkat cuts a long target without an error, so a full buffer counts as no match.
        if (n <= 0 || n == static_cast<ssize_t>(sizeof target))
            return false;
        QByteArray exe(target, static_cast<int>(n));
        // Linux adds these ten characters once the running file is unlinked.
        if (exe.endsWith(" (deleted)"))
            exe.chop(10);
        return (wholePath ? exe : exe.mid(exe.lastIndexOf('/') + 1)) == encoded;
    }
    bool wholePath;
    QByteArray encoded;
};

} // namespace

pid_t GetPIDfromExeName(const QString &name)
{
    if (name.isEmpty())
        return -1;
    const TWantedExecutable wanted(name);
    const pid_t self = ::getpid();
    const uid_t uid = ::getuid();
    // Read straight from /proc, without sorting or decoding the names of
    // processes that are not the user's.
    const std::unique_ptr<DIR, int (*)(DIR *)> proc(::opendir("/proc"), ::closedir);
    if (!proc)
        return -1;
    const int procFd = ::dirfd(proc.get());
    while (const dirent *entry = ::readdir(proc.get())) {
        char *end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (*end != '\0' || end == entry->d_name || pid <= 0 || pid == self)
            continue;
        struct stat st {};
        if (::fstatat(procFd, entry->d_name, &st, 0) != 0 || st.st_uid != uid)
            continue;
        const std::string link = std::string(entry->d_name) + "/exe";
        if (wanted.MatchedBy(procFd, link.c_str()))
            return static_cast<pid_t>(pid);
    }
    return -1;
}

bool ProcessRunsExecutable(pid_t pid, const QString &name)
{
    if (pid <= 0 || pid == ::getpid() || name.isEmpty())
        return false;
    const std::string dir = "/proc/" + std::to_string(pid);
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || st.st_uid != ::getuid())
        return false;
    return TWantedExecutable(name).MatchedBy(AT_FDCWD, (dir + "/exe").c_str());
}

bool KillProcess(const QString &name, int graceMs)
{
    return EndProcess(GetPIDfromExeName(name), graceMs);
}

bool EndProcess(pid_t pid, int graceMs)
{
    // kill takes 0 and negative pids as groups, and -1 as every process it may signal.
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
    // Up to 50 waits of 20 ms give the kill about a second to show.
    for (int i = 0; i < 50; ++i) {
        if (ProcessGone(pid))
            return true;
        QThread::msleep(20);
    }
    return false;
}
