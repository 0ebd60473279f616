#pragma once
// The print-range dialog ("인쇄범위설정") answered as the user does, for a
// modal runner's dialog hook: the choice, then 확인; the dialog's result.
#include "UPrintRange.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace testsupport {

// By data, every record.
inline int PrintEveryRecord(TfrmPrintRange &range)
{
    range.rbData->click();
    range.cbAllData->click();
    range.Button1->click();
    return range.result();
}

// The first labels of the sheet, by label count.
inline int PrintLabels(TfrmPrintRange &range, int labels)
{
    range.seLabels->setValue(labels);
    range.Button1->click();
    return range.result();
}

} // namespace testsupport
