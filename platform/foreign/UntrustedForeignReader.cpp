// The parent's side of reading a foreign file through the helper program.
#include "ForeignReader.h"
#include "ForeignWire.h"
#include "UntrustedHelper.h"

#include <algorithm>

namespace {

// Runs the helper and hands each frame it answers to onFrame (tag, payload);
// onFrame returning false stops the helper. Broken: a frame that cannot be one.
struct FramedRun {
    TUntrustedRun Run;
    // Set only for the framing, size and byte budget checks in RunFramed. When onFrame refuses a
    // frame this stays false, so callers keep a flag of their own.
    bool Broken = false;
};

// The budget belongs to the caller and is shared: bytes are counted here, while onFrame counts
// tables or cells into the same object. It must be new for each run, since its totals only grow.
FramedRun RunFramed(const QStringList &args, const TUntrustedLimits &limits, foreign::wire::TWireBudget &budget,
                    const std::function<bool(char, const QByteArray &)> &onFrame)
{
    FramedRun result;
    TUntrustedFrames frames;
    result.Run = RunUntrustedHelper(
        args, {},
        [&](const QByteArray &chunk) {
            frames.Feed(chunk);
            QByteArray payload;
            // One chunk may complete several frames or none, so frames are drained until Next has
            // no more.
            while (frames.Next(payload)) {
                // A table is names and a few numbers: a frame larger than
                // its longest names allow is refused before it is read.
                if (payload.isEmpty() || !budget.TakeBytes(payload.size())
                    || (payload[0] != foreign::wire::RowTag && payload.size() > foreign::wire::kMaxTableFrameBytes)) {
                    result.Broken = true;
                    return false;
                }
                if (!onFrame(payload[0], payload))
                    return false;
            }
            result.Broken = frames.Broken();
            return !result.Broken;
        },
        limits);
    return result;
}

// Keeps only the table names and columns learned at opening. Each ReadRows starts the helper again
// on the same path, so no rows are held here.
class TUntrustedForeignReader : public TForeignReader {
public:
    TUntrustedForeignReader(QString path, std::vector<TForeignTable> tables, const TUntrustedLimits &limits)
        : FPath(std::move(path)), FTables(std::move(tables)), FLimits(limits)
    {
    }

    QStringList Tables() override
    {
        QStringList names;
        for (const TForeignTable &t : FTables)
            names << t.Name;
        return names;
    }

    std::vector<TForeignColumn> Columns(const QString &table) override
    {
        const TForeignTable *t = Find(table);
        return t ? t->Columns : std::vector<TForeignColumn>{};
    }

    // Rows reach onRow as they arrive, before the end of the run is known. A false result can
    // therefore follow rows already delivered, and the caller must be ready to discard them.
    bool ReadRows(const QString &table, const std::function<bool(const QVariantList &)> &onRow) override
    {
        const TForeignTable *t = Find(table);
        if (!t)
            return false;
        const qsizetype columns = static_cast<qsizetype>(t->Columns.size());
        bool ended = false, broken = false, stopped = false;
        foreign::wire::TWireBudget budget;
        const FramedRun framed = RunFramed(
            {QStringLiteral("rows"), FPath, table}, FLimits, budget, [&](char tag, const QByteArray &payload) {
                QVariantList row;
                // A row after the end frame, one that does not decode and one over the cell budget
                // all fall through to the code below, where a tag other than EndTag marks the run
                // broken. An empty row costs one cell, so endless empty rows run out of budget
                // too.
                if (tag == foreign::wire::RowTag && !ended && foreign::wire::DecodeRow(payload, columns, row) &&
                    budget.TakeCells(std::max<qsizetype>(row.size(), 1))) {
                    stopped = !onRow(row);
                    return !stopped;
                }
                ended = tag == foreign::wire::EndTag;
                broken = !ended;
                return ended;
            });
        const TUntrustedRun &run = framed.Run;
        broken = broken || framed.Broken;
        // Tested before the failure check: a run cut short by onRow has no end frame and would
        // otherwise be reported as an error although the caller simply had enough.
        if (stopped)
            return true;
        // A clean exit is not enough. Without the end frame a table cut off halfway would pass as
        // complete.
        if (!run.Clean || !ended || broken) {
            FLastError = ForeignFormatErrorText();
            qWarning("reading %s failed: %s", qPrintable(FPath), qPrintable(run.Why));
            return false;
        }
        return true;
    }

    QString LastError() const override { return FLastError; }

private:
    // Ignores letter case and returns the first match. The pointer goes into FTables, which does
    // not change after construction. A miss sets FLastError, so callers only need to return.
    const TForeignTable *Find(const QString &table)
    {
        for (const TForeignTable &t : FTables)
            if (t.Name.compare(table, Qt::CaseInsensitive) == 0)
                return &t;
        FLastError = QStringLiteral("'%1' 테이블이 없습니다.").arg(table);
        return nullptr;
    }

    QString FPath;
    // Filled by DecodeTable, which sets names and columns; Rows stays empty.
    std::vector<TForeignTable> FTables;
    TUntrustedLimits FLimits;
    QString FLastError;
};

} // namespace

std::unique_ptr<TForeignReader> OpenForeignFileUntrusted(const QString &path, QString *error)
{
    return OpenForeignFileUntrusted(path, error, TUntrustedLimits());
}

// Lists the tables in one helper run and returns a reader only if the run was clean, sent its end
// frame and had no bad frame. Tables gathered before a failure are dropped with the null result.
// On success *error is emptied.
std::unique_ptr<TForeignReader> OpenForeignFileUntrusted(const QString &path, QString *error,
                                                         const TUntrustedLimits &limits)
{
    std::vector<TForeignTable> tables;
    QString readerError;
    bool ended = false, broken = false;
    foreign::wire::TWireBudget budget;
    const FramedRun framed =
        RunFramed({QStringLiteral("tables"), path}, limits, budget, [&](char tag, const QByteArray &payload) {
            TForeignTable table;
            // A table that fails to decode, exceeds the budget or follows the end frame matches
            // none of the branches below and so ends in broken. An error frame does not stop the
            // run, which lets the helper finish and give its exit code.
            if (tag == foreign::wire::TableTag && !ended && foreign::wire::DecodeTable(payload, table) &&
                budget.TakeTable(table))
                tables.push_back(std::move(table));
            else if (tag == foreign::wire::ErrorTag)
                readerError = foreign::wire::DecodeText(payload);
            else if (tag == foreign::wire::EndTag)
                ended = true;
            else
                broken = true;
            return !broken;
        });
    const TUntrustedRun &run = framed.Run;
    broken = broken || framed.Broken;
    if (run.Clean && ended && !broken) {
        if (error)
            error->clear();
        return std::make_unique<TUntrustedForeignReader>(path, std::move(tables), limits);
    }
    if (!run.Clean)
        qWarning("reading %s failed: %s", qPrintable(path), qPrintable(run.Why));
    // The helper's reason is told only where it is one a reader gives: the
    // helper's answers are read as any bytes from outside.
    const QStringList reasons{ForeignFormatErrorText(), ForeignBudgetErrorText(),
                              QStringLiteral("'%1' 파일이 없습니다.").arg(path)};
    // The helper's text must equal one of the three reasons exactly, and the missing-file one
    // contains the path asked for. Any other text, exit code or failed start gives the general
    // format message.
    if (error)
        *error = run.Started && run.ExitCode == 2 && reasons.contains(readerError) ? readerError
                                                                                   : ForeignFormatErrorText();
    return nullptr;
}
