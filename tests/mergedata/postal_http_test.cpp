// The road-name service client against HTTP servers on 127.0.0.1.
#include "PostNoDetect.h"
#include "Registry.h"
#include "ZipCodeService.h"
#include "local_http_server.h"
#include "uCommon.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace postal_http_test {

using namespace postal;
using testsupport::LocalHttpServer;

namespace {

// The literals are read as UTF-8, so the Korean text is right only while the compiler stores
// narrow strings in UTF-8.
QString U(const char *s) { return QString::fromUtf8(s); }

// A server that keeps the raw request and answers with raw bytes, closes at
// once, or trickles its answer a byte at a time: the faults the canned server
// cannot make.
class RawServer {
public:
    // All three modes first wait for the complete request. Answer then writes the bytes and
    // closes, Close drops the connection without a byte of reply, and Trickle sends slowly and
    // leaves the connection open.
    enum class Mode { Answer, Close, Trickle };
    explicit RawServer(Mode mode, QByteArray answer = {}) : m_mode(mode), m_answer(std::move(answer))
    {
        // Port 0 lets the system pick a free port, so several servers can run side by side; Port()
        // reports the choice.
        m_server.listen(QHostAddress::LocalHost, 0);
        // The server has no thread of its own. Its signals need the event loop of the test's
        // thread, so it answers while the client call is waiting there.
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { OnConnection(); });
    }
    quint16 Port() const { return m_server.serverPort(); }
    // Bytes from every connection are appended here and never cleared, so the completeness check
    // below holds for one request per server object.
    QByteArray request;

private:
    void OnConnection()
    {
        QTcpSocket *socket = m_server.nextPendingConnection();
        if (!socket)
            return;
        // A request may arrive in several pieces, headers and body apart. Each signal therefore
        // adds to the buffer and parses it again from the start.
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            request += socket->readAll();
            const int end = request.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const int at = request.toLower().indexOf("content-length:");
            // The lower-cased copy serves only to find the header; its offsets also fit the
            // original. From "Content-Length: 210" the text after the 15 characters of the name is
            // trimmed to 210. Without the header the length is 0 and the request ends at the blank
            // line.
            const int length = at < 0 ? 0 : request.mid(at + 15, request.indexOf('\r', at) - at - 15).trimmed().toInt();
            // The 4 is the blank line's "\r\n\r\n". Answering before the whole body is in would
            // leave the test a cut request to compare.
            if (request.size() < end + 4 + length)
                return;
            if (m_mode == Mode::Close) {
                socket->abort();
                return;
            }
            if (m_mode == Mode::Answer) {
                socket->write(m_answer);
                // disconnectFromHost() closes after the pending bytes are written; abort() here
                // would throw the answer away.
                socket->disconnectFromHost();
                return;
            }
            // The timer is a child of the socket and dies with it. The position is shared because
            // it must outlive this call and count on from tick to tick.
            auto timer = new QTimer(socket);
            auto sent = std::make_shared<int>(0);
            QObject::connect(timer, &QTimer::timeout, socket, [this, socket, sent] {
                if (*sent < m_answer.size())
                    socket->write(m_answer.mid((*sent)++, 1));
            });
            // At 150 ms a byte, the 114-byte answer used below would need about 17 seconds, while
            // the client's deadline of 1.5 seconds passes after some ten bytes. Data keeps
            // arriving, so a limit on silence alone would not end the wait.
            timer->start(150);
        });
    }

    QTcpServer m_server;
    Mode m_mode;
    QByteArray m_answer;
};

// A negative declaredLength means the true body size. A larger one announces bytes that never
// come, which makes a reply that breaks off.
QByteArray Answer(const QByteArray &body, const QByteArray &contentType = "text/html; charset=euc-kr",
                  qint64 declaredLength = -1)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: " + contentType + "\r\nContent-Length: "
           + QByteArray::number(declaredLength < 0 ? body.size() : declaredLength) + "\r\nConnection: close\r\n\r\n"
           + body;
}

TZipCodeServer Local(quint16 port) { return TZipCodeServer{QStringLiteral("127.0.0.1"), port}; }

TPostOptions Short()
{
    TPostOptions o;
    o.deadlineMs = 1500;
    return o;
}

} // namespace

TEST(PostalHttp, RequestBytesAndUtf8Reply)
{
    const QString query = QueryHead() + U(" and road_name = '테헤란로'");
    RawServer server(RawServer::Mode::Answer, Answer(U("첫 줄\r\n123456|서울|강남구|테헤란로|152&0<br>").toUtf8()));
    const TPostReply reply = PostZipCodeForm(Local(server.Port()), kQueryPath, QStringLiteral("query"), query, Short());
    ASSERT_TRUE(reply.ok()) << reply.error.toStdString();
    // Decoded as UTF-8 although the answer declares another charset.
    EXPECT_EQ(BRParsing(ClearWord(reply.text)), QStringList{U("123456|서울|강남구|테헤란로|152&0")});

    const QByteArray req = server.request;
    EXPECT_TRUE(req.startsWith("POST /batch/zipcode_result2.php HTTP/1.1\r\n")) << req.left(60).constData();
    EXPECT_TRUE(req.contains("\r\nUser-Agent: a\r\n"));
    const int ct = req.indexOf("Content-Type: multipart/form-data; boundary=");
    ASSERT_GE(ct, 0);
    // The boundary is the client's choice, so it is read from the request header and then used to
    // build the expected body byte for byte.
    const int bStart = ct + static_cast<int>(strlen("Content-Type: multipart/form-data; boundary="));
    const QByteArray boundary = req.mid(bStart, req.indexOf("\r\n", bStart) - bStart);
    ASSERT_FALSE(boundary.isEmpty());
    const QByteArray body = req.mid(req.indexOf("\r\n\r\n") + 4);
    const QByteArray expected = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"query\"\r\n"
                                "Content-Type: text/plain; charset=utf-8\r\n\r\n"
                                + query.toUtf8() + "\r\n--" + boundary + "--\r\n";
    EXPECT_EQ(body, expected);
    EXPECT_EQ(body.count("--" + boundary), 2); // one part and the closing line
    // A filename parameter would make the field a file upload instead of a plain form value.
    EXPECT_FALSE(body.contains("filename"));
}

TEST(PostalHttp, EveryFaultIsAFailedReply)
{
    LocalHttpServer canned;
    ASSERT_TRUE(canned.IsListening());
    canned.Serve(QStringLiteral("/e500"), "oops", 500);
    canned.Stall(QStringLiteral("/stall"), "12345", 2);
    // This is plain ASCII under status 200, so its 5 MiB are what the client has to refuse.
    canned.Serve(QStringLiteral("/big"), QByteArray(5 * 1024 * 1024, 'a'), 200, "text/plain");
    // The four high bytes are not valid UTF-8, so this reply arrives whole and fails in decoding.
    canned.Serve(QStringLiteral("/cp949"), QByteArray("\r\n\xbc\xad\xbf\xef<br>"), 200, "text/plain");
    canned.Serve(QStringLiteral("/redirect"), "", 302);
    const TZipCodeServer local = Local(canned.Port());
    for (const char *path : {"/e500", "/missing", "/stall", "/big", "/cp949", "/redirect"}) {
        QElapsedTimer clock;
        clock.start();
        const TPostReply r = PostZipCodeForm(local, QString::fromLatin1(path), QStringLiteral("query"), U("q"), Short());
        EXPECT_EQ(r.status, TPostStatus::Failed) << path;
        EXPECT_TRUE(r.text.isEmpty()) << path;
        // The bound is well above the 1500 ms deadline, to allow for a slow machine, yet still
        // catches a call that ignores the deadline.
        EXPECT_LT(clock.elapsed(), 5000) << path;
    }

    const QByteArray good = U("h\r\n123456|a<br>").toUtf8();
    RawServer closed(RawServer::Mode::Close);
    // The header promises 65 bytes, 15 are sent, and the connection closes. The part received
    // holds a complete row, which must not be taken for a good reply.
    RawServer cut(RawServer::Mode::Answer, Answer(good, "text/plain", good.size() + 50));
    RawServer trickle(RawServer::Mode::Trickle, Answer(good));
    for (RawServer *s : {&closed, &cut, &trickle}) {
        QElapsedTimer clock;
        clock.start();
        const TPostReply r = PostZipCodeForm(Local(s->Port()), kQueryPath, QStringLiteral("query"), U("q"), Short());
        EXPECT_EQ(r.status, TPostStatus::Failed) << r.error.toStdString();
        EXPECT_LT(clock.elapsed(), 5000);
    }
    // The same answer whole is fine: the faults above are what failed.
    RawServer whole(RawServer::Mode::Answer, Answer(good, "text/plain"));
    EXPECT_TRUE(PostZipCodeForm(Local(whole.Port()), kQueryPath, QStringLiteral("query"), U("q"), Short()).ok());
}

TEST(PostalHttp, CancelEndsTheWait)
{
    LocalHttpServer canned;
    canned.Stall(QStringLiteral("/stall"), "12345", 1);
    TPostOptions o;
    // The deadline lies far beyond the 3 seconds allowed below, so a timeout cannot pass for a
    // cancel.
    o.deadlineMs = 20000;
    int polls = 0;
    // The first two polls return false and the third true. With ">=" the answer stays true if it
    // is asked again.
    o.cancelled = [&polls] { return ++polls >= 3; };
    QElapsedTimer clock;
    clock.start();
    const TPostReply r = PostZipCodeForm(Local(canned.Port()), QStringLiteral("/stall"), QStringLiteral("q"), U("x"), o);
    EXPECT_EQ(r.status, TPostStatus::Cancelled);
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(PostalHttp, NoHostSendsNothing)
{
    LocalHttpServer canned;
    canned.Serve(kQueryPath, U("h\r\n123456|a<br>").toUtf8());
    TZipCodeServer none;
    // The port is a live one and only the host is left out. A client that fell back to the local
    // machine would show up in this server's request list.
    none.port = canned.Port();
    const TPostReply r = PostZipCodeForm(none, kQueryPath, QStringLiteral("query"), U("q"), Short());
    EXPECT_EQ(r.status, TPostStatus::NoServer);
    EXPECT_EQ(r.error, kNoServerText);
    EXPECT_TRUE(canned.Requests().isEmpty());

    // Both addresses are complete road-name addresses, so it is the missing host, not their text,
    // that keeps the run from sending. The run then has no rows at all, rather than two failed
    // ones.
    class Members : public IMemberRows {
    public:
        int RecordCount() const override { return 2; }
        bool ReadBlock(int, int, QVector<TMemberAddress> &out) override
        {
            out << TMemberAddress{1, U("서울 강남구 테헤란로 1")} << TMemberAddress{2, U("서울 강남구 테헤란로 2")};
            return true;
        }
    } members;
    TServiceLookup lookup(none, Short());
    const TDetectRun run = DetectRoadNamePostNo(members, lookup, none.Configured());
    EXPECT_TRUE(run.noServer);
    EXPECT_TRUE(run.rows.isEmpty());
    EXPECT_TRUE(canned.Requests().isEmpty());
}

TEST(PostalHttp, HostSetting)
{
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(ProgramRegKey, true));
        reg.DeleteValue(QStringLiteral("ZipCodeHost"));
        reg.DeleteValue(QStringLiteral("ZipCodeHostPort"));
    }
    TZipCodeServer s = LoadZipCodeServer();
    EXPECT_FALSE(s.Configured());
    EXPECT_EQ(s.port, 80);
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(ProgramRegKey, false));
        // Loading has written the absent values itself. The port is stored as 0, which the loader
        // reported as 80; the fallback of -1 tells a stored 0 from a missing value.
        EXPECT_TRUE(reg.ValueExists(QStringLiteral("ZipCodeHost")));
        EXPECT_EQ(reg.ReadInteger(QStringLiteral("ZipCodeHostPort"), -1), 0);
        // The blanks around the host must be gone from the URL checked below.
        reg.WriteString(QStringLiteral("ZipCodeHost"), QStringLiteral(" 127.0.0.1 "));
        reg.WriteInteger(QStringLiteral("ZipCodeHostPort"), 8089);
    }
    s = LoadZipCodeServer();
    EXPECT_TRUE(s.Configured());
    EXPECT_EQ(s.Url(kQueryPath).toString(), QStringLiteral("http://127.0.0.1:8089/batch/zipcode_result2.php"));
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(ProgramRegKey, false));
    // The values are removed again so that later tests find no configured host.
    reg.DeleteValue(QStringLiteral("ZipCodeHost"));
    reg.DeleteValue(QStringLiteral("ZipCodeHostPort"));
}

// A road-name run against a live server: one answer row is a code; a server
// error makes every row a failure and flags the run for its one warning.
TEST(PostalHttp, DetectionRunOverTheWire)
{
    class Members : public IMemberRows {
    public:
        int RecordCount() const override { return 3; }
        bool ReadBlock(int first, int count, QVector<TMemberAddress> &out) override
        {
            const QStringList a = {U("서울 강남구 테헤란로 152"), U(""), U("아무말")};
            // at() needs a valid index, so first + count must not exceed the three records that
            // RecordCount() reports.
            for (int i = first; i < first + count; ++i)
                out << TMemberAddress{100 + i, a.at(i)};
            return true;
        }
    } members;
    LocalHttpServer canned;
    canned.Serve(kQueryPath, U("header\r\n135080|서울특별시|강남구||테헤란로|152&0<br>").toUtf8());
    TServiceLookup lookup(Local(canned.Port()), Short());
    TDetectRun run = DetectRoadNamePostNo(members, lookup, true);
    ASSERT_EQ(run.rows.size(), 3);
    EXPECT_EQ(run.rows[0].status, TDetectStatus::Ok);
    EXPECT_EQ(run.rows[0].code, U("135-080"));
    // A row can fail without a failed request: this one has status text kStatusFailed, while
    // anyRequestFailed stays false.
    EXPECT_EQ(run.rows[1].StatusText(), kStatusFailed); // empty address: nothing sent
    EXPECT_EQ(run.rows[2].code, U(" "));                 // not an address: nothing sent
    EXPECT_EQ(canned.RequestCount(kQueryPath), 1);
    EXPECT_FALSE(run.anyRequestFailed);
    EXPECT_EQ(QString::fromUtf8(canned.LastBody(kQueryPath)).count(U("테헤란로")), 1);

    // The same lookup object is used again. Row 0 had a code in the first run and must fail now,
    // so an answer kept from that run would break the test.
    canned.Serve(kQueryPath, "down", 500);
    run = DetectRoadNamePostNo(members, lookup, true);
    ASSERT_EQ(run.rows.size(), 3);
    EXPECT_EQ(run.rows[0].StatusText(), kStatusFailed);
    EXPECT_TRUE(run.rows[0].requestFailed);
    EXPECT_TRUE(run.anyRequestFailed);
    // Only row 0 has something to send, yet the empty address and the text that is no address
    // count as failures too.
    EXPECT_EQ(run.summary.failures, 3);
}

}  // namespace postal_http_test
