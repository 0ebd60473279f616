#include "test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace testsupport {

QString Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QByteArray FromHex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

void FuzzSeed(const char *target, const QByteArray &bytes)
{
    const QByteArray root = qgetenv("PLAKATO_FUZZ_SEEDS");
    if (root.isEmpty())
        return;
    const QString dir = QFile::decodeName(root) + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(dir);
    QFile f(dir + QLatin1Char('/') + QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

} // namespace testsupport
