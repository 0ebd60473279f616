#include "UpdateManifest.h"

#include "Registry.h"
#include "uCommon.h"

#include <QCryptographicHash>
#include <QFile>

#include <openssl/evp.h>

#include <cctype>

#include <memory>

const char *const kReleasePublicKeyBase64 = "FFfocxWffVKCB84SNQEe/ezwrTH/8QSc1oZdd8wwJW4=";

QByteArray UpdatePublicKey()
{
    TRegistry reg;
    QString configured;
    if (reg.OpenKeyReadOnly(ProgramRegKey))
        configured = reg.ReadString(QStringLiteral("UpdatePublicKey")).trimmed();
    const QByteArray key = QByteArray::fromBase64(
        configured.isEmpty() ? QByteArray(kReleasePublicKeyBase64) : configured.toLatin1());
    return key;
}

bool VerifyEd25519(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey)
{
    if (publicKey.size() != 32 || signature.size() != 64)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char *>(publicKey.constData()), 32),
        &EVP_PKEY_free);
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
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
    if (!hash.addData(&file))
        return {};
    return hash.result();
}

bool TUpdateManifest::Load(const QByteArray &manifest, const QByteArray &signature, const QByteArray &publicKey)
{
    m_digests.clear();
    m_verified = VerifyEd25519(manifest, signature, publicKey);
    if (m_verified)
        Parse(manifest);
    return m_verified;
}

void TUpdateManifest::Parse(const QByteArray &manifest)
{
    m_digests.clear();
    for (QByteArray line : manifest.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // "<64 hex digits>" then one blank and a blank or "*" (binary mode), then the name.
        if (line.size() < 67 || line.at(64) != ' ' || (line.at(65) != ' ' && line.at(65) != '*'))
            continue;
        const QByteArray hex = line.left(64);
        bool allHex = true;
        for (const char c : hex)
            allHex = allHex && std::isxdigit(static_cast<unsigned char>(c));
        if (!allHex)
            continue;
        const QString name = QString::fromUtf8(line.mid(66));
        if (!name.isEmpty())
            m_digests.insert(name, QByteArray::fromHex(hex));
    }
}
