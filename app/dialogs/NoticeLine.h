#pragma once
// The notice line under the page: one request for the notice page at start,
// the label showing one notice, the two arrows stepping through them and a
// click on the label opening the notice's link.
#include "ShellLinks.h"

#include <QObject>

#include <functional>
#include <vector>

class QLabel;

// The whole notice request, however steadily a host sends: the page is a few
// lines, so a host that has not sent it by then is not going to.
inline constexpr int kNoticeDeadlineMs = 20000;

class TNoticeLine : public QObject {
    Q_OBJECT
public:
    TNoticeLine(QLabel *text, QWidget *next, QWidget *previous, QObject *parent);

    TUrlOpener OpenUrl;
    // One asynchronous request of the notice page; the start is not held up,
    // and without an update host nothing is sent. A page not whole within
    // deadlineMs, or larger than its cap, is dropped and nothing of it shown.
    void Request(const QString &updateBase, int deadlineMs = kNoticeDeadlineMs);
    // The page has arrived: its text, one notice a line.
    void wb1DocumentComplete(const QString &pageText);
    void jvpnl1Click(); // next notice
    void jvpnl2Click(); // previous notice
    void lbl1Click();   // open the shown notice's link

    const TNoticeList &List() const { return m_list; }
    QString edt_addr; // the shown notice's link
    bool Loaded() const { return m_loaded; }
    // A request is open.
    bool Pending() const { return m_pending; }

signals:
    void Completed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowRow();
    void SendUnsent();
    QLabel *lbl1;
    QWidget *jvpnl1, *jvpnl2;
    TNoticeList m_list;
    bool m_loaded = false;
    bool m_pending = false;
    bool m_painted = false;
    // Requests waiting for the line's first paint.
    std::vector<std::function<void()>> m_unsent;
};
