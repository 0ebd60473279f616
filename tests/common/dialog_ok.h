#pragma once
// Confirming a dialog through its own OK button, as a user who changed
// nothing does; choosing a file in a file dialog.
#include <QDialog>
#include <QFileDialog>
#include <QPushButton>
#include <QString>

#include <functional>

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

// A modal runner's answer to the dialogs: every file dialog chooses the
// file, any other dialog is rejected.
inline std::function<int(QDialog &)> FileDialogsChoose(const QString &file)
{
    return [file](QDialog &dlg) {
        auto *fd = qobject_cast<QFileDialog *>(&dlg);
        if (!fd)
            return int(QDialog::Rejected);
        fd->selectFile(file);
        return int(QDialog::Accepted);
    };
}

} // namespace testsupport
