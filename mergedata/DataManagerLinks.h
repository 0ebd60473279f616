#pragma once
// What the data manager window reads and writes of the main window beyond
// the data module's binding (IMainWindowLink): how it was opened, the page
// that receives the hand-over, and the label-design step of the hand-over.
// The main window implements it; tests use a double.
#include "DataModule.h"

class IDataManagerMainLink : public IMainWindowLink {
public:
    // isEditingOnly: opened from the current-data command; mnShow 1 or 10.
    virtual bool isEditingOnly() const = 0;
    virtual void SetEditingOnly(bool value) = 0;
    virtual int mnShow() const = 0;
    virtual void SetShow(int value) = 0;
    virtual void SetRepeatByField(int value) = 0; // mbRepeatByField
    // The save folder chosen in the window becomes the main window's XQDataDir.
    virtual void SetXQDataDir(const QString &folder) = 0;
    virtual int mnCurrDesigner() const = 0;
    virtual int mnDesignerCnt() const = 0;
    // Creates design page 0 when the main window has no page.
    virtual void CreateFirstPage() = 0;
    // Binds the designer of page slot to the data open in the window.
    virtual void BindPage(int slot) = 0;
    // The data close: no page stays bound, the member table and the data
    // connection close and no data file is named, whichever road closes.
    virtual void CloseData() = 0;
    virtual void SetDataBtnEnabled() = 0;
    // Every column of the main window's data grid gets this width.
    virtual void SetDataGridColumnWidths(int width) = 0;
    // Closes the connection under the main window's member table.
    virtual void CloseActiveMember() = 0;
    // The label-design step of the hand-over (sheet choice, field placement,
    // simple-address objects) for the designer of page slot; newDesign:
    // "새 디자인파일을 만든 후 적용" was chosen. False when the step was
    // ended early, so that nothing is bound.
    virtual bool LabelDesignHandOver(int slot, bool simpleData, bool newDesign) = 0;
};
