#pragma once
// One running copy per user: a lock file named after the program in the
// runtime folder. A lock left by a process that died is taken over.
#include <QLockFile>
#include <QString>
#include <memory>
#include <sys/types.h>

// The process holding the lock named name in this session's runtime folder;
// -1 when none holds it (no lock file, or one left by a process that died).
pid_t SingleInstanceHolder(const QString &name);

class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const QString &name);
    ~SingleInstanceLock();
    // True when this process now holds the lock.
    bool TryAcquire();
    void Release();
    QString LockPath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};
