// fuzz-libs: foreignreaders foreigndata platform
// Foreign data files: Excel 97 workbooks, read as the program reads them.
// FreeXL reads the sheets in a process of its own, as it does in the helper
// program, whose crash or hang is the conversion message; what we make of the
// sheets it hands over, and the answer that crosses to the program, run here.
#include "../common/workbook_apart.h"
#include "fuzz_foreign.h"

// FreeXL's text conversion reads before a buffer of its own on some damaged
// workbooks, which in the program ends the helper. Here it happens in the
// child, where a sanitizer's report of it would take longer than hundreds of
// inputs: reads FreeXL's own calls make are let through, and FreeXL runs
// nowhere else in this process.
extern "C" const char *__asan_default_suppressions()
{
    return "interceptor_via_lib:libfreexl.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::InputFile input(data, size, QStringLiteral("input.xls"));
    // The weighing of the sheets' claims runs before FreeXL, here in this
    // process, where a fault of ours is seen.
    (void)foreign::XlsClaimedCells(input.Path());
    static testsupport::TWorkbookReaderApart freexl;
    std::vector<foreign::TXlsSheet> sheets;
    if (!freexl.Read(input.Path(), sheets))
        return 0;
    std::vector<TForeignTable> tables;
    for (foreign::TXlsSheet &sheet : sheets) {
        const quint32 rows = sheet.Rows;
        const qsizetype columns = rows > 0 ? sheet.Columns : 0;
        TForeignTable table = foreign::XlsTable(std::move(sheet));
        // A sheet's table is as wide as the sheet, its rows below the one
        // naming the columns, each a value a column.
        if (static_cast<qsizetype>(table.Columns.size()) != columns || table.Rows.size() + (rows > 0) > rows)
            __builtin_trap();
        for (const QVariantList &row : table.Rows)
            if (row.size() != columns)
                __builtin_trap();
        tables.push_back(std::move(table));
    }
    TMemoryTableReader reader(std::move(tables));
    fuzz::CrossTheWire(reader);
    return 0;
}
