/*
 * Keeps one current row over the filtered, ordered member table and signals when the table or that
 * row changes. Open selects the model, counts the rows and announces row 0. Reads go through
 * RowValue, which takes rows the model has loaded from the model and later ones from a second,
 * forward-only query. That query runs the model's own statement, so a row number means the same
 * member in both. Post drops the query, and the next read past the model's rows starts it again.
 */
#include "ActiveMembers.h"

#include "DataConnection.h"
#include "DataDB.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

// Index fields the table lacks are passed over: of a and b, with only b present, the order is by b
// alone. With none left the clause is empty and the rows come in no set order.
QString TMemberTableModel::orderByClause() const
{
    QStringList parts;
    for (const QString &f : IndexFields)
        if (record().indexOf(f) >= 0)
            parts << QuoteIdent(f);
    return parts.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + parts.join(QStringLiteral(", "));
}

QString ActiveMemberFilter(int mode, int groupId)
{
    if (mode == 1)
        return QuoteIdent(FieldSelect) + QStringLiteral(" = 1");
    if (mode == 2)
        return QuoteIdent(FieldGroupNo) + QStringLiteral(" = ") + QString::number(groupId);
    return {};
}

QStringList ActiveMemberOrder(const QString &ixField)
{
    QStringList fields;
    for (const QString &f : ixField.split(';'))
        if (!f.trimmed().isEmpty())
            fields << f.trimmed();
    if (fields.isEmpty())
        fields << FieldGroupNo;
    return fields;
}

TActiveMemberSet::~TActiveMemberSet()
{
    // The cursor goes before the model and the connection it reads through.
    m_cursor.reset();
}

bool TActiveMemberSet::Open(const QSqlDatabase &db, const QString &filter, const QStringList &order)
{
    Close();
    auto model = std::make_unique<TMemberTableModel>(nullptr, db);
    model->setTable(TableMember);
    model->IndexFields = order;
    // Members whose values no statement can read are left out of the labels.
    const QString readable = ReadableMembersCondition(db);
    // The parentheses hold an OR inside the filter together; without them, a OR b AND c would let
    // through each row that meets a, readable or not.
    const QString shown = filter.isEmpty() ? readable : QStringLiteral("(%1) AND %2").arg(filter, readable);
    model->setFilter(shown);
    model->setEditStrategy(QSqlTableModel::OnRowChange);
    // CountRows reads both of these members, so they are set before it runs and taken back when it
    // fails.
    m_db = db;
    m_filter = shown;
    // The grid reads its rows as it shows them; the count comes from the
    // table, so nothing here reads every member.
    const int count = model->select() ? CountRows() : -1;
    if (count < 0) {
        m_db = QSqlDatabase();
        m_filter.clear();
        emit ActiveChange();
        return false;
    }
    const QSqlRecord r = model->record();
    // Names are kept in column order, so a position in m_fields serves as the column for both the
    // model and the cursor.
    for (int i = 0; i < r.count(); ++i)
        m_fields << r.fieldName(i);
    m_model = std::move(model);
    m_count = count;
    m_row = 0;
    emit ActiveChange();
    Announce();
    return true;
}

int TActiveMemberSet::CountRows() const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + QuoteIdent(TableMember);
    if (!m_filter.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_filter;
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toInt();
}

void TActiveMemberSet::Close()
{
    if (!m_model)
        return;
    m_cursor.reset();
    m_cursorRow = -1;
    m_model.reset();
    m_db = QSqlDatabase();
    m_filter.clear();
    m_fields.clear();
    m_count = 0;
    m_row = 0;
    emit ActiveChange();
}

QStringList TActiveMemberSet::FieldNames() const
{
    return m_fields;
}

QModelIndex TActiveMemberSet::CurrentModelIndex()
{
    if (!m_model)
        return {};
    while (m_model->rowCount() <= m_row && m_model->canFetchMore())
        m_model->fetchMore();
    return m_model->index(m_row, 0);
}

bool TActiveMemberSet::SeekCursor(int row) const
{
    // Going forward costs one step a row, going back a new run: from row 300, row 301 takes one
    // next(), while row 299 executes the statement again and steps 300 times.
    if (!m_cursor || m_cursorRow > row) {
        // Rows behind the cursor: the statement starts over.
        m_cursor = std::make_unique<QSqlQuery>(m_db);
        m_cursor->setForwardOnly(true);
        m_cursorRow = -1;
        if (!m_cursor->exec(m_model->Statement())) {
            m_cursor.reset();
            return false;
        }
    }
    while (m_cursorRow < row) {
        if (!m_cursor->next()) {
            m_cursor.reset();
            m_cursorRow = -1;
            return false;
        }
        ++m_cursorRow;
    }
    return true;
}

QVariant TActiveMemberSet::RowValue(int row, int column) const
{
    if (row < m_model->rowCount())
        return m_model->data(m_model->index(row, column));
    return SeekCursor(row) ? m_cursor->value(column) : QVariant();
}

QVariant TActiveMemberSet::Value(const QString &field) const
{
    if (!Active())
        return {};
    const int col = m_fields.indexOf(field);
    return col < 0 ? QVariant() : RowValue(m_row, col);
}

QString TActiveMemberSet::DisplayText(const QString &field) const
{
    return Value(field).toString();
}

int TActiveMemberSet::RecordCount() const
{
    return m_model ? m_count : 0;
}

bool TActiveMemberSet::FirstFieldNull() const
{
    if (!Active())
        return true;
    return RowValue(m_row, 0).isNull();
}

void TActiveMemberSet::SetRecNo(int Value)
{
    const int count = RecordCount();
    // With 5 rows, 9 becomes 4 and -3 becomes 0. The empty table is handled apart because clamp
    // needs an upper bound not below the lower one.
    const int row = count == 0 ? 0 : std::clamp(Value, 0, count - 1);
    if (row == m_row)
        return;
    m_row = row;
    Announce();
}

void TActiveMemberSet::EnableControls()
{
    if (m_quiet > 0 && --m_quiet == 0)
        Announce();
}

void TActiveMemberSet::Announce()
{
    // Moves made while quiet still change m_row; the EnableControls that brings the count back to
    // zero sends one signal for them all.
    if (m_quiet == 0)
        emit DataChange();
}

bool TActiveMemberSet::LocateWhere(const QString &field, const std::function<bool(const QVariant &)> &Matches,
                                   bool AnnounceSame)
{
    if (!Active())
        return false;
    const int col = m_fields.indexOf(field);
    if (col < 0)
        return false;
    for (int r = 0; r < m_count; ++r) {
        // A missing row must end the search here: RowValue would give a null value, which a search
        // for the number 0 would take as a match.
        if (r >= m_model->rowCount() && !SeekCursor(r))
            break; // the table ended early
        if (Matches(RowValue(r, col))) {
            // SetRecNo is silent for the row already current; -1 differs from any row it can clamp
            // to, so the signal goes out.
            if (AnnounceSame)
                m_row = -1;
            SetRecNo(r);
            return true;
        }
    }
    return false;
}

bool TActiveMemberSet::LocatePrefix(const QString &field, const QString &keyword)
{
    // A search announces its row even when it is the one shown.
    return LocateWhere(
        field, [&keyword](const QVariant &v) { return v.toString().startsWith(keyword); }, true);
}

bool TActiveMemberSet::LocateNumber(const QString &field, qlonglong number)
{
    return LocateWhere(
        field, [number](const QVariant &v) { return v.toLongLong() == number; }, false);
}

void TActiveMemberSet::Post()
{
    if (!m_model || !m_model->isDirty())
        return;
    // The cursor read the rows before the edit.
    m_cursor.reset();
    m_cursorRow = -1;
    m_model->submitAll();
    // An edit can move a member out of the filter, so the rows are counted again; if that fails
    // the old count stays.
    const int count = CountRows();
    if (count >= 0)
        m_count = count;
}
