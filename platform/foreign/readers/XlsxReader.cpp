// Excel 2007 workbooks: a ZIP of XML parts read with libzip and
// QXmlStreamReader. Cells are shared strings, inline strings, numbers
// (dates when their number format is a date format), booleans and cached
// formula results. Sheets are listed as "name$".
#include "ForeignTables.h"

#include <QFile>
#include <QXmlStreamReader>

#include <zip.h>

#include <cctype>

#include <map>

namespace foreign {

namespace {

// Deleter for the archive handle: zip_discard closes it without writing anything back, which is
// right for a file opened only to be read. unique_ptr skips the call for a null handle, so a
// failed open needs no special case.
struct ZipCloser {
    void operator()(zip_t *z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// Whole entry, or false when it is missing or cannot be inflated.
bool ReadEntry(zip_t *zip, const QString &name, QByteArray &out)
{
    zip_stat_t st;
    zip_stat_init(&st);
    // libzip takes entry names as UTF-8 here. Both the lookup and the open ignore case, so a part
    // stored as "XL/Workbook.xml" is still found.
    const QByteArray n = name.toUtf8();
    // The size must be known as well as the entry present, because the buffer is allocated from it
    // and the read is checked against it.
    if (zip_stat(zip, n.constData(), ZIP_FL_NOCASE, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return false;
    // The declared size is capped at 512 MiB before the buffer is resized, so an entry announcing
    // more costs no memory.
    if (st.size > 512u * 1024u * 1024u)
        return false;
    zip_file_t *f = zip_fopen(zip, n.constData(), ZIP_FL_NOCASE);
    if (!f)
        return false;
    out.resize(static_cast<qsizetype>(st.size));
    // An empty entry is not read at all and counts as success with an empty buffer. For others, a
    // read error gives -1, which cannot equal the size, so errors and short reads both return
    // false.
    const zip_int64_t got = st.size ? zip_fread(f, out.data(), st.size) : 0;
    zip_fclose(f);
    return got == static_cast<zip_int64_t>(st.size);
}

// Built-in number formats that show dates or times.
bool IsBuiltInDateFormat(int id)
{
    // The gaps matter: ids such as 37 to 44, 48 and 49 fall outside the ranges, and their cells
    // stay plain numbers.
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// A custom format shows a date or time when, outside quoted text, escapes
// and bracketed colours or conditions, it uses a day, month, year, hour or
// second code.
bool IsDateFormatCode(const QString &code)
{
    bool inQuote = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        // Letters between quotes are literal text: in 0 "days" the d, y and s are passed over, so
        // the format stays numeric.
        if (inQuote) {
            if (c == QLatin1Char('"'))
                inQuote = false;
            continue;
        }
        if (c == QLatin1Char('"')) {
            inQuote = true;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            // Each of these three takes the next character as its argument, so that one is skipped
            // too: in 0\d the d is a literal and no day code.
            ++i;
        } else if (c == QLatin1Char('[')) {
            // Brackets hold either an elapsed time such as [h], which marks a time, or something
            // like [Red], which must be jumped whole or its d would pass for a day. A bracket that
            // is not closed ends the test with false.
            const int end = code.indexOf(QLatin1Char(']'), i);
            if (end < 0)
                return false;
            const QString inner = code.mid(i + 1, end - i - 1).toLower();
            if (inner == QLatin1String("h") || inner == QLatin1String("hh") || inner == QLatin1String("m") ||
                inner == QLatin1String("mm") || inner == QLatin1String("s") || inner == QLatin1String("ss"))
                return true;
            // Leaves i on the closing bracket; the loop's own step then moves past it.
            i = end;
        } else if (c == QLatin1Char(';')) {
            break; // the first section decides
        } else {
            const QChar l = c.toLower();
            if (l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y') || l == QLatin1Char('h') ||
                l == QLatin1Char('s'))
                return true;
        }
    }
    return false;
}

// "AB12" -> column 27 (zero-based 27), or -1.
int ColumnOfRef(const QStringView ref)
{
    // Base 26 with digits 1 to 26 instead of 0 to 25. For "AB12": A gives 1, B gives 1 * 26 + 2 =
    // 28, the digit 1 stops the loop, and 28 - 1 = 27 is returned.
    int col = 0;
    int letters = 0;
    for (const QChar c : ref) {
        const char16_t u = c.toUpper().unicode();
        if (u < 'A' || u > 'Z')
            break;
        col = col * 26 + (u - 'A' + 1);
        // Three letters reach at most ZZZ, zero-based 18277, so the sum cannot overflow. The
        // caller still has to check the result against the sheet's width.
        if (++letters > 3)
            return -1;
    }
    // No leading letter, as with a missing reference, gives -1, which ReadSheet takes to mean the
    // next free column.
    return letters ? col - 1 : -1;
}

// Characters XML cannot carry (a carriage return among them) are written as
// "_xHHHH_"; "_x005F_" stands for the underscore that would start one.
QString DecodeCharacterEscapes(const QString &text)
{
    // Most text holds no escape, so it is returned without being copied character by character.
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        // An escape is exactly seven characters, from i to i + 6; the length test comes first so
        // that the later at() calls stay inside the text.
        if (text.at(i) == QLatin1Char('_') && i + 6 < text.size() && text.at(i + 1) == QLatin1Char('x')
            && text.at(i + 6) == QLatin1Char('_')) {
            bool ok = true;
            // All four places must be hexadecimal digits. Characters past ASCII are swapped for
            // 'g', which is no such digit, since isxdigit is defined only for the unsigned char
            // range.
            for (int k = i + 2; k < i + 6; ++k)
                ok = ok && isxdigit(text.at(k).unicode() < 128 ? text.at(k).toLatin1() : 'g');
            const ushort code = ok ? text.mid(i + 2, 4).toUShort(nullptr, 16) : 0;
            if (ok) {
                out += QChar(code);
                // Six here and one from the loop step over the escape. Decoded output is not
                // scanned again: "_x005F_x000D_" gives "_" and goes on at "x000D_", so the text
                // ends up as the literal "_x000D_".
                i += 6;
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

// Call it with the reader on the start of the element named by endElement; it returns with the
// reader on that element's end, so the caller's loop goes on with what follows. Formatted runs are
// joined, so "Hel" and "lo" in two runs give "Hello". Cut-off XML ends the loop with the text so
// far, and the caller learns of it from hasError.
QString ReadRichText(QXmlStreamReader &xml, const QString &endElement)
{
    // Text of <t> elements inside <si> or <is>, skipping phonetic runs.
    QString text;
    // A depth count: text counts only while no rPh element is open.
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += DecodeCharacterEscapes(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == endElement)
                break;
        }
    }
    return text;
}

// Holds what the parts of one workbook share while it is loaded. Load opens the archive, reads
// strings and styles, then the sheet list, and last each sheet, whose cells point into the strings
// and styles by index.
class XlsxBook {
public:
    bool Load(const QString &path, QString *error);
    std::vector<TForeignTable> Tables;

private:
    bool ReadSharedStrings();
    bool ReadStyles();
    bool ReadSheet(const QString &name, const QString &part);
    // Borrowed from the owning pointer local to Load, so it is valid only while Load runs.
    zip_t *FZip = nullptr;
    // Kept in file order, one entry for each si, since cells name a string by its position.
    QStringList FShared;
    std::vector<bool> FDateStyle;  // per cell format index
    // Chooses the day from which date serials are counted; it must be set before the first sheet
    // is read.
    bool FDate1904 = false;
    // One budget serves the whole workbook, not one for each sheet.
    TForeignBudget FBudget;
};

bool XlsxBook::ReadSharedStrings()
{
    QByteArray data;
    if (!ReadEntry(FZip, QStringLiteral("xl/sharedStrings.xml"), data))
        return true; // a workbook without text has none
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        // An empty si still adds an empty string; skipping it would shift the index of each string
        // after it.
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            FShared << ReadRichText(xml, QStringLiteral("si"));
    }
    return !xml.hasError();
}

bool XlsxBook::ReadStyles()
{
    QByteArray data;
    // Without styles FDateStyle stays empty, and numeric cells are then all read as plain numbers.
    if (!ReadEntry(FZip, QStringLiteral("xl/styles.xml"), data))
        return true;
    QXmlStreamReader xml(data);
    std::map<int, bool> customDate;
    // Styles hold xf elements in other lists as well. Only those in cellXfs are what a cell's s
    // attribute indexes, so counting others would shift the positions.
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("numFmt")) {
                const auto a = xml.attributes();
                // Custom formats are looked up as each xf is met, which relies on numFmt elements
                // standing before cellXfs in the part.
                customDate[a.value(QLatin1String("numFmtId")).toInt()] =
                    IsDateFormatCode(a.value(QLatin1String("formatCode")).toString());
            } else if (xml.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
                const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                const auto it = customDate.find(id);
                // A format defined in the file wins over the built-in meaning of the same id.
                FDateStyle.push_back(it != customDate.end() ? it->second : IsBuiltInDateFormat(id));
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    return !xml.hasError();
}

// Walks the rows and cells in one flat loop, growing the grid only as cells appear, then adds the
// finished table. It needs the strings, styles and date system already loaded.
bool XlsxBook::ReadSheet(const QString &name, const QString &part)
{
    QByteArray data;
    if (!ReadEntry(FZip, part, data))
        return false;
    QXmlStreamReader xml(data);
    std::vector<QVariantList> grid;
    int rowIndex = -1;
    qint64 width = 0; // columns used so far; the used area is checked before it is padded out
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            const int r = xml.attributes().value(QLatin1String("r")).toInt();
            // Row numbers count from one and may be left out: after r="5" (index 4) a row without
            // r gets index 5.
            rowIndex = r > 0 ? r - 1 : rowIndex + 1;
            // The last row allowed is 1048576, index 1048575; this also bounds the grid's resize
            // further down.
            if (rowIndex > 1048575)
                return false;
            continue;
        }
        if (xml.name() != QLatin1String("c") || rowIndex < 0)
            continue;
        const auto attrs = xml.attributes();
        const QString type = attrs.value(QLatin1String("t")).toString();
        const int style = attrs.value(QLatin1String("s")).toInt();
        int col = ColumnOfRef(attrs.value(QLatin1String("r")));
        if (col < 0) {
            // A cell without a usable reference follows the last one stored in its row: with A to
            // C filled the row's size is 3, so it goes to index 3, column D.
            col = static_cast<int>(grid.size() > static_cast<size_t>(rowIndex) ? grid[rowIndex].size() : 0);
        }
        if (col > 16383)
            return false;
        width = std::max<qint64>(width, col + 1);
        // The test uses the whole rectangle up to this cell, not the number of cells: a lone cell
        // in XFD1048576 would otherwise pad out a huge grid.
        if (!FBudget.Fits(rowIndex + 1, width))
            return false;
        QString raw;
        bool hasValue = false;
        QString inlineText;
        // Runs to the end of the cell. Formula elements are passed over, so a formula cell yields
        // its stored result.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                if (xml.name() == QLatin1String("v")) {
                    raw = xml.readElementText();
                    hasValue = true;
                } else if (xml.name() == QLatin1String("is")) {
                    inlineText = ReadRichText(xml, QStringLiteral("is"));
                    hasValue = true;
                }
            } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
                break;
            }
        }
        QVariant value;
        if (hasValue) {
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int idx = raw.toInt(&ok);
                // A shared string index that is unreadable or out of range fails the sheet,
                // instead of leaving a wrong or empty cell.
                if (!ok || idx < 0 || idx >= FShared.size())
                    return false;
                value = FShared[idx];
            } else if (type == QLatin1String("inlineStr")) {
                value = inlineText;
            } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
                value = raw;
            } else if (type == QLatin1String("b")) {
                value = raw.trimmed() == QLatin1String("1");
            } else if (type == QLatin1String("d")) {
                const QDateTime dt = QDateTime::fromString(raw, Qt::ISODate);
                // A time of exactly midnight gives a date alone: 2024-05-01T00:00:00 becomes
                // 2024-05-01, while 08:30 keeps both parts.
                value = dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
            } else {
                bool ok = false;
                const double d = raw.toDouble(&ok);
                // Content that does not parse as a number is kept as text, so nothing is lost.
                if (!ok)
                    value = raw;
                else if (style >= 0 && static_cast<size_t>(style) < FDateStyle.size() && FDateStyle[style])
                    value = SerialToDateValue(d, FDate1904);
                else
                    value = d;
            }
        }
        if (grid.size() <= static_cast<size_t>(rowIndex))
            grid.resize(rowIndex + 1);
        QVariantList &row = grid[rowIndex];
        // Pads only up to this column, so rows may differ in length. If a column comes twice, the
        // later cell replaces the earlier.
        while (row.size() <= col)
            row << QVariant();
        row[col] = value;
    }
    // An XML error ends the loops above quietly, so it is checked here before the table is added.
    // The budget is charged rows times the widest row.
    if (xml.hasError() || !FBudget.Take(static_cast<qint64>(grid.size()), width))
        return false;
    Tables.push_back(TableFromGrid(name + QLatin1Char('$'), grid, true));
    return true;
}

// The error pointer is written without a test, so callers must pass one. Failure in any sheet
// fails the whole load, although tables read earlier may already be in the list.
bool XlsxBook::Load(const QString &path, QString *error)
{
    int code = 0;
    // The consistency check makes libzip refuse a damaged archive at opening.
    ZipPtr zip(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!zip) {
        *error = ForeignFormatErrorText();
        return false;
    }
    FZip = zip.get();
    QByteArray workbook, rels;
    if (!ReadEntry(FZip, QStringLiteral("xl/workbook.xml"), workbook) ||
        !ReadEntry(FZip, QStringLiteral("xl/_rels/workbook.xml.rels"), rels) || !ReadSharedStrings() ||
        !ReadStyles()) {
        *error = ForeignFormatErrorText();
        return false;
    }
    std::map<QString, QString> targets;
    QXmlStreamReader relXml(rels);
    while (!relXml.atEnd()) {
        relXml.readNext();
        if (relXml.isStartElement() && relXml.name() == QLatin1String("Relationship")) {
            const auto a = relXml.attributes();
            QString target = a.value(QLatin1String("Target")).toString();
            // Targets starting with a slash count from the archive's root, others from xl:
            // "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml" both give
            // "xl/worksheets/sheet1.xml".
            if (target.startsWith(QLatin1Char('/')))
                target = target.mid(1);
            else
                target = QStringLiteral("xl/") + target;
            targets[a.value(QLatin1String("Id")).toString()] = target;
        }
    }
    std::vector<std::pair<QString, QString>> sheets;
    QXmlStreamReader xml(workbook);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("workbookPr")) {
            const auto v = xml.attributes().value(QLatin1String("date1904"));
            FDate1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (xml.name() == QLatin1String("sheet")) {
            const auto a = xml.attributes();
            QString rid;
            for (const QXmlStreamAttribute &attr : a)
                if (attr.name() == QLatin1String("id"))
                    rid = attr.value().toString();
            const auto it = targets.find(rid);
            // A sheet whose relationship is not listed is left out; if none remains, the load
            // fails below.
            if (it != targets.end())
                sheets.emplace_back(a.value(QLatin1String("name")).toString(), it->second);
        }
    }
    if (xml.hasError() || relXml.hasError() || sheets.empty()) {
        *error = ForeignFormatErrorText();
        return false;
    }
    // Sheets are read only after the whole workbook part, so the date system is settled, and
    // tables keep the workbook's order.
    for (const auto &[name, part] : sheets) {
        if (!ReadSheet(name, part)) {
            *error = ForeignFormatErrorText();
            return false;
        }
    }
    return true;
}

} // namespace

std::unique_ptr<TForeignReader> OpenXlsxFile(const QString &path, QString *error)
{
    XlsxBook book;
    if (!book.Load(path, error))
        return nullptr;
    // The tables are moved out and the archive was closed when Load returned, so the reader works
    // from memory alone.
    return std::make_unique<TMemoryTableReader>(std::move(book.Tables));
}

} // namespace foreign
