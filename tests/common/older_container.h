#pragma once
// A one-page design container of the generation before the current one
// (record version 410) around a page stream built by hand, for tests that
// check how older files are read and converted.
#include "BinaryStream.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

inline QByteArray OnePageContainer410(const QByteArray &pageStream)
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    const QByteArray header("Lumitra Plakato 7 Design File");
    WriteBytes(file, header + QByteArray(46 - header.size(), ' ') + "\r\n");
    WriteUInt16(file, 410);
    WriteInt32(file, 0);
    WriteInt32(file, 1);
    const qint64 at = file.pos();
    WriteBytes(file, pageStream);
    WriteInt32(file, 256);
    WriteBytes(file, QStringLiteral("%1,%2/").arg(at).arg(pageStream.size()).leftJustified(256).toLatin1());
    return file.data();
}
