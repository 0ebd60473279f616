#include "MemberModel.h"

#include "DataDB.h"
#include "MemberData.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
constexpr size_t MaxBlocks = 256;
}

TMemberModel::TMemberModel(QObject *parent) : QAbstractTableModel(parent) {}

void TMemberModel::SetSource(const QSqlDatabase &db, qlonglong groupId, const QString &orderField)
{
    const QStringList fields = MemberFields(db);
    const QString order = orderField.isEmpty() ? QString() : CheckMemberField(db, orderField);
    beginResetModel();
    m_db = db;
    m_active = true;
    m_group = groupId;
    m_order = order;
    m_fields = fields;
    m_selectColumn = m_fields.indexOf(FieldSelect);
    m_count = 0;
    m_keysRead = false;
    m_keys.clear();
    m_blocks.clear();
    m_blockIndex.clear();
    m_blocksRead = 0;
    QVariantList binds;
    const QString where = WhereClause(binds);
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QuoteIdent(TableMember), where));
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (q.exec() && q.next())
        m_count = q.value(0).toInt();
    endResetModel();
}

void TMemberModel::Clear()
{
    beginResetModel();
    m_active = false;
    m_db = QSqlDatabase();
    m_fields.clear();
    m_count = 0;
    m_keysRead = false;
    m_keys.clear();
    m_blocks.clear();
    m_blockIndex.clear();
    endResetModel();
}

void TMemberModel::Refresh()
{
    if (m_active)
        SetSource(m_db, m_group, m_order);
}

QString TMemberModel::WhereClause(QVariantList &binds) const
{
    if (m_group < 0)
        return QStringLiteral("1");
    binds << m_group;
    return QuoteIdent(FieldGroupNo) + QStringLiteral(" = ?");
}

QString TMemberModel::OrderClause() const
{
    const QString key = QuoteIdent(FieldMemberNo);
    return m_order.isEmpty() ? key : QuoteIdent(m_order) + QStringLiteral(", ") + key;
}

int TMemberModel::FieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TMemberModel::EnsureKeys() const
{
    if (m_keysRead || !m_active)
        return;
    m_keysRead = true;
    QVariantList binds;
    const QString where = WhereClause(binds);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                  .arg(QuoteIdent(FieldMemberNo), QuoteIdent(TableMember), where, OrderClause()));
    for (const QVariant &b : binds)
        q.addBindValue(b);
    m_keys.clear();
    m_keys.reserve(m_count);
    if (q.exec())
        while (q.next())
            m_keys.push_back(q.value(0).toLongLong());
    // Another writer may have changed the rows since they were counted;
    // rows past the keys read show empty until the next refresh.
}

void TMemberModel::ReadBlock(int block) const
{
    const int first = block * BlockSize;
    const int last = std::min<int>(first + BlockSize, m_keys.size());
    QVector<QVector<QVariant>> rows(last - first);
    if (first < last) {
        QStringList cols, marks;
        for (const QString &f : m_fields)
            cols << QuoteIdent(f);
        QVariantList binds;
        for (int i = first; i < last; ++i) {
            marks << QStringLiteral("?");
            binds << m_keys[i];
        }
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4)")
                      .arg(cols.join(QStringLiteral(", ")), QuoteIdent(TableMember), QuoteIdent(FieldMemberNo),
                           marks.join(QLatin1Char(','))));
        for (const QVariant &b : binds)
            q.addBindValue(b);
        const int keyCol = m_fields.indexOf(FieldMemberNo);
        std::unordered_map<qlonglong, int> position;
        for (int i = first; i < last; ++i)
            position.emplace(m_keys[i], i - first);
        if (q.exec())
            while (q.next()) {
                auto it = position.find(q.value(keyCol).toLongLong());
                if (it == position.end())
                    continue;
                QVector<QVariant> &row = rows[it->second];
                row.resize(m_fields.size());
                for (int c = 0; c < m_fields.size(); ++c)
                    row[c] = q.value(c);
            }
    }
    ++m_blocksRead;
    m_blocks.emplace_front(block, std::move(rows));
    m_blockIndex[block] = m_blocks.begin();
    if (m_blocks.size() > MaxBlocks) {
        m_blockIndex.erase(m_blocks.back().first);
        m_blocks.pop_back();
    }
}

const QVector<QVariant> *TMemberModel::RowValues(int row) const
{
    if (!m_active || row < 0 || row >= m_count)
        return nullptr;
    EnsureKeys();
    if (row >= m_keys.size())
        return nullptr;
    const int block = row / BlockSize;
    auto it = m_blockIndex.find(block);
    if (it == m_blockIndex.end()) {
        ReadBlock(block);
        it = m_blockIndex.find(block);
    } else if (it->second != m_blocks.begin()) {
        m_blocks.splice(m_blocks.begin(), m_blocks, it->second);
    }
    const QVector<QVector<QVariant>> &rows = it->second->second;
    const QVector<QVariant> &r = rows[row - block * BlockSize];
    return r.isEmpty() ? nullptr : &r;
}

qlonglong TMemberModel::MemberNo(int row) const
{
    if (!m_active || row < 0 || row >= m_count)
        return -1;
    EnsureKeys();
    return row < m_keys.size() ? m_keys[row] : -1;
}

QVariant TMemberModel::Value(int row, const QString &field) const
{
    const int c = FieldIndex(field);
    const QVector<QVariant> *r = RowValues(row);
    return r && c >= 0 ? r->at(c) : QVariant();
}

int TMemberModel::RowOfMember(qlonglong memberNo) const
{
    EnsureKeys();
    return m_keys.indexOf(memberNo);
}

int TMemberModel::LocatePrefix(const QString &field, const QString &prefix) const
{
    if (!m_active)
        return -1;
    const QString col = CheckMemberField(m_db, field);
    QVariantList binds;
    const QString where = WhereClause(binds);
    binds << prefix << prefix;
    // The first match in the shown order, then its place among the keys.
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND substr(%4, 1, length(?)) = ? ORDER BY %5 LIMIT 1")
                  .arg(QuoteIdent(FieldMemberNo), QuoteIdent(TableMember), where, QuoteIdent(col), OrderClause()));
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (!q.exec() || !q.next())
        return -1;
    return RowOfMember(q.value(0).toLongLong());
}

int TMemberModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

int TMemberModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_fields.size());
}

QVariant TMemberModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QVector<QVariant> *r = RowValues(index.row());
    if (!r)
        return {};
    const QVariant &v = r->at(index.column());
    if (index.column() == m_selectColumn) {
        if (role == Qt::CheckStateRole)
            return v.toInt() == 1 ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return v;
    return {};
}

QVariant TMemberModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_fields.size() ? QVariant(m_fields[section]) : QVariant();
    return section + 1;
}

Qt::ItemFlags TMemberModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const QString &f = m_fields[index.column()];
    if (f == FieldMemberNo || f == FieldGroupNo)
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.column() == m_selectColumn)
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool TMemberModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !m_active)
        return false;
    const qlonglong key = MemberNo(index.row());
    if (key < 0)
        return false;
    QVariant stored = value;
    if (index.column() == m_selectColumn) {
        if (role != Qt::CheckStateRole)
            return false;
        stored = value.toInt() == Qt::Checked ? 1 : 0;
    } else if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) {
        return false;
    }
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                  .arg(QuoteIdent(TableMember), QuoteIdent(m_fields[index.column()]), QuoteIdent(FieldMemberNo)));
    q.addBindValue(stored);
    q.addBindValue(key);
    if (!q.exec())
        return false;
    // Read the block again: the file may have converted the value.
    const int block = index.row() / BlockSize;
    if (auto it = m_blockIndex.find(block); it != m_blockIndex.end()) {
        m_blocks.erase(it->second);
        m_blockIndex.erase(it);
    }
    emit dataChanged(index, index);
    return true;
}
