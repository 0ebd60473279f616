/*
 * Unpacks a ZIP archive in stages over one list of entries. First the headers alone are read:
 * names become relative paths, and links, sizes and ratios are checked before anything is written.
 * Then the entries are unpacked into a staging folder inside the target, each held to the size its
 * header gave. Last, files already in the target are asked about and the staged ones renamed into
 * place. An early return hands back the result with its error, while the local objects close the
 * archive and remove the staging folder.
 */
#include "Zip.h"

#include "CodePage949.h"
#include "LazyLibrary.h"
#include "PathJoin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <sys/stat.h>
#include <zip.h>

namespace {

// libzip's functions the reader calls.
struct TZipCalls : TLibraryCalls {
    using TLibraryCalls::TLibraryCalls;
    decltype(&zip_open) Open = PLAKATO_LAZY_CALL(zip_open);
    decltype(&zip_discard) Discard = PLAKATO_LAZY_CALL(zip_discard);
    decltype(&zip_get_num_entries) NumEntries = PLAKATO_LAZY_CALL(zip_get_num_entries);
    decltype(&zip_get_name) GetName = PLAKATO_LAZY_CALL(zip_get_name);
    decltype(&zip_file_get_external_attributes) ExternalAttributes =
        PLAKATO_LAZY_CALL(zip_file_get_external_attributes);
    decltype(&zip_stat_init) StatInit = PLAKATO_LAZY_CALL(zip_stat_init);
    decltype(&zip_stat_index) StatIndex = PLAKATO_LAZY_CALL(zip_stat_index);
    decltype(&zip_fopen_index) OpenIndex = PLAKATO_LAZY_CALL(zip_fopen_index);
    decltype(&zip_fread) Read = PLAKATO_LAZY_CALL(zip_fread);
    decltype(&zip_fclose) Close = PLAKATO_LAZY_CALL(zip_fclose);
};

// Tries UTF-8 first because bytes of another encoding seldom form valid UTF-8, which makes a
// failure a usable sign of code page 949.
QString DecodeName(const char *raw)
{
    const QByteArray bytes(raw);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return DecodeCp949(bytes);
}

bool IsLink(const TZipCalls &zip, zip_t *z, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip.ExternalAttributes(z, index, 0, &system, &attributes) != 0)
        return false;
    // Archives made on Unix keep the file mode in the upper 16 bits: attributes of 0xA1FF0000
    // shift down to 0xA1FF, octal 120777, which is a link.
    return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

// The entry's path relative to the target, or an empty text when it would escape.
QString SafeRelativePath(QString name)
{
    // Backslashes become slashes first, so the checks below also see paths written the Windows
    // way, such as ..\x.
    name.replace('\\', '/');
    // A colon in second place marks a drive, as in C:/x or C:x.
    if (name.startsWith('/') || (name.size() >= 2 && name.at(1) == ':'))
        return {};
    const QStringList parts = name.split('/', Qt::SkipEmptyParts);
    for (const QString &part : parts)
        if (part == QLatin1String(".."))
            return {};
    // Empty parts are dropped, so a//b/ becomes a/b/; the final slash is put back because the
    // later loops tell folders from files by it alone.
    return parts.join('/') + (name.endsWith('/') ? "/" : "");
}

// Removes the folders mkpath made for the target when nothing came of them.
class MadeFolders {
public:
    // Walks up from the target to the first folder that exists, and so must run before mkpath.
    // With only /a present, a target of /a/b/c lists /a/b/c, then /a/b.
    explicit MadeFolders(const QString &target)
    {
        for (QFileInfo at(QDir(target).absolutePath()); !at.exists() && !at.isRoot();
             at = QFileInfo(at.absolutePath()))
            FMade << at.absoluteFilePath();
    }
    // Emptying the list leaves the destructor nothing to do, so a target that stays empty, as
    // after an archive with no entries, is not removed.
    void Keep() { FMade.clear(); }
    ~MadeFolders()
    {
        // The deepest folder comes first, so each parent has lost its child by the time its own
        // turn comes.
        for (const QString &folder : FMade)
            QDir().rmdir(folder); // only when empty
    }

private:
    QStringList FMade;
};

} // namespace

QString ZipTooLargeText()
{
    return QStringLiteral("압축 파일이 너무 크게 풀리거나 파일이 너무 많아 풀지 않았습니다.");
}

ZipResult ExtractZip(const QString &zipFile, const QString &targetDir, const ZipLimits &limits,
                     const ZipMayReplace &mayReplace)
{
    return ExtractZip(zipFile, targetDir, limits, LibZip(), mayReplace);
}

ZipResult ExtractZip(const QString &zipFile, const QString &targetDir, const ZipLimits &limits, TLazyLibrary &libzip,
                     const ZipMayReplace &mayReplace)
{
    ZipResult result;
    const TZipCalls zip(libzip);
    if (!zip.Complete()) {
        result.error =
            QStringLiteral("cannot open archive %1 (%2)").arg(zipFile, QString::fromStdString(zip.Missing()));
        return result;
    }
    int err = 0;
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(
        zip.Open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY, &err), zip.Discard);
    if (!archive) {
        result.error = QStringLiteral("cannot open archive %1").arg(zipFile);
        return result;
    }
    auto tooLarge = [&result](const QString &why) {
        result.tooLarge = true;
        result.error = why;
        return result;
    };
    const zip_int64_t count = zip.NumEntries(archive.get(), 0);
    if (count > limits.maxEntries)
        return tooLarge(QStringLiteral("%1 entries").arg(count));
    struct Entry {
        zip_uint64_t index;
        QString path;
        qint64 size;
    };
    std::vector<Entry> entries;
    qint64 claimed = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        // The raw flag asks libzip for the stored bytes unconverted, leaving the choice of
        // encoding to DecodeName.
        const char *raw = zip.GetName(archive.get(), index, ZIP_FL_ENC_RAW);
        if (!raw)
            continue;
        const QString name = DecodeName(raw);
        const QString rel = SafeRelativePath(name);
        if (rel.isEmpty() || rel == "/" || IsLink(zip, archive.get(), index)) {
            result.error = QStringLiteral("refused entry %1").arg(name);
            return result;
        }
        zip_stat_t st;
        zip.StatInit(&st);
        if (zip.StatIndex(archive.get(), index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
            || !(st.valid & ZIP_STAT_COMP_SIZE)) {
            result.error = QStringLiteral("damaged entry %1").arg(name);
            return result;
        }
        // Sizes past what a signed count holds are as good as endless.
        const qint64 size = st.size > static_cast<zip_uint64_t>(limits.maxTotalBytes)
                                ? limits.maxTotalBytes + 1
                                : static_cast<qint64>(st.size);
        // An oversized entry was cut to one past the limit, which is enough to trip the check
        // below whatever came before it.
        claimed += size;
        if (claimed > limits.maxTotalBytes)
            return tooLarge(QStringLiteral("more than %1 bytes unpacked").arg(limits.maxTotalBytes));
        // Whole quotients: size / packed >= ratio exactly when size >= ratio * packed.
        if (static_cast<zip_uint64_t>(size) / std::max<zip_uint64_t>(st.comp_size, 1)
            >= static_cast<zip_uint64_t>(limits.maxRatio))
            return tooLarge(QStringLiteral("entry %1 packed %2 to 1").arg(name).arg(size / std::max<zip_uint64_t>(st.comp_size, 1)));
        // With a limit of 400 and 10 packed bytes, 3999 bytes give 399 and get here, while 4000
        // give 400 and are refused. A packed size of 0 is divided as 1.
        entries.push_back({index, rel, size});
    }

    // Declared before staging, so it is destroyed after it: the staging folder has to be gone
    // before rmdir can find the target empty.
    MadeFolders made(targetDir);
    const QDir target(targetDir);
    if (!target.mkpath(".")) {
        result.error = QStringLiteral("cannot create %1").arg(targetDir);
        return result;
    }
    // Taken after mkpath because a missing path has no canonical form. Links are resolved here so
    // that the canonical parents compared with it later are in the same form.
    const QString root = QFileInfo(target.absolutePath()).canonicalFilePath();
    // Everything comes out here first; whatever fails, the folder goes with it.
    QTemporaryDir staging(JoinPath(root, QStringLiteral(".unzip-XXXXXX")));
    if (!staging.isValid()) {
        result.error = QStringLiteral("cannot create a folder in %1").arg(root);
        return result;
    }
    qint64 total = 0;
    for (const Entry &e : entries) {
        const QString dest = JoinPath(staging.path(), e.path);
        if (e.path.endsWith('/')) {
            if (!QDir().mkpath(dest)) {
                result.error = QStringLiteral("cannot create %1").arg(e.path);
                return result;
            }
            continue;
        }
        if (!QDir().mkpath(QFileInfo(dest).absolutePath())) {
            result.error = QStringLiteral("cannot create the folder of %1").arg(e.path);
            return result;
        }
        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> in(zip.OpenIndex(archive.get(), e.index, 0), zip.Close);
        QFile out(dest);
        // Truncate lets a repeated name overwrite the earlier copy, so the last one in the archive
        // wins.
        if (!in || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            result.error = QStringLiteral("cannot extract %1").arg(e.path);
            return result;
        }
        char buffer[65536];
        zip_int64_t n;
        qint64 written = 0;
        while ((n = zip.Read(in.get(), buffer, sizeof buffer)) > 0) {
            written += n;
            total += n;
            // The header lied about the size: what it claimed is all we take.
            if (written > e.size || total > limits.maxTotalBytes)
                return tooLarge(QStringLiteral("entry %1 unpacks past its stated size").arg(e.path));
            if (out.write(buffer, n) != n) {
                result.error = QStringLiteral("cannot write %1").arg(e.path);
                return result;
            }
        }
        // Buffered bytes are forced out here, so a full disk shows up before anything is moved
        // into the target.
        if (n < 0 || !out.flush()) {
            result.error = QStringLiteral("damaged entry %1").arg(e.path);
            return result;
        }
    }

    // What is in the target already may be the user's own: each such file
    // is asked about before anything moves.
    for (const Entry &e : entries) {
        // exists follows links and is false for a dangling one, hence the separate test for a
        // link.
        const QFileInfo existing(JoinPath(root, e.path));
        if (e.path.endsWith('/') || !(existing.exists() || existing.isSymLink()) || existing.isDir())
            continue;
        if (!mayReplace || !mayReplace(existing.filePath())) {
            result.kept = true;
            result.error = QStringLiteral("kept %1").arg(e.path);
            return result;
        }
    }

    // All came out whole: into place.
    made.Keep();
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
        // The added slash keeps out neighbours: for a root of /a/out, the parent /a/out2 does not
        // match.
        if (canonicalParent != root && !canonicalParent.startsWith(root + "/")) {
            result.error = QStringLiteral("refused entry %1").arg(e.path);
            return result;
        }
        const QString staged = JoinPath(staging.path(), e.path);
        if (!QFileInfo::exists(staged))
            continue; // the same name twice: its last copy has been moved already
        const QFileInfo existing(dest);
        // QFile::rename does not overwrite, so the old file must go first; for a link, remove
        // takes the link itself and not what it points to.
        if (existing.isSymLink() || existing.isFile())
            QFile::remove(dest);
        if (!QFile::rename(staged, dest)) {
            result.error = QStringLiteral("cannot write %1").arg(dest);
            return result;
        }
        // Folders are not counted, and a repeated name counts once.
        ++result.filesWritten;
    }
    result.ok = true;
    return result;
}
