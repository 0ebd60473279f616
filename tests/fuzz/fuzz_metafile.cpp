// fuzz-libs: untrusteddecode platform
// Metafile pictures as the helper program decodes them: the header checks,
// then libwmf or libemf2svg for what passes them. The first byte picks the
// kind, so one corpus holds both.
#include "MetafileSvg.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes = fuzz::Bytes(data + 1, size - 1);
    if (data[0] & 1)
        (void)DecodeEmfToSvg(bytes);
    else
        (void)DecodeWmfToSvg(bytes);
    return 0;
}
