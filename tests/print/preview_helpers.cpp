/*
 * Turns the signals of a preview into text entries appended to a log, so that a test can compare
 * order and arguments with a plain string list. The handlers append at once, in the order the
 * signals fire. The connections have no context object and last as long as the preview, so the log
 * must stay alive while the preview can still emit.
 */
#include "preview_helpers.h"

namespace previewtest {

void Watch(TXQPPreview &p, EventLog &log)
{
    QObject::connect(&p, &TXQPPreview::OnCanvasChange, [&log, &p](QObject *s) {
        log.Add(s == &p ? QStringLiteral("CanvasChange(control)") : QStringLiteral("CanvasChange(canvas)"));
    });
    QObject::connect(&p, &TXQPPreview::OnPageChange, [&log](int n) { log.Add(QStringLiteral("PageChange(%1)").arg(n)); });
    QObject::connect(&p, &TXQPPreview::OnNewPage, [&log] { log.Add(QStringLiteral("NewPage")); });
    QObject::connect(&p, &TXQPPreview::OnClear, [&log] { log.Add(QStringLiteral("Clear")); });
    // Zoom() is read inside the handler, so the entry shows what the preview itself reports at the
    // moment the signal fires.
    QObject::connect(&p, &TXQPPreview::OnZoom, [&log, &p](int o, int n) {
        log.Add(QStringLiteral("Zoom(%1,%2,now %3)").arg(o).arg(n).arg(p.Zoom()));
    });
    QObject::connect(&p, &TXQPPreview::OnPageSizeChange, [&log] { log.Add(QStringLiteral("PageSizeChange")); });
    QObject::connect(&p, &TXQPPreview::OnPrintProgress,
                     [&log](int a, int b) { log.Add(QStringLiteral("Progress(%1,%2)").arg(a).arg(b)); });
    QObject::connect(&p, &TXQPPreview::BeforePrint, [&log] { log.Add(QStringLiteral("BeforePrint")); });
    QObject::connect(&p, &TXQPPreview::AfterPrint, [&log] { log.Add(QStringLiteral("AfterPrint")); });
    QObject::connect(&p, &TXQPPreview::OnLoadProgess,
                     [&log](int a) { log.Add(QStringLiteral("LoadProgress(%1)").arg(a)); });
    QObject::connect(&p, &TXQPPreview::OnSaveProgress,
                     [&log](int a) { log.Add(QStringLiteral("SaveProgress(%1)").arg(a)); });
    QObject::connect(&p, &TXQPPreview::ThumbNailNotify,
                     [&log](int w) { log.Add(QStringLiteral("Thumb(%1)").arg(w)); });
}

} // namespace previewtest
