#pragma once
// The property dialog of labels and vertical labels: alignment, layout, line
// breaking, spacing mode, row distance, transparency, background colour and
// font. The opener fills it from the object and writes it back on OK.
#include "XQTextDialogParts.h"

#include <QDialog>

class TfrmLabelInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLabelInfo(QWidget *parent = nullptr);

    TTextSettingsControls Controls;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
};

// Runs the label dialog for the object through the modal seam; on OK writes
// the settings back in the dialog's order and tells the page. True on OK.
bool RunLabelInfoDialog(TXQCustomLabel &obj, QWidget *owner);
