#pragma once
// The signed statement of the update host: "version.sha256" holds one line
// per archive, and "version.sha256.sig" an Ed25519 signature over its bytes.
// A line names everything that decides what is installed where:
//   <SHA-256 hex> TAB <archive size> TAB <version> TAB <target folder code>
//       TAB <archive name> TAB <installed file name>
// The folder code is the catalogue's ("\..." program folder, "..\..." data
// folder). A line as sha256sum writes it ("<SHA-256 hex>  <archive name>")
// still names a digest, but no version or folder: such an archive is never
// installed by the update run. Nothing downloaded is installed unless the
// statement verifies and names it.
// One line "sequence" TAB <number> numbers the statement: each release signs
// a higher one, and a statement below what a launcher has taken, or not above
// the releases before the launcher's own, is old and refused. Launchers that came
// before the line pass over it like any line that is no digest; a statement
// without it counts as sequence 0, so every statement signed before the line
// existed is old.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

class TLazyLibrary;

#ifndef PLAKATO_UPDATE_SEQUENCE_FLOOR
#define PLAKATO_UPDATE_SEQUENCE_FLOOR 1LL
#endif
// The release floor of this build: the highest sequence signed for the
// releases before its own, which scripts/sign-update keeps in
// launcher/update-sequence-floor. Only a statement above it is taken, so a
// replayed statement of an earlier release never is, whether the release was
// built before or after its own statement was signed. Above 0, so that no
// statement without a sequence is taken.
inline constexpr qint64 kStatementSequenceFloor = PLAKATO_UPDATE_SEQUENCE_FLOOR;

// Whether a statement of the given sequence is old: at or below the release
// floor, or below the sequence recorded for its key when its release was
// installed (that same statement may be taken again).
inline bool StatementIsOld(qint64 sequence, qint64 releaseFloor, qint64 recorded)
{
    return sequence <= releaseFloor || sequence < recorded;
}

// What the statement may hold at most: a line per archive.
inline constexpr qint64 kManifestMaxBytes = 256 * 1024;
// The shortest line that names an archive: 64 digits of its digest, a blank,
// a blank or "*", a one-letter name, the line's end (the last line may do
// without one).
inline constexpr qint64 kManifestShortestEntryLine = 64 + 2 + 1 + 1;
// The most archives one release can install: as many as a statement within
// its bound can name, every line the shortest. The catalogue reads no more,
// so whatever a statement signs the catalogue can hold.
inline constexpr int kManifestMaxEntries =
    static_cast<int>((kManifestMaxBytes + 1) / kManifestShortestEntryLine);

// The release public key (raw 32 bytes, base64) that signs the statements.
extern const char *const kReleasePublicKeyBase64;

// The public keys a statement may be signed by, raw 32 bytes each: the
// release key always, first; then the key of the setting "UpdatePublicKey"
// (base64), for a private mirror that signs its own statements. The setting
// can only add a key: it never takes the release key's place.
QList<QByteArray> UpdatePublicKeys();

// True only when signature is a valid Ed25519 signature of message under the
// raw 32-byte public key.
bool VerifyEd25519(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey);
// The same with libcrypto taken from the given library instead of the
// program's own: false when it cannot be loaded.
bool VerifyEd25519(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey,
                   TLazyLibrary &libcrypto);

// SHA-256 of a file's bytes; empty when it cannot be read.
QByteArray Sha256OfFile(const QString &fileName);

// One archive as the statement names it. A digest-only line leaves size -1
// and the texts empty.
struct TSignedEntry {
    QByteArray digest; // 32 bytes
    qint64 size = -1;
    QString version;   // decimal digits, dots allowed between them
    QString folder;    // folder code as the catalogue writes it
    QString archive;
    QString file;      // the file of the archive that is installed

    // True when the line named all six values.
    bool IsComplete() const { return size >= 0 && !version.isEmpty() && !folder.isEmpty() && !file.isEmpty(); }
};

class TUpdateManifest {
public:
    // Verifies the signature under any of the keys and reads the lines; false
    // (and an empty list) when it holds under none, or the statement's
    // sequence line is damaged or given twice.
    bool Load(const QByteArray &manifest, const QByteArray &signature, const QList<QByteArray> &publicKeys);
    bool Load(const QByteArray &manifest, const QByteArray &signature, const QByteArray &publicKey)
    {
        return Load(manifest, signature, QList<QByteArray>{publicKey});
    }
    // Reads the lines without any check, for tests of the format.
    void Parse(const QByteArray &manifest);

    bool IsVerified() const { return m_verified; }
    // The 32-byte digest listed for an archive name, empty when not listed.
    QByteArray Digest(const QString &archiveName) const { return m_entries.value(archiveName).digest; }
    // The entry of an archive name; null when not listed.
    const TSignedEntry *Entry(const QString &archiveName) const;
    int Count() const { return static_cast<int>(m_entries.size()); }
    // The statement's sequence, 0 when it has none.
    qint64 Sequence() const { return m_sequence; }
    // True when a sequence line was damaged or there was more than one.
    bool SequenceDamaged() const { return m_sequenceDamaged; }
    // The public key the statement verified under (raw 32 bytes), empty when
    // it is not verified: each key numbers its own statements.
    QByteArray Signer() const { return m_signer; }

private:
    QHash<QString, TSignedEntry> m_entries;
    bool m_verified = false;
    qint64 m_sequence = 0;
    bool m_sequenceDamaged = false;
    QByteArray m_signer;
};
