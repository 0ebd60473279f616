#include "RoadWidgets.h"

#include "ModalRunner.h"
#include "uCommon.h"

#include <QFileDialog>

QString AskPdfFileNameDialog(QWidget *owner)
{
    // The user's documents folder, not whichever folder a dialog used last.
    QFileDialog dlg(owner, QStringLiteral("PDF로 인쇄"), GetShellFolderPath(QStringLiteral("Personal")));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dlg.setDefaultSuffix(QStringLiteral("pdf"));
    if (ModalRunner::Current().RunDialog(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().first();
}
