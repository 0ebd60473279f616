#pragma once
// Object lists and sheet records of the previous generation of design files.
// A list of that generation is read record by record under the dispatch its
// page calls for and written again as a current list (version 420), so the
// page, its layer files and every later read see current records only.
#include "DgnObjectList.h"

#include <functional>

// The two readers of such lists differ in how they take a few tags.
enum class TOld6Reader { Placing, Listing };

// What the page a list is read for says about its tags.
struct TOld6Page {
    bool Dgo = false;     // the page came from a ".dgo" file
    bool Resaved = false; // its current label has been saved again since
};

enum class TOld6Step {
    Record,     // a record of Kind follows
    GroupBlock, // a group block follows
    SkipBody,   // a record of Kind follows, read and thrown away
    SkipTag,    // the tag byte alone is passed over
    End,        // the list ends here
};
struct TOld6Action {
    TOld6Step Step = TOld6Step::SkipTag;
    TObjectType Kind = otNone;
    bool operator==(const TOld6Action &o) const { return Step == o.Step && Kind == o.Kind; }
};

// The kind a stored tag of a list not yet saved again stands for.
TObjectType MapOld6ObjectType(int tag, int Old6RecordVer);
// What a stored tag means to a reader on a page.
TOld6Action Old6Dispatch(int tag, TOld6Reader reader, TOld6Page page, int Old6RecordVer);

// Answers whether a list or file of a newer version than this program knows
// should be read all the same.
using TAskNewerVersion = std::function<bool()>;

// Reads one list of this generation from the position to end: its version
// word (into ctx.Old6RecordVer), then its records. Returns the same objects
// and groups as a current list; a list the question declined is an empty one.
// Throws StreamReadError (or DesignFileError) on damage.
QByteArray ConvertOld6ObjectList(TByteReader &in, qint64 end, TOld6Reader reader, TOld6Page page,
                                 TDgnReadContext &ctx, const TAskNewerVersion &askNewer);
QByteArray ConvertOld6ObjectList(const QByteArray &list, TOld6Reader reader, TOld6Page page, TDgnReadContext &ctx,
                                 const TAskNewerVersion &askNewer);

// The sheet record of this generation, into rec (fields the generation has
// no room for keep rec's values; LabelGubun "Labels" before 150).
void ReadOld6SheetInfo(TByteReader &in, TSheetRecord &rec, int Old6RecordVer);

// The parts of a previous-generation design file before its body.
struct TOld6FileHead {
    int Version = 0;  // the word at 48, or the value read there when below 100
    int Type = 1;     // 1: one list; 2 to 5: label blocks
    qint64 BodyAt = 0; // where the sheet record starts
};
// The version word and type of a file of this generation; throws when the
// file is shorter than its head.
TOld6FileHead ReadOld6FileHead(TByteReader &in);
