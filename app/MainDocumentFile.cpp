// The document file goes through the design container: the window lends its
// pages to the container writer, and the reader builds its pages through the
// window's own page creation, which the window keeps when the whole file was
// read.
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
    TDesignFileCheck unchecked;
    unchecked.FileName = FileName;
    QString why;
    ReadWholeFile(FileName, unchecked.Bytes, why);
    unchecked.Head = ReadDesignFileHead(unchecked.Bytes.left(kDesignFileHeadSize));
    return LoadFromLumitraFile(unchecked);
}

bool Tfrm_Main::LoadFromLumitraFile(const TDesignFileCheck &Checked)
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
    TXQDesignDocument &doc = *m_document;
    const int before = mnDesignerCnt;
    // Pages are made in the window; the container owns them until it has read
    // the whole file, and frees them when it has not.
    doc.OnCreatePage = [this](int, int V) {
        CreateXQDesigner(mnDesignerCnt, V);
        return std::unique_ptr<TXQDesigner>(xqDesigner[mnDesignerCnt - 1]);
    };
    mbCreating = true;
    const bool ok = doc.LoadFromLumitraBytes(Checked.Bytes, Checked.FileName, Checked.Ok);
    mbCreating = false;
    doc.OnCreatePage = nullptr;
    for (int i = 0; i < TXQDesignDocument::kMaxPages; ++i) {
        doc.xqDesigner[i] = nullptr;
        doc.xqChkArray[i] = false;
    }
    doc.mnDesignerCnt = 0;
    if (!ok) {
        // The pages made for the file are gone: their tabs go too.
        for (int i = before; i < mnDesignerCnt; ++i) {
            delete tbPrvLabel[i];
            delete tbDesigner[i];
        }
        xqDesigner.resize(before);
        xqChkArray.resize(before);
        tbDesigner.resize(before);
        tbPrvLabel.resize(before);
        mnDesignerCnt = before;
        mnCurrDesigner = 0;
        mstrCurrentDGFFile.clear();
        return false;
    }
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
