// The page's print entry: its sheet, outline, objects, merge data and
// layers handed to the print run, with the progress dialog around it.
#include "UPrintProg.h"
#include "XQBarcodePage.h"
#include "XQDData.h"
#include "XQDataSet.h"
#include "XQDesigner.h"
#include "XQPPreview.h"

#include <QApplication>

void TXQDesigner::SetDataSource(TXQDataSet *Source)
{
    FDataSource = Source;
    SetBarcodeDataSource(this, Source);
    // Data-field texts made before the binding follow it too, or a print
    // would show their field names instead of the records.
    for (TXQGraphic *object : Objects())
        if (auto *field = dynamic_cast<TXQData *>(object))
            field->SetDataSource(Source);
}

TXQPrintJob TXQDesigner::PrintJob()
{
    TXQPrintJob job;
    job.Settings = &PrintSettings();
    job.State = &PrintState;
    job.DesignType = DesignType();
    job.UsedDB = UsedDB();
    job.PrintDirection = PrintDirection();
    job.Geometry.Info = FSheetInfo;
    job.Geometry.LabelWidth = LabelWidth();
    job.Geometry.LabelHeight = LabelHeight();
    job.Geometry.OutlineWidth = Sheet().WidthMM();
    job.Geometry.OutlineHeight = Sheet().HeightMM();
    job.Geometry.OutlineHoleTop = Sheet().FHoleTop;
    job.SheetPicture = Sheet().Picture();
    job.Objects = Objects();
    job.Data = FDataSource;
    job.Layers = LabelLayers;
    job.CurrMix = &mnCurrMix;
    return job;
}

TXQPrintOutcome TXQDesigner::Print(TXQPDocument &Document, bool isDrawSheet, bool isSinglePage, bool ApplyMargin,
                                   TXQPrintProgress *Progress)
{
    TXQPrintJob job = PrintJob();
    job.Progress = Progress;
    return RunDesignPrint(Document, job, isDrawSheet, isSinglePage, ApplyMargin);
}

TXQPrintOutcome TXQDesigner::Print(TXQPPreview *Preview, bool isDrawSheet, bool isSinglePage, bool ApplyMargin)
{
    if (!Preview)
        return {};
    // Modal to the whole program for the run: the page, its objects and
    // the document must not change while the run walks them.
    std::unique_ptr<TfrmPrintProg> dialog = std::make_unique<TfrmPrintProg>(window());
    dialog->setWindowModality(Qt::ApplicationModal);
    frmPrintProg = dialog.get();
    dialog->show();
    const TXQPrintOutcome out = Print(Preview->Document(), isDrawSheet, isSinglePage, ApplyMargin, dialog.get());
    dialog.reset();
    // The progress window took activation from the window the user works in:
    // the preview when one is open, else the page's own window. Without a
    // window manager to hand it back, that window would stay inactive and
    // clicks on it would move no focus, so a text typed in place would never
    // end. Activation changes arrive later, so the one that was active when
    // the run began may no longer be known: the window is found afresh.
    QWidget *back = QApplication::activeModalWidget();
    if (!back)
        back = window();
    if (back && back->isVisible())
        back->activateWindow();
    return out;
}
