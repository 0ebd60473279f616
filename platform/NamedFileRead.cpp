#include "NamedFileRead.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString FileRefusalText(TNamedFileRefusal refusal, qint64 maxBytes)
{
    switch (refusal) {
    case TNamedFileRefusal::NotAFile:
        return QStringLiteral("일반 파일이 아니어서 열 수 없습니다.");
    case TNamedFileRefusal::TooLarge:
        return QStringLiteral("파일이 %1MB를 넘어 열 수 없습니다.").arg(maxBytes >> 20);
    default:
        return QString::fromLocal8Bit(std::strerror(errno));
    }
}

// The first limit bytes of fileName, under the rule of ReadNamedFile.
bool ReadBounded(const QString &fileName, qint64 limit, qint64 maxBytes, QByteArray &bytes, QString &error,
                 TNamedFileRefusal *refusal)
{
    bytes.clear();
    const auto refuse = [&](TNamedFileRefusal r) {
        error = FileRefusalText(r, maxBytes);
        if (refusal)
            *refusal = r;
        return false;
    };
    if (refusal)
        *refusal = TNamedFileRefusal::None;
    // Without waiting: a FIFO opened for reading would wait for a writer for
    // good. What was opened is checked, never the name, which may be another
    // file by the time it is read.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return refuse(TNamedFileRefusal::CannotOpen);
    struct stat st {};
    TNamedFileRefusal why = TNamedFileRefusal::None;
    if (::fstat(fd, &st) != 0)
        why = TNamedFileRefusal::CannotOpen;
    // A device, a FIFO, a socket or a folder has no end a file could have.
    else if (!S_ISREG(st.st_mode))
        why = TNamedFileRefusal::NotAFile;
    else if (st.st_size > maxBytes)
        why = TNamedFileRefusal::TooLarge;
    if (why != TNamedFileRefusal::None) {
        refuse(why);
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // A file that grows while it is read is still held to the bound.
    const qint64 want = std::min(limit, maxBytes + 1);
    bytes.reserve(static_cast<qsizetype>(std::min<qint64>(st.st_size, want)));
    char chunk[65536];
    while (bytes.size() < want) {
        const ssize_t n = ::read(fd, chunk, static_cast<size_t>(std::min<qint64>(sizeof chunk, want - bytes.size())));
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            refuse(TNamedFileRefusal::ReadFailed);
            ::close(fd);
            bytes.clear();
            return false;
        }
        bytes.append(chunk, static_cast<qsizetype>(n));
    }
    ::close(fd);
    if (bytes.size() > maxBytes) {
        bytes.clear();
        return refuse(TNamedFileRefusal::TooLarge);
    }
    return true;
}

} // namespace

bool ReadNamedFile(const QString &fileName, qint64 maxBytes, QByteArray &bytes, QString &error,
                 TNamedFileRefusal *refusal)
{
    // Files are read dozens of times a document: straight from the system,
    // in as few calls as the size allows.
    return ReadBounded(fileName, maxBytes + 1, maxBytes, bytes, error, refusal);
}

bool ReadNamedFileHead(const QString &fileName, qint64 count, qint64 maxBytes, QByteArray &bytes, QString &error,
                       TNamedFileRefusal *refusal)
{
    return ReadBounded(fileName, count, maxBytes, bytes, error, refusal);
}
