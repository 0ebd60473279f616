#pragma once
// The member records merged into the labels: the member table of the open
// merge-data file, filtered by the binding's select mode and ordered by its
// index fields, with one current row that every page's data-field objects
// and field-linked barcodes follow.
#include "XQDataSet.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QStringList>
#include <functional>
#include <memory>

// The member table with the index fields as its order.
class TMemberTableModel : public QSqlTableModel {
public:
    TMemberTableModel(QObject *parent, const QSqlDatabase &db) : QSqlTableModel(parent, db) {}
    QStringList IndexFields;
    // The statement the model reads its rows with, filter and order included.
    QString Statement() const { return selectStatement(); }

protected:
    QString orderByClause() const override;
};

// Where the simple address layout puts a field, in millimetres from the
// outline's left L, top T and width W; false for a field it has no place for.
struct TSimplePlacement {
    long double left = 0, top = 0, width = 0, height = 0;
    int alignment = 0; // TAlignment
};
bool SimplePlacement(const QString &field, long double L, long double T, long double W, TSimplePlacement &p);

// The filter of a select mode: 1 the members marked "선택", 2 one group,
// anything else none (the previous filter text is kept, unused).
QString ActiveMemberFilter(int mode, int groupId);
// Index field names as stored ("a;b"); empty gives "그룹일련번호".
QStringList ActiveMemberOrder(const QString &ixField);

class TActiveMemberSet : public TXQDataSet {
    Q_OBJECT
public:
    using TXQDataSet::TXQDataSet;
    ~TActiveMemberSet() override;

    // Opens "구성원" on the database; false (closed) when it cannot be read.
    bool Open(const QSqlDatabase &db, const QString &filter, const QStringList &order);
    void Close();
    // The rows the grid shows: read block by block as the grid asks for them.
    QSqlTableModel *Model() const { return m_model.get(); }
    // The current row in the model, read that far when it has not been yet.
    QModelIndex CurrentModelIndex();

    bool Active() const override { return IsOpen() && RecordCount() > 0; }
    QStringList FieldNames() const override;
    QString DisplayText(const QString &field) const override;
    bool IsOpen() const override { return m_model != nullptr; }
    int RecordCount() const override;
    bool FirstFieldNull() const override;
    int RecNo() const override { return m_row; }
    void SetRecNo(int Value) override;
    void DisableControls() override { ++m_quiet; }
    void EnableControls() override;

    QVariant Value(const QString &field) const;
    // Moves to the first row whose field begins with the keyword; false when none.
    bool LocatePrefix(const QString &field, const QString &keyword);
    // Moves to the first row whose number field holds the number; false when none.
    bool LocateNumber(const QString &field, qlonglong number);
    // Writes a pending edit of the grid.
    void Post();

private:
    // Moves to the first row whose field's value Matches; false when none.
    // AnnounceSame: tell the change even when that row is already current.
    bool LocateWhere(const QString &field, const std::function<bool(const QVariant &)> &Matches, bool AnnounceSame);
    void Announce();
    // A row's value: the model's while the grid has read the row (with any
    // edit not yet written), the cursor's past it.
    QVariant RowValue(int row, int column) const;
    // Puts the cursor on a row; false when the table has no such row.
    bool SeekCursor(int row) const;
    int CountRows() const;
    std::unique_ptr<TMemberTableModel> m_model;
    QSqlDatabase m_db;
    QString m_filter;
    QStringList m_fields;
    int m_count = 0;
    int m_row = 0;
    int m_quiet = 0;
    // Rows past those the grid has read come from a forward-only cursor, so
    // a print run over every member holds one row at a time.
    mutable std::unique_ptr<QSqlQuery> m_cursor;
    mutable int m_cursorRow = -1;
};
