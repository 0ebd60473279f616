#pragma once
// The postal-code search dialog: parcel-number codes from the catalogue's
// TAZIP table on page 0, road-name codes from the web service on page 1. The
// caller reads ZipCode and Address after OK.
#include "postal/ZipCodeService.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class TfrmDM;

class TfrmZipCode : public QDialog {
public:
    explicit TfrmZipCode(TfrmDM &dm, QWidget *parent = nullptr);
    ~TfrmZipCode() override;

    QTabWidget *pcZipCode = nullptr;
    // page 0
    QComboBox *cbGubun = nullptr;
    QLabel *lbKeyword = nullptr;
    QLineEdit *edKeyword = nullptr;
    QComboBox *cmbAddr1 = nullptr;
    QComboBox *cmbAddr2 = nullptr;
    QPushButton *AdvGlowButton1 = nullptr;
    QTableView *DBGrid1 = nullptr;
    // page 1
    QComboBox *cbb_STATE = nullptr;
    QLineEdit *edRoadName = nullptr;
    QComboBox *cbb_Do = nullptr;
    QComboBox *cbb_Si = nullptr;
    QLineEdit *edt_Dong = nullptr;
    QLineEdit *edt_Jibeon = nullptr;
    QLineEdit *edt_LogAddr = nullptr;
    QPushButton *btnSearch = nullptr;
    QTableWidget *Res_Grid = nullptr;
    QLabel *pnl_Prog = nullptr;
    // bottom bar
    QRadioButton *rbZipCode = nullptr;
    QRadioButton *rbAddress = nullptr;
    QPushButton *btnCopytoClip = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    QString ZipCode() const;
    QString Address() const;

    void FindLocalZipCode();
    void GetPostAddr();
    bool chkAddr(int nQry);
    void LoadZipCodeSettings();
    void SaveZipCodeSettings();
    // Sets a box's enabled state and its background (white, or grey when off).
    static void ObjEnabled(QWidget *w, bool enabled);

    // The web service's options (tests shorten the deadline).
    postal::TPostOptions PostOptions;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int r) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Page0KindChanged();
    void Page1KindChanged();
    void ProvinceChanged();
    void DoChanged();
    void SiChanged();
    void ClearGrid();
    void SetGrid(const QVector<postal::TZipRow> &rows);
    void SetBusy(bool busy);
    void Plain(const QString &text);
    void CopyToClipboard();

    TfrmDM &m_dm;
    QWidget *m_inputRow = nullptr;
};
