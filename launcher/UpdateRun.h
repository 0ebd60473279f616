#pragma once
// The launcher's update run, apart from its window: the online test, the check
// page, the catalogue, the question, the downloads with their size and signed
// digest checks, and the atomic installation with its records.
#include "Network.h"
#include "PathJoin.h"
#include "ProcessControl.h"
#include "UpdateDownload.h"
#include "UpdateCatalogue.h"
#include "UpdateManifest.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// What the run needs of its window.
class TUpdateRunView {
public:
    virtual ~TUpdateRunView() = default;
    virtual bool AskUpdate(const QString &question) = 0;
    virtual void ShowMessage(const QString &text) = 0;
    virtual void ShowPanel(const QStringList &lines, const QString &countText, const QString &totalText,
                           int maximum) = 0;
    virtual void SetProgress(int position) = 0;
    virtual void CheckItem(int index) = 0;
    virtual void ProcessMessages() = 0;
};

struct TUpdateRunConfig {
    QString programFolder;  // the launcher's own folder
    QString dataFolder;     // holds "CONFIG.MDB"
    QString updateBase;     // "http://host[:port]" of the update host, empty when not set
    QString downloadBase;   // the same for the download host
    QList<QByteArray> publicKeys; // any of them may sign "version.sha256"
    bool PFlg = true;       // started without an argument: install and record
    int killGraceMs = 10000;
    // The longest any one page or list request, and any one archive, may take.
    int requestDeadlineMs = kHttpDefaultDeadlineMs;
    int downloadDeadlineMs = kDownloadDefaultDeadlineMs;
    // The least pace of every request and download.
    TransferRate transferRate;
    // No statement below this sequence is taken, nor below the one recorded.
    qint64 statementFloor = kStatementSequenceFloor;
    std::function<bool()> ping; // the online test; empty means the update host's reachability
};

// The settings of the installed program: hosts from "UpdateHost",
// "UpdateHostPort", "DownloadHost", "DownloadHostPort", the key from
// "UpdatePublicKey", the data folder from the documents folder.
TUpdateRunConfig UpdateRunConfigFromSettings(const QString &programFolder, bool PFlg);

// What each answer of the update host may hold at most: the check page and
// "version.ifo" are a few lines, the statement a line per archive, the
// signature 64 bytes. An archive may hold what its signed entry says.
inline constexpr qint64 kCheckPageMaxBytes = 64 * 1024;
inline constexpr qint64 kSignatureMaxBytes = 1024;
// An archive whose statement line gives no size (the launcher's at close).
inline constexpr qint64 kUnsizedArchiveMaxBytes = 64 * 1024 * 1024;

// Fetches "version.sha256" and its signature from the update host and loads
// them; false when either is missing, too large, too slow, or the signature
// holds under none of the keys.
bool FetchUpdateManifest(const QString &updateBase, const QList<QByteArray> &publicKeys, TUpdateManifest &manifest,
                         int deadlineMs = kHttpDefaultDeadlineMs, const TransferRate &rate = {});
inline bool FetchUpdateManifest(const QString &updateBase, const QByteArray &publicKey, TUpdateManifest &manifest)
{
    return FetchUpdateManifest(updateBase, QList<QByteArray>{publicKey}, manifest);
}
// True when the file's SHA-256 is the digest the verified list gives name
// (and, with size >= 0, the file has that size).
bool ArchiveMatchesManifest(const QString &file, const TUpdateManifest &manifest, const QString &name,
                            qint64 size = -1);

// One archive from the download host into a folder: fetched into a private
// folder of its own under tempFolder, checked against the verified list,
// unpacked there, and the one file fileName of it installed atomically into
// targetFolder; the private folder is removed whatever the outcome. The steps
// in order.
// With a version, the archive's statement line must name all its values, that
// version (dots aside) and fileName: an archive signed for another version or
// another file is not installed.
enum class TArchiveInstall { Installed, NotVerified, DownloadFailed, Damaged, BadArchive, Missing, InstallFailed };
TArchiveInstall InstallVerifiedArchive(const QString &downloadBase, const TUpdateManifest &manifest,
                                       const QString &archiveName, const QString &fileName,
                                       const QString &tempFolder, const QString &targetFolder,
                                       TMyStatus *status = nullptr, const QString &version = {});

// Why a catalogue entry may not be installed under the signed statement:
// Matches when its archive, folder, version, size and file are the statement's
// and the version is above the installed one (empty for none).
enum class TSignedCheck { Matches, NotSigned, NotNewer };
TSignedCheck CheckSignedEntry(const TUpdateManifest &manifest, const TVERSION_RECORD &record,
                              const QString &installedVersion);

// True for a name that is one plain file name (no folder part, no "..").
bool IsPlainFileName(const QString &name);

// The version of the archive that installed a file of the data folder, as
// recorded beside the data. A file in place whose record is missing, larger
// than any such record, or has a line that does not read as a file and its
// version, counts as at the release floor: only a statement above the floor
// replaces it, and never as if it were version 0.
struct TDataVersion {
    enum class Kind { None, Known, AtFloor };
    Kind kind = Kind::None;
    QString version; // for Known
};
TDataVersion RecordedDataVersion(const QString &dataFolder, const QString &file);
// Records it, replacing the file's earlier line (a higher version recorded
// stays) and keeping the lines of others that read; false when it cannot be
// written.
bool RecordDataVersion(const QString &dataFolder, const QString &file, const QString &version);

// The install kind of an entry's folder code.
enum class TInstallKind { None, Program, Data };
TInstallKind InstallKindOf(const QString &fpath);

inline const QString kMainProgramName = QStringLiteral("Plakato8");

// Texts the run shows.
namespace updatetexts {
inline const QString Question = QStringLiteral("업데이트 된 내용이 있습니다. 업데이트를 진행하시겠습니까?");
inline const QString NotFound = QStringLiteral("해당파일을 서버에서 찾을수 없습니다. 나중에 다시 실행하십시오.");
inline const QString Damaged = QStringLiteral("수신한 파일에 손상이 있습니다. 다시 실행하십시오.");
inline const QString BadFile = QStringLiteral("다운로드한 파일에 문제가 있습니다. 공급업체에 문의 하십시오.");
inline const QString CannotReplace
    = QStringLiteral("실행파일이 정상적이지 않습니다. 컴퓨터를 리부팅 후 다시 진행 해주시기 바랍니다.");
// Followed by the archive name.
inline const QString NotSigned
    = QStringLiteral("서명된 업데이트 목록과 맞지 않아 업데이트하지 않았습니다: ");
inline const QString NotNewer
    = QStringLiteral("설치된 버전보다 새 버전이 아니어서 업데이트하지 않았습니다: ");
// Followed by the archive name of data held back while the record of the
// sequences taken cannot be read.
inline const QString SequencesDamaged
    = QStringLiteral("업데이트 기록이 손상되어 데이터를 업데이트하지 않았습니다: ");
// Followed by the archive name of a catalogue entry the check could not read.
inline const QString Malformed
    = QStringLiteral("업데이트 목록의 항목이 올바르지 않아 건너뛰었습니다: ");
// Entries of the catalogue past the most a signed statement can name; %1 is
// that most, %2 the entries passed over.
inline const QString PassedOver
    = QStringLiteral("업데이트 목록의 항목이 %1개를 넘어 나머지 %2개 항목은 업데이트하지 않았습니다.");
// Added to the run's one message when more entries were not updated; %1 is their count.
inline const QString MoreNotUpdated = QStringLiteral("이 밖에 %1개 항목도 업데이트하지 않았습니다.");
} // namespace updatetexts

// The one message of a run from the refusals of its entries, in order: the
// first in full, the others counted.
QString UpdateRunMessage(const QStringList &refusals);

class TUpdateRun {
public:
    enum class End { Finished, Offline };

    TUpdateRun(TUpdateRunConfig config, TUpdateRunView &view, TProcessOps &processes);
    ~TUpdateRun();

    // The whole run; the window starts the main program afterwards when the
    // run finished (offline, the run has started it already).
    End Run();
    void StartMainProgram();
    // The main program this run replaces and ends: the one beside the launcher.
    QString MainProgramPath() const;

    bool UpdateFinished = false;
    bool ServerReachable = true;
    bool PFlg = true;
    // Set when the user chose to update and not every entry was installed.
    bool UpdateFailed = false;

    // The run's steps, open to tests.
    bool CheckUpdate();
    // The line count of the page, -1 when the request fails.
    int HttpGetLines(QStringList &lines, const QString &url);
    // Fetches the archive name into folder, checked for its signed size.
    bool DownloadUpdateZip(const QString &name, const QString &folder, TMyStatus *status = nullptr);
    static qint64 FileSizeOf(const QString &path, bool inMegabytes);

    TVERSION_CLASS *Catalogue() const { return m_catalogue.get(); }
    const TUpdateRunConfig &Config() const { return m_config; }
    QString TempFolder() const { return JoinPath(m_config.programFolder, QStringLiteral("Temp/")); }

private:
    QString UpdateUrl(const QString &file) const;
    QString DownloadUrl(const QString &file) const;
    bool PrepareConfigDatabase();
    // The statement of the run, verified and not older than the floor; false
    // when there is none such, with StatementIsOld telling an old one.
    bool LoadManifest();
    bool StatementIsOld() const { return m_statementOld; }
    // The version an installed file of the entry carries, written as its
    // archive is numbered (a data file's as recorded beside it); empty when
    // it is missing or carries none.
    QString CarriedVersion(const TVERSION_RECORD &entry) const;
    // Copies each signing key's sequence to whichever of the database and the
    // record beside the data holds a lower one.
    void KeepSequencesInBothPlaces();
    void SeedInstalledVersions();
    // Installs the entries chosen; notice, when given, ends the run's one
    // message.
    void DownloadAndInstall(const QString &notice = {});
    // The work of DownloadAndInstall; what is not updated goes to refusals.
    void InstallChosenEntries(QStringList &refusals);
    QString TargetFolder(TInstallKind kind) const;

    TUpdateRunConfig m_config;
    TUpdateRunView &m_view;
    TProcessOps &m_processes;
    std::unique_ptr<TVERSION_CLASS> m_catalogue;
    TUpdateManifest m_manifest;
    bool m_statementOld = false;
};
