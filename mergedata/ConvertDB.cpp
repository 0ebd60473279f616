/*
 * Copies the tables of a foreign or SQLite source into the group and member tables of a merge-data
 * file. ShowConvertForm binds both connections, Run does the work in one transaction, and Report
 * tells the user the outcome, so they are called in that order. Run counts the rows first, then
 * either merges tables of equal layout or copies chosen fields as text. Both ways read through
 * ForEachRow, which carries exceptions past the reader, and advance through Step, where cancelling
 * takes effect. SQLite sources are wrapped in a reader so that the copying code sees a single
 * interface.
 */
#include "ConvertDB.h"

#include "DataDB.h"
#include "ForeignValues.h"
#include "uCommon.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <exception>

QString ConvertSucceededText()
{
    return QStringLiteral("자료변환작업이 성공적으로 완료되었습니다.");
}

QString ConvertFailedText()
{
    return QStringLiteral("알수없는 원인으로 인해서 자료변환작업이 실패하였습니다.");
}

QString ConvertNoTablesText()
{
    return QStringLiteral("변환할 테이블이 없습니다.");
}

// ---- SQLite tables read like a foreign file --------------------------------

namespace {

// Presents an open SQLite connection through the foreign-file interface. Failures are not thrown
// but kept for LastError, with an empty list or false as the result.
class SqliteTableReader : public TForeignReader {
public:
    explicit SqliteTableReader(const QSqlDatabase &db) : m_db(db) {}

    QStringList Tables() override
    {
        try {
            return SqliteUserTables(m_db);
        } catch (const EDataError &e) {
            m_error = e.Message;
            return {};
        }
    }

    std::vector<TForeignColumn> Columns(const QString &table) override
    {
        std::vector<TForeignColumn> cols;
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QuoteIdent(table)))) {
            m_error = q.lastError().text();
            return cols;
        }
        while (q.next()) {
            TForeignColumn c;
            c.Name = q.value(1).toString();
            c.SourceType = q.value(2).toString();
            SetKind(c, SQLiteTypeToAccessType(c.SourceType));
            cols.push_back(c);
        }
        return cols;
    }

    bool ReadRows(const QString &table, const std::function<bool(const QVariantList &)> &onRow) override
    {
        QSqlQuery q(m_db);
        // Rows are visited once in order, and forward-only mode spares Qt from caching the ones
        // already read.
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT * FROM %1").arg(QuoteIdent(table)))) {
            m_error = q.lastError().text();
            return false;
        }
        const int n = q.record().count();
        while (q.next()) {
            QVariantList row;
            row.reserve(n);
            for (int i = 0; i < n; ++i)
                row << q.value(i);
            // A callback that stops the reading is no failure here: the method still returns true.
            // ForEachRow therefore has to look at its stored exception before it looks at the
            // result.
            if (!onRow(row))
                break;
        }
        // next() returns false at the end of the data and on an error alike. Only lastError tells
        // a complete read from one that broke off.
        if (q.lastError().isValid()) {
            m_error = q.lastError().text();
            return false;
        }
        return true;
    }

    QString LastError() const override { return m_error; }

private:
    static void SetKind(TForeignColumn &c, const QString &accessType)
    {
        // Text types carry a length, as in VARCHAR(255), so MakeFieldInfo first splits the type
        // into name and size. The remaining types are compared as whole words, and one that
        // matches nothing is treated as Memo.
        const PTXQFieldInfo sized = MakeFieldInfo(c.Name, accessType);
        if (sized->FieldType == QLatin1String("VARCHAR")) {
            c.Kind = TForeignFieldKind::Text;
            c.Size = sized->FieldSize;
        } else if (accessType == QLatin1String("LONG")) {
            c.Kind = TForeignFieldKind::Integer;
        } else if (accessType == QLatin1String("DOUBLE")) {
            c.Kind = TForeignFieldKind::Float;
        } else if (accessType == QLatin1String("CURRENCY")) {
            c.Kind = TForeignFieldKind::Currency;
        } else if (accessType == QLatin1String("DATETIME")) {
            c.Kind = TForeignFieldKind::DateTime;
        } else if (accessType == QLatin1String("LOGICAL")) {
            c.Kind = TForeignFieldKind::Boolean;
        } else if (accessType == QLatin1String("BINARY") || accessType == QLatin1String("OLEOBJECT")) {
            c.Kind = TForeignFieldKind::Binary;
        } else {
            c.Kind = TForeignFieldKind::Memo;
        }
    }

    QSqlDatabase m_db;
    QString m_error;
};

void Exec(QSqlQuery &q)
{
    if (!q.exec())
        throw EDataError(q.lastError().text());
}

void Exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw EDataError(q.lastError().text() + QStringLiteral(" in ") + sql);
}

// An empty text stays an empty text: a null string would be stored as NULL.
QVariant Stored(QVariant value)
{
    // Only a variant holding a null QString is changed. An empty variant without a type passes
    // through and is still stored as NULL.
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QStringLiteral("");
    return value;
}

QString MemberInsertSQL(const QStringList &columns)
{
    // The select flag and the group number come first, then the given columns. Callers must bind
    // their values in this order; two columns, for example, give four question marks.
    QStringList names{QuoteIdent(FieldSelect), QuoteIdent(FieldGroupNo)};
    for (const QString &c : columns)
        names << QuoteIdent(c);
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    // The three-argument form of arg replaces all markers in one pass, so a column name that
    // itself contains %1 is not taken for a marker.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QuoteIdent(TableMember), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

} // namespace

std::unique_ptr<TForeignReader> OpenSqliteTables(const QSqlDatabase &db)
{
    return std::make_unique<SqliteTableReader>(db);
}

// ---- the conversion ---------------------------------------------------------

void TConvertDB::ShowConvertForm(DataConnection &FromAc, DataConnection &ToAc, const QString &FromFn,
                                 const QString &ToFn, int Gubun)
{
    // Both connections are kept as pointers and must outlive Run and any later use of Source.
    m_from = &FromAc;
    m_to = &ToAc;
    // A reader cached for an earlier source would still read the old database, so it is dropped
    // before Source is called again.
    m_sqliteSource.reset();
    ConvertGubun = Gubun;
    lbSource = QFileInfo(FromFn).fileName();
    lbTarget = QFileInfo(ToFn).fileName();
    mstrEXT = QFileInfo(FromFn).suffix();
    if (Gubun == 2)
        FromTables = Source().Tables();
}

TForeignReader &TConvertDB::Source()
{
    if (m_from->IsForeign())
        return *m_from->Foreign();
    // The SQLite reader is created on first use and then kept, so LastError after a failed read
    // comes from the same object that did the reading.
    if (!m_sqliteSource)
        m_sqliteSource = OpenSqliteTables(m_from->Database());
    return *m_sqliteSource;
}

void TConvertDB::ForEachRow(const QString &table, const std::function<void(const QVariantList &)> &onRow)
{
    // Readers wrap C libraries: nothing may be thrown through them.
    std::exception_ptr failure;
    const bool ok = Source().ReadRows(table, [&](const QVariantList &row) {
        try {
            onRow(row);
            return true;
        } catch (...) {
            failure = std::current_exception();
            return false;
        }
    });
    // The stored exception goes first. Depending on the reader, a stopped read may return true or
    // false, and the original cause, such as a cancel from Step or a failed insert, must not be
    // lost or replaced by a reader error.
    if (failure)
        std::rethrow_exception(failure);
    // Stopped by the user while the helper read the source: no failure to report.
    if (!ok && Progress && Progress->Cancelled())
        throw EAbort();
    if (!ok) {
        // A source that turned out unreadable midway (its reader gave up, or
        // the helper reading it crashed or hit its limits) is reported as a
        // file that cannot be converted.
        m_sourceUnreadable = Source().LastError() == ForeignFormatErrorText();
        throw EDataError(Source().LastError().isEmpty() ? ForeignFormatErrorText() : Source().LastError());
    }
}

int TConvertDB::CountRows(const QString &table)
{
    // Counting reads the whole table through the reader, so an unreadable source usually shows up
    // here, before the target tables are created. Every table is thus read twice in a conversion.
    int n = 0;
    ForEachRow(table, [&](const QVariantList &) { ++n; });
    return n;
}

int TConvertDB::AddGroup(const QString &name)
{
    QSqlQuery q(m_to->Database());
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(QuoteIdent(TableGroup), QuoteIdent(FieldGroupName)));
    q.addBindValue(name);
    Exec(q);
    // The id of the new group row is what the member rows store as their group number.
    return q.lastInsertId().toInt();
}

void TConvertDB::Step(int &position, int rows)
{
    // position counts within the current table, m_total over the whole run. With tables of 3 and 5
    // rows, the second row of the second table reports 2 of 5 and 5 of 8. The callers step before
    // inserting, so a cancel leaves the current row unwritten.
    ++position;
    ++m_total;
    if (Progress) {
        Progress->RowConverted(position, rows, m_total, mnTotalRecords);
        if (Progress->Cancelled())
            throw EAbort();
    }
}

bool TConvertDB::Run()
{
    // All outcome fields are reset, so the same object can run again without Report showing an
    // earlier result.
    ConvertResult = false;
    m_noTables = false;
    m_sourceUnreadable = false;
    m_cancelled = false;
    m_error.clear();
    mnTotalRecords = 0;
    m_total = 0;
    if (!m_from || !m_to || !m_to->Connected() || m_to->IsForeign()) {
        m_error = QStringLiteral("변환할 대상파일이 연결되어 있지 않습니다.");
        return false;
    }
    if (FromTables.isEmpty()) {
        // m_error stays empty in this case, and Report recognises it by the flag alone.
        m_noTables = true;
        return false;
    }
    QSqlDatabase db = m_to->Database();
    // Table creation, groups and rows share one transaction, so an error or a cancel at any row
    // undoes everything written to the target.
    if (!db.transaction()) {
        m_error = db.lastError().text();
        return false;
    }
    try {
        if (ConvertGubun == 2)
            CheckSameLayout();
        // The total must be known before the first Step, because each progress call passes it on.
        // Counting runs from the last table to the first, which makes no difference to the sum.
        m_rowCounts.clear();
        for (int i = FromTables.size() - 1; i >= 0; --i) {
            const int n = CountRows(FromTables[i]);
            m_rowCounts[FromTables[i]] = n;
            mnTotalRecords += n;
        }
        if (ConvertGubun == 2)
            ConvertAccessDB();
        else
            ConvertOtherDB();
        // A failed commit throws into the handlers below and is rolled back like any other error.
        // ConvertResult becomes true only once the data is committed.
        if (!db.commit())
            throw EDataError(db.lastError().text());
        ConvertResult = true;
    } catch (const EDataError &e) {
        m_error = e.Message;
    } catch (const EAbort &) {
        m_cancelled = true;
        m_error = QStringLiteral("cancelled");
    } catch (const std::exception &e) {
        m_error = QString::fromLocal8Bit(e.what());
    }
    if (!ConvertResult)
        db.rollback();
    return ConvertResult;
}

void TConvertDB::Report() const
{
    // The order of the tests matters: a cancelled run also has an error text and would otherwise
    // be reported as a failure. An unreadable source likewise gets its own message before the
    // general one with the cause.
    if (m_cancelled)
        return;
    if (m_noTables)
        MsgWarning(Owner, ConvertNoTablesText());
    else if (ConvertResult)
        MsgInfo(Owner, ConvertSucceededText());
    else if (m_sourceUnreadable)
        MsgError(Owner, ForeignFormatErrorText());
    else if (m_error.isEmpty())
        MsgError(Owner, ConvertFailedText());
    else
        MsgError(Owner, ConvertFailedText() + QLatin1Char('\r') + QStringLiteral("원인: ") + m_error);
}

bool TConvertDB::Execute()
{
    // This suits callers with nothing to do between the two steps. ConvertAddressDB calls them
    // separately, because it has to move the file before the outcome is reported.
    Run();
    Report();
    return ConvertResult;
}

void TConvertDB::ConvertOtherDB()
{
    if (!xqFieldList)
        throw EDataError(QStringLiteral("no field list"));
    QSqlDatabase db = m_to->Database();
    // Every converted column is text, whatever the source held.
    const QString textType = QStringLiteral("VARCHAR(255)");
    QStringList targets, definitions;
    std::vector<PTXQFieldInfo> fields;
    std::vector<int> listIndex; // where each chosen field stands in the list
    for (int i = 0; i < xqFieldList->Count(); ++i) {
        const PTXQFieldInfo &fi = xqFieldList->Infos(i);
        if (!fi->Visible)
            continue;
        const QString name = fi->DisplayName.trimmed();
        // Column names are compared without letter case.
        for (const QString &t : targets)
            if (t.compare(name, Qt::CaseInsensitive) == 0)
                throw EDataError(QStringLiteral("'%1' 필드 이름이 두 번 쓰였습니다. 필드정보에서 이름을 바꿔 주십시요.").arg(name));
        targets << name;
        definitions << QuoteIdent(name) + QLatin1Char(' ') + textType;
        fields.push_back(fi);
        // targets, definitions, fields and listIndex grow together, so one index f addresses the
        // same field in all of them. Hidden fields are skipped, which is why the list position has
        // to be remembered separately.
        listIndex.push_back(i);
    }
    if (fields.empty())
        throw EDataError(QStringLiteral("no field to convert"));
    Exec(db, CreateGroupTableSQL());
    Exec(db, CreateMemberTableSQL(definitions.join(QStringLiteral(", "))));

    QSqlQuery insert(db);
    // The statement is prepared once and executed for each row. SQLite checks names while
    // preparing, so the member table has to exist by now.
    if (!insert.prepare(MemberInsertSQL(targets)))
        throw EDataError(insert.lastError().text());
    for (const QString &table : FromTables) {
        const std::vector<TForeignColumn> columns = Source().Columns(table);
        // Where each chosen field sits in the source row: the list holds one
        // entry per source column in order, so its position names the column
        // even when the header repeats a name; a list of another layout is
        // matched by name.
        std::vector<int> at;
        for (size_t f = 0; f < fields.size(); ++f) {
            const PTXQFieldInfo &fi = fields[f];
            const size_t own = static_cast<size_t>(listIndex[f]);
            // With two source columns both named "A", the second field has list position 1 and
            // finds column 1. A search by name alone would give column 0 for both. The search runs
            // only if the name at the field's own position differs or the position is out of
            // range.
            int found = own < columns.size() && columns[own].Name == fi->FieldName ? static_cast<int>(own) : -1;
            for (size_t c = 0; c < columns.size() && found < 0; ++c)
                if (columns[c].Name == fi->FieldName)
                    found = static_cast<int>(c);
            if (found < 0)
                throw EDataError(QStringLiteral("'%1' 필드가 없습니다.").arg(fi->FieldName));
            at.push_back(found);
        }
        const int rows = m_rowCounts.value(table);
        const QString groupName = ForeignGroupName(table, mstrEXT);
        if (Progress)
            Progress->GroupStarted(QStringLiteral("그룹[") + groupName + QLatin1Char(']'), rows);
        const int group = AddGroup(groupName);
        int position = 0;
        ForEachRow(table, [&](const QVariantList &row) {
            Step(position, rows);
            // The bind order follows MemberInsertSQL: select flag, group number, then one value
            // per chosen field.
            insert.addBindValue(false);
            insert.addBindValue(group);
            for (size_t f = 0; f < at.size(); ++f) {
                const TForeignColumn &col = columns[static_cast<size_t>(at[f])];
                // A row shorter than the header gives an empty variant for the missing cells
                // instead of an index error.
                insert.addBindValue(Stored(ConvertForeignValue(row.value(at[f]), col.Kind, textType)));
            }
            Exec(insert);
        });
    }
}

void TConvertDB::CheckSameLayout()
{
    // Values go in by position: a table laid out otherwise would scatter its
    // values over unrelated columns, so it stops the conversion before
    // anything is read.
    const std::vector<TForeignColumn> first = Source().Columns(FromTables.first());
    for (const QString &table : FromTables) {
        const std::vector<TForeignColumn> columns = Source().Columns(table);
        // Only the number of columns and their names count, without letter case. Types may differ,
        // since ConvertAccessDB converts each table from its own column kinds to the types of the
        // first.
        bool same = columns.size() == first.size();
        for (size_t c = 0; same && c < columns.size(); ++c)
            same = columns[c].Name.compare(first[c].Name, Qt::CaseInsensitive) == 0;
        if (!same)
            throw EDataError(QStringLiteral("'%1' 테이블의 구조가 첫 테이블과 다릅니다.").arg(table) + QLatin1Char('\r')
                             + QStringLiteral("테이블 하나를 변환하려면 '엑셀 등 타 프로그램 자료열기'에서 테이블을 골라 주십시요."));
    }
}

void TConvertDB::ConvertAccessDB()
{
    QSqlDatabase db = m_to->Database();
    // The member columns are those of the first table, typed as it types them.
    const std::vector<TForeignColumn> first = Source().Columns(FromTables.first());
    if (first.empty())
        throw EDataError(QStringLiteral("'%1' 테이블에 필드가 없습니다.").arg(FromTables.first()));
    TXQFieldList fl;
    QStringList targets, types;
    // Each source column adds one entry to fl, targets and types, so the position of a value in a
    // row also selects its target column and type.
    for (const TForeignColumn &c : first) {
        const QString type = GetForeignColumnToAccessType(c);
        fl.Add(MakeFieldInfo(RenameReservedField(c.Name), type));
        targets << RenameReservedField(c.Name);
        types << type;
    }
    Exec(db, CreateGroupTableSQL());
    Exec(db, CreateMemberTableSQL(FieldListToSQL(fl)));
    Exec(db, CreateMemberIndexSQL());

    QSqlQuery insert(db);
    if (!insert.prepare(MemberInsertSQL(targets)))
        throw EDataError(insert.lastError().text());
    for (const QString &table : FromTables) {
        // The columns are read again for each table because the kinds describe how this table
        // holds its values, while types says how the target stores them.
        const std::vector<TForeignColumn> columns = Source().Columns(table);
        const int rows = m_rowCounts.value(table);
        if (Progress)
            Progress->GroupStarted(QStringLiteral("그룹[") + table + QLatin1Char(']'), rows);
        const int group = AddGroup(table);
        int position = 0;
        ForEachRow(table, [&](const QVariantList &row) {
            Step(position, rows);
            insert.addBindValue(false);
            insert.addBindValue(group);
            // CheckSameLayout has made sure that this table has as many columns as the first.
            // Without that, types could be indexed past its end and the number of bound values
            // would not match the question marks.
            for (size_t c = 0; c < columns.size(); ++c)
                insert.addBindValue(
                    Stored(ConvertForeignValue(row.value(static_cast<int>(c)), columns[c].Kind, types[static_cast<int>(c)])));
            Exec(insert);
        });
    }
}
