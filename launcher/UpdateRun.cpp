#include "UpdateRun.h"

#include "FileInstall.h"
#include "Network.h"
#include "PathJoin.h"
#include "Registry.h"
#include "UpdateDownload.h"
#include "Zip.h"
#include "uCommon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <limits>

namespace {

const QString kVersionPath = QStringLiteral("/update/Plakato8/Version/");
const QString kDownloadPath = QStringLiteral("/download/update/Plakato8/PG/");

} // namespace

TUpdateRunConfig UpdateRunConfigFromSettings(const QString &programFolder, bool PFlg)
{
    {
        // Each setting is written with its default when missing: no download
        // host, so the update features say they have none.
        TRegistry reg;
        if (reg.OpenKey(ProgramRegKey, true)) {
            if (!reg.ValueExists(QStringLiteral("DownloadHost")))
                reg.WriteString(QStringLiteral("DownloadHost"), QString());
            if (!reg.ValueExists(QStringLiteral("DownloadHostPort")))
                reg.WriteInteger(QStringLiteral("DownloadHostPort"), 0);
        }
    }
    TUpdateRunConfig config;
    config.programFolder = WithSeparator(programFolder);
    config.dataFolder = JoinPath(GetShellFolderPath(QStringLiteral("Personal")), QStringLiteral("Lumitra/Plakato8/"));
    config.updateBase = HostBaseUrl(ProgramRegKey, QStringLiteral("UpdateHost"), QStringLiteral("UpdateHostPort"));
    config.downloadBase = HostBaseUrl(ProgramRegKey, QStringLiteral("DownloadHost"), QStringLiteral("DownloadHostPort"));
    config.publicKeys = UpdatePublicKeys();
    config.PFlg = PFlg;
    return config;
}

bool FetchUpdateManifest(const QString &updateBase, const QList<QByteArray> &publicKeys, TUpdateManifest &manifest,
                         int deadlineMs)
{
    manifest = TUpdateManifest();
    if (updateBase.isEmpty())
        return false;
    const QString url = updateBase + kVersionPath + QStringLiteral("version.sha256");
    const HttpReply list = HttpRequest(QUrl(url), {}, {}, 30000, kManifestMaxBytes, deadlineMs);
    if (!list.networkOk || list.status != 200)
        return false;
    const HttpReply signature
        = HttpRequest(QUrl(url + QStringLiteral(".sig")), {}, {}, 30000, kSignatureMaxBytes, deadlineMs);
    if (!signature.networkOk || signature.status != 200)
        return false;
    return manifest.Load(list.body, signature.body, publicKeys);
}

namespace {

// A version as the statement or the catalogue writes it, dots aside; -1 when
// it is no number.
qint64 VersionNumber(QString text)
{
    text = TrimBoth(text);
    text.remove('.');
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok && !text.isEmpty() && value >= 0 ? value : -1;
}

} // namespace

TSignedCheck CheckSignedEntry(const TUpdateManifest &manifest, const TVERSION_RECORD &record, int installedVersion)
{
    const TSignedEntry *entry = manifest.IsVerified() ? manifest.Entry(record.ZIPNAME) : nullptr;
    if (!entry || !entry->IsComplete() || entry->digest.size() != 32)
        return TSignedCheck::NotSigned;
    // The catalogue's values are taken as they stand: a blank more is another value.
    const qint64 version = VersionNumber(entry->version);
    if (entry->folder != record.FPATH || entry->file != record.UNZIPNAME || entry->size != record.ZIPSIZE
        || version < 0 || entry->version != record.FVERSION)
        return TSignedCheck::NotSigned;
    if (version <= installedVersion)
        return TSignedCheck::NotNewer;
    return TSignedCheck::Matches;
}

bool ArchiveMatchesManifest(const QString &file, const TUpdateManifest &manifest, const QString &name, qint64 size)
{
    const QByteArray digest = manifest.Digest(name);
    if (!manifest.IsVerified() || digest.size() != 32)
        return false;
    if (size >= 0 && TUpdateRun::FileSizeOf(file, false) != size)
        return false;
    return Sha256OfFile(file) == digest;
}

TArchiveInstall InstallVerifiedArchive(const QString &downloadBase, const TUpdateManifest &manifest,
                                       const QString &archiveName, const QString &fileName,
                                       const QString &tempFolder, const QString &targetFolder, TMyStatus *status,
                                       const QString &version)
{
    const TSignedEntry *entry = manifest.IsVerified() ? manifest.Entry(archiveName) : nullptr;
    if (!entry || entry->digest.size() != 32 || !IsPlainFileName(archiveName) || !IsPlainFileName(fileName))
        return TArchiveInstall::NotVerified;
    if (!version.isEmpty()
        && (!entry->IsComplete() || entry->file != fileName || VersionNumber(entry->version) < 0
            || VersionNumber(entry->version) != VersionNumber(version)))
        return TArchiveInstall::NotVerified;
    const QString temp = WithSeparator(tempFolder);
    if (downloadBase.isEmpty() || !QDir().mkpath(temp))
        return TArchiveInstall::DownloadFailed;
    const QString archive = JoinPath(temp, archiveName);
    QFile::remove(archive);
    const qint64 cap = entry->size >= 0 ? entry->size : kUnsizedArchiveMaxBytes;
    if (!DownloadToFile(QUrl(downloadBase + kDownloadPath + archiveName), archive, status, 30000, cap).ok)
        return TArchiveInstall::DownloadFailed;
    const auto cleanUp = [&] {
        QFile::remove(archive);
        QFile::remove(JoinPath(temp, fileName));
    };
    if (!ArchiveMatchesManifest(archive, manifest, archiveName, entry->size)) {
        cleanUp();
        return TArchiveInstall::Damaged;
    }
    QFile::remove(JoinPath(temp, fileName));
    if (!ExtractZip(archive, temp).ok) {
        cleanUp();
        return TArchiveInstall::BadArchive;
    }
    const QFileInfo extracted(JoinPath(temp, fileName));
    if (!extracted.isFile() || extracted.isSymLink()) {
        cleanUp();
        return TArchiveInstall::Missing;
    }
    const FileInstallResult result = InstallFilesAtomically({{JoinPath(temp, fileName), JoinPath(targetFolder, fileName)}});
    cleanUp();
    return result.ok ? TArchiveInstall::Installed : TArchiveInstall::InstallFailed;
}

bool IsPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == '/' || c == '\\' || c == ':' || c.unicode() < 0x20)
            return false;
    return true;
}

TInstallKind InstallKindOf(const QString &fpath)
{
    if (fpath.startsWith('\\'))
        return TInstallKind::Program;
    if (fpath.left(2).toUpper() == QLatin1String(".."))
        return TInstallKind::Data;
    return TInstallKind::None;
}

TUpdateRun::TUpdateRun(TUpdateRunConfig config, TUpdateRunView &view, TProcessOps &processes)
    : PFlg(config.PFlg), m_config(std::move(config)), m_view(view), m_processes(processes)
{
    m_config.programFolder = WithSeparator(m_config.programFolder);
    m_config.dataFolder = WithSeparator(m_config.dataFolder);
}

TUpdateRun::~TUpdateRun() = default;

QString TUpdateRun::UpdateUrl(const QString &file) const
{
    return m_config.updateBase.isEmpty() ? QString() : m_config.updateBase + kVersionPath + file;
}

QString TUpdateRun::DownloadUrl(const QString &file) const
{
    return m_config.downloadBase.isEmpty() ? QString() : m_config.downloadBase + kDownloadPath + file;
}

QString TUpdateRun::TargetFolder(TInstallKind kind) const
{
    return kind == TInstallKind::Data ? m_config.dataFolder : m_config.programFolder;
}

QString TUpdateRun::MainProgramPath() const
{
    return JoinPath(m_config.programFolder, kMainProgramName);
}

void TUpdateRun::StartMainProgram()
{
    m_processes.StartProgram(MainProgramPath(), {QStringLiteral("zub")});
}

int TUpdateRun::HttpGetLines(QStringList &lines, const QString &url)
{
    m_view.ProcessMessages();
    lines.clear();
    if (url.isEmpty())
        return -1;
    const HttpReply reply = HttpRequest(QUrl(url), {}, {}, 30000, kCheckPageMaxBytes, m_config.requestDeadlineMs);
    if (!reply.networkOk || reply.status >= 400)
        return -1;
    QString text = QString::fromUtf8(reply.body);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text.endsWith('\n'))
        text.chop(1);
    if (!text.isEmpty())
        lines = text.split('\n');
    return static_cast<int>(lines.size());
}

qint64 TUpdateRun::FileSizeOf(const QString &path, bool inMegabytes)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return 0;
    const qint64 size = info.size();
    return inMegabytes ? size / 1048576 : size;
}

bool TUpdateRun::CheckUpdate()
{
    m_catalogue = std::make_unique<TVERSION_CLASS>(m_config.programFolder, m_config.dataFolder);
    m_catalogue->ReadVersion(false);
    if (PFlg)
        SeedInstalledVersions();
    return m_catalogue->VersionCheck();
}

int TUpdateRun::CarriedVersion(const TVERSION_RECORD &entry) const
{
    const TInstallKind kind = InstallKindOf(entry.FPATH);
    if (kind == TInstallKind::None || !IsPlainFileName(entry.UNZIPNAME))
        return -1;
    const QFileInfo installed(JoinPath(TargetFolder(kind), entry.UNZIPNAME));
    if (!installed.isFile())
        return -1;
    const qint64 version = VersionNumber(GetFileVersionText(installed.filePath()));
    return version <= std::numeric_limits<int>::max() ? static_cast<int>(version) : -1;
}

void TUpdateRun::SeedInstalledVersions()
{
    // A record that is empty (a new installation) or older than the files in
    // place is no floor: an older release, genuinely signed and replayed,
    // would pass for an update. Our programs carry their version, so what
    // they say is recorded first. Only an archive that the signed statement
    // names for that very file and folder is credited with it: an unsigned
    // catalogue could otherwise pin another archive at the programs' version.
    TVERSION_CLASS &catalogue = *m_catalogue;
    QVector<std::pair<const TVERSION_RECORD *, int>> found;
    for (const auto &entry : catalogue.DATALIST_RECORDS) {
        const int version = CarriedVersion(*entry);
        if (version >= 0 && version > catalogue.InstalledVersion(entry->ZIPNAME))
            found.append({entry.get(), version});
    }
    if (found.isEmpty() || !LoadManifest())
        return;
    for (const auto &[entry, version] : found) {
        const TSignedEntry *line = m_manifest.Entry(entry->ZIPNAME);
        if (line && line->IsComplete() && line->folder == entry->FPATH && line->file == entry->UNZIPNAME)
            catalogue.SeedInstalledVersion(*entry, version);
    }
}

bool TUpdateRun::PrepareConfigDatabase()
{
    // The record of what is installed is never taken from a host: a host that
    // could write it could make genuine updates look installed, or installed
    // ones missing. A missing record starts empty here, and one that is no
    // update table that reads within its bound is replaced by an empty one.
    const QString local = JoinPath(m_config.dataFolder, QStringLiteral("CONFIG.MDB"));
    if (QFile::exists(local) && IsUpdateDatabase(local))
        return true;
    if (!QDir().mkpath(m_config.dataFolder))
        return false;
    QFile::remove(local);
    return CreateUpdateDatabase(local);
}

bool TUpdateRun::LoadManifest()
{
    // One statement a run: the one the seeding checked is the one installed by.
    if (m_manifest.IsVerified())
        return true;
    return FetchUpdateManifest(m_config.updateBase, m_config.publicKeys, m_manifest, m_config.requestDeadlineMs);
}

bool TUpdateRun::DownloadUpdateZip(const QString &name, TMyStatus *status)
{
    if (!QDir().mkpath(TempFolder()))
        return false;
    const QString target = JoinPath(TempFolder(), name);
    QFile::remove(target);
    const QString url = DownloadUrl(name);
    const TSignedEntry *entry = m_manifest.Entry(name);
    if (url.isEmpty() || !entry || entry->size < 0)
        return false;
    return DownloadToFile(QUrl(url), target, status, 30000, entry->size, m_config.downloadDeadlineMs).ok;
}

TUpdateRun::End TUpdateRun::Run()
{
    UpdateFinished = false;
    ServerReachable = true;

    // Offline: the main program starts at once and nothing more happens.
    const bool online = m_config.ping ? m_config.ping() : IsInternetAvailable();
    if (!online) {
        ServerReachable = false;
        StartMainProgram();
        return End::Offline;
    }
    const QString checkUrl = UpdateUrl(QStringLiteral("Up_Chk.html"));
    const HttpReply check = checkUrl.isEmpty()
                                ? HttpReply{}
                                : HttpRequest(QUrl(checkUrl), {}, {}, 30000, kCheckPageMaxBytes,
                                              m_config.requestDeadlineMs);
    if (!check.networkOk || check.status >= 400) {
        ServerReachable = false;
        StartMainProgram();
        return End::Offline;
    }
    ServerReachable = true;

    PrepareConfigDatabase();
    if (!check.body.isEmpty()) {
        DownloadToFile(QUrl(UpdateUrl(QStringLiteral("version.ifo"))),
                       JoinPath(m_config.programFolder, QStringLiteral("version.ifo")), nullptr, 30000,
                       kVersionInfoMaxBytes, m_config.requestDeadlineMs);
        bool pending = false;
        try {
            pending = CheckUpdate();
        } catch (const CatalogueError &) {
            // A broken catalogue still lets the main program start; one that
            // could not be read within its bound is not kept.
            pending = false;
            if (m_catalogue && m_catalogue->BoundExceeded()) {
                m_catalogue.reset();
                QFile::remove(JoinPath(m_config.dataFolder, QStringLiteral("CONFIG.MDB")));
            }
        }
        if (pending) {
            if (!LoadManifest()) {
                // An unverified digest list: nothing is offered, nothing fetched.
                m_view.ShowMessage(QStringLiteral("version.sha256") + updatetexts::Damaged);
            } else if (m_view.AskUpdate(updatetexts::Question)) {
                DownloadAndInstall();
            }
        }
    }
    m_view.ProcessMessages();
    UpdateFinished = true;
    return End::Finished;
}

void TUpdateRun::DownloadAndInstall()
{
    // Failed until every chosen entry is in place and recorded; without PFlg
    // nothing is to be installed, so nothing can fail to be.
    UpdateFailed = PFlg;
    m_processes.EndProcess(MainProgramPath(), m_config.killGraceMs);

    TVERSION_CLASS &catalogue = *m_catalogue;
    const int count = static_cast<int>(catalogue.CHANGELIST2_RECORDS.size());
    m_view.ShowPanel(catalogue.CHANGELIST1, QStringLiteral("UpDate항목이 %1개 있습니다.").arg(count),
                     QStringLiteral("전체크기: ") + FormatByteCount(static_cast<qint64>(catalogue.TotalByte))
                         + QStringLiteral(" Byte"),
                     count);

    QStringList lines;
    if (HttpGetLines(lines, UpdateUrl(QStringLiteral("Up_Chk.html"))) <= 0)
        return;

    // Downloads, each checked for size and digest before anything is unpacked.
    // Any entry not fetched, or not the statement's, keeps every entry out:
    // a part of an update is not installed.
    bool flag = true;
    QVector<bool> ready(count, false);
    for (int i = 0; i < count; ++i) {
        const TVERSION_RECORD &r = *catalogue.CHANGELIST2_RECORDS.at(i);
        m_view.SetProgress(i + 1);
        const bool usable = IsPlainFileName(r.ZIPNAME) && IsPlainFileName(r.UNZIPNAME)
                            && InstallKindOf(r.FPATH) != TInstallKind::None
                            && QFileInfo(r.ZIPNAME).suffix().toUpper() == QLatin1String("ZIP");
        if (!usable) {
            m_view.ShowMessage(updatetexts::BadFile);
            continue;
        }
        TSignedCheck signedCheck = TSignedCheck::NotSigned;
        try {
            signedCheck = CheckSignedEntry(m_manifest, r, catalogue.InstalledVersion(r.ZIPNAME));
        } catch (const CatalogueError &) {
            signedCheck = TSignedCheck::NotSigned;
        }
        if (signedCheck != TSignedCheck::Matches) {
            m_view.ShowMessage((signedCheck == TSignedCheck::NotNewer ? updatetexts::NotNewer : updatetexts::NotSigned)
                               + TrimBoth(r.ZIPNAME));
            flag = false;
            continue;
        }
        const bool fetched = DownloadUpdateZip(r.ZIPNAME);
        m_view.ProcessMessages();
        if (!fetched) {
            m_view.ShowMessage(updatetexts::NotFound);
            flag = false;
            continue;
        }
        const QString archive = JoinPath(TempFolder(), r.ZIPNAME);
        if (!ArchiveMatchesManifest(archive, m_manifest, r.ZIPNAME, r.ZIPSIZE)) {
            m_view.ShowMessage(r.ZIPNAME + updatetexts::Damaged);
            QFile::remove(archive);
            flag = false;
            break;
        }
        ready[i] = true;
        m_view.CheckItem(i);
    }
    m_view.ProcessMessages();
    if (!flag)
        return;

    // Unpacking into Temp; an archive with an entry outside it is refused whole.
    QVector<FileInstallItem> items;
    QVector<int> itemEntry;
    for (int i = 0; i < count; ++i) {
        if (!ready.at(i))
            continue;
        const TVERSION_RECORD &r = *catalogue.CHANGELIST2_RECORDS.at(i);
        const QString extracted = JoinPath(TempFolder(), r.UNZIPNAME);
        QFile::remove(extracted);
        const ZipResult unzip = ExtractZip(JoinPath(TempFolder(), r.ZIPNAME), TempFolder());
        m_view.ProcessMessages();
        m_view.ProcessMessages();
        if (!unzip.ok) {
            m_view.ShowMessage(updatetexts::BadFile);
            continue;
        }
        const QFileInfo info(extracted);
        if (!PFlg || !info.isFile() || info.isSymLink())
            continue;
        const QString folder = TargetFolder(InstallKindOf(r.FPATH));
        QDir().mkpath(folder);
        items.append({extracted, JoinPath(folder, r.UNZIPNAME)});
        itemEntry.append(i);
    }
    if (items.isEmpty())
        return;

    // Nothing is replaced under a running main program.
    if (m_processes.FindProcess(MainProgramPath()) >= 0
        && !m_processes.EndProcess(MainProgramPath(), m_config.killGraceMs)) {
        m_view.ShowMessage(updatetexts::CannotReplace);
        return;
    }
    bool allRecorded = true;
    const FileInstallResult installed = InstallFilesAtomically(items, [&](int item) {
        const int entry = itemEntry.at(item);
        const TVERSION_RECORD &r = *catalogue.CHANGELIST2_RECORDS.at(entry);
        try {
            catalogue.VersionSave(entry);
        } catch (const CatalogueError &) {
            allRecorded = false;
            return; // installed but not recorded: offered again next time, its files kept
        }
        QFile::remove(JoinPath(TempFolder(), r.UNZIPNAME));
        QFile::remove(JoinPath(TempFolder(), r.ZIPNAME));
    });
    if (!installed.ok)
        m_view.ShowMessage(updatetexts::CannotReplace);
    UpdateFailed = !(installed.ok && allRecorded && items.size() == count);
}
