// Paths, dated backups, the recent list and its store, compaction and
// copying of merge-data files, checked by bytes on disk and by SQL.
#include "DataFiles.h"
#include "Registry.h"
#include "datamanager_helpers.h"
#include "test_support.h"

#include <QCryptographicHash>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace data_files_test {

using dmgr::Sandbox;

namespace {
using testsupport::ReadAll;

} // namespace

TEST(DataFilePaths, NewFileAndBackupNames)
{
    // A name that already ends in .mdb, in whatever case, is kept as typed; another ending is
    // taken as part of the name, so a.txt becomes a.txt.mdb.
    EXPECT_EQ(NewDataFilePath(QStringLiteral("/d/"), QStringLiteral("a")), QStringLiteral("/d/a.mdb"));
    EXPECT_EQ(NewDataFilePath(QStringLiteral("/d/"), QStringLiteral("a.mdb")), QStringLiteral("/d/a.mdb"));
    EXPECT_EQ(NewDataFilePath(QStringLiteral("/d/"), QStringLiteral("a.Mdb")), QStringLiteral("/d/a.Mdb"));
    EXPECT_EQ(NewDataFilePath(QStringLiteral("/d/"), QStringLiteral("a.txt")), QStringLiteral("/d/a.txt.mdb"));
    // The date goes in front of the last dot only, as yyyymmdd, so my.data.mdb keeps its inner
    // dot.
    EXPECT_EQ(DatedBackupPath(QStringLiteral("/d/a.mdb"), QDate(2015, 1, 31)), QStringLiteral("/d/a_20150131.mdb"));
    EXPECT_EQ(DatedBackupPath(QStringLiteral("/d/my.data.mdb"), QDate(2015, 1, 31)), QStringLiteral("/d/my.data_20150131.mdb"));
}

TEST(RecentDataFiles, OrderCapDuplicatesAndRestart)
{
    // The list is stored in the registry and outlives a run, so entries left there could upset the
    // checks on stored values below.
    TRegistry().DeleteKey(TRecentDataFiles::RegistryKey());
    TRecentDataFiles r;
    for (int i = 0; i < 20; ++i)
        r.Add(QStringLiteral("/d/f%1.mdb").arg(i));
    // Twenty paths go in and fifteen stay, newest first: f19 down to f5, with f0 to f4 pushed out.
    ASSERT_EQ(r.Items().size(), 15);
    EXPECT_EQ(r.Items().first(), QStringLiteral("/d/f19.mdb"));
    EXPECT_EQ(r.Items().last(), QStringLiteral("/d/f5.mdb"));
    // Adding a path already listed moves it to the front. Nothing is pushed out, so f5 is still
    // last and is saved as Item_14.
    r.Add(QStringLiteral("/d/f10.mdb"));
    EXPECT_EQ(r.Items().size(), 15);
    EXPECT_EQ(r.Items().first(), QStringLiteral("/d/f10.mdb"));
    EXPECT_EQ(r.Items().count(QStringLiteral("/d/f10.mdb")), 1);
    r.Save();
    {
        TRegistry reg;
        // The key is written out here instead of taken from RegistryKey(), so a change of the
        // stored place or of the value names fails this test.
        ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\Software\\Lumitra\\Plakato7\\DataFiles")));
        EXPECT_EQ(reg.ReadString(QStringLiteral("Item_0")), QStringLiteral("/d/f10.mdb"));
        EXPECT_EQ(reg.ReadString(QStringLiteral("Item_14")), QStringLiteral("/d/f5.mdb"));
        EXPECT_FALSE(reg.ValueExists(QStringLiteral("Item_15")));
    }
    TRecentDataFiles again;
    again.Load();
    EXPECT_EQ(again.Items(), r.Items());
    // A shorter list leaves no stale entries behind.
    again.Remove(QStringLiteral("/d/f19.mdb"));
    // Item_14 is still stored from the first save. If saving fourteen paths left it there, the
    // next load would find fifteen.
    again.Save();
    TRecentDataFiles third;
    third.Load();
    EXPECT_EQ(third.Items().size(), 14);
    EXPECT_FALSE(third.Items().contains(QStringLiteral("/d/f19.mdb")));
}

TEST(DataFileCompaction, KeepsContentAndShrinks)
{
    Sandbox s;
    const QString path = s.MakeFile(QStringLiteral("c.mdb"), {QStringLiteral("이름")});
    const qlonglong g = s.Group(QStringLiteral("g"));
    // About 100,000 characters in all, enough to fill many database pages.
    for (int i = 0; i < 200; ++i)
        s.Exec(QStringLiteral("INSERT INTO 구성원 (선택, 그룹일련번호, 이름) VALUES (0, ?, ?)"), {g, QString(500, QLatin1Char('x'))});
    // SQLite keeps the pages of deleted rows in the file for reuse, so the file does not shrink by
    // itself and compaction has something to give back.
    s.Exec(QStringLiteral("DELETE FROM 구성원 WHERE 구성원일련번호 > 5"));
    s.dm->connData1.Close();
    const qint64 before = QFileInfo(path).size();
    EXPECT_TRUE(CompactDataFile(path));
    EXPECT_LT(QFileInfo(path).size(), before);
    testsupport::Peek peek(path);
    // Five members must be left, still tied to their group: a compaction that renumbered groups
    // would pass a check of the count alone.
    EXPECT_EQ(peek.Rows(QStringLiteral("SELECT COUNT(*), MIN(그룹일련번호) FROM 구성원")), QStringLiteral("5|%1").arg(g));
    // No leftovers beside it.
    EXPECT_EQ(QDir(s.Data()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("c.mdb")});
}

TEST(DataFileCompaction, FailureLeavesTheSourceByteIdentical)
{
    Sandbox s;
    // Not a database at all.
    const QString junk = s.Data() + QStringLiteral("junk.mdb");
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first 16 bytes are the signature of a real SQLite file and the rest is filler, so
        // looking at the signature alone would not reveal the damage.
        f.write(QByteArray("SQLite format 3") + QByteArray(1, '\0') + QByteArray(400, '\x5a'));
    }
    const QByteArray bytes = ReadAll(junk);
    QString error;
    EXPECT_FALSE(CompactDataFile(junk, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadAll(junk), bytes);
    // A user's own "New" + name file is never touched.
    const QString user = s.Data() + QStringLiteral("Newjunk.mdb");
    QFile::copy(junk, user);
    // The error text is optional; a failure without it must be just as harmless.
    EXPECT_FALSE(CompactDataFile(junk));
    EXPECT_EQ(ReadAll(user), bytes);
    EXPECT_EQ(QDir(s.Data()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(DataFileCopy, OpenFileCopiedConsistentlyAndSelfRefused)
{
    Sandbox s;
    const QString path = s.MakeFile(QStringLiteral("src.mdb"), {QStringLiteral("이름")});
    const qlonglong g = s.Group(QStringLiteral("g"));
    s.Exec(QStringLiteral("INSERT INTO 구성원 (선택, 그룹일련번호, 이름) VALUES (0, ?, '가')"), {g});
    const QByteArray src = ReadAll(path);
    // The open file under another spelling is the same file.
    QString error;
    // Comparing the two paths as text would miss this, and copying a file over itself could
    // destroy it.
    EXPECT_FALSE(CopyDataFile(path, s.Data() + QStringLiteral("./src.mdb"), &error));
    EXPECT_EQ(ReadAll(path), src);
    const QString target = s.Data() + QStringLiteral("copy.mdb");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The target already exists with other contents, which the copy must replace.
        f.write("old contents");
    }
    EXPECT_TRUE(CopyDataFile(path, target, &error)) << error.toStdString();
    testsupport::Peek peek(target);
    // Read through SQL, so the copy has to be a database that opens and not merely a file of the
    // right size.
    EXPECT_EQ(peek.Rows(QStringLiteral("SELECT 이름 FROM 구성원")), QStringLiteral("가"));
    EXPECT_EQ(ReadAll(path), src);
}

}  // namespace data_files_test
