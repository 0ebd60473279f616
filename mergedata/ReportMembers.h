#pragma once
// The members a data-list report walks: every member, the members of one
// group, or the selected members of every group, in the member grid's order,
// their values as text the way the exports write them.
#include "ReportDraw.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVector>

// The report's range choices, numbered as the hand-over numbers them.
enum : int { kRangeSelected = 1, kRangeCurrentGroup = 2, kRangeAll = 3, kRangeSelectedGroups = 4 };

class TReportMembers : public IReportRows {
public:
    // Reads the members of range (kRange...) of db's member table; groupId is
    // the current group for kRangeCurrentGroup. Rows come in orderField's
    // order (empty: by member key), then by member key. Only the wanted
    // fields are read. False when the table cannot be read: no rows then.
    bool Open(const QSqlDatabase &db, int range, qlonglong groupId, const QString &orderField,
              const QStringList &wanted);

    int Count() const override { return static_cast<int>(m_rows.size()); }
    bool HasField(const QString &field) const override;
    QString Value(int row, const QString &field) const override;
    // The member fields of the table without the keys and the selection mark.
    const QStringList &Fields() const { return m_fields; }

private:
    QStringList m_fields; // the member fields a column may show
    QStringList m_read;   // the fields read, in row order
    QVector<QStringList> m_rows;
};

// The filter of a range: selected members, one group, or none.
QString ReportRangeFilter(int range, qlonglong groupId);
