#pragma once
// The sample-design window "샘플디자인": a tree of categories and product
// codes, the download host's list of samples for the chosen product, the
// checked download into the product's template folder, and "적용", which
// opens the sample as the main window's new document.
#include "SampleDesign.h"

#include <QDialog>

class ISheetMainLink;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class Tfrm_SelectSheet;

class TfrmSampleDesign : public QDialog {
    Q_OBJECT
public:
    // main may be null (nothing can be applied then); selection is the
    // selection dialog whose product a mixed sample repositions.
    TfrmSampleDesign(const QSqlDatabase &db, ISheetMainLink *main, Tfrm_SelectSheet *selection,
                     QWidget *parent = nullptr);

    // ---- request fields
    QString GetCode_1, GetCode_2, GetCode_3;
    int mnDspMode = 0;
    // ---- result: 0 open, 1 applied, 2 closed without applying
    int mnBNack = 0;

    // ---- settings ("DownloadHost", "DownloadHostPort", "SampleDefaultCode")
    QString DownloadHost;
    int DownloadHostPort = 0;
    QString DefaultCode;

    // ---- working fields
    QString CdirCode, DocumentsPath, ZipPath, dFileName, dZipPath, mstrExistFile, mstrTemplatePath;

    // ---- controls
    QTreeWidget *tv1 = nullptr;
    QListWidget *lstSamples = nullptr;
    QLabel *lblPage = nullptr;
    QPushButton *btnDownload = nullptr, *btn3 = nullptr, *btn6 = nullptr, *btnHide = nullptr;
    QLineEdit *edt3 = nullptr;
    QFrame *pnl7 = nullptr;
    QProgressBar *Gauge1 = nullptr;
    QPlainTextEdit *mmo3 = nullptr;
    QLabel *lbl2 = nullptr;

    // Showing: the request's product (or the default one) is selected and its
    // samples listed.
    void Start();
    // A click on a tree node.
    void tv1Click(QTreeWidgetItem *node);
    // The samples of the page id prefix + code, read from the download host.
    void LoadPage(const QString &prefix, const QString &code);
    // "내려받기": the chosen sample into the template folder; false when
    // nothing new is there to apply.
    bool DownloadSelected();
    // "적용".
    void btn3Click();
    // Cancels a download that is running.
    void CancelDownload() { m_cancel = true; }
    bool Downloading() const { return m_downloading; }
    const std::vector<TSampleEntry> &Samples() const { return m_samples; }
    void done(int r) override;
    void showEvent(QShowEvent *e) override;

private:
    void SetPaths(const QString &archive);
    QSqlDatabase m_db;
    ISheetMainLink *m_main;
    Tfrm_SelectSheet *m_selection;
    QString m_category; // the current category's text, blanks removed
    std::vector<TSampleCategory> m_tree;
    std::vector<TSampleEntry> m_samples;
    bool m_cancel = false, m_downloading = false, m_started = false;
};

// The sample window for the selection dialog's product (its sample button):
// shown modally, answers mnBNack.
int RunSampleDesign(Tfrm_SelectSheet &selection);

// The text shown in place of the list when no download host is set.
inline const QString kNoSampleServer =
    QStringLiteral("샘플 디자인 서버가 설정되지 않았습니다 (설정 \"DownloadHost\").");
inline const QString kTransferError = QStringLiteral("전송 중 오류가 발생했습니다. 다시 시도해 주세요!");
