// fuzz-libs: foreignreaders foreigndata platform
// Foreign data files: Excel 2007 workbooks.
#include "fuzz_foreign.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return FuzzForeignFile(data, size, "input.xlsx");
}
