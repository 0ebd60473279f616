// fuzz-libs: mergedata print foundation foreignreaders foreigndata platform
// Report templates (".dgp") a user opens on the data-list report page.
#include "ReportTemplate.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TXQPreviewInfo info;
    TReportColumns columns;
    QString error;
    ParseReportTemplate(fuzz::Bytes(data, size), info, columns, &error);
    (void)ReportTemplateBytes(info, columns);
    return 0;
}
