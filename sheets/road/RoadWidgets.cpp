#include "RoadWidgets.h"

#include "ModalRunner.h"

#include <QFileDialog>

QString AskPdfFileNameDialog(QWidget *owner)
{
    QFileDialog dlg(owner, QStringLiteral("PDF로 인쇄"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dlg.setDefaultSuffix(QStringLiteral("pdf"));
    if (ModalRunner::Current().RunDialog(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().first();
}
