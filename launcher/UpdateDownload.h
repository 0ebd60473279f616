#pragma once
// URL download to a file with progress reports, waited on with a local event
// loop so that windows stay live; and the progress reporter both programs'
// download windows share.
#include "Network.h"

#include <QString>
#include <QUrl>
#include <functional>

// Progress reports of a download; each report is a line
// "[ %d]: %s - %d/%d" (status code, status text, progress, maximum).
class TMyStatus {
public:
    // Status codes of the reports.
    enum { BeginDownloadData = 4, DownloadingData = 5, EndDownloadData = 6 };

    std::function<void(const QString &line)> log;
    std::function<void(qint64 maximum, qint64 position)> progress;

    void OnProgress(int statusCode, const QString &statusText, qint64 position, qint64 maximum);
    static QString FormatLine(int statusCode, const QString &statusText, qint64 position, qint64 maximum);
};

struct DownloadResult {
    bool ok = false;
    int status = 0; // HTTP status, 0 when the server was never reached
    qint64 bytes = 0;
    QString error;
};

// The longest a download may take as a whole, however it keeps its pace.
inline constexpr int kDownloadDefaultDeadlineMs = 30 * 60 * 1000;

// Fetches url into fileName (through "<fileName>.part", renamed on success);
// an HTTP error, a transport failure, a stall longer than stallTimeoutMs, a
// body larger than maxBytes, a transfer that falls behind rate or one longer
// than deadlineMs leaves no file and answers false.
DownloadResult DownloadToFile(const QUrl &url, const QString &fileName, TMyStatus *status = nullptr,
                              int stallTimeoutMs = 30000, qint64 maxBytes = 512LL * 1024 * 1024,
                              int deadlineMs = kDownloadDefaultDeadlineMs, const TransferRate &rate = {});

// The base of a host setting: "http://<host>[:<port>]", empty when no host is set.
QString HostBaseUrl(const QString &hostValueName, const QString &portValueName);
