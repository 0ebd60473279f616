#pragma once
// The data-link wizard "자료연동 마법사": a data page that previews the tables
// of an Access file or a workbook and prepares a merge-data working file from
// the chosen table, and a field page that places data fields on the current
// label and binds the working file to the main window.
#include "FieldPlacement.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTableWidget;
class TfrmDM;
class TForeignPreviewModel;
class TForeignReader;
class TXQDesigner;

// How a grid is drawn, as the column fitting needs it.
struct TGridLook {
    int width = 0;          // the grid's width
    int scrollBarWidth = 0; // a vertical scroll bar's width
    bool indicator = false; // the indicator column is shown
    bool colLines = false;  // lines between columns
    bool singleBorder = false;
    bool ctl3D = false;
};

// Widths that make the columns fill the grid: every column grows by the
// spare width divided by the count, or shrinks by the excess divided by the
// count (one more when it does not divide evenly).
std::vector<int> AdjustColumnWidths(std::vector<int> widths, const TGridLook &look);

class TfrmDataWizard : public QDialog {
public:
    TfrmDataWizard(IFieldPlacementMainLink &link, TfrmDM &dm, QWidget *parent = nullptr);
    ~TfrmDataWizard() override;

    // ---- controls
    QStackedWidget *pages = nullptr;
    QWidget *pnl_CData = nullptr, *pnl_FieldSel = nullptr;
    QLineEdit *edt1 = nullptr, *edt2 = nullptr;
    QPushButton *btn1 = nullptr;
    QTableView *dbgrd1 = nullptr;
    QTableWidget *advclmngrd1 = nullptr;
    QLabel *lbl2 = nullptr;
    QListWidget *lstAllField = nullptr;
    TXQDesigner *DesignerField = nullptr;
    QPushButton *btnAddOne = nullptr, *btnAddAll = nullptr, *btnDeleteOne = nullptr, *btnDeleteAll = nullptr;
    QPushButton *btnCheckData = nullptr, *btnSelectField = nullptr, *btnApply = nullptr;

    // ---- state
    int mnCurrCnt = 0;
    bool confirm_field = false;
    // True while a data manager has a file open: a workbook is then not converted.
    std::function<bool()> DataManagerHasOpenFile;

    TFieldPlacement &Placement() { return *m_place; }

    // ---- steps
    void Load();
    void ShowCell(int column);
    void FieldStep();
    void ApplyClick();
    void btn1Click();
    void FitColumns();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString CurrentTable() const;
    // Makes the merge-data working file edt2 from the current table; False
    // when the user declined or the conversion failed.
    bool PrepareWorkingFile(bool askOverwrite);

    IFieldPlacementMainLink &m_link;
    TfrmDM &m_dm;
    std::unique_ptr<TFieldPlacement> m_place;
    std::unique_ptr<TForeignReader> m_reader;
    TForeignPreviewModel *m_preview = nullptr;
    QStringList m_tables;
    QString m_preparedTable;
    bool m_shown = false;
};
