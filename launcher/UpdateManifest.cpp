/*
 * Decides whether an update statement is genuine and turns its lines into entries looked up by
 * archive name. Load tries each public key through VerifyEd25519 and parses only after one
 * matches, so the entries, the signer and the verified mark belong to the same bytes. libcrypto is
 * reached through a lazily loaded library, and its absence counts as a failed check. Sha256OfFile
 * gives the digest that callers compare with an entry's.
 */
#include "UpdateManifest.h"

#include "LazyLibrary.h"
#include "Registry.h"
#include "uCommon.h"

#include <QCryptographicHash>
#include <QFile>

#include <openssl/evp.h>

#include <cctype>

#include <memory>

const char *const kReleasePublicKeyBase64 = "FFfocxWffVKCB84SNQEe/ezwrTH/8QSc1oZdd8wwJW4=";

QList<QByteArray> UpdatePublicKeys()
{
    QList<QByteArray> keys{QByteArray::fromBase64(kReleasePublicKeyBase64)};
    TRegistry reg;
    QString configured;
    if (reg.OpenKeyReadOnly(ProgramRegKey))
        configured = reg.ReadString(QStringLiteral("UpdatePublicKey")).trimmed();
    // Strict decoding refuses a setting with a stray character, where the lenient form would skip
    // it and yield some other key.
    const auto decoded = QByteArray::fromBase64Encoding(configured.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!configured.isEmpty() && decoded && decoded.decoded.size() == 32 && !keys.contains(decoded.decoded))
        keys.append(decoded.decoded);
    return keys;
}

namespace {

// libcrypto's functions the check calls.
struct TEd25519Calls : TLibraryCalls {
    using TLibraryCalls::TLibraryCalls;
    decltype(&EVP_PKEY_new_raw_public_key) NewRawPublicKey = PLAKATO_LAZY_CALL(EVP_PKEY_new_raw_public_key);
    decltype(&EVP_PKEY_free) FreeKey = PLAKATO_LAZY_CALL(EVP_PKEY_free);
    decltype(&EVP_MD_CTX_new) NewContext = PLAKATO_LAZY_CALL(EVP_MD_CTX_new);
    decltype(&EVP_MD_CTX_free) FreeContext = PLAKATO_LAZY_CALL(EVP_MD_CTX_free);
    decltype(&EVP_DigestVerifyInit) VerifyInit = PLAKATO_LAZY_CALL(EVP_DigestVerifyInit);
    decltype(&EVP_DigestVerify) Verify = PLAKATO_LAZY_CALL(EVP_DigestVerify);
};

} // namespace

bool VerifyEd25519(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey)
{
    return VerifyEd25519(message, signature, publicKey, LibCrypto());
}

bool VerifyEd25519(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey,
                   TLazyLibrary &libcrypto)
{
    // OpenSSL is told 32 key bytes below whatever the array holds, so a shorter key must be
    // stopped here.
    if (publicKey.size() != 32 || signature.size() != 64)
        return false;
    // Without the library nothing is verified, so nothing is taken.
    const TEd25519Calls evp(libcrypto);
    if (!evp.Complete())
        return false;
    // Freed through the library's own function; evp is declared earlier and so outlives both
    // owners.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        evp.NewRawPublicKey(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char *>(publicKey.constData()),
                            32),
        evp.FreeKey);
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(evp.NewContext(), evp.FreeContext);
    // No digest is named because Ed25519 does its own hashing, which also means the message must
    // be passed whole in one call.
    if (!ctx || evp.VerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Only 1 means valid: a wrong signature gives 0 and other errors may be negative, which a
    // plain truth test would accept.
    return evp.Verify(ctx.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                      static_cast<size_t>(signature.size()),
                      reinterpret_cast<const unsigned char *>(message.constData()),
                      static_cast<size_t>(message.size()))
           == 1;
}

QByteArray Sha256OfFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A read error midway gives an empty result, not the digest of the part that was read.
    if (!hash.addData(&file))
        return {};
    return hash.result();
}

bool TUpdateManifest::Load(const QByteArray &manifest, const QByteArray &signature,
                           const QList<QByteArray> &publicKeys)
{
    m_entries.clear();
    m_verified = false;
    m_signer.clear();
    for (const QByteArray &key : publicKeys) {
        if (VerifyEd25519(manifest, signature, key)) {
            m_verified = true;
            m_signer = key;
            break;
        }
    }
    // Lines are read only once the signature holds, so unsigned text never reaches m_entries.
    if (m_verified)
        Parse(manifest);
    if (m_sequenceDamaged) {
        // Which of two numbers was meant cannot be told: the statement is not taken.
        m_entries.clear();
        m_verified = false;
        m_signer.clear();
    }
    return m_verified;
}

// The pointer leads into m_entries and is good only until the next Load or Parse, or the end of
// the manifest object.
const TSignedEntry *TUpdateManifest::Entry(const QString &archiveName) const
{
    const auto found = m_entries.constFind(archiveName);
    return found == m_entries.constEnd() ? nullptr : &found.value();
}

namespace {

// Digits, and for a version dots between them ("8.0.0.2").
bool IsNumberText(const QByteArray &text, bool dots)
{
    // Eighteen digits at most always fit a qint64, whose maximum has nineteen, so toLongLong
    // cannot overflow on a text that passes.
    if (text.isEmpty() || text.size() > 18 || text.startsWith('.') || text.endsWith('.'))
        return false;
    for (const char c : text)
        if ((c < '0' || c > '9') && !(dots && c == '.'))
            return false;
    return true;
}

} // namespace

// Lines of no known form are skipped without failing the rest; only a bad or repeated sequence
// line marks the whole statement, which Load then refuses.
void TUpdateManifest::Parse(const QByteArray &manifest)
{
    m_entries.clear();
    m_sequence = 0;
    m_sequenceDamaged = false;
    bool sequenceSeen = false;
    static const QByteArray kSequenceKey = QByteArrayLiteral("sequence\t");
    for (QByteArray line : manifest.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // Tested before the length check, since a line such as "sequence", TAB, "7" is only 10
        // bytes long and would be passed over as too short.
        if (line.startsWith(kSequenceKey)) {
            const QByteArray number = line.mid(kSequenceKey.size());
            // Damage sticks: after lines numbered 7 and 9 the sequence is 0 and stays so, whatever
            // follows.
            m_sequenceDamaged = m_sequenceDamaged || sequenceSeen || !IsNumberText(number, false);
            sequenceSeen = true;
            m_sequence = m_sequenceDamaged ? 0 : number.toLongLong();
            continue;
        }
        // Guarantees that positions 64 and 65, read below, exist.
        if (line.size() < 66)
            continue;
        const QByteArray hex = line.left(64);
        bool allHex = true;
        // The cast matters because isxdigit is undefined for negative values, which bytes above
        // 127 can be. The check itself is needed because fromHex skips bad characters and would
        // return a shorter digest.
        for (const char c : hex)
            allHex = allHex && std::isxdigit(static_cast<unsigned char>(c));
        if (!allHex)
            continue;
        TSignedEntry entry;
        entry.digest = QByteArray::fromHex(hex);
        if (line.at(64) == '\t') {
            // The full form: every value present, size and version numbers.
            const QList<QByteArray> values = line.mid(65).split('\t');
            // Five values must follow the digest. A line with a bad one is dropped entirely and
            // does not fall back to a digest-only entry.
            if (values.size() != 5 || !IsNumberText(values.at(0), false)
                || !IsNumberText(values.at(1), true))
                continue;
            entry.size = values.at(0).toLongLong();
            entry.version = QString::fromLatin1(values.at(1));
            entry.folder = QString::fromUtf8(values.at(2));
            entry.archive = QString::fromUtf8(values.at(3));
            entry.file = QString::fromUtf8(values.at(4));
            if (entry.folder.isEmpty() || entry.file.isEmpty())
                continue;
        } else {
            // "<64 hex digits>" then one blank and a blank or "*" (binary mode), then the name.
            if (line.size() < 67 || line.at(64) != ' ' || (line.at(65) != ' ' && line.at(65) != '*'))
                continue;
            // The name starts at 66, after 64 digits and two separators; size stays -1, so
            // IsComplete is false for this entry.
            entry.archive = QString::fromUtf8(line.mid(66));
        }
        // The first line of a name holds: a later one cannot take its place.
        if (!entry.archive.isEmpty() && !m_entries.contains(entry.archive))
            m_entries.insert(entry.archive, entry);
    }
}
