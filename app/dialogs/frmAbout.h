#pragma once
// The about box with its links, and the licence window it opens.
#include "ShellLinks.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The licence agreement supplied with the program.
QString LicenceAgreementText();

class TfrmLegal : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLegal(QWidget *parent = nullptr);
    // The printer dialog through the modal seam; prints only when confirmed.
    // False when nothing was printed.
    bool btnPrintClick();

    QPlainTextEdit *memLegal = nullptr;
    QPushButton *btnPrint = nullptr, *btnOK = nullptr;
};

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    // programFile: the executable whose version is shown; catalogueVersion:
    // the catalogue's About item "버전"; oldCatalogue: mbOldMDB.
    TfrmAbout(const QString &programFile, const QString &catalogueVersion, bool oldCatalogue,
              QWidget *parent = nullptr);

    TServiceHosts Hosts;
    TUrlOpener OpenUrl;

    void lblHomeLinkClick();
    void lblMailToClick();
    void lblLegalClick();

    QLabel *lblPGVer = nullptr, *lblDBVer = nullptr, *lbYear = nullptr;
    QLabel *lblHomeLink = nullptr, *lblMailTo = nullptr, *lblLegal = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
