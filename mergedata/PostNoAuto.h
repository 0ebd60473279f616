#pragma once
// "우편번호 자동 검출": finds a postal code for every member of the shown
// group from one address field, by parcel-number matching on the catalogue's
// TAZIP or through the road-name web service, shows the outcome per member
// and lets the user choose among candidates. The run itself is the engine of
// postal/PostNoDetect; this window walks it and shows the rows.
#include "postal/PostNoDetect.h"

#include <QDialog>
#include <memory>

class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;
class TfrmDM;

class TfrmPostNoAuto : public QDialog {
public:
    explicit TfrmPostNoAuto(TfrmDM &dm, QWidget *parent = nullptr);
    ~TfrmPostNoAuto() override;

    QListWidget *rlstAddress = nullptr;
    QRadioButton *rbJibeon = nullptr, *rbRoadName = nullptr;
    QPushButton *btnSearch = nullptr, *btnApply = nullptr, *btnCancel = nullptr;
    QWidget *pnProgress = nullptr;
    QProgressBar *pgTotal = nullptr, *pgCurr = nullptr;
    QLabel *lblCount = nullptr, *lblResult = nullptr;
    QTableWidget *sgDsp = nullptr;
    QLabel *sbInform = nullptr;
    QMenu *pmSelectPostNo = nullptr;
    int mnSelectedRow = -1;
    bool mbResult = false;

    // The members to walk, by key in grid order, and the field names offered.
    void SetMembers(QSqlDatabase db, QVector<qint64> keys, const QStringList &fields);
    // The road-name lookup (the web service by default) and the online test.
    std::unique_ptr<postal::IRoadNameLookup> Lookup;
    std::function<bool()> Online;
    std::function<postal::TZipCodeServer()> Server;

    // The rows of the last run (fewer than the members when it was stopped).
    const QVector<postal::TDetectRow> &Rows() const { return m_rows; }
    bool Running() const { return m_running; }

    void btnSearchClick();
    void DetectJibeonPostNo();
    void DetectRoadNamePostNo();
    // A click on a grid row: the candidates pop-up for a "주소선택" row.
    void ShowCandidates(int row, const QPoint &globalPos);
    void PAddrMenuClick(int row, int index);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    QString AddressField() const;
    void Run(bool roadName);
    void ShowRow(int index, const postal::TDetectRow &row);
    void SetRunning(bool running);

    TfrmDM &m_dm;
    QSqlDatabase m_db;
    QVector<qint64> m_keys;
    QVector<postal::TDetectRow> m_rows;
    bool m_running = false;
    bool m_stop = false;
    bool m_closeAfterRun = false;
};
