#pragma once
// ZIP extraction. Entry names are UTF-8 when they decode as such, else code page 949.
#include <QString>

struct ZipResult {
    bool ok = false;
    int filesWritten = 0;
    QString error; // first problem met, for the caller's message
};

// Extracts every entry below targetDir, creating sub-folders and overwriting
// files. An archive with any entry that would land outside targetDir (absolute
// path, "..", or a link) is refused as a whole and nothing is written.
ZipResult ExtractZip(const QString &zipFile, const QString &targetDir);
