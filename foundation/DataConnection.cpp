#include "DataConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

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
    QSqlQuery(db).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    m_sqlOpen = true;
    m_fileName = path;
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
        db.close();
        m_sqlOpen = false;
    }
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
