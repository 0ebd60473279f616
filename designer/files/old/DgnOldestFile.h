#pragma once
// Design files of the oldest generation: a fixed A4 sheet and a flat list of
// drawing records in tenths of a millimetre. The converter turns them into a
// sheet record and a current object list (version 420) whose records carry
// page positions and whose group blocks rebuild the file's groups; a
// polyline becomes a group of lines. Nothing of the generation is written.
#include "DgnObjectRecords.h"

// The identification text at the head of such files (exact case).
extern const char *const kOldestDesignHeader;

// A string: int32 length counting its NUL, the text, the NUL. A length
// below 1 is an empty string without bytes.
QString ReadOldString(TByteReader &in);
// Red, green, blue bytes.
TColor ReadOldColor(TByteReader &in);
// A 60-byte font record with the height in pixels; fresh is the font it
// starts from (a weight neither 400 nor 700 keeps fresh's bold bit).
TFontRecord ReadOldFontRecord(TByteReader &in, const TFontRecord &fresh = {});
// The point size a pixel height stands for.
int OldFontPointSize(int32_t height);
// The 39 symbology codes; a code outside them gives Code 128.
uint8_t OldSymbology(int32_t code);
TPenRecord ReadOldPenRecord(TByteReader &in);
// The brush colour follows the pen when hatched, so the pen comes first.
TBrushRecord ReadOldBrushRecord(TByteReader &in, const TPenRecord &pen);
// The sheet header at offset 37 into rec: A4, margins from the label grid.
void ReadOldSheetHeader(TByteReader &in, TSheetRecord &rec);

struct TOldestConversion {
    TSheetRecord Sheet;
    // The objects as a current list; their positions are page positions.
    QByteArray List;
    // Records converted, and whether reading stopped at a record it cannot
    // make, why.
    int Records = 0;
    bool Partial = false;
    QString Why;
};

// Converts a whole oldest file. A record that cannot be read whole (the
// file cut short or damaged) or a damaged sheet header throws
// StreamReadError; a record of a kind
// unknown here, or one this version cannot make, ends the reading with what
// was converted before it (Partial).
TOldestConversion ConvertOldestFile(TByteReader &in, const TSheetRecord &start);
