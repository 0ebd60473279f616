// fuzz-libs: mergedata designer barcode objects print foundation foreignreaders foreigndata platform
// A merge-data file from anywhere, opened through the data module's
// connection and edited as the member grid edits it: the file is refused
// with a message in the program's words naming it, or opened; what the guard lets through holds tables and
// plain indexes alone, as SQLite itself reports them; every statement ends
// (the work, time and size bounds stop what would not); no trigger, view,
// CHECK or default expression of the file runs; and each input stays within
// a time and memory budget.
#include "DataConnection.h"
#include "MemberModel.h"

#include "fuzz_support.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdint>
#include <cstdlib>
#include <sqlite3.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::StartOffscreenApp<QCoreApplication>("fuzz");
    if (size > (2u << 20))
        return 0;
    const fuzz::InputFile input(data, size, QStringLiteral("fuzz.mdb"));
    const fuzz::InputBudget budget(10000, 512);
    sqlite3_int64 used = 0, peak = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &used, &peak, 1);
    DataConnection connection(QStringLiteral("fuzz-merge"));
    try {
        connection.OpenSqlite(input.Path());
    } catch (const EDataError &e) {
        // Every refusal is in the program's words and names the file, never
        // SQLite's English alone.
        if (!e.Message.startsWith(QStringLiteral("'fuzz.mdb' 파일에 연결할 수 없습니다. ")))
            std::abort();
        return 0;
    }
    // Small enough for many inputs a second; what the program allows is larger.
    connection.SetStatementLimit(20'000'000);
    connection.SetStatementTimeLimit(2000);
    const QSqlDatabase db = connection.Database();
    {
        // Refused on opening: anything but tables and indexes, tables that
        // are not plain (virtual, shadow), computed columns, and indexes on
        // expressions or on part of the rows.
        QSqlQuery schema(db);
        schema.exec(QStringLiteral("SELECT type FROM sqlite_schema"));
        while (schema.next()) {
            const QString type = schema.value(0).toString();
            if (type != QLatin1String("table") && type != QLatin1String("index"))
                std::abort();
        }
        const char *const kinds[] = {
            "SELECT count(*) FROM pragma_table_list WHERE schema = 'main' AND type <> 'table'",
            "SELECT count(*) FROM pragma_table_list t, pragma_table_xinfo(t.name) c WHERE t.schema = 'main' "
            "AND c.hidden NOT IN (0, 1)",
            "SELECT count(*) FROM sqlite_schema s, pragma_index_xinfo(s.name) c WHERE s.type = 'index' AND c.cid = -2",
            "SELECT count(*) FROM sqlite_schema s, pragma_index_list(s.name) i WHERE s.type = 'table' AND i.partial",
        };
        for (const char *kind : kinds) {
            QSqlQuery found(db);
            if (found.exec(QString::fromLatin1(kind)) && found.next() && found.value(0).toLongLong() != 0)
                std::abort();
        }
        // No CHECK of the file is evaluated, and no default is an expression.
        QSqlQuery checks(db);
        if (!checks.exec(QStringLiteral("PRAGMA ignore_check_constraints")) || !checks.next()
            || checks.value(0).toInt() != 1)
            std::abort();
        QSqlQuery defaults(db);
        defaults.exec(QStringLiteral("SELECT c.dflt_value FROM pragma_table_list t, pragma_table_xinfo(t.name) c "
                                     "WHERE t.schema = 'main' AND c.dflt_value IS NOT NULL"));
        while (defaults.next())
            if (!IsLiteralDefault(defaults.value(0).toString()))
                std::abort();
    }
    try {
        for (const QString &table : connection.TableNames()) {
            QSqlQuery count(db);
            count.exec(QStringLiteral("SELECT count(*) FROM ") + QuoteIdent(table));
        }
        TMemberModel members;
        members.SetSource(db, -1);
        const int rows = std::min(members.rowCount(), 64);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < members.columnCount(); ++c)
                members.data(members.index(r, c));
        // An edit of the first member's fields, as typed into the grid.
        for (int c = 0; c < members.columnCount() && rows > 0; ++c)
            if (members.flags(members.index(0, c)) & Qt::ItemIsEditable)
                members.setData(members.index(0, c), QStringLiteral("편집 %1").arg(c));
        QSqlQuery add(db);
        add.exec(QStringLiteral("INSERT INTO 구성원 (선택, 그룹일련번호) VALUES (0, 1)"));
        QSqlQuery remove(db);
        remove.exec(QStringLiteral("DELETE FROM 구성원 WHERE 구성원일련번호 = (SELECT max(구성원일련번호) FROM 구성원)"));
        members.Refresh();
    } catch (const EDataError &) {
    }
    connection.Close();
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &used, &peak, 0);
    if (peak > (qint64(128) << 20))
        std::abort(); // more than any statement on a value of a member needs
    return 0;
}
