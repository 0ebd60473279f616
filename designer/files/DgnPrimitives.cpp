/*
 * Turns the small values of a design file (bytes, bounded lengths, counts, strings) into bytes and
 * back, and builds the font, brush, pen and sheet records from them. The fields carry no marks of
 * their own, so a writer and its reader must keep the same order, and the record version in the
 * context decides which fields and widths apply. A value that makes no sense ends the read with a
 * DesignFileError. The sheet geometry is judged before the first byte of a sheet goes out and
 * after its last field comes in. The two save functions make the whole content in memory before
 * they touch the disk.
 */
#include "DgnPrimitives.h"
#include "DesignFileHead.h"
#include "XQDValueBounds.h"

#include "CodePage949.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

void TDgnFileVersion::SetCurrentDgnFileVer(int v)
{
    // A zero word resets the record version alone; CurrentDgnFileVer and FbOld300Ver keep what an
    // earlier call gave them.
    if (v == 0) {
        DgnRecordVer = kCurrentDgnRecordVer;
        return;
    }
    CurrentDgnFileVer = v;
    DgnRecordVer = v;
    // Versions 300 to 419 raise the flag: 410 does, 420 does not. No branch here lowers it again.
    if (v >= 300 && v < 420)
        FbOld300Ver = true;
}

// ---------------------------------------------------------------- scalars

uint8_t ReadOrdinal(TByteReader &in, int count, const char *what)
{
    // The position is taken before the read, so that the error names the value's first byte and
    // not the one after it.
    const qint64 at = in.pos();
    const uint8_t v = ReadByte(in);
    // The bound is exclusive: a count of 8 takes 0 to 7 and refuses 8.
    if (v >= count)
        throw DesignFileError(QStringLiteral("%1 %2 is outside its table").arg(QLatin1String(what)).arg(v), at);
    return v;
}

long double ReadLength(TByteReader &in)
{
    constexpr long double kFarthest = 1.0e6L;
    const qint64 at = in.pos();
    const long double v = ReadExtended(in);
    // The isfinite test is needed for NaN, which compares false with both bounds and would pass
    // them.
    if (!std::isfinite(v) || v > kFarthest || v < -kFarthest)
        throw DesignFileError(QStringLiteral("length %1 is impossible").arg(static_cast<double>(v)), at);
    return v;
}

bool ReadBool(TByteReader &in)
{
    return ReadByte(in) != 0;
}

void WriteBool(QIODevice &out, bool v)
{
    WriteByte(out, v ? 1 : 0);
}

void WriteColor(QIODevice &out, TColor c)
{
    WriteInt32(out, static_cast<int32_t>(c));
}

TColor ReadColor(TByteReader &in)
{
    return static_cast<TColor>(ReadInt32(in));
}

int32_t ReadCount(TByteReader &in, int32_t max, qint64 bytesEach, const char *what)
{
    const qint64 at = in.pos();
    const int32_t n = ReadInt32(in);
    if (n < 0 || n > max)
        throw DesignFileError(QStringLiteral("%1 count %2 is impossible").arg(QLatin1String(what)).arg(n), at);
    // A negative BytesLeft skips this test, leaving the range test alone. Otherwise 10 items of 2
    // bytes need 20 bytes left. The product is taken in 64 bits so that a large count cannot wrap
    // to a small one, and the refusal comes before a caller reserves memory for the count. A
    // bytesEach of 0 also turns the test off.
    const qint64 left = BytesLeft(in);
    if (left >= 0 && static_cast<qint64>(n) * bytesEach > left)
        throw DesignFileError(QStringLiteral("%1 count %2 runs past the end").arg(QLatin1String(what)).arg(n), at);
    return n;
}

// ---------------------------------------------------------------- strings

void WriteDgnAnsiString(QIODevice &out, const QString &s)
{
    // Encoding comes first because the prefix counts bytes, not characters: one Hangul syllable is
    // stored with a count of 2.
    const QByteArray bytes = EncodeCp949(s);
    WriteInt32(out, static_cast<int32_t>(bytes.size()));
    WriteBytes(out, bytes);
}

QString ReadDgnAnsiString(TByteReader &in)
{
    const int32_t n = ReadCount(in, INT32_MAX, 1, "text byte");
    return DecodeCp949(ReadBytes(in, n));
}

void WriteUtf16String(QIODevice &out, const QString &s)
{
    // The prefix counts UTF-16 units, half the number of bytes that follow; a character outside
    // the basic plane counts as two.
    WriteInt32(out, static_cast<int32_t>(s.size()));
    QByteArray bytes;
    bytes.reserve(s.size() * 2);
    for (const QChar c : s) {
        // The low byte goes first whatever the machine's own order: U+AC00 is stored as 00 AC.
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    WriteBytes(out, bytes);
}

QString ReadUtf16String(TByteReader &in)
{
    // Halving the largest count keeps the int index below in range: at most 1073741823 units,
    // whose last byte has index 2147483645.
    const int32_t n = ReadCount(in, INT32_MAX / 2, 2, "text character");
    const QByteArray bytes = ReadBytes(in, 2 * static_cast<qint64>(n));
    QString s(n, Qt::Uninitialized);
    // Each byte passes through uint8_t first. Where char is signed, a low byte of 0x80 or more
    // would otherwise extend its sign and set the whole upper half of the unit.
    for (int i = 0; i < n; ++i)
        s[i] = QChar(static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i])
                                           | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8)));
    return s;
}

QString ReadVersionedString(TByteReader &in, const TDgnReadContext &ctx)
{
    return ctx.DgnRecordVer <= 410 ? ReadDgnAnsiString(in) : ReadUtf16String(in);
}

// ---------------------------------------------------------------- font, brush, pen

void WriteFontRecord(QIODevice &out, const TFontRecord &f, const TDgnWriteContext &ctx)
{
    WriteDgnAnsiString(out, f.Name);
    // The size takes four bytes from version 300 on, and in a clip save of type dftDGO whatever
    // the version; otherwise it takes one. ReadFontRecord expects the four-byte form, so a record
    // written by the other branch must not be handed to it.
    if (ctx.DgnRecordVer >= 300 || (ctx.DesignFileType == dftDGO && ctx.IsClipSave))
        WriteInt32(out, f.Size);
    else
        WriteByte(out, static_cast<uint8_t>(f.Size));
    WriteColor(out, f.Color);
    WriteByte(out, f.Style);
}

TFontRecord ReadFontRecord(TByteReader &in)
{
    TFontRecord f;
    f.Name = ReadDgnAnsiString(in);
    f.Size = BoundedFontSize(ReadInt32(in));
    f.Color = ReadColor(in);
    // Bits outside the four known styles are dropped, not refused: a stored 0x13 becomes 0x03,
    // bold and italic.
    f.Style = ReadByte(in) & 0x0F;
    return f;
}

void WriteBrushRecord(QIODevice &out, const TBrushRecord &b)
{
    WriteColor(out, b.Color);
    WriteByte(out, b.Style);
}

TBrushRecord ReadBrushRecord(TByteReader &in)
{
    TBrushRecord b;
    b.Color = ReadColor(in);
    b.Style = ReadOrdinal(in, 8, "brush style");
    return b;
}

void WritePenRecord(QIODevice &out, const TPenRecord &p)
{
    WriteColor(out, p.Color);
    WriteByte(out, p.Style);
    WriteExtended(out, p.Width);
}

TPenRecord ReadPenRecord(TByteReader &in)
{
    TPenRecord p;
    p.Color = ReadColor(in);
    p.Style = ReadOrdinal(in, 9, "pen style");
    // ReadLength comes first, so a width that is not a number is refused as damage before
    // BoundedLineWidthMM sees it.
    p.Width = BoundedLineWidthMM(ReadLength(in));
    return p;
}

// ---------------------------------------------------------------- sheet record

QString StoredProductCode(const QString &codeName)
{
    if (!codeName.contains(QLatin1String("LUMITRA")))
        return codeName;
    // The name has seven letters, so the eighth character cut is the separator after it: the name,
    // a hyphen and 3100 become 3100. A code of eight characters or fewer becomes empty.
    return codeName.mid(8).trimmed();
}

int32_t ReadLabelCount(TByteReader &in, const char *what)
{
    const qint64 at = in.pos();
    const int32_t n = ReadInt32(in);
    // Both ends are allowed, so 0 and 1000 pass and 1001 is refused. No bytes-left test applies,
    // since no items follow this count.
    if (n < 0 || n > kMaxLabelsOneWay)
        throw DesignFileError(QStringLiteral("%1 %2 is impossible").arg(QLatin1String(what)).arg(n), at);
    return n;
}

namespace {

// The mixed-label strings in file order.
QString *MixFields(TXQMixLBLInfo &m, int i)
{
    // The pointers lead into m, so writing through the result changes the caller's value. The
    // index is not checked and must be 0 to 13. WriteSheetInfo and ReadSheetInfo both take their
    // order from this list, so moving an entry changes the file format.
    QString *f[] = {&m.Style,    &m.Left,    &m.Top,        &m.Height,     &m.Width,      &m.HRound,
                    &m.WRound,   &m.HoleStyle, &m.HoleLeft, &m.HoleTop,    &m.HoleHeight, &m.HoleWidth,
                    &m.HoleHRound, &m.HoleWRound};
    return f[i];
}
// Must equal the number of entries in MixFields: a larger value would index past its array, a
// smaller one would leave strings unread and put the rest of the sheet record out of step.
constexpr int kMixFieldCount = 14;

// The file name of a stored path, whichever separator the writer used.
QString StoredFileName(const QString &path)
{
    // With neither separator present both searches give -1, and the cut at 0 keeps the whole text.
    // C:\img\a.bmp gives a.bmp even where a backslash is no separator to the system.
    const int cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

} // namespace

// The tests run from general to particular, and the first one broken gives the text. The later
// ones rely on the earlier: once every length is known to be finite and bounded, the margins and
// label sizes can be compared directly.
QString SheetGeometryFault(const TXQSheetInfo &s)
{
    const auto number = [](long double v) { return QString::number(static_cast<double>(v)); };
    const std::pair<const char *, long double> lengths[] = {
        {"sheet width", s.SheetWidth},   {"sheet height", s.SheetHeight},   {"corner width", s.RoundWidth},
        {"corner height", s.RoundHeight}, {"left margin", s.LeftMargin},     {"top margin", s.TopMargin},
        {"right margin", s.RightMargin}, {"bottom margin", s.BottomMargin}, {"gap across", s.DistRows},
        {"gap down", s.DistCols},        {"hole left", s.HoleLeft},         {"hole top", s.HoleTop},
        {"hole width", s.HoleWidth},     {"hole height", s.HoleHeight},     {"hole corner width", s.HoleRoundWidth},
        {"hole corner height", s.HoleRoundHeight}, {"clip adjustment across", s.ClipAdjustX},
        {"clip adjustment down", s.ClipAdjustY}};
    for (const auto &[what, v] : lengths)
        if (!std::isfinite(v) || v > kMaxSheetLength || v < -kMaxSheetLength)
            return QStringLiteral("%1 %2 mm lies beyond any sheet").arg(QLatin1String(what), number(v));
    if (s.SheetWidth < 0 || s.SheetHeight < 0)
        return QStringLiteral("a sheet of %1 x %2 mm").arg(number(s.SheetWidth), number(s.SheetHeight));
    // A grid needs labels both ways; 3 across and 0 down is no grid.
    const bool grid = s.LabelRows > 0 && s.LabelCols > 0;
    // A product without any labels needs no usable sheet, so a blank record of 0 x 0 mm passes.
    if (!grid && s.MixLBLCnt <= 0)
        return {};
    if (s.SheetWidth < kMinSheetLength || s.SheetHeight < kMinSheetLength)
        return QStringLiteral("labels on a sheet of %1 x %2 mm").arg(number(s.SheetWidth), number(s.SheetHeight));
    if (grid) {
        const std::pair<const char *, long double> edges[] = {
            {"left margin", s.LeftMargin},     {"top margin", s.TopMargin}, {"right margin", s.RightMargin},
            {"bottom margin", s.BottomMargin}, {"gap across", s.DistRows},  {"gap down", s.DistCols}};
        // The slack works downwards only: a gap of -0.5 mm passes and -0.6 mm is refused.
        for (const auto &[what, v] : edges)
            if (v < -kSheetEdgeSlack)
                return QStringLiteral("%1 %2 mm puts labels off the sheet").arg(QLatin1String(what), number(v));
        const long double w = LabelWidthOf(s), h = LabelHeightOf(s);
        // Written as a negated comparison so that a NaN size is refused along with zero and
        // negative ones.
        if (!(w > 0) || !(h > 0))
            return QStringLiteral("labels of %1 x %2 mm").arg(number(w), number(h));
    }
    // Mixed labels are numbered from 1. The cap bounds the work when a record made in memory
    // carries a larger count than ReadSheetInfo lets through.
    for (int n = 1; n <= std::min(s.MixLBLCnt, kMaxSheetLabels); ++n) {
        const TXQMixLBLInfo one = SetOneMixLblInfo(s.MixLBLInfo, n);
        long double left = 0, top = 0, w = 0, h = 0;
        // A label whose four items are not all numbers is passed over, not reported, and the loop
        // goes on to the next.
        if (one.Left == kMixLabelFailed || !MixItemToNumber(one.Left, left) || !MixItemToNumber(one.Top, top)
            || !MixItemToNumber(one.Width, w) || !MixItemToNumber(one.Height, h))
            continue;
        // On a sheet 210 mm wide, a label at 110 that is 100.4 wide ends at 210.4, within the
        // 210.5 allowed; one 101 wide ends at 211 and is refused.
        const bool on = std::isfinite(left) && std::isfinite(top) && std::isfinite(w) && std::isfinite(h) && w >= 0
                        && h >= 0 && left >= -kSheetEdgeSlack && top >= -kSheetEdgeSlack
                        && left + w <= s.SheetWidth + kSheetEdgeSlack && top + h <= s.SheetHeight + kSheetEdgeSlack;
        if (!on)
            return QStringLiteral("mixed label %1 at %2, %3 of %4 x %5 mm lies off the sheet")
                .arg(n)
                .arg(number(left), number(top), number(w), number(h));
    }
    return {};
}

void CheckSheetGeometry(const TXQSheetInfo &s, qint64 offset)
{
    const QString fault = SheetGeometryFault(s);
    if (!fault.isEmpty())
        throw DesignFileError(SheetGeometryPastBoundText() + QStringLiteral(" (") + fault + QLatin1Char(')'), offset);
}

void WriteSheetInfo(QIODevice &out, const TSheetRecord &r, bool UsedDB, const TDgnWriteContext &ctx)
{
    const TXQSheetInfo &s = r.SheetInfo;
    // Nothing is written that the reader would refuse.
    CheckSheetGeometry(s, out.pos());
    WriteDgnAnsiString(out, r.CompName);
    WriteDgnAnsiString(out, r.TypeName);
    // The code is shortened on writing only, so a record holding the longer form reads back with
    // the shorter one.
    WriteDgnAnsiString(out, StoredProductCode(r.CodeName));
    WriteDgnAnsiString(out, s.LabelDescription);
    WriteByte(out, s.LabelStyle);
    WriteDgnAnsiString(out, s.LabelGubun);
    WriteDgnAnsiString(out, s.SheetCode);
    for (long double v : {s.SheetWidth, s.SheetHeight, s.RoundWidth, s.RoundHeight})
        WriteExtended(out, v);
    WriteColor(out, s.SheetColor);
    WriteColor(out, s.LabelColor);
    WriteInt32(out, s.LabelRows);
    WriteInt32(out, s.LabelCols);
    for (long double v : {s.LeftMargin, s.TopMargin, s.RightMargin, s.BottomMargin, s.DistRows, s.DistCols})
        WriteExtended(out, v);
    WriteDgnAnsiString(out, s.ImagePath);
    WriteByte(out, s.HoleStyle);
    for (long double v : {s.HoleLeft, s.HoleTop, s.HoleWidth, s.HoleHeight, s.HoleRoundWidth, s.HoleRoundHeight,
                          s.ClipAdjustX, s.ClipAdjustY})
        WriteExtended(out, v);
    WriteDgnAnsiString(out, s.ProtectCode);
    if (ctx.DgnRecordVer >= 301) {
        WriteInt32(out, s.MixLBLCnt);
        // MixFields hands out pointers that can be written through, so it is given a copy in place
        // of the const record.
        TXQMixLBLInfo m = s.MixLBLInfo;
        for (int i = 0; i < kMixFieldCount; ++i)
            WriteDgnAnsiString(out, *MixFields(m, i));
    }
    WriteByte(out, r.PrinterOrientation);
    WriteDgnAnsiString(out, r.Binding.CurrentDataMode);
    // An unbound page still writes an empty string here; leaving the field out would shift every
    // field after it.
    WriteDgnAnsiString(out, UsedDB ? r.Binding.CurrentMDBFile : QString());
    WriteInt32(out, r.Binding.CurrentSelectMode);
    WriteInt32(out, r.Binding.CurrentGroupID);
    WriteDgnAnsiString(out, r.Binding.CurrentIndexField);
}

void ReadSheetInfo(TByteReader &in, TSheetRecord &rec, const TDgnReadContext &ctx)
{
    // Read into a copy: a damaged record leaves the caller's record as it was.
    const qint64 at = in.pos();
    TSheetRecord r = rec;
    TXQSheetInfo &s = r.SheetInfo;
    r.CompName = ReadDgnAnsiString(in);
    r.TypeName = ReadDgnAnsiString(in);
    r.CodeName = ReadDgnAnsiString(in);
    s.LabelName = r.CodeName;
    s.LabelDescription = ReadDgnAnsiString(in);
    // stFree is the last style accepted, hence the one added for the exclusive bound; hsNone is
    // used the same way below.
    s.LabelStyle = static_cast<TXQSheetStyle>(ReadOrdinal(in, stFree + 1, "label style"));
    s.LabelGubun = ReadDgnAnsiString(in);
    s.SheetCode = ReadDgnAnsiString(in);
    for (long double *v : {&s.SheetWidth, &s.SheetHeight, &s.RoundWidth, &s.RoundHeight})
        *v = ReadLength(in);
    s.SheetColor = ReadColor(in);
    s.LabelColor = ReadColor(in);
    // LabelRows holds the number of labels across and LabelCols the number down, as DistRows is
    // the gap across. Swapping them to suit their names would break the layout.
    s.LabelRows = ReadLabelCount(in, "labels across");
    s.LabelCols = ReadLabelCount(in, "labels down");
    for (long double *v : {&s.LeftMargin, &s.TopMargin, &s.RightMargin, &s.BottomMargin, &s.DistRows, &s.DistCols})
        *v = ReadLength(in);
    s.ImagePath = ReadDgnAnsiString(in);
    if (!s.ImagePath.isEmpty() && !QFileInfo::exists(s.ImagePath)) {
        const QString docs = ctx.DocumentsDir.isEmpty()
                                 ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                 : ctx.DocumentsDir;
        const QString second = QDir(docs).filePath(QStringLiteral("Lumitra/Plakato7/Image/") + StoredFileName(s.ImagePath));
        // The path changes only when the second file exists; otherwise the stored one stays,
        // though its file is missing. An empty documents folder is ruled out because the path
        // would then be relative to the working directory.
        if (!docs.isEmpty() && QFileInfo::exists(second))
            s.ImagePath = second;
    }
    s.HoleStyle = static_cast<TXQHoleStyle>(ReadOrdinal(in, hsNone + 1, "hole style"));
    for (long double *v : {&s.HoleLeft, &s.HoleTop, &s.HoleWidth, &s.HoleHeight, &s.HoleRoundWidth,
                           &s.HoleRoundHeight, &s.ClipAdjustX, &s.ClipAdjustY})
        *v = ReadLength(in);
    s.ProtectCode = ReadDgnAnsiString(in);
    if (ctx.DgnRecordVer >= 301) {
        // Every label of a page is looped over when it is drawn, printed and
        // closed: a count past what a sheet holds is held to it.
        s.MixLBLCnt = std::min(ReadCount(in, INT32_MAX, 0, "mixed label"), kMaxSheetLabels);
        // All 14 strings are read in full even when the count above was cut, which keeps the
        // stream in step for the fields that follow.
        for (int i = 0; i < kMixFieldCount; ++i)
            *MixFields(s.MixLBLInfo, i) = ReadDgnAnsiString(in);
    }
    r.PrinterOrientation = ReadBool(in) ? 1 : 0;
    r.Binding.CurrentDataMode = ReadDgnAnsiString(in);
    r.Binding.CurrentMDBFile = ReadDgnAnsiString(in);
    r.Binding.CurrentSelectMode = ReadInt32(in);
    r.Binding.CurrentGroupID = ReadInt32(in);
    r.Binding.CurrentIndexField = ReadDgnAnsiString(in);
    // The check needs every length, so it waits for the last field and reports the offset where
    // the record began. It must stay ahead of the move below, which is the first change to the
    // caller's record.
    CheckSheetGeometry(s, at);
    rec = std::move(r);
}

namespace {

// Turns an exception from Write into false and an error text. The bytes may then hold a part of
// the content, so callers must drop them.
bool BytesWritten(const std::function<void(QIODevice &)> &Write, QByteArray &bytes, QString &error)
{
    try {
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        Write(buf);
    } catch (const std::exception &e) {
        error = QString::fromStdString(e.what());
        return false;
    }
    return true;
}

} // namespace

bool ReadWholeFile(const QString &fileName, QByteArray &bytes, QString &error, TNamedFileRefusal *refusal,
                   qint64 maxBytes)
{
    return ReadNamedFile(fileName, maxBytes, bytes, error, refusal);
}

bool ReadFileHead(const QString &fileName, qint64 count, QByteArray &bytes, QString &error,
                  TNamedFileRefusal *refusal)
{
    // The limit passed on is that of the largest design file, 2147483647 bytes, not the smaller
    // page bound ReadWholeFile uses by default.
    return ReadNamedFileHead(fileName, count, kMaxDesignFileBytes, bytes, error, refusal);
}

bool SaveWholeFile(const QString &fileName, const std::function<void(QIODevice &)> &Write, QString &error)
{
    QByteArray bytes;
    if (!BytesWritten(Write, bytes, error))
        return false;
    // Unbuffered: a write the device refuses shows here, not in a flush at
    // commit that could go unnoticed and leave a short file in place.
    QSaveFile f(fileName);
    // The order matters: commit is reached only after the full length was taken. When any step
    // fails, the QSaveFile is destroyed uncommitted and discards its temporary file, and the old
    // file stays.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || f.write(bytes) != bytes.size() || !f.commit()) {
        error = f.errorString();
        return false;
    }
    return true;
}

bool SaveScratchFile(const QString &fileName, const std::function<void(QIODevice &)> &Write, QString &error)
{
    QByteArray bytes;
    if (!BytesWritten(Write, bytes, error))
        return false;
    // The scratch name lies in the target's own folder, because rename cannot move a file between
    // file systems.
    const QString part = fileName + QStringLiteral(".new");
    const QByteArray partName = QFile::encodeName(part);
    // Whatever lies at the scratch name is written only when it is a regular
    // file: a FIFO there would wait for a reader for good, a link would write
    // where it points, a device would take the bytes. The open never waits
    // and never follows a link; what was opened is checked, not the name.
    const int fd = ::open(partName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                          0600);
    if (fd < 0) {
        // errno is copied at once, since the calls that build the text may change it.
        const int why = errno;
        // These three mean something other than a file is in the way: ELOOP a link, ENXIO a FIFO
        // without a reader, EISDIR a folder.
        error = why == ELOOP || why == ENXIO || why == EISDIR ? NamedFileRefusalText(TNamedFileRefusal::NotAFile, 0)
                                                             : QString::fromLocal8Bit(std::strerror(why));
        return false;
    }
    struct stat st {};
    // A FIFO that already has a reader, or a device, can open without error and is caught here. It
    // is closed but not unlinked, since this function did not make it.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = NamedFileRefusalText(TNamedFileRefusal::NotAFile, 0);
        ::close(fd);
        return false;
    }
    qint64 done = 0;
    // write may take less than it was given: if 4096 of 10000 bytes go first, the next call starts
    // at 4096 with 5904 left.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so it is reported as a full disk; without leaving the
            // loop it would repeat for good. The text is made before close and unlink, which may
            // overwrite errno.
            error = QString::fromLocal8Bit(std::strerror(n < 0 ? errno : ENOSPC));
            ::close(fd);
            ::unlink(partName.constData());
            return false;
        }
        done += n;
    }
    // close can report a write error held back until then, so the scratch file is dropped and the
    // old file kept. The descriptor is not closed a second time.
    if (::close(fd) != 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(partName.constData());
        return false;
    }
    // rename(2) puts the new file in place of the old one in one step.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(fileName).constData()) != 0) {
        // Until the rename succeeds the old file is untouched, so a failure costs only the scratch
        // file.
        error = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(part);
        return false;
    }
    return true;
}
