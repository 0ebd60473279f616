// fuzz-libs: platform
// RTF text from design files and the clipboard, in both of its forms.
#include "RtfReader.h"
#include "fuzz_support.h"

#include <QTextDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray rtf = fuzz::Bytes(data, size);
    QTextDocument doc;
    RtfToDocument(rtf, doc, 600);
    (void)RtfToPlainText(rtf);
    QTextDocument doc2;
    RtfToDocument(QString::fromLatin1(rtf), doc2);
    return 0;
}
