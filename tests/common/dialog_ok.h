#pragma once
// Confirming a dialog through its own OK button, as a user who changed
// nothing does.
#include <QDialog>
#include <QPushButton>
#include <QString>

namespace testsupport {

// Shows the dialog and clicks its button captioned "확인"; false when it has
// none.
inline bool ClickOk(QDialog &dialog)
{
    dialog.show();
    for (QPushButton *b : dialog.findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("확인")) {
            b->click();
            return true;
        }
    return false;
}

} // namespace testsupport
