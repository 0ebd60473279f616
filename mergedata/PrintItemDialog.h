#pragma once
// The print-item dialog "인쇄 항목 선택": the fields of the open member table
// are placed on a private copy of the current label and pasted onto the main
// window's page on OK, into a new design or the current one.
#include "FieldPlacement.h"

#include <QDialog>
#include <memory>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class TXQDesigner;

class TfrmSetFieldPos : public QDialog {
public:
    TfrmSetFieldPos(IFieldPlacementMainLink &link, QWidget *parent = nullptr);
    ~TfrmSetFieldPos() override;

    // ---- controls
    QListWidget *lstAllField = nullptr;
    TXQDesigner *DesignerField = nullptr;
    QPushButton *btnAddOne = nullptr, *btnAddAll = nullptr, *btnDeleteOne = nullptr, *btnDeleteAll = nullptr;
    QPushButton *btnSelectSheet = nullptr, *btnOK = nullptr, *btnCancel = nullptr;
    QLabel *lblHint = nullptr;
    // "필드배치 적용:", hidden; the caller copies the data manager's choice into it.
    QGroupBox *grpApply = nullptr;
    QRadioButton *rbNewDesign = nullptr, *rbCurrentDesign = nullptr;

    // ---- state
    int mnCurrCnt = 0;
    // 1 a new design, 2 the current design, -1 not decided yet.
    int ApplyGubun = -1;
    // The source of the offered fields: open and its fields in table order.
    // By default the member table of the data module's open merge-data file.
    bool SourceOpen = false;
    QStringList SourceFields;
    void UseMemberTable();

    TFieldPlacement &Placement() { return *m_place; }

    // ---- the placement routines under their names
    void GetAddPosition(long double &max_x, long double &max_y) const { m_place->GetAddPosition(max_x, max_y); }
    bool AddObject(TObjectType ot, const QString &fn, bool isAll) { return m_place->AddObject(ot, fn, isAll); }
    bool RemoveObject(bool isAll) { return m_place->RemoveObject(isAll); }
    void SetAddFieldBtnEnabled() { m_place->SetAddFieldBtnEnabled(); }
    void SyncMainToDesigner();
    void SyncDesignerToMain();

    // ---- handlers
    void FormShow();
    void btnSelectSheetClick();
    void btnOKClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TXQDesigner *MainPage();
    void DecideApplyGubun();
    // The unsaved-work question before the page is replaced; False stops.
    bool SaveBeforeReplace();

    IFieldPlacementMainLink &m_link;
    std::unique_ptr<TFieldPlacement> m_place;
    bool m_filled = false;
};
