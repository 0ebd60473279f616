#pragma once
// The property dialog of the postal-code barcode: the code typed in or the
// data field it comes from, the colours and the transparency.
#include "XQZipBarcode.h"

#include <QDialog>
#include <QPushButton>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class TXQColorButton;

// The columns a barcode dialog may bind to: none without a data set, and the
// open state of the set it has.
struct TXQBarcodeFieldList {
    bool HasDataSet = false;
    bool Active = false;
    QStringList Columns;
};

// What the postal dialog's controls hold, as OK writes it to the object.
struct TZipDialogValues {
    TXQDataGubun Source = dgFixed;
    QString Code;
    QString Field;
    TColor BackColor = 0;
    TColor BarColor = 0;
    bool Transparent = false;
};

class TfrmZipBarCode : public QDialog {
public:
    explicit TfrmZipBarCode(QWidget *parent);

    // Fills the field list and sets the two content choices by what the data
    // set offers, then enables the boxes of the checked choice.
    void SetFieldList(const TXQBarcodeFieldList &ds, const QString &fn, TXQDataGubun dg, int mode);
    // The boxes of the checked content choice enabled, the other's disabled.
    void RadioClick();
    // The content and colours as the controls hold them.
    TZipDialogValues Values() const;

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

// Fills a barcode dialog's field list and checks its content choice: with
// open data every offered column and fn (or the first) chosen; with closed
// data a field-bound object's own column alone; without data no field choice.
// rbSerial may be None.
void ApplyFieldList(const TXQBarcodeFieldList &ds, const QString &fn, TXQDataGubun dg, QComboBox *cbFields,
                    QRadioButton *rbFixed, QRadioButton *rbField, QRadioButton *rbSerial);

// A titled box of radio buttons (the save dialogs' format and target
// choices), the button of index checked chosen; the box goes to *box.
QButtonGroup *RadioGroupBox(QWidget *parent, const char *name, const QString &caption, const QStringList &items,
                            int checked, QGroupBox **box);
// A save name with the extension of the format choice (0 ".bmp", 1 ".wmf")
// and without double quotes; a folder or empty name stays as it is.
QString NormalisedSaveName(QString name, int format);

// Columns of a data set that are the program's own bookkeeping, never offered.
bool IsBookkeepingColumn(const QString &name);
