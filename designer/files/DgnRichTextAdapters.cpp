// Record adapters of the rich label, the directory text and the MP3 track
// list. All three store the text kinds' record: the rich label its RTF caption
// as it is (in the record's ANSI form, which holds RTF unchanged since our RTF
// is plain ASCII), the other two their caption; the common text settings follow.
#include "DgnObjectList.h"

void RegisterRichTextRecordKinds(TDgnRecordRegistry &registry)
{
    for (TObjectType tag : {otRichLabel, otDF, otAutoCD})
        registry.Register(TextRecordAdapter(tag));
}
