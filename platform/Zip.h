#pragma once
// ZIP extraction. Entry names are UTF-8 when they decode as such, else code page 949.
#include <QString>
#include <QtGlobal>
#include <functional>

class TLazyLibrary;

// How much one archive may unpack to. An archive is refused when its entry
// headers claim more, and extraction stops when the bytes that come out go
// past what the headers claimed or past these bounds.
struct ZipLimits {
    qint64 maxTotalBytes = 512ll << 20; // all entries together, unpacked
    int maxEntries = 4096;
    // Unpacked to packed size of one entry, held to every entry whatever
    // its size (many small dense entries add up as one large one does): an
    // entry at the ratio or past it is refused. Deflate of ordinary files
    // stays far below, a bomb is near 1000.
    int maxRatio = 400;
};

struct ZipResult {
    bool ok = false;
    bool tooLarge = false; // refused for one of the limits
    bool kept = false;     // a file already in the target was not to be replaced
    int filesWritten = 0;
    QString error; // first problem met, for the log
};

// The user's message for an archive refused for its size.
QString ZipTooLargeText();

// Asked, with its path, whether a file already in the target may be replaced.
using ZipMayReplace = std::function<bool(const QString &existing)>;

// Extracts every entry below targetDir, creating sub-folders. An archive with
// any entry that would land outside targetDir (absolute path, "..", or a
// link), or beyond the limits, is refused as a whole: the entries are
// unpacked into a hidden folder inside targetDir first and moved into place
// only once all of them came out whole, so a refusal leaves the target as it
// was. A file already in the target is replaced only when mayReplace,
// asked for each such file before anything is moved, answers true for
// every one (never without it); otherwise nothing is moved.
ZipResult ExtractZip(const QString &zipFile, const QString &targetDir, const ZipLimits &limits = {},
                     const ZipMayReplace &mayReplace = {});
// The same with libzip taken from the given library instead of the program's
// own; an archive counts as unreadable when the library cannot be loaded.
ZipResult ExtractZip(const QString &zipFile, const QString &targetDir, const ZipLimits &limits, TLazyLibrary &libzip,
                     const ZipMayReplace &mayReplace = {});
