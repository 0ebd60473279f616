#pragma once
// What the sheet dialogs use of the main window: its shared state and the few
// page and document operations they call. The main window implements it;
// tests use a double.
#include "DesignFileHead.h"

#include <QString>
#include <QUrl>

class QWidget;
class TXQDesigner;

class ISheetMainLink {
public:
    virtual ~ISheetMainLink() = default;
    virtual QWidget *Window() = 0;

    // ---- state written when a product is loaded
    virtual void SetOldMDB(bool old) = 0;                                      // mbOldMDB
    virtual void SetNominalLabelSize(const QString &w, const QString &h) = 0; // mstrLblWidth/Height
    virtual QString NominalLabelWidth() const = 0;
    virtual QString NominalLabelHeight() const = 0;

    // ---- folders, each ending with a separator
    virtual QString XQImageDir() const = 0;
    virtual QString XQDesignDir() const = 0;
    virtual QString XQDataDir() const = 0;

    virtual bool ShowSelectSheet() const = 0; // mbShowSelectSheet
    virtual void SetShowSelectSheet(bool v) = 0;
    // A merge-data file is bound to the design: the main window's one answer,
    // which its data commands show too.
    virtual bool MergeDataBound() const = 0;

    // ---- controls of the main window
    // The landscape menu item subMnu_LandsScape and tool button vgbtmpbtnLandscape.
    virtual void SetLandscapeEnabled(bool enabled) = 0;
    virtual void SetLandscapeChecked(bool checked) = 0;
    virtual void SetCreateDataEnabled(bool enabled) = 0; // vgbtmpbtnCreateData

    // ---- pages (slots) and the document
    virtual int CurrentPage() const = 0;   // mnCurrDesigner
    virtual int PagesInUse() const = 0;    // pages whose slot is in use
    virtual bool PageInUse(int slot) const = 0;
    virtual TXQDesigner *Page(int slot) = 0; // null when there is no such page
    virtual void ClearPage(int slot) = 0;
    // The page's thumbnail copies the sheet from its designer and resets its
    // multi-selection.
    virtual void SyncThumbnail(int slot) = 0;
    // Makes page 0 the current page of an empty document and creates it anew.
    virtual void RestartWithFirstPage() = 0;
    virtual QString DocumentName() const = 0; // mstrCurrentDGFFile
    // The document name and the real file name (mstrRealFileName) together.
    virtual void SetDocumentName(const QString &name) = 0;
    virtual void DispCurrentDesingfile() = 0;
    virtual void SetFileMenuEnabled() = 0;
    // True when any page in use has unsaved changes.
    virtual bool DocumentModified() const = 0;
    // The save command; false when nothing was saved.
    virtual bool SaveDocument() = 0;
    // The question before the open document is replaced (Yes saves, No
    // discards, Cancel stays); false when the work is not safe to replace.
    virtual bool LeaveDocument(const QString &question) = 0;
    // Closes the document without asking.
    virtual void OnlyFileClose() = 0;

    // ---- opening a sample design as the new document
    // Reads the whole file apart, with its version question, and tells the
    // user when it cannot be opened; not Ok then, and nothing may close.
    virtual TDesignFileCheck CheckDesignFile(const QString &file) = 0;
    // The close-document command, asking about unsaved changes; false when
    // the user cancelled and the document stays open.
    virtual bool FileCloseCommand()
    {
        OnlyFileClose();
        return true;
    }
    // The document a check read becomes the open one, as it was read: the
    // file is not read again. True when a document is open afterwards.
    virtual bool LoadCheckedDesign(TDesignFileCheck &checked) = 0;
    // The version converter for the document a check read and the window
    // took: when the check found an older version, the open document is
    // written as a current container into the temporary folder and goes on
    // as a current one. The copy's name, or empty.
    virtual QString SetNewFileVerAutoSave(const TDesignFileCheck &checked, const QString &kind) = 0;
    // Selection tool on, object position fields zeroed and disabled, align
    // commands disabled.
    virtual void ResetToolsAfterOpen() {}
    // Shows page 0 in both page controls and makes it current.
    virtual void ShowFirstPage() {}
    virtual void SetSampleFlag(bool) {} // Flag_Sample

    // ---- neighbours
    // The data wizard on a chosen file for the current page; shown modally.
    virtual void RunDataWizard(const QString &fileName) = 0;
    virtual void OpenUrl(const QUrl &url) = 0;
};
