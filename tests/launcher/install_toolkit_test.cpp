/*
 * Runs the signed-archive install against a local HTTP server and a temporary program folder. The
 * install tests serve an archive, load a signed list into a TUpdateManifest, call
 * InstallVerifiedArchive, then check the returned result together with the file on disk. Another
 * test downloads the list through FetchUpdateManifest instead. The fixture gives each test its own
 * server, key and folders, but the cases within one test share them and have to reset the launcher
 * file.
 */
#include "UpdateRun.h"
#include "launcher_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace launchertest;

namespace {

// The toolkit the main program replaces the launcher with at close, against
// a host on 127.0.0.1 and a program folder of its own.
class InstallToolkit : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(program)); }

    testsupport::LocalHttpServer server;
    TestKey key;
    QTemporaryDir tmp;
    // Built from tmp, as base is from server, so both must stay declared after those members: C++
    // initialises members in declaration order. The trailing slash lets the tests append a file
    // name directly.
    const QString program = tmp.filePath("prog/");
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.Port());
    const QString name = "8.0_PLAKATO_Lu.ZIP";
};

} // namespace

TEST_F(InstallToolkit, OnlyAVerifiedArchiveReplacesTheFile)
{

    struct Case {
        const char *label;
        QByteArray served;     // the archive on the download host
        QByteArray listed;     // the archive whose digest the list names, empty for none
        bool signedByKey;
        TArchiveInstall expected;
    };
    const QByteArray good = MakeZip({{"Plakato8_Launcher", "new launcher"}});
    const QByteArray other = MakeZip({{"Plakato8_Launcher", "another launcher"}});
    const std::vector<Case> cases = {
        {"wrong digest", other, good, true, TArchiveInstall::Damaged},
        {"no digest", good, {}, true, TArchiveInstall::NotVerified},
        {"list signed by another key", good, good, false, TArchiveInstall::NotVerified},
        {"link entry", MakeZip({{"Plakato8_Launcher", "/bin/sh", true}}), {}, true, TArchiveInstall::BadArchive},
        {"entry outside", MakeZip({{"../Plakato8_Launcher", "evil"}}), {}, true, TArchiveInstall::BadArchive},
        {"file not in the archive", MakeZip({{"other", "x"}}), {}, true, TArchiveInstall::Missing},
        {"right digest", good, good, true, TArchiveInstall::Installed},
    };
    TestKey stranger;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        WriteAll(program + "Plakato8_Launcher", "old launcher");
        // Starts without the execute bit, so the check after a successful install shows that
        // installing sets it.
        QFile::setPermissions(program + "Plakato8_Launcher", QFile::ReadOwner | QFile::WriteOwner);
        // An empty listed has two meanings. Where NotVerified is expected it stays empty and the
        // list names no digest; otherwise the served archive's own digest is listed. So the link
        // entry, the entry outside and the missing file get past the digest and are refused for
        // what the archive contains.
        const QByteArray listed = c.listed.isEmpty() && c.expected != TArchiveInstall::NotVerified ? c.served : c.listed;
        const QByteArray list = listed.isEmpty() ? QByteArray() : Sha256Hex(listed) + "  " + name.toUtf8() + "\n";
        TUpdateManifest manifest;
        // The result is not asserted, because the stranger's signature is meant to be turned down
        // here and the install then has to refuse.
        manifest.Load(list, (c.signedByKey ? key : stranger).Sign(list), key.PublicKey());
        server.Serve(kDownloadPath + name, c.served);
        EXPECT_EQ(InstallVerifiedArchive(base, manifest, name, "Plakato8_Launcher", program + "Temp", program),
                  c.expected);
        if (c.expected == TArchiveInstall::Installed) {
            EXPECT_EQ(ReadAll(program + "Plakato8_Launcher"), "new launcher");
            EXPECT_TRUE(QFileInfo(program + "Plakato8_Launcher").isExecutable());
        } else {
            EXPECT_EQ(ReadAll(program + "Plakato8_Launcher"), "old launcher");
        }
        EXPECT_FALSE(QFileInfo::exists(program + "Temp/" + name));
        // The parent of the program folder is where ../Plakato8_Launcher would land if that path
        // were followed from there.
        EXPECT_FALSE(QFileInfo::exists(tmp.filePath("Plakato8_Launcher")));
        // The archive's own folder is gone, whatever became of the archive.
        EXPECT_TRUE(QDir(program + "Temp").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }
}

TEST_F(InstallToolkit, TheSignedListIsFetchedFromTheUpdateHost)
{
    ServeUpdate(server, {{"\\", "8.0_PLAKATO_Lu.ZIP", "1", MakeZip({{"Plakato8_Launcher", "x"}}), "Plakato8_Launcher"}},
                key);
    TUpdateManifest manifest;
    ASSERT_TRUE(FetchUpdateManifest(base, key.PublicKey(), manifest));
    EXPECT_EQ(manifest.Count(), 1);
    TestKey other;
    // Only the key differs from the successful fetch above. The entry loaded then must not survive
    // the failure, so the count falls from 1 to 0.
    EXPECT_FALSE(FetchUpdateManifest(base, other.PublicKey(), manifest));
    EXPECT_EQ(manifest.Count(), 0);
    EXPECT_FALSE(FetchUpdateManifest({}, key.PublicKey(), manifest));
}

// The launcher at close: the host's version page says which version it
// offers, and only an archive signed for that version and file goes in.
TEST_F(InstallToolkit, WithAVersionOnlyTheArchiveSignedForItAndItsFileInstalls)
{
    const QByteArray older = MakeZip({{"Plakato8_Launcher", "launcher 8.0.0.1"}});
    server.Serve(kDownloadPath + name, older);
    const struct {
        const char *label;
        QByteArray statement;
        TArchiveInstall expected;
    } cases[] = {
        {"signed for an older version", StatementText({{"\\", name, "8.0.0.1", older, "Plakato8_Launcher"}}),
         TArchiveInstall::NotVerified},
        {"a digest only", Sha256Hex(older) + "  " + name.toUtf8() + "\n", TArchiveInstall::NotVerified},
        {"signed for another file", StatementText({{"\\", name, "8.0.0.2", older, "Plakato8"}}),
         TArchiveInstall::NotVerified},
        // Only the signed version itself: the same digits without their dots are another version.
        {"signed for the digits without dots", StatementText({{"\\", name, "8002", older, "Plakato8_Launcher"}}),
         TArchiveInstall::NotVerified},
        {"signed for 8.0.0.20", StatementText({{"\\", name, "8.0.0.20", older, "Plakato8_Launcher"}}),
         TArchiveInstall::NotVerified},
        {"signed for this version", StatementText({{"\\", name, "8.0.0.2", older, "Plakato8_Launcher"}}),
         TArchiveInstall::Installed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        WriteAll(program + "Plakato8_Launcher", "old launcher");
        TUpdateManifest manifest;
        ASSERT_TRUE(manifest.Load(c.statement, key.Sign(c.statement), key.PublicKey()));
        EXPECT_EQ(InstallVerifiedArchive(base, manifest, name, "Plakato8_Launcher", program + "Temp", program, nullptr,
                                         "8.0.0.2"),
                  c.expected);
        EXPECT_EQ(ReadAll(program + "Plakato8_Launcher"),
                  c.expected == TArchiveInstall::Installed ? QByteArray("launcher 8.0.0.1") : QByteArray("old launcher"));
    }
}
