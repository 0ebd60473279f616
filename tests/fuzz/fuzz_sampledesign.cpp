// fuzz-libs: sheets designer barcode objects print foundation platform
// What the sample-design window reads from the download host: the sample
// list, and an archive unpacked into the temp folder. Nothing may be written
// outside the temp and template folders, and the temp folder ends empty.
#include "SampleDesign.h"

#include "fuzz_support.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::StartOffscreenApp<QCoreApplication>("fuzz");
    static QTemporaryDir dir;
    if (size > (4u << 20))
        return 0;
    const QByteArray bytes = fuzz::Bytes(data, size);
    for (const TSampleEntry &e : ParseSampleList(bytes))
        if (e.sha256.size() != 32 || e.archive.contains(QLatin1Char('/')))
            std::abort();

    const QString temp = dir.filePath(QStringLiteral("Temp/"));
    const QString templ = dir.filePath(QStringLiteral("Template/X/"));
    QDir().mkpath(temp);
    {
        QFile f(temp + QStringLiteral("s.zip"));
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(bytes);
    }
    const QString got = UnpackSampleFile(temp + QStringLiteral("s.zip"), temp, templ).design;
    if (!QDir(temp).isEmpty() || (!got.isEmpty() && !got.startsWith(templ)))
        std::abort();
    if (!got.isEmpty())
        QFile::remove(got);
    // Nothing but the two folders (the template one only once something was
    // unpacked) exists beside each other.
    for (const QString &name : QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (name != QLatin1String("Temp") && name != QLatin1String("Template"))
            std::abort();
    return 0;
}
