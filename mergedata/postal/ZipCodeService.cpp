/*
 * Turns address input into SQL text for the table new_zipcode, posts such text to the configured
 * server as a form, and turns the reply back into codes and addresses. GetQry serves searches by
 * road, by area and by whole address, while DetectionQuery serves a single address; both use
 * FindFullAddr, whose finders take words off the front of a shared token list in a fixed order.
 * PostZipCodeForm waits for the reply in a local event loop. Replies are split by DialogRows or
 * DetectionRows, and FormatRow shapes the single row.
 */
#include "ZipCodeService.h"

#include "NetReply.h"
#include "Registry.h"
#include "uCommon.h"

#include <QEventLoop>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>
#include <QUuid>

namespace postal {

QUrl TZipCodeServer::Url(const QString &path) const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host.trimmed());
    // Ports outside 1 to 65535 fall back to 80, the HTTP default, so 0 means the default too.
    url.setPort(port > 0 && port <= 65535 ? port : 80);
    url.setPath(path);
    return url;
}

TZipCodeServer LoadZipCodeServer()
{
    TRegistry reg;
    TZipCodeServer server;
    if (!reg.OpenKey(ProgramRegKey, true))
        return server;
    if (!reg.ValueExists(QStringLiteral("ZipCodeHost")))
        reg.WriteString(QStringLiteral("ZipCodeHost"), QString());
    if (!reg.ValueExists(QStringLiteral("ZipCodeHostPort")))
        reg.WriteInteger(QStringLiteral("ZipCodeHostPort"), 0);
    server.host = reg.ReadString(QStringLiteral("ZipCodeHost")).trimmed();
    const int port = reg.ReadInteger(QStringLiteral("ZipCodeHostPort"), 0);
    server.port = port > 0 && port <= 65535 ? port : 80;
    return server;
}

QByteArray BuildFormPart(const QString &field, const QString &entry, QByteArray &contentType)
{
    // The boundary must not occur in the entry; 32 random hex digits make a clash very unlikely.
    const QByteArray boundary = "----plakato" + QUuid::createUuid().toByteArray(QUuid::Id128);
    contentType = "multipart/form-data; boundary=" + boundary;
    QByteArray body;
    body += "--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"" + field.toUtf8() + "\"\r\n";
    body += "Content-Type: text/plain; charset=utf-8\r\n\r\n";
    body += entry.toUtf8();
    body += "\r\n--" + boundary + "--\r\n";
    return body;
}

bool DecodeReplyBody(const QByteArray &body, QString &text)
{
    // Text ends at the first zero byte; what follows is neither decoded nor checked.
    const int zero = body.indexOf('\0');
    const QByteArray bytes = zero < 0 ? body : body.left(zero);
    // Stateless makes a character cut off at the end an error instead of keeping its bytes for a
    // later call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = decoder.decode(bytes);
    if (decoder.hasError()) {
        text.clear();
        return false;
    }
    return true;
}

// Sends one form and returns only when a result is known. The local loop also handles other events
// of the thread, so callers can be entered again while they wait. Failures after the server check,
// other than a cancel, leave status at its initial value and give their reason in error.
TPostReply PostZipCodeForm(const TZipCodeServer &server, const QString &path, const QString &field,
                           const QString &entry, const TPostOptions &options)
{
    TPostReply result;
    if (!server.Configured()) {
        result.status = TPostStatus::NoServer;
        result.error = kNoServerText;
        return result;
    }
    QByteArray contentType;
    const QByteArray body = BuildFormPart(field, entry, contentType);

    TNetSession manager;
    TNetRequest request;
    request.url = server.Url(path);
    request.post = true;
    request.body = body;
    request.userAgent = "a";
    request.contentType = contentType;
    request.redirect = TNetRedirect::Manual;
    TNetReply *reply = manager.Start(request);

    enum class Stop { None, Deadline, Cap, Cancel } stop = Stop::None;
    QEventLoop loop;
    auto abortWith = [&](Stop why) {
        // The first reason stands; a later timer or a signal raised by the abort itself cannot
        // replace it.
        if (stop == Stop::None)
            stop = why;
        reply->abort();
    };
    QObject::connect(reply, &TNetReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &TNetReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
        if (received > options.replyCap || total > options.replyCap)
            abortWith(Stop::Cap);
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { abortWith(Stop::Deadline); });
    deadline.start(std::max(1, options.deadlineMs));
    QTimer poll;
    if (options.cancelled) {
        // cancelled is asked about every 50 ms during the wait, so it has to be quick and must
        // stay callable until this function returns.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (options.cancelled())
                abortWith(Stop::Cancel);
        });
        poll.start(50);
    }
    // If finished has already been signalled, nothing would quit the loop, so it is not entered.
    if (!reply->isFinished())
        loop.exec();
    deadline.stop();
    poll.stop();

    const int status = reply->Status();
    // Everything needed is taken out before the reply is deleted; the partial body of an aborted
    // reply is left unread.
    const QByteArray raw = stop == Stop::None ? reply->readAll() : QByteArray();
    const bool error = reply->Failed();
    const QString errorText = reply->errorString();
    delete reply;

    switch (stop) {
    case Stop::Cancel:
        result.status = TPostStatus::Cancelled;
        result.error = QStringLiteral("cancelled");
        return result;
    case Stop::Deadline:
        result.error = QStringLiteral("deadline passed");
        return result;
    case Stop::Cap:
        result.error = QStringLiteral("reply too long");
        return result;
    case Stop::None:
        break;
    }
    if (error) {
        result.error = errorText;
        return result;
    }
    if (status < 200 || status > 299) {
        result.error = QStringLiteral("HTTP status %1").arg(status);
        return result;
    }
    if (raw.size() > options.replyCap) {
        result.error = QStringLiteral("reply too long");
        return result;
    }
    if (!DecodeReplyBody(raw, result.text)) {
        result.error = QStringLiteral("reply is not UTF-8");
        return result;
    }
    result.status = TPostStatus::Ok;
    return result;
}

// ---- query texts ------------------------------------------------------------

QString Quote(const QString &value)
{
    // An apostrophe is doubled, as SQL literals need: O'B becomes 'O''B'.
    QString v = value;
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

const QString &QueryHead()
{
    // The constant first condition lets each later one start with "and".
    static const QString head = QStringLiteral(" select         zipcode,         sedo,         segungu,"
                                               "         eupmun,         road_name,         building_num,"
                                               "         building_num2    from new_zipcode   where 1=1");
    return head;
}

// Kind 0 searches by road alone, 1 by area, road and building number, and any other by the whole
// address. That last kind can return "err" instead of SQL, so the result must be tested before it
// is sent.
QString GetQry(const TRoadQueryInput &input)
{
    const QString like = Quote(QLatin1Char('%') + input.road + QLatin1Char('%'));
    switch (input.kind) {
    case 0:
        return QueryHead() + QStringLiteral("     and road_name like ") + like;
    case 1: {
        QString q = QueryHead() + QStringLiteral("     and sedo = ") + Quote(input.province);
        if (input.province != QStringLiteral("세종특별자치시"))
            q += QStringLiteral("    and segungu =") + Quote(input.district);
        q += QStringLiteral("    and road_name like ") + like;
        const QString n = input.number;
        if (!n.isEmpty() && n != kNumberPlaceholder) {
            // "12-3" gives building_num '12' and building_num2 '3'; "12" sets the first condition
            // only.
            const int dash = n.indexOf(QLatin1Char('-'));
            q += QStringLiteral(" and building_num = ") + Quote(dash < 0 ? n : n.left(dash));
            if (dash >= 0)
                q += QStringLiteral(" and building_num2 = ") + Quote(n.mid(dash + 1));
        }
        return q;
    }
    default: {
        const QString conditions = FindFullAddr(input.wholeAddress);
        if (conditions == QLatin1String("err"))
            return conditions;
        return QueryHead() + QLatin1Char(' ') + conditions;
    }
    }
}

namespace {

struct Tokens {
    QStringList list;
    bool empty() const { return list.isEmpty(); }
    QString front() const { return list.front().trimmed(); }
    QString at(int i) const { return list.at(i).trimmed(); }
};

// chars is a set of single endings, not a suffix: "로길" accepts a word ending in 로 or in 길.
bool LastIs(const QString &token, const QString &chars)
{
    return !token.isEmpty() && chars.contains(token.back());
}

QString FindDoSi(Tokens &t)
{
    if (t.empty())
        return QStringLiteral("err");
    const QString token = t.front();
    t.list.removeFirst();
    static const char *const containing[][2] = {
        {"서울", "서울특별시"}, {"부산", "부산광역시"}, {"대전", "대전광역시"}, {"대구", "대구광역시"},
        {"인천", "인천광역시"}, {"광주", "광주광역시"}, {"울산", "울산광역시"}, {"세종", "세종특별자치시"},
        {"경기", "경기도"},     {"강원", "강원도"},     {"제주", "제주특별자치도"}};
    for (const auto &c : containing)
        if (token.contains(QString::fromUtf8(c[0])))
            return QString::fromUtf8(c[1]);
    static const char *const equal[][3] = {{"충북", "충청북도", "충청북도"}, {"충남", "충청남도", "충청남도"},
                                           {"전북", "전라북도", "전라북도"}, {"전남", "전라남도", "전라남도"},
                                           {"경남", "경상남도", "경상남도"}, {"경북", "경상북도", "경상북도"}};
    // These names must equal the whole word, while the ones above may stand anywhere in it, as in
    // "서울시".
    for (const auto &e : equal)
        if (token == QString::fromUtf8(e[0]) || token == QString::fromUtf8(e[1]))
            return QString::fromUtf8(e[2]);
    return QStringLiteral("err");
}

QString FindSiGunGu(Tokens &t)
{
    if (t.empty())
        return QStringLiteral("err");
    const QString token = t.front();
    // Cities whose result joins the city and its 구. "수원시 팔달구" comes as two words and "수원시팔달구" as
    // one, into which a space is put; both give "수원시 팔달구".
    static const QStringList divided = {
        QStringLiteral("고양시"), QStringLiteral("부천시"), QStringLiteral("성남시"), QStringLiteral("수원시"),
        QStringLiteral("안산시"), QStringLiteral("용인시"), QStringLiteral("전주시"), QStringLiteral("창원시"),
        QStringLiteral("천안시"), QStringLiteral("청주시"), QStringLiteral("포항시")};
    bool isDivided = false;
    for (const QString &city : divided)
        isDivided = isDivided || token.contains(city);
    if (!isDivided) {
        t.list.removeFirst();
        return token;
    }
    if (token.contains(QStringLiteral("구"))) {
        t.list.removeFirst();
        QString d = token;
        d.insert(d.indexOf(QStringLiteral("시")) + 1, QLatin1Char(' '));
        return d;
    }
    if (t.list.size() > 1 && t.at(1).contains(QStringLiteral("구"))) {
        const QString d = token + QLatin1Char(' ') + t.at(1);
        t.list.removeFirst();
        t.list.removeFirst();
        return d;
    }
    return QString();
}

QString FindEupMun(Tokens &t)
{
    if (t.empty())
        return QString();
    const QString token = t.front();
    // This part is optional: a word with another ending stays in the list for FindRoadName.
    if (LastIs(token, QStringLiteral("읍면"))) {
        t.list.removeFirst();
        return token;
    }
    return QString();
}

QString FindRoadName(Tokens &t)
{
    if (t.empty())
        return QString();
    const QString token = t.front();
    if (LastIs(token, QStringLiteral("로길"))) {
        t.list.removeFirst();
        return token;
    }
    // A road name split by a space is joined: "올림픽 대로" becomes "올림픽대로".
    if (t.list.size() > 1 && LastIs(t.at(1), QStringLiteral("로길"))) {
        const QString road = token + t.at(1);
        t.list.removeFirst();
        t.list.removeFirst();
        return road;
    }
    return QStringLiteral("err");
}

QString FindJiBeon(Tokens &t)
{
    if (t.empty())
        return QString();
    const QString token = t.front();
    bool digits = true;
    for (QChar c : token)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (token.contains(QLatin1Char('-')) || digits) {
        t.list.removeFirst();
        return token;
    }
    return QString();
}

} // namespace

// Builds the conditions by calling the finders in address order, since each starts at the front of
// the list. "서울 강남구 테헤란로 12-3" gives sedo '서울특별시', segungu '강남구', road_name '테헤란로', building_num
// '12' and building_num2 '3'. Words after the number are ignored, and detection changes only the
// error text.
QString FindFullAddr(const QString &address, bool detection)
{
    const QString err = detection ? kAddressError : QStringLiteral("err");
    if (address.isEmpty())
        return QString();
    Tokens t{address.split(QLatin1Char(' '))};
    const QString province = FindDoSi(t);
    if (province == QLatin1String("err"))
        return err;
    QString district;
    if (!province.contains(QStringLiteral("세종"))) {
        district = FindSiGunGu(t);
        if (district == QLatin1String("err"))
            return err;
    }
    const QString town = FindEupMun(t);
    const QString road = FindRoadName(t);
    if (road == QLatin1String("err"))
        return err;
    const QString number = FindJiBeon(t);

    QString c = QStringLiteral(" and sedo = ") + Quote(province) + QStringLiteral(" and segungu = ") + Quote(district);
    if (!town.isEmpty())
        c += QStringLiteral(" and eupmun = ") + Quote(town);
    c += QStringLiteral(" and road_name = ") + Quote(road);
    if (!number.isEmpty()) {
        const int dash = number.indexOf(QLatin1Char('-'));
        const QString m = dash < 0 ? number : number.left(dash);
        const QString s = dash < 0 ? QString() : number.mid(dash + 1);
        c += QStringLiteral(" and building_num = ") + Quote(m);
        if (!s.isEmpty())
            c += QStringLiteral(" and building_num2 = ") + Quote(s);
    }
    return c;
}

// Three results are possible: empty for a blank address, kAddressError, or SQL.
// DetectRoadNamePostNo sends only the last.
QString DetectionQuery(const QString &address)
{
    const QString a = address.trimmed();
    if (a.isEmpty())
        return QString();
    const QString c = FindFullAddr(a, true);
    if (c == kAddressError)
        return c;
    return QueryHead() + QLatin1Char(' ') + c;
}

// ---- replies ----------------------------------------------------------------

QString ClearWord(const QString &value)
{
    // Drops through the first CRLF and then through the next LF of what is left, so up to two
    // lines go: "a\r\nb\nc" becomes "c".
    QString v = value;
    const int crlf = v.indexOf(QStringLiteral("\r\n"));
    if (crlf >= 0)
        v.remove(0, crlf + 2);
    const int lf = v.indexOf(QLatin1Char('\n'));
    if (lf >= 0)
        v.remove(0, lf + 1);
    return v;
}

QStringList BRParsing(const QString &value)
{
    QString v = value;
    v.replace(QStringLiteral("<br>"), QStringLiteral("*"));
    // split gives at least one piece even for empty text, so removeLast has one to remove.
    // "A<br>B<br>" gives A and B; "A<br>B" gives A alone.
    QStringList rows = v.split(QLatin1Char('*'));
    rows.removeLast(); // the piece after the last end is not a row
    return rows;
}

// Unlike BRParsing it takes out spaces first, drops empty pieces and keeps a last piece without an
// end mark: "A<br><br>B" gives A and B.
QStringList DetectionRows(const QString &value)
{
    QString v = value;
    v.remove(QLatin1Char(' '));
    const int crlf = v.indexOf(QStringLiteral("\r\n"));
    if (crlf >= 0)
        v.remove(0, crlf + 2);
    v.replace(QStringLiteral("<br>"), QStringLiteral("*"));
    v = v.trimmed();
    int from = 0, to = v.size();
    while (from < to && v.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && v.at(to - 1).unicode() <= 0x20)
        --to;
    v = v.mid(from, to - from);
    if (v.endsWith(QLatin1Char('*')))
        v.chop(1);
    QStringList rows;
    QString piece;
    for (QChar c : std::as_const(v)) {
        if (c == QLatin1Char('*') || c.unicode() <= 0x20) {
            if (!piece.isEmpty())
                rows << piece;
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.isEmpty())
        rows << piece;
    return rows;
}

QStringList DistrictNames(const QString &value)
{
    QStringList pieces = ClearWord(value).split(QStringLiteral("<br>"));
    pieces.removeLast();
    QStringList names;
    for (const QString &p : std::as_const(pieces))
        if (!p.trimmed().isEmpty())
            names << p.trimmed();
    return names;
}

// The text before the first "|" is the code and the rest is the address.
// "139050|서울특별시|노원구|공릉로|12&0" becomes "139-050" and "서울특별시 노원구 공릉로 12"; with "&3" the address ends
// in "12-3". Without a "|" the code stays empty.
TZipRow FormatRow(const QString &row, bool dialogForm)
{
    TZipRow r;
    const int bar = row.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
        r.code = row.left(bar);
        if (r.code.size() >= 3)
            r.code.insert(3, QLatin1Char('-'));
    }
    QString a = bar >= 0 ? row.mid(bar + 1) : row;
    a.replace(QLatin1Char('|'), QLatin1Char(' '));
    const int amp = a.indexOf(QLatin1Char('&'));
    const QString tail = amp >= 0 ? a.mid(amp + 1) : a;
    // Has to come before "&" turns into "-", or a zero second number would show as "12-0".
    if (tail == QLatin1String("0"))
        a = amp >= 0 ? a.left(amp) : QString();
    a.replace(QLatin1Char('&'), QLatin1Char('-'));
    // An empty field leaves two spaces side by side; the dialog form makes them one.
    if (dialogForm)
        a.replace(QStringLiteral("  "), QStringLiteral(" "));
    r.address = a;
    return r;
}

QVector<TZipRow> DialogRows(const QString &reply)
{
    QVector<TZipRow> rows;
    const QStringList pieces = BRParsing(ClearWord(reply));
    for (const QString &row : pieces)
        if (!row.isEmpty())
            rows << FormatRow(row, true);
    return rows;
}

bool IsPlausibleCode(const QString &code)
{
    // The length test comes first, so at(3) is in range. "139-050" passes, and so does "012-34",
    // which FormatRow makes from a five-digit code.
    if (code.size() < 5 || code.size() > 10 || code.at(3) != QLatin1Char('-'))
        return false;
    for (int i = 0; i < code.size(); ++i)
        if (i != 3 && !(code.at(i) >= QLatin1Char('0') && code.at(i) <= QLatin1Char('9')))
            return false;
    return true;
}

} // namespace postal
