// The checked download against a small server on 127.0.0.1: what is kept
// when an answer passes, and that a failing answer leaves the target as it
// was, whichever check it failed.
#include "CheckedDownload.h"
#include "NetReply.h"
#include "local_http_server.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

using testsupport::LocalHttpServer;

namespace {

using testsupport::ReadAll;

QByteArray Sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

} // namespace

TEST(CheckedDownload, KeepsOnlyAnAnswerThatPassesEveryCheck)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LocalHttpServer server;
    ASSERT_TRUE(server.IsListening());
    const QByteArray body(70000, 'k');
    const QString file = dir.filePath("a.zip");

    struct Case {
        const char *name;
        std::function<void()> serve;
        QByteArray digest;
        qint64 maxBytes;
        bool cancel;
        bool ok;      // the file form; the memory form asks for no digest
        bool bytesOk; // the memory form
        int status;
    };
    const Case cases[] = {
        {"whole and of its digest", [&] { server.Serve("/f", body); }, Sha256(body), 1 << 20, false, true, true, 200},
        {"no digest asked", [&] { server.Serve("/f", body); }, {}, 1 << 20, false, true, true, 200},
        {"exactly the cap", [&] { server.Serve("/f", body); }, {}, body.size(), false, true, true, 200},
        {"one byte over the cap", [&] { server.Serve("/f", body); }, {}, body.size() - 1, false, false, false, 200},
        {"another digest", [&] { server.Serve("/f", body); }, Sha256("x"), 1 << 20, false, false, true, 200},
        {"not found", [&] { server.Serve("/f", "gone", 404); }, {}, 1 << 20, false, false, false, 404},
        {"another success code", [&] { server.Serve("/f", body, 203); }, {}, 1 << 20, false, false, false, 203},
        {"cut short", [&] { server.Cut("/f", body, body.size() / 2); }, {}, 1 << 20, false, false, false, 200},
        {"cancelled while stalled", [&] { server.Stall("/f", body, 100); }, {}, 1 << 20, true, false, false, 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // What stood there before must survive a failed answer.
        {
            QFile before(file);
            ASSERT_TRUE(before.open(QIODevice::WriteOnly));
            before.write("earlier");
        }
        server.Clear();
        c.serve();
        qint64 lastTotal = -2;
        int asked = 0;
        const TCheckedDownload r = DownloadCheckedFile(
            server.Url("/f"), file, c.digest, c.maxBytes, [&](qint64, qint64 total) { lastTotal = total; },
            [&] { return c.cancel && ++asked > 2; });
        EXPECT_EQ(r.ok, c.ok) << r.error.toStdString();
        EXPECT_EQ(r.error.isEmpty(), c.ok);
        EXPECT_EQ(r.cancelled, c.cancel);
        EXPECT_EQ(ReadAll(file), c.ok ? body : QByteArray("earlier"));
        EXPECT_EQ(r.status, c.status);
        if (c.ok) {
            EXPECT_EQ(lastTotal, body.size());
        }

        if (c.cancel)
            continue; // the memory form cannot be stopped: a stall would run into the timeout
        // Through a manager the caller owns, as a window with a log-in does.
        QByteArray bytes = "stale";
        TNetSession shared;
        const TCheckedDownload m = DownloadCheckedBytes(server.Url("/f"), bytes, c.maxBytes, &shared);
        EXPECT_EQ(m.ok, c.bytesOk) << m.error.toStdString();
        EXPECT_EQ(bytes, c.bytesOk ? body : QByteArray());
    }
    EXPECT_FALSE(DownloadCheckedFile(QUrl(), file, {}, 10).ok);
}

// A host that keeps a transfer alive with a byte now and then never trips the
// stall timeout: the whole transfer has a deadline, and nothing of it is kept.
TEST(CheckedDownload, ADrippingAnswerEndsAtTheDeadlineAndLeavesNothing)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.IsListening());
    server.Drip("/drip", 50, 4096); // a size well inside the cap
    QTemporaryDir tmp;
    const QString file = tmp.filePath("sample.zip");
    const TCheckedDownload r = DownloadCheckedFile(server.Url("/drip"), file, {}, 1 << 20, {}, {}, nullptr, 1500);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("took too long"));
    EXPECT_FALSE(QFile::exists(file));
    QByteArray body = "stale";
    const TCheckedDownload m = DownloadCheckedBytes(server.Url("/drip"), body, 1 << 20, nullptr, 1500);
    EXPECT_FALSE(m.ok);
    EXPECT_EQ(m.error, QStringLiteral("took too long"));
    EXPECT_TRUE(body.isEmpty());
}
