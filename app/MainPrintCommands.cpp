// The preview and print commands of the main window on the current page:
// preview records the page's labels into a preview window with the sheet's
// outlines; print records them with the user's printer offsets and sends the
// pages to the printer. Refusals of the run (no data open, nothing to print)
// and a failed print are reported in an error box.
#include "MainCommands.h"
#include "ModalRunner.h"
#include "XQDesigner.h"
#include "XQPPreview.h"
#include "frm_Main.h"
#include "uCommon.h"

#include <QDialog>
#include <QVBoxLayout>

namespace {

// Label sheets print without the preview's header and footer lines.
void PrepareLabelPreview(TXQPPreview &preview)
{
    preview.Header()->SetVisible(false);
    preview.Footer()->SetVisible(false);
}

} // namespace

void Tfrm_Main::PrintCurrentPage(bool toPrinter)
{
    TXQDesigner *d = CurrentDesigner();
    if (!d)
        return;
    d->PrintState.UsedDB = mnCurrDesigner < static_cast<int>(xqUsedDB.size()) && xqUsedDB[mnCurrDesigner];
    if (!toPrinter) {
        QDialog dlg(this);
        dlg.setObjectName(QStringLiteral("frmPrnPreview"));
        dlg.setWindowTitle(QStringLiteral("인쇄 미리보기"));
        dlg.resize(800, 900);
        auto *lay = new QVBoxLayout(&dlg);
        auto *preview = new TXQPPreview(&dlg);
        preview->setObjectName(QStringLiteral("prvPreview"));
        lay->addWidget(preview);
        PrepareLabelPreview(*preview);
        const TXQPrintOutcome out = d->Print(preview, true, false, false);
        if (!out.Ok()) {
            MsgError(this, out.Message);
            return;
        }
        preview->FitWholePage();
        ModalRunner::Current().RunDialog(dlg);
        return;
    }
    TXQPPreview preview;
    PrepareLabelPreview(preview);
    const TXQPrintOutcome out = d->Print(&preview, true, false, true);
    if (!out.Ok()) {
        MsgError(this, out.Message);
        return;
    }
    if (!preview.DirectPrint())
        MsgError(this, QStringLiteral("인쇄를 마치지 못했습니다."));
}

void Tfrm_Main::BindPrintCommands()
{
    TCommandList &c = *m_commands;
    c.Bind("FilePrnPreviewCmd", [this](QObject *) { PrintCurrentPage(false); });
    c.Bind("FilePrintCmd", [this](QObject *) { PrintCurrentPage(true); });
}
