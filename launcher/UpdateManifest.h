#pragma once
// The signed digest list of the update host: "version.sha256" holds one line
// "<SHA-256 hex>  <archive name>" per archive (as sha256sum writes them), and
// "version.sha256.sig" an Ed25519 signature over the list's bytes. Nothing
// downloaded is installed unless the list verifies and names its digest.
#include <QByteArray>
#include <QHash>
#include <QString>

// The release public key (raw 32 bytes, base64) that signs the update lists;
// the setting "UpdatePublicKey" may name another.
extern const char *const kReleasePublicKeyBase64;

// The public key in force: the setting "UpdatePublicKey" under the program's
// key when it is set, else the release key. Raw 32 bytes.
QByteArray UpdatePublicKey();

// True only when signature is a valid Ed25519 signature of message under the
// raw 32-byte public key.
bool VerifyEd25519(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey);

// SHA-256 of a file's bytes; empty when it cannot be read.
QByteArray Sha256OfFile(const QString &fileName);

class TUpdateManifest {
public:
    // Verifies the signature and reads the lines; false (and an empty list)
    // when the signature does not hold.
    bool Load(const QByteArray &manifest, const QByteArray &signature, const QByteArray &publicKey);
    // Reads the lines without any check, for tests of the format.
    void Parse(const QByteArray &manifest);

    bool IsVerified() const { return m_verified; }
    // The 32-byte digest listed for an archive name, empty when not listed.
    QByteArray Digest(const QString &archiveName) const { return m_digests.value(archiveName); }
    int Count() const { return static_cast<int>(m_digests.size()); }

private:
    QHash<QString, QByteArray> m_digests;
    bool m_verified = false;
};
