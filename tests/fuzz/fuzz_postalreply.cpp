// fuzz-libs: mergedata foundation platform
// A road-name service reply as both postal-code windows decode it: the raw
// body through the UTF-8 check, then the dialog's rows, the district list and
// the detection's rows with their codes.
#include "PostNoDetect.h"
#include "ZipCodeService.h"

#include <QByteArray>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(size));
    QString text;
    if (!postal::DecodeReplyBody(bytes, text))
        return 0;
    for (const QString &row : postal::BRParsing(postal::ClearWord(text)))
        (void)postal::FormatRow(row, true);
    (void)postal::DistrictNames(text);
    postal::TDetectRow row;
    postal::ApplyRoadNameReply(text, row);
    if (row.status == postal::TDetectStatus::Ok && !postal::IsPlausibleCode(row.code))
        __builtin_trap();
    return 0;
}
