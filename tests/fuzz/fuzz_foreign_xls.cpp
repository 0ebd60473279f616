// fuzz-libs: foreignreaders foreigndata platform
// Foreign data files: Excel 97 workbooks (FreeXL).
#include "fuzz_foreign.h"

// FreeXL's text conversion hands iconv a length reaching before a buffer of
// its own on some damaged workbooks (tests/data/hostile/
// damaged-codepage-name.xls). The program reads workbooks only in its helper
// process, which such a read ends; what this target looks for is our reader,
// so reads that FreeXL's own calls make are not reported here.
extern "C" const char *__asan_default_suppressions()
{
    return "interceptor_via_lib:libfreexl.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return FuzzForeignFile(data, size, "input.xls");
}
