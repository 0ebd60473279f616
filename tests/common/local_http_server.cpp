#include "local_http_server.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

namespace testsupport {

namespace {

QByteArray ReasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

LocalHttpServer::LocalHttpServer()
{
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { OnConnection(); });
    m_server.listen(QHostAddress::LocalHost, 0);
}

LocalHttpServer::~LocalHttpServer()
{
    m_server.close();
}

bool LocalHttpServer::IsListening() const
{
    return m_server.isListening();
}

quint16 LocalHttpServer::Port() const
{
    return m_server.serverPort();
}

QUrl LocalHttpServer::Url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(path));
}

void LocalHttpServer::Serve(const QString &path, const QByteArray &body, int status, const QByteArray &contentType)
{
    HttpRoute route;
    route.status = status;
    route.body = body;
    route.contentType = contentType;
    m_routes.insert(path, route);
}

void LocalHttpServer::Stall(const QString &path, const QByteArray &body, qint64 afterBytes)
{
    HttpRoute route;
    route.body = body;
    route.stallAfter = afterBytes;
    m_routes.insert(path, route);
}

void LocalHttpServer::Cut(const QString &path, const QByteArray &body, qint64 afterBytes)
{
    HttpRoute route;
    route.body = body;
    route.cutAfter = afterBytes;
    m_routes.insert(path, route);
}

void LocalHttpServer::Endless(const QString &path)
{
    HttpRoute route;
    route.endless = true;
    m_routes.insert(path, route);
}

void LocalHttpServer::Drip(const QString &path, int intervalMs, qint64 announced)
{
    HttpRoute route;
    route.dripMs = intervalMs;
    route.announced = announced;
    m_routes.insert(path, route);
}

void LocalHttpServer::Remove(const QString &path)
{
    m_routes.remove(path);
}

void LocalHttpServer::Clear()
{
    m_routes.clear();
}

void LocalHttpServer::OnConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // The socket owns its read buffer through this shared state; the
        // socket is parented to the server and goes with it.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const int headerEnd = buffer->indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
            const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
            qint64 contentLength = 0;
            for (const QByteArray &line : lines.mid(1)) {
                const int colon = line.indexOf(':');
                if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
                    contentLength = line.mid(colon + 1).trimmed().toLongLong();
            }
            if (buffer->size() - headerEnd - 4 < contentLength)
                return;
            const QString path = QString::fromLatin1(requestLine.value(1));
            m_log.append(path);
            if (requestLine.value(0) == "POST")
                m_bodies.insert(path, buffer->mid(headerEnd + 4, contentLength));
            buffer->clear();

            const HttpRoute route = m_routes.value(path, HttpRoute{404, "not found", "text/plain", -1});
            if (route.endless || route.dripMs > 0) {
                // The promised length; the socket is fed until the client goes.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                              + QByteArray::number(route.announced) + "\r\n\r\n");
                if (route.endless) {
                    const QByteArray chunk(64 * 1024, 'A');
                    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, chunk] {
                        if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < chunk.size())
                            socket->write(chunk);
                    });
                    socket->write(chunk);
                } else {
                    auto *timer = new QTimer(socket);
                    QObject::connect(timer, &QTimer::timeout, socket, [socket] {
                        if (socket->state() == QAbstractSocket::ConnectedState)
                            socket->write("A");
                    });
                    timer->start(route.dripMs);
                }
                return;
            }
            QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + ReasonPhrase(route.status)
                              + "\r\nContent-Type: " + route.contentType
                              + "\r\nContent-Length: " + QByteArray::number(route.body.size())
                              + "\r\nConnection: close\r\n\r\n";
            if (route.stallAfter >= 0) {
                socket->write(head + route.body.left(route.stallAfter));
                socket->flush();
                return; // held open: the client waits for the rest
            }
            socket->write(head + (route.cutAfter >= 0 ? route.body.left(route.cutAfter) : route.body));
            socket->disconnectFromHost();
        });
    }
}

} // namespace testsupport
