#pragma once
// Pieces shared by the readers: a reader over tables held in memory (the
// small files users bring are read whole when opened, so a damaged file is
// found before anything is listed), text decoding by code page, spreadsheet
// serial dates and the typing of spreadsheet columns.
#include "ForeignReader.h"

#include <QDateTime>

#include <algorithm>

struct TForeignTable {
    QString Name;
    std::vector<TForeignColumn> Columns;
    std::vector<QVariantList> Rows;
};

class TMemoryTableReader : public TForeignReader {
public:
    explicit TMemoryTableReader(std::vector<TForeignTable> tables) : FTables(std::move(tables)) {}
    QStringList Tables() override;
    std::vector<TForeignColumn> Columns(const QString &table) override;
    bool ReadRows(const QString &table, const std::function<bool(const QVariantList &)> &onRow) override;
    QString LastError() const override { return FLastError; }

private:
    const TForeignTable *Find(const QString &table);
    std::vector<TForeignTable> FTables;
    QString FLastError;
};

namespace foreign {

// What one file may unfold into before it is refused with the conversion
// message: small files can claim huge used areas (a cell at the far corner of
// a sheet, a cell spanning hundreds of columns, a memo file read from every
// row), and tables are held in memory while they are read.
struct TForeignBudget {
    static constexpr qint64 MaxColumns = 1024;            // columns of one table
    static constexpr qint64 MaxCells = 4'000'000;         // rows x columns, every table of the file together
    static constexpr qint64 MaxMemoBytes = 32ll << 20;    // memo text read from a memo file

    // Whether a table of this used area still fits beside the tables taken
    // so far (Take counts it in). A row costs a cell's worth even without
    // columns: a sheet can claim millions of empty rows.
    bool Fits(qint64 rows, qint64 columns) const
    {
        return rows >= 0 && columns >= 0 && columns <= MaxColumns &&
               rows <= (MaxCells - FCells) / std::max<qint64>(columns, 1);
    }
    bool Take(qint64 rows, qint64 columns)
    {
        if (!Fits(rows, columns))
            return false;
        FCells += rows * std::max<qint64>(columns, 1);
        return true;
    }
    // The same for a grid as the spreadsheet and text readers build it.
    bool TakeGrid(const std::vector<QVariantList> &grid);

private:
    qint64 FCells = 0;
};

// One factory per format; each returns null and sets *error when the file
// cannot be read.
std::unique_ptr<TForeignReader> OpenCsvFile(const QString &path, QString *error);
std::unique_ptr<TForeignReader> OpenHtmlFile(const QString &path, QString *error);
std::unique_ptr<TForeignReader> OpenXlsFile(const QString &path, QString *error);
std::unique_ptr<TForeignReader> OpenXlsxFile(const QString &path, QString *error);
std::unique_ptr<TForeignReader> OpenDbfFile(const QString &path, QString *error);
std::unique_ptr<TForeignReader> OpenParadoxFile(const QString &path, QString *error);
std::unique_ptr<TForeignReader> OpenAccessFile(const QString &path, QString *error);

// Text in a Windows or DOS code page; 949 goes through our own converter,
// other pages through the platform's codecs, unknown ones as Latin-1.
QString DecodeCodePage(const QByteArray &bytes, int codePage);
// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(const QByteArray &bytes);

// A spreadsheet serial day number (1900 or 1904 date system) as a date, or a
// date and time when it has a fraction of a day.
QVariant SerialToDateValue(double serial, bool date1904);

// A workbook's sheets as FreeXL hands them over, before anything is made of
// them: each sheet's claimed size and the cells that hold something, texts
// and dates as the UTF-8 text FreeXL writes (the kinds from Text on carry a
// text). A sheet can claim millions of empty cells; only these are kept.
enum class TXlsCellKind : quint8 { Empty, Integer, Double, Text, Date, DateTime, Time };
struct TXlsCell {
    quint32 Row = 0;
    quint16 Column = 0;
    TXlsCellKind Kind = TXlsCellKind::Empty;
    qint32 Integer = 0;
    double Double = 0;
    QByteArray Text;
};
struct TXlsSheet {
    QByteArray Name;
    quint32 Rows = 0;
    quint16 Columns = 0;
    std::vector<TXlsCell> Cells; // row by row, each within Rows x Columns, none empty
};
// The sheets of the workbook at path, each taken by onSheet as it is read;
// false when the file is no workbook FreeXL reads, is protected, or claims
// more than a file may unfold into (then *tooLarge, when given, is true: the
// sheets' claimed sizes are weighed before FreeXL opens the file). Only this
// touches FreeXL.
bool ReadXlsSheets(const QString &path, const std::function<void(TXlsSheet &&)> &onSheet,
                   bool *tooLarge = nullptr);
// What FreeXL would make room for opening the workbook at path, weighed
// against the budget before FreeXL reads anything: from the stream FreeXL
// reads, each sheet's DIMENSIONS records or, without one, the cells it
// holds. Unreadable when it is no compound document holding a workbook
// where FreeXL looks for one, or a record is cut.
enum class TXlsClaim { Fits, TooLarge, Unreadable };
TXlsClaim XlsClaimedCells(const QString &path);
// The table "name$" a sheet makes, its columns typed by its first rows.
TForeignTable XlsTable(TXlsSheet &&sheet);

// Builds a table from a grid whose first row holds the column names. Columns
// are typed by the first rows of data as the spreadsheet drivers do: all
// numbers, all dates or all booleans keep their type, anything else is text.
// Unnamed columns are called F1, F2, ...; trailing empty rows are dropped.
TForeignTable TableFromGrid(const QString &name, const std::vector<QVariantList> &grid, bool typed);

} // namespace foreign
