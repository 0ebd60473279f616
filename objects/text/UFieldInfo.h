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
// Runs the dialog for the object through the modal seam; True on OK. Mode 2
// shows the object's own field, which it keeps unless the user chose
// another; any other mode (a new object) preselects the first field offered,
// which the object takes.
bool RunFieldInfoDialog(TXQData &obj, int Mode, QWidget *owner);
