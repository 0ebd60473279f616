#pragma once
// Body of the foreign-data fuzz targets: the bytes as a file of one kind,
// opened and read to the end by the reader that kind picks.
#include "ForeignReader.h"
#include "ForeignWire.h"
#include "UntrustedHelper.h"
#include "fuzz_support.h"

#include <algorithm>

inline int FuzzForeignFile(const uint8_t *data, size_t size, const char *fileName)
{
    fuzz::InputFile input(data, size, QString::fromLatin1(fileName));
    QString error;
    std::unique_ptr<TForeignReader> reader = OpenForeignFile(input.Path(), &error);
    if (!reader)
        return 0;
    for (const QString &table : reader->Tables()) {
        (void)reader->Columns(table);
        reader->ReadRows(table, [](const QVariantList &) { return true; });
    }
    return 0;
}

namespace fuzz {

// The frame sent, as the program takes it off the pipe.
inline QByteArray ThroughThePipe(const QByteArray &sent)
{
    TUntrustedFrames frames;
    frames.Feed(UntrustedFrame(sent));
    QByteArray payload;
    if (!frames.Next(payload) || frames.Broken() || payload != sent)
        __builtin_trap();
    return payload;
}

// A reader's answer as the helper program sends it (the tables, then each
// table's rows as the program asks for them by name) and as the program
// decodes it. An honest answer within the program's bounds is taken whole and
// unchanged: what it decodes encodes to the very bytes sent. A refusal there
// would turn a good file into the conversion message, a change into other
// data.
inline void CrossTheWire(TForeignReader &reader)
{
    using namespace foreign::wire;
    TWireBudget budget;
    std::vector<TForeignTable> received;
    for (const QString &name : reader.Tables()) {
        TForeignTable table;
        table.Name = name;
        table.Columns = reader.Columns(name);
        const QByteArray sent = EncodeTable(table);
        if (!budget.TakeBytes(sent.size()) || sent.size() > kMaxTableFrameBytes)
            return;
        TForeignTable got;
        if (!DecodeTable(ThroughThePipe(sent), got))
            __builtin_trap();
        if (!budget.TakeTable(got))
            return;
        if (EncodeTable(got) != sent)
            __builtin_trap();
        received.push_back(std::move(got));
    }
    for (const TForeignTable &asked : received) {
        // The program and the helper both take the first table of the name.
        const TForeignTable &table = *std::find_if(received.begin(), received.end(), [&](const TForeignTable &t) {
            return t.Name.compare(asked.Name, Qt::CaseInsensitive) == 0;
        });
        TWireBudget rows;
        reader.ReadRows(asked.Name, [&](const QVariantList &row) {
            const QByteArray sent = EncodeRow(row);
            if (!rows.TakeBytes(sent.size()))
                return false;
            QVariantList got;
            if (!DecodeRow(ThroughThePipe(sent), static_cast<qsizetype>(table.Columns.size()), got))
                __builtin_trap();
            if (!rows.TakeCells(std::max<qsizetype>(got.size(), 1)))
                return false;
            if (EncodeRow(got) != sent)
                __builtin_trap();
            return true;
        });
    }
}

} // namespace fuzz
