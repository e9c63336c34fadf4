// The socket endpoint in-process, behind the server's HTTP front on a loopback port, with one
// test channel plugged into its registry; the client is the real socket service.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/core/LogCapture.h"
#include "server/HttpListener.h"
#include "server/ws/SocketEndpoint.h"
#include "support/EngineFixture.h"
#include "ws_client_fixture.h"

namespace zavik::test {
namespace {

namespace json = boost::json;
using server::ws::ChannelHandlers;
using server::ws::ChannelReply;
using server::ws::SocketPeer;

// Runs a socket endpoint behind a real HTTP listener on its own thread and talks to it with the
// client's socket service. SetUp plugs in a well-behaved "test:*" channel and a "boom:*" channel
// whose join throws, and hands upgrade requests from the listener to the endpoint. Tests then
// connect, send frames with Ask and pump the main thread until the answer arrives, checking both
// the client's frames and the registry's own view of sockets and subscribers. Handlers work off
// the test's thread, so the record of leaves is shared under a mutex, and TearDown has to stop
// things in a fixed order.
class SocketEndpointTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Stands in for the session lookup: two known tokens map to users 7 and 8, and no value
        // means that there is no session.
        endpoint = std::make_unique<server::ws::SocketEndpoint>([](const std::string& token) -> std::optional<int64_t> {
            if (token == "token of 7") return 7;
            if (token == "token of 8") return 8;
            return std::nullopt;
        });
        ChannelHandlers test;
        // Names the event that ends a subscription on this channel, so it never needs a branch in
        // onEvent.
        test.leaveEvent = "test:leave";
        test.onJoin = [](const SocketPeer& peer, const std::string& topic, const json::object& payload) {
            const json::value* code = payload.if_contains("passcode");
            // A missing passcode or one that is not a string is refused just like a wrong one.
            if (!code || !code->is_string() || code->as_string() != "1234")
                return ChannelReply::Reason("wrong passcode");
            json::object r;
            r["joined"] = topic;
            r["user"] = peer.userId;
            return ChannelReply::Ok(r);
        };
        test.onEvent = [this](const SocketPeer& peer, const std::string& topic, const std::string& event,
                              const json::object& payload) -> std::optional<ChannelReply> {
            if (event == "test:ask") {
                json::object r;
                r["answer"] = 42;
                return ChannelReply::Ok(r);
            }
            if (event == "test:echo") endpoint->Channels().Push(peer.socket, topic, "test:echoed", payload);
            // No value means no reply frame: test:echo is answered only by the push above, and a
            // test has to wait for that event instead of using Ask.
            return std::nullopt;
        };
        // Called from the server's side while the test may be reading the list, hence the lock
        // here and in Left.
        test.onLeave = [this](const SocketPeer& peer, const std::string& topic) {
            std::lock_guard lock(leftMutex);
            left.push_back(topic + " by " + std::to_string(peer.userId));
        };
        // One registration serves every topic with the prefix, such as test:a and test:z.
        endpoint->Channels().Register("test:*", test);
        ChannelHandlers boom;
        boom.onJoin = [](const SocketPeer&, const std::string&, const json::object&) -> ChannelReply {
            throw std::runtime_error("broken channel");
        };
        endpoint->Channels().Register("boom:*", boom);

        // Plain requests only get a 404; the tests reach the endpoint through upgrades.
        listener = std::make_unique<server::HttpListener>([](const server::ServerRequest&) {
            server::ServerResponse r;
            r.status = 404;
            return r;
        });
        listener->SetUpgradeHandler([this](server::ws::UpgradeRequest& u) { endpoint->Serve(u); });
        // Port 0 lets the system pick a free port, so the host can only be put together after
        // Listen has succeeded.
        ASSERT_TRUE(listener->Listen(0));
        // Run blocks until Stop, so it needs a thread of its own.
        runner = std::thread([this] { listener->Run(); });
        host = "http://127.0.0.1:" + std::to_string(listener->Port()) + "/";
    }

    void TearDown() override {
        EngineFixture::TearDown();  // drops the client sockets
        engine::MainThreadDispatcher::Clear();
        // Stop makes Run return, without which the join below would hang. The endpoint is
        // destroyed last because the listener's upgrade handler calls into it, and connection
        // threads may still be there until the listener is reset.
        endpoint->Stop();
        listener->Stop();
        runner.join();
        listener.reset();  // waits for the connection threads
        endpoint.reset();
    }

    // Returns a copy made under the lock, so the caller can compare it while handlers go on
    // adding.
    std::vector<std::string> Left() {
        std::lock_guard lock(leftMutex);
        return left;
    }

    static std::string ReasonOf(const engine::JsonNode& reply) {
        return reply["payload"]["response"]["reason"].AsText();
    }

    std::unique_ptr<server::ws::SocketEndpoint> endpoint;
    std::unique_ptr<server::HttpListener> listener;
    std::thread runner;
    std::string host;
    std::mutex leftMutex;
    std::vector<std::string> left;
};

TEST_F(SocketEndpointTest, JoinEventsPushesAndTheChannelsOwnLeave) {
    WsClient c(host);
    c.Connect("7", "token of 7");
    ASSERT_TRUE(WsClient::Pump([&] { return c.opened == 1; }));

    engine::JsonNode refused = c.Ask("test:a", "phx_join", R"({"passcode":"0000"})");
    EXPECT_EQ(refused["payload"]["status"].AsText(), "error");
    EXPECT_EQ(ReasonOf(refused), "wrong passcode");
    // A refused join must leave no subscription behind.
    EXPECT_TRUE(endpoint->Channels().Subscribers("test:a").empty());

    // A ref other than Ask's default of 1 shows that the reply carries the ref of its own request.
    engine::JsonNode joined = c.Ask("test:a", "phx_join", R"({"passcode":"1234"})", "7");
    EXPECT_EQ(joined["payload"]["status"].AsText(), "ok");
    EXPECT_EQ(joined["payload"]["response"]["joined"].AsText(), "test:a");
    EXPECT_EQ(joined["payload"]["response"]["user"].AsInt(), 7);
    EXPECT_EQ(joined["ref"].AsText(), "7");
    ASSERT_EQ(endpoint->Channels().Subscribers("test:a").size(), 1u);
    EXPECT_EQ(endpoint->Channels().Subscribers("test:a")[0].userId, 7);

    EXPECT_EQ(c.Ask("test:a", "test:ask", "{}")["payload"]["response"]["answer"].AsInt(), 42);

    // The frame count is taken before sending, so that Find cannot match an earlier frame.
    std::size_t from = c.frames.size();
    c.ws->Send(R"({"topic":"test:a","event":"test:echo","ref":"1","payload":{"n":"5"}})");
    ASSERT_TRUE(WsClient::Pump([&] { return !c.Find(from, "test:a", "test:echoed").IsAbsent(); }));
    EXPECT_EQ(c.Find(from, "test:a", "test:echoed")["payload"]["n"].AsText(), "5");

    from = c.frames.size();
    json::object note;
    note["type"] = "command";
    // Broadcast returns how many subscribers it reached: 1 here, and 0 after the leave below.
    EXPECT_EQ(endpoint->Channels().Broadcast("test:a", "game:command", note), 1u);
    ASSERT_TRUE(WsClient::Pump([&] { return !c.Find(from, "test:a", "game:command").IsAbsent(); }));

    // The channel's own leave event ends the subscription; the topic is unmatched afterwards.
    EXPECT_EQ(c.Ask("test:a", "test:leave", R"({"message":"bye"})")["payload"]["status"].AsText(), "ok");
    // Read without pumping, so onLeave has to have run before the reply to the leave was sent.
    EXPECT_EQ(Left(), std::vector<std::string>{"test:a by 7"});
    EXPECT_EQ(ReasonOf(c.Ask("test:a", "test:ask", "{}")), "unmatched topic");
    EXPECT_EQ(endpoint->Channels().Broadcast("test:a", "game:command", note), 0u);
}

TEST_F(SocketEndpointTest, HeartbeatAndUnmatchedTopics) {
    WsClient c(host);
    c.Connect("7", "token of 7");
    ASSERT_TRUE(WsClient::Pump([&] { return c.opened == 1; }));

    std::size_t from = c.frames.size();
    c.ws->HeartBeat();
    ASSERT_TRUE(WsClient::Pump([&] { return !c.Find(from, "phoenix", "phx_reply").IsAbsent(); }));
    engine::JsonNode beat = c.Find(from, "phoenix", "phx_reply");
    EXPECT_EQ(beat["ref"].AsText(), "2");
    EXPECT_EQ(beat["payload"]["status"].AsText(), "ok");
    // The response is an object even when the reply has nothing to say.
    EXPECT_EQ(beat["payload"]["response"].Kind(), engine::JsonKind::Object);

    struct Case {
        const char* topic;
        const char* event;
    };
    // The last case shows that the topic which answers heartbeats still cannot be joined.
    for (Case k : {Case{"test:b", "test:ask"},    // registered, not joined
                   Case{"lobby_v2", "phx_join"},  // nobody serves it here
                   Case{"test:b", "test:leave"},  // leaving what was never joined
                   Case{"phoenix", "phx_join"}}) {
        engine::JsonNode reply = c.Ask(k.topic, k.event, "{}");
        EXPECT_EQ(reply["payload"]["status"].AsText(), "error") << k.topic << " " << k.event;
        EXPECT_EQ(ReasonOf(reply), "unmatched topic") << k.topic << " " << k.event;
    }
    // Leaving a topic that was never joined must not reach the channel's onLeave.
    EXPECT_TRUE(Left().empty());
}

TEST_F(SocketEndpointTest, AThrowingHandlerAnswersAnErrorAndTheSocketGoesOn) {
    WsClient c(host);
    c.Connect("7", "token of 7");
    ASSERT_TRUE(WsClient::Pump([&] { return c.opened == 1; }));
    engine::JsonNode reply = c.Ask("boom:1", "phx_join", "{}");
    // The client sees a fixed reason, not the exception's own text "broken channel".
    EXPECT_EQ(ReasonOf(reply), "internal error");
    EXPECT_TRUE(endpoint->Channels().Subscribers("boom:1").empty());
    // A join on the same socket still works, so the exception cost only the one request.
    EXPECT_EQ(c.Ask("test:a", "phx_join", R"({"passcode":"1234"})")["payload"]["status"].AsText(), "ok");
    EXPECT_EQ(c.closed + c.broken, 0);
}

TEST_F(SocketEndpointTest, UpgradesWithoutALiveSessionAreRefused) {
    struct Case {
        const char* userId;
        const char* token;
    };
    // An unknown token, a valid token under another user's id, an empty token and an empty id: the
    // id and the token have to agree, and neither may be missing.
    for (Case k : {Case{"7", "not a token"}, Case{"8", "token of 7"}, Case{"7", ""}, Case{"", "token of 7"}}) {
        SCOPED_TRACE(std::string(k.userId) + " / " + k.token);
        engine::test::LogCapture log;
        WsClient c(host, std::string("Refused ") + k.userId + k.token);
        if (*k.token) {
            c.Connect(k.userId, k.token);
        } else {
            // The service opens nothing without a token; ask the socket directly.
            c.ws->SetSession(DSession(R"({"user_id":"7","jwt":"x"})"));
            // Cuts the address at the token parameter and puts it back empty, so the "x" that got
            // past the service never reaches the server.
            c.ws->SetSocketFactory([](const std::string& url, const engine::WebSocketOptions& o) {
                return engine::CreateWebSocket(url.substr(0, url.find("&access_token=")) + "&access_token=", o);
            });
            c.ws->Connect();
        }
        // A refused handshake is reported as broken and not as closed, since the socket never
        // opened.
        ASSERT_TRUE(WsClient::Pump([&] { return c.broken == 1; }));
        EXPECT_EQ(c.opened, 0);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OnErrorWS errorMsg Status Code from Server: 403"));
        EXPECT_EQ(endpoint->Channels().SocketCount(), 0u);
        c.ws->Disconnect();
    }
}

TEST_F(SocketEndpointTest, ServerClosesAndTheClientComesBack) {
    struct Case {
        const char* name;
        std::function<void(WsClient&)> cut;
        const char* closeLine;
    };
    // The first cut is the server's own decision, made by user id; the second is provoked by the
    // client with text that does not parse as a frame. Each must reach the client with its own
    // code and reason.
    const Case cases[] = {
        {"kicked by the server", [this](WsClient&) { endpoint->Channels().CloseSocketsOf(7, 4000, "kicked"); },
         "OnClosed code 4000, msg: kicked"},
        {"malformed frame", [](WsClient& c) { c.ws->Send("this is no frame"); },
         "OnClosed code 1007, msg: malformed frame"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        engine::test::LogCapture log;
        WsClient c(host, k.name);
        c.Connect("7", "token of 7");
        ASSERT_TRUE(WsClient::Pump([&] { return c.opened == 1; }));
        ASSERT_EQ(c.Ask("test:z", "phx_join", R"({"passcode":"1234"})")["payload"]["status"].AsText(), "ok");

        k.cut(c);
        ASSERT_TRUE(WsClient::Pump([&] { return c.closed == 1; }));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, k.closeLine));
        EXPECT_EQ(c.broken, 0);
        // The client can see the close before the server has dropped its socket, so the count is
        // waited for and not checked at once.
        ASSERT_TRUE(WsClient::Pump([&] { return endpoint->Channels().SocketCount() == 0; }));
        EXPECT_TRUE(endpoint->Channels().Subscribers("test:z").empty());  // the subscription died with the socket

        // Pump lets no game time pass, so frames are stepped here to give the service time to
        // reconnect by itself; the test does not call Connect again.
        ASSERT_TRUE(WsClient::AfterSeconds(0.5f, [&] { return c.opened == 2; }));
        EXPECT_EQ(c.closed, 1);
        // The server counts the socket once its accept completes, which may be just after the
        // client has read the handshake's answer.
        EXPECT_TRUE(WsClient::Pump([&] { return endpoint->Channels().SocketCount() == 1; }));
        // The new socket has joined nothing yet.
        EXPECT_EQ(ReasonOf(c.Ask("test:z", "test:ask", "{}")), "unmatched topic");
        c.ws->Disconnect();
        // The next case connects as the same user and again expects exactly one socket, so this
        // one must be gone first.
        ASSERT_TRUE(WsClient::Pump([&] { return endpoint->Channels().SocketCount() == 0; }));
        std::lock_guard lock(leftMutex);
        left.clear();
    }
}

}  // namespace
}  // namespace zavik::test
