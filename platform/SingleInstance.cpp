/*
 * Lets one process at a time hold a lock file named after the program. The query reads the owner
 * recorded in the file without locking, the class takes and drops the lock, and both get the path
 * from one helper so that they meet at the same file.
 */
#include "SingleInstance.h"

#include "PathJoin.h"

#include <QDir>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <csignal>

namespace {

QString LockPathOf(const QString &name)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    return JoinPath(dir, name + QStringLiteral(".lock"));
}

} // namespace

pid_t SingleInstanceHolder(const QString &name)
{
    QLockFile lock(LockPathOf(name));
    qint64 pid = 0;
    QString hostName, appName;
    // A pid means nothing on another machine, so a lock from a different host counts as unheld.
    if (!lock.getLockInfo(&pid, &hostName, &appName) || pid <= 0 || hostName != QSysInfo::machineHostName())
        return -1;
    // A lock left by a process that died names no running process.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)
        return -1;
    return static_cast<pid_t>(pid);
}

SingleInstanceLock::SingleInstanceLock(const QString &name)
{
    m_path = LockPathOf(name);
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(0); // only a dead owner makes a lock stale
}

SingleInstanceLock::~SingleInstanceLock()
{
    Release();
}

bool SingleInstanceLock::TryAcquire()
{
    // Once the lock is held, a further call skips tryLock.
    if (!m_held)
        m_held = m_lock->tryLock(0);
    return m_held;
}

void SingleInstanceLock::Release()
{
    if (m_held) {
        m_lock->unlock();
        m_held = false;
    }
}
