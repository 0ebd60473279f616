#pragma once
// Small helpers shared by the test binaries.
#include <QByteArray>
#include <QString>

namespace testsupport {

// Hex dump "03 00 00 00 B0 A1" of a byte array, for readable byte comparisons.
QString Hex(const QByteArray &bytes);
// Bytes from a hex text such as "03 00 00 00"; blanks are ignored.
QByteArray FromHex(const char *text);

} // namespace testsupport
