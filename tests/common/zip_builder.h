#pragma once
// ZIP archives written with libzip for the suites that hand archives to the
// code under test: names stored byte for byte, an entry marked as a link where
// asked. Include only from suites that link libzip.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

namespace testsupport {

struct ZipEntry {
    QByteArray name;
    QByteArray data;
    bool symlink = false;
};

// The archive's bytes; empty when libzip could not write it.
inline QByteArray MakeZip(const std::vector<ZipEntry> &entries)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("a.zip");
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return {};
    for (const ZipEntry &e : entries) {
        zip_source_t *src = zip_source_buffer(z, e.data.constData(), static_cast<zip_uint64_t>(e.data.size()), 0);
        const zip_int64_t index = zip_file_add(z, e.name.constData(), src, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
        if (index >= 0 && e.symlink)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    if (zip_close(z) != 0)
        return {};
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace testsupport
