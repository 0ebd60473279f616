#include "Network.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Resolves with a deadline: a slow resolver must not stretch the test.
QHostAddress Resolve(const QString &host, QDeadlineTimer deadline)
{
    QHostAddress direct;
    if (direct.setAddress(host))
        return direct;
    QEventLoop loop;
    QHostAddress found;
    bool done = false;
    const int id = QHostInfo::lookupHost(host, &loop, [&](const QHostInfo &info) {
        for (const QHostAddress &a : info.addresses())
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                found = a;
                break;
            }
        done = true;
        loop.quit();
    });
    QTimer::singleShot(std::max<qint64>(0, deadline.remainingTime()), &loop, &QEventLoop::quit);
    if (!done)
        loop.exec();
    if (!done)
        QHostInfo::abortHostLookup(id);
    return found;
}

// 1 reply, 0 no reply, -1 the system does not allow unprivileged ICMP.
int IcmpEcho(const QHostAddress &address, QDeadlineTimer deadline)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (fd < 0)
        return -1;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(address.toIPv4Address());
    // 8-byte header and 16 bytes of zeros: a 24-byte packet.
    unsigned char packet[24] = {};
    packet[0] = ICMP_ECHO;
    int result = 0;
    if (::sendto(fd, packet, sizeof packet, 0, reinterpret_cast<sockaddr *>(&to), sizeof to) == sizeof packet) {
        for (;;) {
            const qint64 left = deadline.remainingTime();
            if (left <= 0)
                break;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0)
                break;
            unsigned char reply[1500];
            const ssize_t n = ::recv(fd, reply, sizeof reply, 0);
            if (n >= 8 && reply[0] == ICMP_ECHOREPLY) {
                result = 1;
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

} // namespace

bool IsHostReachable(const QString &host, int port, int timeoutMs)
{
    if (host.trimmed().isEmpty())
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    const QHostAddress address = Resolve(host.trimmed(), deadline);
    if (address.isNull() || deadline.hasExpired())
        return false;
    if (port == 0) {
        const int echo = IcmpEcho(address, deadline);
        if (echo >= 0)
            return echo == 1;
    }
    QTcpSocket socket;
    socket.connectToHost(address, static_cast<quint16>(port == 0 ? 80 : port));
    const bool connected = socket.waitForConnected(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    socket.abort();
    return connected;
}

HttpReply HttpRequest(const QUrl &url, const QByteArray &body, const QByteArray &contentType, int timeoutMs,
                      qint64 maxBytes, int deadlineMs, const TransferRate &rate)
{
    HttpReply result;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    QNetworkReply *reply = body.isEmpty() ? manager.get(request) : manager.post(request, body);
    // Read as it arrives, so that the reply never buffers more than the cap.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        if (result.tooLarge)
            return;
        // Never ask for more than has arrived: read() sizes its buffer by the request.
        const qint64 room = std::max<qint64>(0, maxBytes - result.body.size()) + 1;
        const QByteArray chunk = reply->read(std::min(reply->bytesAvailable(), room));
        if (result.body.size() + chunk.size() > maxBytes) {
            result.tooLarge = true;
            result.body.clear();
            reply->abort();
            return;
        }
        result.body += chunk;
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        result.timedOut = true;
        reply->abort();
    });
    deadline.start(std::max(1, deadlineMs));
    QElapsedTimer clock;
    clock.start();
    QTimer pace;
    QObject::connect(&pace, &QTimer::timeout, reply, [&] {
        if (!result.tooLarge && rate.TooSlow(result.body.size() + reply->bytesAvailable(), clock.elapsed())) {
            result.tooSlow = true;
            reply->abort();
        }
    });
    pace.start(kTransferPaceCheckMs);
    if (!reply->isFinished())
        loop.exec();
    deadline.stop();
    pace.stop();
    if (!result.tooLarge && !result.timedOut && !result.tooSlow) {
        const QByteArray rest = reply->readAll();
        if (result.body.size() + rest.size() > maxBytes)
            result.tooLarge = true;
        else
            result.body += rest;
    }
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    result.networkOk = result.status != 0;
    if (reply->error() != QNetworkReply::NoError)
        result.error = reply->errorString();
    if (result.tooLarge || result.timedOut || result.tooSlow) {
        // A cut answer is no answer: nothing of it may be taken for the whole.
        result.networkOk = false;
        result.body.clear();
        result.error = result.tooLarge  ? QStringLiteral("the answer is larger than %1 bytes").arg(maxBytes)
                       : result.tooSlow ? QStringLiteral("the answer came slower than %1 bytes a second")
                                              .arg(rate.minBytesPerSecond)
                                        : QStringLiteral("no complete answer within %1 ms").arg(deadlineMs);
    }
    reply->deleteLater();
    return result;
}
