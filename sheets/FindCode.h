#pragma once
// The product-code finder "제품코드 찾기": every product whose code matches,
// with its description and label count, one of which the user picks.
#include "SheetCatalogue.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

class TfrmFindCode : public QDialog {
    Q_OBJECT
public:
    // Runs the one-time catalogue repair with fixupCodes and reads TA120.
    TfrmFindCode(QWidget *owner, const QSqlDatabase &db, const QStringList &fixupCodes);

    // qrTA130's parameter p_labl_name, and opening the list with it.
    QString p_labl_name;
    void Open();
    int RecordCount() const { return int(qrTA130.size()); }
    const QVector<TFoundCode> &Rows() const { return qrTA130; }
    // The chosen row; null when the list is empty.
    const TFoundCode *Current() const;
    void SetCurrentRow(int row);
    // tbTA120: the maker of a product type, -1 when unknown.
    int CompOfType(int typeNoxx) const { return tbTA120.value(typeNoxx, -1); }
    int FixupRowsWritten() const { return m_fixupWritten; }

    QTableWidget *dgLablName = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TSheetCatalogue m_catalogue;
    QVector<TFoundCode> qrTA130;
    QHash<int, int> tbTA120;
    int m_fixupWritten = 0;
    int m_row = -1;
};
