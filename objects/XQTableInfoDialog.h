#pragma once
// The table's property dialog: numbers of rows and columns, and row by row
// and column by column a fixed size and a background colour. It edits its own
// copy of the table's lists; the table takes them back on OK.
#include "GdiCanvas.h"
#include "XQDTable.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TXQColorButton;

class TfrmTableInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTableInfo(QWidget *parent = nullptr);

    TXQTableList TableInfo;
    // Pass through unchanged: the pen and fill group of the form is hidden.
    TPen TablePen;
    TBrush TableBrush;
    long double TablePenWidth = 0;
    bool MatchBrushColor = false;
    // Unit choices of rows and columns; only millimetres (0) are offered.
    int nChkRowUnit = 0;
    int nChkColUnit = 0;

    int CurrentRow = 1;
    int CurrentCol = 1;

    void FormShow();
    void ShowCurrentRow();
    void ShowCurrentCol();
    void StoreCurrentRow();
    void StoreCurrentCol();

    // Handlers.
    void cbRowHeightClick();
    void cbColWidthClick();
    void cmbRowColorChange();
    void cmbColColorChange();
    void btPrevRowClick();
    void btNextRowClick();
    void btPrevColClick();
    void btNextColClick();
    void btAllRowApplyClick();
    void btAllColApplyClick();

    QTabWidget *PageControl = nullptr;
    QWidget *TabTable = nullptr, *TabRow = nullptr, *TabCol = nullptr;
    QSpinBox *seRows = nullptr;
    QSpinBox *seCols = nullptr;
    QCheckBox *cbRowHeight = nullptr;
    QDoubleSpinBox *seRowHeight = nullptr;
    QLabel *lbRow = nullptr;
    QPushButton *btPrevRow = nullptr, *btNextRow = nullptr;
    QCheckBox *cbRowTran = nullptr;
    TXQColorButton *cmbRowColor = nullptr;
    QPushButton *btAllRowApply = nullptr;
    QCheckBox *cbColWidth = nullptr;
    QDoubleSpinBox *seColWidth = nullptr;
    QLabel *lbCol = nullptr;
    QPushButton *btPrevCol = nullptr, *btNextCol = nullptr;
    QCheckBox *cbColTran = nullptr;
    TXQColorButton *cmbColColor = nullptr;
    QPushButton *btAllColApply = nullptr;
    QPushButton *btOk = nullptr, *btCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Controls write back into the records only while this is set.
    bool ClickCheck = true;
};
