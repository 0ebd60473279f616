#pragma once
// The update catalogue: which archives offered in "version.ifo" are newer than
// what the table [UPDate] of "CONFIG.MDB" records as installed, and the
// record of each archive once it is installed.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <stdexcept>

class QSqlDatabase;
class QSqlQuery;
struct TCatalogueQueryBound;

// One entry of "version.ifo". Texts hold at most the stated number of bytes
// in code page 949; a longer value is cut (never inside a character).
struct TVERSION_RECORD {
    QString FPATH;     // 30: "\..." program folder, ".." data folder
    QString ZIPNAME;   // 30: archive name on the download host; UNAME
    QString FVERSION;  // 6: the entry's version, an integer as text
    qint32 ZIPSIZE = 0;
    QString UNZIPNAME; // 30: the file inside the archive that is installed
    qint32 UNZIPSIZE = 0;
    QDateTime FDATE;   // not filled
    QString EXEC;      // 1
    QString FCAPTION;  // 30
    QString UDATE;     // 10: "yyyy-mm-dd"
};
using PVERSION_RECORD = TVERSION_RECORD *;

// A failing catalogue statement: no database, a missing table, a version that
// is no number.
class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A version is one or more decimal numbers joined by dots ("7", "8002",
// "8.0.0.10"). Two versions compare number by number from the left, each as
// a number of any length; a missing part counts as 0, so "8.1" and "8.1.0"
// are one version. Blanks and line breaks around the text do not count.
// False when either text is no version; order is then left as it was.
bool CompareVersions(const QString &a, const QString &b, int &order);
bool IsVersionText(const QString &text);
// True only when both are versions and a is the higher one.
bool IsHigherVersion(const QString &a, const QString &b);

// What "version.ifo" may hold at most: a few lines a release.
inline constexpr qint64 kVersionInfoMaxBytes = 256 * 1024;

// Parses the text of "version.ifo" (code page 949, CR LF or LF); reading ends
// at the first empty line. Today's date fills a missing UDATE. A line that
// names no archive is no entry, and entries past the most a release can
// install (kManifestMaxEntries) are not read: passedOver, when given, counts
// them, for the user to be told.
QVector<TVERSION_RECORD> ParseVersionInfo(const QByteArray &bytes, const QDate &today = QDate::currentDate(),
                                          int *passedOver = nullptr);

// The display line of an entry: name padded to 25, size grouped and padded to 12, " Byte".
QString VersionDisplayLine(const TVERSION_RECORD &record);

// How long one reading of "CONFIG.MDB" may take; a database that needs more
// (a view that never ends, say) is refused.
inline constexpr int kCatalogueQueryDeadlineMs = 5000;

// True when the file is an SQLite database holding the table [UPDate] (a
// table, not a view), readable within the bound.
bool IsUpdateDatabase(const QString &fileName, int deadlineMs = kCatalogueQueryDeadlineMs);
// Makes an empty "CONFIG.MDB" with its table, for a new installation or a test.
bool CreateUpdateDatabase(const QString &fileName);

// The highest sequence taken under a key (raw bytes), as the record of its
// own beside the data keeps it: "UpdateSequences.txt", a line a key,
// "<key in base64> TAB <sequence>". Lines that do not read count for nothing;
// 0 when none is recorded.
qint64 SequenceBesideData(const QString &dataFolder, const QByteArray &signer);
// True when that record is there but cannot be read whole (a line that does
// not read, more than its bound, no access): the sequence any key took may be
// the part that does not read.
bool SequenceRecordDamaged(const QString &dataFolder);
// Raises the key's line to sequence (a higher one recorded stays), keeping
// the lines of other keys that read; false when it cannot be written.
bool RecordSequenceBesideData(const QString &dataFolder, const QByteArray &signer, qint64 sequence);

class TVERSION_CLASS {
public:
    // The data folder holds "CONFIG.MDB"; empty means the documents folder's
    // "Lumitra/Plakato8/". The main program's copy opens read-only.
    explicit TVERSION_CLASS(const QString &programFolder, const QString &dataFolder = {}, bool readOnly = false);
    virtual ~TVERSION_CLASS();
    TVERSION_CLASS(const TVERSION_CLASS &) = delete;
    TVERSION_CLASS &operator=(const TVERSION_CLASS &) = delete;

    // Appends the entries of "version.ifo" in the program folder; Flg has no effect.
    virtual void ReadVersion(bool Flg);
    // Rebuilds the change lists; true when an entry needs an update. An entry
    // whose version is no number, against a recorded row, goes to MALFORMED
    // instead. Throws CatalogueError when the database cannot be read, also
    // when reading it passes its bound.
    bool VersionCheck();
    // The highest version recorded for an archive name under any folder
    // ("0" for a row whose version is no version), empty when none is
    // recorded. Throws CatalogueError.
    QString InstalledVersion(const QString &zipName);
    // Records entry idx of CHANGELIST2 as installed. Throws CatalogueError.
    void VersionSave(int idx);
    // Records that the entry's archive is installed at version, found on the
    // installed files themselves, unless the record already holds that
    // version or a higher one. Throws CatalogueError.
    void SeedInstalledVersion(const TVERSION_RECORD &entry, const QString &version);

    // The highest sequence of a signed statement under the public key signer
    // (raw bytes) whose release was installed, and at least the one sequence
    // an earlier launcher recorded for every key; 0 when none is recorded.
    // Kept in "CONFIG.MDB" and again in a record of its own beside the data,
    // the higher of the two counting, so that neither the loss of the
    // database nor a damaged record of the data's versions lets an older
    // statement pass. Throws CatalogueError when the database cannot be read.
    qint64 RecordedSequence(const QByteArray &signer);
    // Records the sequence of a statement whose release was installed, under
    // the key that signed it, in each of the two places that holds a lower
    // one. Throws CatalogueError when either cannot be written.
    void RecordSequence(const QByteArray &signer, qint64 sequence);

    QString DataFolder() const { return m_dataFolder; }
    QString ProgramFolder() const { return m_programFolder; }

    // Every entry in file order, with UNZIPNAME as its name.
    QStringList DATALIST;
    QVector<std::shared_ptr<TVERSION_RECORD>> DATALIST_RECORDS;
    QStringList CHANGELIST1; // display lines of the entries to update
    QStringList CHANGELIST2; // their UNZIPNAMEs, index for index
    QVector<std::shared_ptr<TVERSION_RECORD>> CHANGELIST2_RECORDS;
    QStringList MALFORMED;   // archive names of entries the check could not compare
    int PASSEDOVER = 0;      // entries of "version.ifo" past the most a release installs
    PVERSION_RECORD VERSION_CHK = nullptr;
    double TotalByte = 0;
    bool ConfigChk = false;
    // Set when a reading passed its bound: the database is not to be trusted.
    bool BoundExceeded() const;
    // The bound of each later reading, for tests.
    void SetQueryDeadline(int milliseconds);

private:
    QSqlDatabase Database() const;
    void StartBound();
    void Exec(QSqlQuery &query, const char *what);
    // Runs work in one transaction under the bound; a failure rolls it back and reaches the caller.
    void InTransaction(const std::function<void(QSqlDatabase &)> &work);
    // The sequence "CONFIG.MDB" alone records for the key.
    qint64 DatabaseSequence(const QByteArray &signer);
    void SaveRow(const QString &path, const QString &name, const QString &version, qint32 size, const QString &date);

    QString m_programFolder;
    QString m_dataFolder;
    QString m_connection;
    bool m_readOnly;
    std::unique_ptr<TCatalogueQueryBound> m_bound;
};
