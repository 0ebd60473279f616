#pragma once
// The rows of one SELECT read straight from the handle of a Qt SQLite
// connection, as the Qt driver would give them: integers as qlonglong, reals
// as double, NULL as a null QString, text as QString, blobs as QByteArray.
// For reads where the driver's row cache would copy every value twice; the
// statement lives as long as the object, so keep it short-lived.
#include <QSqlDatabase>
#include <QVariant>

struct sqlite3_stmt;

class TSqliteRows {
public:
    // Prepares sql with the binds (integers, text or null) on db's
    // connection. Not Valid() when db is not SQLite or refuses the statement.
    TSqliteRows(const QSqlDatabase &db, const QString &sql, const QVariantList &binds);
    ~TSqliteRows();
    TSqliteRows(const TSqliteRows &) = delete;
    TSqliteRows &operator=(const TSqliteRows &) = delete;

    bool Valid() const { return m_stmt != nullptr; }
    // Steps to the next row; false at the end and on an error.
    bool Next();
    QVariant Value(int column) const;

private:
    sqlite3_stmt *m_stmt = nullptr;
};
