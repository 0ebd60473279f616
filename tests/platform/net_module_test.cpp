#include "CheckedDownload.h"
#include "NetReply.h"
#include "Network.h"
#include "local_http_server.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

using testsupport::LocalHttpServer;

namespace {

struct Outcome {
    HttpReply sync, async;
    int asyncCalls = 0;
    bool asyncAtOnce = false; // called before HttpRequestAsync returned
    TCheckedDownload download;
    QByteArray downloaded = "stale";
};

Outcome Ask(TNetModule &module, const LocalHttpServer &server)
{
    Outcome o;
    TNetSession session(nullptr, module);
    o.sync = HttpRequest(server.Url("/page"), {}, {}, 5000, kHttpDefaultMaxBytes, 5000, {}, &session);
    o.download = DownloadCheckedBytes(server.Url("/page"), o.downloaded, 1 << 20, &session, 5000);
    QObject context;
    THttpRequest request;
    request.url = server.Url("/page");
    request.deadlineMs = 5000;
    HttpRequestAsync(request, &context, [&](const HttpReply &r) {
        o.async = r;
        ++o.asyncCalls;
    }, &session);
    o.asyncAtOnce = o.asyncCalls > 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1000 && o.asyncCalls == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Long enough for a second call to show.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return o;
}

} // namespace

// Without the module every request fails as one to an unreachable host does:
// an error, no answer, the asynchronous form on a later turn of the event loop
// and once. The same requests through the built module reach the server.
TEST(NetModule, AMissingModuleFailsEveryRequestCleanly)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.IsListening());
    server.Serve("/page", "the page");

    TNetModule missing(QStringLiteral("/nonexistent/plakato8-net.so"));
    EXPECT_EQ(missing.Get(), nullptr);
    EXPECT_FALSE(missing.Error().isEmpty());
    const Outcome none = Ask(missing, server);
    EXPECT_FALSE(none.sync.networkOk);
    EXPECT_EQ(none.sync.status, 0);
    EXPECT_TRUE(none.sync.body.isEmpty());
    EXPECT_FALSE(none.sync.error.isEmpty());
    EXPECT_FALSE(none.download.ok);
    EXPECT_FALSE(none.download.error.isEmpty());
    EXPECT_TRUE(none.downloaded.isEmpty());
    EXPECT_FALSE(none.asyncAtOnce);
    EXPECT_EQ(none.asyncCalls, 1);
    EXPECT_FALSE(none.async.networkOk);
    EXPECT_FALSE(none.async.error.isEmpty());
    EXPECT_EQ(server.RequestCount("/page"), 0);

    const Outcome built = Ask(NetModule(), server);
    EXPECT_TRUE(built.sync.networkOk) << built.sync.error.toStdString();
    EXPECT_EQ(built.sync.body, "the page");
    EXPECT_TRUE(built.download.ok) << built.download.error.toStdString();
    EXPECT_EQ(built.downloaded, "the page");
    EXPECT_FALSE(built.asyncAtOnce);
    EXPECT_EQ(built.asyncCalls, 1);
    EXPECT_EQ(built.async.status, 200);
    EXPECT_EQ(built.async.body, "the page");
    EXPECT_EQ(server.RequestCount("/page"), 3);
}

// The module is opened only by an absolute path: a bare name would let the
// loader search its folders, the current one included.
TEST(NetModule, OnlyAnAbsolutePathIsOpened)
{
    ASSERT_TRUE(QFileInfo(NetModulePath()).isAbsolute());
    ASSERT_TRUE(QFileInfo::exists(NetModulePath()));
    // Where a module lies, so that only the refusal keeps it shut.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QFileInfo(NetModulePath()).absolutePath()));
    for (const QString &path : {QStringLiteral("plakato8-net.so"), QStringLiteral("./plakato8-net.so"), QString()}) {
        TNetModule module(path);
        EXPECT_EQ(module.Get(), nullptr) << path.toStdString();
        EXPECT_FALSE(module.Error().isEmpty());
    }
    QDir::setCurrent(before);
    EXPECT_NE(NetModule().Get(), nullptr) << NetModule().Error().toStdString();
}
