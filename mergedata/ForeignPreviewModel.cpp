#include "ForeignPreviewModel.h"

#include <QDate>
#include <QDateTime>

bool TForeignPreviewModel::SetTable(TForeignReader &reader, const QString &table, const TXQFieldList *fields)
{
    beginResetModel();
    m_columns = reader.Columns(table);
    m_rows.clear();
    m_fields = fields;
    m_error.clear();
    const bool ok = reader.ReadRows(table, [this](const QVariantList &row) {
        m_rows.push_back(row);
        return m_rows.size() < static_cast<size_t>(MaxRows);
    });
    if (!ok) {
        m_error = reader.LastError();
        m_columns.clear();
        m_rows.clear();
    }
    endResetModel();
    return ok;
}

void TForeignPreviewModel::Clear()
{
    beginResetModel();
    m_columns.clear();
    m_rows.clear();
    m_fields = nullptr;
    endResetModel();
}

void TForeignPreviewModel::TitleChanged(int column)
{
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int TForeignPreviewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TForeignPreviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant TForeignPreviewModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    const QVariant v = m_rows[static_cast<size_t>(index.row())].value(index.column());
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("(binary)");
    return v;
}

QVariant TForeignPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (m_fields && section >= 0 && section < m_fields->Count())
        return m_fields->Infos(section)->DisplayName;
    return section >= 0 && section < columnCount() ? QVariant(m_columns[static_cast<size_t>(section)].Name) : QVariant();
}
