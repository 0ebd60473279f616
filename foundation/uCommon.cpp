/*
 * Gathers the helpers the program shares: message boxes, folder and file lookup, version search,
 * copying, a form post, text routines and length-prefixed strings in streams. Most functions stand
 * alone and keep nothing between calls; the version search keeps a table of earlier results behind
 * a mutex. Folder lookup goes through the registry first and falls back to the desktop's or the
 * program's own folder, sometimes storing the answer for the next call. Failure is mostly told by
 * the return value (an empty text, -1, false or "unknown"), while the form post and the stream
 * reader can throw.
 */
#include "uCommon.h"

#include "BinaryStream.h"
#include "CodePage949.h"
#include "ModalRunner.h"
#include "Network.h"
#include "PathJoin.h"
#include "Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlError>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QSysInfo>
#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

// ---- message boxes ---------------------------------------------------------

void MsgInfo(QWidget *owner, const QString &text)
{
    ShowMessageBox(owner, text, QStringLiteral("안내"), TMsgButtons::OK, TMsgIcon::Information);
}

void MsgInfo(const QString &text)
{
    MsgInfo(nullptr, text);
}

void MsgWarning(QWidget *owner, const QString &text)
{
    ShowMessageBox(owner, text, QStringLiteral("주의"), TMsgButtons::OK, TMsgIcon::Warning);
}

void MsgWarning(const QString &text)
{
    MsgWarning(nullptr, text);
}

void MsgError(QWidget *owner, const QString &text)
{
    ShowMessageBox(owner, text, QStringLiteral("오류"), TMsgButtons::OK, TMsgIcon::Error);
}

bool MsgYesNo(QWidget *owner, const QString &text)
{
    return ShowMessageBox(owner, text, QStringLiteral("질의"), TMsgButtons::YesNo, TMsgIcon::Question) == mrYes;
}

QString ReplaceFileQuestion(const QString &fileName)
{
    return QStringLiteral("이미 '") + fileName + QStringLiteral("' 파일이 있습니다.  ")
           + QStringLiteral("기존 파일을 이 파일로 바꾸시겠습니까?");
}

QString NewDesignFileName(const QString &designDir)
{
    return JoinPath(designDir, QStringLiteral("새 디자인.dgf"));
}

// Compares base names only, so folder and extension do not matter. The name to compare with is
// taken from NewDesignFileName, which keeps the two in step when the default name changes.
bool IsNewDesignName(const QString &fileName)
{
    return QFileInfo(fileName).completeBaseName() == QFileInfo(NewDesignFileName(QString())).completeBaseName();
}

int MsgYesNoCancel(QWidget *owner, const QString &text)
{
    switch (ShowMessageBox(owner, text, QStringLiteral("질의"), TMsgButtons::YesNoCancel, TMsgIcon::Question)) {
    case mrYes: return 1;
    case mrNo: return 2;
    // Any answer but yes or no counts as cancel, so callers need to handle only 1, 2 and 3.
    default: return 3;
    }
}

// ---- folders, files and versions ------------------------------------------

namespace {

QString ProgramFolder()
{
    return WithSeparator(QCoreApplication::applicationDirPath());
}

// Position just behind the folder part of a path ('/' or '\' both separate).
int NameStart(const QString &fileName)
{
    // lastIndexOf gives -1 where a separator is absent, so a bare name starts at 0. In "a/b\c.txt"
    // the last separator is at 3 and the name starts at 4.
    return std::max(fileName.lastIndexOf('/'), fileName.lastIndexOf('\\')) + 1;
}

} // namespace

// Knows three product keys and returns an empty text for any other. A stored folder is used only
// while it exists; otherwise each product has its own fallback, and the two per-user products
// write theirs back to the registry, so this lookup can change stored settings.
QString GetBaseDirectory(const QString &productKey)
{
    const bool machineWide = productKey == QLatin1String("Discora");
    if (productKey != QLatin1String("Plakato8") && !machineWide && productKey != QLatin1String("Fotima"))
        return {};
    TRegistry reg(machineWide ? TRootKey::HKEY_LOCAL_MACHINE : TRootKey::HKEY_CURRENT_USER);
    const QString key = QStringLiteral("\\Software\\Lumitra\\") + productKey;
    // The machine-wide key is opened without asking for its creation; only the per-user keys may
    // be made here.
    reg.OpenKey(key, !machineWide);
    const QString stored = WithSeparator(reg.ReadString(QStringLiteral("BaseDirectory")));
    if (!stored.isEmpty() && QFileInfo(stored).isDir())
        return stored;
    // The fallback lies under the documents folder. It is stored and returned without being
    // created, so a caller that needs the folder must make it.
    if (productKey == QLatin1String("Plakato8")) {
        const QString fallback = JoinPath(GetShellFolderPath(QStringLiteral("Personal")), QStringLiteral("Lumitra/Plakato8/"));
        reg.OpenKey(key, true);
        reg.WriteString(QStringLiteral("BaseDirectory"), fallback);
        return fallback;
    }
    // The machine-wide product also falls back to the program's folder, but nothing is written for
    // it.
    if (!machineWide) {
        reg.OpenKey(key, true);
        reg.WriteString(QStringLiteral("BaseDirectory"), ProgramFolder());
    }
    return ProgramFolder();
}

QString GetShellFolderPath(const QString &valueName)
{
    // A value stored under the shell-folder key wins; otherwise the desktop's own folders answer.
    TRegistry reg;
    if (reg.OpenKeyReadOnly(QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"))
        && reg.ValueExists(valueName))
        return reg.ReadString(valueName);
    if (valueName == QLatin1String("Personal"))
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (valueName == QLatin1String("Desktop"))
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Both names lead to the same folder here, so files stored under one are found under the
    // other.
    if (valueName == QLatin1String("AppData") || valueName == QLatin1String("Local AppData"))
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return {};
}

namespace {

// Our programs carry their version as a marked string (see FileVersion.h);
// the marker is kept reversed here so this code does not match itself.
const QByteArray &VersionMarker()
{
    // Built once, at the first call; initialisation of a local static is thread-safe, so callers
    // on several threads share it without a lock.
    static const QByteArray marker = [] {
        QByteArray m("=noisreVeliF\x01OFNIREVKLP\x01");
        std::reverse(m.begin(), m.end());
        return m;
    }();
    return marker;
}

// The version that starts at start, up to its closing mark, within last; none
// where what follows a marker is no version (a value that never ends, is
// empty, too long or not text), as where a program carries the marker among
// its own texts besides its version.
std::optional<QString> VersionAfterMarker(const char *start, const char *last)
{
    // Looks at 65 characters at most: 64 of version text and the closing mark. The test for last
    // must come before *end is read, since last lies just past the searchable bytes.
    const char *end = std::find_if(start, std::min(last, start + 65), [](char c) { return c < 0x20 || c > 0x7E; });
    if (end == start || end == last || end - start > 64 || *end != '\x01')
        return std::nullopt;
    return QString::fromLatin1(start, static_cast<int>(end - start));
}

// The first version a marker in [first, last) carries.
QString VersionAmong(const char *first, const char *last)
{
    const QByteArray &marker = VersionMarker();
    for (const char *at = first; at < last;) {
        const auto *hit = static_cast<const char *>(
            memmem(at, size_t(last - at), marker.constData(), size_t(marker.size())));
        if (!hit)
            break;
        if (const std::optional<QString> version = VersionAfterMarker(hit + marker.size(), last))
            return *version;
        // Goes on one byte behind the start of a rejected marker, so a marker that begins inside
        // the rejected stretch is still found.
        at = hit + 1;
    }
    return QStringLiteral("unknown");
}

} // namespace

// Defined by the program's main source (FileVersion.h); absent from programs
// that carry no version, such as the tests.
extern "C" __attribute__((weak)) const char plakato_file_version_resource[];

QString ProgramFileVersionText()
{
    // The running program holds its version in its own memory: read there, its
    // file (megabytes of code before the string) is not searched at each start.
    if (const char *resource = plakato_file_version_resource) {
        // The symbol is weak, so its address is null in a program that does not define it, and the
        // file search below takes over. strlen needs the text to end in NUL; the range passed on
        // includes that NUL.
        const QString version = VersionAmong(resource, resource + std::strlen(resource) + 1);
        if (version != QLatin1String("unknown"))
            return version;
    }
    return GetFileVersionText(QCoreApplication::applicationFilePath());
}

// Results are kept by absolute path and hold while size and modification time stay the same. A
// file that was searched without finding a version is remembered as "unknown" too; one that could
// not be opened or mapped is tried again at the next call.
QString GetFileVersionText(const QString &fileName)
{
    // Every new document asks for the program's version: a file not changed
    // since it was last searched is not searched again.
    struct Found {
        qint64 size;
        QDateTime modified;
        QString text;
    };
    static QMutex lock;
    static QHash<QString, Found> found;
    const QFileInfo info(fileName);
    const QString key = info.absoluteFilePath();
    {
        // Held only for the lookup, not for the search, so a slow file does not block other
        // threads. Two threads that ask for the same new file may both search it; the later insert
        // replaces the earlier one.
        QMutexLocker hold(&lock);
        const auto it = found.constFind(key);
        if (it != found.cend() && it->size == info.size() && it->modified == info.lastModified())
            return it->text;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return QStringLiteral("unknown");
    // The string sits among the program's constants, near the front of a file
    // that with its debugging sections runs to a hundred megabytes and more:
    // searched in place, only the pages up to it are ever read.
    const uchar *mapped = file.map(0, file.size());
    if (!mapped)
        return QStringLiteral("unknown");
    const char *first = reinterpret_cast<const char *>(mapped);
    // The result is a copy of the characters, so it outlives the mapping, which ends when file is
    // destroyed.
    const QString text = VersionAmong(first, first + file.size());
    QMutexLocker hold(&lock);
    found.insert(key, {info.size(), info.lastModified(), text});
    return text;
}

// Takes what follows the last dot of the name alone: "a.tar.gz" gives "gz", and a dot in a
// folder's name is not mistaken for an extension.
QString ExtractFileExtNoDot(const QString &fileName)
{
    const QString name = fileName.mid(NameStart(fileName));
    const int dot = name.lastIndexOf('.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// Cuts at the first dot, unlike ExtractFileExtNoDot: "a.tar.gz" gives "a". A name without a dot
// gives an empty text.
QString ExtractFileNameNoExt(const QString &fileName)
{
    const QString name = fileName.mid(NameStart(fileName));
    const int dot = name.indexOf('.');
    return dot < 0 ? QString() : name.left(dot);
}

// Returns the folder without its closing separator, except for a root: "/a/b" gives "/a", while
// "/a" gives "/" and "C:\a" gives "C:\". A bare name has no folder and gives an empty text.
QString GetFileDir(const QString &fileName)
{
    const int start = NameStart(fileName);
    if (start == 0)
        return {};
    QString dir = fileName.left(start - 1);
    if (dir.isEmpty() || (dir.size() == 2 && dir.at(1) == ':'))
        dir += fileName.at(start - 1); // a root keeps its separator
    return dir;
}

qint64 GetFileSizeByName(const QString &fileName)
{
    QFile file(fileName);
    // -1 tells a file that cannot be opened from an empty one, whose size is 0.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.size();
}

namespace {

// Counts up from 2 until a name is free: "a.txt" becomes "a (2).txt", then "a (3).txt". Only the
// last suffix is split off, so "a.tar.gz" becomes "a.tar (2).gz".
QString FreeNameFor(const QString &target)
{
    const QFileInfo info(target);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = JoinPath(info.absolutePath(), base + QStringLiteral(" (%1)").arg(n) + suffix);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// Calls itself for each entry of a folder and stops at the first failure, leaving what was copied
// so far in place. A file whose target is an existing folder goes into that folder under its own
// name.
bool CopyTree(const QString &source, const QString &target, bool renameOnCollision)
{
    const QFileInfo src(source);
    QString dest = target;
    if (QFileInfo(dest).isDir() && !src.isDir())
        dest = JoinPath(dest, src.fileName());
    if (QFileInfo::exists(dest) && renameOnCollision)
        dest = FreeNameFor(dest);
    if (src.isDir()) {
        if (!QDir().mkpath(dest))
            return false;
        const QFileInfoList entries = QDir(source).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // Only the topmost target may be renamed. Entries below it go by their own names, and
        // folders already there are merged into.
        for (const QFileInfo &e : entries)
            if (!CopyTree(e.absoluteFilePath(), JoinPath(dest, e.fileName()), false))
                return false;
        return true;
    }
    if (QFileInfo::exists(dest) && !QFile::remove(dest))
        return false;
    return QFile::copy(source, dest);
}

} // namespace

bool ShellCopyFiles(const QString &source, const QString &target, bool renameOnCollision)
{
    if (!QFileInfo::exists(source) || target.isEmpty())
        return false;
    return CopyTree(source, target, renameOnCollision);
}

namespace {

// The path as the file system knows it, also for a file not yet made.
QString CanonicalPath(const QString &path)
{
    const QFileInfo fi(path);
    if (fi.exists())
        return fi.canonicalFilePath();
    // A file that does not exist has no canonical path, so its folder is resolved and the name put
    // back behind it. Where the folder is missing as well, the plain absolute path has to do.
    const QString dir = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return JoinPath(dir.isEmpty() ? fi.absolutePath() : dir, fi.fileName());
}

} // namespace

bool SameFile(const QString &a, const QString &b)
{
    // An empty path is never the same file as another, not even as a second empty one.
    return !a.isEmpty() && !b.isEmpty() && CanonicalPath(a) == CanonicalPath(b);
}

// ---- system and network ----------------------------------------------------

uint16_t GetWindowsVersionFlags()
{
    return wvNT | wvNT6;
}

bool IsDesktopWindows()
{
    const uint16_t f = GetWindowsVersionFlags();
    return (f & (wv9x | wvNT34 | wv2000 | wvXP | wvNT6)) != 0;
}

bool IsWow64()
{
    return false;
}

QString GetWindowsVersionName()
{
    const QString bits = QSysInfo::WordSize == 64 ? QStringLiteral("@64bit") : QStringLiteral("@32bit");
    return QSysInfo::prettyProductName() + bits;
}

// Answers whether the update host named in the registry can be reached, not whether the network
// works in general. Without a stored port, 0 is passed.
bool IsInternetAvailable()
{
    TRegistry reg;
    reg.OpenKey(ProgramRegKey, true);
    const QString host = reg.ReadString(QStringLiteral("UpdateHost"));
    const int port = reg.ReadInteger(QStringLiteral("UpdateHostPort"), 0);
    return IsHostReachable(host, port, 3000);
}

// Joins the lines into one body, each followed by '&': "a=1" and "b=2" give "a=1&b=2&". They are
// not percent-encoded here, so callers pass them ready for a form. A network failure throws, while
// a status of 400 or more returns an empty text, which looks the same as an empty reply.
QString HttpPostForm(const QString &url, const QStringList &lines)
{
    QByteArray body;
    for (QString line : lines) {
        // "\r\n" is replaced first so that it turns into one space; the single characters after it
        // would make two.
        line.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace('\r', ' ').replace('\n', ' ');
        body += line.toUtf8() + '&';
    }
    const HttpReply reply = HttpRequest(QUrl(url), body, "application/x-www-form-urlencoded");
    if (!reply.networkOk)
        throw std::runtime_error(reply.error.toStdString());
    if (reply.status >= 400)
        return {};
    if (reply.contentType.contains("utf-8"))
        return QString::fromUtf8(reply.body);
    // A reply whose content type does not name utf-8 is read as code page 949.
    return DecodeCp949(reply.body);
}

// ---- text routines ---------------------------------------------------------

namespace {

// Walks index + 1 tokens; token is empty when the last walk found no delimiter.
void WalkTokens(int index, const QString &text, QChar delimiter, QString &token, QString &rest, bool &found)
{
    // A token counts only when a delimiter follows it. In "a|b|c" index 1 gives token "b" and rest
    // "c", but index 2 finds nothing, because no delimiter closes "c". A negative index finds
    // nothing either.
    rest = text;
    token.clear();
    found = false;
    for (int i = 0; i <= index; ++i) {
        const int at = rest.indexOf(delimiter);
        if (at < 0) {
            token.clear();
            found = false;
            return;
        }
        token = rest.left(at);
        rest = rest.mid(at + 1);
        found = true;
    }
}

} // namespace

QString GetToken(int index, const QString &text, QChar delimiter)
{
    QString token, rest;
    bool found;
    WalkTokens(index, text, delimiter, token, rest, found);
    return found ? token : QString();
}

// Returns an empty text, not the unchanged one, when the token is missing or empty, so callers
// must check before storing the result.
QString ReplaceToken(int index, const QString &text, const QString &newValue, QChar delimiter)
{
    QString token, rest;
    bool found;
    WalkTokens(index, text, delimiter, token, rest, found);
    if (!found || token.isEmpty())
        return {};
    // What lies before the token is measured from the end: for "a|b|c" and index 1 that is 5 - 1 -
    // 1 - 1 = 2 letters, "a|".
    const QString front = text.left(text.size() - rest.size() - token.size() - 1);
    return front + newValue + delimiter + rest;
}

// Appends the pieces to list without clearing it and returns how many were added. White space is
// skipped only in front of a piece, and quote marks stay in the piece they enclose. With separator
// "," and a blank as white space, "a, 'b,c'" gives "a" and "'b,c'".
int SplitToStrings(const QString &separators, const QString &whiteSpace, const QString &text, QStringList *list)
{
    if (!list || text.isEmpty())
        return 0;
    auto inSet = [](const QString &set, QChar c, std::initializer_list<char16_t> extra) {
        // Letters above 255 never match, so a separator or white space given from beyond that
        // range has no effect.
        if (c.unicode() > 255)
            return false;
        for (char16_t e : extra)
            if (c.unicode() == e)
                return true;
        return set.contains(c);
    };
    auto isSeparator = [&](QChar c) { return inSet(separators, c, {0, '\r', '\n', '"', '\''}); };
    auto isWhite = [&](QChar c) { return inSet(whiteSpace, c, {'\r', '\n'}); };
    const int n = text.size();
    // Past the end reads as NUL, which always ends a piece.
    auto at = [&](int i) { return i < n ? text.at(i) : QChar(0); };

    int count = 0;
    int p = 0;
    for (;;) {
        while (p < n && isWhite(at(p)))
            ++p;
        const int start = p;
        QChar quote;
        bool inQuote = false;
        for (;;) {
            const QChar c = at(p);
            if (c.unicode() == 0)
                break;
            // Inside quotes only the same quote mark or the end of the text counts; a quote never
            // closed therefore takes in the rest.
            if (inQuote) {
                if (c == quote)
                    inQuote = false;
                ++p;
            } else if (c == '"' || c == '\'') {
                inQuote = true;
                quote = c;
                ++p;
            } else if (isSeparator(c)) {
                break;
            } else {
                ++p;
            }
        }
        list->append(text.mid(start, p - start));
        ++count;
        if (at(p).unicode() == 0)
            break;
        // Steps over the separator. When it was the last letter, the next round adds an empty
        // piece: "a," gives two.
        ++p;
    }
    return count;
}

QString TrimBoth(const QString &text)
{
    int end = text.size();
    // Everything up to the blank is cut, which takes tabs, line breaks and other control
    // characters as well.
    while (end > 0 && text.at(end - 1).unicode() <= ' ')
        --end;
    int start = 0;
    while (start < end && text.at(start).unicode() <= ' ')
        ++start;
    return text.mid(start, end - start);
}

// Trims first, then fills up to width as Cp949Length counts it, using only the first letter of
// padText. "12" with width 5, "0" and leftJustify false gives "00012"; a text already wide enough
// is never shortened.
QString PadText(const QString &text, int width, const QString &padText, bool leftJustify)
{
    const QString trimmed = TrimBoth(text);
    if (padText.isEmpty())
        return trimmed;
    const int missing = width - Cp949Length(trimmed);
    if (missing <= 0)
        return trimmed;
    const QString fill(missing, padText.at(0));
    return leftJustify ? trimmed + fill : fill + trimmed;
}

QString FormatByteCount(qint64 value)
{
    QLocale locale;
    // Clears any option to omit group separators, which the C locale sets by default, so digits
    // are grouped in whatever locale is current.
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(value);
}

QString InsertThousandsSeparators(const QString &text)
{
    QString out;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        // A comma goes in wherever the number of letters left divides by three: "1234567" gives
        // "1,234,567". Every letter counts as a digit, so the text must hold neither sign nor
        // decimals.
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += text.at(i);
    }
    return out;
}

// Goes by length alone and does not check for digits: ten letters split 3-3-4, eleven 3-4-4, and
// any other length comes back unchanged.
QString FormatPhoneNumber(const QString &text)
{
    if (text.size() == 10)
        return text.left(3) + '-' + text.mid(3, 3) + '-' + text.mid(6);
    if (text.size() == 11)
        return text.left(3) + '-' + text.mid(3, 4) + '-' + text.mid(7);
    return text;
}

bool IsDigitsOnly(const QString &text)
{
    for (QChar c : text)
        if (c < '0' || c > '9')
            return false;
    // An empty text also passes, so callers that need a number must test for that themselves.
    return true;
}

QString ReverseText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = text.size() - 1; i >= 0; --i) {
        // A surrogate pair is copied in its own order; reversed, its two halves would no longer
        // form a character.
        if (i > 0 && text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate()) {
            out += text.at(i - 1);
            out += text.at(i);
            --i;
        } else {
            out += text.at(i);
        }
    }
    return out;
}

// Returns true only when every letter was a digit. One other letter at the very front is skipped,
// any later one ends the number: "A12" gives 12 and "12-3" gives 12, both with false. An empty
// text gives 0 and true.
bool ExtractLeadingNumber(const QString &text, int &value)
{
    bool clean = true;
    bool overflow = false;
    int64_t collected = 0;
    bool any = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= '0' && c <= '9') {
            any = true;
            collected = collected * 10 + (c.unicode() - '0');
            // Checked after every digit, so the 64-bit sum cannot overflow itself. 2147483647
            // still passes; 2147483648 gives 0 and false.
            if (collected > std::numeric_limits<int32_t>::max()) {
                overflow = true;
                break;
            }
        } else {
            clean = false;
            if (i > 0)
                break;
        }
    }
    if (overflow) {
        value = 0;
        return false;
    }
    value = any ? static_cast<int>(collected) : 0;
    return clean;
}

QString GetAddressNumberHead(const QString &text)
{
    static const char16_t *const delimiters[] = {u"-", u"~", u"\u223C", u"(", u"/", u"호", u"번지",
                                                 u"블록", u"블럭", u"동", u"반", u" "};
    // The order of the list decides, not the place in the text: "12 3-4" is cut at "-", which is
    // tried before the blank, and gives "12 3".
    for (const char16_t *d : delimiters) {
        const int at = text.indexOf(QString::fromUtf16(d));
        if (at >= 0)
            return text.left(at).trimmed();
    }
    return text.trimmed();
}

// ---- stream and database routines ------------------------------------------

void WriteAnsiString(QIODevice &stream, const QString &text)
{
    const QByteArray bytes = EncodeCp949(text);
    // The length counts encoded bytes, not letters: three Hangul syllables are written as 6.
    // ReadAnsiString relies on this and on the count coming first.
    WriteInt32(stream, static_cast<int32_t>(bytes.size()));
    WriteBytes(stream, bytes);
}

void ReadAnsiString(QIODevice &stream, QString &text)
{
    const int32_t count = ReadInt32(stream);
    // A negative count cannot be a length and is refused before any bytes are read.
    if (count < 0)
        throw StreamReadError("negative string length");
    text = DecodeCp949(ReadBytes(stream, count));
}

bool OpenQuerySQL(QSqlQuery &query, const QString &sql)
{
    // Releases the result of an earlier statement, so the same query object can be used again.
    // When exec fails, the reason stays in query.lastError().
    query.finish();
    return query.exec(sql);
}
