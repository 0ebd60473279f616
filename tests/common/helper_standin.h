#pragma once
// Points the helper program's path at a shell script for the life of the
// object, so tests can make the helper crash, hang or die midway.
#include "UntrustedHelper.h"
#include "UntrustedWait.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace testsupport {

// How many of the processes whose ids name the folders in folder still run
// (a zombie is ended).
inline int LiveProcessesNamedIn(const QString &folder)
{
    int live = 0;
    for (const QString &pid : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray text = stat.readAll();
            const qsizetype close = text.lastIndexOf(')');
            if (close > 0 && text.size() > close + 2 && text.at(close + 2) != 'Z')
                ++live;
        }
    }
    return live;
}

class HelperStandIn {
public:
    HelperStandIn(const QTemporaryDir &dir, const QByteArray &script)
    {
        const QString path = dir.filePath(QStringLiteral("stand-in.sh"));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write("#!/bin/sh\n" + script);
        f.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_old = qgetenv("PLAKATO8_HELPER");
        qputenv("PLAKATO8_HELPER", QFile::encodeName(path));
    }
    ~HelperStandIn()
    {
        if (m_old.isEmpty())
            qunsetenv("PLAKATO8_HELPER");
        else
            qputenv("PLAKATO8_HELPER", m_old);
    }
    HelperStandIn(const HelperStandIn &) = delete;
    HelperStandIn &operator=(const HelperStandIn &) = delete;

    // A script that runs the real helper but cuts the rows short after some
    // bytes, then does what `then` says (kill -KILL $$, exec sleep 600, ...).
    static QByteArray CutRows(const QByteArray &realHelper, const QByteArray &then)
    {
        return "if [ \"$1\" = rows ]; then \"" + realHelper + "\" \"$@\" | head -c 300; " + then + "; fi\nexec \"" +
               realHelper + "\" \"$@\"\n";
    }

private:
    QByteArray m_old;
};

// A helper that leaves a folder for each of its runs (it may write no file)
// and then does what `then` says; without it, it is the real helper.
class CountedHelper {
public:
    explicit CountedHelper(const QByteArray &then = {})
    {
        QDir().mkpath(RunsFolder());
        const QByteArray rest = then.isEmpty() ? "exec \"" + QFile::encodeName(UntrustedHelperPath()) + "\" \"$@\"\n" : then;
        m_standIn = std::make_unique<HelperStandIn>(m_dir, "mkdir \"" + QFile::encodeName(RunsFolder()) + "/$$\"\n" + rest);
    }
    int Runs() const { return QDir(RunsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); }
    // Of those runs, the ones still going.
    int Live() const { return LiveProcessesNamedIn(RunsFolder()); }

private:
    QString RunsFolder() const { return m_dir.filePath(QStringLiteral("runs")); }
    QTemporaryDir m_dir;
    std::unique_ptr<HelperStandIn> m_standIn;
};

// A waiter that stops the first run it waits for, once the helper has begun
// it (and every later run it is asked about).
class StopFirstRun : public TUntrustedWaiter {
public:
    explicit StopFirstRun(const CountedHelper &helper) : m_helper(helper) {}
    void Begin() override {}
    void End() override {}
    bool Continue() override
    {
        QElapsedTimer clock;
        clock.start();
        while (m_helper.Runs() == 0 && clock.elapsed() < 20000)
            QThread::msleep(5);
        return false;
    }

private:
    const CountedHelper &m_helper;
};

} // namespace testsupport
