// fuzz-libs: launcher foundation platform
// The update host's two text files as the launcher reads them: "version.ifo"
// and the digest list "version.sha256". The first byte picks the reader.
#include "UpdateCatalogue.h"
#include "UpdateManifest.h"

#include <QByteArray>
#include <QDate>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<int>(size - 1));
    if (data[0] & 1) {
        TUpdateManifest manifest;
        manifest.Parse(bytes);
        (void)manifest.Digest(QStringLiteral("8.0_PLAKATO_Lu.ZIP"));
    } else {
        for (const TVERSION_RECORD &r : ParseVersionInfo(bytes, QDate(2026, 1, 1)))
            (void)VersionDisplayLine(r);
    }
    return 0;
}
