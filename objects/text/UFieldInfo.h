#pragma once
// The property dialog of data-field texts: the field (an editable list of the
// open data's fields without the member table's reserved ones) and the text
// settings but the layout.
#include "XQTextDialogParts.h"

#include <QDialog>

class TXQRecordSource;

class TfrmFieldInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFieldInfo(QWidget *parent = nullptr);

    // The data whose fields are offered, and the field to preselect.
    TXQRecordSource *ds = nullptr;
    QString CurrentField;
    // Run when the dialog becomes active: the field list and its selection.
    void FormActivate();

    TTextSettingsControls Controls;
    QComboBox *cbFields = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

class TXQData;
bool RunFieldInfoDialog(TXQData &obj, const QString &CurrentField, QWidget *owner);
