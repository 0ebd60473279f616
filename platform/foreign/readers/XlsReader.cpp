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

QVariant CellValue(const FreeXL_CellValue &cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return static_cast<double>(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return QString::fromUtf8(cell.value.text_value);
    case FREEXL_CELL_DATE:
        return QDate::fromString(QString::fromLatin1(cell.value.text_value), QStringLiteral("yyyy-MM-dd"));
    case FREEXL_CELL_DATETIME: {
        const QDateTime dt =
            QDateTime::fromString(QString::fromLatin1(cell.value.text_value), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
    }
    case FREEXL_CELL_TIME:
        return QTime::fromString(QString::fromLatin1(cell.value.text_value), QStringLiteral("HH:mm:ss"));
    default:
        return QVariant();
    }
}

} // namespace

std::unique_ptr<TForeignReader> OpenXlsFile(const QString &path, QString *error)
{
    // An Excel 97 file is a compound document; anything else is not one.
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly) || probe.read(8) != QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
        *error = ForeignFormatErrorText();
        return nullptr;
    }
    probe.close();

    const void *raw = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &raw) != FREEXL_OK) {
        if (raw)
            freexl_close(raw);
        *error = ForeignFormatErrorText();
        return nullptr;
    }
    std::unique_ptr<const void, XlsCloser> handle(raw);
    unsigned int info = 0;
    if (freexl_get_info(raw, FREEXL_BIFF_PASSWORD, &info) != FREEXL_OK || info == FREEXL_BIFF_OBFUSCATED) {
        *error = ForeignFormatErrorText();
        return nullptr;
    }
    unsigned int sheetCount = 0;
    // Sheets are addressed by 16-bit numbers; a larger count is a damaged file.
    if (freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK || sheetCount == 0
        || sheetCount > 0xFFFF) {
        *error = ForeignFormatErrorText();
        return nullptr;
    }
    std::vector<TForeignTable> tables;
    TForeignBudget budget;
    for (unsigned int s = 0; s < sheetCount; ++s) {
        const char *name = nullptr;
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_get_worksheet_name(raw, s, &name) != FREEXL_OK || freexl_select_active_worksheet(raw, s) != FREEXL_OK ||
            freexl_worksheet_dimensions(raw, &rows, &cols) != FREEXL_OK) {
            *error = ForeignFormatErrorText();
            return nullptr;
        }
        // The sheet's claimed size is checked before any cell is read.
        if (!budget.Take(rows, cols)) {
            *error = ForeignFormatErrorText();
            return nullptr;
        }
        std::vector<QVariantList> grid;
        grid.reserve(rows);
        for (unsigned int r = 0; r < rows; ++r) {
            QVariantList row;
            row.reserve(cols);
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(raw, r, c, &cell) != FREEXL_OK) {
                    *error = ForeignFormatErrorText();
                    return nullptr;
                }
                row << CellValue(cell);
            }
            grid.push_back(row);
        }
        tables.push_back(TableFromGrid(QString::fromUtf8(name ? name : "") + QLatin1Char('$'), grid, true));
    }
    return std::make_unique<TMemoryTableReader>(std::move(tables));
}

} // namespace foreign
