// fuzz-libs: objects platform
// MP3 files of a folder the user picks: ID3 tags and MPEG audio frames.
#include "Mp3TrackInfo.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    (void)ReadMpegAudioInfo(bytes);
    (void)ReadID3v1(bytes);
    return 0;
}
