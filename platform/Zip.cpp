#include "Zip.h"

#include "CodePage949.h"
#include "PathJoin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <memory>
#include <sys/stat.h>
#include <zip.h>

namespace {

struct ZipCloser {
    void operator()(zip_t *z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};

QString DecodeName(const char *raw)
{
    const QByteArray bytes(raw);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return DecodeCp949(bytes);
}

bool IsLink(zip_t *z, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, index, 0, &system, &attributes) != 0)
        return false;
    return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

// The entry's path relative to the target, or an empty text when it would escape.
QString SafeRelativePath(QString name)
{
    name.replace('\\', '/');
    if (name.startsWith('/') || (name.size() >= 2 && name.at(1) == ':'))
        return {};
    const QStringList parts = name.split('/', Qt::SkipEmptyParts);
    for (const QString &part : parts)
        if (part == QLatin1String(".."))
            return {};
    return parts.join('/') + (name.endsWith('/') ? "/" : "");
}

} // namespace

ZipResult ExtractZip(const QString &zipFile, const QString &targetDir)
{
    ZipResult result;
    int err = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY, &err));
    if (!archive) {
        result.error = QStringLiteral("cannot open archive %1").arg(zipFile);
        return result;
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    struct Entry { zip_uint64_t index; QString path; };
    std::vector<Entry> entries;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!raw)
            continue;
        const QString name = DecodeName(raw);
        const QString rel = SafeRelativePath(name);
        if (rel.isEmpty() || rel == "/" || IsLink(archive.get(), static_cast<zip_uint64_t>(i))) {
            result.error = QStringLiteral("refused entry %1").arg(name);
            return result;
        }
        entries.push_back({static_cast<zip_uint64_t>(i), rel});
    }

    const QDir target(targetDir);
    if (!target.mkpath(".")) {
        result.error = QStringLiteral("cannot create %1").arg(targetDir);
        return result;
    }
    const QString root = QFileInfo(target.absolutePath()).canonicalFilePath();
    for (const Entry &e : entries) {
        const QString dest = JoinPath(root, e.path);
        if (e.path.endsWith('/')) {
            if (!QDir().mkpath(dest)) {
                result.error = QStringLiteral("cannot create %1").arg(dest);
                return result;
            }
            continue;
        }
        const QString parent = QFileInfo(dest).absolutePath();
        if (!QDir().mkpath(parent)) {
            result.error = QStringLiteral("cannot create %1").arg(parent);
            return result;
        }
        // A link already inside the target could still point elsewhere.
        const QString canonicalParent = QFileInfo(parent).canonicalFilePath();
        if (canonicalParent != root && !canonicalParent.startsWith(root + "/")) {
            result.error = QStringLiteral("refused entry %1").arg(e.path);
            return result;
        }
        if (QFileInfo(dest).isSymLink())
            QFile::remove(dest);
        std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(archive.get(), e.index, 0));
        QFile out(dest);
        if (!in || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            result.error = QStringLiteral("cannot extract %1").arg(e.path);
            return result;
        }
        char buffer[65536];
        zip_int64_t n;
        while ((n = zip_fread(in.get(), buffer, sizeof buffer)) > 0) {
            if (out.write(buffer, n) != n) {
                result.error = QStringLiteral("cannot write %1").arg(dest);
                return result;
            }
        }
        if (n < 0) {
            result.error = QStringLiteral("damaged entry %1").arg(e.path);
            return result;
        }
        ++result.filesWritten;
    }
    result.ok = true;
    return result;
}
