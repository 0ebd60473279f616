#pragma once
// Object records of the previous generation of design files, read into the
// records of the current one, so an older list is kept and written again as
// a current list. Its texts are all ANSI, its font size one byte, and its
// version (Old6RecordVer of the read context) decides which fields exist.
#include "DgnObjectRecords.h"

// Name, size as one byte, colour, style.
TFontRecord ReadOld6FontRecord(TByteReader &in);
// The common header: ObjectID and Lock from 143, Layer from 200.
TObjectHeader ReadOld6ObjectHeader(TByteReader &in, int Old6RecordVer);
// One record of the tag (already read) as the current record it stands for;
// a rich label's record becomes a label's. Throws StreamReadError or
// DesignFileError on damage and for tags this generation has no record of.
TObjectRecord ReadOld6Record(TByteReader &in, TObjectType tag, const TDgnReadContext &ctx);
