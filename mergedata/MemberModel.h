#pragma once
// The member grid's model: the members of one group (or all) of the open
// merge-data file, in a chosen order. The row count comes from COUNT(*) and
// rows are read in small blocks as they are asked for, so a grid over a large
// file opens and scrolls without reading every member. In key order a block
// carries its own keys: it continues after the key that ends the block before
// it, or is found by its place from the nearer end of the group index. In
// another order the keys are sorted once and blocks are read by key. Edits are
// written at once by 구성원일련번호.
#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVector>
#include <list>
#include <unordered_map>

class TMemberModel : public QAbstractTableModel {
public:
    static constexpr int BlockSize = 256;

    explicit TMemberModel(QObject *parent = nullptr);

    // Shows the members of groupId (-1: all) of db ordered by the field
    // (empty: by 구성원일련번호). An unknown order field throws EDataError
    // and leaves the model as it was.
    void SetSource(const QSqlDatabase &db, qlonglong groupId, const QString &orderField = QString());
    // Forgets the file.
    void Clear();
    // Reads the count and the order again (after a statement changed rows).
    void Refresh();
    // Forgets the rows read, keeping the count: for a statement that changed
    // values but neither added nor removed members. Views keep their current
    // row; in a field order the rows may now hold other members.
    void ReloadRows();

    bool Active() const { return m_active; }
    qlonglong GroupId() const { return m_group; }
    const QString &OrderField() const { return m_order; }
    const QStringList &Fields() const { return m_fields; }
    int FieldIndex(const QString &name) const;

    // The member's key and values at a row; -1 / empty out of range.
    qlonglong MemberNo(int row) const;
    QVariant Value(int row, const QString &field) const;
    // The row of a member in the current order; -1 when not shown.
    int RowOfMember(qlonglong memberNo) const;
    // The first row whose field begins with the text (case significant); -1.
    int LocatePrefix(const QString &field, const QString &prefix) const;

    // How many blocks were read from the file since the source was set.
    int BlocksRead() const { return m_blocksRead; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    struct Block {
        QVector<QVariant> cells; // rows × columns
        QVector<char> present;   // rows the file gave
    };
    void EnsureAllKeys() const;
    const QVariant *RowValues(int row) const;
    void ReadBlock(int block) const;
    void ReadKeyOrderBlock(int first, int last, Block &b) const;
    void ReadSortedBlock(int first, int last, Block &b) const;
    QString WhereClause(QVariantList &binds) const;
    QString OrderClause() const;
    void ResetCache();
    void DropRows();
    int RowOfGroupMember(qlonglong memberNo) const;

    QSqlDatabase m_db;
    bool m_active = false;
    qlonglong m_group = -1;
    QString m_order;
    QStringList m_fields;
    int m_selectColumn = -1;
    int m_count = 0;

    QString m_columns; // the quoted column list of every block statement
    int m_keyColumn = -1;

    // Keys of the rows read so far (-1 unknown); every key once sorted.
    mutable QVector<qlonglong> m_keys;
    mutable bool m_allKeys = false;
    // Read blocks, most recently used first; at most MaxBlocks kept.
    mutable std::list<std::pair<int, Block>> m_blocks;
    mutable std::unordered_map<int, decltype(m_blocks)::iterator> m_blockIndex;
    mutable int m_blocksRead = 0;
    mutable int m_lastBlock = -1;
    mutable const Block *m_lastRows = nullptr;
    mutable QSqlQuery m_rowOf; // a member's row in key order, prepared once a source
};
