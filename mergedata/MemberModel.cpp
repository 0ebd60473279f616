#include "MemberModel.h"

#include "DataDB.h"
#include "MemberData.h"
#include "SqliteRows.h"

#include <QSqlError>
#include <algorithm>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// 128 blocks of 256 rows: a few screens either way of every place visited.
constexpr size_t MaxBlocks = 128;
} // namespace

TMemberModel::TMemberModel(QObject *parent) : QAbstractTableModel(parent) {}

void TMemberModel::DropRows()
{
    m_keys.fill(-1, m_count);
    m_allKeys = false;
    m_blocks.clear();
    m_blockIndex.clear();
    m_lastBlock = -1;
    m_lastRows = nullptr;
}

void TMemberModel::ResetCache()
{
    m_count = 0;
    DropRows();
    m_rowOf = QSqlQuery();
}

void TMemberModel::SetSource(const QSqlDatabase &db, qlonglong groupId, const QString &orderField)
{
    const QStringList fields = MemberFields(db);
    const QString order = orderField.isEmpty() ? QString() : CheckMemberField(db, orderField);
    beginResetModel();
    ResetCache();
    m_db = db;
    m_active = true;
    m_group = groupId;
    m_order = order;
    m_fields = fields;
    m_selectColumn = m_fields.indexOf(FieldSelect);
    m_keyColumn = m_fields.indexOf(FieldMemberNo);
    QStringList cols;
    for (const QString &f : m_fields)
        cols << QuoteIdent(f);
    m_columns = cols.join(QStringLiteral(", "));
    m_blocksRead = 0;
    QVariantList binds;
    const QString where = WhereClause(binds);
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QuoteIdent(TableMember), where));
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (q.exec() && q.next())
        m_count = q.value(0).toInt();
    m_keys.fill(-1, m_count);
    endResetModel();
}

void TMemberModel::Clear()
{
    beginResetModel();
    ResetCache();
    m_active = false;
    m_db = QSqlDatabase();
    m_fields.clear();
    m_columns.clear();
    m_count = 0;
    endResetModel();
}

void TMemberModel::Refresh()
{
    if (m_active)
        SetSource(m_db, m_group, m_order);
}

void TMemberModel::ReloadRows()
{
    if (!m_active)
        return;
    if (!m_order.isEmpty()) {
        // The changed values may move members in a field order.
        emit layoutAboutToBeChanged();
        DropRows();
        emit layoutChanged();
        return;
    }
    DropRows();
    if (m_count > 0 && !m_fields.isEmpty())
        emit dataChanged(index(0, 0), index(m_count - 1, static_cast<int>(m_fields.size()) - 1));
}

QString TMemberModel::WhereClause(QVariantList &binds) const
{
    const QString readable = ReadableMembersCondition(m_db);
    if (m_group < 0)
        return readable;
    binds << m_group;
    return QuoteIdent(FieldGroupNo) + QStringLiteral(" = ? AND ") + readable;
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

void TMemberModel::EnsureAllKeys() const
{
    if (!m_active || m_count == 0 || m_allKeys)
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
        while (i < m_count && q.next())
            m_keys[i++] = q.value(0).toLongLong();
    q.finish();
    // Rows past the keys read (another writer removed members) stay empty.
    m_allKeys = true;
}

void TMemberModel::ReadKeyOrderBlock(int first, int last, Block &b) const
{
    const int columns = static_cast<int>(m_fields.size());
    const QString key = QuoteIdent(FieldMemberNo);
    QVariantList binds;
    QString where = WhereClause(binds);
    bool descending = false;
    QString sql;
    if (first > 0 && m_keys[first - 1] >= 0) {
        // Scrolling on: the block continues after the key that ends the one
        // before it.
        sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND %4 > ? ORDER BY %4 LIMIT %5")
                  .arg(m_columns, QuoteIdent(TableMember), where, key)
                  .arg(last - first);
        binds << m_keys[first - 1];
    } else {
        QString tail;
        if (last < m_count && m_keys[last] >= 0) {
            // Scrolling back: the block ends before the key that starts the next.
            where += QStringLiteral(" AND %1 < ?").arg(key);
            binds << m_keys[last];
            descending = true;
        } else if (first <= m_count - last) {
            tail = QStringLiteral(" OFFSET %1").arg(first);
        } else {
            // A jump into the second half is counted from the end of the index.
            descending = true;
            tail = QStringLiteral(" OFFSET %1").arg(m_count - last);
        }
        sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4%5 LIMIT %6")
                  .arg(m_columns, QuoteIdent(TableMember), where, key, descending ? QStringLiteral(" DESC") : QString())
                  .arg(last - first)
              + tail;
    }
    int i = descending ? last - 1 : first;
    const int step = descending ? -1 : 1;
    const auto store = [&](const auto &cell) {
        QVariant *cells = b.cells.data() + (i - first) * columns;
        for (int c = 0; c < columns; ++c)
            cells[c] = cell(c);
        m_keys[i] = cells[m_keyColumn].toLongLong();
        b.present[i - first] = 1;
        i += step;
    };
    // Straight from the file's connection when it is SQLite's: a block is
    // every column of 256 rows, and the driver's row cache would copy each
    // value twice on the way. The statement lives for this read only, so the
    // connection never closes over it.
    if (TSqliteRows rows(m_db, sql, binds); rows.Valid()) {
        while (i >= first && i < last && rows.Next())
            store([&](int c) { return rows.Value(c); });
        return;
    }
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (q.exec())
        while (i >= first && i < last && q.next())
            store([&](int c) { return q.value(c); });
    // Never leave a statement open: it would hold the file against writers.
    q.finish();
}

void TMemberModel::ReadSortedBlock(int first, int last, Block &b) const
{
    EnsureAllKeys();
    const int columns = static_cast<int>(m_fields.size());
    QStringList marks;
    QVariantList binds;
    std::unordered_map<qlonglong, int> position;
    position.reserve(last - first);
    for (int i = first; i < last; ++i) {
        marks << QStringLiteral("?");
        binds << m_keys[i];
        position.emplace(m_keys[i], i - first);
    }
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4)")
                  .arg(m_columns, QuoteIdent(TableMember), QuoteIdent(FieldMemberNo), marks.join(QLatin1Char(','))));
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (q.exec())
        while (q.next())
            if (auto it = position.find(q.value(m_keyColumn).toLongLong()); it != position.end()) {
                QVariant *cells = b.cells.data() + it->second * columns;
                for (int c = 0; c < columns; ++c)
                    cells[c] = q.value(c);
                b.present[it->second] = 1;
            }
    q.finish();
}

void TMemberModel::ReadBlock(int block) const
{
    const int first = block * BlockSize;
    const int last = std::min<int>(first + BlockSize, m_count);
    Block b;
    if (m_blocks.size() >= MaxBlocks) {
        // The least recently used block gives its storage to the new one.
        if (m_lastBlock == m_blocks.back().first)
            m_lastBlock = -1;
        m_blockIndex.erase(m_blocks.back().first);
        b = std::move(m_blocks.back().second);
        m_blocks.pop_back();
    }
    b.cells.resize((last - first) * m_fields.size());
    b.present.fill(0, last - first);
    if (first < last && m_keyColumn >= 0) {
        if (m_order.isEmpty())
            ReadKeyOrderBlock(first, last, b);
        else
            ReadSortedBlock(first, last, b);
    }
    ++m_blocksRead;
    m_blocks.emplace_front(block, std::move(b));
    m_blockIndex[block] = m_blocks.begin();
}

const QVariant *TMemberModel::RowValues(int row) const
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
    const int at = row - block * BlockSize;
    return m_lastRows->present[at] ? m_lastRows->cells.data() + at * m_fields.size() : nullptr;
}

qlonglong TMemberModel::MemberNo(int row) const
{
    if (!m_active || row < 0 || row >= m_count)
        return -1;
    if (!m_order.isEmpty())
        EnsureAllKeys();
    else if (m_keys[row] < 0)
        RowValues(row);
    return m_keys.value(row, -1);
}

QVariant TMemberModel::Value(int row, const QString &field) const
{
    const int c = FieldIndex(field);
    const QVariant *r = RowValues(row);
    return r && c >= 0 ? r[c] : QVariant();
}

int TMemberModel::RowOfGroupMember(qlonglong memberNo) const
{
    // In key order a member's row is the count of the keys before it, when
    // the member is shown at all.
    if (m_rowOf.lastQuery().isEmpty()) {
        QVariantList binds;
        const QString where = WhereClause(binds);
        const QString key = QuoteIdent(FieldMemberNo);
        m_rowOf = QSqlQuery(m_db);
        m_rowOf.setForwardOnly(true);
        m_rowOf.prepare(QStringLiteral("SELECT (SELECT COUNT(*) FROM %1 WHERE %2 AND %3 < ?), "
                                       "EXISTS (SELECT 1 FROM %1 WHERE %3 = ? AND %2)")
                            .arg(QuoteIdent(TableMember), where, key));
    }
    QVariantList binds;
    WhereClause(binds);
    int at = 0;
    for (const QVariant &b : binds)
        m_rowOf.bindValue(at++, b);
    m_rowOf.bindValue(at++, memberNo);
    m_rowOf.bindValue(at++, memberNo);
    for (const QVariant &b : binds)
        m_rowOf.bindValue(at++, b);
    int row = -1;
    if (m_rowOf.exec() && m_rowOf.next() && m_rowOf.value(1).toInt() == 1)
        row = m_rowOf.value(0).toInt();
    m_rowOf.finish();
    return row < m_count ? row : -1;
}

int TMemberModel::RowOfMember(qlonglong memberNo) const
{
    if (!m_active || memberNo < 0)
        return -1;
    if (!m_order.isEmpty()) {
        EnsureAllKeys();
        return m_keys.indexOf(memberNo);
    }
    return RowOfGroupMember(memberNo);
}

int TMemberModel::LocatePrefix(const QString &field, const QString &prefix) const
{
    if (!m_active)
        return -1;
    const int known = FieldIndex(field);
    const QString col = known >= 0 ? m_fields[known] : CheckMemberField(m_db, field);
    const QString key = QuoteIdent(FieldMemberNo);
    QVariantList binds;
    const QString where = WhereClause(binds);
    const QString first = QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND substr(%4, 1, length(?)) = ? ORDER BY %5 LIMIT 1")
                              .arg(key, QuoteIdent(TableMember), where, QuoteIdent(col), OrderClause());
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (m_order.isEmpty()) {
        // The first match and its row, counted in the group index, in one statement.
        q.prepare(QStringLiteral("SELECT f.%1, (SELECT COUNT(*) FROM %2 WHERE %3 AND %1 < f.%1) FROM (%4) AS f")
                      .arg(key, QuoteIdent(TableMember), where, first));
        for (const QVariant &b : binds)
            q.addBindValue(b);
    } else {
        q.prepare(first);
    }
    for (const QVariant &b : binds)
        q.addBindValue(b);
    q.addBindValue(prefix);
    q.addBindValue(prefix);
    if (!q.exec() || !q.next())
        return -1;
    const qlonglong found = q.value(0).toLongLong();
    const int row = m_order.isEmpty() ? q.value(1).toInt() : -1;
    q.finish();
    if (!m_order.isEmpty())
        return RowOfMember(found);
    return row < m_count ? row : -1;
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
    const QVariant *r = RowValues(index.row());
    if (!r)
        return {};
    const QVariant &v = r[index.column()];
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
