#pragma once
// The seam through which the update run finds, ends and starts other
// programs, so that tests can watch it.
#include <QString>
#include <QStringList>

class TProcessOps {
public:
    virtual ~TProcessOps() = default;
    // The id of a process of this user (never this one) whose executable is
    // name (a bare file name, or a path for one installed copy); -1 when none.
    virtual qint64 FindProcess(const QString &name);
    // Asks every such process to close (SIGTERM), waits up to graceMs for
    // each, then ends it (SIGKILL). True when none runs any more.
    virtual bool EndProcess(const QString &name, int graceMs);
    // Starts program with arguments, detached; false when it could not start.
    virtual bool StartProgram(const QString &program, const QStringList &arguments);
};
