/*
 * Moves bytes between memory, hex text and disk for the tests. Writing and hashing report a
 * failure to the running test as well as in their result, while plain reading and seed keeping
 * fail silently.
 */
#include "test_support.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace testsupport {

QString Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QByteArray FromHex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    // An empty file and one that cannot be opened give the same result.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write counts as a failure too.
    const bool written = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    if (!written)
        ADD_FAILURE() << "could not write " << path.toStdString() << ": " << f.errorString().toStdString();
    return written;
}

QByteArray FileSha256(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "could not read " << path.toStdString() << ": " << f.errorString().toStdString();
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return hash.result();
}

void FuzzSeed(const char *target, const QByteArray &bytes)
{
    const QByteArray root = qgetenv("PLAKATO_FUZZ_SEEDS");
    if (root.isEmpty())
        return;
    const QString dir = QFile::decodeName(root) + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(dir);
    // Named by a hash of its content, so the same bytes kept again land on the same file instead
    // of piling up.
    QFile f(dir + QLatin1Char('/') + QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QString BuiltDataFolder(const QString &probe)
{
    QDir dir(QCoreApplication::applicationDirPath());
    // Tries the program's own folder, then three above it: from /b/tests/unit that is
    // /b/tests/unit, /b/tests, /b and /.
    for (int up = 0; up < 4; ++up) {
        const QString candidate = dir.filePath(QStringLiteral("app/Lumitra/Plakato8"));
        if (QFileInfo(candidate + QLatin1Char('/') + probe).isFile())
            return candidate + QLatin1Char('/');
        dir.cdUp();
    }
    return {};
}

} // namespace testsupport
