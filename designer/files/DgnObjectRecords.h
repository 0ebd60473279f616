#pragma once
// Object records as plain values: the one-byte kind tag, the 74-byte common
// header and the kind's body. Each kind's body has one codec (bytes to value
// and back), found by tag; they know nothing of design objects, so records of
// every kind can be read, checked and written back whether or not its object
// class exists.
#include "DgnPrimitives.h"
#include "XQDObjectTypes.h"

#include <QByteArray>
#include <QVector>
#include <array>
#include <functional>
#include <optional>
#include <variant>

struct TObjectHeader {
    long double Left = 0; // relative to the label outline
    long double Top = 0;
    long double Width = 0;
    long double Height = 0;
    TBrushRecord Brush;
    TPenRecord Pen;
    bool MatchBrushColor = false;
    int32_t GroupID = 0;
    int32_t ObjectID = 0;
    bool Lock = false;
    int32_t Layer = 0;
};
constexpr int kObjectHeaderSize = 74;

// The settings the text kinds share, in file order.
struct TTextSettings {
    bool AutoSize = false;
    bool WordWrap = false;
    uint8_t Alignment = 0; // left 0, right 1, centre 2
    bool Transparent = true;
    TColor Color = 0xFFFFFF;
    uint8_t Layout = 0; // top 0, centre 1, bottom 2
};

// Tags 0, 6, 19, 20, 22, 23. Text is the caption, or the field name of tag 6.
struct TTextBody {
    QString Text;
    TTextSettings Settings;
    uint8_t WordWrapGubun = 0;
    int32_t WordWrapBase = 0;
    long double RowDist = 0;
    TFontRecord Font;
    // Absent in records written before the byte existed; the object keeps its own.
    std::optional<uint8_t> XQFontStyle;
};

// Tag 11: serial text; the caption is rebuilt from TokenStr on reading.
struct TFxLabelBody {
    TTextSettings Settings;
    uint8_t WordWrapGubun = 0;
    int32_t WordWrapBase = 0;
    long double RowDist = 0;
    TFontRecord Font;
    QString TokenStr;
    int32_t StartNo = 1;
    int32_t EndNo = 1;
    int32_t StepNo = 1;
    int32_t NumberWidth = 0;
    bool PaddingZero = false;
    std::optional<uint8_t> XQFontStyle;
};

// Tag 10.
struct TWordArtBody {
    uint8_t WordartType = 0; // line 0, arc 1
    QString Caption;
    TTextSettings Settings;
    TFontRecord Font;
    int32_t Angle = 0;
    int32_t RotateAngle = 0;
    uint8_t ArcDirection = 0; // clockwise 0, counter-clockwise 1
    bool ShowGuide = false;
    bool ShowShadow = false;
    TColor ShadowColor = 0;
    int32_t ShadowAngle = 0;
    long double ShadowDistance = 0;
    bool Shadow3D = false;
    TColor Shadow3DColor = 0;
    int32_t Total3DStep = 0;
    std::optional<uint8_t> XQFontStyle;
};

// Tag 21.
struct TCustomWordBody {
    uint8_t CustomWordType = 0;
    QString Caption;
    TTextSettings Settings;
    TFontRecord Font;
    int32_t Angle = 0;
    int32_t RotateAngle = 0;
    uint8_t CWArcDirection = 0;
    bool ShowGuide = false;
    std::optional<uint8_t> XQFontStyle;
};

// Tag 2 (lines and arrows).
struct TLineBody {
    uint8_t LineDirection = 0; // ldLTRB .. ldNone
    uint8_t StartArrowStyle = 0;
    long double StartArrowSize = 0;
    uint8_t EndArrowStyle = 0;
    long double EndArrowSize = 0;
};

// Tag 4 (rectangles and rounded rectangles).
struct TRectBody {
    long double RoundWidth = 0;
    long double RoundHeight = 0;
};

// Tag 18.
struct TCDDiscBody {
    long double CDLeft = 0, CDTop = 0, CDHeight = 0, CDWidth = 0, CDRWidth = 0, CDRHeight = 0, HoleSize = 0;
    uint8_t CDStyle = 0;
};

// Tag 14.
struct TGradRectBody {
    TColor StartColor = 0;
    TColor EndColor = 0;
    uint8_t Direction = 0;
    int32_t Precision = 0;
    bool ShowFrame = false;
};

// One row or column of a table.
struct TTableLineRecord {
    bool Fixed = false;
    long double Size = 0;
    bool Transparent = true;
    TColor Color = 0xFFFFFF;
};
constexpr int kTableLineRecordSize = 16;

// Tag 15: the rows, top to bottom, then the columns, left to right.
struct TTableBody {
    QVector<TTableLineRecord> Rows;
    QVector<TTableLineRecord> Cols;
};

enum TPictureKind : uint8_t { pkNone, pkBitmap, pkIcon, pkMetafile, pkJpeg, pkGif, pkPng };

// Tags 9 and 24. The picture's bytes are kept as stored (a whole BMP or ICO
// file for kinds 1 and 2, the block's bytes for 3 to 6), so an unedited
// picture is written back unchanged.
struct TPictureBody {
    uint8_t Kind = pkNone;
    int32_t ImageAlign = 0;
    bool isClipArt = false;
    std::optional<bool> isCClipArt; // present only in some older page files
    QByteArray Data;
    std::array<uint8_t, 5> JpegSettings{}; // pixel format, scale, grayscale, performance, progressive
};

// Tag 7.
struct TBarcodeBody {
    uint8_t DataGubun = 0; // fixed 0, field 1, serial 2
    QString DataField;
    uint8_t bcType = 0;
    QString bcBarCode;
    bool bcDispBarCode = true;
    bool bcTransparent = false;
    TColor bcBackgroundColor = 0xFFFFFF;
    TColor bcLinesColor = 0;
    TFontRecord bcFont;
    long double StartNo = 0, EndNo = 0, StepNo = 0;
    QString PrefixStr;
    QString SuffixStr;
    int32_t NumberWidth = 0;
    bool PaddingZero = false;
    int32_t bcAngle = 0;
    bool bcStartStopLines = false;
};

// Tag 8.
struct TZipBarcodeBody {
    uint8_t DataGubun = 0;
    QString DataField;
    QString ZipCode;
    bool Transparent = false;
    TColor BackColor = 0xFFFFFF;
    TColor BarColor = 0;
};

// Tag 16.
struct T2DBarcodeBody {
    uint8_t DataGubun = 0;
    QString DataField;
    QString bcType; // "bcQRCode" or "bcDataMatrix"
    QString bcBarCode;
    bool bcTransparent = false;
    TColor bcBackgroundColor = 0xFFFFFF;
    TColor bcLinesColor = 0;
    int32_t bcAngle = 0; // rotation choice 0..3
    int32_t bcActivePage = 0;
    int32_t bcActiveKind = 0;
    std::array<int32_t, 12> marrRecCbIndex{};
    bool mbFieldChk = false;
};

// Memo and ellipse records carry the header alone.
struct TNoBody {};

using TRecordBody = std::variant<TNoBody, TTextBody, TFxLabelBody, TWordArtBody, TCustomWordBody, TLineBody, TRectBody,
                                 TCDDiscBody, TGradRectBody, TTableBody, TPictureBody, TBarcodeBody, TZipBarcodeBody,
                                 T2DBarcodeBody>;

struct TObjectRecord {
    TObjectType Tag = otNone;
    TObjectHeader Header;
    TRecordBody Body;
};

// True for the tags that have a record (the kind table of the format).
bool HasRecordCodec(int tag);
// The name of a kind for messages.
QString RecordKindName(int tag);

void WriteObjectHeader(QIODevice &out, const TObjectHeader &h);
TObjectHeader ReadObjectHeader(TByteReader &in);
// The header as older generations store it: ObjectID and Lock, and Layer,
// only when present.
TObjectHeader ReadObjectHeaderFields(TByteReader &in, bool withIdAndLock, bool withLayer);

// How a generation stores the texts and fonts inside its records.
struct TRecordTextCodec {
    std::function<QString(TByteReader &)> String;
    TFontRecord (*Font)(TByteReader &) = nullptr;
};
// The bodies whose layout only the text and font encodings tell apart; the
// font style byte after them is the caller's.
TWordArtBody ReadWordArtFields(TByteReader &in, const TRecordTextCodec &codec);
TCustomWordBody ReadCustomWordFields(TByteReader &in, const TRecordTextCodec &codec);
// A barcode body up to its font; the serial fields follow when asked.
TBarcodeBody ReadBarcodeFields(TByteReader &in, TFontRecord (*font)(TByteReader &), bool withSerial);

// Header and body, without the tag. The body must be the tag's alternative.
void WriteObjectRecord(QIODevice &out, const TObjectRecord &r, const TDgnWriteContext &ctx);
// Header and body of a record whose tag was read already; a tag without a
// record is refused.
TObjectRecord ReadObjectRecord(TByteReader &in, TObjectType tag, const TDgnReadContext &ctx);

// AutoSize as the object takes it: labels, rich labels and vertical labels
// never size themselves after reading, whatever was stored.
bool AutoSizeOnReading(TObjectType tag, bool stored);

// The body alone, of a tag that has a record (older readers share these).
TRecordBody ReadRecordBody(TByteReader &in, TObjectType tag, const TDgnReadContext &ctx);
// A whole BMP or ICO file as a picture record holds it, its length taken from
// its own header and checked against the bytes left.
QByteArray ReadWholeBmpFile(TByteReader &in);
QByteArray ReadWholeIcoFile(TByteReader &in);
// AutoSize, WordWrap, Alignment, Transparent, Color and Layout in file order.
TTextSettings ReadTextSettingsRecord(TByteReader &in);
