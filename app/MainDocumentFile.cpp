// The document file goes through the design container: the document the
// window shows writes itself, and a whole file read apart by a check becomes
// the window's document as it was read.
#include "DesignFileHead.h"
#include "DgnPrimitives.h"
#include "MainDocument.h"
#include "UntrustedWait.h"
#include "XQDesignDocument.h"
#include "XQDesigner.h"
#include "frm_Main.h"

#include <QFile>
#include <QTabWidget>

bool Tfrm_Main::SaveToLumitraFile(const QString &FileName)
{
    return Doc().SaveToLumitraFile(FileName);
}

QString Tfrm_Main::SetNewFileVerAutoSave(const QString &FileName, const QString &ExtName, int Version)
{
    return Doc().SetNewFileVerAutoSave(FileName, ExtName, Version);
}

bool Tfrm_Main::LoadFromLumitraFile(const QString &FileName)
{
    // Read as it lies now: a version question is asked here.
    TDesignFileCheck checked = CheckDesignFile(FileName, this);
    return LoadFromLumitraFile(checked);
}

bool Tfrm_Main::LoadFromLumitraFile(TDesignFileCheck &Checked)
{
    // Seating the pages draws every label's thumbnail from its layer: the
    // pictures the user stopped at the check stay missing there too.
    const TUntrustedBatch seating(Checked.PicturesStopped);
    // Files of the older generations carry a design name too; the page reads
    // them, as it does under their own names. The document stays unread, as
    // after any older file: the window goes on by the document name.
    const TDesignFileKind kind = Checked.Head.Kind;
    if (kind == TDesignFileKind::Previous || kind == TDesignFileKind::Oldest) {
        LoadPageFile(Checked);
        DispCurrentDesingfile();
        return false;
    }
    // The document the check read becomes the window's: nothing is read,
    // parsed or moved again.
    // The document read is named by its file.
    if (!Checked.AsContainer || !TakeCheckedDocument(Checked)) {
        Doc().ForgetNames();
        return false;
    }
    XQDesignerAfterLoadFromFile(CurrentDesigner());
    return true;
}
