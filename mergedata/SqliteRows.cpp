#include "SqliteRows.h"

#include <QByteArray>
#include <QSqlDriver>
#include <sqlite3.h>

TSqliteRows::TSqliteRows(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    const QSqlDriver *driver = db.driver();
    if (!driver || !db.isOpen())
        return;
    const QVariant handle = driver->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    if (!connection)
        return;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(connection, text.constData(), static_cast<int>(text.size()), &m_stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        return;
    }
    int at = 1;
    for (const QVariant &v : binds) {
        int rc;
        switch (v.isNull() ? QMetaType::UnknownType : v.typeId()) {
        case QMetaType::UnknownType:
            rc = sqlite3_bind_null(m_stmt, at);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(m_stmt, at, v.toLongLong());
            break;
        default: {
            const QByteArray value = v.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, at, value.constData(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            return;
        }
        ++at;
    }
}

TSqliteRows::~TSqliteRows()
{
    sqlite3_finalize(m_stmt);
}

bool TSqliteRows::Next()
{
    return m_stmt && sqlite3_step(m_stmt) == SQLITE_ROW;
}

QVariant TSqliteRows::Value(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const int size = sqlite3_column_bytes(m_stmt, column);
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, column)), size);
    }
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column));
    }
    }
}
