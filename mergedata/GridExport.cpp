#include "GridExport.h"

#include "DataConnection.h"
#include "DataDB.h"
#include "LazyLibrary.h"
#include "MemberModel.h"
#include "PartFile.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QSqlQuery>
#include <QTableView>

#include <xlsxwriter.h>

#include <cctype>


namespace {

// libxlsxwriter's functions the export calls.
struct TXlsxCalls : TLibraryCalls {
    using TLibraryCalls::TLibraryCalls;
    decltype(&workbook_new) NewWorkbook = PLAKATO_LAZY_CALL(workbook_new);
    decltype(&workbook_add_worksheet) AddWorksheet = PLAKATO_LAZY_CALL(workbook_add_worksheet);
    decltype(&workbook_add_format) AddFormat = PLAKATO_LAZY_CALL(workbook_add_format);
    decltype(&workbook_close) CloseWorkbook = PLAKATO_LAZY_CALL(workbook_close);
    decltype(&format_set_num_format) SetNumFormat = PLAKATO_LAZY_CALL(format_set_num_format);
    decltype(&format_set_font_color) SetFontColor = PLAKATO_LAZY_CALL(format_set_font_color);
    decltype(&format_set_font_size) SetFontSize = PLAKATO_LAZY_CALL(format_set_font_size);
    decltype(&format_set_align) SetAlign = PLAKATO_LAZY_CALL(format_set_align);
    decltype(&worksheet_write_string) WriteString = PLAKATO_LAZY_CALL(worksheet_write_string);
    decltype(&worksheet_set_column) SetColumn = PLAKATO_LAZY_CALL(worksheet_set_column);
};

bool IsTextType(const QString &accessType)
{
    return accessType.startsWith(QLatin1String("VARCHAR")) || accessType == QLatin1String("MEMO");
}

void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString NotWritten(const QString &path)
{
    return QStringLiteral("'") + QFileInfo(path).fileName() + QStringLiteral("' 파일로 저장할 수 없습니다.");
}

int ToGridAlignment(const QVariant &alignment)
{
    const int a = alignment.toInt();
    if (a & Qt::AlignRight)
        return 1;
    if (a & Qt::AlignHCenter)
        return 2;
    return 0;
}

// A workbook text reads "_xHHHH_" as the character HHHH, so a value that
// holds such a run as typed text has the underscore that starts it written
// as "_x005F_" (the underscore itself); a reader then gives back the text as
// typed.
QString EscapeWorkbookText(const QString &text)
{
    if (!text.contains(QLatin1String("_x"), Qt::CaseInsensitive))
        return text;
    const auto isHex = [](QChar ch) { return ch.unicode() < 128 && std::isxdigit(ch.toLatin1()); };
    QString out;
    out.reserve(text.size() + 12);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('_') && i + 6 < text.size()
            && (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X')) && text.at(i + 6) == QLatin1Char('_')
            && isHex(text.at(i + 2)) && isHex(text.at(i + 3)) && isHex(text.at(i + 4)) && isHex(text.at(i + 5))) {
            out += QLatin1String("_x005F");
        }
        out += text.at(i);
    }
    return out;
}

} // namespace

QVector<TExportColumn> GridExportColumns(const QTableView &grid, const TMemberModel &model, const QSqlDatabase &db)
{
    QHash<QString, QString> types;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QuoteIdent(TableMember))))
        while (q.next())
            types.insert(q.value(1).toString(), SQLiteTypeToAccessType(q.value(2).toString()));
    QVector<TExportColumn> columns;
    const QHeaderView *header = grid.horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || grid.isColumnHidden(logical))
            continue;
        TExportColumn c;
        c.Field = model.Fields().value(logical);
        c.Title = model.headerData(logical, Qt::Horizontal).toString();
        c.Alignment = ToGridAlignment(model.headerData(logical, Qt::Horizontal, Qt::TextAlignmentRole));
        c.AccessType = types.value(c.Field);
        columns << c;
    }
    return columns;
}

QString ExportValueText(const QVariant &value, const QString &accessType)
{
    if (value.isNull())
        return {};
    if (accessType == QLatin1String("LOGICAL"))
        return value.toInt() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    // A number column keeps what was typed when it is no number (the file
    // stores it as text): it is exported as the grid shows it.
    const int type = value.typeId();
    const bool integer = type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong
                         || type == QMetaType::ULongLong;
    const bool number = integer || type == QMetaType::Double || type == QMetaType::Float;
    if (accessType == QLatin1String("LONG") && number)
        return integer ? QString::number(value.toLongLong()) : QString::number(value.toDouble(), 'g', 15);
    if (accessType == QLatin1String("DOUBLE") && number)
        return QString::number(value.toDouble(), 'g', 15);
    if (accessType == QLatin1String("CURRENCY") && number)
        return QString::number(value.toDouble(), 'f', 2);
    switch (type) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return value.toString();
    }
}

QString CsvField(const QString &text, bool quoted)
{
    if (!quoted)
        return text;
    QString out = text;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

bool WriteGridCsv(const QString &path, const TMemberModel &model, const QVector<TExportColumn> &columns, QString *error)
{
    TPartFile part(path);
    {
        QFile f(part.Path());
        // Unbuffered: a write the device refuses is seen at the write.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            SetError(error, NotWritten(path));
            return false;
        }
        const auto writeLine = [&](const QStringList &fields) {
            const QByteArray bytes = (fields.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8();
            return f.write(bytes) == bytes.size();
        };
        bool ok = f.write("\xEF\xBB\xBF", 3) == 3;
        QStringList titles;
        for (const TExportColumn &c : columns)
            titles << CsvField(c.Title, true);
        ok = ok && writeLine(titles);
        const int rows = model.rowCount();
        for (int r = 0; ok && r < rows; ++r) {
            QStringList line;
            for (const TExportColumn &c : columns)
                line << CsvField(ExportValueText(model.Value(r, c.Field), c.AccessType), IsTextType(c.AccessType));
            ok = writeLine(line);
        }
        if (!ok || !f.flush()) {
            SetError(error, NotWritten(path));
            return false;
        }
        f.close();
        if (f.error() != QFile::NoError) {
            SetError(error, NotWritten(path));
            return false;
        }
    }
    if (!part.MoveTo(path)) {
        SetError(error, NotWritten(path));
        return false;
    }
    return true;
}

QString ExcelSheetName(const QString &name)
{
    QString out;
    for (const QChar ch : name)
        out += QStringLiteral("[]:*?/\\").contains(ch) || ch.unicode() < 0x20 ? QLatin1Char('_') : ch;
    // Count in characters, never splitting a surrogate pair.
    int cut = 0, chars = 0;
    while (cut < out.size() && chars < 31) {
        cut += out.at(cut).isHighSurrogate() && cut + 1 < out.size() ? 2 : 1;
        ++chars;
    }
    out.truncate(cut);
    if (out.startsWith(QLatin1Char('\'')))
        out[0] = QLatin1Char('_');
    if (out.endsWith(QLatin1Char('\'')))
        out[out.size() - 1] = QLatin1Char('_');
    if (out.trimmed().isEmpty())
        out = QStringLiteral("Sheet1");
    return out;
}

double ExcelColumnWidth(const QStringList &texts)
{
    int longest = 0;
    for (const QString &t : texts) {
        // The widest line of a value counts.
        for (const QString &line : t.split(QLatin1Char('\n'))) {
            int w = 0;
            for (const QChar ch : line)
                w += ch.unicode() >= 0x1100 ? 2 : 1;
            longest = std::max(longest, w);
        }
    }
    return std::min(255.0, std::max(8.43, longest + 2.0));
}

bool WriteGridXlsx(const QString &path, const QString &sheetName, const TMemberModel &model,
                   const QVector<TExportColumn> &columns, const TExportProgress &progress, QString *error,
                   QString *notice)
{
    return WriteGridXlsx(LibXlsxWriter(), path, sheetName, model, columns, progress, error, notice);
}

bool WriteGridXlsx(TLazyLibrary &xlsxwriter, const QString &path, const QString &sheetName, const TMemberModel &model,
                   const QVector<TExportColumn> &columns, const TExportProgress &progress, QString *error,
                   QString *notice)
{
    const TXlsxCalls xlsx(xlsxwriter);
    if (!xlsx.Complete()) {
        SetError(error, NotWritten(path));
        return false;
    }
    TPartFile part(path);
    const QByteArray file = QFile::encodeName(part.Path());
    lxw_workbook *wb = xlsx.NewWorkbook(file.constData());
    if (!wb) {
        SetError(error, NotWritten(path));
        return false;
    }
    bool ok = true;
    lxw_worksheet *ws = xlsx.AddWorksheet(wb, ExcelSheetName(sheetName).toUtf8().constData());
    lxw_format *titleFormat = xlsx.AddFormat(wb);
    xlsx.SetNumFormat(titleFormat, "@");
    lxw_format *cellFormats[3];
    const uint8_t aligns[3] = {LXW_ALIGN_LEFT, LXW_ALIGN_RIGHT, LXW_ALIGN_CENTER};
    for (int a = 0; a < 3; ++a) {
        cellFormats[a] = xlsx.AddFormat(wb);
        xlsx.SetNumFormat(cellFormats[a], "@");
        xlsx.SetFontColor(cellFormats[a], LXW_COLOR_BLACK);
        xlsx.SetFontSize(cellFormats[a], 12);
        xlsx.SetAlign(cellFormats[a], aligns[a]);
    }
    ok = ws != nullptr;
    const int rows = model.rowCount();
    const int total = static_cast<int>(columns.size()) * rows;
    QVector<QStringList> seen(columns.size());
    for (int c = 0; ok && c < columns.size(); ++c) {
        ok = xlsx.WriteString(ws, 0, static_cast<lxw_col_t>(c),
                              EscapeWorkbookText(columns[c].Title).toUtf8().constData(), titleFormat) == LXW_NO_ERROR;
        seen[c] << columns[c].Title;
    }
    int done = 0, cut = 0;
    for (int r = 0; ok && r < rows; ++r) {
        for (int c = 0; ok && c < columns.size(); ++c) {
            const TExportColumn &col = columns[c];
            QString text = ExportValueText(model.Value(r, col.Field), col.AccessType);
            if (text.size() > ExcelCellMaxChars) {
                // A workbook cell holds no more; the rest of the members
                // still go into the file.
                text.truncate(text.at(ExcelCellMaxChars - 1).isHighSurrogate() ? ExcelCellMaxChars - 1 : ExcelCellMaxChars);
                if (cut++ == 0 && notice)
                    *notice = QStringLiteral("%1번째 구성원의 '%2' 필드").arg(r + 1).arg(col.Title);
            }
            // A value of blanks only leaves the cell empty.
            if (!text.trimmed().isEmpty()) {
                ok = xlsx.WriteString(ws, static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c),
                                      EscapeWorkbookText(text).toUtf8().constData(),
                                      cellFormats[std::clamp(col.Alignment, 0, 2)]) == LXW_NO_ERROR;
                seen[c] << text;
            }
            ++done;
            if (progress)
                progress(done, total);
        }
    }
    for (int c = 0; ok && c < columns.size(); ++c)
        ok = xlsx.SetColumn(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), ExcelColumnWidth(seen[c]),
                            nullptr) == LXW_NO_ERROR;
    // The workbook is written (and freed) by close, whatever happened before.
    const lxw_error closed = xlsx.CloseWorkbook(wb);
    if (!ok || closed != LXW_NO_ERROR || !part.MoveTo(path)) {
        SetError(error, NotWritten(path));
        return false;
    }
    if (cut > 0 && notice) {
        *notice = QStringLiteral("엑셀 셀 하나에는 32,767자까지만 들어가므로 %1 등 %2개의 값은 앞의 32,767자만 저장했습니다.")
                      .arg(*notice)
                      .arg(cut);
    }
    return true;
}
