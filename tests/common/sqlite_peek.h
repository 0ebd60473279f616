#pragma once
// An independent look at an SQLite file a test produced: a read-only
// connection of its own and plain SQL, never the code under test.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <gtest/gtest.h>

namespace testsupport {

class Peek {
public:
    explicit Peek(const QString &path) : m_name(QStringLiteral("peek-%1").arg(++Counter()))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        EXPECT_TRUE(db.open()) << path.toStdString();
    }
    ~Peek()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    Peek(const Peek &) = delete;
    Peek &operator=(const Peek &) = delete;

    // Every row of the query, values joined by "|", rows by "\n".
    QString Rows(const QString &sql) const
    {
        QSqlQuery q(QSqlDatabase::database(m_name));
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " in " << sql.toStdString();
        QStringList rows;
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < q.record().count(); ++i)
                v << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            rows << v.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char('\n'));
    }

private:
    static int &Counter()
    {
        static int n = 0;
        return n;
    }
    QString m_name;
};

} // namespace testsupport
