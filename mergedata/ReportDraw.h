#pragma once
// The data-list report laid out on a preview document: a heading band of
// column titles on every page, one row per member with word-wrapped cells,
// header and footer drawn by the document itself. No window is needed; the
// preview window and its print command show and print the document.
#include "ReportTemplate.h"

#include <functional>

class TXQPDocument;

// The members the report walks, in order, read as text by field name.
class IReportRows {
public:
    virtual ~IReportRows() = default;
    virtual int Count() const = 0;
    virtual bool HasField(const QString &field) const = 0;
    virtual QString Value(int row, const QString &field) const = 0;
};

struct TReportRun {
    int rows = 0;    // member rows drawn, a member stopped part way counted
    int pages = 0;
    bool aborted = false;
    long double lastRowHeight = 0; // height of the last row built
};

// Called after each member with (current page, members drawn, total), and
// after each page that a member running over pages fills, with that member
// counted: a report takes a step at least every page, however long a value.
// True stops; the pages built so far stay.
using TReportStep = std::function<bool(int page, int recNo, int total)>;

// The page setup of the document from the settings.
void ApplyReportPageSetup(TXQPDocument &doc, const TXQPreviewInfo &info);

// Lays the report out. isSinglePage stops where the first page is full. The
// settings are not changed: the last row's height comes back in the result.
TReportRun DrawReport(TXQPDocument &doc, const TXQPreviewInfo &info, const TReportColumns &columns, const IReportRows &rows,
                      bool isSinglePage, const TReportStep &step = {});
