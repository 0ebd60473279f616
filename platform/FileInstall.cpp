/*
 * Replaces a set of files in two passes: each source is copied to a flushed ".new" file beside its
 * target, then the copies are renamed into place in item order. A failure in the first pass leaves
 * all targets untouched; one in the second keeps the targets already renamed, and the result tells
 * how far it came.
 */
#include "FileInstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A rename is an entry in the folder, so the folder itself is flushed to make it last through a
// power loss. This is best effort: a failure is not reported.
void SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Copies source to staged with the given mode and flushes it; false with a
// reason when anything fails (the partial file is removed).
bool StageCopy(const QString &source, const QString &staged, unsigned mode, QString &error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        error = source + ": " + in.errorString();
        return false;
    }
    const QByteArray stagedName = QFile::encodeName(staged);
    ::unlink(stagedName.constData());
    // O_EXCL insists on a fresh file, so a leftover of an earlier run has to be unlinked first.
    // The mode stays 0600 until the content is complete.
    const int fd = ::open(stagedName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = staged + ": " + SystemError();
        return false;
    }
    bool ok = true;
    while (ok) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty()) {
            ok = !in.error() || in.atEnd();
            break;
        }
        const char *p = chunk.constData();
        qint64 left = chunk.size();
        while (left > 0) {
            const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                ok = false;
                break;
            }
            // write may take fewer bytes than asked, so the loop goes on with the rest.
            p += n;
            left -= n;
        }
    }
    // fchmod sets the mode exactly, while a mode given to open would be cut by the umask.
    if (ok && ::fchmod(fd, mode) != 0)
        ok = false;
    if (ok && ::fsync(fd) != 0)
        ok = false;
    if (!ok)
        error = staged + ": " + SystemError();
    // A close error is reported only when nothing failed before, so the first reason is kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = staged + ": " + SystemError();
    }
    if (!ok)
        ::unlink(stagedName.constData());
    return ok;
}

} // namespace

unsigned InstallFileMode(const QString &target)
{
    const QString name = QFileInfo(target).fileName();
    if (name == QLatin1String("Plakato8") || name == QLatin1String("Plakato8_Launcher"))
        return 0755;
    struct stat st {};
    // An existing regular target passes on its permission bits; the mask drops the file type.
    if (::stat(QFile::encodeName(target).constData(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    return 0644;
}

FileInstallResult InstallFilesAtomically(const QVector<FileInstallItem> &items,
                                         const std::function<void(int)> &onInstalled)
{
    FileInstallResult result;
    QStringList staged;
    const auto dropStaged = [&](int from) {
        for (int j = from; j < staged.size(); ++j)
            QFile::remove(staged.at(j));
    };
    for (int i = 0; i < items.size(); ++i) {
        const QString stagedName = items.at(i).target + QStringLiteral(".new");
        QString error;
        if (!StageCopy(items.at(i).source, stagedName, InstallFileMode(items.at(i).target), error)) {
            dropStaged(0);
            result.failedItem = i;
            result.error = error;
            return result;
        }
        staged.append(stagedName);
    }
    for (int i = 0; i < items.size(); ++i) {
        const QString &target = items.at(i).target;
        // staged.at(i) belongs to items.at(i), since the first pass appended one name per item.
        if (::rename(QFile::encodeName(staged.at(i)).constData(), QFile::encodeName(target).constData()) != 0) {
            result.failedItem = i;
            result.error = target + ": " + SystemError();
            // Copies before i have already become targets. If item 1 of three fails, installed
            // stays 1 and the ".new" files of items 1 and 2 are removed.
            dropStaged(i);
            return result;
        }
        SyncFolder(QFileInfo(target).absolutePath());
        result.installed = i + 1;
        if (onInstalled)
            onInstalled(i);
    }
    result.ok = true;
    return result;
}
