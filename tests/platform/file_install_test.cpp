/*
 * Runs InstallFilesAtomically on real files in temporary folders, once with a batch that succeeds
 * and twice with a second item that cannot be staged. The tests write known contents, install,
 * then read back contents, modes and folder listings, so the returned result is checked against
 * the disk. The callback collects item indexes, which shows how many items were reported and in
 * what order.
 */
#include "FileInstall.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::ReadAll;
using testsupport::WriteAll;

// The mask keeps the permission, setuid, setgid and sticky bits and drops the file type. A failed
// stat gives 0, which matches none of the modes expected below.
unsigned Mode(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

} // namespace

TEST(FileInstall, ReplacesEachTargetByteForByteWithItsMode)
{
    QTemporaryDir tmp;
    const QString src = tmp.filePath("src/"), dst = tmp.filePath("dst/");
    QDir().mkpath(src);
    QDir().mkpath(dst);
    WriteAll(src + "Plakato8", "new program");
    WriteAll(src + "notes.txt", "new notes");
    WriteAll(src + "fresh.dat", "fresh");
    WriteAll(dst + "Plakato8", "old program");
    WriteAll(dst + "notes.txt", "old notes");
    // Both old targets start at 0600, yet the program must end at 0755 and the notes at 0600, so
    // the old mode alone does not decide the new one.
    QFile::setPermissions(dst + "Plakato8", QFile::ReadOwner | QFile::WriteOwner);
    ::chmod(QFile::encodeName(dst + "notes.txt").constData(), 0600);

    QVector<int> recorded;
    const FileInstallResult r = InstallFilesAtomically(
        {{src + "Plakato8", dst + "Plakato8"}, {src + "notes.txt", dst + "notes.txt"},
         {src + "fresh.dat", dst + "fresh.dat"}},
        [&](int i) { recorded << i; });
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.installed, 3);
    EXPECT_EQ(recorded, QVector<int>({0, 1, 2}));
    EXPECT_EQ(ReadAll(dst + "Plakato8"), "new program");
    EXPECT_EQ(Mode(dst + "Plakato8"), 0755u);
    EXPECT_EQ(ReadAll(dst + "notes.txt"), "new notes");
    EXPECT_EQ(Mode(dst + "notes.txt"), 0600u);
    EXPECT_EQ(ReadAll(dst + "fresh.dat"), "fresh");
    EXPECT_EQ(Mode(dst + "fresh.dat"), 0644u);
    QStringList files = QDir(dst).entryList(QDir::Files);
    // The sort is case-sensitive, so the capital P comes before f and n.
    files.sort();
    EXPECT_EQ(files, QStringList({"Plakato8", "fresh.dat", "notes.txt"}));
}

TEST(FileInstall, AStagingFailureChangesNoTargetAndLeavesNoStagedFile)
{
    QTemporaryDir tmp;
    const QString src = tmp.filePath("src/"), one = tmp.filePath("one/"), locked = tmp.filePath("locked/");
    for (const QString &d : {src, one, locked})
        QDir().mkpath(d);
    WriteAll(src + "a", "new a");
    WriteAll(src + "b", "new b");
    WriteAll(one + "a", "old a");
    WriteAll(locked + "b", "old b");
    // The second target cannot be written beside: a read-only folder, or for
    // the superuser, whom permissions do not stop, a folder that is a file.
    ::chmod(QFile::encodeName(locked).constData(), 0500);
    const QString second = ::geteuid() == 0 ? one + "a/b" : locked + "b";
    QVector<int> recorded;
    const FileInstallResult r = InstallFilesAtomically({{src + "a", one + "a"}, {src + "b", second}},
                                                       [&](int i) { recorded << i; });
    ::chmod(QFile::encodeName(locked).constData(), 0700);
    EXPECT_FALSE(r.ok);
    // Items count from 0, so 1 is the second pair. The first pair could be staged, yet nothing was
    // installed or reported: staging must finish for the whole batch before any target is
    // replaced.
    EXPECT_EQ(r.failedItem, 1);
    EXPECT_EQ(r.installed, 0);
    EXPECT_TRUE(recorded.isEmpty());
    EXPECT_EQ(ReadAll(one + "a"), "old a");
    EXPECT_EQ(ReadAll(locked + "b"), "old b");
    EXPECT_EQ(QDir(one).entryList(QDir::Files), QStringList({"a"}));

    // A missing source fails the same way.
    const FileInstallResult missing = InstallFilesAtomically({{src + "a", one + "a"}, {src + "nope", one + "b"}});
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(ReadAll(one + "a"), "old a");
    EXPECT_EQ(QDir(one).entryList(QDir::Files), QStringList({"a"}));
}
