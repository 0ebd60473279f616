// Excel 97-2003 workbooks through FreeXL, which decodes text with the
// workbook's own code page. Password-protected (obfuscated) workbooks are
// refused. Sheets are listed as "name$".
#include "ForeignTables.h"

#include <QFile>
#include <QSet>

#include <algorithm>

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


// The size each sheet of a workbook claims, read before FreeXL opens it:
// FreeXL makes room for every cell a sheet claims as it opens the file, so a
// few kilobytes claiming 65,536 x 256 cells would cost seconds and hundreds
// of megabytes before any budget is asked. The claims are read from the very
// bytes FreeXL reads, found the way it finds them, a sector at a time.
class TCompoundStream {
public:
    // The workbook stream as FreeXL takes it: among the entries of the
    // folder's first sector alone, in their order, the first named exactly
    // "Workbook" or "Book" (of Excel 5 and 95), whatever kind of entry it is;
    // its size the low half of the entry's size. A stream no longer than the
    // header's cutoff (in a file with small streams at all) is read from the
    // start of the small streams' container, the stream of the last entry
    // named "Root Entry" before it, wherever its own pieces lie.
    bool Open(const QString &path)
    {
        FFile.setFileName(path);
        if (!FFile.open(QIODevice::ReadOnly))
            return false;
        const QByteArray head = FFile.read(512);
        if (head.size() != 512 || !head.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
            return false;
        const int shift = U16(head, 0x1E);
        if ((shift != 9 && shift != 12) || U16(head, 0x20) != 6)
            return false;
        FSectorSize = 1 << shift;
        const qint64 sectors = FFile.size() / FSectorSize; // the header's included: a bound, never short
        const quint32 fatSectors = U32(head, 0x2C);
        if (fatSectors > sectors)
            return false;
        // Where the allocation table lies: 109 places in the header, the
        // rest in a chain of sectors of places.
        std::vector<quint32> fatPlaces;
        for (int i = 0; i < 109 && fatPlaces.size() < fatSectors; ++i)
            fatPlaces.push_back(U32(head, 0x4C + 4 * i));
        quint32 more = U32(head, 0x44);
        const int perSector = FSectorSize / 4;
        for (qint64 hops = 0; fatPlaces.size() < fatSectors; ++hops) {
            QByteArray sector;
            if (hops > sectors || !ReadSector(more, sector))
                return false;
            for (int i = 0; i < perSector - 1 && fatPlaces.size() < fatSectors; ++i)
                fatPlaces.push_back(U32(sector, 4 * i));
            more = U32(sector, 4 * (perSector - 1));
        }
        for (const quint32 place : fatPlaces) {
            QByteArray sector;
            if (!ReadSector(place, sector))
                return false;
            for (int i = 0; i < perSector; ++i)
                FFat.push_back(U32(sector, 4 * i));
        }
        QByteArray folder, root, workbook;
        if (!ReadSector(U32(head, 0x30), folder))
            return false;
        for (int at = 0; at + 128 <= folder.size() && workbook.isEmpty(); at += 128) {
            const QByteArray entry = folder.mid(at, 128);
            const QString name = EntryName(entry);
            if (name == QLatin1String("Root Entry"))
                root = entry;
            else if ((name == QLatin1String("Workbook") || name == QLatin1String("Book")) &&
                     U32(entry, 0x74) != 0xFFFFFFFFu)
                workbook = entry;
        }
        if (workbook.isEmpty())
            return false;
        FSize = static_cast<qint64>(U32(workbook, 0x78));
        if (FSize > FFile.size())
            return false;
        FSmall = U32(head, 0x40) > 0 && FSize <= U32(head, 0x38);
        if (!FSmall)
            return Units(U32(workbook, 0x74));
        // A small stream FreeXL reads from the container's first byte on,
        // no further than the container holds.
        return !root.isEmpty() && FSize <= static_cast<qint64>(U32(root, 0x78)) && Units(U32(root, 0x74));
    }

    // Whether the stream is read from the small streams' container, where
    // FreeXL takes a record of no kind and no length for a record like any
    // other, not for the stream's end.
    bool Small() const { return FSmall; }

    qint64 Size() const { return FSize; }

    // count bytes of the stream from pos; false past its end.
    bool Read(qint64 pos, int count, QByteArray &bytes)
    {
        bytes.clear();
        if (pos < 0 || count < 0 || pos + count > FSize)
            return false;
        while (count > 0) {
            const qint64 unit = pos / FSectorSize;
            const int within = static_cast<int>(pos % FSectorSize);
            const int n = std::min(count, FSectorSize - within);
            if (unit != FCachedUnit) {
                if (!FFile.seek(FUnits[static_cast<size_t>(unit)]))
                    return false;
                FCached = FFile.read(FSectorSize);
                FCachedUnit = unit;
            }
            if (FCached.size() < within + n)
                return false;
            bytes.append(FCached.constData() + within, n);
            pos += n;
            count -= n;
        }
        return true;
    }

private:
    static quint32 U16(const QByteArray &b, int at)
    {
        return static_cast<quint8>(b[at]) | static_cast<quint32>(static_cast<quint8>(b[at + 1])) << 8;
    }
    static quint32 U32(const QByteArray &b, int at) { return U16(b, at) | U16(b, at + 2) << 16; }

    qint64 SectorOffset(quint32 sector) const { return (static_cast<qint64>(sector) + 1) * FSectorSize; }

    bool ReadSector(quint32 sector, QByteArray &bytes)
    {
        if (SectorOffset(sector) + FSectorSize > FFile.size() || !FFile.seek(SectorOffset(sector)))
            return false;
        bytes = FFile.read(FSectorSize);
        return bytes.size() == FSectorSize;
    }

    // The places of a chain, which may neither loop nor leave its table.
    static bool Chain(const std::vector<quint32> &table, quint32 start, std::vector<quint32> &places)
    {
        places.clear();
        for (quint32 at = start; at != 0xFFFFFFFEu; at = table[at]) {
            if (at >= table.size() || places.size() >= table.size())
                return false;
            places.push_back(at);
        }
        return true;
    }

    // The name FreeXL compares: the characters the entry's name length
    // gives, up to the first nul, read no further than the entry.
    static QString EntryName(const QByteArray &entry)
    {
        const int units = std::min<int>(U16(entry, 0x40) / 2, 64);
        QString name;
        for (int i = 0; i < units; ++i) {
            const char16_t u = static_cast<char16_t>(U16(entry, 2 * i));
            if (u == 0)
                break;
            name += QChar(u);
        }
        return name;
    }

    // The file offsets of the sectors of the chain from start, enough of
    // them for the stream's size.
    bool Units(quint32 start)
    {
        std::vector<quint32> chain;
        if (!Chain(FFat, start, chain) || static_cast<qint64>(chain.size()) * FSectorSize < FSize)
            return false;
        for (const quint32 place : chain)
            FUnits.push_back(SectorOffset(place));
        return true;
    }

    QFile FFile;
    int FSectorSize = 512;
    std::vector<quint32> FFat;
    qint64 FSize = 0;
    bool FSmall = false;
    std::vector<qint64> FUnits;
    qint64 FCachedUnit = -1;
    QByteArray FCached;
};

} // namespace

// What FreeXL makes room for, counted against one budget. Every DIMENSIONS
// record: FreeXL makes room for each it meets, the last row and column past
// the used area. A sheet without one: the rows and columns its cells reach,
// as FreeXL sizes it after reading the stream. And for each such sheet,
// FreeXL makes room once more for the sheet it read last, whatever that
// sheet's size: a sheet as large as the largest any part of the stream claims
// is counted for it.
TXlsClaim XlsClaimedCells(const QString &path)
{
    TCompoundStream stream;
    if (!stream.Open(path))
        return TXlsClaim::Unreadable;
    TForeignBudget budget;
    bool biff8 = true, versionKnown = false;
    // The part of the stream from a sheet's BOF to its EOF.
    struct TPart {
        bool Open = false;
        bool Sized = false;   // a DIMENSIONS record was met in it
        qint64 Rows = 0;      // the rows and columns its cells reach
        qint64 Columns = 0;
    } part;
    std::vector<quint32> sheetsAt;       // where each sheet's part begins, as the sheet list says
    std::vector<qint64> sizedPartsAt;    // where the parts with a DIMENSIONS record begin
    qint64 partAt = -1;
    qint64 largestRows = 0, largestColumns = 0;
    const auto claimed = [&](qint64 rows, qint64 columns) {
        if (rows * std::max<qint64>(columns, 1) > largestRows * std::max<qint64>(largestColumns, 1)) {
            largestRows = rows;
            largestColumns = columns;
        }
        return budget.Take(rows, columns);
    };
    // A part ended: a sheet without its DIMENSIONS record is as large as
    // its cells reach, a row and a column at least.
    const auto endPart = [&]() {
        if (!part.Open)
            return true;
        part.Open = false;
        if (part.Sized) {
            sizedPartsAt.push_back(partAt);
            return true;
        }
        return claimed(part.Rows + 1, part.Columns + 1);
    };
    QByteArray head, data;
    for (qint64 pos = 0; pos + 4 <= stream.Size();) {
        if (!stream.Read(pos, 4, head))
            return TXlsClaim::Unreadable;
        const quint32 id = static_cast<quint8>(head[0]) | static_cast<quint32>(static_cast<quint8>(head[1])) << 8;
        const int length = static_cast<quint8>(head[2]) | static_cast<quint8>(head[3]) << 8;
        // A record of no kind and no length ends a stream FreeXL reads
        // sector by sector.
        if (id == 0 && length == 0 && !stream.Small())
            break;
        const qint64 at = pos;
        pos += 4;
        auto u16 = [&data](int i) {
            return static_cast<quint32>(static_cast<quint8>(data[i]) | static_cast<quint8>(data[i + 1]) << 8);
        };
        if (id == 0x0809) {
            // The first BOF tells Excel 97 and later from Excel 5 and 95;
            // one met between parts begins a sheet's part.
            if (!versionKnown) {
                if (!stream.Read(pos, std::min(length, 2), data) || data.size() < 2)
                    return TXlsClaim::Unreadable;
                biff8 = u16(0) == 0x0600;
                versionKnown = true;
            } else if (!part.Open) {
                part = TPart();
                part.Open = true;
                partAt = at;
            }
        } else if (id == 0x000A) {
            if (!endPart())
                return TXlsClaim::TooLarge;
        } else if (id == 0x0085) {
            // A sheet of the list, and where its part begins.
            if (length < 4 || !stream.Read(pos, 4, data))
                return TXlsClaim::Unreadable;
            sheetsAt.push_back(u16(0) | u16(2) << 16);
        } else if (id == 0x0200) {
            // A record too short for its fields is read on into the next
            // record by FreeXL: a damaged file, not a claim to take.
            const int needed = biff8 ? 14 : 10;
            if (length < needed || !stream.Read(pos, needed, data))
                return TXlsClaim::Unreadable;
            const qint64 rows = biff8 ? static_cast<qint64>(u16(4) | u16(6) << 16) : u16(2);
            const qint64 columns = biff8 ? u16(10) : u16(6);
            part.Sized = true;
            if (!claimed(rows, columns))
                return TXlsClaim::TooLarge;
        } else if (id == 0x0203 || id == 0x0204 || id == 0x0205 || id == 0x027E || id == 0x00BD || id == 0x00FD) {
            // A cell (a number, text, truth value or several numbers): its
            // row and column size a sheet without DIMENSIONS. Of several
            // numbers, the last column counts too.
            if (length < 4 || !stream.Read(pos, 4, data))
                return TXlsClaim::Unreadable;
            part.Rows = std::max<qint64>(part.Rows, u16(0));
            part.Columns = std::max<qint64>(part.Columns, u16(2));
            if (id == 0x00BD && length >= 6) {
                if (!stream.Read(pos + length - 2, 2, data))
                    return TXlsClaim::Unreadable;
                part.Columns = std::max<qint64>(part.Columns, u16(0));
            }
        }
        pos += length;
    }
    if (!endPart())
        return TXlsClaim::TooLarge;
    // The sheets FreeXL finds no DIMENSIONS for: those whose part it never
    // meets, or meets without one, or after another sheet of the same place.
    const QSet<qint64> sized(sizedPartsAt.cbegin(), sizedPartsAt.cend());
    QSet<quint32> seen;
    qint64 unsized = 0;
    for (const quint32 at : sheetsAt) {
        const bool first = !seen.contains(at);
        seen.insert(at);
        if (!first || !sized.contains(at))
            ++unsized;
    }
    for (qint64 i = 0; i < unsized; ++i)
        if (!budget.Take(largestRows, largestColumns))
            return TXlsClaim::TooLarge;
    return TXlsClaim::Fits;
}

bool ReadXlsSheets(const QString &path, const std::function<void(TXlsSheet &&)> &onSheet, bool *tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    // An Excel 97 file is a compound document; anything else is not one.
    // What its sheets claim is weighed before FreeXL makes room for it.
    switch (XlsClaimedCells(path)) {
    case TXlsClaim::Unreadable:
        return false;
    case TXlsClaim::TooLarge:
        if (tooLarge)
            *tooLarge = true;
        return false;
    case TXlsClaim::Fits:
        break;
    }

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
        // The sheet's size as FreeXL took it is checked again before any
        // cell is read.
        if (!budget.Take(rows, cols)) {
            if (tooLarge)
                *tooLarge = true;
            return false;
        }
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
    // The sheet's rows are those from the first that holds something, the
    // names of the columns, to the last: rows above and below them are not
    // made, however many the sheet claims; empty rows between them stay.
    const quint32 first = sheet.Cells.empty() ? 0 : sheet.Cells.front().Row;
    const quint32 made = sheet.Rows == 0 ? 0 : sheet.Cells.empty() ? 1 : sheet.Cells.back().Row + 1 - first;
    std::vector<QVariantList> grid;
    grid.reserve(made);
    size_t next = 0;
    for (quint32 r = first; r < first + made; ++r) {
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
    bool tooLarge = false;
    if (!ReadXlsSheets(
            path, [&tables](TXlsSheet &&sheet) { tables.push_back(XlsTable(std::move(sheet))); }, &tooLarge)) {
        *error = tooLarge ? ForeignBudgetErrorText() : ForeignFormatErrorText();
        return nullptr;
    }
    return std::make_unique<TMemoryTableReader>(std::move(tables));
}

} // namespace foreign
