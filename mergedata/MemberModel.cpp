#include "MemberModel.h"

#include "DataDB.h"
#include "MemberData.h"

#include <QSqlError>
#include <algorithm>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
constexpr size_t MaxBlocks = 32;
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
    m_keys.clear();
    m_keyChunks.clear();
    m_blocks.clear();
    m_blockIndex.clear();
    m_lastBlock = -1;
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
    m_keys.clear();
    m_keyChunks.clear();
    m_blocks.clear();
    m_blockIndex.clear();
    m_lastBlock = -1;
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

void TMemberModel::EnsureKeys(int row) const
{
    if (!m_active || row < 0 || row >= m_count)
        return;
    if (m_keyChunks.empty()) {
        m_keys.fill(-1, m_count);
        m_keyChunks.assign((m_count + KeyChunk - 1) / KeyChunk, false);
    }
    const int chunk = row / KeyChunk;
    if (m_keyChunks[chunk])
        return;
    // Another order than the key's needs a sort: done once for every key.
    if (!m_order.isEmpty()) {
        EnsureAllKeys();
        return;
    }
    QVariantList binds;
    QString where = WhereClause(binds);
    // After a chunk already read the next one starts past its last key;
    // otherwise the group index is skipped to the chunk's place.
    QString offset = QStringLiteral(" OFFSET %1").arg(chunk * KeyChunk);
    if (chunk > 0 && m_keyChunks[chunk - 1] && m_keys[chunk * KeyChunk - 1] >= 0) {
        where += QStringLiteral(" AND %1 > ?").arg(QuoteIdent(FieldMemberNo));
        binds << m_keys[chunk * KeyChunk - 1];
        offset.clear();
    }
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %1 LIMIT %4")
                  .arg(QuoteIdent(FieldMemberNo), QuoteIdent(TableMember), where)
                  .arg(KeyChunk)
              + offset);
    for (const QVariant &b : binds)
        q.addBindValue(b);
    int i = chunk * KeyChunk;
    if (q.exec())
        while (q.next() && i < m_count)
            m_keys[i++] = q.value(0).toLongLong();
    m_keyChunks[chunk] = true;
}

void TMemberModel::EnsureAllKeys() const
{
    if (!m_active || m_count == 0)
        return;
    if (m_keyChunks.empty()) {
        m_keys.fill(-1, m_count);
        m_keyChunks.assign((m_count + KeyChunk - 1) / KeyChunk, false);
    }
    if (std::all_of(m_keyChunks.begin(), m_keyChunks.end(), [](bool b) { return b; }))
        return;
    QVariantList binds;
    const QString where = WhereClause(binds);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                  .arg(QuoteIdent(FieldMemberNo), QuoteIdent(TableMember), where, OrderClause()));
    for (const QVariant &b : binds)
        q.addBindValue(b);
    int i = 0;
    if (q.exec())
        while (q.next() && i < m_count)
            m_keys[i++] = q.value(0).toLongLong();
    // Rows past the keys read (another writer removed members) stay empty.
    std::fill(m_keyChunks.begin(), m_keyChunks.end(), true);
}

void TMemberModel::ReadBlock(int block) const
{
    const int first = block * BlockSize;
    const int last = std::min<int>(first + BlockSize, m_count);
    EnsureKeys(first);
    EnsureKeys(last - 1);
    QVector<QVector<QVariant>> rows(last - first);
    if (first < last) {
        QStringList cols;
        for (const QString &f : m_fields)
            cols << QuoteIdent(f);
        const QString key = QuoteIdent(FieldMemberNo);
        QVariantList binds;
        QString sql;
        if (m_order.isEmpty()) {
            // In key order a block is a key range of the table itself.
            sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 >= ? AND %3 <= ? ORDER BY %3")
                      .arg(cols.join(QStringLiteral(", ")), QuoteIdent(TableMember), key);
            binds << m_keys.value(first, -1) << m_keys.value(last - 1, -1);
        } else {
            QStringList marks;
            for (int i = first; i < last; ++i) {
                marks << QStringLiteral("?");
                binds << m_keys.value(i, -1);
            }
            sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4)")
                      .arg(cols.join(QStringLiteral(", ")), QuoteIdent(TableMember), key, marks.join(QLatin1Char(',')));
        }
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        q.prepare(sql);
        for (const QVariant &b : binds)
            q.addBindValue(b);
        const int keyCol = m_fields.indexOf(FieldMemberNo);
        const int columns = static_cast<int>(m_fields.size());
        const auto store = [&](int at) {
            QVector<QVariant> &row = rows[at];
            row.resize(columns);
            for (int c = 0; c < columns; ++c)
                row[c] = q.value(c);
        };
        if (!q.exec()) {
            // Rows stay empty; the next refresh reads them again.
        } else if (m_order.isEmpty()) {
            // Both in key order: rows of other groups inside the range are passed over.
            int i = first;
            while (q.next() && i < last) {
                const qlonglong k = q.value(keyCol).toLongLong();
                while (i < last && m_keys[i] < k)
                    ++i;
                if (i < last && m_keys[i] == k)
                    store(i++ - first);
            }
        } else {
            std::unordered_map<qlonglong, int> position;
            position.reserve(last - first);
            for (int i = first; i < last; ++i)
                position.emplace(m_keys[i], i - first);
            while (q.next())
                if (auto it = position.find(q.value(keyCol).toLongLong()); it != position.end())
                    store(it->second);
        }
    }
    ++m_blocksRead;
    m_blocks.emplace_front(block, std::move(rows));
    m_blockIndex[block] = m_blocks.begin();
    if (m_blocks.size() > MaxBlocks) {
        if (m_lastBlock == m_blocks.back().first)
            m_lastBlock = -1;
        m_blockIndex.erase(m_blocks.back().first);
        m_blocks.pop_back();
    }
}

const QVector<QVariant> *TMemberModel::RowValues(int row) const
{
    if (!m_active || row < 0 || row >= m_count)
        return nullptr;
    const int block = row / BlockSize;
    // A view asks for every cell of a row in turn: the last block answers.
    if (block != m_lastBlock) {
        auto it = m_blockIndex.find(block);
        if (it == m_blockIndex.end()) {
            ReadBlock(block);
            it = m_blockIndex.find(block);
        } else if (it->second != m_blocks.begin()) {
            m_blocks.splice(m_blocks.begin(), m_blocks, it->second);
        }
        m_lastBlock = block;
        m_lastRows = &it->second->second;
    }
    const QVector<QVariant> &r = (*m_lastRows)[row - block * BlockSize];
    return r.isEmpty() ? nullptr : &r;
}

qlonglong TMemberModel::MemberNo(int row) const
{
    if (!m_active || row < 0 || row >= m_count)
        return -1;
    EnsureKeys(row);
    return m_keys.value(row, -1);
}

QVariant TMemberModel::Value(int row, const QString &field) const
{
    const int c = FieldIndex(field);
    const QVector<QVariant> *r = RowValues(row);
    return r && c >= 0 ? r->at(c) : QVariant();
}

int TMemberModel::RowOfMember(qlonglong memberNo) const
{
    if (!m_active || memberNo < 0)
        return -1;
    if (!m_order.isEmpty()) {
        EnsureAllKeys();
        return m_keys.indexOf(memberNo);
    }
    // In key order a member's row is the count of the keys before it.
    QVariantList binds;
    const QString where = WhereClause(binds);
    binds << memberNo;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 AND %3 < ?")
                  .arg(QuoteIdent(TableMember), where, QuoteIdent(FieldMemberNo)));
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (!q.exec() || !q.next())
        return -1;
    const int row = q.value(0).toInt();
    return MemberNo(row) == memberNo ? row : -1;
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
        if (m_lastBlock == block)
            m_lastBlock = -1;
        m_blocks.erase(it->second);
        m_blockIndex.erase(it);
    }
    emit dataChanged(index, index);
    return true;
}
