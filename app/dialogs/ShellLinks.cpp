#include "ShellLinks.h"

#include "CodePage949.h"
#include "PathJoin.h"
#include "Registry.h"
#include "frm_SelectSheet.h"
#include "uCommon.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocument>

#include <arpa/inet.h>

TServiceHosts ReadServiceHosts()
{
    TServiceHosts h;
    TRegistry reg;
    if (!reg.OpenKeyReadOnly(ProgramRegKey))
        return h;
    h.WebHost = reg.ReadString(QStringLiteral("WebHost")).trimmed();
    h.OnlineHelpPath = reg.ReadString(QStringLiteral("OnlineHelpPath")).trimmed();
    h.ServiceMail = reg.ReadString(QStringLiteral("ServiceMail")).trimmed();
    const QString update = reg.ReadString(QStringLiteral("UpdateHost")).trimmed();
    if (!update.isEmpty()) {
        const int port = reg.ReadInteger(QStringLiteral("UpdateHostPort"), 0);
        h.UpdateBase = QStringLiteral("http://") + update + (port > 0 ? QStringLiteral(":%1").arg(port) : QString());
    }
    return h;
}

QUrl WebPageUrl(const TServiceHosts &hosts, const QString &path)
{
    return SheetWebUrl(hosts.WebHost, path, QString());
}

namespace {

// The address with what Qt's parser lets stand before a number taken out: a
// blank, then a plus sign, at the start of each part.
QByteArray WithoutNumberLeads(const QString &address)
{
    QByteArray out;
    bool partStart = true;
    for (const QChar c : address) {
        if (partStart && c == QLatin1Char(' '))
            continue;
        if (partStart && c == QLatin1Char('+')) {
            partStart = false;
            continue;
        }
        partStart = c == QLatin1Char('.') || c == QLatin1Char(':');
        out += c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '\x7f';
    }
    return out;
}

// 4 or 6 when text is a literal address of that version, else 0. Addresses
// are read as Qt's own parser reads them: outer blanks dropped, the short and
// the hexadecimal or octal forms of IPv4, a zone after % in IPv6.
int AddressLiteralVersion(const QString &text)
{
    const QString a = text.simplified();
    if (a.isEmpty())
        return 0;
    if (a.contains(QLatin1Char(':'))) {
        const qsizetype zone = a.lastIndexOf(QLatin1Char('%'));
        const QByteArray ip6 = WithoutNumberLeads(zone >= 0 ? a.left(zone) : a);
        in6_addr v6{};
        return !ip6.contains(' ') && inet_pton(AF_INET6, ip6.constData(), &v6) == 1 ? 6 : 0;
    }
    // The system's reader would take a blank for the end of the address.
    const QByteArray ip4 = WithoutNumberLeads(a);
    in_addr v4{};
    return !ip4.contains(' ') && inet_aton(ip4.constData(), &v4) != 0 ? 4 : 0;
}

} // namespace

bool IsServiceHostName(const QString &host)
{
    if (host.startsWith('[') && host.endsWith(']'))
        return AddressLiteralVersion(host.mid(1, host.size() - 2)) == 6;
    if (const int version = AddressLiteralVersion(host))
        return version == 4;
    // Names in other scripts are checked in the form they travel in.
    const QString ace = QString::fromLatin1(QUrl::toAce(host));
    if (ace.isEmpty() || ace.size() > 253)
        return false;
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QStringList labels = ace.split('.');
    for (const QString &l : labels)
        if (!label.match(l).hasMatch())
            return false;
    // A last label of digits only would be a mistyped address.
    return !digits.match(labels.last()).hasMatch();
}

bool IsServicePath(const QString &path)
{
    static const QRegularExpression segment(QStringLiteral("^[A-Za-z0-9_~-][A-Za-z0-9._~-]*$"));
    QStringList segments = path.split('/');
    if (path.startsWith('/'))
        segments.removeFirst();
    if (path.endsWith('/') && !segments.isEmpty())
        segments.removeLast();
    if (segments.isEmpty())
        return false;
    for (const QString &s : segments)
        if (!segment.match(s).hasMatch())
            return false;
    return true;
}

QUrl OnlineHelpUrl(const TServiceHosts &hosts)
{
    return WebPageUrl(hosts, JoinPath(JoinPath(QStringLiteral("/"), hosts.OnlineHelpPath),
                                      QStringLiteral("onlinehelp_main.htm")));
}

QUrl ServiceMailUrl(const TServiceHosts &hosts)
{
    // Only a plain address: nothing that could add headers or a body.
    static const QRegularExpression address(QStringLiteral("^[^\\s@?&:/]+@[^\\s@?&:/]+$"));
    if (!address.match(hosts.ServiceMail).hasMatch())
        return {};
    return QUrl(QStringLiteral("mailto:") + hosts.ServiceMail);
}

bool IsOpenableUrl(const QUrl &url, bool allowMail)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    return allowMail && scheme == QLatin1String("mailto") && !url.path().isEmpty();
}

bool OpenShellUrl(const TUrlOpener &opener, const QUrl &url, bool allowMail)
{
    if (!opener || !IsOpenableUrl(url, allowMail))
        return false;
    opener(url);
    return true;
}

void OpenWithDesktop(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

bool OpenServiceUrl(QWidget *owner, const TUrlOpener &opener, const QUrl &url, bool mail)
{
    if (url.isEmpty()) {
        MsgInfo(owner, mail ? QStringLiteral("고객지원 메일 주소가 설정되지 않았습니다 (설정 \"ServiceMail\").")
                            : QStringLiteral("웹 사이트 주소가 설정되지 않았습니다 (설정 \"WebHost\")."));
        return false;
    }
    return OpenShellUrl(opener, url, mail);
}

// ---------------------------------------------------------------- notices

void TNoticeList::Next()
{
    if (Empty())
        return;
    GridClickNumber = GridClickNumber < GridCount ? GridClickNumber + 1 : 0;
}

void TNoticeList::Previous()
{
    if (Empty())
        return;
    GridClickNumber = GridClickNumber > 0 ? GridClickNumber - 1 : GridCount;
}

TNoticeList ParseNotices(const QString &pageText)
{
    QString text = pageText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
    QStringList lines = text.split('\n');
    // A final line break ends the last line; it starts no further one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    TNoticeList list;
    list.rows.resize(1);
    if (lines.size() < 2)
        return list;
    list.rows.resize(lines.size() + 1);
    for (int i = 0; i < lines.size(); ++i) {
        const int bar = lines[i].indexOf('|');
        list.rows[i].text = (bar < 0 ? lines[i] : lines[i].left(bar)).trimmed();
        list.rows[i].link = bar < 0 ? QString() : lines[i].mid(bar + 1).trimmed();
    }
    list.GridCount = list.rows.size() - 2;
    return list;
}

QString NoticePageText(const QByteArray &body)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(body);
    if (utf8.hasError())
        text = DecodeCp949(body);
    static const QRegularExpression tag(QStringLiteral("<\\s*/?\\s*(html|body|head|p|br|div|span|pre|title)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (!tag.match(text).hasMatch())
        return text;
    // Lines of the page are the lines a browser would show.
    QString html = text;
    html.replace(QRegularExpression(QStringLiteral("<head\\b.*</head>"),
                                    QRegularExpression::CaseInsensitiveOption
                                        | QRegularExpression::DotMatchesEverythingOption),
                 QString());
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText().replace(QChar::Nbsp, ' ').trimmed();
}
