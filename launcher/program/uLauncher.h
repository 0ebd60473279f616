#pragma once
// The launcher's splash window: it runs the update once when first shown and
// closes itself, starting the main program, when the run is over.
#include "UpdateRun.h"

#include <QWidget>
#include <memory>

class QLabel;
class QListWidget;
class QProgressBar;
class QTimer;

class TfrmUpdate : public QWidget, public TUpdateRunView {
    Q_OBJECT
public:
    // Without a configuration the installed program's settings are read.
    explicit TfrmUpdate(TUpdateRunConfig config, TProcessOps *processes = nullptr, QWidget *parent = nullptr);
    ~TfrmUpdate() override;

    // TUpdateRunView
    bool AskUpdate(const QString &question) override;
    void ShowMessage(const QString &text) override;
    void ShowPanel(const QStringList &lines, const QString &countText, const QString &totalText,
                   int maximum) override;
    void SetProgress(int position) override;
    void CheckItem(int index) override;
    void ProcessMessages() override;

    TUpdateRun &Run() { return *m_run; }
    bool PFlg() const { return m_run->PFlg; }

    QLabel *img_splash = nullptr;
    QLabel *lbl_fileload = nullptr;
    QLabel *lbl_Version = nullptr;
    QWidget *pnl_update = nullptr;
    QLabel *lbUpdateFileCount = nullptr;
    QLabel *lbTotalByte = nullptr;
    QListWidget *Listbox2 = nullptr;
    QProgressBar *pbTotal = nullptr;
    QTimer *tmr_Close = nullptr;

    // The splash picture drawn for this window.
    static QPixmap SplashPicture();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormActivate();
    void tmr_CloseTimer();

    std::unique_ptr<TProcessOps> m_ownProcesses;
    std::unique_ptr<TUpdateRun> m_run;
    bool m_activated = false;
};

// The program body: single-instance lock (kLauncherInstanceName), window, message loop.
int RunPlakato8Launcher(int argc, char **argv);
