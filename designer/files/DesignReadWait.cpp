#include "DesignReadWait.h"

#include "DgnPrimitives.h"
#include "UntrustedWait.h"

namespace {

thread_local TDesignReadWait *t_read = nullptr;
thread_local int t_records = 0;
thread_local bool t_stopped = false;

void Ask()
{
    TUntrustedWaiter *waiter = UntrustedWaiter();
    // Once stopped, every later step of the read stops too, so a reader that
    // swallows one stop cannot go on reading.
    if (t_stopped || (waiter && !waiter->ContinueWork())) {
        t_stopped = true;
        throw DesignFileError(DesignReadCancelledText(), 0);
    }
}

} // namespace

TDesignReadWait::TDesignReadWait() : FOuter(t_read)
{
    if (!FOuter) {
        t_records = 0;
        t_stopped = false;
    }
    t_read = this;
}

TDesignReadWait::~TDesignReadWait()
{
    t_read = FOuter;
    if (!FOuter)
        t_stopped = false;
}

void TDesignReadWait::Record()
{
    if (t_read && ++t_records % kRecordsPerAsk == 0)
        Ask();
}

void TDesignReadWait::Part()
{
    if (t_read)
        Ask();
}

QString DesignReadCancelledText()
{
    return QStringLiteral("디자인 파일 읽기를 취소했습니다.");
}

bool DesignReadCancelled(const QString &cause)
{
    return cause.contains(DesignReadCancelledText());
}
