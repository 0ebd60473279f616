#include "ActiveMembers.h"

#include "DataConnection.h"
#include "DataDB.h"

#include <QSqlError>
#include <QSqlRecord>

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
    delete m_model;
}

bool TActiveMemberSet::Open(const QSqlDatabase &db, const QString &filter, const QStringList &order)
{
    Close();
    auto *model = new TMemberTableModel(nullptr, db);
    model->setTable(TableMember);
    model->IndexFields = order;
    model->setFilter(filter);
    model->setEditStrategy(QSqlTableModel::OnRowChange);
    if (!model->select()) {
        delete model;
        emit ActiveChange();
        return false;
    }
    while (model->canFetchMore())
        model->fetchMore();
    m_model = model;
    m_row = 0;
    emit ActiveChange();
    Announce();
    return true;
}

void TActiveMemberSet::Close()
{
    if (!m_model)
        return;
    delete m_model;
    m_model = nullptr;
    m_row = 0;
    emit ActiveChange();
}

QStringList TActiveMemberSet::FieldNames() const
{
    QStringList names;
    if (!m_model)
        return names;
    const QSqlRecord r = m_model->record();
    for (int i = 0; i < r.count(); ++i)
        names << r.fieldName(i);
    return names;
}

QVariant TActiveMemberSet::Value(const QString &field) const
{
    if (!Active())
        return {};
    const int col = m_model->record().indexOf(field);
    return col < 0 ? QVariant() : m_model->data(m_model->index(m_row, col));
}

QString TActiveMemberSet::DisplayText(const QString &field) const
{
    return Value(field).toString();
}

int TActiveMemberSet::RecordCount() const
{
    return m_model ? m_model->rowCount() : 0;
}

bool TActiveMemberSet::FirstFieldNull() const
{
    if (!Active())
        return true;
    return m_model->data(m_model->index(m_row, 0)).isNull();
}

void TActiveMemberSet::SetRecNo(int Value)
{
    const int count = RecordCount();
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
    if (m_quiet == 0)
        emit DataChange();
}

bool TActiveMemberSet::LocatePrefix(const QString &field, const QString &keyword)
{
    if (!Active())
        return false;
    const int col = m_model->record().indexOf(field);
    if (col < 0)
        return false;
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (m_model->data(m_model->index(r, col)).toString().startsWith(keyword)) {
            m_row = -1; // announce even when the row does not change
            SetRecNo(r);
            return true;
        }
    return false;
}

void TActiveMemberSet::Post()
{
    if (m_model && m_model->isDirty())
        m_model->submitAll();
}
