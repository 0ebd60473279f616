#pragma once
// The property dialog of serial-number and date texts: the template with its
// token picker and descriptions, the numbering, the label-repeat count on a
// general tab, and the text settings on an alignment tab.
#include "XQTextDialogParts.h"

#include <QDateTime>
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QSpinBox;
class QTabBar;

// The numbering of a serial text: start, end and step numbers, the template
// and the least number of digits.
struct TFxNumbering {
    int StartNo = 1;
    int EndNo = 0;
    int StepNo = 1;
    QString TokenStr;
    int NumberWidth = 1;
};

class TfrmFxLabelInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFxLabelInfo(QWidget *parent = nullptr);

    // The item texts and tokens of cbFunctions.
    static const int FunctionCount = 9;
    static QString FunctionItem(int index);
    static QString FunctionToken(int index);

    // Where the examples take the date and time from.
    std::function<QDateTime()> Clock = [] { return QDateTime::currentDateTime(); };

    // The description of the function item, with today's example.
    QString FunctionDescription(int index) const;
    // Run when the dialog is shown: item 0, its description, the template focused.
    void FormShow();
    // The numbering as the boxes hold it.
    TFxNumbering Numbering() const;
    void cbFunctionsChange();
    void btAddClick();
    void txtWChange();
    void tabPageChange(int index);

    TTextSettingsControls Controls;
    QTabBar *tabPage = nullptr;
    QWidget *pnNormal = nullptr;
    QWidget *pnSort = nullptr;
    QComboBox *cbFunctions = nullptr;
    QPushButton *btAdd = nullptr;
    QLabel *lbFuncDesc = nullptr;
    QLabel *lblCap = nullptr;
    QSpinBox *txtW = nullptr;
    QLabel *Label5 = nullptr;
    QSpinBox *seFxRepeat = nullptr;
    QLineEdit *edTokenStr = nullptr;
    QSpinBox *seStartNo = nullptr;
    QSpinBox *seEndNo = nullptr;
    QSpinBox *seStepNo = nullptr;
    QCheckBox *cbAutoSize = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
};

class TXQFxLabel;
// Runs the dialog for the object through the modal seam; on OK writes it back
// (numbering, template, repeat count on the page, caption, text settings).
bool RunFxLabelInfoDialog(TXQFxLabel &obj, QWidget *owner);
