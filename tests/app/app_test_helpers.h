#pragma once
// Every app test runs with a home folder of its own, so the settings store,
// the documents folder and the desktop files land in a temporary place and
// parallel test processes never share them.
#include <QByteArray>
#include <QTemporaryDir>

class ScopedTestHome {
public:
    ScopedTestHome() : m_old(qgetenv("HOME")) { qputenv("HOME", m_dir.path().toUtf8()); }
    ~ScopedTestHome() { qputenv("HOME", m_old); }
    ScopedTestHome(const ScopedTestHome &) = delete;
    ScopedTestHome &operator=(const ScopedTestHome &) = delete;
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};
