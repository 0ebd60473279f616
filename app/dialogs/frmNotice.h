#pragma once
// The notice window shown at start: a picture whose lesson area opens the
// maker's video lessons, the box that keeps it coming at each start, and the
// hand-over to the sheet dialog when it closes.
#include "ShellLinks.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

class TfrmNotice : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNotice(QWidget *parent = nullptr);

    TServiceHosts Hosts;
    TUrlOpener OpenUrl;
    // The main window's side of the close: the stored box becomes the
    // notice command's mark, and the sheet dialog follows when it is wanted.
    std::function<void(bool show)> SetNoticeChecked;
    std::function<bool()> ShowSelectSheetWanted;
    std::function<void()> PostShowSelectSheet;

    // Stores the box and hands over; runs once however the window closed.
    void FormClose();
    void btnCloseClick();
    void jvpnl1Click();

    QCheckBox *chkContinue = nullptr;
    QPushButton *btnClose = nullptr;
    QLabel *imgNotice = nullptr;
    QLabel *jvpnl1 = nullptr; // the clickable lesson area over the picture

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_closed = false;
};
