/*
 * Turns an MP3 file into a numbered track entry with title, artist and play time, and lays such
 * entries out as text lines. ReadMp3File loads the file, takes the names from the ID3 version 1
 * tag at its end and the duration from the MPEG frames. The first real frame is searched for, then
 * the frames are counted, from a header inside that frame or else by walking through the data.
 * Helpers list the folder, work out progress and remember the chosen folder in the registry.
 */
#include "Mp3TrackInfo.h"

#include "CodePage949.h"
#include "NamedFileRead.h"
#include "Registry.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

const char *const Mp3NoArtist = "Non Artist";

namespace {

struct FrameHeader {
    int Version = 0; // 1, 2 or 25 (2.5)
    int Layer = 0;   // 1..3
    int Bitrate = 0; // kbit/s
    int SampleRate = 0;
    int SamplesPerFrame = 0;
    bool Mono = false;
    int Length = 0;  // bytes, header included
};

// The column is the header's four-bit index. Column 0 is the free format and index 15 is invalid;
// ParseHeader refuses both before looking here.
const int kBitrates[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}, // v1 layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},    // v1 layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},     // v1 layer III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},    // v2/2.5 layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},         // v2/2.5 layers II, III
};
const int kSampleRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

quint8 At(const QByteArray &b, qint64 i)
{
    return static_cast<quint8>(b.at(static_cast<int>(i)));
}

quint32 BigEndian32(const QByteArray &b, qint64 i)
{
    return (quint32(At(b, i)) << 24) | (quint32(At(b, i + 1)) << 16) | (quint32(At(b, i + 2)) << 8) |
           quint32(At(b, i + 3));
}

// The header at pos, or false when the four bytes there are no usable frame
// header (free-format bitrate included: its length cannot be known).
bool ParseHeader(const QByteArray &b, qint64 pos, FrameHeader &h)
{
    if (pos < 0 || pos + 4 > b.size())
        return false;
    const quint8 b1 = At(b, pos + 1), b2 = At(b, pos + 2), b3 = At(b, pos + 3);
    // Eleven set bits mark a frame: the whole first byte and the top three of the second.
    if (At(b, pos) != 0xFF || (b1 & 0xE0) != 0xE0)
        return false;
    const int versionBits = (b1 >> 3) & 3, layerBits = (b1 >> 1) & 3;
    const int bitrateIndex = b2 >> 4, rateIndex = (b2 >> 2) & 3;
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;
    h.Version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    h.Layer = 4 - layerBits;
    const bool v1 = h.Version == 1;
    const int table = v1 ? h.Layer - 1 : (h.Layer == 1 ? 3 : 4);
    h.Bitrate = kBitrates[table][bitrateIndex];
    h.SampleRate = kSampleRates[v1 ? 0 : h.Version == 2 ? 1 : 2][rateIndex];
    h.Mono = (b3 >> 6) == 3;
    const int padding = (b2 >> 1) & 1;
    if (h.Layer == 1) {
        h.SamplesPerFrame = 384;
        h.Length = (12 * h.Bitrate * 1000 / h.SampleRate + padding) * 4;
    } else {
        h.SamplesPerFrame = (h.Layer == 3 && !v1) ? 576 : 1152;
        // Multiplying before dividing keeps the rounding to the last step. Version 1 layer III at
        // 128 kbit/s and 44100 Hz: 144 * 128 * 1000 / 44100 is 417, or 418 with the padding byte.
        h.Length = h.SamplesPerFrame / 8 * h.Bitrate * 1000 / h.SampleRate + padding;
    }
    // ReadMpegAudioInfo steps forward by Length, so an accepted header must have one above zero.
    return h.Length >= 4;
}

// Where the audio starts: past an ID3 version 2 tag whose size is well formed.
qint64 AudioStart(const QByteArray &b)
{
    if (b.size() < 10 || !b.startsWith("ID3"))
        return 0;
    // The size is four bytes of seven bits each; a set top bit makes it malformed and the tag is
    // not skipped. Bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, so the audio starts at 267.
    quint32 size = 0;
    for (int i = 6; i < 10; ++i) {
        if (At(b, i) & 0x80)
            return 0;
        size = (size << 7) | At(b, i);
    }
    const qint64 footer = (At(b, 5) & 0x10) ? 10 : 0;
    return std::min<qint64>(b.size(), 10 + qint64(size) + footer);
}

// The frame count a Xing/Info or VBRI header in the first frame gives, or -1.
qint64 HeaderFrameCount(const QByteArray &b, qint64 pos, const FrameHeader &h)
{
    const qint64 end = std::min<qint64>(b.size(), pos + h.Length);
    // Xing or Info follows the side information, whose length depends on version and channels: 4 +
    // 32 = 36 bytes into a version 1 stereo frame. VBRI, tested below, sits at 36 in any frame.
    const int sideInfo = h.Version == 1 ? (h.Mono ? 17 : 32) : (h.Mono ? 9 : 17);
    const qint64 xing = pos + 4 + sideInfo;
    if (xing + 8 <= end && (b.mid(int(xing), 4) == "Xing" || b.mid(int(xing), 4) == "Info")) {
        const quint32 flags = BigEndian32(b, xing + 4);
        if ((flags & 1) && xing + 12 <= end)
            return BigEndian32(b, xing + 8);
        return -1;
    }
    const qint64 vbri = pos + 4 + 32;
    if (vbri + 18 <= end && b.mid(int(vbri), 4) == "VBRI")
        return BigEndian32(b, vbri + 14);
    return -1;
}

} // namespace

TMpegAudioInfo ReadMpegAudioInfo(const QByteArray &bytes)
{
    TMpegAudioInfo info;
    qint64 end = bytes.size();
    if (end >= 128 && bytes.mid(int(end - 128), 3) == "TAG")
        end -= 128; // the ID3 version 1 tag is not audio
    qint64 pos = AudioStart(bytes);
    // A copy without the end tag, so the bounds checks in the helpers stop before it too. If pos
    // already lies past end, the search below does not run.
    const QByteArray audio = bytes.left(int(end));

    // The first frame: a header whose next frame also starts with a header
    // (or ends the data exactly), so a stray 0xFF in leftovers is not taken.
    FrameHeader first;
    for (; pos + 4 <= end; ++pos) {
        if (!ParseHeader(audio, pos, first))
            continue;
        FrameHeader next;
        const qint64 after = pos + first.Length;
        // The bitrate is left out of the comparison because it may change from frame to frame.
        if (after == end || (after < end && ParseHeader(audio, after, next) && next.Version == first.Version &&
                             next.Layer == first.Layer && next.SampleRate == first.SampleRate))
            break;
    }
    if (pos + 4 > end)
        return info;
    info.Valid = true;
    info.SampleRate = first.SampleRate;
    info.SamplesPerFrame = first.SamplesPerFrame;

    const qint64 counted = HeaderFrameCount(audio, pos, first);
    if (counted >= 0) {
        info.Frames = counted;
        info.FromHeader = true;
    } else {
        // Walk frame to frame; after damage, look for the next header of the
        // same stream byte by byte.
        FrameHeader h;
        while (pos + 4 <= end) {
            // A last frame cut short by the end of the data is not counted.
            if (ParseHeader(audio, pos, h) && h.Version == first.Version && h.Layer == first.Layer &&
                h.SampleRate == first.SampleRate && pos + h.Length <= end) {
                ++info.Frames;
                pos += h.Length;
            } else {
                ++pos;
            }
        }
    }
    // SampleRate comes from the table and cannot be 0 here. 10000 frames of 1152 samples at 44100
    // Hz give 261224 ms.
    info.Milliseconds = info.Frames * info.SamplesPerFrame * 1000 / info.SampleRate;
    return info;
}

TID3Tag ReadID3v1(const QByteArray &bytes)
{
    TID3Tag tag;
    if (bytes.size() < 128)
        return tag;
    const QByteArray last = bytes.right(128);
    if (!last.startsWith("TAG"))
        return tag;
    auto field = [&last](int from, int count) {
        QByteArray f = last.mid(from, count);
        // A short text may be filled up with zero bytes; it is cut at the first one before
        // decoding, so nothing behind it is shown.
        const int zero = f.indexOf('\0');
        if (zero >= 0)
            f.truncate(zero);
        return DecodeCp949(f);
    };
    tag.HasTag = true;
    tag.Title = field(3, 30);
    tag.Artist = field(33, 30);
    return tag;
}

QString Mp3BaseName(const QString &fileName)
{
    const int dot = fileName.indexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

TMp3FileResult ReadMp3File(const QString &folder, const QString &fileName, int index)
{
    TMp3FileResult r;
    const QString path = QDir(folder).filePath(fileName);
    // Read under the one rule for named files: a FIFO, a device or a
    // pseudo-file of the system given an MP3 file's name is refused at once,
    // never waited on or read without end.
    TNamedFile file(path, kMaxMp3FileBytes);
    QByteArray bytes;
    // The refusal alone does not tell a missing file from one that may not be opened, so the path
    // is looked up as well. An existing file gets the second message, with its reason.
    if (!file.IsOpen() && file.Refusal() == TNamedFileRefusal::CannotOpen && !QFileInfo::exists(path)) {
        r.Error = QStringLiteral("MP3 file \r\n%1\r\ndoes not exist!").arg(QDir::toNativeSeparators(path));
        return r;
    }
    if (!file.IsOpen() || !file.ReadAll(bytes)) {
        r.Error = QStringLiteral("MP3 file \r\n%1\r\ncannot be read: %2")
                      .arg(QDir::toNativeSeparators(path), file.Error());
        return r;
    }
    const QString base = Mp3BaseName(fileName).trimmed();
    const TID3Tag tag = ReadID3v1(bytes);
    const TMpegAudioInfo audio = ReadMpegAudioInfo(bytes);

    r.Milliseconds = audio.Milliseconds;
    r.Content.No = QString::number(index + 1);
    const QString title = tag.HasTag ? tag.Title.trimmed() : base;
    const QString artist = tag.HasTag ? tag.Artist.trimmed() : QString();
    // A tag may be present with blank fields, so the file name and the no-artist text stand in
    // here too.
    r.Content.Song_Title = title.isEmpty() ? base : title;
    r.Content.Artist = artist.isEmpty() ? QString::fromLatin1(Mp3NoArtist) : artist;
    r.Content.Time = FormatPlayTime(audio.Milliseconds).trimmed();
    return r;
}

QStringList ListMp3FileNames(const QString &folder)
{
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.mp3")});
    // Hidden and system entries are listed too; on Unix the latter include FIFOs and devices,
    // which ReadMp3File refuses one by one.
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList names;
    for (const QFileInfo &fi : dir.entryInfoList()) {
        if (fi.suffix().compare(QLatin1String("mp3"), Qt::CaseInsensitive) == 0)
            names << fi.fileName();
    }
    return names;
}

QString FormatPlayTime(qint64 milliseconds)
{
    if (milliseconds < 0)
        milliseconds = 0;
    // Minutes are not carried into hours: 3725000 ms gives 62:05:00.
    const qint64 s = milliseconds / 1000;
    QString fraction = QString::number(milliseconds % 1000);
    if (fraction.size() == 1)
        fraction.prepend(QLatin1Char('0'));
    else if (fraction.size() == 3)
        fraction.truncate(2);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 60)
        .arg(s % 60, 2, 10, QLatin1Char('0'))
        .arg(fraction);
}

namespace {
// Pads only; a longer text comes back whole and pushes the rest of its line to the right.
QString Left(const QString &text, int width)
{
    return width > text.size() ? text + QString(width - text.size(), QLatin1Char(' ')) : text;
}
QString Right(const QString &text, int width)
{
    return width > text.size() ? QString(width - text.size(), QLatin1Char(' ')) + text : text;
}
} // namespace

QStringList LayoutTrackList(const QVector<TCDContent> &tracks, bool title, bool artist, bool time)
{
    QStringList lines{QStringLiteral("MP3 Files"), QString()};
    int maxA = 0, maxT = 0;
    for (const TCDContent &c : tracks) {
        maxA = std::max(maxA, int(c.Artist.trimmed().size()));
        maxT = std::max(maxT, int(c.Song_Title.trimmed().size()));
    }
    // A full line with a number of one or two digits takes 5 for the number, maxT + maxA + 3 for
    // the names and 9 for the time. With 20 and 10 that is 47, and this rule is 48.
    lines << QString(maxT + maxA + 18, QLatin1Char('=')) << QString();
    for (const TCDContent &c : tracks) {
        const QString n = c.No.size() == 1 ? QStringLiteral(" %1. ").arg(c.No) : QStringLiteral("%1. ").arg(c.No);
        const QString t = title ? c.Song_Title : QString();
        const QString a = artist ? c.Artist : QString();
        const QString m = time ? c.Time : QString();
        const QString head = Right(n, 3) + QLatin1Char(' ');
        // The cases run from most columns to fewest, since a later test would also accept an
        // earlier case. Without a title, artist and time share one layout that leaves the absent
        // one blank; with nothing chosen each track gives an empty line.
        if (title && artist && time)
            lines << head + Left(t + QStringLiteral(" / ") + a, maxT + maxA + 3) + QLatin1Char(' ') + Left(m, 8);
        else if (title && artist)
            lines << head + Left(t + QStringLiteral(" / ") + a, maxT + maxA + 3);
        else if (title && time)
            lines << head + Left(t, maxT) + QLatin1Char(' ') + Left(m, 8);
        else if (title)
            lines << head + Left(t, maxT);
        else if (artist || time)
            lines << head + Left(a, maxA) + QLatin1Char(' ') + Left(m, 8);
        else
            lines << QString();
    }
    return lines;
}

int Mp3ReadProgress(int done, int total)
{
    if (total <= 0)
        return 100;
    done = std::clamp(done, 0, total);
    // Runs from 25 to 100: 5 of 10 gives 25 + 375 / 10 = 62. The product is 64-bit so that a large
    // count cannot overflow.
    return 25 + int(qint64(done) * 75 / total);
}

const char *const Mp3SettingsKey = "\\Software\\Lumitra\\Discora";

TMp3FolderSetting ReadMp3FolderSetting()
{
    TMp3FolderSetting s;
    TRegistry reg(TRootKey::HKEY_CURRENT_USER);
    if (!reg.OpenKey(QString::fromLatin1(Mp3SettingsKey), true))
        return s;
    if (reg.ValueExists(QStringLiteral("MP3PathSave"))) {
        s.Save = reg.ReadBool(QStringLiteral("MP3PathSave"));
        if (reg.ValueExists(QStringLiteral("MP3Path")))
            s.Path = reg.ReadString(QStringLiteral("MP3Path"));
        // Save is true only together with a path.
        if (s.Path.isEmpty())
            s.Save = false;
    }
    reg.CloseKey();
    return s;
}

void WriteMp3FolderSetting(bool save, const QString &path)
{
    TRegistry reg(TRootKey::HKEY_CURRENT_USER);
    if (!reg.OpenKey(QString::fromLatin1(Mp3SettingsKey), true))
        return; // an unwritable store is not reported
    // When saving is turned off the old path is overwritten, so the folder does not stay behind in
    // the registry.
    reg.WriteString(QStringLiteral("MP3Path"), save ? path : QString());
    reg.WriteBool(QStringLiteral("MP3PathSave"), save);
    reg.CloseKey();
}
