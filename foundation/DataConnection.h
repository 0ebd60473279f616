#pragma once
// One database connection of the data module: an SQLite file (the catalogue,
// a merge-data file) opened read-write, or a foreign data file read through
// its reader. Database errors travel as EDataError; a deliberately silent
// stop of an operation as EAbort.
#include "ForeignReader.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <stdexcept>

class EDataError : public std::runtime_error {
public:
    explicit EDataError(const QString &message, bool told = false)
        : std::runtime_error(message.toStdString()), Message(message), Told(told) {}
    QString Message;
    // The user has been shown the failure already, where it happened: a
    // caller that tells failures shows nothing more.
    bool Told = false;
};

// Ends an operation without any message, as a cancelled deletion does.
class EAbort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

// What a data file holds, told by its first bytes (not by its name), read
// under the one rule for files named by the user or a design: a FIFO, a
// device or a folder is NotAFile, never waited on or read.
enum class TDataFileKind { Missing, NotAFile, SQLite, Access, Other };
TDataFileKind DetectDataFileKind(const QString &path);
// What the user is told of a data file of that kind that cannot be opened
// (Missing or NotAFile), naming the cause.
QString DataFileUnusableText(const QString &path, TDataFileKind kind);

// Identifier quoting for SQL built from names: "a""b".
QString QuoteIdent(const QString &name);

// True for a column default as SQLite reports it (pragma table_xinfo) that is
// a plain value: a number, a text or blob literal, NULL, TRUE, FALSE or one
// of the CURRENT_ keywords. Anything else is an expression.
bool IsLiteralDefault(const QString &text);

// The keys (구성원일련번호) of the members of the open merge-data file on db
// that hold a value past DataConnection::ValueBytesLimit: no statement can
// read them, so they are left out of every reading of members.
QVariantList OversizedMembers(const QSqlDatabase &db);
// The condition every reading of members adds to its WHERE: "1" when all
// can be read.
QString ReadableMembersCondition(const QSqlDatabase &db);

// A failed statement on an SQLite file told in the program's words: the
// file's name and what went wrong, never SQLite's English.
QString SqliteErrorText(const QSqlDatabase &db, const QSqlError &error);

// User tables of an open SQLite database in creation order, system tables
// left out. Throws EDataError.
QStringList SqliteUserTables(const QSqlDatabase &db);

// Opens the reader for a foreign file; null with *error set when it cannot.
using ForeignOpenerFn = std::function<std::unique_ptr<TForeignReader>(const QString &path, QString *error)>;

class DataConnection {
public:
    explicit DataConnection(const QString &connectionName);
    ~DataConnection();
    DataConnection(const DataConnection &) = delete;
    DataConnection &operator=(const DataConnection &) = delete;

    // Opens an existing SQLite file; never creates one. A file is opened
    // with SQLite's defensive settings (nothing in its schema runs, CHECK
    // constraints included), every statement bounded in work, time and size,
    // and refused when its schema holds what the program's own files never do
    // (triggers, views, virtual tables, indexes on expressions, defaults that
    // are expressions) and, for a merge-data file, what makes its writing
    // fail (unknown collations, foreign keys without their parent key, group
    // or member keys that are no integer primary key). Members
    // holding a value past the value limit are noted (OversizedMembers).
    // The one road to any merge-data file.
    // Throws EDataError.
    enum class TOpenMode { ReadWrite, ReadOnly };
    void OpenSqlite(const QString &path, TOpenMode mode = TOpenMode::ReadWrite);
    void OpenForeign(const QString &path, std::unique_ptr<TForeignReader> reader);
    void Close();

    bool Connected() const { return m_sqlOpen || m_foreign != nullptr; }
    bool IsForeign() const { return m_foreign != nullptr; }
    const QString &FileName() const { return m_fileName; }
    const QString &ConnectionName() const { return m_name; }
    // The SQLite handle; usable for models even while closed.
    QSqlDatabase Database() const;
    TForeignReader *Foreign() const { return m_foreign.get(); }

    // User tables in creation order (system tables left out).
    QStringList TableNames() const;

    // How much work (SQLite virtual-machine steps) one statement may do
    // before it is interrupted: some tens of seconds.
    static constexpr qint64 DefaultStatementSteps = 4'000'000'000;
    void SetStatementLimit(qint64 steps);
    // How long one statement may keep SQLite busy (pauses between the rows a
    // model fetches do not count), and the largest string or blob a
    // statement may make: one value of a member is far smaller.
    static constexpr qint64 DefaultStatementMillis = 30'000;
    void SetStatementTimeLimit(qint64 millis);
    static constexpr int ValueBytesLimit = 16 << 20;
    // What SQLite may hold in the whole program at once.
    static constexpr qint64 SqliteHeapLimit = qint64(512) << 20;

private:
    struct TStatementClock;
    bool GuardSqlite(QSqlDatabase &db, QString *refusal);
    static bool SchemaIsOwn(QSqlDatabase &db, QString *refusal);
    static bool CollationsAreKnown(QSqlDatabase &db, const QList<QStringList> &columns, QString *refusal);
    static bool KeysAreSound(QSqlDatabase &db, QString *refusal);
    static QVariantList FindOversizedMembers(QSqlDatabase &db, const QString &path);
    std::unique_ptr<TStatementClock> m_clock;
    QString m_name;
    QString m_fileName;
    bool m_sqlOpen = false;
    std::unique_ptr<TForeignReader> m_foreign;
};
