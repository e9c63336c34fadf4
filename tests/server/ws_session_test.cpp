// The client's socket service against the real zavik-server: upgrades are checked against the
// server's sessions, the heartbeat is answered, unknown topics are unmatched, and a socket the
// server closes comes back by itself.
#include <gtest/gtest.h>

#include "server_client_fixture.h"
#include "ws_client_fixture.h"

namespace zavik::test {
namespace {

// Drives the client's socket service against the fixture's server. Each test signs up its own
// users, connects a WsClient with a user id and a token, and pumps until a counter (opened, broken
// or closed) shows the expected outcome.
class SocketSessionTest : public ServerClientFixture {};

TEST_F(SocketSessionTest, ALiveSessionConnectsAndIsAnswered) {
    DSession s = SignUpEmail("socket_user_1");
    ASSERT_FALSE(s.AccessToken.empty());
    WsClient c(server->Base());
    c.Connect(s.UserId, s.AccessToken);
    ASSERT_TRUE(WsClient::Pump([&] { return c.opened == 1; }));
    EXPECT_TRUE(c.ws->IsConnectionOpen());

    // Remembering the frame count before sending limits the search to later frames, so an earlier
    // reply can't satisfy the wait.
    std::size_t from = c.frames.size();
    c.ws->HeartBeat();
    ASSERT_TRUE(WsClient::Pump([&] { return !c.Find(from, "phoenix", "phx_reply").IsAbsent(); }));
    EXPECT_EQ(c.Find(from, "phoenix", "phx_reply")["payload"]["status"].AsText(), "ok");

    engine::JsonNode reply = c.Ask("nowhere:1", "nowhere:event", R"({"message":"hello"})");
    EXPECT_EQ(reply["payload"]["status"].AsText(), "error");
    EXPECT_EQ(reply["payload"]["response"]["reason"].AsText(), "unmatched topic");
}

TEST_F(SocketSessionTest, UpgradesWithoutTheirOwnLiveSessionAreRefused) {
    DSession a = SignUpEmail("socket_user_2");
    DSession b = SignUpEmail("socket_user_3");
    ASSERT_NE(a.UserId, b.UserId);
    struct Case {
        const char* name;
        std::string userId, token;
    };
    // Each token must fail for user a: one was made up, one is live but belongs to b, and the last
    // would be accepted if the text after the & were read as a separate parameter.
    const Case cases[] = {
        {"made-up token", a.UserId, "0123456789abcdef0123456789abcdef"},
        {"someone else's token", a.UserId, b.AccessToken},
        {"token with query syntax", a.UserId, a.AccessToken + "&user_id=" + a.UserId},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh capture per case ties the 403 line to this upgrade and not to the case before.
        engine::test::LogCapture log;
        WsClient c(server->Base(), k.name);
        c.Connect(k.userId, k.token);
        ASSERT_TRUE(WsClient::Pump([&] { return c.broken == 1; }));
        EXPECT_EQ(c.opened, 0);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Status Code from Server: 403"));
        c.ws->Disconnect();
    }
    // The server's own log names no token.
    const std::string serverLog = server->Log();
    // Finding the refusal first shows that the log has content; on an empty log the two absence
    // checks below would hold as well.
    EXPECT_NE(serverLog.find("socket upgrade refused"), std::string::npos);
    EXPECT_EQ(serverLog.find(a.AccessToken), std::string::npos);
    EXPECT_EQ(serverLog.find(b.AccessToken), std::string::npos);
}

TEST_F(SocketSessionTest, ASocketTheServerClosesReconnects) {
    DSession s = SignUpEmail("socket_user_4");
    engine::test::LogCapture log;
    WsClient c(server->Base());
    c.Connect(s.UserId, s.AccessToken);
    ASSERT_TRUE(WsClient::Pump([&] { return c.opened == 1; }));

    // Text that is no valid frame makes the server close the socket, which the client logs with
    // code 1007.
    c.ws->Send("{not a frame");
    ASSERT_TRUE(WsClient::Pump([&] { return c.closed == 1; }));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OnClosed code 1007"));
    EXPECT_FALSE(c.ws->IsConnectionOpen());

    // No second Connect is called, so opened can reach 2 only if the service reconnects by itself.
    ASSERT_TRUE(WsClient::AfterSeconds(0.5f, [&] { return c.opened == 2; }));
    EXPECT_EQ(c.closed, 1);
    EXPECT_EQ(c.broken, 0);
    std::size_t from = c.frames.size();
    c.ws->HeartBeat();
    ASSERT_TRUE(WsClient::Pump([&] { return !c.Find(from, "phoenix", "phx_reply").IsAbsent(); }));
}

}  // namespace
}  // namespace zavik::test
