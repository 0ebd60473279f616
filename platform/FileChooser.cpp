/*
 * Sets up a Qt file dialog for opening or saving, then passes it to one shared helper that runs it
 * through the current modal runner and returns the first selected path.
 */
#include "FileChooser.h"

#include "ModalRunner.h"

#include <QFileDialog>

namespace {

// Qt's own dialog, not the desktop's, so every chooser looks and answers alike
// and tests can reach its parts.
QString Run(QFileDialog &dlg, const QString &objectName)
{
    if (!objectName.isEmpty())
        dlg.setObjectName(objectName);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    // Any result but Accepted counts as declined, including the Rejected a scripted runner gives
    // by default.
    if (ModalRunner::Current().RunDialog(dlg) != QDialog::Accepted)
        return QString();
    // value(0) yields an empty string for an empty list, where indexing would be out of range.
    return dlg.selectedFiles().value(0);
}

} // namespace

QString ChooseExistingFile(QWidget *owner, const QString &caption, const QString &folder, const QString &filter,
                           const QString &objectName, const QString &suffix)
{
    QFileDialog dlg(owner, caption, folder, filter);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(suffix);
    return Run(dlg, objectName);
}

QString ChooseSaveFile(QWidget *owner, const QString &caption, const QString &folder, const QString &filter,
                       const QString &suffix, const QString &proposed, const QString &objectName)
{
    QFileDialog dlg(owner, caption, folder, filter);
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(suffix);
    // Without a proposal no file is preselected.
    if (!proposed.isEmpty())
        dlg.selectFile(proposed);
    return Run(dlg, objectName);
}
