#pragma once
// Readers of foreign data files, one per file extension, behind one interface:
// list the tables, their columns, and the rows. Files are only ever read.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

// What a column holds, as the conversion into merge-data files needs to know.
// Decimal (BCD, Access numeric) values travel as their decimal text.
enum class TForeignFieldKind { Text, Memo, Integer, Float, Currency, DateTime, Boolean, Binary, Unknown, Decimal };

struct TForeignColumn {
    QString Name;
    TForeignFieldKind Kind = TForeignFieldKind::Text;
    int Size = 0;          // characters for text columns, 0 when not known
    QString SourceType;    // the type as the source names it ("Text", "NUMBER", "C", ...)
};

class TForeignReader {
public:
    virtual ~TForeignReader() = default;
    // Table names as the user sees them: a workbook sheet "name$", a CSV file
    // "name#csv", dBase and Paradox the file name up to its first dot, Access
    // its user tables.
    virtual QStringList Tables() = 0;
    virtual std::vector<TForeignColumn> Columns(const QString &table) = 0;
    // Calls onRow for each row, values in column order (null QVariant for an
    // empty cell, QString for text, qint64 or double for numbers, QDateTime or
    // QDate for dates, bool, QByteArray). Stops early when onRow returns false.
    // Returns false when the table is missing or the file is damaged.
    virtual bool ReadRows(const QString &table, const std::function<bool(const QVariantList &)> &onRow) = 0;
    // The last problem met, for the caller's message.
    virtual QString LastError() const = 0;
};

// The reader for the file's extension (mdb, accdb, xls, xlsx, csv, dbf, db,
// htm, html), or null with error set when the extension is unknown or the
// file cannot be read (encrypted, damaged). The readers run in the helper
// program; this is in the foreignreaders library, which only it links.
std::unique_ptr<TForeignReader> OpenForeignFile(const QString &path, QString *error = nullptr);

// The same reader, with the file read by the helper program (see
// UntrustedHelper.h): the list of tables and their columns come from one run
// of the helper, each ReadRows from another that streams the rows. A file the
// helper cannot read, or a helper that crashes, hangs or hits its limits,
// gives the conversion message.
struct TUntrustedLimits;
std::unique_ptr<TForeignReader> OpenForeignFileUntrusted(const QString &path, QString *error = nullptr);
std::unique_ptr<TForeignReader> OpenForeignFileUntrusted(const QString &path, QString *error,
                                                         const TUntrustedLimits &limits);

// A file beside dataFile with its base name and the extension ext, in any
// letter case; empty when there is none.
QString ForeignCompanionFile(const QString &dataFile, const QString &ext);
// A process that may not list folders while it reads (the helper, once
// confined) names the files it found beside the data file beforehand;
// companions are then looked for among these alone.
void KnowForeignCompanions(const QStringList &files);

// The message for every file that cannot be read or converted.
inline QString ForeignFormatErrorText()
{
    return QStringLiteral("원본파일에 암호가 걸려있거나 변환할 수 없는 형식입니다.");
}
// The message for a file whose tables claim more cells than a file may
// unfold into (TForeignBudget::MaxCells).
QString ForeignBudgetErrorText();
// What the user is told of a file that could not be opened, told the
// reason its reader gave: too large to convert, or else that it cannot be
// converted.
inline QString ForeignOpenFailureText(const QString &readerError)
{
    return readerError == ForeignBudgetErrorText() ? readerError : ForeignFormatErrorText();
}
