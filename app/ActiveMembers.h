#pragma once
// The member records merged into the labels: the member table of the open
// merge-data file, filtered by the binding's select mode and ordered by its
// index fields, with one current row that every page's data-field objects
// and field-linked barcodes follow.
#include "XQDataSet.h"

#include <QSqlTableModel>
#include <QStringList>

// The member table with the index fields as its order.
class TMemberTableModel : public QSqlTableModel {
public:
    TMemberTableModel(QObject *parent, const QSqlDatabase &db) : QSqlTableModel(parent, db) {}
    QStringList IndexFields;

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
    QSqlTableModel *Model() const { return m_model; }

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
    // Writes a pending edit of the grid.
    void Post();

private:
    void Announce();
    TMemberTableModel *m_model = nullptr;
    int m_row = 0;
    int m_quiet = 0;
};
