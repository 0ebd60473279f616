#pragma once
// The import page's preview grid: a model over the rows a foreign reader
// gives for one table. The first rows are read once when the table is set
// (a preview, not the conversion), titles follow the field list's target
// names, so a renamed field is seen in the grid at once.
#include "ForeignReader.h"
#include "UDataManagement.h"

#include <QAbstractTableModel>
#include <vector>

class TForeignPreviewModel : public QAbstractTableModel {
public:
    static constexpr int MaxRows = 2000;

    explicit TForeignPreviewModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    // Reads the first rows of table; false (and an empty model) when the
    // reader cannot give them. Titles come from fields (not owned).
    bool SetTable(TForeignReader &reader, const QString &table, const TXQFieldList *fields);
    void Clear();
    // A field's title changed.
    void TitleChanged(int column);
    const QString &LastError() const { return m_error; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<TForeignColumn> m_columns;
    std::vector<QVariantList> m_rows;
    const TXQFieldList *m_fields = nullptr;
    QString m_error;
};
