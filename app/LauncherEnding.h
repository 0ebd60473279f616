#pragma once
// The program reads and writes nothing the launcher shares while a launcher
// of this session runs from beside it: the window ends such a launcher before
// it reads any setting.
#include <QString>

// Returns once the launcher at launcherPath, started in this login session, has
// ended (or at once when none runs). A launcher of another session runs on.
void EndRunningLauncher(const QString &launcherPath);
