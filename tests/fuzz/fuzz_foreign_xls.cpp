// fuzz-libs: foreignreaders foreigndata platform
// Foreign data files: Excel 97 workbooks, read as the program reads them.
// FreeXL reads the sheets in a process of its own, as it does in the helper
// program, whose crash or hang is the conversion message; what we make of the
// sheets it hands over, and the answer that crosses to the program, run here.
#include "../common/workbook_apart.h"
#include "fuzz_foreign.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::InputFile input(data, size, QStringLiteral("input.xls"));
    static testsupport::TWorkbookReaderApart freexl;
    std::vector<foreign::TXlsSheet> sheets;
    if (!freexl.Read(input.Path(), sheets))
        return 0;
    std::vector<TForeignTable> tables;
    for (foreign::TXlsSheet &sheet : sheets)
        tables.push_back(foreign::XlsTable(std::move(sheet)));
    TMemoryTableReader reader(std::move(tables));
    fuzz::CrossTheWire(reader);
    return 0;
}
