#include "DataConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <sqlite3.h>

namespace {

sqlite3 *SqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

} // namespace

// Each statement's work is counted in virtual-machine steps from its start;
// one that goes on past the limit (a query that never ends, a join that
// multiplies without end) is interrupted and fails as any failed statement
// does. Steps, not time: a query a model reads row by row while the user
// looks stays open for as long as it likes.
struct DataConnection::TStatementClock {
    static constexpr int StepsPerCall = 10000;
    qint64 Calls = 0;
    qint64 LimitSteps = DataConnection::DefaultStatementSteps;

    static int OnStatement(unsigned, void *self, void *, void *sql)
    {
        // Statements that triggers run report themselves as comments.
        const char *text = static_cast<const char *>(sql);
        if (!text || qstrncmp(text, "--", 2) != 0)
            static_cast<TStatementClock *>(self)->Calls = 0;
        return 0;
    }
    static int OnProgress(void *self)
    {
        auto *clock = static_cast<TStatementClock *>(self);
        return ++clock->Calls * StepsPerCall > clock->LimitSteps ? 1 : 0;
    }
};

TDataFileKind DetectDataFileKind(const QString &path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return TDataFileKind::Missing;
    const QByteArray head = f.read(32);
    if (head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return TDataFileKind::SQLite;
    // Jet and ACE databases carry their signature behind a four-byte page header.
    const QByteArray sig = head.mid(4, 15);
    if (sig == "Standard Jet DB" || sig == "Standard ACE DB")
        return TDataFileKind::Access;
    return TDataFileKind::Other;
}

QString QuoteIdent(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

DataConnection::DataConnection(const QString &connectionName) : m_name(connectionName)
{
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
}

DataConnection::~DataConnection()
{
    Close();
    // The handle must be gone before the connection is removed.
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase DataConnection::Database() const
{
    return QSqlDatabase::database(m_name, false);
}

void DataConnection::OpenSqlite(const QString &path)
{
    Close();
    if (DetectDataFileKind(path) == TDataFileKind::Missing)
        throw EDataError(QStringLiteral("'%1' 파일이 없습니다.").arg(path));
    QSqlDatabase db = Database();
    // A URI with mode=rw opens only a file that exists: nothing is ever created
    // empty in its place.
    const QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
                        + QStringLiteral("?mode=rw");
    db.setDatabaseName(uri);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=3000"));
    if (!db.open())
        throw EDataError(db.lastError().text());
    // Opening is lazy; reading the schema proves the file is a database.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const QString message = probe.lastError().text();
        probe = QSqlQuery();
        db.close();
        throw EDataError(message);
    }
    // A data file comes from anywhere: nothing in its schema runs, and it
    // holds no more than the program's own files do (tables and indexes).
    QString refusal;
    if (!GuardSqlite(db, &refusal)) {
        probe = QSqlQuery();
        db.close();
        throw EDataError(QStringLiteral("'%1' 파일에 연결할 수 없습니다. ").arg(QFileInfo(path).fileName()) + refusal);
    }
    QSqlQuery(db).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    m_sqlOpen = true;
    m_fileName = path;
}

bool DataConnection::GuardSqlite(QSqlDatabase &db, QString *refusal)
{
    sqlite3 *handle = SqliteHandle(db);
    if (!handle) {
        *refusal = QStringLiteral("SQLite 연결이 아닙니다.");
        return false;
    }
    int applied = 0;
    // No writing into the schema by hand, no functions in the schema or
    // virtual tables that are not harmless, no extensions loaded. (A file
    // holding triggers or views is refused below, before any runs.)
    bool ok = sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, &applied) == SQLITE_OK && applied == 1;
    ok = ok && sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &applied) == SQLITE_OK && applied == 0;
    ok = ok && sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, &applied) == SQLITE_OK &&
         applied == 0;
    if (!ok) {
        *refusal = QStringLiteral("SQLite의 보호 설정을 켤 수 없습니다.");
        return false;
    }
    m_clock = std::make_unique<TStatementClock>();
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &TStatementClock::OnStatement, m_clock.get());
    sqlite3_progress_handler(handle, TStatementClock::StepsPerCall, &TStatementClock::OnProgress, m_clock.get());
    // What the program's own files hold: tables and their indexes.
    QSqlQuery schema(db);
    if (!schema.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master"))) {
        *refusal = schema.lastError().text();
        return false;
    }
    while (schema.next()) {
        const QString type = schema.value(0).toString();
        const QString sql = schema.value(2).toString().simplified();
        if (type == QLatin1String("trigger") || type == QLatin1String("view")) {
            *refusal = QStringLiteral("자료파일에 없는 트리거나 뷰('%1')가 들어 있습니다.").arg(schema.value(1).toString());
            return false;
        }
        if ((type != QLatin1String("table") && type != QLatin1String("index")) ||
            sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive)) {
            *refusal = QStringLiteral("자료파일에 없는 '%1'이(가) 들어 있습니다.").arg(schema.value(1).toString());
            return false;
        }
    }
    return true;
}

void DataConnection::SetStatementLimit(qint64 steps)
{
    if (m_clock)
        m_clock->LimitSteps = steps;
}

void DataConnection::OpenForeign(const QString &path, std::unique_ptr<TForeignReader> reader)
{
    Close();
    m_foreign = std::move(reader);
    m_fileName = path;
}

void DataConnection::Close()
{
    if (m_sqlOpen) {
        QSqlDatabase db = Database();
        if (sqlite3 *handle = SqliteHandle(db)) {
            sqlite3_progress_handler(handle, 0, nullptr, nullptr);
            sqlite3_trace_v2(handle, 0, nullptr, nullptr);
        }
        db.close();
        m_sqlOpen = false;
    }
    m_clock.reset();
    m_foreign.reset();
    m_fileName.clear();
}

QStringList SqliteUserTables(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")))
        throw EDataError(q.lastError().text());
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QStringList DataConnection::TableNames() const
{
    if (m_foreign)
        return m_foreign->Tables();
    if (!m_sqlOpen)
        return {};
    return SqliteUserTables(Database());
}
