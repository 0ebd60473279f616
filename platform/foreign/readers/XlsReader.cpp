// Excel 97-2003 workbooks through FreeXL, which decodes text with the
// workbook's own code page. Password-protected (obfuscated) workbooks are
// refused. Sheets are listed as "name$".
#include "ForeignTables.h"

#include <QFile>

#include <freexl.h>

namespace foreign {

namespace {

struct XlsCloser {
    void operator()(const void *h) const { freexl_close(h); }
};

TXlsCell CellFromFreeXl(const FreeXL_CellValue &cell)
{
    TXlsCell out;
    switch (cell.type) {
    case FREEXL_CELL_INT:
        out.Kind = TXlsCellKind::Integer;
        out.Integer = cell.value.int_value;
        break;
    case FREEXL_CELL_DOUBLE:
        out.Kind = TXlsCellKind::Double;
        out.Double = cell.value.double_value;
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        out.Kind = TXlsCellKind::Text;
        break;
    case FREEXL_CELL_DATE:
        out.Kind = TXlsCellKind::Date;
        break;
    case FREEXL_CELL_DATETIME:
        out.Kind = TXlsCellKind::DateTime;
        break;
    case FREEXL_CELL_TIME:
        out.Kind = TXlsCellKind::Time;
        break;
    default:
        break;
    }
    if (out.Kind >= TXlsCellKind::Text && cell.value.text_value)
        out.Text = QByteArray(cell.value.text_value);
    return out;
}

QVariant CellValue(const TXlsCell &cell)
{
    switch (cell.Kind) {
    case TXlsCellKind::Integer:
        return static_cast<double>(cell.Integer);
    case TXlsCellKind::Double:
        return cell.Double;
    case TXlsCellKind::Text:
        return QString::fromUtf8(cell.Text);
    case TXlsCellKind::Date:
        return QDate::fromString(QString::fromLatin1(cell.Text), QStringLiteral("yyyy-MM-dd"));
    case TXlsCellKind::DateTime: {
        const QDateTime dt =
            QDateTime::fromString(QString::fromLatin1(cell.Text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
    }
    case TXlsCellKind::Time:
        return QTime::fromString(QString::fromLatin1(cell.Text), QStringLiteral("HH:mm:ss"));
    case TXlsCellKind::Empty:
        break;
    }
    return QVariant();
}

} // namespace

bool ReadXlsSheets(const QString &path, const std::function<void(TXlsSheet &&)> &onSheet)
{
    // An Excel 97 file is a compound document; anything else is not one.
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly) || probe.read(8) != QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return false;
    probe.close();

    const void *raw = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &raw) != FREEXL_OK) {
        if (raw)
            freexl_close(raw);
        return false;
    }
    std::unique_ptr<const void, XlsCloser> handle(raw);
    unsigned int info = 0;
    if (freexl_get_info(raw, FREEXL_BIFF_PASSWORD, &info) != FREEXL_OK || info == FREEXL_BIFF_OBFUSCATED)
        return false;
    unsigned int sheetCount = 0;
    // Sheets are addressed by 16-bit numbers; a larger count is a damaged file.
    if (freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK || sheetCount == 0 ||
        sheetCount > 0xFFFF)
        return false;
    TForeignBudget budget;
    for (unsigned int s = 0; s < sheetCount; ++s) {
        const char *name = nullptr;
        TXlsSheet sheet;
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_get_worksheet_name(raw, s, &name) != FREEXL_OK ||
            freexl_select_active_worksheet(raw, s) != FREEXL_OK ||
            freexl_worksheet_dimensions(raw, &rows, &cols) != FREEXL_OK)
            return false;
        // The sheet's claimed size is checked before any cell is read.
        if (!budget.Take(rows, cols))
            return false;
        sheet.Name = QByteArray(name ? name : "");
        sheet.Rows = rows;
        sheet.Columns = cols;
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(raw, r, c, &cell) != FREEXL_OK)
                    return false;
                TXlsCell kept = CellFromFreeXl(cell);
                if (kept.Kind == TXlsCellKind::Empty)
                    continue;
                kept.Row = r;
                kept.Column = c;
                sheet.Cells.push_back(std::move(kept));
            }
        }
        onSheet(std::move(sheet));
    }
    return true;
}

TForeignTable XlsTable(TXlsSheet &&sheet)
{
    // Rows below the last cell that holds something would be dropped as
    // empty ones: they are not made, however many the sheet claims. The
    // first row stays, for the names of the columns.
    const quint32 made = sheet.Rows == 0 ? 0 : sheet.Cells.empty() ? 1 : sheet.Cells.back().Row + 1;
    std::vector<QVariantList> grid;
    grid.reserve(made);
    size_t next = 0;
    for (quint32 r = 0; r < made; ++r) {
        QVariantList row;
        row.reserve(sheet.Columns);
        for (quint16 c = 0; c < sheet.Columns; ++c) {
            const bool here = next < sheet.Cells.size() && sheet.Cells[next].Row == r && sheet.Cells[next].Column == c;
            row << (here ? CellValue(sheet.Cells[next++]) : QVariant());
        }
        grid.push_back(row);
    }
    // The cells are no longer needed while the grid is typed.
    const QString name = QString::fromUtf8(sheet.Name) + QLatin1Char('$');
    sheet = TXlsSheet();
    return TableFromGrid(name, grid, true);
}

std::unique_ptr<TForeignReader> OpenXlsFile(const QString &path, QString *error)
{
    std::vector<TForeignTable> tables;
    if (!ReadXlsSheets(path, [&tables](TXlsSheet &&sheet) { tables.push_back(XlsTable(std::move(sheet))); })) {
        *error = ForeignFormatErrorText();
        return nullptr;
    }
    return std::make_unique<TMemoryTableReader>(std::move(tables));
}

} // namespace foreign
