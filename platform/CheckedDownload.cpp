/*
 * Runs a GET to its end inside a nested event loop, passing the body part by part to a sink, and
 * then judges the whole transfer at once. The file version hashes and writes each part to a
 * temporary file that replaces the target only after every check; the memory version appends to a
 * byte array and empties it on failure. Size cap, deadline and cancelling all work by aborting the
 * reply, whose finish ends the loop.
 */
#include "CheckedDownload.h"

#include "NetReply.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QSaveFile>
#include <QTimer>
#include <memory>

namespace {

constexpr int kTimeoutMs = 30000;

// Runs one GET, handing each arriving part to sink; false from sink aborts.
TCheckedDownload Fetch(const QUrl &url, qint64 maxBytes, const std::function<bool(const QByteArray &)> &sink,
                       const TDownloadProgress &progress, const std::function<bool()> &cancelled,
                       TNetSession *net, int deadlineMs)
{
    TCheckedDownload result;
    if (!url.isValid() || url.isEmpty()) {
        result.error = QStringLiteral("no host");
        return result;
    }
    // Must outlive the reply started from it, which is why the reply is deleted explicitly before
    // this goes out of scope on return.
    std::unique_ptr<TNetSession> own;
    if (!net) {
        own = std::make_unique<TNetSession>();
        net = own.get();
    }
    TNetRequest request;
    request.url = url;
    request.redirect = TNetRedirect::NoLessSafe;
    // The URL's cached copy never stands in for the file.
    request.alwaysNetwork = true;
    request.transferTimeoutMs = kTimeoutMs;
    TNetReply *reply = net->Start(request);
    qint64 received = 0;
    bool failed = false;
    QEventLoop loop;
    // The count is checked before the sink is called, so the part that crosses the cap is never
    // stored: with a cap of 100 and 90 received, a part of 20 bytes aborts the transfer.
    auto take = [&] {
        const QByteArray part = reply->readAll();
        received += part.size();
        if (received > maxBytes || !sink(part)) {
            failed = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &TNetReply::readyRead, &loop, take);
    QObject::connect(reply, &TNetReply::downloadProgress, &loop, [&](qint64 got, qint64 total) {
        // An announced size over the cap stops the transfer early. An unknown total is 0 or less
        // and passes, leaving the cap to the count in take.
        if (total > maxBytes) {
            failed = true;
            reply->abort();
            return;
        }
        if (progress)
            progress(got, total);
    });
    QObject::connect(reply, &TNetReply::finished, &loop, &QEventLoop::quit);
    // The stall timeout alone lets a host that sends a byte now and then
    // hold the transfer open forever.
    bool late = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        late = true;
        reply->abort();
    });
    // Started once and not restarted by arriving data, unlike a stall timeout.
    deadline.start(deadlineMs);
    QTimer poll;
    if (cancelled) {
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (cancelled()) {
                result.cancelled = true;
                reply->abort();
            }
        });
        // The caller is asked every 50 ms, so cancelling works even while no data arrives.
        poll.start(50);
    }
    // If the reply has already finished, its signal is past and the loop would wait for a quit
    // that no longer comes.
    if (!reply->isFinished())
        loop.exec();
    poll.stop();
    deadline.stop();
    // Picks up bytes that were still unread when the reply finished. After a failure or the
    // deadline the body is discarded anyway.
    if (!failed && !late && reply->bytesAvailable() > 0)
        take();
    result.status = reply->Status();
    // The deadline is tested first so that it keeps its own message whatever the reply reports
    // after the abort. A negative announced length means there is nothing to compare.
    const qint64 announced = reply->ContentLength();
    if (late)
        result.error = QStringLiteral("took too long");
    else if (reply->Failed())
        result.error = reply->errorString();
    else if (result.status != 200)
        result.error = QStringLiteral("HTTP %1").arg(result.status);
    else if (failed)
        result.error = QStringLiteral("too large");
    else if (announced >= 0 && announced != received)
        result.error = QStringLiteral("short body");
    // The flags are tested besides the error text because cancelling sets no text of its own.
    result.ok = result.error.isEmpty() && !failed && !late && !result.cancelled;
    delete reply;
    return result;
}

} // namespace

TCheckedDownload DownloadCheckedFile(const QUrl &url, const QString &file, const QByteArray &sha256, qint64 maxBytes,
                                     const TDownloadProgress &progress, const std::function<bool()> &cancelled,
                                     TNetSession *net, int deadlineMs)
{
    // QSaveFile writes to a temporary file and renames it on commit, so a partial download never
    // appears under the final name.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        TCheckedDownload r;
        r.error = out.errorString();
        return r;
    }
    out.setDirectWriteFallback(false);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    TCheckedDownload r = Fetch(
        url, maxBytes,
        [&](const QByteArray &part) {
            // Hashing the parts as they pass saves reading the file again. A short write returns
            // false, which makes Fetch abort.
            hash.addData(part);
            return out.write(part) == part.size();
        },
        progress, cancelled, net, deadlineMs);
    // The comparison is with the raw 32 digest bytes, so a digest in hex text would never match.
    if (r.ok && !sha256.isEmpty() && hash.result() != sha256) {
        r.ok = false;
        r.error = QStringLiteral("digest differs");
    }
    if (!r.ok) {
        out.cancelWriting();
        return r;
    }
    // Renaming can still fail after a good transfer; ok is then false although status stays 200.
    r.ok = out.commit();
    if (!r.ok)
        r.error = out.errorString();
    return r;
}

TCheckedDownload DownloadCheckedBytes(const QUrl &url, QByteArray &body, qint64 maxBytes, TNetSession *net,
                                      int deadlineMs)
{
    // The sink only appends, so earlier content would otherwise end up in front of the answer.
    body.clear();
    TCheckedDownload r = Fetch(
        url, maxBytes,
        [&](const QByteArray &part) {
            body += part;
            return true;
        },
        {}, {}, net, deadlineMs);
    if (!r.ok)
        body.clear();
    return r;
}
