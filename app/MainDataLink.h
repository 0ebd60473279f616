#pragma once
// The main window as the data manager sees it. The window's own fields carry
// the names the data manager's link asks for as operations, so one small
// object answers for it and forwards to the window.
#include "DataManagerLinks.h"

class Tfrm_Main;

class TMainDataManagerLink : public IDataManagerMainLink {
public:
    explicit TMainDataManagerLink(Tfrm_Main &main) : m(main) {}

    QWidget *Window() override;
    const TMainDataBinding &DataBinding() const override;
    void SetDataFormExitState(int State) override;
    QString XQBaseDir() const override;
    QString XQ7Dir() const override;
    QString XQDataDir() const override;
    void OpenActiveMember(int Mode, int GroupID, const QString &ixField) override;

    bool isEditingOnly() const override;
    void SetEditingOnly(bool value) override;
    int mnShow() const override;
    void SetShow(int value) override;
    void SetRepeatByField(int value) override;
    void SetXQDataDir(const QString &folder) override;
    int mnCurrDesigner() const override;
    int mnDesignerCnt() const override;
    void CreateFirstPage() override;
    void BindPage(int slot) override;
    void CloseData() override;
    void SetDataBtnEnabled() override;
    void SetDataGridColumnWidths(int width) override;
    void CloseActiveMember() override;
    bool LabelDesignHandOver(int slot, bool simpleData, bool newDesign) override;

private:
    Tfrm_Main &m;
};
