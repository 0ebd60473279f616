// fuzz-libs: launcher foundation platform
// The update host's two text files as the launcher reads them: "version.ifo"
// and the digest list "version.sha256" with its sequence line, and the
// versions they name compared. The first byte picks the reader.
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
        if (manifest.Sequence() < 0 || (manifest.SequenceDamaged() && manifest.Sequence() != 0))
            __builtin_trap();
        for (const QString &name : {QStringLiteral("a"), QStringLiteral("one.zip")}) {
            const TSignedEntry *entry = manifest.Entry(name);
            int order = 0;
            if (entry && entry->IsComplete())
                (void)CompareVersions(entry->version, QStringLiteral("8.0.0.10"), order);
        }
    } else {
        for (const TVERSION_RECORD &r : ParseVersionInfo(bytes, QDate(2026, 1, 1))) {
            (void)VersionDisplayLine(r);
            // A version compares with itself as the same, or not at all.
            int order = 5;
            if (CompareVersions(r.FVERSION, r.FVERSION, order) && order != 0)
                __builtin_trap();
        }
    }
    return 0;
}
