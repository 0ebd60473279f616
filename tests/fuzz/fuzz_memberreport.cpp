// fuzz-libs: mergedata designer barcode objects print foundation foreignreaders foreigndata platform
// The data-list report of a merge-data file from anywhere: the file is
// opened as the data manager opens one (or refused), its members read as the
// report page reads them, every member field a column, and the report laid
// out on a preview document. Whatever the values hold (any length, any
// letters, bars and line breaks), the build takes a step with every page, so
// that it can always be stopped; it breaks no more rows than its pages show
// and a few more; and each input stays within a time and memory budget. The
// build is stopped after a number of pages, as a user may stop it.
#include "DataConnection.h"
#include "ReportDraw.h"
#include "ReportMembers.h"
#include "TextRows.h"
#include "XQPDocument.h"

#include "fuzz_support.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::StartOffscreenApp<QGuiApplication>("fuzz_memberreport");
    if (size > (2u << 20))
        return 0;
    const fuzz::InputFile input(data, size, QStringLiteral("fuzz.mdb"));
    const fuzz::InputBudget budget(10000, 512);
    DataConnection connection(QStringLiteral("fuzz-report"));
    try {
        connection.OpenSqlite(input.Path(), DataConnection::TOpenMode::ReadOnly);
    } catch (const EDataError &) {
        return 0; // refused with a message, as the merge-data target checks
    }
    connection.SetStatementLimit(20'000'000);
    connection.SetStatementTimeLimit(2000);
    TReportMembers members;
    try {
        if (!members.Open(connection.Database(), kRangeAll, -1, QString(), QStringList()))
            return 0;
        const QStringList fields = members.Fields().mid(0, 6);
        if (!members.Open(connection.Database(), kRangeAll, -1, QString(), fields))
            return 0;
    } catch (const EDataError &) {
        return 0;
    }
    TXQPreviewInfo info;
    SetDefaultPreviewInfo(info);
    TReportColumns columns;
    for (const QString &field : members.Fields().mid(0, 6))
        columns.push_back(DefaultColumnInfo(field));
    // A column no member field names prints empty cells.
    columns.push_back(DefaultColumnInfo(QStringLiteral("없는 필드")));

    constexpr int kPages = 40;
    TXQPDocument doc;
    int lastPage = 1, steps = 0;
    const qint64 before = TextRowsBroken();
    const TReportRun run = DrawReport(doc, info, columns, members, false, [&](int page, int, int) {
        // A page without a step would be a page on which no click is read.
        if (page > lastPage + 1)
            std::abort();
        lastPage = page;
        ++steps;
        return page >= kPages;
    });
    const qint64 broken = TextRowsBroken() - before;
    if (run.pages != doc.NumPages() || run.rows > members.Count() || run.pages > kPages + 1)
        std::abort();
    // A page of the default settings shows fewer than a hundred rows of a
    // cell; every member that begins on a page may be tried there once more.
    const qint64 columnsShown = static_cast<qint64>(columns.size());
    if (broken > columnsShown * 100 * (2 * run.pages + run.rows + steps) + 4 * run.pages)
        std::abort();
    connection.Close();
    return 0;
}
