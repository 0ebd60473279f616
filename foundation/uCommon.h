#pragma once
// Message boxes and the common routines every window uses: folders and
// settings, file versions, reachability, text and token helpers, and the
// length-prefixed string record of the design container.
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <cstdint>

class QSqlQuery;
class QWidget;

// The per-user settings key under which every setting of the program lives.
inline const QString ProgramRegKey = QStringLiteral("\\Software\\Lumitra\\Plakato8");

// Message boxes; the question boxes answer True on Yes, or 1 Yes, 2 No, 3 otherwise.
void MsgInfo(QWidget *owner, const QString &text);
void MsgInfo(const QString &text);
void MsgWarning(QWidget *owner, const QString &text);
void MsgWarning(const QString &text);
void MsgError(QWidget *owner, const QString &text);
bool MsgYesNo(QWidget *owner, const QString &text);
int MsgYesNoCancel(QWidget *owner, const QString &text);
// The question asked before an existing file (named without its folder) is
// replaced.
QString ReplaceFileQuestion(const QString &fileName);

// The name of a design not saved yet, in the design folder; a design of that
// name is saved through Save As.
QString NewDesignFileName(const QString &designDir);
bool IsNewDesignName(const QString &fileName);

// Folders, files and versions. Folder texts end with a path separator.
QString GetBaseDirectory(const QString &productKey);
QString GetShellFolderPath(const QString &valueName);
QString GetFileVersionText(const QString &fileName);
// The version of the running program, as GetFileVersionText gives it for the
// program's own file.
QString ProgramFileVersionText();
QString ExtractFileExtNoDot(const QString &fileName);
QString ExtractFileNameNoExt(const QString &fileName);
QString GetFileDir(const QString &fileName);
qint64 GetFileSizeByName(const QString &fileName);
bool ShellCopyFiles(const QString &source, const QString &target, bool renameOnCollision);
// True when both names lead to the same file, through links and relative
// parts, also for a file not yet made; an empty name is no file.
bool SameFile(const QString &a, const QString &b);

// The system this runs on, answered as the callers expect of a current one.
enum TWindowsVersionFlag : uint16_t {
    wv9x = 1, wv95 = 2, wv98 = 4, wvME = 8, wvNT = 16, wvNT34 = 32, wv2000 = 64, wvXP = 128, wvServer2003 = 256,
    wvNT6 = 512
};
uint16_t GetWindowsVersionFlags();
bool IsDesktopWindows();
bool IsWow64();
QString GetWindowsVersionName();

// One probe of the update host (settings "UpdateHost" and "UpdateHostPort"
// under ProgramRegKey), within 3000 ms. False when no host is configured.
bool IsInternetAvailable();
// Posts the lines as a form; the reply decoded from UTF-8 or code page 949.
// An HTTP error status gives an empty text; a transport failure throws.
QString HttpPostForm(const QString &url, const QStringList &lines);

// Text routines.
QString GetToken(int index, const QString &text, QChar delimiter);
QString ReplaceToken(int index, const QString &text, const QString &newValue, QChar delimiter);
int SplitToStrings(const QString &separators, const QString &whiteSpace, const QString &text, QStringList *list);
QString PadText(const QString &text, int width, const QString &padText, bool leftJustify);
QString TrimBoth(const QString &text);
QString FormatByteCount(qint64 value);
QString InsertThousandsSeparators(const QString &text);
QString FormatPhoneNumber(const QString &text);
bool IsDigitsOnly(const QString &text);
QString ReverseText(const QString &text);
bool ExtractLeadingNumber(const QString &text, int &value);
QString GetAddressNumberHead(const QString &text);

// The length-prefixed string record: int32 little-endian byte count, then the
// text in code page 949. ReadAnsiString throws StreamReadError on a damaged stream.
void WriteAnsiString(QIODevice &stream, const QString &text);
void ReadAnsiString(QIODevice &stream, QString &text);

bool OpenQuerySQL(QSqlQuery &query, const QString &sql);
