#pragma once
// The one rule for reading a file the user, a drop or a page names.
#include <QByteArray>
#include <QString>

// Why a file named by the user, a drop or a page was not read.
enum class TNamedFileRefusal {
    None,
    CannotOpen, // missing, not permitted: error is the system's word
    NotAFile,   // a FIFO, a device, a socket, a folder, a pseudo-file of the
                // system (/proc, /sys), or a link to one
    TooLarge,   // larger than the bound
    ReadFailed, // the system failed while reading, or memory ran out
    Changed,    // the file grew or shrank while it was read
};

// What the user is told of a refusal of a file of at most maxBytes: the
// cause, in Korean; for CannotOpen and ReadFailed the system's word (error).
QString NamedFileRefusalText(TNamedFileRefusal refusal, qint64 maxBytes, const QString &error = {});
// A refusal for what the file is rather than what it holds or what the
// system said: the user is told its cause as it stands.
inline bool RefusedForWhatItIs(TNamedFileRefusal refusal)
{
    return refusal == TNamedFileRefusal::NotAFile || refusal == TNamedFileRefusal::TooLarge
           || refusal == TNamedFileRefusal::Changed;
}

// A file opened once under the rule: only a regular file (a link to one is
// followed) of at most maxBytes, as it is found once opened; the open never
// waits, so a FIFO or a device given a design's or a picture's name is
// refused, never waited on or read without end. Every part read comes from
// the one file opened, whatever the name comes to mean meanwhile.
class TNamedFile {
public:
    TNamedFile(const QString &fileName, qint64 maxBytes);
    ~TNamedFile();
    TNamedFile(const TNamedFile &) = delete;
    TNamedFile &operator=(const TNamedFile &) = delete;

    bool IsOpen() const { return FFd >= 0; }
    // The size the file had when it was opened.
    qint64 Size() const { return FSize; }
    // Up to count bytes from offset (fewer past the end).
    bool ReadAt(qint64 offset, qint64 count, QByteArray &bytes);
    // The whole file, into a buffer sized once from its size when opened: a
    // file that grows or shrinks meanwhile is refused (Changed), never
    // followed, and memory that runs out is a failed read, never an abort.
    bool ReadAll(QByteArray &bytes);
    // Whether the file still ends where it did when opened: no byte lies
    // past that size (a shorter file fails the reads themselves).
    bool SizeUnchanged();

    TNamedFileRefusal Refusal() const { return FRefusal; }
    // Why the last step failed, in Korean for NotAFile, TooLarge and Changed.
    const QString &Error() const { return FError; }

private:
    bool Refuse(TNamedFileRefusal refusal, const QString &systemWord = {});
    int FFd = -1;
    qint64 FSize = 0;
    qint64 FMaxBytes = 0;
    TNamedFileRefusal FRefusal = TNamedFileRefusal::None;
    QString FError;
};

// The bytes every file opened under the rule on the calling thread has
// given so far: what a read cost, whatever road it took.
qint64 NamedFileBytesRead();

// The whole content of a file under the rule; on failure error says why, and
// refusal which kind of failure it was.
bool ReadNamedFile(const QString &fileName, qint64 maxBytes, QByteArray &bytes, QString &error,
                   TNamedFileRefusal *refusal = nullptr);
// The first count bytes of a file (fewer when it is shorter) under the same
// rule and bound.
bool ReadNamedFileHead(const QString &fileName, qint64 count, qint64 maxBytes, QByteArray &bytes, QString &error,
                       TNamedFileRefusal *refusal = nullptr);
