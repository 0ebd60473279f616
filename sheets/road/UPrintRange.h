#pragma once
// The print-range dialog "인쇄범위설정": what to print and how often, the
// start position on the first sheet, the fill order and the preview and
// cut-line switches. It shows a prepared choice and gives it back on OK;
// PrintRoad stores it.
#include "PrintRoad.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TXQDesigner;
class TXQPvSheet;

class TfrmPrintRange : public QDialog {
    Q_OBJECT
public:
    TfrmPrintRange(QWidget *owner, const TPrintRangeSetup &setup, const TPrintRangeChoice &choice,
                   const TXQDesigner &page, bool repeatByField);

    // The choice as the controls show it.
    TPrintRangeChoice Choice() const;
    void SetRbRepeat();
    void rbLabelsClick();
    void UpdateCountLabels();

    QGroupBox *gbRepeat = nullptr, *gbMultiple = nullptr, *gbPrnDirection = nullptr, *gbStart = nullptr;
    QRadioButton *rbLabels = nullptr, *rbSheets = nullptr, *rbData = nullptr;
    QSpinBox *seLabels = nullptr;
    QLabel *lbLabelsUnit = nullptr, *lbCnvLabels = nullptr;
    QRadioButton *radSheetPrint1 = nullptr, *radSheetPrint2 = nullptr, *radSheetPrint3 = nullptr;
    QGroupBox *grPrnPages = nullptr;
    std::vector<QCheckBox *> cbPrnPage; // per slot in use
    QPushButton *btnPrnSelectAll = nullptr;
    QRadioButton *cbAllData = nullptr, *cbRangeData = nullptr;
    QSpinBox *seStartRecNo = nullptr, *seDataCount = nullptr;
    QLabel *lbStartRecNo = nullptr, *lbDataCount = nullptr;
    QLabel *lbMultiple = nullptr;
    QSpinBox *seMultiple = nullptr;
    QCheckBox *cbMultiEach = nullptr;
    QLabel *imgEach = nullptr, *imgInPlace = nullptr;
    QRadioButton *rbRepeatTrue = nullptr, *rbRepeatFalse = nullptr;
    QRadioButton *radHPrn = nullptr, *radVPrn = nullptr;
    QSpinBox *seRow = nullptr, *seCol = nullptr;
    TXQPvSheet *PreviewSheet = nullptr;
    QCheckBox *cbSinglePage = nullptr, *cbLabelLayout = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;

public slots:
    void accept() override;

private:
    void Preset(const TPrintRangeChoice &c);
    void SetStart(int row, int col);
    TPrintRangeSetup m_setup;
    std::vector<int> m_slots;
    bool m_repeatByField = false;
    bool m_rowMoved = false;
    bool m_updating = false;
};

// The print-range dialog on the link's current page, prepared, shown through
// the modal seam and stored on OK; true when it ended with OK.
bool RunPrintRangeDialog(TPrintRoadLink &link, QWidget *owner, bool fromPreview,
                         TPreviewRangeResult *previewResult = nullptr);
