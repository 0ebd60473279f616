#pragma once
// Shared pieces of the launcher tests: archives, a test signing key, and an
// update server on 127.0.0.1 laid out as the real hosts are.
#include "UpdateRun.h"
#include "local_http_server.h"
#include "zip_builder.h"
#include "test_support.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QVector>
#include <utility>
#include <vector>

namespace launchertest {

using testsupport::MakeZip;
using testsupport::ZipEntry;

// An Ed25519 key pair made for the test run.
class TestKey {
public:
    TestKey();
    ~TestKey();
    TestKey(const TestKey &) = delete;
    TestKey &operator=(const TestKey &) = delete;
    QByteArray PublicKey() const; // raw 32 bytes
    QByteArray Sign(const QByteArray &message) const;

private:
    void *m_key = nullptr;
};

QByteArray Sha256Hex(const QByteArray &data);

struct Offer {
    QString fpath;
    QString zipName;
    QString version;
    QByteArray archive;        // served under the download path
    QString unzipName;
    bool listDigest = true;    // named in version.sha256
    qint64 sizeOverride = -1;  // ZIPSIZE written in version.ifo and signed, else the archive's size
};

// The catalogue "version.ifo" of the offers, as the update host serves it.
QByteArray VersionInfoText(const QVector<Offer> &offers);
// The statement "version.sha256" a release signs: its sequence line (the first above the build's floor
// unless given, none
// for 0, as statements were signed before sequences), then one full line
// (digest, size, version, folder, archive, file) per offer with listDigest.
QByteArray StatementText(const QVector<Offer> &offers, qint64 sequence = kStatementSequenceFloor + 1);
// Serves a statement with its signature by key.
void ServeStatement(testsupport::LocalHttpServer &server, const QByteArray &statement, const TestKey &key);

// Serves the check page, version.ifo, the signed statement and the archives.
void ServeUpdate(testsupport::LocalHttpServer &server, const QVector<Offer> &offers, const TestKey &key,
                 const QByteArray &checkPage = "ok", qint64 sequence = kStatementSequenceFloor + 1);

// A run against the server for both hosts, signed by key, online.
TUpdateRunConfig LocalRunConfig(const testsupport::LocalHttpServer &server, const TestKey &key,
                                const QString &program, const QString &data);

// A copy of good cut at a random length, or else with flips random bytes
// set to random values: one round of a corruption sweep.
QByteArray DamagedCopy(const QByteArray &good, QRandomGenerator &rng, bool cut, int flips);

using testsupport::ReadAll;
using testsupport::WriteAll;

inline const QString kVersionPath = QStringLiteral("/update/Plakato8/Version/");
inline const QString kDownloadPath = QStringLiteral("/download/update/Plakato8/PG/");

} // namespace launchertest
