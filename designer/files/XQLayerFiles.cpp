// The layer files of a page: their names and the copies still held in memory.
#include "XQLayerFiles.h"
#include "DgnPrimitives.h"
#include "PathJoin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The layer files are this run's scratch files, dozens of them a document:
// each is written whole with as few system calls as it takes.
bool WriteScratch(const QString &name, const QByteArray &bytes, QString &error)
{
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = SystemError();
        return false;
    }
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? SystemError() : QStringLiteral("nothing was written");
            ::close(fd);
            return false;
        }
        p += n;
        left -= n;
    }
    if (::close(fd) != 0) {
        error = SystemError();
        return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------- the store

TXQLayerFiles::~TXQLayerFiles()
{
    if (!FOwnDir.isEmpty())
        QDir(FOwnDir).removeRecursively();
}

void TXQLayerFiles::SetOwnDir(const QString &Dir)
{
    FDir = Dir;
    FOwnDir = Dir;
    FOwnDirMade = false;
    TouchAll();
}

uint64_t TXQLayerFiles::Revision(int Label) const
{
    const auto it = FRevisions.find(Label);
    return std::max(FAll, it == FRevisions.end() ? 0 : it->second);
}

void TXQLayerFiles::MakeDir() const
{
    // Only the page's own folder, while it works there.
    if (FOwnDirMade || FOwnDir.isEmpty() || FDir != FOwnDir)
        return;
    FOwnDirMade = QDir().mkpath(FOwnDir);
}

QString TXQLayerFiles::Path(int Label) const
{
    return JoinPath(FDir, FIdx + QStringLiteral("_%1.$$$").arg(Label, 3, 10, QLatin1Char('0')));
}

const TXQLayerFiles::THeld *TXQLayerFiles::HeldFor(int Label) const
{
    const auto it = FHeld.find(Label);
    return it != FHeld.end() && it->second.Path == Path(Label) ? &it->second : nullptr;
}

QString TXQLayerFiles::FileName(int Label) const
{
    MakeDir();
    const QString name = Path(Label);
    if (const THeld *held = HeldFor(Label)) {
        // A file that cannot be written leaves the copy: the page still has
        // the layer, and whoever opens the name finds what the disk allows.
        QString error;
        if (WriteScratch(name, held->Bytes, error))
            FHeld.erase(Label);
    }
    return name;
}

bool TXQLayerFiles::Exists(int Label) const
{
    return HeldFor(Label) || QFileInfo::exists(Path(Label));
}

bool TXQLayerFiles::Read(int Label, QByteArray &Bytes, QString &Error) const
{
    if (const THeld *held = HeldFor(Label)) {
        Bytes = held->Bytes;
        return true;
    }
    return ReadWholeFile(Path(Label), Bytes, Error);
}

bool TXQLayerFiles::Write(int Label, const std::function<void(QIODevice &)> &Writer, QString &Error)
{
    MakeDir();
    Touch(Label);
    if (!SaveScratchFile(Path(Label), Writer, Error))
        return false;
    FHeld.erase(Label);
    return true;
}

bool TXQLayerFiles::Replace(int Label, const QByteArray &Bytes, QString &Error)
{
    MakeDir();
    Touch(Label);
    // Through the store's scratch file: whatever lies at the layer's name is
    // replaced, never written through (a link to a file elsewhere).
    if (!SaveScratchFile(Path(Label), [&](QIODevice &out) { out.write(Bytes); }, Error))
        return false;
    FHeld.erase(Label);
    return true;
}

void TXQLayerFiles::Remove(int Label)
{
    Touch(Label);
    FHeld.erase(Label);
    // QFile::remove unlinks a link itself, never what it points at.
    QFile::remove(Path(Label));
}

void TXQLayerFiles::RemoveAll()
{
    TouchAll();
    FHeld.clear();
    if (FDir.isEmpty())
        return;
    for (const QString &name :
         QDir(FDir).entryList({FIdx + QStringLiteral("_*.$$$")}, QDir::Files | QDir::System | QDir::Hidden))
        QFile::remove(JoinPath(FDir, name));
}

void TXQLayerFiles::Hold(int Label, QByteArray Bytes)
{
    Touch(Label);
    FHeld[Label] = THeld{Path(Label), std::move(Bytes)};
}
