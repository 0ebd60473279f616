#pragma once
// The property dialog of the 1D barcode object: symbology, typed, field or
// serial content, font, colours, rotation and security, a preview control
// sized by the page's picture rule, and saving the symbol.
#include "EanKod.h"
#include "XQZipBarcodeDialog.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TEanWidget;
class TXQSerialNumberEdit;
class TXQColorButton;

// What the 1D dialog's controls hold, as OK writes it to the object.
struct TLinearDialogValues {
    TTypBarCode Type = TTypBarCode::bcEan13;
    QString Code;
    bool ShowLabels = false;
    bool Transparent = false;
    TColor BackgroundColor = 0;
    TColor LinesColor = 0;
    int Angle = 0;
    bool StartStopLines = false;
    TEanFont Font;
    TXQDataGubun Source = dgFixed;
    QString Field;
    QString Prefix;
    QString Suffix;
    long double StartNo = 0;
    long double EndNo = 0;
    long double StepNo = 0;
    bool PaddingZero = false;
    int NumberWidth = 0;
};

class TfrmBarCode : public QDialog {
public:
    explicit TfrmBarCode(QWidget *parent);

    // Fills the field list and picks the content choice before showing.
    void SetFieldList(const TXQBarcodeFieldList &ds, const QString &fn, TXQDataGubun dg, int mode);
    // The boxes of the checked content choice enabled, the others disabled.
    void RadioClick();
    // Sizes the preview control (and the form) for a rotation by the picture rule.
    void ApplyLayoutRule(int rotation);
    // The controls shown from the preview control, before the dialog opens.
    void FormShow();
    // The symbol, content and numbering as the controls hold them.
    TLinearDialogValues Values() const;

    // Handlers.
    void eaBarCodeChangeBarCode();
    void cmbBarRotChange();
    void cbBarCodeTypeChange();
    void edBarCodeChange();
    // The preview shows the chosen column's value in the current record.
    void cbFieldsChange();
    // Where the preview finds a column's value in the current record; none
    // without open data. Set before SetFieldList.
    void SetFieldText(std::function<QString(const QString &)> text) { FFieldText = std::move(text); }
    void cbPaddingZeroClick();
    void edPrefixChange();
    void BitBtn3Click();
    void Button1Click();
    void RadioGroup1Click();

    bool mbShown = false;

    QGroupBox *GroupBox3;
    QComboBox *cbBarCodeType;
    QRadioButton *rbFixed, *rbField, *rbSerial;
    QLineEdit *edBarCode;
    QComboBox *cbFields;
    QLineEdit *edPrefix, *edSuffix;
    TXQSerialNumberEdit *seStartNo, *seStepNo, *seEndNo;
    QSpinBox *seNumberWidth;
    QCheckBox *cbPaddingZero;
    QGroupBox *GroupBox1;
    QPushButton *BitBtn3;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox4;
    QComboBox *cmbBarRot;
    TXQColorButton *cmbBackColor, *cmbBarColor;
    QGroupBox *gbPreview;
    TEanWidget *eaBarCode;
    QGroupBox *GroupBox2;
    QButtonGroup *RadioGroup1, *RadioGroup2;
    QLineEdit *FilenameEdit1;
    QPushButton *Button1;
    QCheckBox *cbSecurity;
    QLabel *Label18;
    QPushButton *btOk, *btCancel;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<QString(const QString &)> FFieldText;
    QGridLayout *FLayout = nullptr;
    QWidget *FContent = nullptr;
};
