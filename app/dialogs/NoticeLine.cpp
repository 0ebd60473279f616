#include "NoticeLine.h"

#include "Network.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace {
// The notice page is a few lines; anything far larger is not it.
constexpr qint64 kMaxPageBytes = 256 * 1024;
// The longest a shown line waits for its first paint before sending.
constexpr int kLatestSendMs = 1000;
} // namespace

TNoticeLine::TNoticeLine(QLabel *text, QWidget *next, QWidget *previous, QObject *parent)
    : QObject(parent), lbl1(text), jvpnl1(next), jvpnl2(previous)
{
    OpenUrl = OpenWithDesktop;
    for (QWidget *w : {static_cast<QWidget *>(lbl1), jvpnl1, jvpnl2}) {
        w->setCursor(Qt::PointingHandCursor);
        w->installEventFilter(this);
    }
}

void TNoticeLine::Request(const QString &updateBase, int deadlineMs)
{
    if (updateBase.isEmpty())
        return;
    const QUrl url(updateBase + QStringLiteral("/update/Plakato8/Notice/notice.html"));
    if (!url.isValid())
        return;
    THttpRequest request;
    request.url = url;
    request.alwaysNetwork = true;
    request.timeoutMs = 15000;
    request.maxBytes = kMaxPageBytes;
    // A host that sends a byte now and then never trips the stall timeout;
    // the whole request ends here, and an aborted page is no page.
    request.deadlineMs = deadlineMs;
    // Only the deadline bounds the page: no pace is asked of it.
    request.rate.minBytesPerSecond = 0;
    m_pending = true;
    m_unsent.push_back([this, request] {
        HttpRequestAsync(request, this, [this](const HttpReply &reply) {
            m_pending = false;
            if (reply.networkOk && reply.status == 200 && reply.error.isEmpty())
                wb1DocumentComplete(NoticePageText(reply.body));
        });
    });
    // The first request opens the network library, which the window's first
    // showing need not wait for: a line on screen sends once it has been
    // painted (or a while later, should no paint come).
    QTimer::singleShot(0, this, [this] {
        if (lbl1->isVisible() && !m_painted)
            QTimer::singleShot(kLatestSendMs, this, &TNoticeLine::SendUnsent);
        else
            SendUnsent();
    });
}

void TNoticeLine::SendUnsent()
{
    std::vector<std::function<void()>> unsent;
    unsent.swap(m_unsent);
    for (const auto &send : unsent)
        send();
}

void TNoticeLine::wb1DocumentComplete(const QString &pageText)
{
    m_list = ParseNotices(pageText);
    m_loaded = true;
    ShowRow();
    emit Completed();
}

void TNoticeLine::ShowRow()
{
    const TNoticeRow &row = m_list.Shown();
    lbl1->setText(row.text);
    lbl1->setToolTip(row.link);
    edt_addr = row.link;
}

void TNoticeLine::jvpnl1Click()
{
    // Without notices there is nothing to step through.
    if (m_list.Empty())
        return;
    m_list.Next();
    ShowRow();
}

void TNoticeLine::jvpnl2Click()
{
    if (m_list.Empty())
        return;
    m_list.Previous();
    ShowRow();
}

void TNoticeLine::lbl1Click()
{
    // The link comes from the server: only web pages are opened.
    if (!edt_addr.isEmpty())
        OpenShellUrl(OpenUrl, QUrl(edt_addr));
}

bool TNoticeLine::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lbl1 && event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        if (!m_unsent.empty())
            QTimer::singleShot(0, this, &TNoticeLine::SendUnsent);
    }
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == jvpnl1)
            jvpnl1Click();
        else if (watched == jvpnl2)
            jvpnl2Click();
        else if (watched == lbl1)
            lbl1Click();
        else
            return QObject::eventFilter(watched, event);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
