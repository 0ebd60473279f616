/*
 * Takes a sample design from the product catalogue to an open document. The category tree and the
 * URLs lead to a sample list, whose parsed entries name an archive and its digest; the archive is
 * fetched, unpacked into the template folder, and the design found there is put onto the main
 * window. The functions keep no state between calls: what one step yields goes to the next as a
 * URL, path or result struct. Opening replaces the user's document, so the file is checked before
 * anything is closed.
 */
#include "SampleDesign.h"

#include "ClipArtCatalog.h"
#include "PathJoin.h"
#include "SheetMainLink.h"
#include "XQDesigner.h"
#include "XQEditService.h"
#include "XQSheet.h"
#include "Zip.h"
#include "frm_SelectSheet.h"
#include "uCommon.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>

namespace {

// An empty URL stands for "no address" here, so callers test isEmpty() instead of an error code. A
// port of 0 or below is left out, which means the default port of http.
QUrl HostUrl(const QString &host, int port, const QString &path)
{
    if (host.trimmed().isEmpty())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host.trimmed());
    if (port > 0)
        url.setPort(port);
    url.setPath(path);
    return url.isValid() ? url : QUrl();
}

} // namespace

std::vector<TSampleCategory> SampleCategoryTree(const QSqlDatabase &db)
{
    static const char *const categories[][2] = {
        {"주소표기용라벨", "addr_"},   {"분류표기용라벨", "cate_"},     {"물류관리용라벨", "distri_"},
        {"파일인덱스용라벨", "filei_"}, {"바코드용라벨", "barcode_"},    {"레이저광택라벨", "laser_"},
        {"A6라벨", "a6_"},             {"CD라벨", "cd_"},               {"미디어용라벨", "media_"},
        {"캐릭터라벨", "chara_"},      {"바인더라벨", ""},              {"컬러라벨", "color_"},
        {"형광라벨", "fluo_"},         {"스페셜라벨", "sp_"},           {"투명/반투명라벨", "trans_"},
        {"명함용지", "bcard_"},        {"엽서용지", ""},                {"포토스티커용지", "photos_"},
        {"스페셜잉크젯용지", "spink_"}, {"이름표뱃지", "namet_"},        {"인덱스라벨", "index_"},
    };
    std::vector<TSampleCategory> tree;
    for (const auto &c : categories)
        tree.push_back({QString::fromUtf8(c[0]), QString::fromUtf8(c[1]), {}});
    // The categories are already in the tree at this point, so a closed database or a failed query
    // still gives all the nodes, just without products.
    if (!db.isOpen())
        return tree;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT t.TYPE_NAME, p.LABL_NAME FROM TA130 p JOIN TA120 t ON t.TYPE_NOXX = p.TYPE_NOXX "
                               "ORDER BY t.SORT_ORDR, p.SORT_ORDR, p.LABL_NAME")))
        return tree;
    while (q.next()) {
        const QString prefix = SampleCategoryPrefix(q.value(0).toString().remove(QLatin1Char(' ')));
        // Two categories have an empty prefix. Without this test a type that belongs to no
        // category would compare equal to both and be listed under them.
        if (prefix.isEmpty())
            continue;
        for (TSampleCategory &c : tree)
            if (c.prefix == prefix && !c.codes.contains(q.value(1).toString()))
                c.codes << q.value(1).toString();
    }
    return tree;
}

QUrl SamplePageUrl(const QString &host, int port, const QString &prefix, const QString &code)
{
    if (prefix.isEmpty() || code.isEmpty())
        return {};
    QUrl url = HostUrl(host, port, QStringLiteral("/p8/indexs.php"));
    // The value is encoded first and then set in strict mode, so reserved characters stay part of
    // the id: prefix "cd_" with code "A&B" gives "id=cd_A%26B", not a second parameter.
    if (!url.isEmpty())
        url.setQuery(QStringLiteral("id=") + QString::fromLatin1(QUrl::toPercentEncoding(prefix + code)),
                     QUrl::StrictMode);
    return url;
}

QUrl SampleArchiveUrl(const QString &host, int port, const QString &archive)
{
    // The name is tested before it becomes part of a path; a refused one gives an empty URL.
    if (!IsSafeArchiveName(archive))
        return {};
    return HostUrl(host, port, QStringLiteral("/update/Plakato8/SDesign/") + archive);
}

std::vector<TSampleEntry> ParseSampleList(const QByteArray &page)
{
    std::vector<TSampleEntry> entries;
    if (page.size() > kMaxSampleListBytes)
        return entries;
    for (const QByteArray &raw : page.split('\n')) {
        // The limit counts accepted entries, not lines, so malformed lines do not use it up.
        if (entries.size() >= 1000)
            break;
        const QString line = QString::fromUtf8(raw).trimmed();
        const QStringList parts = line.split(QLatin1Char('|'));
        // Exactly three fields are needed: a title that itself holds a "|" makes four, and the
        // line is dropped.
        if (parts.size() != 3)
            continue;
        const QString archive = parts[0].trimmed();
        const QString title = parts[1].trimmed();
        const QByteArray hex = parts[2].trimmed().toLatin1();
        if (!IsSafeArchiveName(archive) || title.isEmpty() || hex.size() != 64)
            continue;
        // QByteArray::fromHex skips characters that are not hex digits, so 64 characters with one
        // stray letter would give a shorter digest. The cast is needed because isxdigit is
        // undefined for negative char values.
        bool hexOnly = true;
        for (char ch : hex)
            hexOnly = hexOnly && std::isxdigit(static_cast<unsigned char>(ch));
        if (!hexOnly)
            continue;
        entries.push_back({archive, title.left(200), QByteArray::fromHex(hex)});
    }
    return entries;
}

TSampleFetch FetchSampleFile(const QUrl &url, const QString &file, const QByteArray &sha256, qint64 maxBytes,
                             const TSampleProgress &progress, const std::function<bool()> &cancelled)
{
    return DownloadCheckedFile(url, file, sha256, maxBytes, progress, cancelled);
}

TSampleFetch FetchSampleBytes(const QUrl &url, QByteArray &body, qint64 maxBytes)
{
    return DownloadCheckedBytes(url, body, maxBytes);
}

bool IsSampleDesignPath(const QString &path)
{
    // Only the last extension counts, in any case: "A.DGT" passes, "A.dgf.bak" does not. The file
    // need not exist.
    const QString ext = QFileInfo(path).suffix().toLower();
    return ext == QLatin1String("dgf") || ext == QLatin1String("dgt");
}

// The archive is used up whatever the outcome, so another attempt needs a new download. The result
// tells the cases apart: design set, kept, tooLarge, or none of these for any other failure.
TSampleUnpack UnpackSampleFile(const QString &archive, const QString &tempDir, const QString &templateDir,
                               const std::function<bool(const QString &existing)> &mayReplace)
{
    const QFileInfo zip(archive);
    const QString stem = zip.fileName().section(QLatin1Char('.'), 0, 0);
    // A folder of its own, so that nothing else in the temp folder is taken
    // for the design and everything unpacked goes afterwards.
    const QString work = QDir(tempDir).filePath(QStringLiteral("unpack-") + QUuid::createUuid().toString(QUuid::Id128));
    TSampleUnpack result;
    // If the work folder cannot be made, the default result is taken to skip the copying, while
    // the clean-up below still runs.
    const ZipResult unzip = QDir().mkpath(work) ? ExtractZip(archive, work) : ZipResult();
    result.tooLarge = unzip.tooLarge;
    if (unzip.ok && !stem.isEmpty()) {
        // Only the top level of the work folder is searched. The loop has no break, so the last
        // match wins: with "A100.dgf" and "A100.dgt" the second is taken. Links are passed over,
        // since copying one would copy the file it points to.
        QStringList names = QDir(work).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        QString design;
        for (const QString &n : names)
            if (n.contains(stem) && n != zip.fileName() && IsSampleDesignPath(n) &&
                !QFileInfo(QDir(work).filePath(n)).isSymLink())
                design = n;
        if (!design.isEmpty() && QDir().mkpath(templateDir)) {
            const QString target = QDir(templateDir).filePath(design);
            // exists() follows links and is false for a dangling one, hence the separate link test
            // before the name counts as free.
            const QFileInfo existing(target);
            // What is in the user's folder under that name may be the user's
            // own work, whatever the archive is called.
            if ((existing.exists() || existing.isSymLink()) && !(mayReplace && mayReplace(target))) {
                result.kept = true;
            } else {
                // QFile::copy does not overwrite, so the old file has to go first.
                QFile::remove(target);
                if (QFile::copy(QDir(work).filePath(design), target))
                    result.design = target;
            }
        }
    }
    QDir(work).removeRecursively();
    QFile::remove(archive);
    return result;
}

QString ExistingSampleFile(const QString &templateDir, const QString &archive)
{
    // Cut at the first dot as in UnpackSampleFile: "A100.v2.zip" is looked up as "A100.dgf", then
    // "A100.dgt".
    const QString stem = archive.section(QLatin1Char('.'), 0, 0);
    if (stem.isEmpty())
        return {};
    for (const char *ext : {".dgf", ".dgt"}) {
        const QString f = QDir(templateDir).filePath(stem + QLatin1String(ext));
        if (QFileInfo(f).isFile())
            return f;
    }
    return {};
}

bool ApplySampleDesign(ISheetMainLink &main, Tfrm_SelectSheet *selection, const QString &file)
{
    if (!IsSampleDesignPath(file))
        return false;
    if (!QFileInfo(file).isFile())
        return false;
    // True only with a selection window, which is why the mixed branch further down uses selection
    // without testing it again.
    const bool mixed = selection && selection->SheetPreview && selection->SheetPreview->SheetInfo().MixLBLCnt >= 1;
    // Only the current form is read for a mixed product.
    if (mixed && QFileInfo(file).suffix().compare(QLatin1String("dgf"), Qt::CaseInsensitive) != 0)
        return false;
    // A sample that cannot be read, or the close question cancelled: the
    // open document stays as it was.
    TDesignFileCheck checked = main.CheckDesignFile(file);
    if (!checked.Ok || !main.FileCloseCommand())
        return false;
    if (!main.DocumentName().isEmpty())
        main.OnlyFileClose();
    // Loading goes into the current slot, so that slot must be in use and have a designer.
    if (!main.PageInUse(main.CurrentPage()) || !main.Page(main.CurrentPage()))
        main.RestartWithFirstPage();
    bool open = false;
    if (!mixed) {
        main.SetDocumentName(file);
        open = main.LoadCheckedDesign(checked);
        // The command and the box show the sample's own turn: a tick left
        // from an earlier use is no orientation of this design.
        if (TXQDesigner *page = open ? main.Page(main.CurrentPage()) : nullptr) {
            const bool landscape = page->PrinterOrientation() == 1;
            if (selection && selection->cbLandScape)
                selection->cbLandScape->setChecked(landscape);
            main.SetLandscapeChecked(landscape);
        }
    } else {
        main.SetDocumentName(file);
        // Read once: an older sample is converted as the check read it, and
        // the converted copy is not read back.
        open = main.LoadCheckedDesign(checked);
        if (open)
            main.SetNewFileVerAutoSave(checked, QStringLiteral("DGF"));
    }
    // An open document without a name counts as a failure too; whatever was half loaded is closed
    // again.
    if (!open || main.DocumentName().isEmpty()) {
        main.FileCloseCommand();
        return false;
    }
    // The first page is made current before its sheet is read, so the product selected is that of
    // page 0.
    if (mixed) {
        if (main.PagesInUse() > 1)
            main.ShowFirstPage();
        if (TXQDesigner *page = main.Page(main.CurrentPage()))
            selection->LocateSheet(page->Sheet().CompName, page->Sheet().TypeName, page->Sheet().CodeName);
    }
    main.ResetToolsAfterOpen();
    // The loaded document still carries the sample's path. A new name in the design folder
    // detaches it from the template file; this must follow the load, which ran under the sample's
    // name.
    main.SetDocumentName(NewDesignFileName(main.XQDesignDir()));
    main.DispCurrentDesingfile();
    main.SetFileMenuEnabled();
    if (TXQDesigner *page = main.Page(main.CurrentPage())) {
        // Cleared after the steps above, so that a sample just opened does not count as unsaved
        // work.
        page->SetModified(false);
        // The converted mixed sample starts the page's history.
        if (mixed)
            page->Edits().ClearUndo();
    }
    main.SyncThumbnail(main.CurrentPage());
    main.SetSampleFlag(true);
    return true;
}
