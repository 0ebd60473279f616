#pragma once
// One HTTP GET waited on with a local event loop (windows stay live) whose
// answer is kept only when it passed every check: status 200, as long as it
// announced, within a size cap, of the expected SHA-256 where one is given,
// and not cancelled on the way.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

class TNetSession;

struct TCheckedDownload {
    bool ok = false;
    bool cancelled = false;
    int status = 0; // HTTP status, 0 when no answer came
    QString error;
};

// A transfer that has not ended by then is stopped, however steadily its
// bytes trickle in.
constexpr int kDownloadDeadlineMs = 10 * 60 * 1000;

// Progress of a transfer; total is 0 or less while it is unknown.
using TDownloadProgress = std::function<void(qint64 received, qint64 total)>;

// Fetches url into file; the file exists afterwards only on success (an
// earlier file of that name is left as it was otherwise). An empty digest
// accepts any content. cancelled() is asked while the transfer runs. The
// request goes through net when given (its cookies), else a manager of its own.
TCheckedDownload DownloadCheckedFile(const QUrl &url, const QString &file, const QByteArray &sha256, qint64 maxBytes,
                                     const TDownloadProgress &progress = {},
                                     const std::function<bool()> &cancelled = {},
                                     TNetSession *net = nullptr, int deadlineMs = kDownloadDeadlineMs);
// The same into memory; body is empty unless the answer passed.
TCheckedDownload DownloadCheckedBytes(const QUrl &url, QByteArray &body, qint64 maxBytes,
                                      TNetSession *net = nullptr, int deadlineMs = kDownloadDeadlineMs);
