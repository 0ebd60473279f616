#pragma once
// Reachability test and a blocking HTTP client that keeps the window live.
#include <QByteArray>
#include <QString>
#include <QUrl>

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
};

// Sends one request and waits for it with a local event loop (the interface
// keeps repainting). An empty body makes a GET, otherwise a POST.
HttpReply HttpRequest(const QUrl &url, const QByteArray &body = {}, const QByteArray &contentType = {},
                      int timeoutMs = 30000);
