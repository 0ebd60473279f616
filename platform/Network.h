#pragma once
// Reachability test and a blocking HTTP client that keeps the window live.
#include <QByteArray>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <deque>
#include <functional>

// ICMP echo (unprivileged socket) when port is 0 and the system allows it,
// otherwise a TCP connection to host:port (80 when port is 0). The whole test,
// name lookup included, ends within timeoutMs.
bool IsHostReachable(const QString &host, int port, int timeoutMs);

struct HttpReply {
    bool networkOk = false;   // the exchange completed at the transport level
    int status = 0;           // HTTP status code
    QByteArray contentType;
    QByteArray body;
    QString error;
    bool tooLarge = false;    // the body passed its cap; body is empty
    bool timedOut = false;    // the whole exchange passed its deadline; body is empty
    bool tooSlow = false;     // the body fell behind the least rate; body is empty
};

// What a request is allowed: a page or a form answer is small, and no host
// may hold the caller longer than the deadline however slowly it sends.
inline constexpr qint64 kHttpDefaultMaxBytes = 1024 * 1024;
inline constexpr int kHttpDefaultDeadlineMs = 120000;

// The least a transfer must keep up on average: after a first stretch of
// grace (time to answer at all), the bytes received must keep pace with
// minBytesPerSecond over the time since. A host that sends a byte a second is
// dropped soon after the grace, long before any deadline.
struct TransferRate {
    qint64 minBytesPerSecond = 1024;
    int graceMs = 30000;

};

// Holds a transfer to its rate over the last graceMs, a sliding window: bytes
// sent at once early on do not pay for a drip after them. In the first window
// the time before graceMs is free, as before any pace is asked.
class TransferPace {
public:
    explicit TransferPace(const TransferRate &rate) : FRate(rate) { FSamples.push_back({0, 0}); }

    // bytes received so far at elapsedMs (called every kTransferPaceCheckMs);
    // true when the window that ends now fell behind the pace.
    bool TooSlow(qint64 bytes, qint64 elapsedMs)
    {
        FSamples.push_back({elapsedMs, bytes});
        if (elapsedMs <= FRate.graceMs)
            return false;
        // The newest sample at or before the window's start begins it.
        const qint64 start = elapsedMs - FRate.graceMs;
        while (FSamples.size() > 1 && FSamples[1].first <= start)
            FSamples.pop_front();
        const auto [since, before] = FSamples.front();
        const qint64 paced = elapsedMs - std::max<qint64>(since, FRate.graceMs);
        return (bytes - before) * 1000 < FRate.minBytesPerSecond * paced;
    }

private:
    TransferRate FRate;
    std::deque<std::pair<qint64, qint64>> FSamples; // (elapsed ms, bytes)
};
// How often a transfer is held against its rate.
inline constexpr int kTransferPaceCheckMs = 250;

class QObject;
class TNetSession;

// One request and what it is allowed.
struct THttpRequest {
    QUrl url;
    QByteArray body; // empty: a GET, else a POST
    QByteArray contentType;
    int timeoutMs = 30000; // longest pause between bytes
    qint64 maxBytes = kHttpDefaultMaxBytes;
    int deadlineMs = kHttpDefaultDeadlineMs;
    TransferRate rate;
    // The cached copy of the URL never stands in for the answer.
    bool alwaysNetwork = false;
};

// Sends the request and returns at once; done is called once, on a later turn
// of the event loop, with the answer under the same checks as HttpRequest's
// (a failure included) — unless context is destroyed first, which ends the
// request. The request goes through session when given (its cookies).
void HttpRequestAsync(const THttpRequest &request, QObject *context, std::function<void(const HttpReply &)> done,
                      TNetSession *session = nullptr);

// Sends one request and waits for it with a local event loop (the interface
// keeps repainting). An empty body makes a GET, otherwise a POST. The request
// fails (networkOk false, no body) when no byte arrives for timeoutMs, when
// the body grows past maxBytes, when the body falls behind rate, or when the
// whole exchange takes longer than deadlineMs.
HttpReply HttpRequest(const QUrl &url, const QByteArray &body = {}, const QByteArray &contentType = {},
                      int timeoutMs = 30000, qint64 maxBytes = kHttpDefaultMaxBytes,
                      int deadlineMs = kHttpDefaultDeadlineMs, const TransferRate &rate = {},
                      TNetSession *session = nullptr);
