#pragma once
// Whether anything opened a name, told by the kernel rather than by a
// thread that happens to look at the right moment: each open queues an
// event as it happens, so a reader that opens a FIFO without waiting and
// closes it again at once is still seen, however busy the machine is.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace testsupport {

class OpenWatch {
public:
    // Watches the file path names (a link is followed to what it names)
    // from now on.
    explicit OpenWatch(const QString &path) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            m_watching = ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN) >= 0;
    }
    ~OpenWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenWatch(const OpenWatch &) = delete;
    OpenWatch &operator=(const OpenWatch &) = delete;

    // Whether the watch could be set up at all.
    bool Watching() const { return m_watching; }

    // Whether the file was opened since the watch began, by anyone.
    bool Opened()
    {
        alignas(inotify_event) char events[4096];
        ssize_t n = 0;
        do
            n = ::read(m_fd, events, sizeof events);
        while (n < 0 && errno == EINTR);
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(events + at);
            m_opened = m_opened || (event->mask & IN_OPEN) != 0;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        return m_opened;
    }

private:
    int m_fd = -1;
    bool m_watching = false;
    bool m_opened = false;
};

// Whether a writer could open the FIFO at path now without waiting: only
// while some reader holds it open.
inline bool FifoHasAReader(const QString &path, int *why = nullptr)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (why)
        *why = fd >= 0 ? 0 : errno;
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace testsupport
