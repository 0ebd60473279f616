#include "NamedFileWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

bool ReplaceFileWhole(const QString &fileName, const QByteArray &bytes, QString &error, bool durable)
{
    // A name of its own beside the file, made only when nothing lies there.
    QTemporaryFile part(fileName + QStringLiteral(".XXXXXX"));
    part.setAutoRemove(true);
    if (!part.open()) {
        error = part.errorString();
        return false;
    }
    if (part.write(bytes) != bytes.size() || !part.flush() || (durable && ::fsync(part.handle()) != 0)) {
        error = part.errorString().isEmpty() ? QString::fromLocal8Bit(std::strerror(errno)) : part.errorString();
        return false;
    }
    part.close();
    // rename(2) replaces the name itself, a link or a FIFO as much as a file.
    if (std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(fileName).constData()) != 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    part.setAutoRemove(false);
    return true;
}
