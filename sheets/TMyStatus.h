#pragma once
// The progress reporter of URL downloads: each report adds a line to a log
// and moves a progress display. The sample-design window and the launcher's
// update window each give it their own two controls.
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QString>

class TMyStatus {
public:
    TMyStatus(QPlainTextEdit *log, QProgressBar *gauge) : m_log(log), m_gauge(gauge) {}
    // "[ %d]: %s - %d/%d": status code, status text, progress and maximum.
    void OnProgress(int statusCode, const QString &statusText, qint64 progress, qint64 progressMax);
    static QString LogLine(int statusCode, const QString &statusText, qint64 progress, qint64 progressMax);

private:
    QPointer<QPlainTextEdit> m_log;
    QPointer<QProgressBar> m_gauge;
};
