#pragma once
// Small damaged copies of the workbook and Access fixtures that take the
// third-party readers down: each changes a few bytes the libraries trust.
// They are only ever opened through the helper program.
#include <QByteArray>
#include <QFile>
#include <QtEndian>

namespace testsupport {

// The Excel fixture with its compound document's root entry claiming a name
// of 0xFF16 bytes: FreeXL converts the name from a 64-byte buffer on its
// stack with the claimed length, reading tens of kilobytes past it (a
// sanitizer stops the process; without one the library reads stray stack).
inline QByteArray WorkbookWithOverlongRootName(const QByteArray &workbook)
{
    if (workbook.size() < 512)
        return {};
    const auto *head = reinterpret_cast<const uchar *>(workbook.constData());
    const int sectorShift = qFromLittleEndian<quint16>(head + 0x1E);
    const qint32 firstDirectorySector = qFromLittleEndian<qint32>(head + 0x30);
    if (sectorShift < 7 || sectorShift > 16 || firstDirectorySector < 0)
        return {};
    // The directory's first entry is the root; its name length is at 0x40.
    const qint64 root = (static_cast<qint64>(firstDirectorySector) + 1) << sectorShift;
    if (root + 0x42 > workbook.size())
        return {};
    QByteArray damaged = workbook;
    damaged[static_cast<int>(root + 0x41)] = '\xFF';
    return damaged;
}

// The Access fixture with the first property block of its catalogue holding
// a chunk of length 0: mdbtools' property parser steps by the chunk's length
// and never moves on, allocating all the while.
inline QByteArray DatabaseWithEndlessPropertyBlock(const QByteArray &database)
{
    qsizetype at = database.indexOf(QByteArray("MR2\0", 4));
    if (at < 0)
        at = database.indexOf(QByteArray("KKD\0", 4));
    if (at < 0 || at + 8 > database.size())
        return {};
    QByteArray damaged = database;
    damaged.replace(at + 4, 4, QByteArray(4, '\0'));
    return damaged;
}

} // namespace testsupport
