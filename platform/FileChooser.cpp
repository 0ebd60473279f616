#include "FileChooser.h"

#include "ModalRunner.h"

#include <QFileDialog>

QString ChooseExistingFile(QWidget *owner, const QString &caption, const QString &folder, const QString &filter,
                           const QString &objectName, const QString &suffix)
{
    QFileDialog dlg(owner, caption, folder, filter);
    if (!objectName.isEmpty())
        dlg.setObjectName(objectName);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    if (!suffix.isEmpty())
        dlg.setDefaultSuffix(suffix);
    if (ModalRunner::Current().RunDialog(dlg) != QDialog::Accepted)
        return QString();
    return dlg.selectedFiles().value(0);
}

QString ChooseSaveFile(QWidget *owner, const QString &caption, const QString &folder, const QString &filter,
                       const QString &suffix, const QString &proposed, const QString &objectName)
{
    QFileDialog dlg(owner, caption, folder, filter);
    if (!objectName.isEmpty())
        dlg.setObjectName(objectName);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(suffix);
    if (!proposed.isEmpty())
        dlg.selectFile(proposed);
    if (ModalRunner::Current().RunDialog(dlg) != QDialog::Accepted)
        return QString();
    return dlg.selectedFiles().value(0);
}
