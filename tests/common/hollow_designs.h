#pragma once
// Design files whose frame promises far more than they hold: a page or a
// program version's text stretched to gigabytes of zeros, built as sparse
// files, so they cost the disk and the test nothing. Built from a real
// container of one page (as the writer stores it).
#include <QByteArray>
#include <QFile>
#include <QPair>
#include <QString>
#include <QVector>

namespace testsupport {

// A file of size bytes holding nothing on the disk but parts: each part's
// bytes at its offset, zeros between them.
inline bool MakeSparseParts(const QString &path, qint64 size, const QVector<QPair<qint64, QByteArray>> &parts)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || !f.resize(size))
        return false;
    for (const auto &part : parts)
        if (!f.seek(part.first) || f.write(part.second) != part.second.size())
            return false;
    return true;
}

inline QByteArray LittleInt32(qint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((static_cast<quint32>(v) >> (8 * i)) & 0xFF);
    return b;
}

// The position index as the writer stores it: its count, then
// "offset,length/" padded with blanks to 256 characters.
inline QByteArray ContainerIndex(qint64 offset, qint64 length)
{
    return LittleInt32(256)
           + (QByteArray::number(offset) + ',' + QByteArray::number(length) + '/').leftJustified(256, ' ');
}

// Where a one-page container's page stream starts and how long it is.
inline bool OnePageStream(const QByteArray &container, qint64 &first, qint64 &length)
{
    const QList<QByteArray> entry = container.right(256).trimmed().chopped(1).split(',');
    if (entry.size() != 2)
        return false;
    first = entry[0].toLongLong();
    length = entry[1].toLongLong();
    return first > 0 && first + length == container.size() - 260;
}

// The container's one page padded with zeros to a file of size bytes, its
// index saying so: a frame that adds up.
inline bool MakePaddedPageContainer(const QString &path, const QByteArray &container, qint64 size)
{
    qint64 first = 0, length = 0;
    return OnePageStream(container, first, length)
           && MakeSparseParts(path, size,
                              {{0, container.left(first + length)},
                               {size - 260, ContainerIndex(first, size - 260 - first)}});
}

// The container with a program version's text of versionLength bytes (all
// zeros) before its real page, its index saying so.
inline bool MakeLongVersionContainer(const QString &path, const QByteArray &container, qint64 versionLength)
{
    qint64 first = 0, length = 0;
    if (!OnePageStream(container, first, length))
        return false;
    // The head, its version word, then the text's count.
    constexpr qint64 kHead = 50;
    const qint64 at = kHead + 4 + versionLength + 4;
    return MakeSparseParts(path, at + length + 260,
                           {{0, container.left(kHead) + LittleInt32(static_cast<qint32>(versionLength))},
                            {at - 4, LittleInt32(1) + container.mid(first, length)},
                            {at + length, ContainerIndex(at, length)}});
}

// The oldest generation's identification area, as its files begin.
inline QByteArray OldestDesignHead()
{
    return QByteArray("LumitraPlakato 5.0 Design File").leftJustified(37, '\0');
}

} // namespace testsupport
