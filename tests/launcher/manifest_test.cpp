#include "LazyLibrary.h"
#include "Registry.h"
#include "UpdateDownload.h"
#include "uCommon.h"
#include "UpdateManifest.h"
#include "launcher_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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

// Without libcrypto no signature holds, so no statement is ever taken unchecked.
TEST(UpdateManifest, WithoutItsLibraryNoSignatureHolds)
{
    TestKey key;
    const QByteArray list = Sha256Hex("archive") + "  a.zip\n";
    const QByteArray sig = key.Sign(list);
    TLazyLibrary missing("libcrypto-not-here.so.3");
    EXPECT_FALSE(VerifyEd25519(list, sig, key.PublicKey(), missing));
    EXPECT_TRUE(VerifyEd25519(list, sig, key.PublicKey(), LibCrypto()));
}

TEST(UpdateManifest, TheReleaseKeyAlwaysVerifiesAndASettingOnlyAddsAKey)
{
    const QByteArray release = QByteArray::fromBase64(kReleasePublicKeyBase64);
    ASSERT_EQ(release.size(), 32);
    EXPECT_EQ(UpdatePublicKeys(), QList<QByteArray>({release}));
    TestKey mirror;
    const struct {
        const char *label;
        QString setting;
        QList<QByteArray> keys;
    } table[] = {
        {"a mirror's key", QString::fromLatin1(mirror.PublicKey().toBase64()), {release, mirror.PublicKey()}},
        {"the release key again", QString::fromLatin1(kReleasePublicKeyBase64), {release}},
        {"not base64", "not a key!", {release}},
        {"too short", QString::fromLatin1(mirror.PublicKey().left(31).toBase64()), {release}},
    };
    for (const auto &t : table) {
        SCOPED_TRACE(t.label);
        {
            TRegistry reg;
            ASSERT_TRUE(reg.OpenKey(ProgramRegKey, true));
            reg.WriteString("UpdatePublicKey", t.setting);
        }
        EXPECT_EQ(UpdatePublicKeys(), t.keys);
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(ProgramRegKey, true));
    reg.DeleteValue("UpdatePublicKey");

    // A statement holds under any key of the list, and under none other.
    TestKey stranger;
    const QByteArray statement = Sha256Hex("a") + "\t1\t2\t\\\ta.zip\ta\n";
    TUpdateManifest m;
    EXPECT_TRUE(m.Load(statement, mirror.Sign(statement), QList<QByteArray>{release, mirror.PublicKey()}));
    EXPECT_FALSE(m.Load(statement, stranger.Sign(statement), QList<QByteArray>{release, mirror.PublicKey()}));
    EXPECT_FALSE(m.Load(statement, mirror.Sign(statement), QList<QByteArray>{release}));
}

TEST(UpdateManifest, ReadsTheFullLinesWithEverySignedValue)
{
    const QByteArray a = Sha256Hex("a");
    const struct {
        const char *label;
        QByteArray line;
        bool read;
    } table[] = {
        {"complete", a + "\t1234\t7\t\\\tone.zip\tone.bin", true},
        {"dotted version", a + "\t1\t8.0.0.2\t\\\tone.zip\tone.bin", true},
        {"version no number", a + "\t1\t7a\t\\\tone.zip\tone.bin", false},
        {"version a dot only", a + "\t1\t.\t\\\tone.zip\tone.bin", false},
        {"size no number", a + "\t-1\t7\t\\\tone.zip\tone.bin", false},
        {"no folder", a + "\t1\t7\t\tone.zip\tone.bin", false},
        {"no file", a + "\t1\t7\t\\\tone.zip\t", false},
        {"a value missing", a + "\t1\t7\tone.zip\tone.bin", false},
        {"a value more", a + "\t1\t7\t\\\tone.zip\tone.bin\tx", false},
    };
    for (const auto &t : table) {
        SCOPED_TRACE(t.label);
        TUpdateManifest m;
        m.Parse(t.line + "\n");
        const TSignedEntry *e = m.Entry("one.zip");
        ASSERT_EQ(e != nullptr, t.read);
        if (!e)
            continue;
        EXPECT_TRUE(e->IsComplete());
        EXPECT_EQ(e->digest.toHex(), a);
        EXPECT_EQ(e->folder, "\\");
        EXPECT_EQ(e->file, "one.bin");
    }
    // The first line of a name holds; a sha256sum line names a digest only.
    TUpdateManifest m;
    m.Parse(a + "\t5\t3\t\\\tone.zip\tone.bin\n" + Sha256Hex("b") + "\t5\t9\t\\\tone.zip\tone.bin\n" + a
            + "  old.zip\n");
    ASSERT_NE(m.Entry("one.zip"), nullptr);
    EXPECT_EQ(m.Entry("one.zip")->version, "3");
    EXPECT_EQ(m.Entry("one.zip")->size, 5);
    ASSERT_NE(m.Entry("old.zip"), nullptr);
    EXPECT_FALSE(m.Entry("old.zip")->IsComplete());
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

// The shortest name a line can give is one character, in either mode.
TEST(UpdateManifest, AOneCharacterNameIsAName)
{
    const QByteArray a = Sha256Hex("a"), b = Sha256Hex("b");
    for (const QByteArray &separator : {QByteArray("  "), QByteArray(" *")}) {
        SCOPED_TRACE(separator.constData());
        TUpdateManifest m;
        m.Parse(a + separator + "a\n" + b + separator + "\n");
        EXPECT_EQ(m.Count(), 1);
        EXPECT_EQ(m.Digest("a").toHex(), a);
    }
    TUpdateManifest full;
    full.Parse(a + "\t1\t7\t\\\ta\tb\n");
    ASSERT_NE(full.Entry("a"), nullptr);
    EXPECT_EQ(full.Entry("a")->file, "b");
}

// The sequence line: one number, at most once; a statement whose line is
// damaged or doubled is not taken even when its signature holds.
TEST(UpdateManifest, TheSequenceLineNumbersTheStatement)
{
    const QByteArray line = Sha256Hex("a") + "\t1\t7\t\\\tone.zip\tone.bin\n";
    const struct {
        const char *label;
        QByteArray head;
        bool taken;
        qint64 sequence;
    } table[] = {
        {"none: signed before sequences", "", true, 0},
        {"a number", "sequence\t20261215093000\n", true, 20261215093000},
        {"after the lines", QByteArray(), true, 12},
        {"with CR LF", "sequence\t7\r\n", true, 7},
        {"empty", "sequence\t\n", false, 0},
        {"negative", "sequence\t-3\n", false, 0},
        {"not a number", "sequence\t7x\n", false, 0},
        {"too long for a number", "sequence\t" + QByteArray(19, '9') + "\n", false, 0},
        {"twice", "sequence\t7\nsequence\t9\n", false, 0},
    };
    TestKey key;
    for (const auto &t : table) {
        SCOPED_TRACE(t.label);
        const QByteArray statement
            = QByteArray(t.label) == "after the lines" ? line + "sequence\t12\n" : t.head + line;
        TUpdateManifest m;
        EXPECT_EQ(m.Load(statement, key.Sign(statement), key.PublicKey()), t.taken);
        EXPECT_EQ(m.IsVerified(), t.taken);
        EXPECT_EQ(m.Entry("one.zip") != nullptr, t.taken);
        EXPECT_EQ(m.Sequence(), t.sequence);
    }
}

TEST(UpdateManifest, DamagedListsNeverYieldMalformedDigests)
{
    const QByteArray good
        = "sequence\t42\n" + Sha256Hex("one") + "  one.zip\n" + Sha256Hex("two") + "  two.zip\n";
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
        EXPECT_TRUE(m.Sequence() == 0 || m.Sequence() == 42 || bytes.contains("sequence\t")) << m.Sequence();
        EXPECT_GE(m.Sequence(), 0);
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
    EXPECT_EQ(ReadAll(tmp.filePath("big.bin")), body);
    ASSERT_GE(lines.size(), 2);
    const QString url = server.Url("/big.bin").toString();
    EXPECT_EQ(lines.first(), "[ 4]: " + url + " - 0/0");
    EXPECT_EQ(lines.last(), "[ 6]: " + url + " - 300000/300000");
    EXPECT_TRUE(lines.contains("[ 5]: " + url + " - 300000/300000"));
    EXPECT_EQ(lastMax, 300000);
    EXPECT_EQ(lastPos, 300000);

    // An error status, a missing path, an oversize body and a stall leave no
    // file behind, and an older file of the same name untouched.
    ASSERT_TRUE(WriteAll(tmp.filePath("keep"), "old"));
    EXPECT_FALSE(DownloadToFile(server.Url("/broken"), tmp.filePath("keep")).ok);
    EXPECT_FALSE(DownloadToFile(server.Url("/missing"), tmp.filePath("keep")).ok);
    EXPECT_FALSE(DownloadToFile(server.Url("/big.bin"), tmp.filePath("keep"), nullptr, 30000, 1000).ok);
    EXPECT_FALSE(DownloadToFile(server.Url("/stall"), tmp.filePath("keep"), nullptr, 500).ok);
    EXPECT_EQ(ReadAll(tmp.filePath("keep")), "old");
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList({"big.bin", "keep"}));
    EXPECT_EQ(server.RequestCount("/big.bin"), 2);
    EXPECT_FALSE(DownloadToFile(QUrl("http:///nohost"), tmp.filePath("x")).ok);
}

// Answers without end and answers one byte at a time: neither grows past the
// request's cap nor holds it past its deadline, and nothing of them is kept.
TEST(BoundedRequests, EndlessAndDrippingAnswersStopAtTheCapOrTheDeadline)
{
    testsupport::LocalHttpServer server;
    ASSERT_TRUE(server.IsListening());
    server.Endless("/endless");
    server.Drip("/drip", 50);
    server.Serve("/small", QByteArray(4096, 'x'));
    QTemporaryDir tmp;
    for (const char *path : {"/endless", "/drip"}) {
        SCOPED_TRACE(path);
        const HttpReply reply = HttpRequest(server.Url(path), {}, {}, 30000, 64 * 1024, 1500);
        EXPECT_FALSE(reply.networkOk);
        EXPECT_TRUE(reply.body.isEmpty());
        EXPECT_FALSE(reply.error.isEmpty());
        EXPECT_EQ(reply.tooLarge, QByteArray(path) == "/endless");
        EXPECT_EQ(reply.timedOut, QByteArray(path) == "/drip");

        const DownloadResult download
            = DownloadToFile(server.Url(path), tmp.filePath("out"), nullptr, 30000, 64 * 1024, 1500);
        EXPECT_FALSE(download.ok);
        EXPECT_LE(download.bytes, 64 * 1024);
        EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    // Within its cap an answer arrives whole; one byte more and it is refused.
    const HttpReply whole = HttpRequest(server.Url("/small"), {}, {}, 30000, 4096, 1500);
    EXPECT_TRUE(whole.networkOk);
    EXPECT_EQ(whole.body, QByteArray(4096, 'x'));
    const HttpReply over = HttpRequest(server.Url("/small"), {}, {}, 30000, 4095, 1500);
    EXPECT_FALSE(over.networkOk);
    EXPECT_TRUE(over.tooLarge);
    EXPECT_TRUE(DownloadToFile(server.Url("/small"), tmp.filePath("small"), nullptr, 30000, 4096, 1500).ok);
    EXPECT_FALSE(DownloadToFile(server.Url("/small"), tmp.filePath("over"), nullptr, 30000, 4095, 1500).ok);
    EXPECT_FALSE(QFile::exists(tmp.filePath("over")));
}

// A host that keeps a transfer alive with a trickle: once the grace has
// passed, a transfer behind the least pace is dropped long before its
// deadline, and nothing of it is kept; one that keeps the pace arrives whole.
TEST(BoundedRequests, ATrickleBehindTheLeastPaceIsDropped)
{
    testsupport::LocalHttpServer server;
    ASSERT_TRUE(server.IsListening());
    server.Drip("/drip", 20, 1000000, QByteArray(100, 'x'));
    server.Serve("/page", QByteArray(50000, 'p'));
    const TransferRate rate{2000, 300}; // 2000 bytes a second after 0.3 s
    QTemporaryDir tmp;
    QElapsedTimer clock;
    clock.start();
    const HttpReply reply = HttpRequest(server.Url("/drip"), {}, {}, 30000, 1 << 20, 60000, rate);
    EXPECT_FALSE(reply.networkOk);
    EXPECT_TRUE(reply.tooSlow);
    EXPECT_FALSE(reply.timedOut);
    EXPECT_TRUE(reply.body.isEmpty());
    const DownloadResult download = DownloadToFile(server.Url("/drip"), tmp.filePath("out"), nullptr, 30000,
                                                   1 << 20, 60000, rate);
    EXPECT_FALSE(download.ok);
    EXPECT_TRUE(download.error.startsWith("slower than")) << download.error.toStdString();
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Both ended on the pace, far inside their deadline of a minute each.
    EXPECT_LT(clock.elapsed(), 30000);

    const HttpReply page = HttpRequest(server.Url("/page"), {}, {}, 30000, 1 << 20, 60000, rate);
    EXPECT_TRUE(page.networkOk);
    EXPECT_EQ(page.body.size(), 50000);
    EXPECT_TRUE(DownloadToFile(server.Url("/page"), tmp.filePath("page"), nullptr, 30000, 1 << 20, 60000, rate).ok);
}

// A generous cap is a limit, not a size to prepare for: a small answer under
// a cap of a terabyte arrives whole without reserving the cap.
TEST(BoundedRequests, AGenerousCapReservesNothing)
{
    testsupport::LocalHttpServer server;
    ASSERT_TRUE(server.IsListening());
    server.Serve("/page", "a short page");
    const HttpReply reply = HttpRequest(server.Url("/page"), {}, {}, 30000, qint64(1) << 40, 5000);
    EXPECT_TRUE(reply.networkOk);
    EXPECT_EQ(reply.body, "a short page");
}

namespace {

// The floor a build of the tree takes, as its CMake configuration reads it:
// "<version> <floor> <own>".
QList<QByteArray> BuildFloor(const QString &tree)
{
    QProcess p;
    p.start("cmake", {"-DSOURCE_DIR=" + tree, "-P", QStringLiteral(PLAKATO_SOURCE_DIR "/cmake/UpdateSequenceFloor.cmake")});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput().trimmed().split(' ');
}

} // namespace

// The release build and the signing script read one floor: the script records
// each sequence it signs for the tree's program version, signs nothing at or
// below an earlier release's, and a build of a version takes only statements
// above the earlier releases'. Whether a release is built before its own
// statement is signed or after, that statement passes and the statement of
// the release before it, replayed, does not.
TEST(UpdateSequenceFloor, TheBuildAndTheSigningScriptShareOneFloor)
{
    const QString source = QStringLiteral(PLAKATO_SOURCE_DIR);
    EXPECT_EQ(BuildFloor(source).value(1), QByteArray::number(kStatementSequenceFloor));

    // A copy of the script in a tree of its own, so that its floor is the test's.
    QTemporaryDir tree;
    ASSERT_TRUE(QDir().mkpath(tree.filePath("scripts")) && QDir().mkpath(tree.filePath("launcher"))
                && QDir().mkpath(tree.filePath("cmake")) && QDir().mkpath(tree.filePath("release/archives")));
    const QString script = tree.filePath("scripts/sign-update");
    ASSERT_TRUE(QFile::copy(source + "/scripts/sign-update", script));
    ASSERT_TRUE(QFile::copy(source + "/cmake/UpdateSequenceFloor.cmake", tree.filePath("cmake/UpdateSequenceFloor.cmake")));
    const auto setVersion = [&](const char *version) {
        ASSERT_TRUE(WriteAll(tree.filePath("CMakeLists.txt"),
                              QByteArray("cmake_minimum_required(VERSION 3.25)\nproject(Plakato8 VERSION ") + version
                                  + " LANGUAGES C CXX)\n"));
    };
    const QString floorFile = tree.filePath("launcher/update-sequence-floor");
    const QByteArray archive = MakeZip({{"two.dat", "data release 3"}});
    ASSERT_TRUE(WriteAll(tree.filePath("release/archives/data.zip"), archive));
    const QString ifo = tree.filePath("release/version.ifo");
    ASSERT_TRUE(WriteAll(ifo, "[..\\][data.zip][3][" + QByteArray::number(archive.size()) + "][two.dat]\r\n"));
    const QString pem = tree.filePath("key.pem");
    ASSERT_EQ(QProcess::execute("openssl", {"genpkey", "-algorithm", "ed25519", "-out", pem}), 0);
    QProcess pub;
    pub.start("openssl", {"pkey", "-in", pem, "-pubout", "-outform", "DER"});
    ASSERT_TRUE(pub.waitForFinished(30000));
    const QByteArray publicKey = pub.readAllStandardOutput().right(32);

    const QString statement = tree.filePath("release/version.sha256");
    const auto sign = [&](const char *sequence) {
        QFile::remove(statement);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("UPDATE_SEQUENCE");
        if (sequence)
            env.insert("UPDATE_SEQUENCE", sequence);
        p.setProcessEnvironment(env);
        p.start("bash", {script, ifo, tree.filePath("release/archives"), pem});
        EXPECT_TRUE(p.waitForFinished(30000));
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    const auto signedSequence = [&] {
        TUpdateManifest manifest;
        EXPECT_TRUE(manifest.Load(ReadAll(statement), ReadAll(statement + ".sig"), publicKey));
        EXPECT_NE(manifest.Entry("data.zip"), nullptr);
        return manifest.Sequence();
    };
    const auto buildFloor = [&] { return BuildFloor(tree.path()).value(1).toLongLong(); };

    // A floor file from before its lines named their release: an earlier release.
    setVersion("8.0.1");
    ASSERT_TRUE(WriteAll(floorFile, "20261210000000\n"));
    EXPECT_NE(sign("20261209235959"), 0);
    EXPECT_NE(sign("20261210000000"), 0) << "the earlier release's own sequence";
    ASSERT_TRUE(WriteAll(floorFile, "99991231000000\n"));
    EXPECT_NE(sign(nullptr), 0) << "the signing time is below the floor";
    ASSERT_TRUE(WriteAll(floorFile, "20261210000000\n"));
    EXPECT_FALSE(QFileInfo::exists(statement));
    EXPECT_EQ(ReadAll(floorFile), "20261210000000\n");

    // Built, then signed: the build's floor is the release before.
    const qint64 builtBefore = buildFloor();
    EXPECT_EQ(builtBefore, 20261210000000);
    ASSERT_EQ(sign("20261211000000"), 0);
    EXPECT_EQ(ReadAll(floorFile), "20261210000000\n8.0.1\t20261211000000\n");
    EXPECT_EQ(signedSequence(), 20261211000000);
    EXPECT_FALSE(StatementIsOld(20261211000000, builtBefore, 0));
    EXPECT_TRUE(StatementIsOld(20261210000000, builtBefore, 0)) << "the release before, replayed";
    // Built again after the signing: the same floor.
    EXPECT_EQ(buildFloor(), builtBefore);
    // Signed again for the same release: its own sequence again, or a later one, not an earlier.
    EXPECT_EQ(sign("20261211000000"), 0);
    EXPECT_NE(sign("20261210120000"), 0);
    EXPECT_EQ(ReadAll(floorFile), "20261210000000\n8.0.1\t20261211000000\n");

    // The next release signed first, then built.
    setVersion("8.0.2");
    EXPECT_NE(sign("20261211000000"), 0) << "the release before's sequence";
    ASSERT_EQ(sign("20261212000000"), 0);
    EXPECT_EQ(ReadAll(floorFile), "20261210000000\n8.0.1\t20261211000000\n8.0.2\t20261212000000\n");
    const qint64 builtAfter = buildFloor();
    EXPECT_EQ(builtAfter, 20261211000000);
    EXPECT_FALSE(StatementIsOld(signedSequence(), builtAfter, 0));
    EXPECT_TRUE(StatementIsOld(20261211000000, builtAfter, 0)) << "the release before, replayed";
    EXPECT_TRUE(StatementIsOld(20261210000000, builtAfter, 0));
}

// A statement is old at or below the release floor, and below the sequence
// recorded for its key; the recorded one itself may be taken again.
TEST(UpdateSequenceFloor, AStatementIsTakenAboveTheFloorAndFromTheRecordedOn)
{
    const struct {
        qint64 sequence, floor, recorded;
        bool old;
    } cases[] = {
        {100, 100, 0, true},   {101, 100, 0, false}, {99, 100, 0, true},   {150, 100, 150, false},
        {149, 100, 150, true}, {151, 100, 150, false}, {0, 1, 0, true},    {100, 100, 100, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sequence << " floor " << c.floor << " recorded " << c.recorded);
        EXPECT_EQ(StatementIsOld(c.sequence, c.floor, c.recorded), c.old);
    }
}
