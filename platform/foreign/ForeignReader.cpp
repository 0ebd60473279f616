/*
 * Gives the readers of foreign files their shared parts. Some functions find a file lying beside
 * the data file, from a list named beforehand or else from the folder. The memory reader answers
 * table, column and row queries from tables it already holds. The rest turns raw cells into such
 * tables: bytes are decoded by code page, serial numbers become dates, and TableFromGrid takes a
 * grid's first row as names and derives column kinds from the rows under it.
 */
#include "ForeignReader.h"
#include "ForeignTables.h"

#include "CodePage949.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <cmath>

namespace {

QStringList &KnownCompanions()
{
    static QStringList known;
    return known;
}

} // namespace

void KnowForeignCompanions(const QStringList &files) { KnownCompanions() = files; }

QString ForeignBudgetErrorText()
{
    static_assert(foreign::TForeignBudget::MaxCells % 10000 == 0, "told in units of ten thousand cells");
    return QStringLiteral("원본파일의 표 크기가 %1만 칸을 넘어 변환할 수 없습니다.")
        .arg(foreign::TForeignBudget::MaxCells / 10000);
}

QString ForeignCompanionFile(const QString &dataFile, const QString &ext)
{
    const QFileInfo info(dataFile);
    // completeBaseName stops at the last dot, so for a.b.dbf and the extension fpt the file sought
    // is a.b.fpt.
    const QString wanted = info.completeBaseName() + QLatin1Char('.') + ext;
    const QStringList &known = KnownCompanions();
    if (!known.isEmpty()) {
        for (const QString &file : known) {
            const QFileInfo other(file);
            if (other.fileName().compare(wanted, Qt::CaseInsensitive) == 0 &&
                other.absolutePath() == info.absolutePath())
                return file;
        }
        // A list that lacks the file settles the matter, without a look at the folder.
        return QString();
    }
    const QDir dir = info.dir();
    for (const QString &name : dir.entryList(QDir::Files))
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return QString();
}

QStringList TMemoryTableReader::Tables()
{
    QStringList names;
    for (const TForeignTable &t : FTables)
        names << t.Name;
    return names;
}

// The pointer leads into FTables and holds only while that is unchanged. A miss sets FLastError,
// which a later hit does not clear.
const TForeignTable *TMemoryTableReader::Find(const QString &table)
{
    for (const TForeignTable &t : FTables)
        if (t.Name.compare(table, Qt::CaseInsensitive) == 0)
            return &t;
    FLastError = QStringLiteral("'%1' 테이블이 없습니다.").arg(table);
    return nullptr;
}

std::vector<TForeignColumn> TMemoryTableReader::Columns(const QString &table)
{
    const TForeignTable *t = Find(table);
    return t ? t->Columns : std::vector<TForeignColumn>{};
}

bool TMemoryTableReader::ReadRows(const QString &table, const std::function<bool(const QVariantList &)> &onRow)
{
    const TForeignTable *t = Find(table);
    if (!t)
        return false;
    for (const QVariantList &row : t->Rows)
        if (!onRow(row))
            break;
    return true;
}

namespace foreign {

// Counts the widest row for every row, since TableFromGrid pads short ones: rows of 2, 5 and 1
// cells are charged as 3 by 5.
bool TForeignBudget::TakeGrid(const std::vector<QVariantList> &grid)
{
    qint64 width = 0;
    for (const QVariantList &row : grid)
        width = std::max<qint64>(width, row.size());
    return Take(static_cast<qint64>(grid.size()), width);
}

// hasError tells something only after decoding, so the text is made and dropped. Stateless makes a
// sequence cut off at the end count as an error.
bool IsValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

QString DecodeCodePage(const QByteArray &bytes, int codePage)
{
    if (codePage == 949 || codePage <= 0)
        return DecodeCp949(bytes);
    if (codePage == 65001)
        return QString::fromUtf8(bytes);
    // The number decides the converter's name: 437 becomes IBM437, while 1252 and the three-digit
    // 874 become windows-1252 and windows-874. A name the decoder does not know falls through to
    // Latin-1, which has a character for every byte.
    const QByteArray name = codePage < 1000 && codePage != 874 ? QByteArray("IBM") + QByteArray::number(codePage)
                                                                : QByteArray("windows-") + QByteArray::number(codePage);
    QStringDecoder decoder(name.constData());
    if (decoder.isValid())
        return decoder.decode(bytes);
    return QString::fromLatin1(bytes);
}

QVariant SerialToDateValue(double serial, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466.0)
        return QVariant(serial);
    double days = std::floor(serial);
    // The 1900 system counts a 29 February 1900 that never was; serials
    // before it are a day off from the plain count from 30 December 1899.
    QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // Serial 59 gives 28 February 1900; 60 and 61 both give 1 March, the first from the later base
    // and the second from the earlier.
    if (!date1904 && days < 61)
        base = QDate(1899, 12, 31);
    const QDate date = base.addDays(static_cast<qint64>(days));
    // A fraction of 0.5 gives 43200000 ms, noon. Rounding may reach the full 86400000, which QTime
    // cannot hold; that is midnight of the next day.
    const qint64 ms = static_cast<qint64>(std::llround((serial - days) * 86400000.0));
    if (ms == 0)
        return date;
    if (ms >= 86400000)
        return date.addDays(1);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

namespace {

enum class CellClass { Empty, Number, Date, Boolean, Text };

// Goes by the variant's type, not its look: the string 12 is Text, and an empty string counts as
// Empty just as a null does.
CellClass Classify(const QVariant &v)
{
    if (v.isNull())
        return CellClass::Empty;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return CellClass::Number;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return CellClass::Date;
    case QMetaType::Bool:
        return CellClass::Boolean;
    default:
        return v.toString().isEmpty() ? CellClass::Empty : CellClass::Text;
    }
}

QString CellText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
        // Fifteen digits hide the binary remainder, so 0.1 + 0.2 reads 0.3.
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default:
        return v.toString();
    }
}

} // namespace

TForeignTable TableFromGrid(const QString &name, const std::vector<QVariantList> &grid, bool typed)
{
    TForeignTable table;
    table.Name = name;
    if (grid.empty())
        return table;
    int width = 0;
    for (const QVariantList &row : grid)
        width = std::max(width, static_cast<int>(row.size()));
    size_t last = grid.size();
    // Drops blank rows at the end only; blank rows between others stay, and so does the header
    // even when it is blank.
    while (last > 1) {
        bool empty = true;
        for (const QVariant &v : grid[last - 1])
            if (Classify(v) != CellClass::Empty)
                empty = false;
        if (!empty)
            break;
        --last;
    }
    const QVariantList &header = grid.front();
    for (int c = 0; c < width; ++c) {
        TForeignColumn col;
        const QVariant h = c < header.size() ? header[c] : QVariant();
        col.Name = CellText(h).trimmed();
        // The width comes from the longest row, so a column may lack a header cell; the third
        // column is then named F3.
        if (col.Name.isEmpty())
            col.Name = QStringLiteral("F%1").arg(c + 1);
        col.Kind = TForeignFieldKind::Text;
        col.Size = 255;
        col.SourceType = QStringLiteral("Text");
        if (typed) {
            // The spreadsheet drivers look at the first eight rows of data.
            CellClass seen = CellClass::Empty;
            bool mixed = false;
            // Row 0 is the header, so rows 1 to 8 decide. Empty cells have no say; a number and a
            // date in the same column, or no value at all, leave it Text.
            for (size_t r = 1; r < last && r <= 8; ++r) {
                const CellClass k = c < grid[r].size() ? Classify(grid[r][c]) : CellClass::Empty;
                if (k == CellClass::Empty)
                    continue;
                if (seen == CellClass::Empty)
                    seen = k;
                else if (seen != k)
                    mixed = true;
            }
            if (!mixed && seen == CellClass::Number) {
                col.Kind = TForeignFieldKind::Float;
                col.Size = 0;
                col.SourceType = QStringLiteral("Number");
            } else if (!mixed && seen == CellClass::Date) {
                col.Kind = TForeignFieldKind::DateTime;
                col.Size = 0;
                col.SourceType = QStringLiteral("DateTime");
            } else if (!mixed && seen == CellClass::Boolean) {
                col.Kind = TForeignFieldKind::Boolean;
                col.Size = 0;
                col.SourceType = QStringLiteral("Boolean");
            }
        }
        table.Columns.push_back(col);
    }
    for (size_t r = 1; r < last; ++r) {
        QVariantList out;
        out.reserve(width);
        for (int c = 0; c < width; ++c) {
            const QVariant v = c < grid[r].size() ? grid[r][c] : QVariant();
            const CellClass k = Classify(v);
            if (k == CellClass::Empty) {
                out << QVariant();
            } else if (table.Columns[c].Kind == TForeignFieldKind::Text) {
                // A number or date among the strings of a Text column becomes text too, so its
                // filled cells are all of one type.
                out << CellText(v);
            } else {
                out << v;
            }
        }
        table.Rows.push_back(out);
    }
    return table;
}

} // namespace foreign
