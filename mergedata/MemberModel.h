#pragma once
// The member grid's model: the members of one group (or all) of the open
// merge-data file, in a chosen order. The row count comes from COUNT(*); the
// members' keys are read in chunks as rows are asked for (in key order
// straight off the group index, in another order once, sorted), and rows are
// read in blocks by key, so a grid over a large file opens and scrolls
// without reading every member. Edits are written at once by 구성원일련번호.
#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QStringList>
#include <QVector>
#include <list>
#include <unordered_map>

class TMemberModel : public QAbstractTableModel {
public:
    static constexpr int BlockSize = 2048;

    explicit TMemberModel(QObject *parent = nullptr);

    // Shows the members of groupId (-1: all) of db ordered by the field
    // (empty: by 구성원일련번호). An unknown order field throws EDataError
    // and leaves the model as it was.
    void SetSource(const QSqlDatabase &db, qlonglong groupId, const QString &orderField = QString());
    // Forgets the file.
    void Clear();
    // Reads the count and the order again (after a statement changed rows).
    void Refresh();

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
    static constexpr int KeyChunk = 4096;
    void EnsureKeys(int row) const;
    void EnsureAllKeys() const;
    const QVector<QVariant> *RowValues(int row) const;
    void ReadBlock(int block) const;
    QString WhereClause(QVariantList &binds) const;
    QString OrderClause() const;

    QSqlDatabase m_db;
    bool m_active = false;
    qlonglong m_group = -1;
    QString m_order;
    QStringList m_fields;
    int m_selectColumn = -1;
    int m_count = 0;

    mutable QVector<qlonglong> m_keys;     // m_count entries once sized
    mutable std::vector<bool> m_keyChunks; // which chunks of m_keys are read
    // Read blocks, most recently used first; at most a few hundred kept.
    mutable std::list<std::pair<int, QVector<QVector<QVariant>>>> m_blocks;
    mutable std::unordered_map<int, decltype(m_blocks)::iterator> m_blockIndex;
    mutable int m_blocksRead = 0;
    mutable int m_lastBlock = -1;
    mutable const QVector<QVector<QVariant>> *m_lastRows = nullptr;
};
