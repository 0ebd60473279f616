#pragma once
// The conversion dialog "데이터베이스 변환": shows the rows being copied by a
// conversion that starts once the dialog is shown, refuses to close while it
// runs, offers "취소" (stop after the current row) and closes itself 100 ms
// after the outcome has been reported.
#include "ConvertDB.h"

#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TfrmConvertDB : public QDialog, public IConvertProgress {
public:
    explicit TfrmConvertDB(QWidget *parent = nullptr);

    QLabel *lbSource = nullptr, *lbTarget = nullptr;
    QProgressBar *pb1 = nullptr, *pb2 = nullptr;
    QLabel *Label1 = nullptr, *Label5 = nullptr, *Label6 = nullptr;
    QPushButton *btnCancel = nullptr;
    QTimer *Timer1 = nullptr;
    bool bAcceptClose = false;
    bool ConvertResult = false;

    // The file names shown (without folder).
    void SetFiles(const QString &source, const QString &target);
    // The conversion, run once when the dialog is first shown; it reports
    // the rows through the dialog and answers whether it finished.
    std::function<bool(IConvertProgress &)> Work;
    // Called after each row has been shown (position in the group).
    std::function<void(int position)> AfterRow;
    bool Running() const { return m_running; }

    void GroupStarted(const QString &caption, int rows) override;
    void RowConverted(int position, int rows, int total, int totalRows) override;
    bool Cancelled() override { return m_cancel; }
    // Escape and the close box: refused until the outcome has been told.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Run();
    bool m_started = false;
    bool m_running = false;
    bool m_cancel = false;
};
