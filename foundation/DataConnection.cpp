#include "DataConnection.h"

#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QRegularExpression>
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

// Each statement's work is counted in virtual-machine steps from its start,
// and the time it keeps SQLite busy; one that goes on past either limit (a
// query that never ends, a join that multiplies without end, an index whose
// every entry is made slowly) is interrupted and fails as any failed
// statement does. A step runs from the statement's start, or from the first
// progress call after a row was handed out, until the next row or the
// statement's end: every moment inside a step counts, however long one of
// its operations took, and only the time a model leaves a query open
// between the rows it fetches does not.
struct DataConnection::TStatementClock {
    static constexpr int StepsPerCall = 1000;
    qint64 Calls = 0;
    qint64 LimitSteps = DataConnection::DefaultStatementSteps;
    qint64 BusyNanos = 0;
    qint64 LimitNanos = DataConnection::DefaultStatementMillis * 1'000'000;
    bool InStep = false;
    QElapsedTimer Since;

    void Count()
    {
        if (InStep && Since.isValid())
            BusyNanos += Since.nsecsElapsed();
        Since.start();
    }
    static int OnTrace(unsigned event, void *self, void *, void *detail)
    {
        auto *clock = static_cast<TStatementClock *>(self);
        if (event == SQLITE_TRACE_STMT) {
            // Statements that triggers run report themselves as comments.
            const char *text = static_cast<const char *>(detail);
            if (text && qstrncmp(text, "--", 2) == 0)
                return 0;
            clock->Calls = 0;
            clock->BusyNanos = 0;
            clock->InStep = true;
            clock->Since.start();
        } else {
            // A row handed out or the statement ended: SQLite waits for the caller.
            clock->Count();
            clock->InStep = false;
        }
        return 0;
    }
    static int OnProgress(void *self)
    {
        auto *clock = static_cast<TStatementClock *>(self);
        clock->Count();
        clock->InStep = true;
        return ++clock->Calls * StepsPerCall > clock->LimitSteps || clock->BusyNanos > clock->LimitNanos ? 1 : 0;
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

void DataConnection::OpenSqlite(const QString &path, TOpenMode mode)
{
    Close();
    if (DetectDataFileKind(path) == TDataFileKind::Missing)
        throw EDataError(QStringLiteral("'%1' 파일이 없습니다.").arg(path));
    QSqlDatabase db = Database();
    // A URI with mode=rw opens only a file that exists: nothing is ever created
    // empty in its place.
    const QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
                        + (mode == TOpenMode::ReadOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw"));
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
    if (mode == TOpenMode::ReadWrite)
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
    // A CHECK of the file's tables is an expression the file wrote, which
    // every change of a row would run (one of them can keep a single step
    // busy for minutes, out of reach of any bound): none is ever evaluated.
    // The program's own files carry none.
    if (ok) {
        QSqlQuery checks(db);
        ok = checks.exec(QStringLiteral("PRAGMA ignore_check_constraints = ON"))
             && checks.exec(QStringLiteral("PRAGMA ignore_check_constraints")) && checks.next()
             && checks.value(0).toInt() == 1;
    }
    if (!ok) {
        *refusal = QStringLiteral("SQLite의 보호 설정을 켤 수 없습니다.");
        return false;
    }
    // No value larger than a member's field could ever be, and no more
    // memory for SQLite in the whole program than a few files need.
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, ValueBytesLimit);
    const sqlite3_int64 heap = sqlite3_hard_heap_limit64(-1);
    if (heap == 0 || heap > SqliteHeapLimit)
        sqlite3_hard_heap_limit64(SqliteHeapLimit);
    m_clock = std::make_unique<TStatementClock>();
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW | SQLITE_TRACE_PROFILE, &TStatementClock::OnTrace,
                     m_clock.get());
    sqlite3_progress_handler(handle, TStatementClock::StepsPerCall, &TStatementClock::OnProgress, m_clock.get());
    return SchemaIsOwn(db, refusal);
}

// What the program's own files hold: tables and plain indexes on their
// columns. Told by what SQLite itself makes of the schema, never by the
// schema's text.
bool DataConnection::SchemaIsOwn(QSqlDatabase &db, QString *refusal)
{
    const auto refuse = [refusal](const QString &name) {
        *refusal = QStringLiteral("자료파일에 없는 '%1'이(가) 들어 있습니다.").arg(name);
        return false;
    };
    QSqlQuery schema(db);
    if (!schema.exec(QStringLiteral("SELECT type, name FROM main.sqlite_schema"))) {
        *refusal = schema.lastError().text();
        return false;
    }
    while (schema.next()) {
        const QString type = schema.value(0).toString();
        const QString name = schema.value(1).toString();
        if (type == QLatin1String("trigger") || type == QLatin1String("view")) {
            *refusal = QStringLiteral("자료파일에 없는 트리거나 뷰('%1')가 들어 있습니다.").arg(name);
            return false;
        }
        if (type != QLatin1String("table") && type != QLatin1String("index"))
            return refuse(name);
    }
    // Each names what it finds: tables that are not plain (virtual ones and
    // the shadow tables they keep), columns computed from expressions, and
    // indexes on expressions or on a part of the rows, which run what the
    // file wrote on every change.
    static const char *const foreign[] = {
        "SELECT name FROM pragma_table_list WHERE schema = 'main' AND type <> 'table'",
        "SELECT t.name FROM pragma_table_list t, pragma_table_xinfo(t.name) c "
        "WHERE t.schema = 'main' AND c.hidden NOT IN (0, 1)",
        "SELECT i.name FROM main.sqlite_schema s, pragma_index_list(s.name) i WHERE s.type = 'table' AND i.partial",
        "SELECT s.name FROM main.sqlite_schema s, pragma_index_xinfo(s.name) c WHERE s.type = 'index' AND c.cid = -2",
    };
    for (const char *sql : foreign) {
        QSqlQuery found(db);
        if (!found.exec(QString::fromLatin1(sql))) {
            *refusal = found.lastError().text();
            return false;
        }
        if (found.next())
            return refuse(found.value(0).toString());
    }
    // A column's default that is an expression runs at every member added;
    // the program's own columns default to plain values.
    QSqlQuery defaults(db);
    if (!defaults.exec(QStringLiteral("SELECT t.name, c.dflt_value FROM pragma_table_list t, "
                                      "pragma_table_xinfo(t.name) c WHERE t.schema = 'main' "
                                      "AND c.dflt_value IS NOT NULL"))) {
        *refusal = defaults.lastError().text();
        return false;
    }
    while (defaults.next())
        if (!IsLiteralDefault(defaults.value(1).toString()))
            return refuse(defaults.value(0).toString());
    return true;
}

bool IsLiteralDefault(const QString &text)
{
    // As SQLite reports a default: the literal as the schema wrote it. A
    // parenthesis, a name or an operator makes an expression.
    static const QRegularExpression literal(QStringLiteral(
        "\\A(?:[+-]?(?:\\d+(?:\\.\\d*)?(?:[eE][+-]?\\d+)?|\\.\\d+(?:[eE][+-]?\\d+)?|0[xX][0-9a-fA-F]+)"
        "|'(?:[^']|'')*'|[xX]'(?:[0-9a-fA-F]{2})*'|(?i:null|true|false|current_time|current_date|current_timestamp))\\z"));
    return literal.match(text.trimmed()).hasMatch();
}

void DataConnection::SetStatementLimit(qint64 steps)
{
    if (m_clock)
        m_clock->LimitSteps = steps;
}

void DataConnection::SetStatementTimeLimit(qint64 millis)
{
    if (m_clock)
        m_clock->LimitNanos = millis * 1'000'000;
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
