#pragma once
// The launcher's replacement when the main window closes: the version page of
// the update host against "UpDate.ifo" in the program folder, and, when the
// server's is greater, the download window that fetches, checks and installs
// the new launcher beside the old one.
#include "UpdateDownload.h"
#include "UpdateManifest.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

inline constexpr char kLauncherArchive[] = "8.0_PLAKATO_Lu.ZIP";
inline constexpr char kLauncherProgram[] = "Plakato8_Launcher";

struct TLauncherCheckConfig {
    QString programFolder; // "/"-ended: the launcher and "UpDate.ifo"
    QString updateBase;    // "http://host[:port]"; empty: no check
    QString downloadBase;
    QList<QByteArray> publicKeys; // any of them may sign the update host's statement
    std::function<bool()> online;
    // The launcher version the host offers, as "UpDate.html" gives it; the
    // check fills it for the replacement, which installs only an archive
    // signed for exactly that version.
    QString serverVersion;
    // No statement below this sequence is taken, nor below the one the
    // launcher recorded in "CONFIG.MDB" of dataFolder (empty: the documents
    // folder's, as the launcher keeps it).
    qint64 statementFloor = kStatementSequenceFloor;
    QString dataFolder;
};

// The local text of step 5 where neither the installed launcher nor
// "UpDate.ifo" gives a version: a version just below the server's; false when
// the server text is no version or has none below it.
bool LauncherLocalFallback(const QString &server, QString &local);
// The version the installed launcher carries in its file; empty when it is
// missing or carries none.
QString InstalledLauncherVersion(const QString &programFolder);
// Server greater than local, both versions compared as numbers part by part
// (blanks and line breaks around them aside); false when either is no version.
bool LauncherServerIsGreater(const QString &server, const QString &local);

enum class TLauncherCheck { Offline, NoCheckPage, NoVersionPage, NoIfo, NoNumber, Empty, UpToDate, Replaced, Failed };

// The whole check. install runs the replacement window and answers whether
// the new launcher is in place; "UpDate.ifo" records the server's version
// only then.
TLauncherCheck RunLauncherCheck(const TLauncherCheckConfig &config,
                                const std::function<bool(const TLauncherCheckConfig &)> &install);

// Fetches, checks against the signed statement and installs the launcher
// archive signed for config.serverVersion; true when the new launcher is in place.
bool ReplaceLauncher(const TLauncherCheckConfig &config, TMyStatus *status);

// The borderless progress window of the replacement.
class TfrmUpdate : public QDialog {
    Q_OBJECT
public:
    TfrmUpdate(const TLauncherCheckConfig &config, QWidget *parent = nullptr);

    bool tpB = false;      // the replacement is done
    bool Installed = false; // the new launcher is in place
    bool Started() const { return m_started; }
    // Runs the replacement and closes the window.
    void FormActivate();
    // Tests slow the work down to see the window during it.
    std::function<void()> OnProgress;

    QLabel *img_splash = nullptr, *lblCaption = nullptr;
    QWidget *pnl_update = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *btn1 = nullptr;
    QTimer *tmr1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TLauncherCheckConfig m_config;
    bool m_started = false;
};
