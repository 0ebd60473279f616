#pragma once
// The clip-art library window: the fixed category tree on the left, the
// service's list of clip art for the chosen sub-category on the right. A
// chosen entry is requested from the service; an answer naming an archive is
// downloaded into the sub-category folder, and "적용" unpacks it and hands
// back the metafile inside through edt3. Members log in once on the panel
// that covers the window.
#include <QDialog>
#include <QUrl>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class QWidget;

class TfrmClipArt : public QDialog {
    Q_OBJECT
public:
    explicit TfrmClipArt(QWidget *parent = nullptr);
    ~TfrmClipArt() override;

    // Window state.
    QString GetCode_1, GetCode_2;
    QString dFileName;  // archive waiting for its download
    QString dLocalPath; // where it goes

    // The base folder of the downloaded clip art ("…/Lumitra/Plakato8/ClipArt/").
    QString ClipArtBaseDir() const { return FBaseDir; }
    // The service and the member pages from the settings; empty when not set.
    QUrl ServiceUrl() const { return FService; }
    QUrl MemberUrl() const { return FMember; }
    // Opens a member page in the user's browser; tests put their own here.
    std::function<void(const QUrl &)> OpenUrl;

    void FormShow();
    void tv1Click();
    // A document arrived in the list: an archive answer or a page.
    void embdwb1DocumentComplete(const QByteArray &body, const QUrl &from);
    void tmr1Timer();
    void btn3Click();
    void btn2Click();
    void btn4Click();
    void jvpnl1Click();
    void jvpnl3Click();
    void jvpnl4Click();
    void jvpnl5Click();
    // A name in the archive's folder that no file has yet.
    QString FileChkReName(const QString &path) const;
    // Requests the entry's link, as a click in the list does.
    void OpenEntry(int row);
    // Requests a list page by its id.
    void Navigate(const QString &pageId);

    QTreeWidget *tv1 = nullptr;
    QLineEdit *edt1 = nullptr;
    QLineEdit *edt2 = nullptr;
    QLineEdit *edt3 = nullptr;
    QListWidget *lstClipArt = nullptr; // the list page, native
    QLabel *lblNoService = nullptr;
    QFrame *pnl6 = nullptr;
    QPushButton *btn3 = nullptr;
    QPushButton *btn2 = nullptr;
    QFrame *pnl9 = nullptr;
    QLabel *pnl8 = nullptr;
    QPushButton *btn4 = nullptr;
    QLabel *lbl2 = nullptr;
    QProgressBar *ProgressBar2 = nullptr;
    QFrame *pnlLogIn = nullptr;
    QLabel *lbl3 = nullptr;
    QLabel *lbl4 = nullptr;
    QLabel *lbl5 = nullptr;
    QLineEdit *edtid = nullptr;
    QLineEdit *edtpw = nullptr;
    QPushButton *jvpnl1 = nullptr;
    QPushButton *jvpnl3 = nullptr;
    QPushButton *jvpnl4 = nullptr;
    QPushButton *jvpnl5 = nullptr;
    QTimer *tmr1 = nullptr;

    // The message of a failed transfer.
    static QString TransferErrorText();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildTree();
    void ShowPage(const QByteArray &html, const QUrl &from);
    // Fetches a URL with a local event loop; false on any failure.
    bool Fetch(const QUrl &url, QByteArray &body, QString *error = nullptr);
    // Downloads url into file with progress; the file exists only on success.
    bool DownloadToFile(const QUrl &url, const QString &file);
    // The archive answer: checks the name and makes the folders.
    void TakeArchiveAnswer(const QString &name);
    QString CategoryFolder() const;
    QString SubCategoryFolder() const;
    void OpenMemberPage(const QString &path);

    QString FBaseDir;
    QUrl FService;
    QUrl FMember;
    bool FShown = false;
    class TNetSession *FNet = nullptr;
};

// The window's result for the placing object: the metafile path or empty.
// Runs the window modally through the seam with the log-in panel as told.
QString RunClipArtWindow(QWidget *owner, const QString &caption);
// ClipArtLogIn under ProgramRegKey, written True when missing.
bool ReadClipArtLogIn();
