#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of network code. It answers
// from a map of paths to canned replies, in the test's own thread (the client
// under test waits with a local event loop, which also runs this server), and
// logs every request it receives.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>
#include <memory>

namespace testsupport {

struct HttpRoute {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/octet-stream";
    // The reply headers are sent, then this many bytes of the body, then the
    // connection is held open without an end: a stalled transfer.
    qint64 stallAfter = -1;
    // The reply headers, then this many bytes of the body, then the
    // connection is closed: a cut transfer.
    qint64 cutAfter = -1;
    // The reply headers promise a body without end, which is then sent as
    // fast as the client reads it.
    bool endless = false;
    // The reply headers, then one byte of the body every this many
    // milliseconds: a transfer that never stalls and never ends.
    int dripMs = 0;
    qint64 announced = 1000000000000; // the length an endless or dripping answer promises
};

class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer &) = delete;
    LocalHttpServer &operator=(const LocalHttpServer &) = delete;

    bool IsListening() const;
    quint16 Port() const;
    QUrl Url(const QString &path) const;

    void Serve(const QString &path, const QByteArray &body, int status = 200,
               const QByteArray &contentType = "application/octet-stream");
    void Stall(const QString &path, const QByteArray &body, qint64 afterBytes);
    void Cut(const QString &path, const QByteArray &body, qint64 afterBytes);
    void Endless(const QString &path);
    // One byte each interval, under a promised length (a terabyte unless given).
    void Drip(const QString &path, int intervalMs, qint64 announced = 1000000000000);
    void Remove(const QString &path);
    void Clear();

    // Paths requested, in order of arrival (query strings included).
    QStringList Requests() const { return m_log; }
    int RequestCount(const QString &path) const { return static_cast<int>(m_log.count(path)); }
    // The body of the last POST to a path.
    QByteArray LastBody(const QString &path) const { return m_bodies.value(path); }
    void ClearLog() { m_log.clear(); }

private:
    void OnConnection();

    QTcpServer m_server;
    QHash<QString, HttpRoute> m_routes;
    QStringList m_log;
    QHash<QString, QByteArray> m_bodies;
};

} // namespace testsupport
