/*
 * Joins paths by trimming slashes on both sides of the seam, then putting one back.
 */
#include "PathJoin.h"

QString WithSeparator(const QString &folder)
{
    if (folder.isEmpty())
        return folder;
    qsizetype end = folder.size();
    // Stopping at one character keeps the root: "///" becomes "/", not empty.
    while (end > 1 && folder[end - 1] == QLatin1Char('/'))
        --end;
    QString out = folder.left(end);
    if (!out.endsWith(QLatin1Char('/')))
        out += QLatin1Char('/');
    return out;
}

QString JoinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    qsizetype start = 0;
    while (start < name.size() && name[start] == QLatin1Char('/'))
        ++start;
    return WithSeparator(folder) + name.mid(start);
}
