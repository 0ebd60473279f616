#pragma once
// The page's sheet record: the product a page is laid out for, the names
// its outline shows, its orientation and its merge-data binding. The page
// takes and gives one; design files store it at the head of a page stream.
#include "XQSheetRecords.h"

#include <QString>
#include <cstdint>

// What binds a page to merge data, as its design file keeps it: the data
// mode ("DM_DATA" or the older "DM_ADDRESS"), the data file, which members
// (1 marked, 2 one group, else all), the group and the member order.
struct TXQDataBinding {
    QString CurrentDataMode;
    QString CurrentMDBFile;
    int CurrentSelectMode = 0;
    int CurrentGroupID = 0;
    QString CurrentIndexField;
    bool operator==(const TXQDataBinding &o) const
    {
        return CurrentDataMode == o.CurrentDataMode && CurrentMDBFile == o.CurrentMDBFile &&
               CurrentSelectMode == o.CurrentSelectMode && CurrentGroupID == o.CurrentGroupID &&
               CurrentIndexField == o.CurrentIndexField;
    }
    bool operator!=(const TXQDataBinding &o) const { return !(*this == o); }
};

struct TSheetRecord {
    QString CompName;
    QString TypeName;
    QString CodeName;
    TXQSheetInfo SheetInfo;
    uint8_t PrinterOrientation = 0; // 0 portrait, 1 landscape
    TXQDataBinding Binding;
};
