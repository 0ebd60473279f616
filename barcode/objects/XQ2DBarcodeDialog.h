#pragma once
// The property dialog of the 2D barcode object: symbology, typed content of
// five kinds or the merge-data columns they are built from, colours,
// rotation, saving the symbol, and the preview control that shows it.
#include "XQ2DPayload.h"
#include "XQZipBarcodeDialog.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TXQColorButton;
class TpsBarcode;

// The web address a new 2D object starts with.
extern const char *const k2DSampleAddress;

// What the 2D dialog's controls hold, as OK leaves them for the object: the
// content OK computes and the field lists of the content page alone.
struct T2DDialogValues {
    int TypeIndex = 0;
    QString Content;
    bool Transparent = false;
    TColor BackgroundColor = 0;
    TColor LinesColor = 0;
    int AngleIndex = 0;
    int Page = 0;
    int Kind = 0;
    bool Field = false;
    std::array<int, fl2DFieldListCount> Lists{};
};

// Whether a field list belongs to a content page (4 text, 5 URL, e-mail or
// phone, 6 SMS, 7 business card; the typed pages have none).
bool FieldListOnPage(int list, int page);

class Tfrm2DBarcode : public QDialog {
public:
    explicit Tfrm2DBarcode(QWidget *parent);

    // Empties the 12 field lists and fills them with the open data set's
    // columns; True when filled.
    bool SetFieldList(const TXQBarcodeFieldList &ds);
    void SetTsVisble(bool value);
    // 1 clears every field choice, 2 empties every typed box, 3 both.
    void SetDefaultActiveIndex(int mode);
    // Keeps the inputs of one page and clears those of the others.
    void SetActiveCBIndex(int page);

    // Handlers.
    void cb2DBarCodeTypeChange();
    void cbQRkindChange();
    void rbFixedClick();
    void rbFieldClick();
    void btnQRTextClick();
    void btnUrlEamilClick();
    void btnSMSClick();
    void btnAddressClick();
    void btOkClick();
    void btnQrTextItzClick();
    void btnSaveClick();
    void RadioGroup1Click();
    void SaveBarcodeToFile(const QString &name);
    void CheckBox4Click();
    void cmbBarRotChange();

    // Fills every typed box at once (without their change handlers) and
    // takes payload as the computed content.
    void SetTypedBoxes(const TXQ2DTypedBoxes &boxes, const QString &payload);

    // The 12 field lists in the object's order.
    std::array<QComboBox *, 12> FieldLists() const;

    // The content OK stores: the text page's memo where it holds text,
    // otherwise the payload last computed, one blank for none.
    QString ConfirmedContent() const;
    // The controls as OK leaves them, read without changing them.
    T2DDialogValues Values() const;

    bool bUseData = false;
    QString mstr2DBarValue;

    QGroupBox *GroupBox3;
    QLabel *Label1;
    QComboBox *cb2DBarCodeType;
    QLabel *lbQRKind;
    QComboBox *cbQRkind;
    QRadioButton *rbFixed;
    QRadioButton *rbField;
    QStackedWidget *pgQRContent;
    QPlainTextEdit *memBarCode;
    QPushButton *btnQRText, *btnQrTextItz;
    QLabel *lbUrlEmail;
    QLineEdit *txtQRUrlEmail;
    QPushButton *btnUrlEamil, *btnQrUrlItz;
    QLineEdit *txtSMS;
    QPlainTextEdit *memSMS;
    QPushButton *btnSMS, *btnSMSItz;
    QLineEdit *txtQRAddName, *txtQRAddCompany, *txtQRAddAddress, *txtQRAddTel1, *txtQRAddTel2, *txtQRAddEmail;
    QPlainTextEdit *memQRAddNote;
    QLineEdit *txtQRAddURL;
    QPushButton *btnAddress, *btnAddrItz;
    QComboBox *cbQRDataText;
    QPushButton *btnDataTextItz;
    QLabel *lbQRDataUrlEmail;
    QComboBox *cbQRDataUrlEmail;
    QPushButton *btnDataUrlItz;
    QComboBox *cbQRDataSmsNum, *cbQRDataSmsText;
    QPushButton *btnDataSmsItz;
    QComboBox *cbQRDataAddName, *cbQRDataAddCompany, *cbQRDataAddAddr, *cbQRDataAddTel1, *cbQRDataAddTel2,
        *cbQRDataAddEmail, *cbQRDataAddUrl, *cbQRDataAddMemo;
    QPushButton *btnDataAddrItz;
    QCheckBox *CheckBox4;
    QComboBox *cmbBarRot;
    TXQColorButton *cmbBackColor, *cmbBarColor;
    TpsBarcode *ea2DBarCode;
    QPushButton *btnSave;
    QButtonGroup *RadioGroup1, *RadioGroup2;
    QLineEdit *FilenameEdit1;
    QPushButton *btOk, *btCancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Sets the control's content and remembers it as the computed payload.
    void SetContent(const QString &code);
    bool FResetting = false;
};
