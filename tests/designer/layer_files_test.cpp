// A page's layer files on their own: a layer held in memory stands for its
// file only under the name it was read for, the own folder is made only when
// a file goes into it and goes with the store, and a folder lent to the store
// is never touched.
#include "XQLayerFiles.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::ReadAll;

QString Slash(const QString &dir)
{
    return dir + QLatin1Char('/');
}

} // namespace

TEST(LayerFiles, AHeldLayerStandsForItsFileOnlyUnderItsName)
{
    QTemporaryDir tmp;
    TXQLayerFiles files;
    files.SetOwnDir(Slash(tmp.filePath("page1")));
    files.SetIdx("01");
    files.Hold(3, "three");
    EXPECT_EQ(QFileInfo(files.Path(3)).fileName(), "01_003.$$$");
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("page1"))); // nothing written yet
    QByteArray bytes;
    QString error;
    EXPECT_TRUE(files.Exists(3));
    ASSERT_TRUE(files.Read(3, bytes, error));
    EXPECT_EQ(bytes, "three");

    // Renumbered without a move: the name now is another file, which is not there.
    files.SetIdx("02");
    EXPECT_FALSE(files.Exists(3));
    EXPECT_FALSE(files.Read(3, bytes, error));
    EXPECT_FALSE(error.isEmpty());
    files.SetIdx("01");
    EXPECT_TRUE(files.Exists(3));

    // Asking for the name writes the file, which is then what is read.
    const QString name = files.FileName(3);
    EXPECT_EQ(ReadAll(name), "three");
    ASSERT_TRUE(files.Write(3, [](QIODevice &out) { out.write("new"); }, error));
    ASSERT_TRUE(files.Read(3, bytes, error));
    EXPECT_EQ(bytes, "new");
    // A layer held again and then replaced on disk is read from the disk.
    files.Hold(4, "held");
    ASSERT_TRUE(files.Replace(4, "replaced", error));
    ASSERT_TRUE(files.Read(4, bytes, error));
    EXPECT_EQ(bytes, "replaced");
}

TEST(LayerFiles, OwnFolderGoesWithTheStoreALentOneStays)
{
    QTemporaryDir tmp;
    const QString own = tmp.filePath("own"), lent = tmp.filePath("lent");
    ASSERT_TRUE(QDir().mkpath(lent));
    QString error;
    {
        TXQLayerFiles files;
        files.SetOwnDir(Slash(own));
        ASSERT_TRUE(files.Write(0, [](QIODevice &out) { out.write("m"); }, error)) << error.toStdString();
        EXPECT_EQ(ReadAll(QDir(own).filePath("00_000.$$$")), "m");
    }
    EXPECT_FALSE(QFileInfo::exists(own));
    {
        TXQLayerFiles files;
        files.SetDir(Slash(lent));
        ASSERT_TRUE(files.Write(1, [](QIODevice &out) { out.write("l"); }, error)) << error.toStdString();
    }
    EXPECT_EQ(ReadAll(QDir(lent).filePath("00_001.$$$")), "l");
}
