// fuzz-libs: objects print foundation platform
// A page of the clip-art service as the clip-art window reads it: its body
// text (an archive answer or not) and its entries.
#include "ClipArtCatalog.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const QByteArray page = fuzz::Bytes(data, size);
    const QString text = ClipArtBodyText(page);
    // An answer is taken as a file name only when it is a bare archive name.
    if (IsArchiveAnswer(text) && IsSafeArchiveName(text) &&
        (text.contains(QLatin1Char('/')) || text.contains(QLatin1String(".."))))
        __builtin_trap();
    const auto entries = ClipArtListEntries(page, QUrl(QStringLiteral("http://127.0.0.1/p8/indexc.php?id=x")));
    if (entries.size() > 500)
        __builtin_trap();
    for (const TClipArtEntry &e : entries)
        if (e.link.scheme() != QLatin1String("http") && e.link.scheme() != QLatin1String("https"))
            __builtin_trap();
    return 0;
}
