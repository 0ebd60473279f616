/*
 * Builds the signed update data that launcher tests serve from a local HTTP server. One list of
 * offers feeds the archives, the version.ifo page and the tab-separated statement, so these agree
 * unless an offer overrides its size or leaves out its digest. TestKey signs the statement, and
 * LocalRunConfig points a run at the same server and trusts that key's public half.
 */
#include "launcher_helpers.h"

#include "CodePage949.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <openssl/evp.h>

namespace launchertest {

// The object owns the generated key until its destructor frees it. If generation fails, m_key
// stays null, which EVP_PKEY_free accepts.
TestKey::TestKey()
{
    EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY *key = nullptr;
    if (ctx && EVP_PKEY_keygen_init(ctx) == 1)
        EVP_PKEY_keygen(ctx, &key);
    EVP_PKEY_CTX_free(ctx);
    m_key = key;
}

TestKey::~TestKey()
{
    EVP_PKEY_free(static_cast<EVP_PKEY *>(m_key));
}

QByteArray TestKey::PublicKey() const
{
    QByteArray raw(32, '\0');
    size_t len = 32;
    EVP_PKEY_get_raw_public_key(static_cast<EVP_PKEY *>(m_key), reinterpret_cast<unsigned char *>(raw.data()), &len);
    return raw.left(static_cast<int>(len));
}

QByteArray TestKey::Sign(const QByteArray &message) const
{
    QByteArray sig(64, '\0');
    size_t len = 64;
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    // Ed25519 does its own hashing, so the digest argument is null and the whole message goes
    // through one EVP_DigestSign call. The signature is 64 bytes.
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, static_cast<EVP_PKEY *>(m_key));
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(sig.data()), &len,
                   reinterpret_cast<const unsigned char *>(message.constData()), static_cast<size_t>(message.size()));
    EVP_MD_CTX_free(ctx);
    return sig.left(static_cast<int>(len));
}

QByteArray Sha256Hex(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

QByteArray VersionInfoText(const QVector<Offer> &offers)
{
    QByteArray ifo;
    for (const Offer &o : offers) {
        // A negative override means the archive's real size; zero or more is announced as given,
        // so a test can list a size that does not match.
        const qint64 size = o.sizeOverride >= 0 ? o.sizeOverride : o.archive.size();
        ifo += "[" + EncodeCp949(o.fpath) + "][" + EncodeCp949(o.zipName) + "][" + o.version.toLatin1() + "]["
               + QByteArray::number(size) + "][" + EncodeCp949(o.unzipName) + "][0][Y][caption][2026-01-02]\r\n";
    }
    return ifo;
}

QByteArray StatementText(const QVector<Offer> &offers, qint64 sequence)
{
    // A sequence of 0 or less writes no sequence line at all.
    QByteArray statement = sequence > 0 ? "sequence\t" + QByteArray::number(sequence) + "\n" : QByteArray();
    for (const Offer &o : offers) {
        const qint64 size = o.sizeOverride >= 0 ? o.sizeOverride : o.archive.size();
        // An offer without listDigest is left out here but still appears in version.ifo. Names are
        // UTF-8 in the statement, while version.ifo has them in code page 949.
        if (o.listDigest)
            statement += Sha256Hex(o.archive) + '\t' + QByteArray::number(size) + '\t' + o.version.toUtf8() + '\t'
                         + o.fpath.toUtf8() + '\t' + o.zipName.toUtf8() + '\t' + o.unzipName.toUtf8() + '\n';
    }
    return statement;
}

void ServeStatement(testsupport::LocalHttpServer &server, const QByteArray &statement, const TestKey &key)
{
    server.Serve(kVersionPath + "version.sha256", statement);
    server.Serve(kVersionPath + "version.sha256.sig", key.Sign(statement));
}

void ServeUpdate(testsupport::LocalHttpServer &server, const QVector<Offer> &offers, const TestKey &key,
                 const QByteArray &checkPage, qint64 sequence)
{
    for (const Offer &o : offers)
        server.Serve(kDownloadPath + o.zipName, o.archive);
    server.Serve(kVersionPath + "Up_Chk.html", checkPage, 200, "text/html");
    server.Serve(kVersionPath + "version.ifo", VersionInfoText(offers));
    ServeStatement(server, StatementText(offers, sequence), key);
}

TUpdateRunConfig LocalRunConfig(const testsupport::LocalHttpServer &server, const TestKey &key,
                                const QString &program, const QString &data)
{
    TUpdateRunConfig c;
    c.programFolder = program;
    c.dataFolder = data;
    c.updateBase = QStringLiteral("http://127.0.0.1:%1").arg(server.Port());
    c.downloadBase = c.updateBase;
    c.publicKeys = {key.PublicKey()};
    // Reports success without touching the network.
    c.ping = [] { return true; };
    return c;
}

QByteArray DamagedCopy(const QByteArray &good, QRandomGenerator &rng, bool cut, int flips)
{
    QByteArray bytes = good;
    if (cut) {
        // The bound is exclusive, so a 10-byte input is cut to between 0 and 10 bytes, and the
        // copy can come out whole.
        bytes.truncate(rng.bounded(bytes.size() + 1));
    } else {
        // The empty check keeps bounded from being asked for an index into nothing. A random byte
        // may equal the one it replaces, so fewer than flips bytes can change.
        for (int k = 0; k < flips && !bytes.isEmpty(); ++k)
            bytes[rng.bounded(bytes.size())] = static_cast<char>(rng.bounded(256));
    }
    return bytes;
}

} // namespace launchertest
