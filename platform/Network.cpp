/*
 * Runs HTTP requests under limits of size, time and pace, and tests whether a host answers, both
 * through the network module. One heap object drives each request: arriving data is collected into
 * its result while two timers watch the deadline and the pace. A limit that is passed sets its
 * flag and aborts the reply, and the finished signal then leads to the one place where the answer
 * is judged and handed on. The blocking call is the asynchronous one with a local event loop
 * around it.
 */
#include "Network.h"

#include "NetReply.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace {

// One request under its limits, alive until its answer is handed on or its
// context goes.
class THttpExchange : public QObject {
public:
    THttpExchange(const THttpRequest &request, QObject *context, std::function<void(const HttpReply &)> done,
                  TNetSession *session)
        : QObject(context), FRequest(request), FDone(std::move(done)), FPaceWatch(request.rate)
    {
        // A session made here is a child of the exchange and goes with it, so its cookies serve
        // this one request.
        if (!session)
            session = new TNetSession(this);
        TNetRequest r;
        r.url = request.url;
        r.post = !request.body.isEmpty();
        r.body = request.body;
        r.contentType = request.contentType;
        r.alwaysNetwork = request.alwaysNetwork;
        r.transferTimeoutMs = request.timeoutMs;
        // Start makes the reply a child of the session. Once taken over, it goes with the exchange
        // or its context, which ends the request even when the session lives on.
        FReply = session->Start(r);
        // Ours, whoever's session it went through.
        FReply->setParent(this);
        // Read as it arrives, so that the reply never buffers more than the cap.
        connect(FReply, &TNetReply::readyRead, this, [this] {
            if (FResult.tooLarge)
                return;
            // Never ask for more than has arrived: read() sizes its buffer by the request.
            const qint64 room = std::max<qint64>(0, FRequest.maxBytes - FResult.body.size()) + 1;
            // The one byte added to the room shows an overflow without fetching the rest: with a
            // cap of 10 and 8 bytes held, room is 3, and a full read makes 11, which is over the
            // cap.
            const QByteArray chunk = FReply->read(std::min(FReply->bytesAvailable(), room));
            if (FResult.body.size() + chunk.size() > FRequest.maxBytes) {
                FResult.tooLarge = true;
                FResult.body.clear();
                FReply->abort();
                return;
            }
            FResult.body += chunk;
        });
        connect(FReply, &TNetReply::finished, this, &THttpExchange::Finished);
        FDeadline.setSingleShot(true);
        connect(&FDeadline, &QTimer::timeout, this, [this] {
            // The flag comes before the abort, because abort can emit finished inside the call and
            // Finished must then find the reason.
            FResult.timedOut = true;
            FReply->abort();
        });
        // A deadline of zero or less becomes 1 ms, so there is no value that switches it off.
        FDeadline.start(std::max(1, request.deadlineMs));
        FClock.start();
        connect(&FPace, &QTimer::timeout, this, [this] {
            // Bytes that wait unread in the reply count as received, so the host is not blamed for
            // data not yet collected here.
            if (!FResult.tooLarge
                && FPaceWatch.TooSlow(FResult.body.size() + FReply->bytesAvailable(), FClock.elapsed())) {
                FResult.tooSlow = true;
                FReply->abort();
            }
        });
        FPace.start(kTransferPaceCheckMs);
    }

private:
    void Finished()
    {
        // FDone is empty once the answer has been handed on, so another finished signal before the
        // deferred deletion does nothing.
        if (!FDone)
            return;
        FDeadline.stop();
        FPace.stop();
        HttpReply &result = FResult;
        // Data may still be buffered when the reply finishes, so the cap is checked once more on
        // this last part.
        if (!result.tooLarge && !result.timedOut && !result.tooSlow) {
            const QByteArray rest = FReply->readAll();
            if (result.body.size() + rest.size() > FRequest.maxBytes)
                result.tooLarge = true;
            else
                result.body += rest;
        }
        result.status = FReply->Status();
        result.contentType = FReply->ContentType();
        // Any HTTP status counts as a completed exchange: a 404 gives networkOk true, and callers
        // must look at status as well.
        result.networkOk = result.status != 0;
        if (FReply->Failed())
            result.error = FReply->errorString();
        if (result.tooLarge || result.timedOut || result.tooSlow) {
            // A cut answer is no answer: nothing of it may be taken for the whole.
            result.networkOk = false;
            result.body.clear();
            result.error = result.tooLarge ? QStringLiteral("the answer is larger than %1 bytes").arg(FRequest.maxBytes)
                           : result.tooSlow
                               ? QStringLiteral("the answer came slower than %1 bytes a second")
                                     .arg(FRequest.rate.minBytesPerSecond)
                               : QStringLiteral("no complete answer within %1 ms").arg(FRequest.deadlineMs);
        }
        // A moved-from function has no defined content, so FDone is cleared by hand for the test
        // at the top. Deletion is deferred because this runs inside a signal of the reply, which
        // is a child of this object.
        const std::function<void(const HttpReply &)> done = std::move(FDone);
        FDone = nullptr;
        deleteLater();
        done(result);
    }

    THttpRequest FRequest;
    std::function<void(const HttpReply &)> FDone;
    TNetReply *FReply = nullptr;
    HttpReply FResult;
    QTimer FDeadline, FPace;
    QElapsedTimer FClock;
    TransferPace FPaceWatch;
};

} // namespace

bool IsHostReachable(const QString &host, int port, int timeoutMs)
{
    // A blank host is turned down before the module is asked for, so it does not cause the library
    // to be loaded.
    if (host.trimmed().isEmpty())
        return false;
    INetModule *net = NetModule().Get();
    return net && net->IsHostReachable(host.trimmed(), port, timeoutMs);
}

void HttpRequestAsync(const THttpRequest &request, QObject *context, std::function<void(const HttpReply &)> done,
                      TNetSession *session)
{
    // Nobody keeps this pointer: the exchange belongs to context and deletes itself after it has
    // answered.
    new THttpExchange(request, context, std::move(done), session);
}

HttpReply HttpRequest(const QUrl &url, const QByteArray &body, const QByteArray &contentType, int timeoutMs,
                      qint64 maxBytes, int deadlineMs, const TransferRate &rate, TNetSession *session)
{
    THttpRequest request;
    request.url = url;
    request.body = body;
    request.contentType = contentType;
    request.timeoutMs = timeoutMs;
    request.maxBytes = maxBytes;
    request.deadlineMs = deadlineMs;
    request.rate = rate;
    HttpReply result;
    bool done = false;
    QEventLoop loop;
    // Declared after result, done and loop, so it is destroyed before them and takes along the
    // exchange whose callback refers to them.
    QObject context;
    HttpRequestAsync(
        request, &context,
        [&](const HttpReply &reply) {
            result = reply;
            done = true;
            loop.quit();
        },
        session);
    // A quit before exec has no effect, so if the answer were already here, entering the loop
    // would wait without end.
    if (!done)
        loop.exec();
    return result;
}
