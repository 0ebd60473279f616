/*
 * Carries calls and signals between Qt-style objects and the module's plain interfaces. A session
 * takes its INetSession from the module once, at construction, and Start ties each transfer's
 * callbacks to the signals of a new reply. When the module gave nothing, the reply has no
 * transfer: its accessors answer with fixed failure values, and its own flag tells whether it has
 * finished.
 */
#include "NetReply.h"

#include <QTimer>

TNetReply::TNetReply(QObject *parent) : QObject(parent) {}

TNetReply::~TNetReply() = default;

void TNetReply::Finish()
{
    // For a reply without a transfer, both abort and the timer set in Start lead here; the flag
    // lets finished go out once.
    if (FFinished)
        return;
    FFinished = true;
    emit finished();
}

qint64 TNetReply::bytesAvailable() const
{
    return FTransfer ? FTransfer->BytesAvailable() : 0;
}

QByteArray TNetReply::read(qint64 most)
{
    return FTransfer ? FTransfer->Read(most) : QByteArray();
}

QByteArray TNetReply::readAll()
{
    return FTransfer ? FTransfer->ReadAll() : QByteArray();
}

void TNetReply::abort()
{
    // Without a transfer, finished is emitted inside this very call, so callers must have their
    // state ready before they abort.
    if (FTransfer)
        FTransfer->Abort();
    else
        Finish();
}

bool TNetReply::isFinished() const
{
    return FTransfer ? FTransfer->IsFinished() : FFinished;
}

int TNetReply::Status() const
{
    return FTransfer ? FTransfer->Status() : 0;
}

QByteArray TNetReply::ContentType() const
{
    return FTransfer ? FTransfer->ContentType() : QByteArray();
}

qint64 TNetReply::ContentLength() const
{
    return FTransfer ? FTransfer->ContentLength() : -1;
}

bool TNetReply::Failed() const
{
    return FTransfer ? FTransfer->Failed() : true;
}

QString TNetReply::errorString() const
{
    return FTransfer ? FTransfer->ErrorString() : FFailure;
}

TNetSession::TNetSession(QObject *parent, TNetModule &module) : QObject(parent)
{
    if (INetModule *net = module.Get())
        FSession = net->NewSession();
    else
        FFailure = module.Error();
}

TNetSession::~TNetSession() = default;

TNetReply *TNetSession::Start(const TNetRequest &request)
{
    auto *reply = new TNetReply(this);
    if (!FSession) {
        reply->FFailure = FFailure;
        // As an unreachable host answers: never before the caller listens.
        QTimer::singleShot(0, reply, &TNetReply::Finish);
        return reply;
    }
    TNetEvents events;
    // The callbacks hold a bare pointer to the reply. The reply owns the transfer, so destroying
    // it also stops the request that would call them.
    events.readyRead = [reply] { emit reply->readyRead(); };
    events.progress = [reply](qint64 received, qint64 total) { emit reply->downloadProgress(received, total); };
    events.finished = [reply] { emit reply->finished(); };
    reply->FTransfer = FSession->Start(request, events);
    return reply;
}
