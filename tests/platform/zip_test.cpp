/*
 * Runs ExtractZip on archives built on the spot and checks both the ZipResult and what is left on
 * disk. MakeArchive writes real entries, raw names and links with libzip, while the testsupport
 * builders supply very dense archives and ones whose headers understate their size. Tests work
 * inside a QTemporaryDir, extract into a folder below it and then read or list that folder. The
 * rule behind most checks is all or nothing: a refused archive leaves the target as it was. Files
 * already there are replaced only if a callback agrees, so tests that expect a replacement pass
 * one.
 */
#include "CodePage949.h"
#include "LazyLibrary.h"
#include "Zip.h"
#include "zip_builder.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <zip.h>

namespace {

// One archive entry to be written. The name is a byte array because the tests need names in
// different encodings side by side.
struct Entry {
    QByteArray rawName; // stored as is
    QByteArray data;
    // For a link, data holds the path it points to, which is how ZIP archives made on Unix store
    // links.
    bool symlink = false;
};

// Writes a ZIP archive with libzip, names stored byte for byte.
void MakeArchive(const QString &path, const std::vector<Entry> &entries)
{
    int err = 0;
    // ZIP_TRUNCATE discards an archive already at this path, so entries never pile up from an
    // earlier one.
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const Entry &e : entries) {
        // The final 0 leaves the buffer with the caller. libzip reads it only in zip_close, so the
        // entries must stay alive and unchanged until then.
        zip_source_t *src = zip_source_buffer(z, e.data.constData(), static_cast<zip_uint64_t>(e.data.size()), 0);
        // ZIP_FL_ENC_RAW keeps libzip from interpreting the name, and ZIP_FL_OVERWRITE replaces an
        // entry of the same name instead of failing.
        const zip_int64_t index = zip_file_add(z, e.rawName.constData(), src, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
        ASSERT_GE(index, 0) << e.rawName.constData();
        // The upper 16 bits of the external attributes carry the Unix mode. S_IFLNK | 0777 is
        // 0xA1FF, stored as 0xA1FF0000, and ZIP_OPSYS_UNIX tells the reader to take it that way.
        if (e.symlink)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    // The archive reaches the disk only here; until then the entries are merely queued.
    ASSERT_EQ(zip_close(z), 0);
}

// A file with the given bytes, its folder made first.
void PutFile(const QString &path, const QByteArray &bytes)
{
    // mkpath also succeeds when the folder already exists, so several files can be put into one
    // folder.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    testsupport::WriteAll(path, bytes);
}

using testsupport::ReadAll;

} // namespace

TEST(Zip, ExtractsNestedFoldersAndKoreanNames)
{
    QTemporaryDir tmp;
    const QString archive = tmp.filePath("a.zip");
    // The names cover a folder entry, a nested path, CP949 bytes, UTF-8 bytes and backslashes as
    // separators. The binary data gives its length because it begins with a zero byte, where a
    // plain C string would end.
    MakeArchive(archive, {
        {"top.txt", "top"},
        {"sub/", ""},
        {"sub/deeper/file.bin", QByteArray("\x00\x01\x02", 3)},
        {EncodeCp949(QString::fromUtf16(u"클립아트/주소.txt")), "cp949 name"},
        {QString::fromUtf16(u"유니코드.txt").toUtf8(), "utf8 name"},
        {"win\\style\\path.txt", "backslashes"},
    });
    const QString target = tmp.filePath("out");
    // The old text is longer than the three bytes that replace it, so overwriting without
    // truncation would leave a tail for the check below to find.
    PutFile(target + "/top.txt", "old content that is longer");

    // The callback agrees to every replacement; without one the top.txt already in place would
    // make the extraction refuse.
    const ZipResult r = ExtractZip(archive, target, {}, [](const QString &) { return true; });
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Six entries but five files: the folder entry "sub/" is not counted.
    EXPECT_EQ(r.filesWritten, 5);
    EXPECT_EQ(ReadAll(target + "/top.txt"), "top"); // replaced as allowed, not appended
    EXPECT_EQ(ReadAll(target + "/sub/deeper/file.bin"), QByteArray("\x00\x01\x02", 3));
    EXPECT_EQ(ReadAll(target + QString::fromUtf16(u"/클립아트/주소.txt")), "cp949 name");
    EXPECT_EQ(ReadAll(target + QString::fromUtf16(u"/유니코드.txt")), "utf8 name");
    EXPECT_EQ(ReadAll(target + "/win/style/path.txt"), "backslashes");
}

TEST(Zip, HostileArchivesWriteNothing)
{
    // The paths try to leave the target by a leading "..", by one further inside, by an absolute
    // path, by a backslash, by a drive letter and through a link made by an earlier entry. A
    // harmless ok.txt comes first in several of them, so that a partial extraction would show.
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
        // Two levels deep, so that one step up lands in inner and two steps up in the temporary
        // folder itself, both places where the checks below can look.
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
    // The first four bytes are those of a ZIP local file header, but no central directory follows,
    // so a look at the signature alone would be fooled.
    junk.write("PK\x03\x04 this is not really an archive");
    // Closing flushes the bytes to disk before ExtractZip opens the same path.
    junk.close();
    EXPECT_FALSE(ExtractZip(junk.fileName(), tmp.filePath("out")).ok);
}

namespace {

QStringList Everything(const QString &folder)
{
    QStringList names;
    // Hidden and System bring in dot folders and links that lead nowhere, which a plain listing
    // would pass over and a leftover could hide behind.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    // Directory order is not defined, so the names are sorted for comparison; a folder then comes
    // before its contents.
    names.sort();
    return names;
}

} // namespace

// When libzip cannot be opened, a sound archive fails as an unreadable one
// does, and the target keeps what it had.
TEST(Zip, WithoutItsLibraryAnArchiveIsUnreadableAndTheTargetStays)
{
    QTemporaryDir tmp;
    const QString archive = tmp.filePath("a.zip");
    MakeArchive(archive, {{"top.txt", "new"}, {"sub/file.txt", "more"}});
    const QString target = tmp.filePath("out");
    PutFile(target + "/top.txt", "old");

    // No library has this name, so loading fails although the archive itself is sound.
    TLazyLibrary missing("libzip-not-here.so.4");
    const ZipResult r = ExtractZip(archive, target, {}, missing);
    EXPECT_FALSE(r.ok);
    // The flag stays false so that a caller can tell an unreadable archive from one refused for
    // its size.
    EXPECT_FALSE(r.tooLarge);
    EXPECT_EQ(r.filesWritten, 0);
    // The message has to name both the archive and the library, as either could be the cause.
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("cannot open archive ") + archive)) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(QStringLiteral("libzip-not-here.so.4"))) << r.error.toStdString();
    EXPECT_EQ(Everything(target), QStringList{"top.txt"});
    EXPECT_EQ(ReadAll(target + "/top.txt"), "old");

    // The same archive comes out whole through the program's own libzip.
    const ZipResult whole = ExtractZip(archive, target, {}, LibZip(), [](const QString &) { return true; });
    ASSERT_TRUE(whole.ok) << whole.error.toStdString();
    EXPECT_EQ(ReadAll(target + "/top.txt"), "new");
    EXPECT_EQ(ReadAll(target + "/sub/file.txt"), "more");
}

// Archives that unpack to far more than they weigh: refused from their
// headers where those tell, stopped while unpacking where they lie, and the
// target folder is left as it was (nothing of the archive, no hidden folder).
TEST(Zip, BombsAreRefusedAndLeaveNothingBehind)
{
    using testsupport::ZeroEntry;
    // Entries without content, so only their number can lead to the refusal.
    std::vector<ZeroEntry> crowd;
    for (int i = 0; i < 5000; ++i)
        crowd.push_back({QByteArray("f") + QByteArray::number(i), 0});
    // 600 entries of 1 MiB with truthful headers: each is small, and it is their sum of 600 MiB
    // that counts.
    std::vector<ZeroEntry> manyHonest;
    for (int i = 0; i < 600; ++i)
        manyHonest.push_back({QByteArray("part") + QByteArray::number(i), 1});
    // Each below any size a floor would have let pass; 127 of them unpacked
    // to 508 MiB, within the total, before anything stopped them.
    std::vector<ZeroEntry> manySmallDense;
    for (int i = 0; i < 127; ++i)
        manySmallDense.push_back({QByteArray("LT3021-") + QByteArray::number(i) + ".dgf", 4});
    // Data whose size is exactly 400 times its deflated size. If it packs to 1000 bytes it is
    // 400000 long and refused, while 399999 would pass, as the next test shows.
    const QByteArray atLimit = testsupport::DataPackedAt(400, 0);
    // Entry sizes are in mebibytes, so 1024 is 1 GiB. The third number of liar.bin is the size its
    // header claims, in bytes.
    const struct Case {
        const char *what;
        QByteArray archive;
    } cases[] = {
        {"1 MB claiming 1 GiB", testsupport::ZipOfZeros({{"bomb.bin", 1024}})},
        {"claims 1 KiB, unpacks to 1 GiB", testsupport::ZipOfZeros({{"ok.txt", 1}, {"liar.bin", 1024, 1024}})},
        {"one entry packed 1000 to 1", testsupport::ZipOfZeros({{"dense.bin", 64}})},
        {"600 small entries, 600 MiB together", testsupport::ZipOfZeros(manyHonest)},
        {"5000 empty entries", testsupport::ZipOfZeros(crowd)},
        {"127 entries of 4 MiB, 500 KB together", testsupport::ZipOfZeros(manySmallDense)},
        {"one small entry packed 1000 to 1", testsupport::ZipOfZeros({{"small.bmp", 1}})},
        {"an entry packed exactly at the limit",
         testsupport::RawZip({testsupport::DeflatedEntry("ok.txt", "fine"),
                              testsupport::DeflatedEntry("edge.bin", atLimit)})},
    };
    // The fixture is checked first: the case at the limit proves nothing unless the data really
    // packs at 400 to 1.
    ASSERT_FALSE(atLimit.isEmpty());
    ASSERT_EQ(atLimit.size(), 400 * testsupport::Deflated(atLimit).size());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.archive.isEmpty());
        // The archives themselves stay under 2 MiB, so it is what they unpack to that makes them
        // too large.
        ASSERT_LT(c.archive.size(), 2 << 20);
        QTemporaryDir tmp;
        const QString archive = tmp.filePath("bomb.zip");
        {
            // The inner scope closes the file, and so flushes it, before ExtractZip reads it.
            QFile f(archive);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.archive);
        }
        // Into a folder with a file of the user's, and into one not yet there.
        const QString target = tmp.filePath("out");
        QDir().mkpath(target);
        {
            // Two of the archives contain an ok.txt as well, so an extraction that moved its first
            // entry into place would be seen in this file.
            QFile keep(target + "/ok.txt");
            ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
            keep.write("the user's");
        }
        const ZipResult r = ExtractZip(archive, target);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.tooLarge) << r.error.toStdString();
        EXPECT_EQ(r.filesWritten, 0);
        EXPECT_EQ(Everything(target), QStringList{"ok.txt"});
        EXPECT_EQ(ReadAll(target + "/ok.txt"), "the user's");

        const ZipResult fresh = ExtractZip(archive, tmp.filePath("new/deeper"));
        EXPECT_TRUE(fresh.tooLarge);
        // Listed from the temporary folder, not the target, so that a leftover parent "new" or a
        // working folder beside the target would show too.
        EXPECT_EQ(Everything(tmp.path()), (QStringList{"bomb.zip", "out", "out/ok.txt"}));
    }
    EXPECT_FALSE(ZipTooLargeText().isEmpty());
}

// What the bounds let through: entries packed just below the ratio (one
// byte short of it), whatever their size, and an archive within limits the
// caller chose.
TEST(Zip, DenseButSmallEntriesAndCallerLimits)
{
    const QByteArray belowLimit = testsupport::DataPackedAt(400, -1);
    ASSERT_FALSE(belowLimit.isEmpty());
    ASSERT_EQ(belowLimit.size(), 400 * testsupport::Deflated(belowLimit).size() - 1);
    QTemporaryDir tmp;
    const QString archive = tmp.filePath("dense.zip");
    {
        QFile f(archive);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A few mebibytes of noise and one colour, packed far below the ratio.
        QByteArray noisy(3 << 20, '\0');
        // A fixed seed gives the same bytes on every run, so the packed size does not vary.
        quint32 x = 7;
        // One noisy byte in 64 makes 49152 of them in 3 MiB. They hardly compress, which holds the
        // ratio near 64 to 1 at most, far from 400.
        for (int i = 0; i < noisy.size(); i += 64) {
            x = x * 1103515245u + 12345u;
            // The top byte is taken because the low bits of such a generator repeat after short
            // periods.
            noisy[i] = char(x >> 24);
        }
        f.write(testsupport::RawZip({testsupport::DeflatedEntry("white.bmp", noisy),
                                     testsupport::DeflatedEntry("sub/black.bmp", belowLimit)}));
    }
    const ZipResult r = ExtractZip(archive, tmp.filePath("out"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.filesWritten, 2);
    EXPECT_EQ(QFileInfo(tmp.filePath("out/white.bmp")).size(), 3 << 20);
    EXPECT_EQ(ReadAll(tmp.filePath("out/sub/black.bmp")), belowLimit);
    EXPECT_EQ(Everything(tmp.filePath("out")), (QStringList{"sub", "sub/black.bmp", "white.bmp"}));

    ZipLimits tight;
    // Exactly the size of white.bmp alone, so the second entry takes the total over the limit.
    tight.maxTotalBytes = 3 << 20;
    EXPECT_TRUE(ExtractZip(archive, tmp.filePath("tight"), tight).tooLarge);
    tight.maxTotalBytes = 4 << 20;
    // The total now has room for both files, which leaves the entry count as the only reason to
    // refuse.
    tight.maxEntries = 1;
    EXPECT_TRUE(ExtractZip(archive, tmp.filePath("tight"), tight).tooLarge);
    // Two entries at a limit of two pass, so the bound is inclusive. The target is still empty
    // after the two refusals; otherwise this call, which passes no question, would be refused for
    // existing files.
    tight.maxEntries = 2;
    EXPECT_TRUE(ExtractZip(archive, tmp.filePath("tight"), tight).ok);
}

// A file already in the target is the user's until the caller's question says
// otherwise: asked about before anything moves, and kept (with nothing of the
// archive moved in) when there is no question or the answer is No. A symbolic
// link in its place is the user's as much, also one that leads nowhere.
TEST(Zip, ExistingFilesAreReplacedOnlyWhenAllowed)
{
    const QByteArray archive =
        testsupport::MakeZip({{"new.txt", "from the archive"}, {"sub/mine.txt", "from the archive"}});
    // Without a question the answer is false too, so answer alone tells the expected outcome in
    // all three cases.
    const struct {
        const char *what;
        bool ask, answer;
    } cases[] = {{"no question", false, false}, {"answered no", true, false}, {"answered yes", true, true}};
    for (const bool danglingLink : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (danglingLink ? ", a link to nothing in place" : ", a file in place"));
            QTemporaryDir tmp;
            const QString zip = tmp.filePath("a.zip");
            {
                QFile f(zip);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(archive);
            }
            const QString target = tmp.filePath("out");
            QDir().mkpath(target + "/sub");
            // The folder "gone" is never made, so the link points at nothing. An existence check
            // that follows links would miss it and take the place for free.
            const QString nowhere = tmp.filePath("gone/nothing.txt");
            if (danglingLink) {
                ASSERT_TRUE(QFile::link(nowhere, target + "/sub/mine.txt"));
            } else {
                QFile keep(target + "/sub/mine.txt");
                ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
                keep.write("the user's");
            }
            QStringList asked;
            // Left empty in the "no question" case, which must count as a No.
            ZipMayReplace question;
            if (c.ask)
                question = [&](const QString &existing) {
                    asked << QDir(target).relativeFilePath(existing);
                    return c.answer;
                };
            const ZipResult r = ExtractZip(zip, target, {}, question);
            EXPECT_EQ(r.ok, c.answer);
            EXPECT_EQ(r.kept, !c.answer);
            // Only the path that is taken is asked about, and once; new.txt has nothing in its
            // way.
            EXPECT_EQ(asked, c.ask ? QStringList{"sub/mine.txt"} : QStringList());
            if (c.answer) {
                EXPECT_EQ(ReadAll(target + "/sub/mine.txt"), QByteArray("from the archive"));
            } else if (danglingLink) {
                // The link has no content to read, so its destination is compared to show that it
                // is still the same link.
                EXPECT_EQ(QFileInfo(target + "/sub/mine.txt").symLinkTarget(), nowhere);
            } else {
                EXPECT_EQ(ReadAll(target + "/sub/mine.txt"), QByteArray("the user's"));
            }
            EXPECT_FALSE(QFileInfo::exists(nowhere));
            // After a refusal new.txt is missing as well, although nothing stood in its place: one
            // conflict holds back the whole archive.
            EXPECT_EQ(Everything(target), c.answer ? (QStringList{"new.txt", "sub", "sub/mine.txt"})
                                                   : (QStringList{"sub", "sub/mine.txt"}));
        }
    }
}
