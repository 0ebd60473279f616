// The one place the program talks to Qt's network library.
#include "NetModule.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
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
    // A host written as a literal address needs no lookup and is returned as it is.
    if (direct.setAddress(host))
        return direct;
    QEventLoop loop;
    QHostAddress found;
    bool done = false;
    // The lambda writes to locals of this function. Tying it to loop as context means it runs on
    // this thread and cannot be called once loop is gone.
    const int id = QHostInfo::lookupHost(host, &loop, [&](const QHostInfo &info) {
        for (const QHostAddress &a : info.addresses())
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                // The first IPv4 address wins. A name with none leaves found null, which the
                // caller takes as not reachable.
                found = a;
                break;
            }
        done = true;
        loop.quit();
    });
    QTimer::singleShot(std::max<qint64>(0, deadline.remainingTime()), &loop, &QEventLoop::quit);
    // A quit given before exec starts would be lost, so the loop is entered only while no answer
    // is in.
    if (!done)
        loop.exec();
    if (!done)
        QHostInfo::abortHostLookup(id);
    return found;
}

// 1 reply, 0 no reply, -1 the system does not allow unprivileged ICMP.
int IcmpEcho(const QHostAddress &address, QDeadlineTimer deadline)
{
    // A datagram ICMP socket needs no raw-socket privilege. On Linux the kernel fills in the
    // identifier and the checksum, which is why the header below sets its type alone.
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
        // Packets that are no echo reply do not end the wait. The time left is taken anew each
        // round: with 300 ms left and a stray packet after 100, the next poll waits 200.
        for (;;) {
            const qint64 left = deadline.remainingTime();
            if (left <= 0)
                break;
            pollfd p{fd, POLLIN, 0};
            // A timeout (0) and a poll error (negative) both end as no reply.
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

// Owns one reply for its caller. The reply is also its manager's child, so the QPointer turns null
// when the manager is destroyed first; from then on the getters answer as a finished, failed and
// empty transfer.
class TQtTransfer final : public INetTransfer {
public:
    TQtTransfer(QNetworkReply *reply, const TNetEvents &events) : FReply(reply)
    {
        // Handlers left empty are not connected. The reply is the context object as well, so a
        // connection ends with it.
        if (events.readyRead)
            QObject::connect(reply, &QNetworkReply::readyRead, reply, events.readyRead);
        if (events.progress)
            QObject::connect(reply, &QNetworkReply::downloadProgress, reply, events.progress);
        if (events.finished)
            QObject::connect(reply, &QNetworkReply::finished, reply, events.finished);
    }
    ~TQtTransfer() override
    {
        if (!FReply)
            return; // its manager went first
        // Before the abort, because abort emits finished and a handler would then run while its
        // transfer is being destroyed.
        QObject::disconnect(FReply, nullptr, nullptr, nullptr);
        FReply->abort();
        // Not at once: the owner may let go of it from within one of its signals.
        FReply->deleteLater();
    }

    qint64 BytesAvailable() const override { return FReply ? FReply->bytesAvailable() : 0; }
    QByteArray Read(qint64 most) override { return FReply ? FReply->read(most) : QByteArray(); }
    QByteArray ReadAll() override { return FReply ? FReply->readAll() : QByteArray(); }
    void Abort() override
    {
        if (FReply)
            FReply->abort();
    }
    bool IsFinished() const override { return !FReply || FReply->isFinished(); }
    int Status() const override
    {
        // Until the response's headers are in, the attribute is invalid and reads as 0.
        return FReply ? FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    }
    QByteArray ContentType() const override
    {
        return FReply ? FReply->header(QNetworkRequest::ContentTypeHeader).toByteArray() : QByteArray();
    }
    qint64 ContentLength() const override
    {
        const QVariant announced = FReply ? FReply->header(QNetworkRequest::ContentLengthHeader) : QVariant();
        // -1 tells an unannounced length from an announced length of 0.
        return announced.isValid() ? announced.toLongLong() : -1;
    }
    bool Failed() const override { return !FReply || FReply->error() != QNetworkReply::NoError; }
    QString ErrorString() const override
    {
        return FReply ? FReply->errorString() : QStringLiteral("the request was closed");
    }

private:
    QPointer<QNetworkReply> FReply;
};

// One manager serves the session's requests. Destroying the session destroys its replies, which
// the transfers still held notice through their QPointer.
class TQtSession final : public INetSession {
public:
    std::unique_ptr<INetTransfer> Start(const TNetRequest &r, const TNetEvents &events) override
    {
        QNetworkRequest request(r.url);
        // Fields left empty set no header, so Qt's own behaviour stands for them.
        if (!r.contentType.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, r.contentType);
        if (!r.userAgent.isEmpty())
            request.setHeader(QNetworkRequest::UserAgentHeader, r.userAgent);
        if (!r.accept.isEmpty())
            request.setRawHeader("Accept", r.accept);
        // Default sets no attribute and leaves the policy to Qt; Manual hands the redirect
        // response itself to the caller.
        switch (r.redirect) {
        case TNetRedirect::Default:
            break;
        case TNetRedirect::NoLessSafe:
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
            break;
        case TNetRedirect::Manual:
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
            break;
        }
        if (r.alwaysNetwork)
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        if (r.transferTimeoutMs > 0)
            request.setTransferTimeout(r.transferTimeoutMs);
        // The body is used for a post alone; a get ignores it.
        QNetworkReply *reply = r.post ? FManager.post(request, r.body) : FManager.get(request);
        return std::make_unique<TQtTransfer>(reply, events);
    }

private:
    QNetworkAccessManager FManager;
};

class TQtModule final : public INetModule {
public:
    std::unique_ptr<INetSession> NewSession() override { return std::make_unique<TQtSession>(); }

    bool IsHostReachable(const QString &host, int port, int timeoutMs) override
    {
        // One deadline covers lookup, echo and connection: of 3000 ms, a lookup that takes 1000
        // leaves 2000 for the rest.
        const QDeadlineTimer deadline(timeoutMs);
        const QHostAddress address = Resolve(host, deadline);
        if (address.isNull() || deadline.hasExpired())
            return false;
        // Port 0 asks for a ping. Its answer, yes or no, is final; a TCP connection to port 80 is
        // tried only where the ICMP socket could not be opened (-1).
        if (port == 0) {
            const int echo = IcmpEcho(address, deadline);
            if (echo >= 0)
                return echo == 1;
        }
        QTcpSocket socket;
        socket.connectToHost(address, static_cast<quint16>(port == 0 ? 80 : port));
        // At least 1 ms, since Qt reads a timeout of -1 as waiting without end.
        const bool connected
            = socket.waitForConnected(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        socket.abort();
        return connected;
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) INetModule *PlakatoNetModule(int interfaceVersion)
{
    // Built at the first call and kept by this function: the caller gets a plain pointer and must
    // not delete it.
    static TQtModule module;
    // A caller built for another interface version gets null rather than an object whose methods
    // it would call wrongly.
    return interfaceVersion == kNetInterfaceVersion ? &module : nullptr;
}
