/*
 * Builds the SQL text that lays out a merge-data file and translates column types between Korean
 * labels, Access type texts and declared SQLite types. FieldListToSQL turns a field list into
 * column definitions, which CreateMemberTableSQL embeds after its own key columns. Only
 * SqlTransaction touches a database here; the other functions return text or field data for a
 * caller to use. The two SQLite maps are not exact inverses: LONG comes back as LONG, but
 * AUTOINCREMENT becomes INTEGER and so returns as LONG.
 */
#include "DataDB.h"

#include "DataConnection.h"

#include <QRegularExpression>

// One name serves as both table and column, so a single argument fills %1 in both places.
QString CreateKindTableSQL()
{
    return QStringLiteral("CREATE TABLE %1 (%1 VARCHAR(30))").arg(QuoteIdent(TableKind));
}

QString CreateGroupTableSQL()
{
    return QStringLiteral("CREATE TABLE %1 (%2 INTEGER PRIMARY KEY AUTOINCREMENT, %3 VARCHAR(30))")
        .arg(QuoteIdent(TableGroup), QuoteIdent(FieldGroupNo), QuoteIdent(FieldGroupName));
}

// userColumns must hold at least one definition: the comma before %6 is fixed, so the empty text
// FieldListToSQL gives for an empty list would make SQLite reject the statement. All six arguments
// go in through one arg() call, which keeps a user's column named "%1" from being taken for a
// placeholder.
QString CreateMemberTableSQL(const QString &userColumns)
{
    return QStringLiteral("CREATE TABLE %1 (%2 BOOLEAN DEFAULT 0, %3 INTEGER PRIMARY KEY AUTOINCREMENT, "
                          "%4 INTEGER NOT NULL REFERENCES %5(%4), %6)")
        .arg(QuoteIdent(TableMember), QuoteIdent(FieldSelect), QuoteIdent(FieldMemberNo), QuoteIdent(FieldGroupNo),
             QuoteIdent(TableGroup), userColumns);
}

QString CreateMemberIndexSQL()
{
    return QStringLiteral("CREATE INDEX A ON %1(%2)").arg(QuoteIdent(TableMember), QuoteIdent(FieldGroupNo));
}

// Touches only rows whose count is still NULL, so running it again leaves counts already set, zero
// included, as they are. The repeat column has to come in through userColumns, since
// CreateMemberTableSQL does not add it by itself.
QString FillRepeatCountSQL()
{
    return QStringLiteral("UPDATE %1 SET %2 = 1 WHERE %2 IS NULL").arg(QuoteIdent(TableMember), QuoteIdent(FieldRepeat));
}

QString GetTextToAccessType(const QString &koreanName)
{
    static const std::pair<const char *, const char *> map[] = {
        {"문자열", "VARCHAR"}, {"정수", "LONG"}, {"실수", "DOUBLE"}, {"통화", "CURRENCY"},
        {"날짜/시간", "DATETIME"}, {"메모", "MEMO"}, {"예/아니오", "LOGICAL"}, {"일련번호", "AUTOINCREMENT"},
        {"이진수", "BINARY"}, {"OLE 개체", "OLEOBJECT"},
    };
    for (const auto &[name, type] : map)
        if (koreanName == QString::fromUtf8(name))
            return QString::fromLatin1(type);
    return {};
}

// Compares exactly, so "LONG" gives 1 but a sized text such as "VARCHAR(20)" gives -1. The loop
// bound of 7 must follow the length of the array.
int GetAccessFieldTypeToComboItemIndex(const QString &accessType)
{
    static const char *const order[] = {"VARCHAR", "LONG", "DOUBLE", "CURRENCY", "DATETIME", "MEMO", "LOGICAL"};
    for (int i = 0; i < 7; ++i)
        if (accessType == QLatin1String(order[i]))
            return i;
    return -1;
}

QString AccessTypeToSQLiteType(const QString &accessType, int size)
{
    const QString t = accessType.trimmed().toUpper();
    // A bare VARCHAR takes its length from size, with 0 or less meaning 255. A length written in
    // the text wins over size: "varchar ( 20 )" with size 50 gives VARCHAR(20).
    if (t == QLatin1String("VARCHAR"))
        return QStringLiteral("VARCHAR(%1)").arg(size > 0 ? size : 255);
    // The text goes into CREATE and ALTER statements: only a plain size passes.
    static const QRegularExpression sized(QStringLiteral("^VARCHAR\\s*\\(\\s*(\\d{1,9})\\s*\\)$"));
    if (const auto m = sized.match(t); m.hasMatch())
        return QStringLiteral("VARCHAR(%1)").arg(m.captured(1));
    if (t == QLatin1String("LONG"))
        return QStringLiteral("INTEGER");
    if (t == QLatin1String("DOUBLE"))
        return QStringLiteral("DOUBLE");
    if (t == QLatin1String("CURRENCY"))
        return QStringLiteral("NUMERIC");
    // Declared with TEXT in the name so that SQLite stores them as text.
    if (t == QLatin1String("DATETIME"))
        return QStringLiteral("DATETIME TEXT");
    if (t == QLatin1String("MEMO"))
        return QStringLiteral("MEMO TEXT");
    if (t == QLatin1String("LOGICAL"))
        return QStringLiteral("BOOLEAN");
    // A member table has its key already; a further counter is a plain integer.
    if (t == QLatin1String("AUTOINCREMENT"))
        return QStringLiteral("INTEGER");
    if (t == QLatin1String("BINARY"))
        return QStringLiteral("BINARY BLOB");
    if (t == QLatin1String("OLEOBJECT"))
        return QStringLiteral("BLOB");
    // Odd lengths end here too: a ten-digit one fails the pattern above and becomes text, so no
    // unrecognised wording reaches the SQL.
    return QStringLiteral("MEMO TEXT");
}

// Accepts more spellings than AccessTypeToSQLiteType writes, and folds them: NCHAR(10) gives
// VARCHAR(10), BIGINT gives LONG. "MEMO TEXT" and plain TEXT have no branch of their own and reach
// the final MEMO.
QString SQLiteTypeToAccessType(const QString &declaredType)
{
    const QString t = declaredType.trimmed().toUpper();
    static const QRegularExpression sized(QStringLiteral("^(?:N?VARCHAR|N?CHAR|CHARACTER)\\s*\\(\\s*(\\d+)\\s*\\)$"));
    const auto m = sized.match(t);
    if (m.hasMatch())
        return QStringLiteral("VARCHAR(%1)").arg(m.captured(1));
    if (t == QLatin1String("VARCHAR") || t == QLatin1String("CHAR"))
        return QStringLiteral("VARCHAR(255)");
    if (t == QLatin1String("DATETIME TEXT") || t == QLatin1String("DATETIME") || t == QLatin1String("DATE")
        || t == QLatin1String("TIME") || t == QLatin1String("TIMESTAMP"))
        return QStringLiteral("DATETIME");
    if (t == QLatin1String("INTEGER") || t == QLatin1String("INT") || t == QLatin1String("LONG")
        || t == QLatin1String("SMALLINT") || t == QLatin1String("BIGINT"))
        return QStringLiteral("LONG");
    if (t == QLatin1String("DOUBLE") || t == QLatin1String("REAL") || t == QLatin1String("FLOAT"))
        return QStringLiteral("DOUBLE");
    if (t == QLatin1String("NUMERIC") || t.startsWith(QLatin1String("DECIMAL")) || t == QLatin1String("CURRENCY"))
        return QStringLiteral("CURRENCY");
    if (t == QLatin1String("BOOLEAN") || t == QLatin1String("BOOL"))
        return QStringLiteral("LOGICAL");
    if (t == QLatin1String("BINARY BLOB"))
        return QStringLiteral("BINARY");
    if (t == QLatin1String("BLOB"))
        return QStringLiteral("OLEOBJECT");
    return QStringLiteral("MEMO");
}

QString GetForeignColumnToAccessType(const TForeignColumn &column)
{
    switch (column.Kind) {
    case TForeignFieldKind::Text:
        // A text column that reports no length gets 255, the same default AccessTypeToSQLiteType
        // uses.
        return column.Size > 0 ? QStringLiteral("VARCHAR(%1)").arg(column.Size) : QStringLiteral("VARCHAR(255)");
    case TForeignFieldKind::Memo: return QStringLiteral("MEMO");
    case TForeignFieldKind::Integer: return QStringLiteral("LONG");
    case TForeignFieldKind::Float: return QStringLiteral("DOUBLE");
    case TForeignFieldKind::Currency:
    case TForeignFieldKind::Decimal: return QStringLiteral("CURRENCY");
    case TForeignFieldKind::DateTime: return QStringLiteral("DATETIME");
    case TForeignFieldKind::Boolean: return QStringLiteral("LOGICAL");
    case TForeignFieldKind::Binary: return QStringLiteral("OLEOBJECT");
    default: break; // text holds whatever else a source may carry
    }
    return QStringLiteral("MEMO");
}

QString FieldInfoToSQL(const TXQFieldInfo &fi)
{
    return QuoteIdent(fi.FieldName) + QLatin1Char(' ') + AccessTypeToSQLiteType(fi.FieldType, fi.FieldSize);
}

QString FieldListToSQL(const TXQFieldList &fl)
{
    QStringList entries;
    for (int i = 0; i < fl.Count(); ++i)
        entries << FieldInfoToSQL(*fl.Infos(i));
    return entries.join(QStringLiteral(", "));
}

QString FieldListToSQL2(const TXQFieldList &fl)
{
    QStringList entries;
    for (int i = 0; i < fl.Count(); ++i)
        entries << QuoteIdent(fl.Infos(i)->FieldName) + QLatin1Char(' ');
    return entries.join(QStringLiteral(", "));
}

// The three names are the columns CreateMemberTableSQL defines itself; a foreign column keeping
// one of them would make the CREATE fail on a duplicate column.
QString RenameReservedField(const QString &name)
{
    if (name == FieldSelect || name == FieldGroupNo || name == FieldMemberNo)
        return name + QLatin1Char('_');
    return name;
}

// Splits "VARCHAR(20)" into type VARCHAR and size 20, which FieldInfoToSQL joins again. Any other
// text is kept whole and leaves FieldSize at its default. A length too large for an int makes
// toInt() give 0, which AccessTypeToSQLiteType later turns into 255.
PTXQFieldInfo MakeFieldInfo(const QString &name, const QString &accessTypeText)
{
    auto fi = std::make_shared<TXQFieldInfo>();
    fi->FieldName = name;
    fi->Visible = true;
    static const QRegularExpression sized(QStringLiteral("^VARCHAR\\((\\d+)\\)$"));
    const auto m = sized.match(accessTypeText);
    if (m.hasMatch()) {
        fi->FieldType = QStringLiteral("VARCHAR");
        fi->FieldSize = m.captured(1).toInt();
    } else {
        fi->FieldType = accessTypeText;
    }
    return fi;
}

// Throwing here means the destructor never runs, so no rollback is sent for a transaction that did
// not begin. m_db shares the caller's connection, so whatever the caller runs on it falls inside
// the transaction.
SqlTransaction::SqlTransaction(const QSqlDatabase &db) : m_db(db)
{
    if (!m_db.transaction())
        throw EDataError(m_db.lastError().text());
}

SqlTransaction::~SqlTransaction()
{
    if (!m_done)
        m_db.rollback();
}

void SqlTransaction::Commit()
{
    // On failure m_done stays false, so the destructor still rolls back.
    if (!m_db.commit())
        throw EDataError(m_db.lastError().text());
    m_done = true;
}
