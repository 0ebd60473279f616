#pragma once
// The main window's side of the field placement and the data wizards.
#include "FieldPlacement.h"

class Tfrm_Main;

// The main window as the placement hosts see it.
class TMainPlacementLink : public IFieldPlacementMainLink {
public:
    explicit TMainPlacementLink(Tfrm_Main &main) : m(main) {}
    QWidget *Window() override;
    const TMainDataBinding &DataBinding() const override;
    void SetDataFormExitState(int State) override;
    QString XQBaseDir() const override;
    QString XQ7Dir() const override;
    QString XQDataDir() const override;
    void OpenActiveMember(int Mode, int GroupID, const QString &ixField) override;
    int CurrentPage() const override;
    TXQDesigner *Page(int slot) override;
    std::shared_ptr<QByteArray> ClipboardStream() override;
    bool SaveDocument() override;
    QString DocumentName() const override;
    void CloseDocument() override;
    void RestartWithFirstPage() override;
    void ClearDocumentName() override;
    void FileNewFromWizard(int Gubun) override;
    int ShowSheetDialog() override;
    void SetSheetToDesign(TXQDesigner *page) override;
    void BindPage(int slot) override;
    bool LeaveDocument(const QString &question) override;
    void SetDataBtnEnabled() override;
    void DisableDataFileButtons() override;
    void SetDataGridColumnWidths(int width) override;

private:
    Tfrm_Main &m;
};

// The label-design step of the data manager's close for a full data file:
// the sheet when the outline is hidden or a new design was chosen, then the
// print-item dialog. A skipped placement does not end the hand-over: True.
bool FieldPlacementHandOver(Tfrm_Main &main, int slot, bool newDesign);

class TfrmDM;
class Tfrm_SelectSheet;
class TMainSheetLink;

// The data manager exists with a data file open: reached from its hand-over,
// the data-link wizard converts no workbook under that file.
bool DataManagerHasOpenFile();

// The sheet dialog's two wizard buttons: the data wizard on the chosen file
// and the data-link wizard, both for the main window's current page.
void InstallDataWizards(Tfrm_Main &main, TfrmDM &dm, Tfrm_SelectSheet &dialog, TMainSheetLink &link);
