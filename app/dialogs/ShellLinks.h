#pragma once
// The addresses the shell opens: the maker's web pages under the configured
// hosts, the service mail, the notice page and its list; one opener that
// hands only web and mail addresses to the desktop.
#include <QString>
#include <QUrl>
#include <QVector>
#include <functional>

// The hosts and addresses of the maker's services, read from the settings;
// each empty by default, when the feature says so and opens nothing.
struct TServiceHosts {
    QString WebHost;        // "WebHost": the maker's web site
    QString OnlineHelpPath; // "OnlineHelpPath": folder of the online help on the web host
    QString ServiceMail;    // "ServiceMail": the maker's service mail address
    QString UpdateBase;     // "UpdateHost" and "UpdateHostPort" as "http://host[:port]"
};
TServiceHosts ReadServiceHosts();

// A page on the web host; empty when no host is set.
QUrl WebPageUrl(const TServiceHosts &hosts, const QString &path);
// What the settings may hold: a host is a name or an IP address alone (an
// IPv6 address in brackets), without scheme, port or path; the help folder is
// a plain path on the web host, never leaving its root.
bool IsServiceHostName(const QString &host);
bool IsServicePath(const QString &path);

// The online help's start page in the help folder of the web host.
QUrl OnlineHelpUrl(const TServiceHosts &hosts);
// "mailto:" with the service address; empty when none is set.
QUrl ServiceMailUrl(const TServiceHosts &hosts);

// Only http and https pages reach the desktop, and "mailto:" where the caller
// allows it; anything else (file:, javascript:, ftp: ...) is refused.
bool IsOpenableUrl(const QUrl &url, bool allowMail = false);

// The desktop's opener behind the allow-list; false when the address was refused.
using TUrlOpener = std::function<void(const QUrl &)>;
bool OpenShellUrl(const TUrlOpener &opener, const QUrl &url, bool allowMail = false);
void OpenWithDesktop(const QUrl &url);
class QWidget;
// A page or mail address of a service: while its setting is empty the user is
// told so and nothing opens. False when nothing was opened.
bool OpenServiceUrl(QWidget *owner, const TUrlOpener &opener, const QUrl &url, bool mail = false);

// ---- notices: one a line, "text|link"
struct TNoticeRow {
    QString text, link;
};
struct TNoticeList {
    QVector<TNoticeRow> rows; // the grid: lines + 1 rows when there are two lines or more, else one empty row
    int GridClickNumber = 0;  // the notice shown
    int GridCount = -1;       // the last notice; -1 when there are none
    bool Empty() const { return GridCount < 0; }
    const TNoticeRow &Shown() const { return rows.at(GridClickNumber); }
    void Next();
    void Previous();
};
// The notice page's text (plain, or HTML reduced to its text); CR LF or LF.
TNoticeList ParseNotices(const QString &pageText);
// An HTML page reduced to its text, as a browser shows it; plain text is kept.
QString NoticePageText(const QByteArray &body);
