#pragma once
// The print-preview window "인쇄 미리보기": one preview per page slot in use,
// paging, zoom, the printer choice, the print range again, the settings
// panel and the print action, which prints every page in one job.
#include "PrintRoad.h"

#include <QDialog>
#include <QMargins>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class TXQPPreview;

// Where the print action sends its job: the printer chosen in the menu, or
// a PDF file named through the modal seam.
extern const QString kPdfPrinterName; // "PDF"

class TfrmPrnPreview : public QDialog {
    Q_OBJECT
public:
    TfrmPrnPreview(TPrintRoadLink &link, QWidget *owner);
    ~TfrmPrnPreview() override;

    // Builds the previews for the print command (true) or the preview command.
    // False with the message when a page could not be filled.
    bool PreparePages(bool printCommand, QString &message);
    void ApplyAllPrnEnvSet();
    void GetTotalPageNum();

    // ---- commands
    enum TPageMove { pmFirst, pmPrev, pmNext, pmLast };
    // The four page actions: within the preview with one page in the
    // document, else between the shown pages.
    void PageMove(TPageMove move);
    void tbZPlusClick();
    void tbZMinusClick();
    void acZoomToFitExecute();
    // True when the job was printed; a failure is reported and the window stays.
    bool acPrintExecute();
    void btnPrintRangeClick();
    void cbSinglePageClick();
    void ChoosePrinter(const QString &name);
    void btnApplyClick();
    void btnDefaultClick();
    void btnSetMarginClick();

    // ---- state
    std::vector<TXQPPreview *> xqPreview; // per page slot; nullptr when none
    std::vector<bool> mbPrvUpdated;
    int mnCurrPrv = 0;
    int mnOnlyjPrnPage = 0;
    QString mstrStatus;
    int mnZoom = 100;
    bool mbActivate = false;
    bool bChk = false;
    bool mbTotalNo = false;
    int nSeMultiple = 1;
    bool isModified = false;
    QString PrinterName; // the printer the print action uses
    bool IsPreviewCommand = false;
    int Fills = 0; // page fills since the window was made
    // Asked for the PDF's file name; empty cancels. Runs a file dialog through
    // the modal seam unless replaced.
    std::function<QString()> AskPdfFileName;

    // ---- controls
    QToolButton *tbPrint = nullptr, *btnPrintRange = nullptr, *tbOption = nullptr, *pnPrnName = nullptr;
    QToolButton *tbFirstPage = nullptr, *tbPrevPage = nullptr, *tbNextPage = nullptr, *tbLastPage = nullptr;
    QToolButton *tbZPlus = nullptr, *tbZMinus = nullptr, *tbZToFit = nullptr, *tbClose = nullptr;
    QMenu *ppPrinters = nullptr;
    QFrame *pnLeft = nullptr;
    QStackedWidget *pnBody = nullptr;
    QLabel *lblStatus = nullptr;
    QCheckBox *cbSinglePage = nullptr, *cbPrnLine = nullptr;
    QCheckBox *cbClipping = nullptr, *cbClipInner = nullptr, *cbClipOuter = nullptr;
    QRadioButton *rbImageMode1 = nullptr, *rbImageMode2 = nullptr;
    QDoubleSpinBox *seLineWidth = nullptr;
    QPushButton *LineColorPanel = nullptr;
    QLabel *imgClipping = nullptr, *imgImage1 = nullptr, *imgImage2 = nullptr;
    QPushButton *btnSetMargin = nullptr, *btnPrintSet = nullptr, *btnDefault = nullptr, *btnApply = nullptr;
    TColor PanelColor = 0xC0C0C0;

    TXQPPreview *CurrentPreview() const;
    // The slot has a preview that is filled and offered (not skipped).
    bool Shown(int slot) const;
    // The help balloon of a panel icon (1..3); shown by a click on the icon.
    void ShowBalloon(int tag);
    QPointer<QFrame> Balloon;

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void BuildPanel();
    void FillPanel();
    TPanelValues PanelValues() const;
    void PrepareSlot(int slot, bool printCommand, bool rebuild, bool perLabel);
    bool FillSlot(int slot, QString &message);
    void ShowSlot(int slot);
    void UpdateStatus();
    void NavigationUpdate();
    void MoveTo(int slot);
    int LastSlotInUse() const;
    void RenderIfNeeded(int slot);
    void OnPreviewPageChange();
    // Places the window's frame, title bar and borders included, on the
    // work area, once the frame's size is known.
    void FitFrameToWorkArea();
    TPrintRoadLink &m_link;
    bool m_filling = false;
    bool m_shown = false;
    // The frame the window was last fitted with; none until it is shown.
    std::optional<QMargins> m_fittedFrame;
    int m_mode = 0;
    QString m_fillError;
};

// The print command: the range dialog, then the preview window for its pages.
void FilePrnRangeExecute(TPrintRoadLink &link, QWidget *owner);
// The preview command with the print settings as they stand.
void FilePrnPreviewCmdExecute(TPrintRoadLink &link, QWidget *owner);
