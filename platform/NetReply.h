#pragma once
// Requests through the network module, in the shape of Qt's own replies:
// signals as a request goes, and its answer when it has finished. Without the
// module every request fails as an unreachable host does: with an error text,
// finished on a later turn of the event loop.
#include "NetModule.h"

#include <QObject>

class TNetReply : public QObject {
    Q_OBJECT
public:
    ~TNetReply() override;

    qint64 bytesAvailable() const;
    QByteArray read(qint64 most);
    QByteArray readAll();
    void abort();
    bool isFinished() const;
    int Status() const;
    QByteArray ContentType() const;
    qint64 ContentLength() const;
    bool Failed() const;
    QString errorString() const;

signals:
    void readyRead();
    void downloadProgress(qint64 received, qint64 total);
    void finished();

private:
    friend class TNetSession;
    explicit TNetReply(QObject *parent);
    void Finish();

    std::unique_ptr<INetTransfer> FTransfer;
    QString FFailure; // why no request was sent
    bool FFinished = false;
};

class TNetSession : public QObject {
    Q_OBJECT
public:
    explicit TNetSession(QObject *parent = nullptr, TNetModule &module = NetModule());
    ~TNetSession() override;

    // The reply is a child of the session.
    TNetReply *Start(const TNetRequest &request);

private:
    std::unique_ptr<INetSession> FSession;
    QString FFailure;
};
