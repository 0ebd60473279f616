// fuzz-libs: platform
// Downloaded archives: whatever they hold, nothing may land outside the target folder.
#include "Zip.h"
#include "fuzz_support.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::InputFile input(data, size, QStringLiteral("input.zip"));
    QTemporaryDir outer;
    const QString target = outer.filePath(QStringLiteral("target"));
    QDir().mkpath(target);
    ExtractZip(input.Path(), target);
    // Anything beside the target folder is an escape.
    const QStringList beside = QDir(outer.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (beside != QStringList{QStringLiteral("target")})
        std::abort();
    return 0;
}
