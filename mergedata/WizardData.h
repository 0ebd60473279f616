#pragma once
// The data wizard "자료마법사" of the sheet dialog: a source step that lists
// the groups of a merge-data file or the tables of a foreign file with a
// preview, a conversion of a foreign file into a merge-data file, and a field
// step that places data fields on the chosen label before they are applied to
// the main window's page.
#include "FieldPlacement.h"
#include "UDataManagement.h"

#include <QDialog>
#include <memory>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class QWidget;
class TfrmDM;
class TForeignPreviewModel;
class TForeignReader;
class TXQDesigner;
class QSqlTableModel;

// The preview width in characters of a source field: a field of more than 20
// characters shows 40 when its name ends in "주소" and 15 otherwise.
int PreviewDisplayWidth(const QString &fieldName, int size);

// The names the source step lists for a foreign file's reader tables, by the
// file's lower-case extension without its dot: workbooks only their sheets
// (names ending in "$", quotes removed, shown without the "$"), csv, dbf and
// db the file name up to its first dot, other files every table.
QStringList WizardTableNames(const QString &ext, const QString &fileName, const QStringList &readerTables);

class TfrmWizardData : public QDialog {
public:
    TfrmWizardData(IFieldPlacementMainLink &link, TfrmDM &dm, QWidget *parent = nullptr);
    ~TfrmWizardData() override;

    // ---- controls
    QWidget *pnOne = nullptr, *pnTwo = nullptr, *pnBottom = nullptr;
    QLineEdit *edFileName = nullptr;
    QPushButton *btnFileSearch = nullptr;
    QListWidget *lstTable = nullptr;
    QTableView *dbgList = nullptr;
    QListWidget *lstAllField = nullptr;
    TXQDesigner *DesignerField = nullptr;
    QPushButton *btnAddOne = nullptr, *btnAddAll = nullptr, *btnDeleteOne = nullptr, *btnDeleteAll = nullptr;
    QPushButton *btnPrev = nullptr, *btnNext = nullptr, *btnOk = nullptr;

    // ---- state
    int mnCurrCnt = 0;
    int ApplyGubun = -1;
    QString mstrEXT;
    // The open file is a merge-data file: the connection holds one.
    bool mbIsLumitraMDB() const;
    QString mstrConvertFN;
    // Group numbers beside the group names of lstTable.
    QList<qint64> lstTableNo;
    TXQFieldList ConvertFieldList;

    TFieldPlacement &Placement() { return *m_place; }
    void GetAddPosition(long double &max_x, long double &max_y) const { m_place->GetAddPosition(max_x, max_y); }
    bool AddObject(TObjectType ot, const QString &fn, bool isAll) { return m_place->AddObject(ot, fn, isAll); }
    bool RemoveObject(bool isAll) { return m_place->RemoveObject(isAll); }
    void SetAddFieldBtnEnabled() { m_place->SetAddFieldBtnEnabled(); }
    void SyncDesignerToMain();

    // ---- steps
    void OpenSource();
    void ShowTable();
    void btnFileSearchClick();
    void btnNextClick();
    void btnPrevClick();
    void btnOkClick();
    // The group shown in the source step; -1 when none.
    qint64 CurrentGroupNo() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BindMergeFile(int group);
    void ListGroups();
    bool ConvertForeign();
    void CloseSource();
    void SetStep(bool fieldStep);
    // The rows of the shown table or group, as field names.
    QStringList ShownFields() const;

    IFieldPlacementMainLink &m_link;
    TfrmDM &m_dm;
    std::unique_ptr<TFieldPlacement> m_place;
    std::unique_ptr<TForeignReader> m_sqliteReader;
    TForeignPreviewModel *m_preview = nullptr;
    QSqlTableModel *m_members = nullptr;
    QStringList m_readerTables; // reader table names beside lstTable's entries
    bool m_shown = false;
    // The last conversion failed and told the user why.
    bool m_conversionFailed = false;
    // The merge-data file the connection held before the last source was
    // opened on it.
    QString m_fileBeforeSource;
};
