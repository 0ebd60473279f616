// fuzz-libs: launcher foundation platform
// The update host's two text files as the launcher reads them: "version.ifo"
// and the digest list "version.sha256" with its sequence line, and the
// versions they name compared; and the records beside the data, of the data's
// versions ("DataVersions.txt") and of the sequences taken
// ("UpdateSequences.txt"), however damaged. The first byte picks the reader.
#include "UpdateCatalogue.h"
#include "UpdateManifest.h"
#include "UpdateRun.h"

#include "fuzz_support.h"

#include <QByteArray>
#include <QDate>
#include <QFileInfo>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<int>(size - 1));
    if (data[0] & 4) {
        // A sequence reads as a number or not at all, and one recorded counts
        // from then on, whatever the record held.
        const fuzz::InputFile record(data + 1, size - 1, QStringLiteral("UpdateSequences.txt"));
        const QString folder = QFileInfo(record.Path()).absolutePath() + QLatin1Char('/');
        const QByteArray key("key");
        const qint64 before = SequenceBesideData(folder, key);
        if (before < 0)
            __builtin_trap();
        if (!RecordSequenceBesideData(folder, key, 20261216))
            return 0;
        const qint64 after = SequenceBesideData(folder, key);
        if (after < 20261216 || after < before)
            __builtin_trap();
        return 0;
    }
    if (data[0] & 2) {
        // Data in place is never without a version, whatever its record
        // holds, and recording one never lowers it.
        const fuzz::InputFile record(data + 1, size - 1, QStringLiteral("DataVersions.txt"));
        const QString folder = QFileInfo(record.Path()).absolutePath() + QLatin1Char('/');
        const fuzz::InputFile present(data, 0, QStringLiteral("two.dat"));
        const TDataVersion before = RecordedDataVersion(folder, QStringLiteral("two.dat"));
        if (before.kind == TDataVersion::Kind::None || (before.kind == TDataVersion::Kind::Known && !IsVersionText(before.version)))
            __builtin_trap();
        if (!RecordDataVersion(folder, QStringLiteral("two.dat"), QStringLiteral("5")))
            return 0;
        const TDataVersion after = RecordedDataVersion(folder, QStringLiteral("two.dat"));
        if (after.kind != TDataVersion::Kind::Known || IsHigherVersion(QStringLiteral("5"), after.version)
            || (before.kind == TDataVersion::Kind::Known && IsHigherVersion(before.version, after.version)))
            __builtin_trap();
        return 0;
    }
    if (data[0] & 1) {
        TUpdateManifest manifest;
        manifest.Parse(bytes);
        (void)manifest.Digest(QStringLiteral("8.0_PLAKATO_Lu.ZIP"));
        if (manifest.Sequence() < 0 || (manifest.SequenceDamaged() && manifest.Sequence() != 0))
            __builtin_trap();
        // Whatever a statement within its bound names, the catalogue can hold.
        if (bytes.size() <= kManifestMaxBytes && manifest.Count() > kManifestMaxEntries)
            __builtin_trap();
        for (const QString &name : {QStringLiteral("a"), QStringLiteral("one.zip")}) {
            const TSignedEntry *entry = manifest.Entry(name);
            int order = 0;
            if (entry && entry->IsComplete())
                (void)CompareVersions(entry->version, QStringLiteral("8.0.0.10"), order);
        }
    } else {
        int passedOver = -1;
        const QVector<TVERSION_RECORD> records = ParseVersionInfo(bytes, QDate(2026, 1, 1), &passedOver);
        // Entries are passed over only past the bound, and counted.
        if (passedOver < 0 || (passedOver > 0 && records.size() != kManifestMaxEntries))
            __builtin_trap();
        for (const TVERSION_RECORD &r : records) {
            (void)VersionDisplayLine(r);
            // A version compares with itself as the same, or not at all.
            int order = 5;
            if (CompareVersions(r.FVERSION, r.FVERSION, order) && order != 0)
                __builtin_trap();
        }
    }
    return 0;
}
