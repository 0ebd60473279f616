#pragma once
// Small helpers shared by the test binaries.
#include <QBuffer>
#include <QByteArray>
#include <QString>

namespace testsupport {

// Hex dump "03 00 00 00 B0 A1" of a byte array, for readable byte comparisons.
QString Hex(const QByteArray &bytes);
// Bytes from a hex text such as "03 00 00 00"; blanks are ignored.
QByteArray FromHex(const char *text);

// The bytes a writer puts into a device.
template <typename F>
QByteArray Written(F write)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    write(b);
    return b.data();
}

// The whole of a file; empty when it cannot be read.
QByteArray ReadAll(const QString &path);
// Makes bytes the whole of a file; a failure of the calling test, and false,
// when they cannot all be written.
bool WriteAll(const QString &path, const QByteArray &bytes);
// The SHA-256 of a whole file, to tell that a file was left as it was; a
// failure of the calling test, and empty, when it cannot be read.
QByteArray FileSha256(const QString &path);

// Keeps bytes a test built as a seed of the named fuzz target (tests/fuzz),
// when PLAKATO_FUZZ_SEEDS names a folder; does nothing otherwise.
void FuzzSeed(const char *target, const QByteArray &bytes);

// The folder where the build placed the shipped data files beside the
// program, with a closing '/': the nearest one up from the test program that
// holds probe; empty when none does.
QString BuiltDataFolder(const QString &probe);

} // namespace testsupport
