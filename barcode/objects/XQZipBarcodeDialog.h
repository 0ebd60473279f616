#pragma once
// The property dialog of the postal-code barcode: the code typed in or the
// data field it comes from, the colours and the transparency.
#include "XQZipBarcode.h"

#include <QDialog>
#include <QPushButton>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class TXQColorButton;

// The columns a barcode dialog may bind to: none without a data set, and the
// open state of the set it has.
struct TXQFieldList {
    bool HasDataSet = false;
    bool Active = false;
    QStringList Columns;
};

class TfrmZipBarCode : public QDialog {
public:
    explicit TfrmZipBarCode(QWidget *parent);

    // Fills the field list and sets the two content choices by what the data
    // set offers, then enables the boxes of the checked choice.
    void SetFieldList(const TXQFieldList &ds, const QString &fn, TXQDataGubun dg, int mode);
    // The boxes of the checked content choice enabled, the other's disabled.
    void RadioClick();

    QRadioButton *rbFixed;
    QLineEdit *edBarCode;
    QRadioButton *rbField;
    QComboBox *cbFields;
    TXQColorButton *cmbBackColor;
    TXQColorButton *cmbBarColor;
    QCheckBox *cbTransparent;
    QPushButton *btOK;
    QPushButton *btCancel;
};

// Columns of a data set that are the program's own bookkeeping, never offered.
bool IsBookkeepingColumn(const QString &name);
