#pragma once
// Where two byte strings part, for a failure's message: their sizes, the
// first byte that differs and what follows it in each; empty when they are
// the same.
#include <QByteArray>
#include <QString>

inline QString Difference(const QByteArray &a, const QByteArray &b)
{
    if (a == b)
        return {};
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return QStringLiteral("%1 / %2 bytes, from byte %3: %4 / %5")
        .arg(a.size())
        .arg(b.size())
        .arg(at)
        .arg(QString::fromLatin1(a.mid(at, 16).toHex(' ')), QString::fromLatin1(b.mid(at, 16).toHex(' ')));
}
