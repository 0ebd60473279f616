#include "NamedFileRead.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <new>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace {

thread_local qint64 t_bytesRead = 0;

QString SystemWord(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The system's own files (/proc, /sys and their kin) call themselves regular
// but have no content a size tells: /proc/self/mem fails where it is read,
// /proc/self/pagemap gives zeros for ever. None is a file anyone names as a
// design, a picture or a data file.
bool OnPseudoFileSystem(int fd)
{
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case EFIVARFS_MAGIC:
    case PSTOREFS_MAGIC:
        return true;
    default:
        return false;
    }
}

} // namespace

qint64 NamedFileBytesRead()
{
    return t_bytesRead;
}

QString NamedFileRefusalText(TNamedFileRefusal refusal, qint64 maxBytes, const QString &error)
{
    switch (refusal) {
    case TNamedFileRefusal::NotAFile:
        return QStringLiteral("일반 파일이 아니어서 열 수 없습니다.");
    case TNamedFileRefusal::TooLarge:
        return QStringLiteral("파일이 %1MB를 넘어 열 수 없습니다.").arg(maxBytes >> 20);
    case TNamedFileRefusal::Changed:
        return QStringLiteral("파일이 읽는 동안 바뀌어 열 수 없습니다.");
    default:
        return error;
    }
}

TNamedFile::TNamedFile(const QString &fileName, qint64 maxBytes) : FMaxBytes(maxBytes)
{
    const QByteArray name = QFile::encodeName(fileName);
    // What the name is, before anything opens it: a FIFO, a device, a socket
    // or a folder is refused without being opened at all. Even an open that
    // does not wait is seen by a FIFO's writer, and opening a device may do
    // something by itself. A link is followed, as the open below follows it;
    // a name that cannot be looked at is left to the open to say why.
    struct stat named {};
    if (::lstat(name.constData(), &named) == 0
        && (!S_ISLNK(named.st_mode) || ::stat(name.constData(), &named) == 0) && !S_ISREG(named.st_mode)) {
        Refuse(TNamedFileRefusal::NotAFile);
        return;
    }
    // Without waiting: the name may have become a FIFO since it was looked
    // at, and a FIFO opened for reading would wait for a writer for good.
    // What was opened is checked again, never the name, which may be
    // another file by the time it is read.
    FFd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (FFd < 0) {
        const int why = errno;
        // A socket cannot be opened at all; it is still no file, not a
        // missing one.
        struct stat st {};
        if (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode))
            Refuse(TNamedFileRefusal::NotAFile);
        else
            Refuse(TNamedFileRefusal::CannotOpen, SystemWord(why));
        return;
    }
    struct stat st {};
    if (::fstat(FFd, &st) != 0)
        Refuse(TNamedFileRefusal::CannotOpen, SystemWord(errno));
    // A device, a FIFO, a socket or a folder has no end a file could have.
    else if (!S_ISREG(st.st_mode) || OnPseudoFileSystem(FFd))
        Refuse(TNamedFileRefusal::NotAFile);
    else if (st.st_size > maxBytes)
        Refuse(TNamedFileRefusal::TooLarge);
    if (FRefusal != TNamedFileRefusal::None) {
        ::close(FFd);
        FFd = -1;
        return;
    }
    FSize = st.st_size;
    ::fcntl(FFd, F_SETFL, ::fcntl(FFd, F_GETFL) & ~O_NONBLOCK);
}

TNamedFile::~TNamedFile()
{
    if (FFd >= 0)
        ::close(FFd);
}

bool TNamedFile::Refuse(TNamedFileRefusal refusal, const QString &systemWord)
{
    FRefusal = refusal;
    FError = NamedFileRefusalText(refusal, FMaxBytes, systemWord);
    return false;
}

bool TNamedFile::ReadAt(qint64 offset, qint64 count, QByteArray &bytes)
{
    bytes.clear();
    if (FFd < 0)
        return false;
    count = std::max<qint64>(0, std::min(count, FSize - offset));
    try {
        bytes.resize(static_cast<qsizetype>(count));
    } catch (const std::bad_alloc &) {
        bytes = QByteArray();
        return Refuse(TNamedFileRefusal::ReadFailed, QStringLiteral("메모리가 부족하여 파일을 읽을 수 없습니다."));
    }
    qint64 done = 0;
    while (done < count) {
        const ssize_t n = ::pread(FFd, bytes.data() + done, static_cast<size_t>(std::min<qint64>(count - done, 1 << 30)),
                                  static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int why = errno;
            bytes.clear();
            return Refuse(TNamedFileRefusal::ReadFailed, SystemWord(why));
        }
        if (n == 0) {
            // Shorter than it was when opened.
            bytes.clear();
            return Refuse(TNamedFileRefusal::Changed);
        }
        done += n;
        t_bytesRead += n;
    }
    return true;
}

bool TNamedFile::ReadAll(QByteArray &bytes)
{
    if (!ReadAt(0, FSize, bytes))
        return false;
    if (!SizeUnchanged()) {
        bytes.clear();
        return false;
    }
    return true;
}

bool TNamedFile::SizeUnchanged()
{
    if (FFd < 0)
        return false;
    // One byte past the size it had: a file still growing is no file whose
    // content could be known, and following it would know no bound.
    char extra = 0;
    ssize_t n = 0;
    do
        n = ::pread(FFd, &extra, 1, static_cast<off_t>(FSize));
    while (n < 0 && errno == EINTR);
    if (n != 0)
        return n > 0 ? Refuse(TNamedFileRefusal::Changed) : Refuse(TNamedFileRefusal::ReadFailed, SystemWord(errno));
    return true;
}

namespace {

bool Finish(const TNamedFile &file, bool ok, QString &error, TNamedFileRefusal *refusal)
{
    if (refusal)
        *refusal = ok ? TNamedFileRefusal::None : file.Refusal();
    if (!ok)
        error = file.Error();
    return ok;
}

} // namespace

bool ReadNamedFile(const QString &fileName, qint64 maxBytes, QByteArray &bytes, QString &error,
                   TNamedFileRefusal *refusal)
{
    bytes.clear();
    TNamedFile file(fileName, maxBytes);
    return Finish(file, file.IsOpen() && file.ReadAll(bytes), error, refusal);
}

bool ReadNamedFileHead(const QString &fileName, qint64 count, qint64 maxBytes, QByteArray &bytes, QString &error,
                       TNamedFileRefusal *refusal)
{
    bytes.clear();
    TNamedFile file(fileName, maxBytes);
    return Finish(file, file.IsOpen() && file.ReadAt(0, count, bytes), error, refusal);
}
