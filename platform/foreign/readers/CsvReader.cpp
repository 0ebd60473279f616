// Comma-separated text: the first line names the columns; UTF-8 (with or
// without byte-order mark) or code page 949, told apart by whether the bytes
// are well-formed UTF-8; quoted fields may hold commas, doubled quotes and
// line breaks. Every column is text, so codes keep their leading zeros.
#include "ForeignTables.h"

#include <QFile>
#include <QFileInfo>

namespace foreign {

namespace {

std::vector<QVariantList> ParseCsv(const QString &text, bool *wellFormed)
{
    std::vector<QVariantList> rows;
    QVariantList row;
    QString field;
    bool quoted = false;     // inside a quoted section
    bool wasQuoted = false;  // the current field had quotes
    bool any = false;        // the current line has content
    *wellFormed = true;

    auto endField = [&] {
        row << (field.isEmpty() && !wasQuoted ? QVariant() : QVariant(field));
        field.clear();
        wasQuoted = false;
    };
    auto endLine = [&] {
        if (any || !row.isEmpty()) {
            endField();
            rows.push_back(row);
        }
        row.clear();
        field.clear();
        wasQuoted = false;
        any = false;
    };

    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += ch;
            }
            continue;
        }
        if (ch == QLatin1Char('"')) {
            quoted = true;
            wasQuoted = true;
            any = true;
        } else if (ch == QLatin1Char(',')) {
            endField();
            any = true;
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            if (ch == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            endLine();
        } else {
            field += ch;
            any = true;
        }
    }
    if (quoted)
        *wellFormed = false;
    endLine();
    return rows;
}

} // namespace

std::unique_ptr<TForeignReader> OpenCsvFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return nullptr;
    }
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Text files have no NUL bytes; a binary file renamed .csv is refused.
    if (bytes.contains('\0')) {
        *error = ForeignFormatErrorText();
        return nullptr;
    }
    const QString text = IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : DecodeCodePage(bytes, 949);
    bool wellFormed = true;
    const std::vector<QVariantList> grid = ParseCsv(text, &wellFormed);
    TForeignBudget budget;
    if (!wellFormed || grid.empty() || !budget.TakeGrid(grid)) {
        *error = ForeignFormatErrorText();
        return nullptr;
    }
    std::vector<TForeignTable> tables;
    tables.push_back(TableFromGrid(QFileInfo(path).completeBaseName() + QStringLiteral("#csv"), grid, false));
    return std::make_unique<TMemoryTableReader>(std::move(tables));
}

} // namespace foreign
