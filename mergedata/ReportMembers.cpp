/*
 * Loads a report's members into memory in one pass, so that drawing works on text and sends no
 * query of its own. Open learns the table's columns and types, narrows the wanted fields to those
 * that exist and runs one query; the other methods answer from what it kept. A second Open
 * replaces the first one's rows.
 */
#include "ReportMembers.h"

#include "DataConnection.h"
#include "DataDB.h"
#include "GridExport.h"

#include <QHash>
#include <QSqlQuery>

QString ReportRangeFilter(int range, qlonglong groupId)
{
    if (range == kRangeSelected)
        return QuoteIdent(FieldSelect) + QStringLiteral(" = 1");
    if (range == kRangeCurrentGroup)
        return QuoteIdent(FieldGroupNo) + QStringLiteral(" = ") + QString::number(groupId);
    // Any other range, kRangeAll included, adds no condition.
    return {};
}

bool TReportMembers::Open(const QSqlDatabase &db, int range, qlonglong groupId, const QString &orderField,
                          const QStringList &wanted)
{
    m_fields.clear();
    m_read.clear();
    m_rows.clear();
    QHash<QString, QString> types;
    QSqlQuery info(db);
    if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QuoteIdent(TableMember))))
        return false;
    while (info.next()) {
        const QString name = info.value(1).toString();
        types.insert(name, SQLiteTypeToAccessType(info.value(2).toString()));
        // The keys and the selection mark are no report fields.
        if (name != FieldSelect && name != FieldGroupNo && name != FieldMemberNo)
            m_fields << name;
    }
    // Repeated and unknown names drop out; the order left in m_read is the column order of the
    // query and of each row.
    for (const QString &w : wanted)
        if (m_fields.contains(w) && !m_read.contains(w))
            m_read << w;
    QStringList cols;
    for (const QString &f : m_read)
        cols << QuoteIdent(f);
    // With nothing to read the key is still selected, so that each member yields a row, if an
    // empty one, and Count stays right.
    if (cols.isEmpty())
        cols << QuoteIdent(FieldMemberNo);
    const QString rangeFilter = ReportRangeFilter(range, groupId);
    const QString readable = ReadableMembersCondition(db);
    const QString filter =
        rangeFilter.isEmpty() ? readable : QStringLiteral("(%1) AND %2").arg(rangeFilter, readable);
    QString order = QuoteIdent(FieldMemberNo);
    // types holds the keys and the mark too, so they can order the rows though they are no report
    // fields.
    if (!orderField.isEmpty() && types.contains(orderField))
        order = QuoteIdent(orderField) + QStringLiteral(", ") + order;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                            .arg(cols.join(QStringLiteral(", ")), QuoteIdent(TableMember),
                                 filter.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filter, order);
    if (!q.exec(sql)) {
        m_fields.clear();
        m_read.clear();
        return false;
    }
    while (q.next()) {
        QStringList row;
        row.reserve(m_read.size());
        for (int i = 0; i < m_read.size(); ++i)
            row << ExportValueText(q.value(i), types.value(m_read[i]));
        m_rows << row;
    }
    return true;
}

bool TReportMembers::HasField(const QString &field) const
{
    return m_fields.contains(field);
}

QString TReportMembers::Value(int row, const QString &field) const
{
    // A field that the table has but Open was not asked for passes HasField and still gives empty
    // text here.
    const int i = m_read.indexOf(field);
    if (row < 0 || row >= m_rows.size() || i < 0)
        return {};
    return m_rows[row][i];
}
