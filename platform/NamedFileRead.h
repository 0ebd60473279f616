#pragma once
// The one rule for reading a file the user, a drop or a page names.
#include <QByteArray>
#include <QString>

// Why a file named by the user, a drop or a page was not read.
enum class TNamedFileRefusal {
    None,
    CannotOpen, // missing, not permitted: error is the system's word
    NotAFile,   // a FIFO, a device, a socket or a folder, or a link to one
    TooLarge,   // larger than the bound
    ReadFailed, // the system failed while reading
};

// The whole content of a file; on failure error says why, and refusal which
// kind of failure it was. Only a regular file (a link to one is followed) of
// at most maxBytes is read, as it is found once opened, and the open never
// waits: a FIFO or a device given a design's or a picture's name is refused,
// never waited on or read without end. NotAFile and TooLarge say why in
// Korean, for the user.
bool ReadNamedFile(const QString &fileName, qint64 maxBytes, QByteArray &bytes, QString &error,
                   TNamedFileRefusal *refusal = nullptr);
// The first count bytes of a file (fewer when it is shorter) under the same
// rule and bound.
bool ReadNamedFileHead(const QString &fileName, qint64 count, qint64 maxBytes, QByteArray &bytes, QString &error,
                       TNamedFileRefusal *refusal = nullptr);
