#pragma once
// What the MP3 track-list text reads from a folder of MP3 files: the ID3
// version 1 title and artist, the play time measured from the MPEG audio
// frames themselves, and the numbered, column-aligned list built from them.
// Nothing here touches a widget, so the list is tested without windows.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// One listed track, as the dialog keeps it.
struct TCDContent {
    QString No;
    QString Song_Title;
    QString Artist;
    QString Time;
};

// The shape of the audio stream found in a file.
struct TMpegAudioInfo {
    bool Valid = false;     // at least one MPEG audio frame was found
    qint64 Frames = 0;      // audio frames (from a Xing/Info or VBRI header when present)
    int SampleRate = 0;     // of the first frame
    int SamplesPerFrame = 0;
    bool FromHeader = false; // the count came from a Xing/Info or VBRI header
    qint64 Milliseconds = 0;
};

// Reads the play time of MPEG audio bytes (versions 1, 2 and 2.5, layers I to
// III): an ID3 version 2 tag in front is skipped by its syncsafe size, a
// Xing/Info or VBRI header gives the frame count, otherwise the frame headers
// are walked one by one. Damaged or foreign bytes give an invalid result with
// 0 ms, never a read outside the data.
TMpegAudioInfo ReadMpegAudioInfo(const QByteArray &bytes);

// The last 128 bytes' ID3 version 1 title and artist.
struct TID3Tag {
    bool HasTag = false;
    QString Title;
    QString Artist;
};
// Title (bytes 3-32) and artist (bytes 33-62), each up to its first zero
// byte, decoded as code page 949. Data shorter than a tag has no tag.
TID3Tag ReadID3v1(const QByteArray &bytes);

// The track's title and artist with the fallbacks of the list: the file
// name up to its first "." and "Non Artist".
QString Mp3BaseName(const QString &fileName);
extern const char *const Mp3NoArtist; // "Non Artist"

// One file read for the list. Error is empty when the file could be read;
// otherwise it names the file and why, and the entry is not usable.
struct TMp3FileResult {
    TCDContent Content;
    qint64 Milliseconds = 0;
    QString Error;
};
// The largest MP3 file read: over four hours of sound at 128 kbit/s.
constexpr qint64 kMaxMp3FileBytes = 256LL * 1024 * 1024;
TMp3FileResult ReadMp3File(const QString &folder, const QString &fileName, int index);

// The MP3 files of a folder ("*.mp3" in any letter case), regular files only,
// in name order.
QStringList ListMp3FileNames(const QString &folder);

// "m:ss:ff": minutes unpadded, seconds two digits, and the first two digits
// of the millisecond remainder (a one-digit remainder gets a leading "0").
QString FormatPlayTime(qint64 milliseconds);

// The list text's lines: "MP3 Files", an empty line, the rule of "=", an
// empty line and one line a track, with the columns the three boxes choose.
QStringList LayoutTrackList(const QVector<TCDContent> &tracks, bool title, bool artist, bool time);

// The progress bar's value after `done` of `total` files: 25 when the read
// starts, 100 at the end, the files' steps scaled into what lies between.
int Mp3ReadProgress(int done, int total);

// The remembered folder of the track-list dialog, under "\Software\Lumitra\Discora"
// ("MP3Path", "MP3PathSave") in the user's settings store, which the user can
// always write. Reading: the box is checked only when saving was chosen and a
// folder is stored. Writing: an unchecked box stores "" and False.
struct TMp3FolderSetting {
    bool Save = false;
    QString Path;
};
extern const char *const Mp3SettingsKey;
TMp3FolderSetting ReadMp3FolderSetting();
void WriteMp3FolderSetting(bool save, const QString &path);
