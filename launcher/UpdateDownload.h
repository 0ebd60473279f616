#pragma once
// URL download to a file with progress reports, waited on with a local event
// loop so that windows stay live.
#include "DownloadStatus.h"
#include "Network.h"

#include <QString>
#include <QUrl>
#include <functional>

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
