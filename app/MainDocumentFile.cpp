// The document file goes through the design container: the document the
// window shows writes itself, and takes over the pages a check read apart
// when the whole file was read.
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
    if (!Doc().SaveToLumitraFile(FileName))
        return false;
    Doc().mstrReadOrSavedFile = FileName;
    return true;
}

QString Tfrm_Main::SetNewFileVerAutoSave(const QString &FileName, const QString &ExtName)
{
    return Doc().SetNewFileVerAutoSave(FileName, ExtName);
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
    // The pages the check read become the window's: nothing is read again.
    std::vector<std::unique_ptr<TXQDesigner>> pages;
    if (Checked.Ok && Checked.AsContainer && Checked.Read)
        pages = Checked.Read->TakePages();
    if (pages.empty()) {
        Doc().mstrCurrentDGFFile.clear();
        return false;
    }
    const int before = Doc().mnDesignerCnt;
    Doc().mbCreating = true;
    for (std::unique_ptr<TXQDesigner> &page : pages)
        if (!SeatReadPage(Doc().mnDesignerCnt, std::move(page))) {
            // A page that could not be taken over: the document is not opened
            // in part, and the pages taken so far go with it.
            Doc().mbCreating = false;
            FreePages();
            Doc().mstrCurrentDGFFile.clear();
            return false;
        }
    Doc().mbCreating = false;
    for (int i = before; i < Doc().mnDesignerCnt; ++i)
        if (Doc().xqDesigner[i])
            Doc().xqDesigner[i]->SetModified(false);
    Doc().mnCurrDesigner = before;
    Doc().mstrCurrentDGFFile = Checked.FileName;
    Doc().mstrReadOrSavedFile = Checked.FileName;
    Doc().mbModifyFlag = false;
    XQDesignerAfterLoadFromFile(CurrentDesigner());
    return true;
}
