#pragma once
// Excel 97 workbooks made to order: a BIFF8 stream of sheets, each claiming a
// size or not and holding cells, in a compound document of named entries
// (512-byte sectors; a stream under 4,096 bytes among the small streams, in
// the order of the entries, the rest in sectors of their own). The folder
// holds the root and then the entries in their order, four to a sector.
#include "ForeignReader.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace testsupport {

namespace compound {

inline void Put16(QByteArray &b, qsizetype at, quint32 v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(QByteArray &b, qsizetype at, quint32 v)
{
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}
inline QByteArray Record(int type, const QByteArray &payload)
{
    QByteArray r(4, '\0');
    Put16(r, 0, static_cast<quint32>(type));
    Put16(r, 2, static_cast<quint32>(payload.size()));
    return r + payload;
}

} // namespace compound

struct TBiffSheet {
    QByteArray Name;
    // The rows and columns its DIMENSIONS record claims; none without one.
    std::optional<std::pair<quint32, quint16>> Claim;
    // Cells holding a number, by row and column.
    std::vector<std::pair<quint16, quint16>> Cells;
};

// The workbook stream of the sheets: the sheet list, then each sheet's part.
inline QByteArray BiffWorkbook(const std::vector<TBiffSheet> &sheets)
{
    using namespace compound;
    QByteArray bof(16, '\0');
    Put16(bof, 0, 0x0600);
    Put16(bof, 2, 0x0005);
    QByteArray stream = Record(0x0809, bof);
    std::vector<qsizetype> places;
    for (const TBiffSheet &sheet : sheets) {
        QByteArray entry(8, '\0');
        entry[6] = static_cast<char>(sheet.Name.size());
        places.push_back(stream.size() + 4);
        stream += Record(0x0085, entry + sheet.Name);
    }
    stream += Record(0x000A, {});
    for (size_t i = 0; i < sheets.size(); ++i) {
        Put32(stream, places[i], static_cast<quint32>(stream.size()));
        Put16(bof, 2, 0x0010);
        stream += Record(0x0809, bof);
        if (sheets[i].Claim) {
            QByteArray dimensions(14, '\0');
            Put32(dimensions, 4, sheets[i].Claim->first);
            Put16(dimensions, 10, sheets[i].Claim->second);
            stream += Record(0x0200, dimensions);
        }
        for (const auto &[row, column] : sheets[i].Cells) {
            QByteArray number(14, '\0');
            Put16(number, 0, row);
            Put16(number, 2, column);
            stream += Record(0x0203, number);
        }
        stream += Record(0x000A, {});
    }
    return stream;
}

struct TCompoundEntry {
    QString Name;
    QByteArray Bytes;
    int Type = 2; // a stream
};

inline QByteArray CompoundFile(const std::vector<TCompoundEntry> &entries)
{
    using namespace compound;
    constexpr quint32 kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF;
    std::vector<QByteArray> sectors;
    std::vector<quint32> fat;
    const auto place = [&](const QByteArray &bytes) -> quint32 {
        if (bytes.isEmpty())
            return kEnd;
        const quint32 first = static_cast<quint32>(sectors.size());
        for (qsizetype at = 0; at < bytes.size(); at += 512) {
            QByteArray sector = bytes.mid(at, 512);
            sector.resize(512, '\0');
            sectors.push_back(sector);
            fat.push_back(static_cast<quint32>(sectors.size()));
        }
        fat.back() = kEnd;
        return first;
    };
    QByteArray small;
    std::vector<quint32> smallFat, starts(entries.size(), kEnd);
    for (size_t i = 0; i < entries.size(); ++i) {
        const QByteArray &b = entries[i].Bytes;
        if (b.isEmpty() || b.size() >= 4096)
            continue;
        starts[i] = static_cast<quint32>(small.size() / 64);
        const qsizetype units = (b.size() + 63) / 64;
        small += b + QByteArray(units * 64 - b.size(), '\0');
        for (qsizetype k = 1; k <= units; ++k)
            smallFat.push_back(k == units ? kEnd : starts[i] + static_cast<quint32>(k));
    }
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Bytes.size() >= 4096)
            starts[i] = place(entries[i].Bytes);
    const quint32 rootStart = place(small);
    QByteArray smallTable;
    for (const quint32 next : smallFat) {
        QByteArray v(4, '\0');
        Put32(v, 0, next);
        smallTable += v;
    }
    const quint32 smallTableStart = place(smallTable);
    QByteArray folder;
    const auto entry = [&folder](const QString &name, int type, quint32 start, quint32 size, quint32 child,
                                 quint32 next) {
        QByteArray e(128, '\0');
        for (qsizetype k = 0; k < name.size() && k < 31; ++k)
            Put16(e, 2 * k, name.at(k).unicode());
        Put16(e, 0x40, static_cast<quint32>(2 * (std::min<qsizetype>(name.size(), 31) + 1)));
        e[0x42] = static_cast<char>(type);
        e[0x43] = 1;
        Put32(e, 0x44, kFree);
        Put32(e, 0x48, next);
        Put32(e, 0x4C, child);
        Put32(e, 0x74, start);
        Put32(e, 0x78, size);
        folder += e;
    };
    entry(QStringLiteral("Root Entry"), 5, rootStart, static_cast<quint32>(small.size()), entries.empty() ? kFree : 1,
          kFree);
    for (size_t i = 0; i < entries.size(); ++i)
        entry(entries[i].Name, entries[i].Type, starts[i], static_cast<quint32>(entries[i].Bytes.size()), kFree,
              i + 1 < entries.size() ? static_cast<quint32>(i + 2) : kFree);
    while (folder.size() % 512)
        entry(QString(), 0, kFree, 0, kFree, kFree);
    const quint32 folderStart = place(folder);
    quint32 fatSectors = 1;
    while (fatSectors * 128 < sectors.size() + fatSectors)
        ++fatSectors;
    const quint32 fatFirst = static_cast<quint32>(sectors.size());
    for (quint32 k = 0; k < fatSectors; ++k) {
        sectors.push_back(QByteArray(512, '\0'));
        fat.push_back(0xFFFFFFFD);
    }
    fat.resize(fatSectors * 128, kFree);
    for (quint32 k = 0; k < fatSectors; ++k)
        for (int j = 0; j < 128; ++j)
            Put32(sectors[fatFirst + k], 4 * j, fat[k * 128 + j]);
    QByteArray header(512, '\0');
    header.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    Put16(header, 0x18, 0x3E);
    Put16(header, 0x1A, 3);
    Put16(header, 0x1C, 0xFFFE);
    Put16(header, 0x1E, 9);
    Put16(header, 0x20, 6);
    Put32(header, 0x2C, fatSectors);
    Put32(header, 0x30, folderStart);
    Put32(header, 0x38, 4096);
    Put32(header, 0x3C, smallFat.empty() ? kEnd : smallTableStart);
    Put32(header, 0x40, static_cast<quint32>((smallTable.size() + 511) / 512));
    Put32(header, 0x44, kEnd);
    for (quint32 k = 0; k < 109; ++k)
        Put32(header, 0x4C + 4 * k, k < fatSectors ? fatFirst + k : kFree);
    QByteArray file = header;
    for (const QByteArray &s : sectors)
        file += s;
    return file;
}

// The decoy: a small stream "WORKBOOK" holding a sheet of two cells, before
// the stream "Workbook" of 200 sheets, each claiming 65,536 x 256 cells.
inline QByteArray DecoyWorkbook()
{
    std::vector<TBiffSheet> claiming;
    for (int i = 0; i < 200; ++i)
        claiming.push_back({"S" + QByteArray::number(i), std::make_pair(65536u, quint16(256)), {}});
    return CompoundFile({{QStringLiteral("WORKBOOK"), BiffWorkbook({{"A", std::make_pair(1u, quint16(2)), {{0, 0}}}})},
                         {QStringLiteral("Workbook"), BiffWorkbook(claiming)}});
}

// Files a data road must refuse, and the words it must refuse each with: the
// decoy with the budget's, bytes that are no workbook with the format's.
struct TRefusedFile {
    const char *name;
    QByteArray bytes;
    QString told;
};
inline std::vector<TRefusedFile> RefusedWorkbooks()
{
    return {
        {"decoy.xls", DecoyWorkbook(), ForeignBudgetErrorText()},
        {"garbled.xls", QByteArray(4096, '\x07'), ForeignFormatErrorText()},
    };
}

} // namespace testsupport
