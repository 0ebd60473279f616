// The document file goes through the design container: the window lends its
// pages to the container writer, and takes over the pages a check read
// apart when the whole file was read.
#include "DesignFileHead.h"
#include "DgnPrimitives.h"
#include "MainDocument.h"
#include "XQDesignDocument.h"
#include "XQDesigner.h"
#include "frm_Main.h"

#include <QFile>
#include <QTabWidget>

namespace {

// Lends the pages in use to the container for one write: it never frees
// them, and holds none of them afterwards.
template <typename Write>
bool WithPagesLent(TXQDesignDocument &doc, const std::vector<TXQDesigner *> &pages, const std::vector<bool> &inUse,
                   int count, int current, Write write)
{
    int k = 0;
    for (int i = 0; i < count && k < TXQDesignDocument::kMaxPages; ++i)
        if (inUse[i] && pages[i]) {
            if (i == current)
                doc.mnCurrDesigner = k;
            doc.xqDesigner[k] = pages[i];
            doc.xqChkArray[k++] = true;
        }
    doc.mnDesignerCnt = k;
    const bool ok = write();
    for (int i = 0; i < TXQDesignDocument::kMaxPages; ++i) {
        doc.xqDesigner[i] = nullptr;
        doc.xqChkArray[i] = false;
    }
    doc.mnDesignerCnt = 0;
    return ok;
}

} // namespace

bool Tfrm_Main::SaveToLumitraFile(const QString &FileName)
{
    TXQDesignDocument &doc = *m_document;
    StoreBindingIntoPage();
    if (!WithPagesLent(doc, xqDesigner, xqChkArray, mnDesignerCnt, mnCurrDesigner,
                       [&] { return doc.SaveToLumitraFile(FileName); }))
        return false;
    if (TXQDesigner *d = CurrentDesigner())
        d->SetModified(false);
    mbModifyFlag = false;
    mstrReadOrSavedFile = FileName;
    return true;
}

QString Tfrm_Main::SetNewFileVerAutoSave(const QString &FileName, const QString &ExtName)
{
    TXQDesignDocument &doc = *m_document;
    StoreBindingIntoPage();
    QString converted;
    // The copy is named after the file the user opened.
    doc.mstrRealFileName = mstrRealFileName.isEmpty() ? FileName : mstrRealFileName;
    WithPagesLent(doc, xqDesigner, xqChkArray, mnDesignerCnt, mnCurrDesigner, [&] {
        converted = doc.SetNewFileVerAutoSave(FileName, ExtName);
        return !converted.isEmpty();
    });
    doc.mstrRealFileName.clear();
    return converted;
}

bool Tfrm_Main::LoadFromLumitraFile(const QString &FileName)
{
    // Read as it lies now: a version question is asked here.
    TDesignFileCheck checked = CheckDesignFile(FileName, this);
    return LoadFromLumitraFile(checked);
}

bool Tfrm_Main::LoadFromLumitraFile(TDesignFileCheck &Checked)
{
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
        mstrCurrentDGFFile.clear();
        return false;
    }
    const int before = mnDesignerCnt;
    mbCreating = true;
    for (std::unique_ptr<TXQDesigner> &page : pages)
        if (!SeatReadPage(mnDesignerCnt, std::move(page))) {
            // A page that could not be taken over: the document is not opened
            // in part, and the pages taken so far go with it.
            mbCreating = false;
            FreePages();
            mstrCurrentDGFFile.clear();
            return false;
        }
    mbCreating = false;
    for (int i = before; i < mnDesignerCnt; ++i)
        if (xqDesigner[i])
            xqDesigner[i]->SetModified(false);
    mnCurrDesigner = before;
    mstrCurrentDGFFile = Checked.FileName;
    mstrReadOrSavedFile = Checked.FileName;
    mbModifyFlag = false;
    XQDesignerAfterLoadFromFile(CurrentDesigner());
    return true;
}
