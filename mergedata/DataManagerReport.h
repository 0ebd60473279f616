#pragma once
// The data manager's report page "자료목록 인쇄": the member fields that
// become columns, their titles, widths, gaps, alignments and fonts, the page
// header and footer, the record range, the paper, the template file, and the
// preview with its progress window. The page keeps the settings and the
// columns; the data manager gives it the members of a range.
#include "ReportDraw.h"

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TXQPPreview;
class TfrmDataPreview;
class TfrmDataPrintProg;

class TDataReportPage : public QWidget {
public:
    explicit TDataReportPage(QWidget *parent = nullptr);
    ~TDataReportPage() override;

    // ---- what the data manager gives
    // The members of a range (kRange...) with the wanted fields; nullptr when
    // they cannot be read.
    std::function<std::unique_ptr<IReportRows>(int range, const QStringList &wanted)> MakeRows;
    // The folder the template dialogs open in.
    QString Folder;
    // Called with each progress step of a build (tests press "중단" here).
    std::function<void(TfrmDataPrintProg &)> OnProgress;

    // The page opens: the member fields listed, the range of selectMode
    // checked when it is 1, 2 or 3, the settings back to their defaults; the
    // columns are kept.
    void PageOpened(const QStringList &memberFields, int selectMode);
    // Checks the range button of a select mode (1-4).
    void SetRange(int selectMode);
    // The open file was closed: the columns go.
    void ClearReportColumns();

    // ---- settings
    TXQPreviewInfo PreviewInfo3_4;
    TReportColumns lstColumnList3_4;

    // ---- operations
    void SetDefaultPreviewInfo();
    void RefreshReportControls();
    void AddReportColumn(const QString &fieldName);
    void RemoveReportColumn(int index);
    // The column of the selected entry, or nullptr.
    TXQColumnInfo *SelectedColumn();
    int ApplyReportRange() const; // the range chosen (kRange...)
    void UpdateReportPageButtons();
    void EnableColumnEditors(bool Value);
    void UpdateHeaderControls();
    void UpdateFooterControls();
    bool SaveReportTemplate(const QString &fileName);
    bool LoadReportTemplate(const QString &fileName);
    // Lays the report out on the preview with a progress window; the members
    // are those of the range chosen on the page.
    TReportRun DrawReport(TXQPPreview &Preview, bool isSinglePage);

    // ---- handlers
    void lstAllField3_4Click();
    void btnAddField3_4Click();
    void lstSelectedField3_4Click();
    void btnRemoveField3_4Click();
    void btnColumnFont3_4Click();
    void btnColumnHeaderFont3_4Click();
    void btnHeaderFont3_4Click();
    void btnFooterFont3_4Click();
    void btnFSaveClick();
    void btnFOpenClick();
    void btnPreview3_4Click();

    // ---- controls
    QListWidget *lstAllField3_4 = nullptr, *lstSelectedField3_4 = nullptr;
    QPushButton *btnAddField3_4 = nullptr, *btnRemoveField3_4 = nullptr;
    QLineEdit *txtHeaderName3_4 = nullptr;
    QSpinBox *seColumnWidth3_4 = nullptr, *seColumnMargin3_4 = nullptr, *seHeaderDistance3_4 = nullptr;
    QRadioButton *radLeft3_4_3 = nullptr, *radCenter3_4_3 = nullptr, *radRight3_4_3 = nullptr;
    QPushButton *btnColumnFont3_4 = nullptr, *btnColumnHeaderFont3_4 = nullptr;
    QLineEdit *txtHeaderCaption3_4 = nullptr, *txtFooterCaption3_4 = nullptr;
    QRadioButton *radLeft3_4_1 = nullptr, *radCenter3_4_1 = nullptr, *radRight3_4_1 = nullptr;
    QRadioButton *radLeft3_4_2 = nullptr, *radCenter3_4_2 = nullptr, *radRight3_4_2 = nullptr;
    QCheckBox *cbHeaderShowLine3_4 = nullptr, *cbHeaderVisible3_4 = nullptr, *cbFooterShowLine3_4 = nullptr,
              *cbFooterVisible3_4 = nullptr;
    QPushButton *btnHeaderFont3_4 = nullptr, *btnFooterFont3_4 = nullptr;
    QRadioButton *radSelectMember3_4 = nullptr, *radCurrGRMember3_4 = nullptr, *radAllGRMember3_4 = nullptr,
                 *radSelectGRMember3_4 = nullptr;
    QComboBox *cmbPaperSize3_4 = nullptr;
    QRadioButton *radHoriz3_4 = nullptr, *radVert3_4 = nullptr;
    QCheckBox *cbOddEven3_4 = nullptr, *cbSinglePage3_4 = nullptr;
    QPushButton *btnFOpen = nullptr, *btnFSave = nullptr, *btnPreview3_4 = nullptr;

private:
    void BuildControls();
    void ShowColumn(const TXQColumnInfo &c);
    void UpdateColumnCountButtons();
    // Runs the font dialog and then the colour dialog on a font; false when
    // the font dialog was cancelled (nothing changed).
    bool RunFontDialog(TXQReportFont &font);
    QString AskTemplateFile(bool save);
    bool m_refreshing = false; // controls are being filled: no edits
    QStringList m_fields;
};
