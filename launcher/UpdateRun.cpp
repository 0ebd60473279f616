#include "UpdateRun.h"

#include "NamedFileRead.h"
#include "NamedFileWrite.h"

#include "FileInstall.h"
#include "Network.h"
#include "PathJoin.h"
#include "Registry.h"
#include "UpdateDownload.h"
#include "Zip.h"
#include "uCommon.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <vector>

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
                         int deadlineMs, const TransferRate &rate)
{
    manifest = TUpdateManifest();
    if (updateBase.isEmpty())
        return false;
    const QString url = updateBase + kVersionPath + QStringLiteral("version.sha256");
    const HttpReply list = HttpRequest(QUrl(url), {}, {}, 30000, kManifestMaxBytes, deadlineMs, rate);
    if (!list.networkOk || list.status != 200)
        return false;
    const HttpReply signature
        = HttpRequest(QUrl(url + QStringLiteral(".sig")), {}, {}, 30000, kSignatureMaxBytes, deadlineMs, rate);
    if (!signature.networkOk || signature.status != 200)
        return false;
    return manifest.Load(list.body, signature.body, publicKeys);
}

TSignedCheck CheckSignedEntry(const TUpdateManifest &manifest, const TVERSION_RECORD &record,
                              const QString &installedVersion)
{
    const TSignedEntry *entry = manifest.IsVerified() ? manifest.Entry(record.ZIPNAME) : nullptr;
    if (!entry || !entry->IsComplete() || entry->digest.size() != 32)
        return TSignedCheck::NotSigned;
    // The catalogue's values are taken as they stand: a blank more is another value.
    if (entry->folder != record.FPATH || entry->file != record.UNZIPNAME || entry->size != record.ZIPSIZE
        || !IsVersionText(entry->version) || entry->version != record.FVERSION)
        return TSignedCheck::NotSigned;
    // The signed version decides, and only a higher one than is installed.
    if (!installedVersion.isEmpty() && !IsHigherVersion(entry->version, installedVersion))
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
    int order = 1;
    if (!version.isEmpty()
        && (!entry->IsComplete() || entry->file != fileName || !CompareVersions(entry->version, version, order)
            || order != 0))
        return TArchiveInstall::NotVerified;
    if (downloadBase.isEmpty() || !QDir().mkpath(tempFolder))
        return TArchiveInstall::DownloadFailed;
    // A folder of this archive alone, gone with whatever it holds when done.
    const QTemporaryDir own(JoinPath(tempFolder, QStringLiteral("archive-XXXXXX")));
    const QString unpacked = JoinPath(own.path(), QStringLiteral("files/"));
    if (!own.isValid() || !QDir().mkpath(unpacked))
        return TArchiveInstall::DownloadFailed;
    const QString archive = JoinPath(own.path(), archiveName);
    const qint64 cap = entry->size >= 0 ? entry->size : kUnsizedArchiveMaxBytes;
    if (!DownloadToFile(QUrl(downloadBase + kDownloadPath + archiveName), archive, status, 30000, cap).ok)
        return TArchiveInstall::DownloadFailed;
    if (!ArchiveMatchesManifest(archive, manifest, archiveName, entry->size))
        return TArchiveInstall::Damaged;
    if (!ExtractZip(archive, unpacked).ok)
        return TArchiveInstall::BadArchive;
    const QFileInfo extracted(JoinPath(unpacked, fileName));
    if (!extracted.isFile() || extracted.isSymLink())
        return TArchiveInstall::Missing;
    const FileInstallResult result
        = InstallFilesAtomically({{extracted.filePath(), JoinPath(targetFolder, fileName)}});
    return result.ok ? TArchiveInstall::Installed : TArchiveInstall::InstallFailed;
}

QString UpdateRunMessage(const QStringList &refusals)
{
    if (refusals.size() <= 1)
        return refusals.value(0);
    return refusals.first() + QLatin1Char('\n') + updatetexts::MoreNotUpdated.arg(refusals.size() - 1);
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
    const HttpReply reply = HttpRequest(QUrl(url), {}, {}, 30000, kCheckPageMaxBytes, m_config.requestDeadlineMs,
                                        m_config.transferRate);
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
    if (PFlg) {
        KeepSequencesInBothPlaces();
        SeedInstalledVersions();
    }
    return m_catalogue->VersionCheck();
}

void TUpdateRun::KeepSequencesInBothPlaces()
{
    // What one of the two places alone holds (the database of a launcher from
    // before the record beside the data, or that record once the database was
    // lost) is copied to the other, so that each outlives the loss of the
    // other. No key's sequence is raised by this.
    for (const QByteArray &signer : m_config.publicKeys) {
        try {
            const qint64 recorded = m_catalogue->RecordedSequence(signer);
            if (recorded > 0)
                m_catalogue->RecordSequence(signer, recorded);
        } catch (const CatalogueError &) {
            // The higher of the two still counts wherever it is.
        }
    }
}

QString TUpdateRun::CarriedVersion(const TVERSION_RECORD &entry) const
{
    const TInstallKind kind = InstallKindOf(entry.FPATH);
    if (kind == TInstallKind::None || !IsPlainFileName(entry.UNZIPNAME))
        return {};
    const QFileInfo installed(JoinPath(TargetFolder(kind), entry.UNZIPNAME));
    if (!installed.isFile())
        return {};
    if (kind == TInstallKind::Data)
        return RecordedDataVersion(m_config.dataFolder, entry.UNZIPNAME).version;
    // Program archives are numbered by their file version without the dots.
    QString version = GetFileVersionText(installed.filePath()).trimmed();
    if (!IsVersionText(version))
        return {};
    version.remove(QLatin1Char('.'));
    return version;
}

void TUpdateRun::SeedInstalledVersions()
{
    // A record that is empty (a new installation) or older than the files in
    // place is no floor: an older release, genuinely signed and replayed,
    // would pass for an update. Our programs carry their version, and data
    // files have theirs recorded beside them, so what they say is recorded
    // first. Only an archive that the signed statement
    // names for that very file and folder is credited with it: an unsigned
    // catalogue could otherwise pin another archive at the programs' version.
    TVERSION_CLASS &catalogue = *m_catalogue;
    QVector<std::pair<const TVERSION_RECORD *, QString>> found;
    for (const auto &entry : catalogue.DATALIST_RECORDS) {
        const QString version = CarriedVersion(*entry);
        if (version.isEmpty())
            continue;
        const QString recorded = catalogue.InstalledVersion(entry->ZIPNAME);
        if (recorded.isEmpty() || IsHigherVersion(version, recorded))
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
    if (m_statementOld)
        return false;
    TUpdateManifest fetched;
    if (!FetchUpdateManifest(m_config.updateBase, m_config.publicKeys, fetched, m_config.requestDeadlineMs,
                             m_config.transferRate))
        return false;
    // Every statement ever signed verifies: only its sequence tells an old one
    // replayed by a host. None of the releases before this launcher's own is
    // taken, nor one below the newest of the same key whose release was
    // installed; a record that cannot be read takes none. The sequence is
    // recorded only once its release is in place: a statement merely fetched,
    // with nothing installed, moves no floor.
    qint64 recorded = 0;
    try {
        if (m_catalogue)
            recorded = m_catalogue->RecordedSequence(fetched.Signer());
    } catch (const CatalogueError &) {
        return false;
    }
    if (::StatementIsOld(fetched.Sequence(), m_config.statementFloor, recorded)) {
        m_statementOld = true;
        return false;
    }
    m_manifest = fetched;
    return true;
}

bool TUpdateRun::DownloadUpdateZip(const QString &name, const QString &folder, TMyStatus *status)
{
    const QString target = JoinPath(folder, name);
    QFile::remove(target);
    const QString url = DownloadUrl(name);
    const TSignedEntry *entry = m_manifest.Entry(name);
    if (url.isEmpty() || !entry || entry->size < 0)
        return false;
    return DownloadToFile(QUrl(url), target, status, 30000, entry->size, m_config.downloadDeadlineMs,
                          m_config.transferRate)
        .ok;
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
                                              m_config.requestDeadlineMs, m_config.transferRate);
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
                       kVersionInfoMaxBytes, m_config.requestDeadlineMs, m_config.transferRate);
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
        if (m_catalogue && !m_catalogue->MALFORMED.isEmpty()) {
            QStringList skipped;
            for (const QString &name : m_catalogue->MALFORMED)
                skipped << updatetexts::Malformed + TrimBoth(name);
            m_view.ShowMessage(UpdateRunMessage(skipped));
        }
        // Entries past the most a statement can sign are never offered; the
        // user is told so, with what the run did not install when it ran.
        QString passedOver;
        if (m_catalogue && m_catalogue->PASSEDOVER > 0)
            passedOver = updatetexts::PassedOver.arg(kManifestMaxEntries).arg(m_catalogue->PASSEDOVER);
        if (pending) {
            if (!LoadManifest()) {
                // An unverified or old statement: nothing is offered, nothing fetched.
                m_view.ShowMessage(m_statementOld ? updatetexts::NotNewer + QStringLiteral("version.sha256")
                                                  : QStringLiteral("version.sha256") + updatetexts::Damaged);
            } else if (m_view.AskUpdate(updatetexts::Question)) {
                DownloadAndInstall(passedOver);
                passedOver.clear();
            }
        }
        if (!passedOver.isEmpty())
            m_view.ShowMessage(passedOver);
    }
    m_view.ProcessMessages();
    UpdateFinished = true;
    return End::Finished;
}

void TUpdateRun::DownloadAndInstall(const QString &notice)
{
    // However many entries are refused, the run says so once.
    QStringList refusals;
    InstallChosenEntries(refusals);
    QString message = UpdateRunMessage(refusals);
    if (!notice.isEmpty())
        message += (message.isEmpty() ? QString() : QStringLiteral("\n")) + notice;
    if (!message.isEmpty())
        m_view.ShowMessage(message);
}

void TUpdateRun::InstallChosenEntries(QStringList &refusals)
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

    // Each archive has a folder of its own in Temp, so that no file of one
    // archive is taken for another's; every one is removed when the run is
    // done with it, whatever the outcome.
    if (!QDir().mkpath(TempFolder()))
        return;
    std::vector<std::unique_ptr<QTemporaryDir>> own(static_cast<size_t>(count));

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
            refusals << updatetexts::BadFile;
            continue;
        }
        // While the record of the sequences taken cannot be read, no statement
        // can be told from an older one replayed: data, which carries no
        // version of its own, is not replaced until the record is whole.
        if (InstallKindOf(r.FPATH) == TInstallKind::Data && SequenceRecordDamaged(m_config.dataFolder)) {
            refusals << updatetexts::SequencesDamaged + TrimBoth(r.ZIPNAME);
            flag = false;
            continue;
        }
        TSignedCheck signedCheck = TSignedCheck::NotSigned;
        try {
            signedCheck = CheckSignedEntry(m_manifest, r, catalogue.InstalledVersion(r.ZIPNAME));
        } catch (const CatalogueError &) {
            signedCheck = TSignedCheck::NotSigned;
        }
        if (signedCheck != TSignedCheck::Matches) {
            refusals << (signedCheck == TSignedCheck::NotNewer ? updatetexts::NotNewer : updatetexts::NotSigned)
                            + TrimBoth(r.ZIPNAME);
            flag = false;
            continue;
        }
        auto folder = std::make_unique<QTemporaryDir>(JoinPath(TempFolder(), QStringLiteral("archive-XXXXXX")));
        const bool fetched = folder->isValid() && DownloadUpdateZip(r.ZIPNAME, folder->path());
        m_view.ProcessMessages();
        if (!fetched) {
            refusals << updatetexts::NotFound;
            flag = false;
            continue;
        }
        const QString archive = JoinPath(folder->path(), r.ZIPNAME);
        if (!ArchiveMatchesManifest(archive, m_manifest, r.ZIPNAME, r.ZIPSIZE)) {
            refusals << r.ZIPNAME + updatetexts::Damaged;
            flag = false;
            break;
        }
        own[static_cast<size_t>(i)] = std::move(folder);
        ready[i] = true;
        m_view.CheckItem(i);
    }
    m_view.ProcessMessages();
    if (!flag)
        return;

    // Unpacking, each archive into its own folder; an archive with an entry
    // outside it is refused whole.
    QVector<FileInstallItem> items;
    QVector<int> itemEntry;
    for (int i = 0; i < count; ++i) {
        if (!ready.at(i))
            continue;
        const TVERSION_RECORD &r = *catalogue.CHANGELIST2_RECORDS.at(i);
        const QString folder = own[static_cast<size_t>(i)]->path();
        const QString unpacked = JoinPath(folder, QStringLiteral("files/"));
        const ZipResult unzip = QDir().mkpath(unpacked) ? ExtractZip(JoinPath(folder, r.ZIPNAME), unpacked)
                                                        : ZipResult{};
        m_view.ProcessMessages();
        m_view.ProcessMessages();
        // A release installs whole or not at all: an archive refused here
        // keeps the others out as a refused download does.
        if (!unzip.ok) {
            refusals << updatetexts::BadFile;
            return;
        }
        if (!PFlg)
            continue;
        const QFileInfo info(JoinPath(unpacked, r.UNZIPNAME));
        if (!info.isFile() || info.isSymLink()) {
            refusals << updatetexts::BadFile;
            return;
        }
        const TInstallKind kind = InstallKindOf(r.FPATH);
        const QString target = JoinPath(TargetFolder(kind), r.UNZIPNAME);
        // A program carries its version: whatever the archive is numbered,
        // none replaces a program that carries the same or a higher one.
        if (kind == TInstallKind::Program && QFileInfo(target).isFile()) {
            const QString installed = GetFileVersionText(target);
            const QString offered = GetFileVersionText(info.filePath());
            if (IsVersionText(installed) && IsVersionText(offered) && !IsHigherVersion(offered, installed)) {
                refusals << updatetexts::NotNewer + TrimBoth(r.ZIPNAME);
                return;
            }
        }
        // Data carries its version beside it, which outlives a lost record.
        if (kind == TInstallKind::Data) {
            // Data whose record is lost or damaged counts as at the floor,
            // which the statement in hand is above.
            const TDataVersion installed = RecordedDataVersion(m_config.dataFolder, r.UNZIPNAME);
            if (installed.kind == TDataVersion::Kind::Known && !IsHigherVersion(r.FVERSION, installed.version)) {
                refusals << updatetexts::NotNewer + TrimBoth(r.ZIPNAME);
                return;
            }
        }
        QDir().mkpath(TargetFolder(kind));
        items.append({info.filePath(), target});
        itemEntry.append(i);
    }
    if (items.isEmpty())
        return;

    // Nothing is replaced under a running main program.
    if (m_processes.FindProcess(MainProgramPath()) >= 0
        && !m_processes.EndProcess(MainProgramPath(), m_config.killGraceMs)) {
        refusals << updatetexts::CannotReplace;
        return;
    }
    bool allRecorded = true;
    const FileInstallResult installed = InstallFilesAtomically(items, [&](int item) {
        const TVERSION_RECORD &r = *catalogue.CHANGELIST2_RECORDS.at(itemEntry.at(item));
        if (InstallKindOf(r.FPATH) == TInstallKind::Data
            && !RecordDataVersion(m_config.dataFolder, r.UNZIPNAME, TrimBoth(r.FVERSION)))
            allRecorded = false;
        try {
            catalogue.VersionSave(itemEntry.at(item));
        } catch (const CatalogueError &) {
            allRecorded = false; // installed but not recorded: offered again next time
        }
    });
    if (!installed.ok) {
        refusals << updatetexts::CannotReplace;
    } else {
        // Only a statement whose release is in place moves its key's floor.
        try {
            catalogue.RecordSequence(m_manifest.Signer(), m_manifest.Sequence());
        } catch (const CatalogueError &) {
            // Not recorded: the release floor and the installed versions still hold.
        }
    }
    UpdateFailed = !(installed.ok && allRecorded && items.size() == count);
}

namespace {

// Beside the data, so that losing "CONFIG.MDB" does not lose it: one line a
// data file, "<file> TAB <version of the archive that installed it>".
const QString kDataVersionsFile = QStringLiteral("DataVersions.txt");
// A line a data file: a file larger than any such list is no record of ours.
constexpr qint64 kDataVersionsMaxBytes = 256 * 1024;

struct TDataVersionRows {
    QVector<std::pair<QString, QString>> rows; // the lines that read as a file and its version
    bool damaged = false;                      // the record exists but not every line of it reads
};

TDataVersionRows ReadDataVersions(const QString &dataFolder)
{
    TDataVersionRows found;
    const QString path = JoinPath(dataFolder, kDataVersionsFile);
    // Read as every named file is: a FIFO, a device or a folder in its place
    // is never waited on or read, and counts as a record that does not read.
    QByteArray text;
    QString why;
    TNamedFileRefusal refusal = TNamedFileRefusal::None;
    if (!ReadNamedFile(path, kDataVersionsMaxBytes, text, why, &refusal)) {
        struct stat st {};
        found.damaged = refusal != TNamedFileRefusal::CannotOpen || ::lstat(QFile::encodeName(path).constData(), &st) == 0;
        return found;
    }
    for (const QByteArray &line : text.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        const QList<QByteArray> parts = trimmed.split('\t');
        const QString name = parts.size() == 2 ? QString::fromUtf8(parts.at(0)) : QString();
        const QString version = parts.size() == 2 ? QString::fromUtf8(parts.at(1)) : QString();
        if (IsPlainFileName(name) && IsVersionText(version))
            found.rows.append({name, version});
        else
            found.damaged = true;
    }
    return found;
}

} // namespace

TDataVersion RecordedDataVersion(const QString &dataFolder, const QString &file)
{
    const TDataVersionRows record = ReadDataVersions(dataFolder);
    TDataVersion recorded;
    for (const auto &[name, version] : record.rows) {
        if (name.compare(file, Qt::CaseInsensitive) == 0
            && (recorded.version.isEmpty() || IsHigherVersion(version, recorded.version))) {
            recorded.kind = TDataVersion::Kind::Known;
            recorded.version = version;
        }
    }
    // Data in place whose record is lost or cannot be read (a line of it may
    // have been this file's) is as new as anything the floor lets in: it is
    // never taken for version 0, which any archive would pass.
    if (recorded.kind == TDataVersion::Kind::None && QFileInfo::exists(JoinPath(dataFolder, file)))
        recorded.kind = TDataVersion::Kind::AtFloor;
    return recorded;
}

bool RecordDataVersion(const QString &dataFolder, const QString &file, const QString &version)
{
    // The lines that read are kept; a file's version is never written lower
    // than it was recorded.
    QVector<std::pair<QString, QString>> rows = ReadDataVersions(dataFolder).rows;
    QString highest = version;
    for (const auto &[name, v] : rows)
        if (name.compare(file, Qt::CaseInsensitive) == 0 && IsHigherVersion(v, highest))
            highest = v;
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](const auto &row) { return row.first.compare(file, Qt::CaseInsensitive) == 0; }),
               rows.end());
    rows.append({file, highest});
    QByteArray text;
    for (const auto &[name, v] : rows)
        text += name.toUtf8() + '\t' + v.toUtf8() + '\n';
    // Replaced, never written through whatever lies at its name.
    QString why;
    return ReplaceFileWhole(JoinPath(dataFolder, kDataVersionsFile), text, why);
}
