/*
 * Builds MP3 byte streams in memory, feeds them to the track list code and compares the answers
 * with lengths and texts known from how the streams were made. The first tests cover the parts
 * alone: play time, ID3v1 tag and time text. The folder test then joins them, writing files to a
 * temporary directory, listing them and reading them back as numbered rows. The remaining tests
 * cover the column layout, the progress percentage, randomly damaged input and the stored folder
 * setting. Expected times come from frame counts through Ms, never from the reader being tested.
 */
#include "named_files.h"
#include "CodePage949.h"
#include "Mp3TrackInfo.h"
#include "mp3_test_helpers.h"
#include "Registry.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace mp3test;

// Prepends a ten-byte tag header. The size counts the body alone and is spread over four bytes of
// seven bits each, high part first, so no size byte can look like a frame sync: a body of 300
// bytes is written as 0, 0, 2, 44.
QByteArray Id3v2(const QByteArray &body)
{
    // The explicit length keeps the two zero bytes, at which a plain C string would end.
    QByteArray head("ID3\x03\x00\x00", 6);
    const quint32 n = quint32(body.size());
    head += char((n >> 21) & 0x7F);
    head += char((n >> 14) & 0x7F);
    head += char((n >> 7) & 0x7F);
    head += char(n & 0x7F);
    return head + body;
}

// A first frame whose Xing header counts the frames after it.
QByteArray XingFrame(quint32 frames)
{
    // The marker, flags and count overwrite bytes inside an ordinary frame, so its length is
    // unchanged and the next frame still starts where expected. Flag value 1 says that a frame
    // count follows, which is why the count comes directly after it at 44.
    QByteArray xing = Frame(Stream(), 9, 128, 0);
    xing.replace(36, 4, "Xing");
    PutBE32(xing, 40, 1);
    PutBE32(xing, 44, frames);
    return xing;
}

// Rounds down to whole milliseconds: 50 frames of 1152 samples at 44100 Hz give 1306. The 64-bit
// frame count comes first, so the whole product is computed in 64 bits.
qint64 Ms(qint64 frames, int spf, int rate)
{
    return frames * spf * 1000 / rate;
}

void Seed(const QByteArray &b)
{
    testsupport::FuzzSeed("fuzz_mp3", b);
}

} // namespace

TEST(TrackListReader, PlayTimesAreWithinOneFrameOfTheTrueLength)
{
    const Stream v1;
    // A Xing header frame followed by 300 frames, which it counts.
    const QByteArray xing = XingFrame(300) + Cbr128(300);
    // A VBRI header claiming 500 frames, followed by 500.
    QByteArray vbri = Frame(v1, 9, 128, 0);
    // The frame count lies 14 bytes into this header, hence offset 50 for a marker at 36.
    vbri.replace(36, 4, "VBRI");
    PutBE32(vbri, 50, 500);
    vbri += Cbr128(500);
    // Variable bitrate without any header: 64, 128 and 320 kbit/s mixed.
    QByteArray vbr;
    // The three rates average about 171 kbit/s while the first frame has 64. A length worked out
    // from the first frame alone would be some 2.7 times too long, so this case passes only if the
    // frames themselves are followed.
    for (int i = 0; i < 240; ++i) {
        const int k = i % 3;
        vbr += k == 0 ? Frame(v1, 5, 64, 0) : k == 1 ? Frame(v1, 9, 128, 1) : Frame(v1, 14, 320, 0);
    }
    // An ID3v2 tag whose body holds two well-formed frames: they are not audio.
    const QByteArray withV2 = Id3v2(Cbr128(2) + QByteArray(100, '\0')) + Cbr128(200);
    // MPEG-2 layer III (576 samples), MPEG-2.5 layer III, MPEG-1 layers I and II.
    const Stream v2{2, 1, 0, 576, 22050}, v25{0, 1, 2, 576, 8000}, l1{3, 3, 0, 384, 44100}, l2{3, 2, 1, 1152, 48000};
    QByteArray m2, m25, ml1, ml2;
    for (int i = 0; i < 400; ++i) {
        m2 += Frame(v2, 8, 64, i % 7 == 0 ? 1 : 0);
        m25 += Frame(v25, 4, 32, 0);
        ml1 += Frame(l1, 4, 128, i % 3 == 0 ? 1 : 0);
        ml2 += Frame(l2, 10, 192, 0);
    }

    // The tolerance frameMs is one frame's duration rounded up: 1152 samples at 44100 Hz last 26.1
    // ms, giving 27, and 576 at 8000 Hz last exactly 72. The flag fromHeader tells whether the
    // length must come from a Xing or VBRI count or from the frames.
    struct Case {
        const char *name;
        QByteArray bytes;
        qint64 trueMs;
        int frameMs;
        bool fromHeader;
    } cases[] = {
        {"plain", Cbr128(1000), Ms(1000, 1152, 44100), 27, false},
        {"plain with TAG", Cbr128(1000) + Id3v1("Song", "Band"), Ms(1000, 1152, 44100), 27, false},
        {"Xing", xing, Ms(300, 1152, 44100), 27, true},
        {"VBRI", vbri, Ms(500, 1152, 44100), 27, true},
        {"VBR without header", vbr + Id3v1("V", "B"), Ms(240, 1152, 44100), 27, false},
        {"ID3v2 in front", withV2, Ms(200, 1152, 44100), 27, false},
        {"MPEG-2 layer III", m2, Ms(400, 576, 22050), 27, false},
        {"MPEG-2.5 layer III", m25, Ms(400, 576, 8000), 72, false},
        {"layer I", ml1, Ms(400, 384, 44100), 9, false},
        {"layer II", ml2, Ms(400, 1152, 48000), 24, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Seed(c.bytes);
        const TMpegAudioInfo info = ReadMpegAudioInfo(c.bytes);
        ASSERT_TRUE(info.Valid);
        EXPECT_EQ(info.FromHeader, c.fromHeader);
        // The margin is tight enough to catch miscounted frames. Counting the two frames inside
        // the ID3v2 body would give 5276 ms instead of 5224, well outside 27.
        EXPECT_LE(std::abs(info.Milliseconds - c.trueMs), c.frameMs) << info.Milliseconds << " vs " << c.trueMs;
    }
    // Not audio at all.
    EXPECT_FALSE(ReadMpegAudioInfo(QByteArray(5000, 'x')).Valid);
    EXPECT_EQ(ReadMpegAudioInfo(QByteArray()).Milliseconds, 0);
}

TEST(TrackListReader, Id3v1TitleAndArtistAreReadUpToTheirFirstZero)
{
    // Takes eleven bytes in the tag, two for each of the five syllables and one for the blank, and
    // must come back as six characters.
    const QByteArray korean = EncodeCp949(QStringLiteral("봄날의 노래"));
    // A field of the full 30 bytes has no terminating zero, so the reader must stop at the field's
    // width. Starting with TAG is not enough either: six bytes cannot hold the 128-byte tag.
    struct Case {
        const char *name;
        QByteArray bytes;
        bool hasTag;
        QString title, artist;
    } cases[] = {
        {"plain", Cbr128(3) + Id3v1("Intro", "Quartet"), true, "Intro", "Quartet"},
        {"cp949 title", Cbr128(3) + Id3v1(korean, "Kim"), true, QStringLiteral("봄날의 노래"), "Kim"},
        {"full 30 bytes", Id3v1(QByteArray(30, 'T') + "X", QByteArray(30, 'A')), true, QString(30, 'T'),
         QString(30, 'A')},
        {"no tag", Cbr128(3), false, "", ""},
        {"shorter than a tag", QByteArray("TAGabc"), false, "", ""},
        {"tag only", Id3v1("A\0B", ""), true, "A", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TID3Tag tag = ReadID3v1(c.bytes);
        EXPECT_EQ(tag.HasTag, c.hasTag);
        EXPECT_EQ(tag.Title, c.title);
        EXPECT_EQ(tag.Artist, c.artist);
    }
}

// Minutes do not roll over into hours. The last field is the millisecond remainder written with at
// least two digits and cut to its first two: 300 gives 30 and 995 gives 99, while 45 stays 45 and
// 5 becomes 05.
TEST(TrackListReader, PlayTimeTexts)
{
    const std::pair<qint64, const char *> cases[] = {
        {245300, "4:05:30"}, {61005, "1:01:05"}, {61045, "1:01:45"}, {2999995, "49:59:99"},
        {0, "0:00:00"},      {7000, "0:07:00"},  {3600000, "60:00:00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatPlayTime(c.first), QString::fromLatin1(c.second)) << c.first;
}

TEST(TrackListReader, FilesAreListedByNameWithTheirTagsOrNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A failed open ends only this lambda, not the test, though the test is still marked failed.
    // The file is closed when f goes out of scope, so its bytes are on disk before anything reads
    // them.
    auto write = [&dir](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("b.MP3", Cbr128(100) + Id3v1(EncodeCp949(QStringLiteral("가을 편지")), "  Trio  "));
    write("01 Intro.mp3", Cbr128(50));
    write("Best.Of.Song.mp3", Cbr128(50));
    write("tiny.mp3", QByteArray("ID3"));
    // Holds real frames, as does the .bak file, to show that the extension decides what is listed
    // and not the content.
    write("notes.txt", Cbr128(5));
    write("c.mp3.bak", Cbr128(5));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.mp3"));

    const QStringList names = ListMp3FileNames(dir.path());
    // The order ignores case: a comparison by character code would put "Best" before "b". The
    // directory named folder.mp3 is left out.
    EXPECT_EQ(names, (QStringList{"01 Intro.mp3", "b.MP3", "Best.Of.Song.mp3", "tiny.mp3"}));

    // The last argument is a position counted from zero, while the row number shown counts from
    // one.
    const TMp3FileResult intro = ReadMp3File(dir.path(), "01 Intro.mp3", 0);
    EXPECT_TRUE(intro.Error.isEmpty());
    EXPECT_EQ(intro.Content.No, "1");
    EXPECT_EQ(intro.Content.Song_Title, "01 Intro");
    EXPECT_EQ(intro.Content.Artist, "Non Artist");
    EXPECT_EQ(intro.Content.Time, FormatPlayTime(Ms(50, 1152, 44100)));

    const TMp3FileResult tagged = ReadMp3File(dir.path(), "b.MP3", 1);
    EXPECT_EQ(tagged.Content.No, "2");
    EXPECT_EQ(tagged.Content.Song_Title, QStringLiteral("가을 편지"));
    EXPECT_EQ(tagged.Content.Artist, "Trio");
    // 100 frames last 2612 ms: two seconds and a remainder of 612, cut to 61. The blanks around
    // the artist are trimmed, and the tag's bytes add no time.
    EXPECT_EQ(tagged.Content.Time, "0:02:61");

    // Without a tag the title is the file name up to its first dot, not up to the extension.
    EXPECT_EQ(ReadMp3File(dir.path(), "Best.Of.Song.mp3", 2).Content.Song_Title, "Best");

    // Shorter than a tag: no tag, the name stands in, no time.
    const TMp3FileResult tiny = ReadMp3File(dir.path(), "tiny.mp3", 3);
    EXPECT_TRUE(tiny.Error.isEmpty());
    EXPECT_EQ(tiny.Content.Song_Title, "tiny");
    EXPECT_EQ(tiny.Content.Time, "0:00:00");

    // Vanished since it was listed, or not a file: named in the message.
    ASSERT_TRUE(QFile::remove(dir.filePath("01 Intro.mp3")));
    const TMp3FileResult gone = ReadMp3File(dir.path(), "01 Intro.mp3", 0);
    EXPECT_TRUE(gone.Error.startsWith("MP3 file \r\n")) << gone.Error.toStdString();
    EXPECT_TRUE(gone.Error.contains("01 Intro.mp3"));
    EXPECT_TRUE(gone.Error.endsWith("\r\ndoes not exist!"));
    EXPECT_FALSE(ReadMp3File(dir.path(), "folder.mp3", 0).Error.isEmpty());
    // A FIFO, a device or a pseudo-file of the system given an MP3 file's
    // name is refused at once, never waited on or read without end.
    for (const auto kind : {testsupport::NamedKind::Fifo, testsupport::NamedKind::LinkToDevZero,
                            testsupport::NamedKind::LinkToPagemap}) {
        const QString name = QStringLiteral("odd%1.mp3").arg(static_cast<int>(kind));
        ASSERT_TRUE(testsupport::MakeNamed(kind, dir.filePath(name)));
        bool waited = false;
        TMp3FileResult odd;
        {
            // Watches this one read with a limit of two seconds. Its answer must be copied out
            // before the closing brace destroys it.
            testsupport::FifoWaitEnder ender(dir.filePath(name), std::chrono::seconds(2));
            odd = ReadMp3File(dir.path(), name, 0);
            waited = ender.Ended();
        }
        EXPECT_FALSE(waited) << name.toStdString();
        // Passing both texts in one arg call keeps a percent sign in the path from being taken for
        // a placeholder.
        EXPECT_EQ(odd.Error, QStringLiteral("MP3 file \r\n%1\r\ncannot be read: %2")
                                 .arg(QDir::toNativeSeparators(dir.filePath(name)), testsupport::kNotARegularFile))
            << name.toStdString();
    }

    QTemporaryDir empty;
    EXPECT_TRUE(ListMp3FileNames(empty.path()).isEmpty());
}

TEST(TrackListReader, ListLayoutColumnsFollowTheLongestTitleAndArtist)
{
    QVector<TCDContent> tracks;
    // Only track 10 has long texts, so the other rows show the padding it forces on them.
    for (int i = 1; i <= 10; ++i)
        tracks.push_back({QString::number(i), i == 10 ? "Ten Titles" : "T", i == 10 ? "Artists" : "A", "0:05:00"});

    const QStringList all = LayoutTrackList(tracks, true, true, true);
    // Four heading lines come before the ten rows, so track n is at index n + 3. The combined
    // column is 10 for the title, 3 for the separator and 7 for the artist, 20 in all.
    ASSERT_EQ(all.size(), 14);
    EXPECT_EQ(all[0], "MP3 Files");
    EXPECT_EQ(all[1], "");
    EXPECT_EQ(all[2], QString(35, '='));
    EXPECT_EQ(all[3], "");
    // " 9. " then a blank, the 20-wide title/artist column, a blank, the time in 8.
    EXPECT_EQ(all[12], " 9.  " + QString("T / A").leftJustified(20) + " 0:05:00 ");
    EXPECT_EQ(all[13], "10.  Ten Titles / Artists 0:05:00 ");

    const QStringList noArtist = LayoutTrackList(tracks, true, false, true);
    EXPECT_EQ(noArtist[4], " 1.  " + QString("T").leftJustified(10) + " 0:05:00 ");
    const QStringList titleOnly = LayoutTrackList(tracks, true, false, false);
    EXPECT_EQ(titleOnly[13], "10.  Ten Titles");
    const QStringList artistTime = LayoutTrackList(tracks, false, true, true);
    EXPECT_EQ(artistTime[4], " 1.  " + QString("A").leftJustified(7) + " 0:05:00 ");
    const QStringList titleArtist = LayoutTrackList(tracks, true, true, false);
    EXPECT_EQ(titleArtist[13], "10.  Ten Titles / Artists");
    const QStringList none = LayoutTrackList(tracks, false, false, false);
    // With no column chosen the row is blank, without even its number, but the heading stays.
    EXPECT_EQ(none[4], "");
    EXPECT_EQ(none[2], QString(35, '='));
}

TEST(TrackListReader, ProgressStaysInItsRangeForAnyNumberOfFiles)
{
    // Reading files covers the range from 25 to 100, that is 75 steps, so 75 and 76 files lie on
    // either side of one step per file. With 5000 files many calls return the same value, hence
    // the check that it never falls rather than that it rises.
    for (int total : {1, 3, 75, 76, 120, 5000}) {
        int last = Mp3ReadProgress(0, total);
        EXPECT_EQ(last, 25);
        for (int done = 1; done <= total; ++done) {
            const int p = Mp3ReadProgress(done, total);
            EXPECT_GE(p, last);
            EXPECT_LE(p, 100);
            last = p;
        }
        EXPECT_EQ(last, 100) << total;
    }
}

TEST(TrackListReader, DamagedFilesGiveATimeOrNoneCleanly)
{
    const QByteArray sources[] = {
        Id3v2(QByteArray(40, 'x')) + Cbr128(40) + Id3v1("Title", "Artist"),
        XingFrame(40) + Cbr128(40),
        Cbr128(60),
    };
    // A fixed seed makes each run damage the same bytes, so a failure can be repeated.
    std::mt19937 rng(20261213);
    int cases = 0;
    for (const QByteArray &src : sources) {
        for (int i = 0; i < 150; ++i, ++cases) {
            QByteArray b = src;
            // Lies between 0 and the last index, so the cut below always removes something and may
            // leave nothing at all.
            const int at = int(rng() % quint32(b.size()));
            switch (i % 3) {
            case 0:
                b.truncate(at);
                break;
            case 1:
                b[at] = char(rng() & 0xFF);
                break;
            default:
                // A run of set bits can imitate the start of a frame. The second condition stops
                // it at the end of the data.
                for (int k = 0; k < 8 && at + k < b.size(); ++k)
                    b[at + k] = char(0xFF);
                break;
            }
            const TMpegAudioInfo info = ReadMpegAudioInfo(b);
            const TID3Tag tag = ReadID3v1(b);
            EXPECT_GE(info.Milliseconds, 0);
            // A damaged header can claim any number of frames, so only times found by walking are
            // bounded. The limit allows one frame per 24 bytes and 144 ms per frame, 1152 samples
            // at 8000 Hz: 2400 bytes may give at most 14401 ms.
            if (!info.FromHeader) { // a walk never finds more time than the bytes hold
                EXPECT_LE(info.Milliseconds, qint64(b.size()) / 24 * 1152 * 1000 / 8000 + 1);
            }
            // Decoding never yields more characters than the 30 bytes of the field.
            EXPECT_LE(tag.Title.size(), 30);
        }
    }
    EXPECT_EQ(cases, 450);
}

TEST(TrackListReader, FolderSettingRoundTripsInTheUserStore)
{
    {
        // Removes what an earlier run stored, so the first read shows the defaults.
        TRegistry reg(TRootKey::HKEY_CURRENT_USER);
        reg.DeleteKey(QString::fromLatin1(Mp3SettingsKey));
    }
    TMp3FolderSetting s = ReadMp3FolderSetting();
    EXPECT_FALSE(s.Save);
    EXPECT_TRUE(s.Path.isEmpty());

    WriteMp3FolderSetting(true, "/music/album/");
    s = ReadMp3FolderSetting();
    EXPECT_TRUE(s.Save);
    EXPECT_EQ(s.Path, "/music/album/");

    // The path is passed but must not be kept: with saving off, an empty text is stored in its
    // place.
    WriteMp3FolderSetting(false, "/music/album/");
    {
        TRegistry reg(TRootKey::HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey(QString::fromLatin1(Mp3SettingsKey), false));
        EXPECT_EQ(reg.ReadString("MP3Path"), "");
        // The default given here is the opposite of the expected value, so a missing entry would
        // fail the test.
        EXPECT_FALSE(reg.ReadBool("MP3PathSave", true));
    }
    s = ReadMp3FolderSetting();
    EXPECT_FALSE(s.Save);
    EXPECT_TRUE(s.Path.isEmpty());

    // Saving chosen but no folder stored: the box opens unchecked.
    {
        TRegistry reg(TRootKey::HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey(QString::fromLatin1(Mp3SettingsKey), true));
        reg.WriteBool("MP3PathSave", true);
        reg.WriteString("MP3Path", "");
    }
    EXPECT_FALSE(ReadMp3FolderSetting().Save);
}
