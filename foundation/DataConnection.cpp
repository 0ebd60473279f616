#include "DataConnection.h"

#include "NamedFileRead.h"

#include "DataDB.h"

#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QHash>
#include <QUrl>

#include <algorithm>
#include <limits>

#include <sqlite3.h>

namespace {

sqlite3 *SqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

constexpr const char *OversizedProperty = "plakato_oversized_members";

// What a refusal says of a file whose structure SQLite cannot read or
// describe, in place of SQLite's own English.
QString UnreadableStructureText()
{
    return QStringLiteral("파일이 손상되었거나 이 프로그램이 읽을 수 없는 구조가 들어 있습니다.");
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
    QByteArray head;
    QString why;
    TNamedFileRefusal refusal = TNamedFileRefusal::None;
    if (!ReadNamedFileHead(path, 32, std::numeric_limits<qint64>::max(), head, why, &refusal))
        return refusal == TNamedFileRefusal::NotAFile ? TDataFileKind::NotAFile : TDataFileKind::Missing;
    if (head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return TDataFileKind::SQLite;
    // Jet and ACE databases carry their signature behind a four-byte page header.
    const QByteArray sig = head.mid(4, 15);
    if (sig == "Standard Jet DB" || sig == "Standard ACE DB")
        return TDataFileKind::Access;
    return TDataFileKind::Other;
}

QString DataFileUnusableText(const QString &path, TDataFileKind kind)
{
    if (kind == TDataFileKind::NotAFile)
        return QStringLiteral("'%1' ").arg(path) + NamedFileRefusalText(TNamedFileRefusal::NotAFile, 0);
    return QStringLiteral("'%1' 파일이 없습니다.").arg(path);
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
    const TDataFileKind kind = DetectDataFileKind(path);
    if (kind == TDataFileKind::Missing || kind == TDataFileKind::NotAFile)
        throw EDataError(DataFileUnusableText(path, kind));
    QSqlDatabase db = Database();
    // A URI with mode=rw opens only a file that exists: nothing is ever created
    // empty in its place.
    const QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
                        + (mode == TOpenMode::ReadOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw"));
    db.setDatabaseName(uri);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=3000"));
    // What SQLite says of a file it cannot read is its own English: the user
    // is told in the program's words which file could not be used and why.
    const QString refused = QStringLiteral("'%1' 파일에 연결할 수 없습니다. ").arg(QFileInfo(path).fileName());
    if (!db.open())
        throw EDataError(refused + QStringLiteral("파일을 열 수 없습니다."));
    // Opening is lazy; reading the schema proves the file is a database.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        probe = QSqlQuery();
        db.close();
        throw EDataError(refused + UnreadableStructureText());
    }
    // A data file comes from anywhere: nothing in its schema runs, and it
    // holds no more than the program's own files do (tables and indexes).
    QString refusal;
    if (!GuardSqlite(db, &refusal)) {
        probe = QSqlQuery();
        db.close();
        throw EDataError(refused + refusal);
    }
    if (mode == TOpenMode::ReadWrite)
        QSqlQuery(db).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    if (QSqlDriver *driver = db.driver())
        driver->setProperty(OversizedProperty, FindOversizedMembers(db, path));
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
// schema's text. Each refusal names the table, field or index it is about,
// in the program's words.
bool DataConnection::SchemaIsOwn(QSqlDatabase &db, QString *refusal)
{
    const auto refuse = [refusal](const QString &text) {
        *refusal = text;
        return false;
    };
    const auto foreignEntry = [&refuse](const QString &name) {
        return refuse(QStringLiteral("자료파일에 없는 '%1'이(가) 들어 있습니다.").arg(name));
    };
    // A query on the schema that fails means the schema is not one SQLite
    // can describe: told as such, never in SQLite's words.
    const auto rows = [&db](const QString &sql, QList<QStringList> *out, int columns) {
        QSqlQuery q(db);
        if (!q.exec(sql))
            return false;
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < columns; ++c)
                row << q.value(c).toString();
            out->push_back(row);
        }
        return !q.lastError().isValid();
    };
    QList<QStringList> entries;
    if (!rows(QStringLiteral("SELECT type, name FROM main.sqlite_schema"), &entries, 2))
        return refuse(UnreadableStructureText());
    for (const QStringList &e : entries) {
        if (e[0] == QLatin1String("trigger") || e[0] == QLatin1String("view"))
            return refuse(QStringLiteral("자료파일에 없는 트리거나 뷰('%1')가 들어 있습니다.").arg(e[1]));
        if (e[0] != QLatin1String("table") && e[0] != QLatin1String("index"))
            return foreignEntry(e[1]);
    }
    // Each names what it finds: tables that are not plain (virtual ones and
    // the shadow tables they keep), and indexes on expressions or on a part
    // of the rows, which run what the file wrote on every change.
    static const char *const foreign[] = {
        "SELECT name FROM pragma_table_list WHERE schema = 'main' AND type <> 'table'",
        "SELECT i.name FROM main.sqlite_schema s, pragma_index_list(s.name) i WHERE s.type = 'table' AND i.partial",
        "SELECT s.name FROM main.sqlite_schema s, pragma_index_xinfo(s.name) c WHERE s.type = 'index' AND c.cid = -2",
    };
    for (const char *sql : foreign) {
        QList<QStringList> found;
        if (!rows(QString::fromLatin1(sql), &found, 1))
            return refuse(UnreadableStructureText());
        if (!found.isEmpty())
            return foreignEntry(found.front()[0]);
    }
    // Every field of every table: computed ones and defaults that are
    // expressions run what the file wrote at every member added; the
    // program's own fields are stored and default to plain values.
    QList<QStringList> columns;
    if (!rows(QStringLiteral("SELECT t.name, c.name, c.hidden, c.dflt_value IS NOT NULL, c.dflt_value "
                             "FROM pragma_table_list t, pragma_table_xinfo(t.name) c "
                             "WHERE t.schema = 'main' AND t.type = 'table' ORDER BY t.name, c.cid"),
              &columns, 5))
        return refuse(UnreadableStructureText());
    for (const QStringList &c : columns) {
        if (c[2] != QLatin1String("0") && c[2] != QLatin1String("1"))
            return refuse(QStringLiteral("'%1' 표의 '%2' 필드는 식으로 계산되는 필드입니다.").arg(c[0], c[1]));
        if (c[3] == QLatin1String("1") && !IsLiteralDefault(c[4]))
            return refuse(QStringLiteral("'%1' 표의 '%2' 필드의 기본값이 값이 아닌 식입니다.").arg(c[0], c[1]));
    }
    // What a merge-data file needs to be written as the program writes it.
    // Any other file is only ever read, to be converted into a new one.
    QList<QStringList> tables;
    if (!rows(QStringLiteral("SELECT name FROM pragma_table_list WHERE schema = 'main' AND type = 'table'"), &tables, 1))
        return refuse(UnreadableStructureText());
    const auto has = [&tables](const QString &table) {
        return std::any_of(tables.begin(), tables.end(),
                           [&table](const QStringList &t) { return t[0].compare(table, Qt::CaseInsensitive) == 0; });
    };
    if (!has(TableGroup) || !has(TableMember))
        return true;
    return CollationsAreKnown(db, columns, refusal) && KeysAreSound(db, refusal);
}

// A collation SQLite does not have makes every statement that compares the
// field (and every member added, where an index orders it) fail.
bool DataConnection::CollationsAreKnown(QSqlDatabase &db, const QList<QStringList> &columns, QString *refusal)
{
    // SQLite keeps an entry for every collation a schema names, known or
    // not: whether it can compare with one is asked of a statement that does.
    QHash<QString, bool> known;
    const auto isKnown = [&db, &known](const QString &collation) {
        const QString key = collation.toUpper();
        const auto found = known.constFind(key);
        if (found != known.constEnd())
            return *found;
        QSqlQuery compare(db);
        const bool ok = compare.prepare(QStringLiteral("SELECT 'a' < 'b' COLLATE %1").arg(QuoteIdent(collation)));
        known.insert(key, ok);
        return ok;
    };
    sqlite3 *handle = SqliteHandle(db);
    for (const QStringList &c : columns) {
        const char *collation = nullptr;
        if (sqlite3_table_column_metadata(handle, "main", c[0].toUtf8().constData(), c[1].toUtf8().constData(), nullptr,
                                          &collation, nullptr, nullptr, nullptr)
            != SQLITE_OK) {
            *refusal = UnreadableStructureText();
            return false;
        }
        const QString name = QString::fromUtf8(collation ? collation : "BINARY");
        if (!isKnown(name)) {
            *refusal = QStringLiteral("'%1' 표의 '%2' 필드에 이 프로그램에 없는 정렬 방식 '%3'이(가) 지정되어 있습니다.")
                           .arg(c[0], c[1], name);
            return false;
        }
    }
    QSqlQuery indexes(db);
    if (!indexes.exec(QStringLiteral("SELECT s.name, c.coll FROM main.sqlite_schema s, pragma_index_xinfo(s.name) c "
                                     "WHERE s.type = 'index' AND c.key"))) {
        *refusal = UnreadableStructureText();
        return false;
    }
    QList<QStringList> used;
    while (indexes.next())
        used.push_back({indexes.value(0).toString(), indexes.value(1).toString()});
    for (const QStringList &u : used)
        if (!isKnown(u[1])) {
            *refusal = QStringLiteral("'%1' 색인에 이 프로그램에 없는 정렬 방식 '%2'이(가) 지정되어 있습니다.").arg(u[0], u[1]);
            return false;
        }
    return true;
}

namespace {

// The columns of a table's primary key in key order, and whether the table
// has one made of exactly these columns or a whole unique index on them:
// what SQLite asks of the key a foreign key points to.
QStringList PrimaryKeyColumns(QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"));
    q.addBindValue(table);
    QStringList names;
    if (q.exec())
        while (q.next())
            names << q.value(0).toString().toUpper();
    return names;
}

bool IsParentKey(QSqlDatabase &db, const QString &table, const QStringList &columns)
{
    const auto same = [](QStringList a, QStringList b) {
        a.sort();
        b.sort();
        return a == b;
    };
    if (same(PrimaryKeyColumns(db, table), columns))
        return true;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT i.name FROM pragma_index_list(?) i WHERE i.\"unique\" AND NOT i.partial"));
    q.addBindValue(table);
    if (!q.exec())
        return false;
    while (q.next()) {
        QSqlQuery cols(db);
        cols.prepare(QStringLiteral("SELECT name FROM pragma_index_info(?)"));
        cols.addBindValue(q.value(0).toString());
        QStringList names;
        if (cols.exec())
            while (cols.next())
                names << cols.value(0).toString().toUpper();
        if (same(names, columns))
            return true;
    }
    return false;
}

} // namespace

// A foreign key whose parent table or key is missing makes every change of
// the table fail; a group or member key that is no integer primary key lets
// a new row take no key at all. Neither is ever in the program's own files.
bool DataConnection::KeysAreSound(QSqlDatabase &db, QString *refusal)
{
    QSqlQuery links(db);
    if (!links.exec(QStringLiteral("SELECT t.name, f.id, f.\"table\", f.\"from\", f.\"to\" "
                                   "FROM pragma_table_list t, pragma_foreign_key_list(t.name) f "
                                   "WHERE t.schema = 'main' AND t.type = 'table' ORDER BY t.name, f.id, f.seq"))) {
        *refusal = UnreadableStructureText();
        return false;
    }
    struct TLink {
        QString table, parent;
        QStringList from, to;
    };
    QList<TLink> all;
    QString lastKey;
    while (links.next()) {
        const QString key = links.value(0).toString() + QLatin1Char('\n') + links.value(1).toString();
        if (key != lastKey)
            all.push_back({links.value(0).toString(), links.value(2).toString(), {}, {}});
        lastKey = key;
        all.back().from << links.value(3).toString();
        if (!links.value(4).isNull())
            all.back().to << links.value(4).toString().toUpper();
    }
    QStringList tables;
    QSqlQuery names(db);
    if (!names.exec(QStringLiteral("SELECT name FROM pragma_table_list WHERE schema = 'main' AND type = 'table'"))) {
        *refusal = UnreadableStructureText();
        return false;
    }
    while (names.next())
        tables << names.value(0).toString();
    for (const TLink &l : all) {
        const auto parent = std::find_if(tables.begin(), tables.end(), [&l](const QString &t) {
            return t.compare(l.parent, Qt::CaseInsensitive) == 0;
        });
        if (parent == tables.end()) {
            *refusal = QStringLiteral("'%1' 표의 '%2' 필드가 가리키는 '%3' 표가 없습니다.")
                           .arg(l.table, l.from.join(QStringLiteral("', '")), l.parent);
            return false;
        }
        const QStringList to = l.to.isEmpty() ? PrimaryKeyColumns(db, *parent) : l.to;
        if (to.size() != l.from.size() || !IsParentKey(db, *parent, to)) {
            *refusal = QStringLiteral("'%1' 표의 '%2' 필드가 가리키는 '%3' 표의 키가 없거나 고유하지 않습니다.")
                           .arg(l.table, l.from.join(QStringLiteral("', '")), l.parent);
            return false;
        }
    }
    // The key of groups and of members is the row's own number, as SQLite
    // keeps it for an INTEGER PRIMARY KEY: never empty, never repeated. Any
    // other primary key is held in an index of its own and takes NULL.
    const std::pair<QString, QString> keyed[] = {{TableGroup, FieldGroupNo}, {TableMember, FieldMemberNo}};
    for (const auto &[table, field] : keyed) {
        const auto found = std::find_if(tables.begin(), tables.end(), [&table = table](const QString &t) {
            return t.compare(table, Qt::CaseInsensitive) == 0;
        });
        if (found == tables.end())
            continue;
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT (SELECT count(*) FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE), "
                                 "(SELECT count(*) FROM pragma_table_info(?) WHERE pk > 0), "
                                 "(SELECT pk FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE), "
                                 "(SELECT wr FROM pragma_table_list WHERE schema = 'main' AND name = ?), "
                                 "(SELECT count(*) FROM pragma_index_list(?) WHERE origin = 'pk')"));
        for (const QString &bind : {*found, field, *found, *found, field, *found, *found})
            q.addBindValue(bind);
        if (!q.exec() || !q.next()) {
            *refusal = UnreadableStructureText();
            return false;
        }
        if (q.value(0).toInt() == 0)
            continue;
        if (q.value(1).toInt() != 1 || q.value(2).toInt() != 1 || q.value(3).toInt() != 0 || q.value(4).toInt() != 0) {
            *refusal = QStringLiteral("'%1' 표의 '%2' 필드가 정수 일련번호(기본 키)가 아닙니다.").arg(*found, field);
            return false;
        }
    }
    return true;
}

namespace {

// The defaults the program's own files carry: a whole number, or a text with
// no quote inside. Told without the pattern below, which takes each of them
// too: the catalogue's fields are judged at every start.
bool IsPlainLiteral(QStringView t)
{
    if (t.size() >= 2 && t.front() == QLatin1Char('\'') && t.back() == QLatin1Char('\''))
        return !t.mid(1, t.size() - 2).contains(QLatin1Char('\''));
    qsizetype i = !t.isEmpty() && (t.front() == QLatin1Char('+') || t.front() == QLatin1Char('-')) ? 1 : 0;
    if (i == t.size())
        return false;
    for (; i < t.size(); ++i)
        if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

bool IsLiteralDefault(const QString &text)
{
    // As SQLite reports a default: the literal as the schema wrote it. A
    // parenthesis, a name or an operator makes an expression.
    static const QRegularExpression literal(QStringLiteral(
        "\\A(?:[+-]?(?:\\d+(?:\\.\\d*)?(?:[eE][+-]?\\d+)?|\\.\\d+(?:[eE][+-]?\\d+)?|0[xX][0-9a-fA-F]+)"
        "|'(?:[^']|'')*'|[xX]'(?:[0-9a-fA-F]{2})*'|(?i:null|true|false|current_time|current_date|current_timestamp))\\z"));
    const QString trimmed = text.trimmed();
    return IsPlainLiteral(trimmed) || literal.match(trimmed).hasMatch();
}

// A value past the limit of a statement's values fails every statement that
// reads it, and with it every row after it that statement would give: such
// members are found once, by their keys, and left out of every reading,
// while the others are read as always. A file no larger than the limit
// cannot hold one. The search goes through the members in key order and,
// at a value it cannot read, takes up again after that member.
QVariantList DataConnection::FindOversizedMembers(QSqlDatabase &db, const QString &path)
{
    QVariantList found;
    if (QFileInfo(path).size() <= ValueBytesLimit)
        return found;
    QStringList fields;
    QSqlQuery info(db);
    info.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"));
    info.addBindValue(TableMember);
    if (info.exec())
        while (info.next())
            fields << info.value(0).toString();
    if (!fields.contains(FieldMemberNo, Qt::CaseInsensitive))
        return found;
    QStringList lengths;
    for (const QString &f : fields)
        lengths << QStringLiteral("length(%1)").arg(QuoteIdent(f));
    const QString key = QuoteIdent(FieldMemberNo);
    const QString table = QStringLiteral("main.") + QuoteIdent(TableMember);
    qlonglong after = std::numeric_limits<qlonglong>::min();
    for (;;) {
        QSqlQuery scan(db);
        scan.setForwardOnly(true);
        scan.prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 > ? ORDER BY %1")
                         .arg(key, lengths.join(QStringLiteral(", ")), table));
        scan.addBindValue(after);
        if (scan.exec())
            while (scan.next())
                after = scan.value(0).toLongLong();
        // SQLITE_TOOBIG: the next member holds the value. Anything else ends
        // the search; the statements that meet it later fail as they would.
        if (!scan.lastError().isValid() || scan.lastError().nativeErrorCode() != QLatin1String("18"))
            return found;
        scan.finish();
        QSqlQuery next(db);
        next.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %1 > ? ORDER BY %1 LIMIT 1").arg(key, table));
        next.addBindValue(after);
        if (!next.exec() || !next.next())
            return found;
        after = next.value(0).toLongLong();
        found << after;
    }
}

QString SqliteErrorText(const QSqlDatabase &db, const QSqlError &error)
{
    const QString name = db.databaseName();
    const QUrl url(name);
    const QString file = QFileInfo(url.isLocalFile() ? url.toLocalFile() : name).fileName();
    // The field SQLite's words name, after their colon ("table.field" of a
    // constraint, the column of a statement).
    const QString text = error.databaseText();
    static const QRegularExpression named(QStringLiteral(": ([^,\\n]+)"));
    const QRegularExpressionMatch m = named.match(text);
    const QString field = m.hasMatch() ? m.captured(1).trimmed() : QString();
    QString why;
    switch (error.nativeErrorCode().toInt() & 0xff) {
    case SQLITE_CONSTRAINT:
        if (text.startsWith(QLatin1String("UNIQUE")) && !field.isEmpty())
            why = QStringLiteral("'%1' 필드에 같은 값이 이미 있습니다.").arg(field);
        else if (text.startsWith(QLatin1String("NOT NULL")) && !field.isEmpty())
            why = QStringLiteral("'%1' 필드는 비워 둘 수 없습니다.").arg(field);
        else if (text.startsWith(QLatin1String("FOREIGN KEY")))
            why = QStringLiteral("구성원이 속할 그룹이 없습니다.");
        else
            why = QStringLiteral("값이 파일에 정해진 조건에 맞지 않습니다.");
        break;
    case SQLITE_TOOBIG:
        why = QStringLiteral("값이 %1MB를 넘습니다.").arg(DataConnection::ValueBytesLimit >> 20);
        break;
    case SQLITE_INTERRUPT:
        why = QStringLiteral("작업이 너무 오래 걸려 멈추었습니다.");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        why = QStringLiteral("다른 프로그램이 파일을 쓰고 있습니다.");
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        why = QStringLiteral("파일에 쓸 수 없습니다.");
        break;
    case SQLITE_FULL:
        why = QStringLiteral("디스크에 공간이 없습니다.");
        break;
    case SQLITE_NOMEM:
        why = QStringLiteral("메모리가 부족합니다.");
        break;
    case SQLITE_IOERR:
        why = QStringLiteral("파일을 읽거나 쓰는 중에 오류가 났습니다.");
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        why = UnreadableStructureText();
        break;
    default:
        if (text.startsWith(QLatin1String("duplicate column name")) && !field.isEmpty())
            why = QStringLiteral("'%1' 필드가 두 번 들어 있습니다.").arg(field);
        else if (text.startsWith(QLatin1String("no such column")) && !field.isEmpty())
            why = QStringLiteral("'%1' 필드가 없습니다.").arg(field);
        else
            why = QStringLiteral("파일의 구조에 맞지 않는 작업입니다.");
        break;
    }
    return QStringLiteral("'%1' 파일의 자료를 처리할 수 없습니다. ").arg(file) + why;
}

QVariantList OversizedMembers(const QSqlDatabase &db)
{
    const QSqlDriver *driver = db.driver();
    return driver && db.isOpen() ? driver->property(OversizedProperty).toList() : QVariantList();
}

QString ReadableMembersCondition(const QSqlDatabase &db)
{
    const QVariantList keys = OversizedMembers(db);
    if (keys.isEmpty())
        return QStringLiteral("1");
    QStringList numbers;
    for (const QVariant &k : keys)
        numbers << QString::number(k.toLongLong());
    return QStringLiteral("%1 NOT IN (%2)").arg(QuoteIdent(FieldMemberNo), numbers.join(QStringLiteral(", ")));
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
        if (QSqlDriver *driver = db.driver())
            driver->setProperty(OversizedProperty, QVariant());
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
