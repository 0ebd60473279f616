#pragma once
// The small window a design-printing run shows while it records preview
// pages: which page and label it has reached, or how many label layers are
// done, and one button to stop. It is modal to the whole program while the
// run lasts, so nothing else can change the page being printed, and the user
// cannot close it: the run frees it.
#include "XQDPrintRun.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QToolButton;

class TfrmPrintProg : public QDialog, public TXQPrintProgress {
    Q_OBJECT
public:
    explicit TfrmPrintProg(QWidget *AOwner = nullptr);
    ~TfrmPrintProg() override;

    QLabel *lbProgress = nullptr;
    QProgressBar *pbProgress = nullptr;
    QToolButton *btAbort = nullptr;
    bool isAborted = false;

    // Label line: text 118 with a negative total, else text 119; the bar is hidden.
    void SetProgress(int Pages, int Labels, int TotalLabels) override;
    // Bar at Position of Max.
    void SetProgress(int Position, int Max) override;
    bool ProcessMessagesAborted() override;

signals:
    // After each progress change has been painted.
    void ProgressChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void btAbortClick();
};

// The window of the run in progress, or nullptr.
extern TfrmPrintProg *frmPrintProg;
