#pragma once
// Export of the member grid: the grid's visible columns in its order, the
// members of its model in their current order, written to an xlsx workbook
// (libxlsxwriter) or a CSV file. Both writers build the file beside the
// target and give it the target's name only once it is complete, so a failed
// export leaves no half file and an existing file untouched.
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

class QTableView;
class TLazyLibrary;
class TMemberModel;

struct TExportColumn {
    QString Field;
    QString Title;
    int Alignment = 0;   // 0 left, 1 right, 2 centre
    QString AccessType;  // "VARCHAR", "LONG", "LOGICAL", ...
};

// The grid's shown columns in the order the user sees them; hidden columns
// (the two keys) are left out. Types come from the member table of db.
QVector<TExportColumn> GridExportColumns(const QTableView &grid, const TMemberModel &model, const QSqlDatabase &db);

// One step per cell written: (done, total) with total = columns × members.
using TExportProgress = std::function<void(int done, int total)>;

// A value as the export writes it: booleans "True"/"False", numbers in the
// fixed formats of the conversion, dates and texts as stored, null empty.
QString ExportValueText(const QVariant &value, const QString &accessType);
// One CSV field: text columns between double quotes with quotes doubled,
// other columns as they are.
QString CsvField(const QString &text, bool quoted);

// UTF-8 with a byte-order mark, lines ended by CR LF: the titles quoted, then
// one line per member.
bool WriteGridCsv(const QString &path, const TMemberModel &model, const QVector<TExportColumn> &columns,
                  QString *error = nullptr);

// A sheet name a workbook accepts: at most 31 characters, none of []:*?/\,
// not empty, not beginning or ending with an apostrophe.
QString ExcelSheetName(const QString &name);
// The column width for the longest text of a column (wide characters count
// double), kept within the workbook's limits.
double ExcelColumnWidth(const QStringList &texts);

// The most characters one workbook cell holds.
constexpr int ExcelCellMaxChars = 32767;

// One worksheet named sheetName: row 1 the titles, then one row per member,
// every cell a text cell; data cells black, size 12, aligned as the grid.
// A value longer than a cell holds is cut to ExcelCellMaxChars; *notice
// then tells the user so once, naming the first such member and column.
bool WriteGridXlsx(const QString &path, const QString &sheetName, const TMemberModel &model,
                   const QVector<TExportColumn> &columns, const TExportProgress &progress = {},
                   QString *error = nullptr, QString *notice = nullptr);
// The same with libxlsxwriter taken from the given library instead of the
// program's own: the export fails as for an unwritable file when it cannot
// be loaded.
bool WriteGridXlsx(TLazyLibrary &xlsxwriter, const QString &path, const QString &sheetName, const TMemberModel &model,
                   const QVector<TExportColumn> &columns, const TExportProgress &progress = {},
                   QString *error = nullptr, QString *notice = nullptr);
