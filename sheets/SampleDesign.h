#pragma once
// What the sample-design window knows without a window: the category tree
// with its products, the sample list the download host answers, the checked
// download of one archive, its unpacking into the product's template folder,
// and putting a sample onto the main window as the new document.
#include "CheckedDownload.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <vector>

class ISheetMainLink;
class Tfrm_SelectSheet;

struct TSampleCategory {
    QString caption; // node text
    QString prefix;  // page-id prefix; empty: the category opens no page
    QStringList codes;
};

// The 21 categories in the tree's order, each with the catalogue's products
// whose type name (blanks removed) has the category's prefix.
std::vector<TSampleCategory> SampleCategoryTree(const QSqlDatabase &db);

// The sample page of a product: "/p8/indexs.php?id=" + prefix + code on the
// host; an empty URL when the host, the prefix or the code is empty.
QUrl SamplePageUrl(const QString &host, int port, const QString &prefix, const QString &code);
// The archive's URL: "/update/Plakato8/SDesign/" + name.
QUrl SampleArchiveUrl(const QString &host, int port, const QString &archive);

// One line of the sample page: "archive name|title|SHA-256 in hex".
struct TSampleEntry {
    QString archive;
    QString title;
    QByteArray sha256; // 32 bytes
};
// The lines that are well formed (a bare ".zip" name, a title, 64 hex
// digits), at most 1000 of them; everything else is left out.
std::vector<TSampleEntry> ParseSampleList(const QByteArray &page);
constexpr qint64 kMaxSampleListBytes = 256 * 1024;
constexpr qint64 kMaxSampleArchiveBytes = 32 * 1024 * 1024;

// Progress of a transfer, as the download reporter shows it.
using TSampleProgress = TDownloadProgress;

// Fetches url into file, keeping the window live; the file exists only when
// the answer was 200, complete, within maxBytes and of the given digest
// (empty digest: any). cancelled() is asked while the transfer runs.
using TSampleFetch = TCheckedDownload;
TSampleFetch FetchSampleFile(const QUrl &url, const QString &file, const QByteArray &sha256, qint64 maxBytes,
                             const TSampleProgress &progress = {}, const std::function<bool()> &cancelled = {});
// The same into memory (the sample page).
TSampleFetch FetchSampleBytes(const QUrl &url, QByteArray &body, qint64 maxBytes);

// Unpacks the archive (inside tempDir) into a folder of its own below
// tempDir, takes the design file (the last file in name order whose name
// holds the archive's name up to its first dot, ending in .dgf or .dgt),
// copies it into templateDir and removes the archive and everything
// unpacked. A file of that name already in templateDir is replaced only when
// mayReplace, given its path, answers true (never without it).
struct TSampleUnpack {
    QString design;        // the copied file's path; empty when nothing was copied
    bool tooLarge = false; // the archive was refused for unpacking to too much
    bool kept = false;     // an existing file was not to be replaced
};
TSampleUnpack UnpackSampleFile(const QString &archive, const QString &tempDir, const QString &templateDir,
                               const std::function<bool(const QString &existing)> &mayReplace = {});

// The existing design file of an archive in the template folder: ".dgf"
// first, then ".dgt"; empty when neither exists.
QString ExistingSampleFile(const QString &templateDir, const QString &archive);

// A path the apply button accepts: its extension is dgf or dgt.
bool IsSampleDesignPath(const QString &path);

// Puts the sample onto the main window as the new document; false when it
// was not applied (close cancelled, file missing or unreadable, a mixed
// product's sample not in the current form).
bool ApplySampleDesign(ISheetMainLink &main, Tfrm_SelectSheet *selection, const QString &file);
