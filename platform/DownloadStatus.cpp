/*
 * Turns a download report into a log line and a progress call, each skipped when its callback is
 * unset, and builds a host's base address from registry values.
 */
#include "DownloadStatus.h"

#include "Registry.h"

void TMyStatus::OnProgress(int statusCode, const QString &statusText, qint64 position, qint64 maximum)
{
    if (log)
        log(FormatLine(statusCode, statusText, position, maximum));
    // The callback takes the maximum first, the reverse of this method's own order.
    if (progress)
        progress(maximum, position);
}

QString TMyStatus::FormatLine(int statusCode, const QString &statusText, qint64 position, qint64 maximum)
{
    return QString::asprintf("[ %d]: %s - %lld/%lld", statusCode, statusText.toUtf8().constData(),
                             static_cast<long long>(position), static_cast<long long>(maximum));
}

QString HostBaseUrl(const QString &regKey, const QString &hostValueName, const QString &portValueName)
{
    TRegistry reg;
    if (!reg.OpenKeyReadOnly(regKey))
        return {};
    const QString host = reg.ReadString(hostValueName).trimmed();
    if (host.isEmpty())
        return {};
    const int port = reg.ReadInteger(portValueName, 0);
    return QStringLiteral("http://") + host + (port > 0 ? QStringLiteral(":%1").arg(port) : QString());
}
