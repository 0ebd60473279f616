#pragma once
// The encodings every design-file structure is built from: strings in the
// two length-prefixed forms, the font, brush and pen records, and the
// versions a read or write follows. Little-endian, 80-bit extended lengths,
// code page 949 text. Nothing here opens files or touches a page.
#include "BinaryStream.h"
#include "Colors.h"
#include "NamedFileRead.h"
#include "XQPageSheetRecord.h"

#include <QIODevice>
#include <QString>
#include <cstdint>
#include <functional>
#include <stdexcept>

// The record version every writer of the current format writes.
constexpr int kCurrentDgnRecordVer = 420;

// A record whose bytes are present but make no sense (a negative count, an
// ordinal outside its table, a header that lies about its size). Offset is
// the stream position at which the bad value starts.
class DesignFileError : public StreamReadError {
public:
    DesignFileError(const QString &what, qint64 offset)
        : StreamReadError(what.toStdString() + " at offset " + std::to_string(offset))
        , FOffset(offset)
    {
    }
    qint64 Offset() const { return FOffset; }

private:
    qint64 FOffset;
};

// What a reader follows: the record version the stream declares, the
// version of the older file a page came from, the kind of that file, and
// where the object list ends. One travels with each read; none is global.
struct TDgnReadContext {
    int DgnRecordVer = kCurrentDgnRecordVer;
    int OrgRecordVer = 0;
    int Old6RecordVer = 0;
    TDesignFileType DesignFileType = dftDGF;
    // True when an object list is read straight from a container file, whose
    // last 260 bytes are its position index.
    bool FromContainer = false;
    // The documents folder the missing-picture fallback looks in; empty for
    // the user's own.
    QString DocumentsDir;
};

// What a writer follows.
struct TDgnWriteContext {
    int DgnRecordVer = kCurrentDgnRecordVer;
    TDesignFileType DesignFileType = dftDGF;
    bool IsClipSave = false;
};

// The version a page's writes follow after its file version word is set: a
// non-zero word becomes the record version, 0 means the current one.
struct TDgnFileVersion {
    int CurrentDgnFileVer = 0;
    int DgnRecordVer = kCurrentDgnRecordVer;
    bool FbOld300Ver = false;
    void SetCurrentDgnFileVer(int v);
};

void WriteDgnAnsiString(QIODevice &out, const QString &s);
QString ReadDgnAnsiString(TByteReader &in);
void WriteUtf16String(QIODevice &out, const QString &s);
QString ReadUtf16String(TByteReader &in);
// ANSI up to version 410, UTF-16 above.
QString ReadVersionedString(TByteReader &in, const TDgnReadContext &ctx);

// A uint8 that must be an ordinal below count, or a damaged record.
uint8_t ReadOrdinal(TByteReader &in, int count, const char *what);
// An extended length in millimetres; one that is not a number or lies
// beyond any sheet (a kilometre) is a damaged record.
long double ReadLength(TByteReader &in);
// A uint8 read as a Boolean: any non-zero byte is True, as the files mean it.
bool ReadBool(TByteReader &in);
void WriteBool(QIODevice &out, bool v);
void WriteColor(QIODevice &out, TColor c);
TColor ReadColor(TByteReader &in);
// An int32 count that must lie in 0..max and be met by the bytes left at
// bytesEach a piece.
int32_t ReadCount(TByteReader &in, int32_t max, qint64 bytesEach, const char *what);
// The labels of a sheet's grid one way, across or down: every generation of
// design file holds it to this, since a page loops over its labels when it
// is shown, printed and saved.
inline constexpr int32_t kMaxLabelsOneWay = 1000;
int32_t ReadLabelCount(TByteReader &in, const char *what);

struct TFontRecord {
    QString Name;
    int32_t Size = 10;
    TColor Color = 0;
    uint8_t Style = 0; // 1 bold, 2 italic, 4 underline, 8 strike-out
    bool operator==(const TFontRecord &o) const
    {
        return Name == o.Name && Size == o.Size && Color == o.Color && Style == o.Style;
    }
};
struct TBrushRecord {
    TColor Color = 0xFFFFFF;
    uint8_t Style = 0; // solid 0, clear 1, hatches 2..7
    bool operator==(const TBrushRecord &o) const { return Color == o.Color && Style == o.Style; }
};
struct TPenRecord {
    TColor Color = 0;
    uint8_t Style = 0; // solid 0 .. alternate 8
    long double Width = 0.2L;
    bool operator==(const TPenRecord &o) const { return Color == o.Color && Style == o.Style && Width == o.Width; }
};

void WriteFontRecord(QIODevice &out, const TFontRecord &f, const TDgnWriteContext &ctx);
TFontRecord ReadFontRecord(TByteReader &in);
void WriteBrushRecord(QIODevice &out, const TBrushRecord &b);
TBrushRecord ReadBrushRecord(TByteReader &in);
void WritePenRecord(QIODevice &out, const TPenRecord &p);
TPenRecord ReadPenRecord(TByteReader &in);

// The product code as the record stores it: a code that names the old maker
// loses its first 8 characters and the blanks around the rest.
QString StoredProductCode(const QString &codeName);

// What a sheet product can be, the one rule every design read (of every
// generation), the writer and the sheet dialog hold a product to. A page is
// laid out, drawn and its thumbnails sized from these lengths, so a product
// whose labels do not fit on its sheet, or a sheet of no size, would make
// pictures and work out of all proportion to what is shown.
// - every length of the product lies within kMaxSheetLength either way, and
//   the sheet's own sides are not negative;
// - a product with labels (a grid of labels across and down, or mixed
//   labels) has a sheet of kMinSheetLength to kMaxSheetLength each way;
// - a grid's margins and gaps are not short by more than kSheetEdgeSlack
//   (the rounding real products carry) and its labels have a size, so that
//   margins, labels and gaps lie on the sheet;
// - a mixed label whose items are numbers has no negative size and lies on
//   the sheet within kSheetEdgeSlack (one whose items are not numbers is
//   never laid out).
inline constexpr long double kMinSheetLength = 10;
inline constexpr long double kMaxSheetLength = 2000;
inline constexpr long double kSheetEdgeSlack = 0.5;
// Empty when the product holds to the rule; else what breaks it, for the log.
QString SheetGeometryFault(const TXQSheetInfo &s);
// Refuses a product that breaks the rule with the design-file error whose
// text tells the user so; offset is where the record began.
void CheckSheetGeometry(const TXQSheetInfo &s, qint64 offset);

// UsedDB: the page is bound to merge data; unbound pages store no data file.
// A product that breaks the sheet rule is not written (a DesignFileError).
void WriteSheetInfo(QIODevice &out, const TSheetRecord &r, bool UsedDB, const TDgnWriteContext &ctx);
// Fields not in the file keep the values rec holds (the mixed-label block
// below version 301). LabelName becomes the product code; a picture path
// whose file is missing is looked up in the documents folder. Row and column
// counts outside 0..1000, unknown styles and a product that breaks the sheet
// rule refuse the record.
void ReadSheetInfo(TByteReader &in, TSheetRecord &rec, const TDgnReadContext &ctx);

// The largest file a design or layer reader takes: the container's index
// gives every page's offset and length as a 32-bit integer, and every block
// inside a page counts its bytes in one.
inline constexpr qint64 kMaxDesignFileBytes = INT32_MAX;
// The largest page a design file holds: a container's page stream, a page
// file or an older generation's file after its head, a label's layer. A
// page is its sheet record and its objects' records: a record is a few
// hundred bytes, so even thousands of objects stay within a few MB, save for
// pictures, which keep their file's bytes; the program takes a picture file
// of at most 256 MB (TXQPicture::kMaxFileBytes). A page of one picture that
// large and 16 MB of records besides is the largest the program writes.
inline constexpr qint64 kMaxDesignPageBytes = (256LL + 16) * 1024 * 1024;
// A file of one page: a page file or an older generation's file (a page
// after a head of a few tens of bytes), a layer or a clip file.
inline constexpr qint64 kMaxPageFileBytes = kMaxDesignPageBytes + 64 * 1024;
// The writing program's version text in a container: four numbers and dots
// as the writer stores them, a few tens of bytes; 1 KB leaves room for any.
inline constexpr qint64 kMaxProgramVersionBytes = 1024;

// A file of one page by name (a page file, a layer, a clip file), under the
// one rule of ReadNamedFile: a FIFO or a device named like a design is
// refused, never waited on or read without end, and a file past a page's
// bound is refused before it is read.
bool ReadWholeFile(const QString &fileName, QByteArray &bytes, QString &error,
                   TNamedFileRefusal *refusal = nullptr, qint64 maxBytes = kMaxPageFileBytes);
// Its head under the same rule: what the head says can refuse a file before
// it is read whole.
bool ReadFileHead(const QString &fileName, qint64 count, QByteArray &bytes, QString &error,
                  TNamedFileRefusal *refusal = nullptr);

// Bytes made in memory by Write, written in one piece as the new content of
// a file: all or nothing, the file already there unchanged on any failure
// (Write throwing, a full or refusing device). On failure error says why.
bool SaveWholeFile(const QString &fileName, const std::function<void(QIODevice &)> &Write, QString &error);
// The same for scratch files of this run (the page's layer files): replaced
// whole through a rename, but not forced to the disk, which a file that
// dies with the run does not need and which would dominate every save.
bool SaveScratchFile(const QString &fileName, const std::function<void(QIODevice &)> &Write, QString &error);
