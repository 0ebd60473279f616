// fuzz-libs: foreignreaders foreigndata platform
// Foreign data files: Access databases (mdbtools). The library is known to
// hang on some damaged catalogues; the program reads them only in the helper
// process, under its time limit.
#include "fuzz_foreign.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return FuzzForeignFile(data, size, "input.mdb");
}
