#pragma once
// The page's sheet record: the product a page is laid out for, the names
// its outline shows, its orientation and its merge-data binding. The page
// takes and gives one; design files store it at the head of a page stream.
#include "XQSheetRecords.h"

#include <QString>
#include <cstdint>

struct TSheetRecord {
    QString CompName;
    QString TypeName;
    QString CodeName;
    TXQSheetInfo SheetInfo;
    uint8_t PrinterOrientation = 0; // 0 portrait, 1 landscape
    QString CurrentDataMode;
    QString CurrentMDBFile;
    int32_t CurrentSelectMode = 0;
    int32_t CurrentGroupID = 0;
    QString CurrentIndexField;
};
