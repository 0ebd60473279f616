/*
 * Writes each download report to the log and the progress bar, then lets the event loop run;
 * either control may be null or already destroyed.
 */
#include "TMyStatus.h"

#include <QCoreApplication>
#include <climits>

QString TMyStatus::LogLine(int statusCode, const QString &statusText, qint64 progress, qint64 progressMax)
{
    return QStringLiteral("[ %1]: %2 - %3/%4").arg(statusCode).arg(statusText).arg(progress).arg(progressMax);
}

void TMyStatus::OnProgress(int statusCode, const QString &statusText, qint64 progress, qint64 progressMax)
{
    if (m_log)
        m_log->appendPlainText(LogLine(statusCode, statusText, progress, progressMax));
    if (m_gauge) {
        // The bar counts in ints; large transfers are shown in kilobytes.
        const int shift = progressMax > INT_MAX ? 10 : 0;
        // 3 GiB becomes 3145728 of 3145728 when complete. An unknown size gives maximum 0,
        // QProgressBar's busy display when its minimum is 0.
        m_gauge->setMaximum(progressMax > 0 ? int(progressMax >> shift) : 0);
        m_gauge->setValue(int(qMax<qint64>(0, progress) >> shift));
    }
    QCoreApplication::processEvents();
}
