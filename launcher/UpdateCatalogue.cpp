#include "UpdateCatalogue.h"
#include "UpdateManifest.h"

#include "CodePage949.h"
#include "NamedFileRead.h"
#include "NamedFileWrite.h"
#include "PathJoin.h"
#include "uCommon.h"

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <sys/stat.h>
#include <functional>

namespace {

// Cuts a text to at most maxBytes bytes of code page 949, at a character edge.
QString CutToBytes(const QString &text, int maxBytes)
{
    int bytes = 0;
    int i = 0;
    while (i < text.size()) {
        const int step = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const int width = Cp949Length(text.mid(i, step));
        if (bytes + width > maxBytes)
            break;
        bytes += width;
        i += step;
    }
    return text.left(i);
}

qint32 ToIntOrZero(const QByteArray &bytes)
{
    bool ok = false;
    const qint32 value = bytes.toInt(&ok);
    return ok ? value : 0;
}

void StoreField(TVERSION_RECORD &record, int field, const QByteArray &value)
{
    const QString text = DecodeCp949(value);
    switch (field) {
    case 1: record.FPATH = CutToBytes(text, 30); break;
    case 2: record.ZIPNAME = CutToBytes(text, 30); break;
    case 3: record.FVERSION = CutToBytes(text, 6); break;
    case 4: record.ZIPSIZE = ToIntOrZero(value); break;
    case 5: record.UNZIPNAME = CutToBytes(text, 30); break;
    case 6: record.UNZIPSIZE = ToIntOrZero(value); break;
    case 7: record.EXEC = CutToBytes(text, 1); break;
    case 8: record.FCAPTION = CutToBytes(text, 30); break;
    case 9: record.UDATE = CutToBytes(text, 10); break;
    default: break;
    }
}

bool HasSqliteHeader(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
}

// The numbers of a version, each without its leading zeros; false when the
// text is no version.
bool VersionParts(const QString &text, QStringList &parts)
{
    const QString trimmed = text.trimmed();
    // Far longer than any version: a text this long is no version.
    if (trimmed.isEmpty() || trimmed.size() > 64)
        return false;
    parts = trimmed.split(QLatin1Char('.'));
    for (QString &part : parts) {
        if (part.isEmpty())
            return false;
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        int zeros = 0;
        while (zeros + 1 < part.size() && part.at(zeros) == QLatin1Char('0'))
            ++zeros;
        part.remove(0, zeros);
    }
    return true;
}

} // namespace

bool CompareVersions(const QString &a, const QString &b, int &order)
{
    QStringList left, right;
    if (!VersionParts(a, left) || !VersionParts(b, right))
        return false;
    const QString zero = QStringLiteral("0");
    for (int i = 0; i < std::max(left.size(), right.size()); ++i) {
        const QString &l = i < left.size() ? left.at(i) : zero;
        const QString &r = i < right.size() ? right.at(i) : zero;
        // Without leading zeros the longer number is the greater.
        if (l.size() != r.size()) {
            order = l.size() < r.size() ? -1 : 1;
            return true;
        }
        const int c = QString::compare(l, r);
        if (c != 0) {
            order = c < 0 ? -1 : 1;
            return true;
        }
    }
    order = 0;
    return true;
}

bool IsVersionText(const QString &text)
{
    QStringList parts;
    return VersionParts(text, parts);
}

bool IsHigherVersion(const QString &a, const QString &b)
{
    int order = 0;
    return CompareVersions(a, b, order) && order > 0;
}

namespace {

// Apart from "CONFIG.MDB" and from the record of the data's versions, so
// that losing the one or editing the other leaves the statements it refuses.
const QString kSequencesFile = QStringLiteral("UpdateSequences.txt");
// A few keys at most: what lies past this is no line of ours.
constexpr qint64 kSequencesMaxBytes = 64 * 1024;

struct TSequenceRows {
    QHash<QString, qint64> found; // the highest sequence of every key, from the lines that read
    bool damaged = false;         // the record is there but not all of it reads
};

TSequenceRows ReadSequencesBesideData(const QString &dataFolder)
{
    TSequenceRows rows;
    const QString path = JoinPath(dataFolder, kSequencesFile);
    // Read as every named file is: what lies in its place and is no
    // regular file (a FIFO, a device, a folder) is never waited on or read,
    // and counts as a record that does not read.
    TNamedFile file(path, std::numeric_limits<qint64>::max());
    if (!file.IsOpen()) {
        struct stat st {};
        rows.damaged = ::lstat(QFile::encodeName(path).constData(), &st) == 0;
        return rows;
    }
    QByteArray text;
    if (!file.ReadAt(0, kSequencesMaxBytes, text)) {
        rows.damaged = true;
        return rows;
    }
    // A line cut at the bound is no line: its number could be a part of it.
    if (file.Size() > kSequencesMaxBytes) {
        rows.damaged = true;
        text.truncate(text.lastIndexOf('\n') + 1);
    }
    const auto isSequence = [](const QByteArray &number) {
        return !number.isEmpty() && number.size() <= 18
               && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    for (const QByteArray &line : text.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        const QList<QByteArray> parts = trimmed.split('\t');
        const auto decoded = parts.size() == 2
                                 ? QByteArray::fromBase64Encoding(parts.at(0), QByteArray::AbortOnBase64DecodingErrors)
                                 : QByteArray::FromBase64Result{};
        if (parts.size() != 2 || !decoded || decoded.decoded.isEmpty() || !isSequence(parts.at(1))) {
            rows.damaged = true;
            continue;
        }
        const QString key = QString::fromLatin1(parts.at(0));
        rows.found[key] = std::max(rows.found.value(key), parts.at(1).toLongLong());
    }
    return rows;
}

} // namespace

qint64 SequenceBesideData(const QString &dataFolder, const QByteArray &signer)
{
    return ReadSequencesBesideData(dataFolder).found.value(QString::fromLatin1(signer.toBase64()));
}

bool SequenceRecordDamaged(const QString &dataFolder)
{
    return ReadSequencesBesideData(dataFolder).damaged;
}

bool RecordSequenceBesideData(const QString &dataFolder, const QByteArray &signer, qint64 sequence)
{
    const QString key = QString::fromLatin1(signer.toBase64());
    QHash<QString, qint64> rows = ReadSequencesBesideData(dataFolder).found;
    if (rows.value(key) >= sequence)
        return true;
    rows[key] = sequence;
    QStringList keys = rows.keys();
    keys.sort();
    QByteArray text;
    for (const QString &k : keys)
        text += k.toLatin1() + '\t' + QByteArray::number(rows.value(k)) + '\n';
    // Replaced, never written through whatever lies at its name.
    QString why;
    return ReplaceFileWhole(JoinPath(dataFolder, kSequencesFile), text, why);
}

// The bound of one reading of the database: a budget of SQLite's virtual
// machine steps and a deadline. The budget stops a statement that would run
// for ever (or grow without end) long before the deadline on a fast machine;
// the deadline holds on a slow one.
struct TCatalogueQueryBound {
    static constexpr int kStepsPerCall = 1000;
    static constexpr qint64 kCalls = 5000; // 5 million steps: far beyond any real table

    int deadlineMs = kCatalogueQueryDeadlineMs;
    QDeadlineTimer deadline;
    qint64 calls = 0;
    bool exceeded = false;

    void Start()
    {
        deadline = QDeadlineTimer(deadlineMs);
        calls = 0;
    }

    static int Check(void *self)
    {
        auto *bound = static_cast<TCatalogueQueryBound *>(self);
        if (++bound->calls > kCalls || bound->deadline.hasExpired())
            bound->exceeded = true;
        return bound->exceeded ? 1 : 0;
    }

    // Attaches the bound to an open connection; false when the driver is not
    // the SQLite one, whose connection then cannot be bounded.
    bool Attach(const QSqlDatabase &db)
    {
        const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            return false;
        sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
        if (!connection)
            return false;
        sqlite3_progress_handler(connection, kStepsPerCall, &TCatalogueQueryBound::Check, this);
        return true;
    }
};

QVector<TVERSION_RECORD> ParseVersionInfo(const QByteArray &bytes, const QDate &today, int *passedOver)
{
    if (passedOver)
        *passedOver = 0;
    QVector<TVERSION_RECORD> records;
    const QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            break;
        TVERSION_RECORD record;
        int field = 0;
        QByteArray collector;
        for (const char c : line) {
            if (c == '[') {
                ++field;
            } else if (c == ']') {
                if (field >= 1 && field <= 9) {
                    StoreField(record, field, collector);
                    collector.clear();
                }
            } else {
                collector += c;
            }
        }
        // A line that names no archive is no entry: nothing could be fetched,
        // checked against the statement or recorded for it.
        if (TrimBoth(record.ZIPNAME).isEmpty())
            continue;
        // Entries past what a release can install are no release's: they
        // are counted, not kept.
        if (records.size() >= kManifestMaxEntries) {
            if (passedOver)
                ++*passedOver;
            continue;
        }
        if (record.UDATE.isEmpty())
            record.UDATE = today.toString(QStringLiteral("yyyy-MM-dd"));
        records.append(record);
    }
    return records;
}

QString VersionDisplayLine(const TVERSION_RECORD &record)
{
    return PadText(TrimBoth(record.ZIPNAME), 25, QStringLiteral(" "), true)
           + PadText(FormatByteCount(record.ZIPSIZE), 12, QStringLiteral(" "), false) + QStringLiteral(" Byte");
}

namespace {

QString NewConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("update-catalogue-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

bool IsUpdateDatabase(const QString &fileName, int deadlineMs)
{
    if (!HasSqliteHeader(fileName))
        return false;
    const QString name = NewConnectionName();
    bool found = false;
    {
        TCatalogueQueryBound bound;
        bound.deadlineMs = deadlineMs;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(fileName);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open() && bound.Attach(db)) {
            bound.Start();
            // A view could compute anything at every reading: only a stored
            // table is a record of what is installed. Every row is read once,
            // so that a table too large to read in time is refused here.
            QSqlQuery kind(db);
            found = kind.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'UPDate' "
                                             "COLLATE NOCASE"))
                    && kind.next();
            kind.finish();
            QSqlQuery q(db);
            found = found && q.exec(QStringLiteral("SELECT UPATH, UNAME, UVERSION, USIZE, UDATE FROM [UPDate]"));
            while (found && q.next()) {
            }
            found = found && !bound.exceeded && !q.lastError().isValid();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return found;
}

bool CreateUpdateDatabase(const QString &fileName)
{
    const QString name = NewConnectionName();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(fileName);
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS [UPDate] (UPATH VARCHAR(30), "
                                       "UNAME VARCHAR(30) COLLATE NOCASE, UVERSION VARCHAR(6), USIZE INTEGER, "
                                       "UDATE VARCHAR(10))"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

TVERSION_CLASS::TVERSION_CLASS(const QString &programFolder, const QString &dataFolder, bool readOnly)
    : m_programFolder(WithSeparator(programFolder)),
      m_dataFolder(WithSeparator(dataFolder.isEmpty()
                                 ? JoinPath(GetShellFolderPath(QStringLiteral("Personal")), QStringLiteral("Lumitra/Plakato8/"))
                                 : dataFolder)),
      m_connection(NewConnectionName()),
      m_readOnly(readOnly),
      m_bound(std::make_unique<TCatalogueQueryBound>())
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    const QString file = JoinPath(m_dataFolder, QStringLiteral("CONFIG.MDB"));
    // Opening never creates the file: a missing database stays missing.
    if (QFile::exists(file) && HasSqliteHeader(file)) {
        db.setDatabaseName(file);
        db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY") : QString());
        // An unbounded connection is not used: one view could hold every start.
        ConfigChk = db.open() && m_bound->Attach(db);
        if (!ConfigChk)
            db.close();
    }
}

bool TVERSION_CLASS::BoundExceeded() const
{
    return m_bound->exceeded;
}

void TVERSION_CLASS::SetQueryDeadline(int milliseconds)
{
    m_bound->deadlineMs = milliseconds;
}

void TVERSION_CLASS::StartBound()
{
    if (m_bound->exceeded)
        throw CatalogueError("CONFIG.MDB could not be read within its bound");
    m_bound->Start();
}

void TVERSION_CLASS::Exec(QSqlQuery &query, const char *what)
{
    const bool ok = query.exec();
    if (m_bound->exceeded)
        throw CatalogueError(std::string(what) + ": CONFIG.MDB could not be read within its bound");
    if (!ok)
        throw CatalogueError(std::string(what) + ": " + query.lastError().text().toStdString());
}

TVERSION_CLASS::~TVERSION_CLASS()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlDatabase TVERSION_CLASS::Database() const
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!ConfigChk || !db.isOpen())
        throw CatalogueError("CONFIG.MDB is not open");
    return db;
}

void TVERSION_CLASS::ReadVersion(bool /*Flg*/)
{
    // The file a host sent, read as every named file is: a FIFO or a device
    // in its place is never waited on or read without end.
    QByteArray bytes;
    QString why;
    if (!ReadNamedFile(JoinPath(m_programFolder, QStringLiteral("version.ifo")), kVersionInfoMaxBytes, bytes, why))
        return;
    for (const TVERSION_RECORD &r : ParseVersionInfo(bytes, QDate::currentDate(), &PASSEDOVER)) {
        DATALIST.append(r.UNZIPNAME);
        DATALIST_RECORDS.append(std::make_shared<TVERSION_RECORD>(r));
    }
}

bool TVERSION_CLASS::VersionCheck()
{
    CHANGELIST1.clear();
    CHANGELIST2.clear();
    CHANGELIST2_RECORDS.clear();
    MALFORMED.clear();
    TotalByte = 0;
    StartBound();
    for (const auto &entry : DATALIST_RECORDS) {
        VERSION_CHK = entry.get();
        QSqlQuery q(Database());
        q.prepare(QStringLiteral("SELECT uName, uVersion FROM [UPDate] WHERE uName = ? COLLATE NOCASE"));
        // The record is written trimmed, so it is looked up trimmed: a name
        // with blanks would otherwise be offered again at every run.
        const QString name = TrimBoth(entry->ZIPNAME);
        q.addBindValue(name);
        Exec(q, "update check");
        bool needed = true;
        bool anyRow = false;
        bool malformed = false;
        while (q.next()) {
            if (q.value(0).toString().compare(name, Qt::CaseInsensitive) != 0)
                continue;
            if (!anyRow)
                needed = false;
            anyRow = true;
            // One entry that cannot be compared is that entry's fault alone:
            // it is named and passed over, and the others are still offered.
            if (!IsVersionText(entry->FVERSION)) {
                malformed = true;
                break;
            }
            QString installed = q.value(1).toString();
            if (!IsVersionText(installed))
                installed = QStringLiteral("0");
            if (IsHigherVersion(entry->FVERSION, installed))
                needed = true;
        }
        if (m_bound->exceeded)
            throw CatalogueError("update check: CONFIG.MDB could not be read within its bound");
        if (malformed) {
            MALFORMED.append(entry->ZIPNAME);
            continue;
        }
        if (needed) {
            CHANGELIST1.append(VersionDisplayLine(*entry));
            CHANGELIST2.append(entry->UNZIPNAME);
            CHANGELIST2_RECORDS.append(entry);
            TotalByte += entry->ZIPSIZE;
        }
    }
    return !CHANGELIST1.isEmpty();
}

QString TVERSION_CLASS::InstalledVersion(const QString &zipName)
{
    QSqlQuery q(Database());
    StartBound();
    q.prepare(QStringLiteral("SELECT uName, uVersion FROM [UPDate] WHERE uName = ? COLLATE NOCASE"));
    const QString name = TrimBoth(zipName);
    q.addBindValue(name);
    Exec(q, "installed version");
    QString highest;
    while (q.next()) {
        if (q.value(0).toString().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        QString v = q.value(1).toString().trimmed();
        if (!IsVersionText(v))
            v = QStringLiteral("0");
        if (highest.isEmpty() || IsHigherVersion(v, highest))
            highest = v;
    }
    if (m_bound->exceeded)
        throw CatalogueError("installed version: CONFIG.MDB could not be read within its bound");
    return highest;
}

void TVERSION_CLASS::VersionSave(int idx)
{
    if (m_readOnly)
        throw CatalogueError("the catalogue is read-only");
    if (idx < 0 || idx >= CHANGELIST2_RECORDS.size())
        throw CatalogueError("no such entry");
    VERSION_CHK = CHANGELIST2_RECORDS.at(idx).get();
    const TVERSION_RECORD &r = *VERSION_CHK;
    SaveRow(TrimBoth(r.FPATH), TrimBoth(r.ZIPNAME), TrimBoth(r.FVERSION), r.ZIPSIZE, TrimBoth(r.UDATE));
}

void TVERSION_CLASS::SeedInstalledVersion(const TVERSION_RECORD &entry, const QString &version)
{
    if (m_readOnly)
        throw CatalogueError("the catalogue is read-only");
    const QString installed = InstalledVersion(entry.ZIPNAME);
    if (!IsVersionText(version) || (!installed.isEmpty() && !IsHigherVersion(version, installed)))
        return;
    // No archive was fetched for this row: its size is unknown.
    SaveRow(TrimBoth(entry.FPATH), TrimBoth(entry.ZIPNAME), version.trimmed(), 0,
            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

qint64 TVERSION_CLASS::RecordedSequence(const QByteArray &signer)
{
    return std::max(DatabaseSequence(signer), SequenceBesideData(m_dataFolder, signer));
}

qint64 TVERSION_CLASS::DatabaseSequence(const QByteArray &signer)
{
    QSqlDatabase db = Database();
    StartBound();
    // Launchers before sequences were kept per key recorded one sequence for
    // every statement they installed by (table UPDateSequence): whichever key
    // signed it, no statement below it is newer than what is installed, so it
    // is the floor of every key.
    const auto hasTable = [&](const QString &name) {
        QSqlQuery kind(db);
        kind.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
        kind.addBindValue(name);
        Exec(kind, "statement sequence");
        return kind.next();
    };
    const auto highestOf = [&](QSqlQuery &q) {
        Exec(q, "statement sequence");
        qint64 highest = 0;
        while (q.next()) {
            bool ok = false;
            const qint64 v = q.value(0).toLongLong(&ok);
            if (ok)
                highest = std::max(highest, v);
        }
        return highest;
    };
    qint64 highest = 0;
    if (hasTable(QStringLiteral("UPDateSequence"))) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT USEQUENCE FROM [UPDateSequence]"));
        highest = highestOf(q);
    }
    if (hasTable(QStringLiteral("UPDateKeySequence"))) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT USEQUENCE FROM [UPDateKeySequence] WHERE UKEY = ?"));
        q.addBindValue(QString::fromLatin1(signer.toBase64()));
        highest = std::max(highest, highestOf(q));
    }
    if (m_bound->exceeded)
        throw CatalogueError("statement sequence: CONFIG.MDB could not be read within its bound");
    return highest;
}

void TVERSION_CLASS::RecordSequence(const QByteArray &signer, qint64 sequence)
{
    if (m_readOnly)
        throw CatalogueError("the catalogue is read-only");
    const QString key = QString::fromLatin1(signer.toBase64());
    // Beside the data first, so that a database that fails to take it still
    // leaves the sequence where the loss of the database cannot take it.
    const bool besideData = RecordSequenceBesideData(m_dataFolder, signer, sequence);
    if (sequence > DatabaseSequence(signer)) {
        InTransaction([&](QSqlDatabase &db) {
            QSqlQuery make(db);
            make.prepare(QStringLiteral("CREATE TABLE IF NOT EXISTS [UPDateKeySequence] (UKEY TEXT, USEQUENCE INTEGER)"));
            Exec(make, "statement sequence table");
            QSqlQuery clear(db);
            clear.prepare(QStringLiteral("DELETE FROM [UPDateKeySequence] WHERE UKEY = ?"));
            clear.addBindValue(key);
            Exec(clear, "statement sequence");
            QSqlQuery write(db);
            write.prepare(QStringLiteral("INSERT INTO [UPDateKeySequence] (UKEY, USEQUENCE) VALUES (?, ?)"));
            write.addBindValue(key);
            write.addBindValue(sequence);
            Exec(write, "statement sequence");
        });
    }
    if (!besideData)
        throw CatalogueError("statement sequence: the record beside the data could not be written");
}

void TVERSION_CLASS::InTransaction(const std::function<void(QSqlDatabase &)> &work)
{
    QSqlDatabase db = Database();
    StartBound();
    db.transaction();
    try {
        work(db);
        if (!db.commit())
            throw CatalogueError("commit: " + db.lastError().text().toStdString());
    } catch (...) {
        db.rollback();
        throw;
    }
}

void TVERSION_CLASS::SaveRow(const QString &path, const QString &name, const QString &version, qint32 size,
                             const QString &date)
{
    InTransaction([&](QSqlDatabase &db) {
        QSqlQuery find(db);
        find.prepare(QStringLiteral("SELECT 1 FROM [UPDate] WHERE UPATH = ? AND UNAME = ?"));
        find.addBindValue(path);
        find.addBindValue(name);
        Exec(find, "update lookup");
        const bool exists = find.next();
        find.finish();

        QSqlQuery write(db);
        if (exists) {
            write.prepare(QStringLiteral("UPDATE [UPDate] SET UPATH = ?, UNAME = ?, UVERSION = ?, USIZE = ?, UDATE = ? "
                                         "WHERE UPATH = ? AND UNAME = ?"));
            for (const QVariant &v : {QVariant(path), QVariant(name), QVariant(version), QVariant(size),
                                      QVariant(date), QVariant(path), QVariant(name)})
                write.addBindValue(v);
        } else {
            write.prepare(QStringLiteral("INSERT INTO [UPDate] (UPATH,UNAME,UVERSION,USIZE,UDATE) VALUES (?,?,?,?,?)"));
            for (const QVariant &v : {QVariant(path), QVariant(name), QVariant(version), QVariant(size),
                                      QVariant(date)})
                write.addBindValue(v);
        }
        Exec(write, "update record");

        // Rows of the same archive under another folder would otherwise stay
        // older and offer the archive again at every run.
        if (IsVersionText(version)) {
            QSqlQuery older(db);
            older.prepare(QStringLiteral("SELECT rowid, UVERSION FROM [UPDate] WHERE UNAME = ? COLLATE NOCASE"));
            older.addBindValue(name);
            Exec(older, "older rows");
            QVector<qint64> raise;
            while (older.next()) {
                if (IsHigherVersion(version, older.value(1).toString()) || !IsVersionText(older.value(1).toString()))
                    raise.append(older.value(0).toLongLong());
            }
            older.finish();
            for (const qint64 rowid : raise) {
                QSqlQuery up(db);
                up.prepare(QStringLiteral("UPDATE [UPDate] SET UVERSION = ? WHERE rowid = ?"));
                up.addBindValue(version);
                up.addBindValue(rowid);
                Exec(up, "raise older row");
            }
        }
    });
}
