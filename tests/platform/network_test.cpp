/*
 * Checks the TCP reachability probe against a listener on a free loopback port, first while it is
 * open and then after it has closed.
 */
#include "Network.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>

TEST(Reachability, OpenPortIsReachableClosedPortIsNot)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    EXPECT_TRUE(IsHostReachable("127.0.0.1", server.serverPort(), 3000));
    EXPECT_TRUE(IsHostReachable("localhost", server.serverPort(), 3000));

    // Saved before close(), because serverPort() returns 0 once the server no longer listens.
    const quint16 port = server.serverPort();
    server.close();
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(IsHostReachable("127.0.0.1", port, 3000));
    EXPECT_LT(t.elapsed(), 3500);
    EXPECT_FALSE(IsHostReachable("", 80, 3000));
}
