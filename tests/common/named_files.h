#pragma once
// Names that are no regular file a reader could finish, made in a test's
// temporary folder: a FIFO, a link to /dev/zero, a folder, a sparse file of
// any size; and a guard that ends a reader's wait on a FIFO.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

// What every road says of a name that is no regular file.
inline const QString kNotARegularFile = QStringLiteral("일반 파일이 아니어서 열 수 없습니다.");

enum class NamedKind {
    Regular,
    LinkToRegular,
    Fifo,
    LinkToDevZero,
    Folder,
    Socket,          // a UNIX socket bound at the name: it cannot even be opened
    LinkToProcMem,   // /proc/self/mem: "regular", and fails where it is read
    LinkToPagemap,   // /proc/self/pagemap: "regular" of size 0, zeros for ever
};

// Makes a name of the kind at path (a regular file, or the one a link names,
// holds bytes); false when the system would not.
inline bool MakeNamed(NamedKind kind, const QString &path, const QByteArray &bytes = "Lumitra layer")
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case NamedKind::Regular: {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    case NamedKind::LinkToRegular:
        return MakeNamed(NamedKind::Regular, path + QStringLiteral(".target"), bytes)
               && QFile::link(path + QStringLiteral(".target"), path);
    case NamedKind::Fifo:
        return ::mkfifo(name.constData(), 0600) == 0;
    case NamedKind::LinkToDevZero:
        return ::symlink("/dev/zero", name.constData()) == 0;
    case NamedKind::Folder:
        return QDir().mkpath(path);
    case NamedKind::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (name.size() >= static_cast<qsizetype>(sizeof address.sun_path))
            return false;
        std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        if (fd >= 0)
            ::close(fd);
        return bound;
    }
    case NamedKind::LinkToProcMem:
        return ::symlink("/proc/self/mem", name.constData()) == 0;
    case NamedKind::LinkToPagemap:
        return ::symlink("/proc/self/pagemap", name.constData()) == 0;
    }
    return false;
}

// A file of size bytes that starts with head and holds nothing on the disk
// past it.
inline bool MakeSparse(const QString &path, const QByteArray &head, qint64 size)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(head) == head.size() && f.resize(size);
}

// Should a reader wait on a FIFO after all, a writer comes and goes after a
// while: the wait ends in a failed case instead of a suite that never ends.
class FifoWaitEnder {
public:
    // wait: how long a reader may take before it counts as waiting; a road
    // the user is told to expect at once is given two seconds.
    explicit FifoWaitEnder(const QString &path, std::chrono::milliseconds wait = std::chrono::seconds(5))
        : m_path(QFile::encodeName(path)), m_wait(wait), m_thread([this] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (m_done.wait_for(lock, m_wait, [this] { return m_finished; }))
                  return;
              // Every wait from then on is ended too, however many the reader
              // starts, until the guard goes.
              // Only a FIFO is waited on: its writer opens when a reader
              // holds it open, and never else. Any other file a reader is
              // still at is slow, not waiting, and the time says nothing.
              do {
                  struct stat st {};
                  if (::stat(m_path.constData(), &st) != 0 || !S_ISFIFO(st.st_mode))
                      continue;
                  const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (fd >= 0) {
                      m_ended = true;
                      ::close(fd);
                  }
              } while (!m_done.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_finished; }));
          })
    {
    }
    ~FifoWaitEnder()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }
    FifoWaitEnder(const FifoWaitEnder &) = delete;
    FifoWaitEnder &operator=(const FifoWaitEnder &) = delete;

    // Whether a reader was found waiting and its wait had to be ended: a road
    // whose outcome looks the same either way is still caught waiting.
    bool Ended()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_ended;
    }

private:
    QByteArray m_path;
    std::chrono::milliseconds m_wait;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    bool m_ended = false;
    std::thread m_thread;
};

} // namespace testsupport
