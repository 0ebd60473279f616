#pragma once
// Finding and ending another program of this user by its executable name.
#include <QString>
#include <sys/types.h>

// The first process of the current user, other than this one, whose
// executable file is named exactly `name`, or, when `name` has a folder, whose
// executable is exactly that file; -1 when there is none.
pid_t GetPIDfromExeName(const QString &name);

// Whether process pid of the current user runs the executable `name`, as
// GetPIDfromExeName compares it.
bool ProcessRunsExecutable(pid_t pid, const QString &name);

// Asks process pid to end (SIGTERM) and, when it is still there after
// `graceMs`, ends it (SIGKILL). True when it has gone.
bool EndProcess(pid_t pid, int graceMs = 2000);

// Asks that process to end (SIGTERM) and, when it is still there after
// `graceMs`, ends it (SIGKILL). True when a process was found and has gone.
bool KillProcess(const QString &name, int graceMs = 2000);
