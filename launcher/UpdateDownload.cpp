/*
 * Streams a network reply into a QSaveFile while a local event loop keeps the caller waiting.
 * Lambdas on the reply and two timers share the byte count and four failure flags on the stack;
 * whichever check fails first sets its flag and aborts the reply. Once the loop ends, the flags
 * and the HTTP status decide between committing the file and discarding it.
 */
#include "UpdateDownload.h"

#include "NetReply.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSaveFile>
#include <QTimer>

DownloadResult DownloadToFile(const QUrl &url, const QString &fileName, TMyStatus *status, int stallTimeoutMs,
                              qint64 maxBytes, int deadlineMs, const TransferRate &rate)
{
    DownloadResult result;
    if (!url.isValid() || url.host().isEmpty()) {
        result.error = QStringLiteral("no host");
        return result;
    }
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly)) {
        result.error = out.errorString();
        return result;
    }
    TNetSession manager;
    TNetRequest request;
    request.url = url;
    request.transferTimeoutMs = stallTimeoutMs;
    request.alwaysNetwork = true;
    TNetReply *reply = manager.Start(request);
    const QString text = url.toString();
    if (status)
        status->OnProgress(TMyStatus::BeginDownloadData, text, 0, 0);
    bool writeFailed = false;
    bool tooLarge = false;
    bool timedOut = false;
    QObject::connect(reply, &TNetReply::readyRead, reply, [&] {
        const QByteArray chunk = reply->readAll();
        // Checked before writing, so the file never outgrows the limit: with maxBytes 100 and 90
        // written, a chunk of 10 is taken and one of 11 aborts.
        if (result.bytes + chunk.size() > maxBytes) {
            tooLarge = true;
            reply->abort();
            return;
        }
        if (out.write(chunk) != chunk.size()) {
            writeFailed = true;
            reply->abort();
            return;
        }
        result.bytes += chunk.size();
    });
    QObject::connect(reply, &TNetReply::downloadProgress, reply, [&](qint64 received, qint64 total) {
        // A negative total means the length is unknown; the listener gets 0 instead.
        if (status)
            status->OnProgress(TMyStatus::DownloadingData, text, received, total < 0 ? 0 : total);
    });
    QEventLoop loop;
    QObject::connect(reply, &TNetReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    // A deadline of zero or less becomes 1 ms, so it ends the transfer almost at once and does not
    // mean "no limit".
    deadline.start(std::max(1, deadlineMs));
    bool tooSlow = false;
    QElapsedTimer clock;
    clock.start();
    TransferPace paceWatch(rate);
    QTimer pace;
    QObject::connect(&pace, &QTimer::timeout, reply, [&] {
        // Bytes received but still unread count towards the pace, and a transfer already stopped
        // for another reason keeps that reason.
        if (!writeFailed && !tooLarge && !timedOut
            && paceWatch.TooSlow(result.bytes + reply->bytesAvailable(), clock.elapsed())) {
            tooSlow = true;
            reply->abort();
        }
    });
    pace.start(kTransferPaceCheckMs);
    // A reply that has already finished would not emit the signal again, and the loop would then
    // never quit.
    if (!reply->isFinished())
        loop.exec();
    deadline.stop();
    pace.stop();
    // Bytes may still be buffered when the reply finishes; they pass the same size and write
    // checks. After an abort they are dropped.
    const QByteArray rest = writeFailed || tooLarge || timedOut || tooSlow ? QByteArray() : reply->readAll();
    if (!rest.isEmpty()) {
        if (result.bytes + rest.size() > maxBytes)
            tooLarge = true;
        else if (out.write(rest) != rest.size())
            writeFailed = true;
        else
            result.bytes += rest.size();
    }
    result.status = reply->Status();
    if (reply->Failed())
        result.error = reply->errorString();
    const bool received = !reply->Failed() && result.status == 200;
    reply->deleteLater();
    // An abort leaves its own text in result.error, so the real cause replaces it here; the last
    // flag set wins.
    if (tooLarge)
        result.error = QStringLiteral("too large");
    if (timedOut)
        result.error = QStringLiteral("deadline passed");
    if (tooSlow)
        result.error = QStringLiteral("slower than %1 bytes a second").arg(rate.minBytesPerSecond);
    if (writeFailed)
        result.error = out.errorString();
    if (!received || writeFailed || tooLarge || timedOut || tooSlow) {
        out.cancelWriting();
        return result;
    }
    if (!out.commit()) {
        result.error = out.errorString();
        return result;
    }
    if (status)
        status->OnProgress(TMyStatus::EndDownloadData, text, result.bytes, result.bytes);
    result.ok = true;
    return result;
}
