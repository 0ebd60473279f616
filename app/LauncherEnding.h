#pragma once
// The program reads and writes nothing the launcher shares while a launcher
// of this session runs from beside it: such a launcher is ended first. The
// start looks for it on a thread of its own while the application is set up;
// the window's creation waits for that, or ends the launcher itself when
// nothing began it (a window made without the start, as the tests do).
#include <QString>
#include <memory>

class TLauncherEnding {
public:
    // The launcher beside this program, found before the application exists.
    TLauncherEnding();
    explicit TLauncherEnding(const QString &launcherPath);
    ~TLauncherEnding();
    TLauncherEnding(const TLauncherEnding &) = delete;
    TLauncherEnding &operator=(const TLauncherEnding &) = delete;

    // Returns once the launcher at launcherPath is ended (or none ran): the
    // first call waits for the ending begun for that path; any other call
    // looks for the launcher itself.
    static void EndRunningLauncher(const QString &launcherPath);

    struct TWork;

private:
    std::unique_ptr<TWork> m_work;
};
