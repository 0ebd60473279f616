#pragma once
// The notice line under the page: one request for the notice page at start,
// the label showing one notice, the two arrows stepping through them and a
// click on the label opening the notice's link.
#include "ShellLinks.h"

#include <QObject>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;

class TNoticeLine : public QObject {
    Q_OBJECT
public:
    TNoticeLine(QLabel *text, QWidget *next, QWidget *previous, QObject *parent);

    TUrlOpener OpenUrl;
    // One asynchronous request of the notice page; the start is not held up,
    // and without an update host nothing is sent.
    void Request(const QString &updateBase);
    // The page has arrived: its text, one notice a line.
    void wb1DocumentComplete(const QString &pageText);
    void jvpnl1Click(); // next notice
    void jvpnl2Click(); // previous notice
    void lbl1Click();   // open the shown notice's link

    const TNoticeList &List() const { return m_list; }
    QString edt_addr; // the shown notice's link
    bool Loaded() const { return m_loaded; }

signals:
    void Completed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowRow();
    QLabel *lbl1;
    QWidget *jvpnl1, *jvpnl2;
    QNetworkAccessManager *m_net = nullptr;
    TNoticeList m_list;
    bool m_loaded = false;
};
