#include "Registry.h"
#include "UpdateDownload.h"
#include "uCommon.h"
#include "UpdateManifest.h"
#include "launcher_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace launchertest;

TEST(UpdateManifest, SignatureHoldsOnlyForTheSignedBytesAndItsKey)
{
    TestKey key;
    TestKey other;
    const QByteArray list = Sha256Hex("archive") + "  a.zip\n";
    const QByteArray sig = key.Sign(list);
    ASSERT_EQ(sig.size(), 64);
    EXPECT_TRUE(VerifyEd25519(list, sig, key.PublicKey()));
    EXPECT_FALSE(VerifyEd25519(list, sig, other.PublicKey()));
    EXPECT_FALSE(VerifyEd25519(list + " ", sig, key.PublicKey()));
    EXPECT_FALSE(VerifyEd25519(list, other.Sign(list), key.PublicKey()));
    EXPECT_FALSE(VerifyEd25519(list, {}, key.PublicKey()));
    EXPECT_FALSE(VerifyEd25519(list, sig.left(63), key.PublicKey()));
    EXPECT_FALSE(VerifyEd25519(list, sig, key.PublicKey().left(31)));
    QByteArray flipped = sig;
    flipped[10] = static_cast<char>(flipped[10] ^ 1);
    EXPECT_FALSE(VerifyEd25519(list, flipped, key.PublicKey()));

    TUpdateManifest manifest;
    EXPECT_FALSE(manifest.Load(list, flipped, key.PublicKey()));
    EXPECT_EQ(manifest.Count(), 0);
    ASSERT_TRUE(manifest.Load(list, sig, key.PublicKey()));
    EXPECT_EQ(manifest.Digest("a.zip").toHex(), Sha256Hex("archive"));
    EXPECT_TRUE(manifest.Digest("A.ZIP").isEmpty());
}

TEST(UpdateManifest, TheReleaseKeyIsTheDefaultAndASettingReplacesIt)
{
    EXPECT_EQ(UpdatePublicKey(), QByteArray::fromBase64(kReleasePublicKeyBase64));
    EXPECT_EQ(UpdatePublicKey().size(), 32);
    TestKey key;
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(ProgramRegKey, true));
        reg.WriteString("UpdatePublicKey", QString::fromLatin1(key.PublicKey().toBase64()));
    }
    EXPECT_EQ(UpdatePublicKey(), key.PublicKey());
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(ProgramRegKey, true));
    reg.DeleteValue("UpdatePublicKey");
}

TEST(UpdateManifest, ReadsLinesAsSha256sumWritesThem)
{
    const QByteArray a = Sha256Hex("a"), b = Sha256Hex("b"), c = Sha256Hex("c");
    TUpdateManifest m;
    m.Parse(a + "  8.0_PLAKATO_Lu.ZIP\r\n" + b + " *binary.zip\n" + "xyz  short.zip\n" + c.left(63)
            + "g  nothex.zip\n" + c + " one-blank.zip\n" + c + "  \n" + c + "  name with blanks.zip");
    EXPECT_EQ(m.Count(), 3);
    EXPECT_EQ(m.Digest("8.0_PLAKATO_Lu.ZIP").toHex(), a);
    EXPECT_EQ(m.Digest("binary.zip").toHex(), b);
    EXPECT_EQ(m.Digest("name with blanks.zip").toHex(), c);
}

TEST(UpdateManifest, DamagedListsNeverYieldMalformedDigests)
{
    const QByteArray good = Sha256Hex("one") + "  one.zip\n" + Sha256Hex("two") + "  two.zip\n";
    QRandomGenerator rng(8);
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes = good;
        if (round % 3 == 0)
            bytes.truncate(rng.bounded(bytes.size() + 1));
        else
            for (int k = 0; k < 3; ++k)
                bytes[rng.bounded(bytes.size())] = static_cast<char>(rng.bounded(256));
        TUpdateManifest m;
        m.Parse(bytes);
        EXPECT_LE(m.Count(), 2);
        for (const char *name : {"one.zip", "two.zip"}) {
            const QByteArray d = m.Digest(name);
            EXPECT_TRUE(d.isEmpty() || d.size() == 32);
        }
    }
}

TEST(UpdateDownload, FetchesToAFileWithProgressAndLeavesNothingOnFailure)
{
    testsupport::LocalHttpServer server;
    ASSERT_TRUE(server.IsListening());
    QByteArray body(300000, '\0');
    for (int i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i * 7);
    server.Serve("/big.bin", body);
    server.Serve("/broken", "oops", 500);
    server.Stall("/stall", body, 1000);

    QTemporaryDir tmp;
    QStringList lines;
    qint64 lastMax = -1, lastPos = -1;
    TMyStatus status;
    status.log = [&](const QString &line) { lines << line; };
    status.progress = [&](qint64 max, qint64 pos) {
        lastMax = max;
        lastPos = pos;
    };
    const DownloadResult ok = DownloadToFile(server.Url("/big.bin"), tmp.filePath("big.bin"), &status);
    ASSERT_TRUE(ok.ok) << ok.error.toStdString();
    EXPECT_EQ(ReadFile(tmp.filePath("big.bin")), body);
    ASSERT_GE(lines.size(), 2);
    const QString url = server.Url("/big.bin").toString();
    EXPECT_EQ(lines.first(), "[ 4]: " + url + " - 0/0");
    EXPECT_EQ(lines.last(), "[ 6]: " + url + " - 300000/300000");
    EXPECT_TRUE(lines.contains("[ 5]: " + url + " - 300000/300000"));
    EXPECT_EQ(lastMax, 300000);
    EXPECT_EQ(lastPos, 300000);

    // An error status, a missing path, an oversize body and a stall leave no
    // file behind, and an older file of the same name untouched.
    ASSERT_TRUE(WriteFile(tmp.filePath("keep"), "old"));
    EXPECT_FALSE(DownloadToFile(server.Url("/broken"), tmp.filePath("keep")).ok);
    EXPECT_FALSE(DownloadToFile(server.Url("/missing"), tmp.filePath("keep")).ok);
    EXPECT_FALSE(DownloadToFile(server.Url("/big.bin"), tmp.filePath("keep"), nullptr, 30000, 1000).ok);
    EXPECT_FALSE(DownloadToFile(server.Url("/stall"), tmp.filePath("keep"), nullptr, 500).ok);
    EXPECT_EQ(ReadFile(tmp.filePath("keep")), "old");
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList({"big.bin", "keep"}));
    EXPECT_EQ(server.RequestCount("/big.bin"), 2);
    EXPECT_FALSE(DownloadToFile(QUrl("http:///nohost"), tmp.filePath("x")).ok);
}
