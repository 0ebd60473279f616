#pragma once
// The data-list report's two windows: the progress window "미리보기" that a
// report build shows (page and record counts, "중단", no closing), and the
// preview window "자료 미리보기" with the printer menu, printer set-up, zoom,
// paging and "인쇄", which builds every page again and prints them.
#include <QDialog>
#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class TXQPPreview;

class TfrmDataPrintProg : public QDialog {
public:
    explicit TfrmDataPrintProg(QWidget *owner = nullptr);

    void SetProgress(int Pages, int RecNo, int TotalRecNo);
    bool isAborted = false;
    void img_AbortClick();

    QLabel *lbProgress = nullptr;
    QPushButton *img_Abort = nullptr;

    void reject() override {} // Escape closes nothing either

protected:
    void closeEvent(QCloseEvent *event) override;
};

class TfrmDataPreview : public QDialog {
public:
    explicit TfrmDataPreview(QWidget *owner = nullptr);
    ~TfrmDataPreview() override;

    // The printer menu's entry that prints into a PDF file; it follows the
    // system's printers, and stands alone on a machine without any.
    static const QString PdfEntry;

    void FormShow();
    void acPagePrevExecute();
    void acPageNextExecute();
    // Hides the window, builds every page again, prints and closes.
    void acPrintExecute();
    void acPrintSetupExecute();
    void tbZPlusClick();
    void tbZMinusClick();
    void tbZToFitClick();
    void pnPrnNameClick();
    void PMenuClick(int tag, const QString &caption);
    void tbCloseClick();
    void UpdateNavigation();

    // Builds the report on the preview with every page (the print command's
    // build); set by the data manager.
    std::function<void(TXQPPreview &)> RebuildAll;
    // Called before the pages are printed (the data manager comes forward).
    std::function<void()> BeforePrint;
    // The file of a PDF print; empty cancels. A save dialog through the
    // modal seam unless replaced.
    std::function<QString()> AskPdfFileName;
    // The printer the print command uses: a system printer or PdfEntry.
    QString PrinterName;
    // False when the last print failed or was cancelled.
    bool Printed = false;

    TXQPPreview *xqDataPreview = nullptr;
    QToolButton *tbPrint = nullptr, *tbPrintSet = nullptr, *pnPrnName = nullptr, *tbPrevPage = nullptr,
                *tbNextPate = nullptr, *tbZPlus = nullptr, *tbZMinus = nullptr, *tbZToFit = nullptr,
                *tbClose = nullptr;
    QMenu *ppPrinters = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void SetPrinterButton(const QString &name);
    bool m_shown = false;
};
