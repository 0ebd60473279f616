#pragma once
// The progress reporter the download windows of both programs share, and the
// base address of a host setting.
#include <QString>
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

// The base of a host setting under the settings key regKey:
// "http://<host>[:<port>]", empty when no host is set.
QString HostBaseUrl(const QString &regKey, const QString &hostValueName, const QString &portValueName);
