#pragma once
// The sheet-selection dialog joined to the main window: the window's side of
// the sheet dialogs' link, the dialog created once for the run, and the
// commands and start-up requests that show it.
#include "SheetMainLink.h"

#include <QObject>
#include <functional>

class Tfrm_Main;
class TfrmDM;
class Tfrm_SelectSheet;

class TMainSheetLink : public QObject, public ISheetMainLink {
public:
    explicit TMainSheetLink(Tfrm_Main &main);

    QWidget *Window() override;
    void SetOldMDB(bool old) override;
    void SetNominalLabelSize(const QString &w, const QString &h) override;
    QString NominalLabelWidth() const override;
    QString NominalLabelHeight() const override;
    QString XQImageDir() const override;
    QString XQDesignDir() const override;
    QString XQDataDir() const override;
    bool ShowSelectSheet() const override;
    void SetShowSelectSheet(bool v) override;
    bool MergeDataBound() const override;
    void SetLandscapeEnabled(bool enabled) override;
    void SetLandscapeChecked(bool checked) override;
    void SetCreateDataEnabled(bool enabled) override;
    int CurrentPage() const override;
    int PagesInUse() const override;
    bool PageInUse(int slot) const override;
    TXQDesigner *Page(int slot) override;
    void ClearPage(int slot) override;
    void SyncThumbnail(int slot) override;
    void RestartWithFirstPage() override;
    QString DocumentName() const override;
    void SetDocumentName(const QString &name) override;
    void DispCurrentDesingfile() override;
    void SetFileMenuEnabled() override;
    bool DocumentModified() const override;
    bool SaveDocument() override;
    void OnlyFileClose() override;
    void RunDataWizard(const QString &fileName) override;
    void OpenUrl(const QUrl &url) override;
    // Opening a sample design (MainSampleDesign.cpp).
    bool FileCloseCommand() override;
    TDesignFileCheck CheckDesignFile(const QString &file) override;
    bool LoadCheckedDesign(TDesignFileCheck &checked) override;
    QString SetNewFileVerAutoSave(const TDesignFileCheck &checked, const QString &kind) override;
    void ResetToolsAfterOpen() override;
    void ShowFirstPage() override;
    void SetSampleFlag(bool v) override;

    // Document operations of the main window that other parts provide; unset
    // ones do nothing (save answers false).
    std::function<bool()> Save;
    bool LeaveDocument(const QString &question) override;
    std::function<void(const QString &)> DataWizard;

private:
    Tfrm_Main &m_main;
};

// Creates frm_SelectSheet on the catalogue of the data module, owned by the
// main window, and wires the start-up request, the default sheet, the sheet
// re-application and the sheet-change command to it.
Tfrm_SelectSheet *InstallSheetSelection(Tfrm_Main &main, TfrmDM &dm);
// The same wiring for the program's start: the dialog is built once the main
// window has been painted, before the start's request runs (or earlier, by a
// command that needs it first), so building it does not hold up the window.
void InstallSheetSelectionAfterFirstPaint(Tfrm_Main &main, TfrmDM &dm);

// Binds the sample-design command of the main window to the sample window,
// asked for the current page's product (MainSampleDesign.cpp); sheets
// answers the sheet dialog.
void InstallSampleDesignCommand(Tfrm_Main &main, std::function<Tfrm_SelectSheet &()> sheets);
