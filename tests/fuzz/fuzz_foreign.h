#pragma once
// Body of the foreign-data fuzz targets: the bytes as a file of one kind,
// opened and read to the end by the reader that kind picks.
#include "ForeignReader.h"
#include "fuzz_support.h"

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
