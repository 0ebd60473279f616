#include "UntrustedWait.h"

#include "UntrustedHelper.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

thread_local std::unique_ptr<TUntrustedWaiter> t_waiter;
thread_local TUntrustedWaiter *t_scoped = nullptr;

// The piece of work in progress on this thread.
struct BatchState {
    int depth = 0;
    bool cancelled = false;
    TUntrustedWaiter *waiter = nullptr; // told of the piece's start and end
};
thread_local BatchState t_batch;

// Most helper runs end within a few tens of milliseconds: a window for them
// would only flicker.
constexpr qint64 kShowAfterMs = 400;

bool AnyWidgetPainting()
{
    return WidgetBeingPainted() != nullptr;
}

class TWindowWaiter : public TUntrustedWaiter {
public:
    void Begin() override
    {
        if (m_depth++ > 0)
            return;
        m_cancelled = false;
        m_pumping = !AnyWidgetPainting();
        if (m_batch == 0 || !m_since.isValid())
            m_since.start();
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }

    void End() override
    {
        if (--m_depth > 0)
            return;
        if (m_batch == 0)
            CloseWindow();
        QApplication::restoreOverrideCursor();
    }

    void BeginBatch() override
    {
        if (m_batch++ == 0)
            m_since.invalidate();
    }

    void EndBatch() override
    {
        if (--m_batch > 0)
            return;
        m_since.invalidate();
        if (m_depth == 0)
            CloseWindow();
    }

    bool Continue() override
    {
        // A run inside another, or one started from a paint, only waits:
        // events handled there would reach code in the middle of its work.
        if (m_depth != 1 || !m_pumping)
            return !m_cancelled;
        if (!m_window && m_since.elapsed() >= kShowAfterMs)
            ShowWindow();
        QApplication::processEvents(m_window ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        return !m_cancelled;
    }

    bool ContinueWork() override
    {
        // A step of the work waits as a short run of its own: the window
        // shows once the piece has taken its moment, and 취소 pressed in it
        // now is the work's.
        if (m_depth > 0)
            return !m_cancelled;
        Begin();
        const bool go = Continue();
        End();
        return go;
    }

private:
    void CloseWindow()
    {
        if (m_window) {
            m_window->hide();
            m_window->deleteLater();
        }
        m_window = nullptr;
    }

    void ShowWindow()
    {
        m_window = new QDialog(QApplication::activeWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        m_window->setObjectName(QStringLiteral("frmUntrustedWait"));
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        m_window->setWindowTitle(QStringLiteral("처리중..."));
        m_window->setWindowModality(Qt::ApplicationModal);
        auto *layout = new QVBoxLayout(m_window);
        auto *bar = new QProgressBar(m_window);
        bar->setObjectName(QStringLiteral("pbWait"));
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        layout->addWidget(bar);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        auto *cancel = new QPushButton(QStringLiteral("취소"), m_window);
        cancel->setObjectName(QStringLiteral("btnCancel"));
        buttons->addWidget(cancel);
        layout->addLayout(buttons);
        m_window->setFixedSize(320, m_window->sizeHint().height());
        QObject::connect(cancel, &QPushButton::clicked, m_window, [this] { m_cancelled = true; });
        // Closing the window asks the same.
        QObject::connect(m_window, &QDialog::rejected, m_window, [this] { m_cancelled = true; });
        m_window->show();
    }

    int m_depth = 0;
    int m_batch = 0;
    bool m_cancelled = false;
    bool m_pumping = false;
    QElapsedTimer m_since;
    QPointer<QDialog> m_window;
};

} // namespace

QWidget *WidgetBeingPainted()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    const QWidgetList widgets = QApplication::allWidgets();
    // A widget's painter draws into its window's backing store: the widget
    // tells that it is in its paint event.
    for (QWidget *w : widgets)
        if (w->testAttribute(Qt::WA_WState_InPaintEvent) || w->paintingActive())
            return w;
    return nullptr;
}

TUntrustedBatch::TUntrustedBatch(bool stopped)
{
    if (t_batch.depth++ > 0) {
        t_batch.cancelled = t_batch.cancelled || stopped;
        return;
    }
    t_batch.cancelled = stopped;
    t_batch.waiter = UntrustedWaiter();
    if (t_batch.waiter)
        t_batch.waiter->BeginBatch();
}

TUntrustedBatch::~TUntrustedBatch()
{
    if (--t_batch.depth > 0)
        return;
    // The helpers kept for the piece end with it, before its wait window.
    EndUntrustedSessions();
    if (t_batch.waiter)
        t_batch.waiter->EndBatch();
    t_batch.waiter = nullptr;
}

bool TUntrustedBatch::Cancelled() const
{
    return t_batch.cancelled;
}

bool TUntrustedBatch::Active()
{
    return t_batch.depth > 0;
}

bool TUntrustedBatch::Refused()
{
    return t_batch.depth > 0 && t_batch.cancelled;
}

void TUntrustedBatch::RunCancelled()
{
    if (t_batch.depth > 0)
        t_batch.cancelled = true;
}

void SetUntrustedWaiter(std::unique_ptr<TUntrustedWaiter> waiter)
{
    // A piece of work in progress no longer tells a waiter that goes.
    if (t_batch.waiter && t_batch.waiter == t_waiter.get())
        t_batch.waiter = nullptr;
    t_waiter = std::move(waiter);
}

TUntrustedWaiter *UntrustedWaiter()
{
    return t_scoped ? t_scoped : t_waiter.get();
}

TUntrustedWaitScope::TUntrustedWaitScope(TUntrustedWaiter &waiter) : m_previous(t_scoped)
{
    t_scoped = &waiter;
}

TUntrustedWaitScope::~TUntrustedWaitScope()
{
    t_scoped = m_previous;
}

std::unique_ptr<TUntrustedWaiter> MakeWindowUntrustedWaiter()
{
    return std::make_unique<TWindowWaiter>();
}
