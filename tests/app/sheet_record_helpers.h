#pragma once
// The A4 sheet of 3 x 7 address labels the window tests lay onto a page, as
// the sheet dialog hands a product over.
#include "DgnPrimitives.h"
#include "MainDocument.h"
#include "XQDesignDocument.h"
#include "XQDesigner.h"
#include "label_sheet_helpers.h"
#include "test_support.h"

#include <QFile>

using labeltest::A4Labels3x7;

// A design bound to merge data on that sheet, as the writer stores one (the
// page count 1000, one object list up to the index), with n shapes; its
// data file lies nowhere. The file's bytes, empty when it was not written.
inline QByteArray BoundDesignBytes(const QString &file, int n)
{
    TXQDesignDocument doc;
    TXQDesigner *page = doc.CreateXQDesigner(0, kCurrentDgnRecordVer);
    page->PutSheet(A4Labels3x7(), 1);
    page->BindData({QStringLiteral("DM_DATA"), QStringLiteral("/없는 곳/주소록.mdb"), 0, 0, {}});
    page->CreateToDesigner = true;
    for (int i = 0; i < n; ++i)
        page->CreateObject(i % 2 ? otRect : otEllipse)->SetObjectBounds(page->Sheet().LeftMM() + i, 10, 8, 5);
    return doc.SaveToLumitraFile(file) ? testsupport::ReadAll(file) : QByteArray();
}
