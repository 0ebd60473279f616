#include "CodePage949.h"
#include "Zip.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <zip.h>

namespace {

struct Entry {
    QByteArray rawName; // stored as is
    QByteArray data;
    bool symlink = false;
};

// Writes a ZIP archive with libzip, names stored byte for byte.
void MakeArchive(const QString &path, const std::vector<Entry> &entries)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const Entry &e : entries) {
        zip_source_t *src = zip_source_buffer(z, e.data.constData(), static_cast<zip_uint64_t>(e.data.size()), 0);
        const zip_int64_t index = zip_file_add(z, e.rawName.constData(), src, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
        ASSERT_GE(index, 0) << e.rawName.constData();
        if (e.symlink)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    ASSERT_EQ(zip_close(z), 0);
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(Zip, ExtractsNestedFoldersAndKoreanNames)
{
    QTemporaryDir tmp;
    const QString archive = tmp.filePath("a.zip");
    MakeArchive(archive, {
        {"top.txt", "top"},
        {"sub/", ""},
        {"sub/deeper/file.bin", QByteArray("\x00\x01\x02", 3)},
        {EncodeCp949(QString::fromUtf16(u"클립아트/주소.txt")), "cp949 name"},
        {QString::fromUtf16(u"유니코드.txt").toUtf8(), "utf8 name"},
        {"win\\style\\path.txt", "backslashes"},
    });
    const QString target = tmp.filePath("out");
    QDir().mkpath(target);
    QFile stale(target + "/top.txt");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old content that is longer");
    stale.close();

    const ZipResult r = ExtractZip(archive, target);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.filesWritten, 5);
    EXPECT_EQ(ReadAll(target + "/top.txt"), "top"); // overwritten, not appended
    EXPECT_EQ(ReadAll(target + "/sub/deeper/file.bin"), QByteArray("\x00\x01\x02", 3));
    EXPECT_EQ(ReadAll(target + QString::fromUtf16(u"/클립아트/주소.txt")), "cp949 name");
    EXPECT_EQ(ReadAll(target + QString::fromUtf16(u"/유니코드.txt")), "utf8 name");
    EXPECT_EQ(ReadAll(target + "/win/style/path.txt"), "backslashes");
}

TEST(Zip, HostileArchivesWriteNothing)
{
    const std::vector<std::vector<Entry>> hostile = {
        {{"ok.txt", "fine"}, {"../escape.txt", "evil"}},
        {{"ok.txt", "fine"}, {"sub/../../escape.txt", "evil"}},
        {{"/tmp/plakato-absolute-escape.txt", "evil"}},
        {{"ok.txt", "fine"}, {"..\\escape.txt", "evil"}},
        {{"C:\\escape.txt", "evil"}},
        {{"link", "/etc", true}, {"link/escape.txt", "evil"}},
    };
    for (size_t i = 0; i < hostile.size(); ++i) {
        QTemporaryDir tmp;
        const QString archive = tmp.filePath("bad.zip");
        MakeArchive(archive, hostile[i]);
        const QString target = tmp.filePath("inner/out");
        const ZipResult r = ExtractZip(archive, target);
        EXPECT_FALSE(r.ok) << "case " << i;
        EXPECT_FALSE(r.error.isEmpty()) << "case " << i;
        EXPECT_FALSE(QFile::exists(tmp.filePath("inner/escape.txt"))) << "case " << i;
        EXPECT_FALSE(QFile::exists(tmp.filePath("escape.txt"))) << "case " << i;
        EXPECT_FALSE(QFile::exists(target + "/ok.txt")) << "case " << i; // refused as a whole
        EXPECT_FALSE(QFile::exists("/tmp/plakato-absolute-escape.txt"));
    }
}

TEST(Zip, MissingOrDamagedArchiveFails)
{
    QTemporaryDir tmp;
    EXPECT_FALSE(ExtractZip(tmp.filePath("none.zip"), tmp.filePath("out")).ok);
    QFile junk(tmp.filePath("junk.zip"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("PK\x03\x04 this is not really an archive");
    junk.close();
    EXPECT_FALSE(ExtractZip(junk.fileName(), tmp.filePath("out")).ok);
}
