// fuzz-libs: foreignreaders foreigndata platform
// Foreign data files: dBase tables.
#include "fuzz_foreign.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return FuzzForeignFile(data, size, "input.dbf");
}
