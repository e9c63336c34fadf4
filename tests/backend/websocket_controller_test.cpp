// The socket service on fake sockets and the virtual clock: address, heartbeat, reconnection,
// sign-out, frames dropped while closed, one parse per frame and the masked connection log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/WebSocketController.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/net/FakeWebSocket.h"
#include "engine/storage/Resources.h"
#include "foundation/records/GameSettings.h"
#include "foundation/services/LoggerService.h"
#include "support/EngineFixture.h"

namespace zavik {
namespace {

// The id and token are pasted into the JSON text as they are, so a quote or backslash in either
// would make it invalid. SessionOf("42", "abc") gives {"user_id":"42","jwt":"abc"}.
DSession SessionOf(const std::string& userId, const std::string& token) {
    return DSession(R"({"user_id":")" + userId + R"(","jwt":")" + token + R"("})");
}

// The controller is built fresh for a test and gets its sockets from the fake factory, so no real
// connection is made. A test plays the peer through the Play calls of a fake socket and moves time
// with StepSeconds. No socket exists until Connect, so sockets.Last() has a meaning only after it.
class WebSocketControllerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto* go = engine::GameObject::Create("Socket");
        ws = go->AddComponent<WebSocketController>();
        WebSocketControllerrArgs args;
        args.Host = "http://127.0.0.1:4000/";
        ws->Init(args);
        // The factory has to be set before the first Connect, since that call is what creates a
        // socket.
        ws->SetSocketFactory(sockets.Factory());
        // The three handlers capture this fixture, so their handles are kept and cut in TearDown.
        // The counts tell a normal close from an error, which the controller reports as two
        // separate events.
        opened = ws->ConnectionOpened.Subscribe([this] { ++openedCount; });
        closed = ws->ConnectionClosed.Subscribe([this] { ++closedCount; });
        broken = ws->ConnectionBroken.Subscribe([this] { ++brokenCount; });
    }

    // The handlers are cut before the base class tears the engine down, so nothing raised during
    // that step can count. One test destroys the controller itself first, so these calls also run
    // after the events' owner is gone.
    void TearDown() override {
        opened.Disconnect();
        closed.Disconnect();
        broken.Disconnect();
        EngineFixture::TearDown();
    }

    // Connects with a session and lets the peer accept.
    engine::FakeWebSocket& ConnectOpen() {
        // The session must come before Connect, because Connect without one opens nothing. The
        // returned reference stays with this socket, while sockets.Last() moves on to a newer one
        // after a reconnection.
        ws->SetSession(SessionOf("42", "tok-secret"));
        ws->Connect();
        sockets.Last().PlayOpen();
        return sockets.Last();
    }

    // The two switches are independent: with debugLog on and connectionLog off, the address line
    // of Connect is still written but GameLog() stays empty. The component is not returned, as
    // tests read its text through the static GameLog().
    static void StartLog(bool debugLog, bool connectionLog) {
        LoggerServiceArgs args;
        args.IsLogEnabled = debugLog;
        args.IsWritelogEnabled = connectionLog;
        auto* go = engine::GameObject::Create("Logger");
        go->AddComponent<LoggerService>()->Init(args);
    }

    // Counts exact matches of the whole text, so a frame that differs in one character, or merely
    // contains the text, adds nothing.
    static int CountOf(const std::vector<std::string>& sent, const std::string& text) {
        int n = 0;
        for (const auto& s : sent) n += s == text ? 1 : 0;
        return n;
    }

    engine::FakeWebSocketFactory sockets;
    // Belongs to its GameObject, not to the fixture. A test that destroys the object must set this
    // to null.
    WebSocketController* ws = nullptr;
    engine::Connection opened, closed, broken;
    // These add up over a whole test, so a test that loops over cases compares differences instead
    // of totals.
    int openedCount = 0, closedCount = 0, brokenCount = 0;
};

TEST_F(WebSocketControllerTest, AddressFromEveryShippedEnvironment) {
    // Reads the settings resource itself instead of a copy in the test, so changing an address
    // there without changing the table below fails here.
    std::optional<std::string> text = engine::Resources::Load("Zavik/Settings");
    ASSERT_TRUE(text.has_value());
    std::string error;
    std::optional<GameSettings> shipped = GameSettings::FromJson(*text, error);
    // Stops the test on a parse failure, because the loop dereferences the value.
    ASSERT_TRUE(shipped.has_value()) << error;

    struct Case {
        BackendEnviroment env;
        std::string base;
    };
    // The expected bases carry the socket scheme, the port where there is one, and the final
    // slash. Staging and development share one address.
    const Case cases[] = {
        {BackendEnviroment::productionWeb, "wss://play.zavik.invalid/"},
        {BackendEnviroment::production, "ws://api.zavik.invalid:8888/"},
        {BackendEnviroment::staging, "ws://127.0.0.1:4000/"},
        {BackendEnviroment::development, "ws://127.0.0.1:4000/"},
        {BackendEnviroment::custom, "ws://192.0.2.10:4000/"},
    };
    for (const Case& c : cases) {
        GameSettings settings = *shipped;
        settings.BackendEnv = c.env;
        WebSocketControllerrArgs args;
        args.Host = settings.WsHost();
        // The same controller is initialised again with another host. Connect then replaces the
        // socket of the case before, which was not opened, so Last() is the one made for this
        // case.
        ws->Init(args);
        ws->SetSession(SessionOf("42", "abc"));
        ws->Connect();
        EXPECT_EQ(sockets.Last().Url(), c.base + "socket/websocket?user_id=42&access_token=abc") << args.Host;
    }
}

TEST_F(WebSocketControllerTest, SchemesMapAndIdsArePercentEncoded) {
    struct Case {
        std::string host, userId, token, expected;
    };
    const Case cases[] = {
        {"https://h/", "7", "t", "wss://h/socket/websocket?user_id=7&access_token=t"},
        {"HTTP://h:1/", "7", "t", "ws://h:1/socket/websocket?user_id=7&access_token=t"},
        {"ws://h/", "7", "t", "ws://h/socket/websocket?user_id=7&access_token=t"},
        {"wss://h/", "7", "t", "wss://h/socket/websocket?user_id=7&access_token=t"},
        // Text that would end or extend the query is encoded, not taken as query syntax.
        {"http://h/", "1&admin=1", "a+b/c=d e#f",
         "ws://h/socket/websocket?user_id=1%26admin%3D1&access_token=a%2Bb%2Fc%3Dd%20e%23f"},
    };
    // The address is a static function of its three arguments, so these cases need neither a
    // session nor a socket.
    for (const Case& c : cases)
        EXPECT_EQ(WebSocketController::SocketAddress(c.host, c.userId, c.token), c.expected) << c.host;
}

TEST_F(WebSocketControllerTest, ConnectLogsTheAddressWithoutTheTokenAndSetsTheKeepAlive) {
    StartLog(true, false);
    engine::test::LogCapture log;
    ws->SetSession(SessionOf("42", "tok-secret"));
    ws->Connect();
    // This would also match a line with the token after the equals sign, so the next check is the
    // one that proves the token is left out.
    EXPECT_TRUE(
        log.Contains("WebSocketController. Try connect to websocket: "
                     "ws://127.0.0.1:4000/socket/websocket?user_id=42&access_token="));
    EXPECT_FALSE(log.Contains("tok-secret"));
    EXPECT_EQ(sockets.Last().OpenCalls(), 1);
    // The silence limit equals three ping intervals, 3 x 1000 ms.
    EXPECT_EQ(sockets.Last().Options().pingIntervalMs, 1000);
    EXPECT_EQ(sockets.Last().Options().silenceTimeoutMs, 3000);
}

TEST_F(WebSocketControllerTest, FramesSentWhileClosedAreDropped) {
    ws->Send("before connect");  // no socket at all
    EXPECT_EQ(sockets.Count(), 0u);

    ws->SetSession(SessionOf("42", "tok"));
    ws->Connect();
    // A socket exists here but the peer has not accepted it, which still counts as closed for
    // Send.
    ws->Send("while opening");
    EXPECT_FALSE(ws->IsConnectionOpen());

    sockets.Last().PlayOpen();
    EXPECT_TRUE(ws->IsConnectionOpen());
    ws->Send("open");
    sockets.Last().PlayClose(1006);
    ws->Send("after close");
    // 0.3 s lies inside the 0.5 s wait before the reconnection, so the controller has no open
    // socket at this point.
    StepSeconds(0.3f);
    ws->Send("before the reconnection");

    // Of the five texts, just the one sent between open and close arrives. The others are not
    // queued either: the two sent before the opening would otherwise have come out with it.
    EXPECT_EQ(sockets.At(0).Sent(), std::vector<std::string>{"open"});
    EXPECT_EQ(openedCount, 1);
    EXPECT_EQ(closedCount, 1);
    EXPECT_EQ(brokenCount, 0);
}

TEST_F(WebSocketControllerTest, HeartbeatEveryTenSecondsWithTheExactText) {
    engine::FakeWebSocket& socket = ConnectOpen();
    // Compared as whole text, so the order of the keys and the ref "2" are part of what is
    // checked.
    const std::string heartbeat = R"({"topic":"phoenix","event":"heartbeat","payload":{},"ref":"2"})";
    // The clock stands at 9.9 s, then 10.1 s, then 20.1 s, so the beats due at 10 s and 20 s fall
    // just inside the second and third steps.
    StepSeconds(9.9f);
    EXPECT_EQ(CountOf(socket.Sent(), heartbeat), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(socket.Sent(), std::vector<std::string>{heartbeat});
    StepSeconds(10.0f);
    EXPECT_EQ(CountOf(socket.Sent(), heartbeat), 2);

    // A new Connect restarts the period: nothing 9.9 s after it, one at 10 s.
    StepSeconds(5.0f);
    // This happens at 25.1 s. Had the old period gone on, a beat would have come at 30 s, within
    // the next 9.9 s step, so an empty list on the new socket proves the restart.
    ws->Connect();
    engine::FakeWebSocket& second = sockets.Last();
    second.PlayOpen();
    StepSeconds(9.9f);
    EXPECT_TRUE(second.Sent().empty());
    EXPECT_EQ(CountOf(socket.Sent(), heartbeat), 2);  // the dropped socket got none
    StepSeconds(0.2f);
    EXPECT_EQ(CountOf(second.Sent(), heartbeat), 1);
}

TEST_F(WebSocketControllerTest, EachDropRaisesOneEventAndSchedulesOneReconnect) {
    struct Case {
        const char* name;
        bool closeFirst;
    };
    for (Case c : {Case{"close", true}, Case{"error", false}}) {
        SCOPED_TRACE(c.name);
        // Sockets and counts from the first pass are still there in the second, hence the starting
        // values.
        const std::size_t before = sockets.Count();
        const int closedBefore = closedCount, brokenBefore = brokenCount;
        // In the second pass this replaces the socket left open by the first. That replacement
        // raises no event, so it does not disturb the differences checked below.
        engine::FakeWebSocket& socket = ConnectOpen();
        // The second report of the same socket reaches nobody: the first drop detached it.
        if (c.closeFirst) {
            socket.PlayClose(1000, "bye", true);
            socket.PlayError();
        } else {
            socket.PlayError();
            socket.PlayClose(1000);
        }
        EXPECT_TRUE(socket.Detached());
        EXPECT_TRUE(socket.CloseCalled());
        EXPECT_FALSE(ws->IsConnectionOpen());
        EXPECT_EQ(closedCount - closedBefore, c.closeFirst ? 1 : 0);
        EXPECT_EQ(brokenCount - brokenBefore, c.closeFirst ? 0 : 1);

        // The steps reach 0.4 s and then 0.55 s, on either side of the 0.5 s delay.
        StepSeconds(0.4f);
        EXPECT_EQ(sockets.Count(), before + 1) << "reconnected too early";
        StepSeconds(0.15f);
        ASSERT_EQ(sockets.Count(), before + 2);
        EXPECT_EQ(sockets.Last().OpenCalls(), 1);
        EXPECT_EQ(sockets.Last().Url(), "ws://127.0.0.1:4000/socket/websocket?user_id=42&access_token=tok-secret");
        // A second scheduled reconnection would have fired well within these 3 s. The new socket
        // is still unanswered during this time, and that alone starts no further attempt.
        StepSeconds(3.0f);
        EXPECT_EQ(sockets.Count(), before + 2) << "more than one reconnection";
        // The heartbeat of the dropped socket is gone; the new one keeps its own.
        EXPECT_TRUE(socket.Sent().empty());
        sockets.Last().PlayOpen();
    }
}

TEST_F(WebSocketControllerTest, ReconnectionRepeatsWhileTheServerKeepsRefusing) {
    ConnectOpen();
    // The first pass fails an open socket, the later ones fail sockets that were never accepted,
    // so both cases must schedule a retry. One first socket plus three retries makes the four
    // counted at the end.
    for (int i = 0; i < 3; ++i) {
        engine::WebSocketError refused;
        // With a server response present, the log line is built from its status code and message.
        refused.hasResponse = true;
        refused.statusCode = 403;
        refused.statusMessage = "Forbidden";
        // A new capture for each pass, so a line from an earlier refusal cannot satisfy the check.
        engine::test::LogCapture log;
        sockets.Last().PlayError(refused);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                                 "OnErrorWS errorMsg Status Code from Server: 403 and Message: Forbidden"));
        // The same 0.55 s is enough after each refusal, so the delay does not grow with repeated
        // failures.
        StepSeconds(0.55f);
    }
    EXPECT_EQ(sockets.Count(), 4u);
    EXPECT_EQ(brokenCount, 3);
}

TEST_F(WebSocketControllerTest, ConnectWhileOpenReplacesTheSocketSilently) {
    engine::FakeWebSocket& first = ConnectOpen();
    ws->Connect();
    // The old socket is detached as well as closed, so its late reports cannot be taken for a drop
    // of the new one.
    EXPECT_TRUE(first.Detached());
    EXPECT_TRUE(first.CloseCalled());
    EXPECT_EQ(closedCount, 0);
    EXPECT_EQ(brokenCount, 0);
    sockets.Last().PlayOpen();
    EXPECT_EQ(openedCount, 2);
    // Long enough for a reconnection, had the replacement been treated as a lost connection.
    StepSeconds(1.0f);
    EXPECT_EQ(sockets.Count(), 2u);
}

TEST_F(WebSocketControllerTest, SignOutCancelsTheScheduledReconnectAndForgetsTheSession) {
    ConnectOpen();
    sockets.Last().PlayClose(1006);
    ws->Disconnect();  // sign-out inside the 0.5 s before the reconnection
    // Four times the reconnection delay, so a timer that survived the sign-out would have opened a
    // second socket.
    StepSeconds(2.0f);
    EXPECT_EQ(sockets.Count(), 1u);
    EXPECT_FALSE(ws->HasSession());

    // A later Connect (a stray one, with no sign-in before it) writes one line and opens nothing.
    engine::test::LogCapture log;
    ws->Connect();
    EXPECT_EQ(sockets.Count(), 1u);
    // The capture starts just before the stray Connect, so its size counts that call's output
    // alone.
    EXPECT_EQ(log.Size(), 1u);

    // The next sign-in sets its own session and connects with it.
    ws->SetSession(SessionOf("43", "new-token"));
    ws->Connect();
    ASSERT_EQ(sockets.Count(), 2u);
    EXPECT_EQ(sockets.Last().Url(), "ws://127.0.0.1:4000/socket/websocket?user_id=43&access_token=new-token");
}

TEST_F(WebSocketControllerTest, DisconnectWhileOpenRaisesNothing) {
    engine::FakeWebSocket& socket = ConnectOpen();
    ws->Disconnect();
    EXPECT_TRUE(socket.Detached());
    EXPECT_TRUE(socket.CloseCalled());
    EXPECT_EQ(closedCount, 0);
    EXPECT_EQ(brokenCount, 0);
    // Covers both timers at once: the reconnection after 0.5 s and the heartbeat after 10 s.
    StepSeconds(11.0f);
    EXPECT_TRUE(socket.Sent().empty());  // no heartbeat either
    EXPECT_EQ(sockets.Count(), 1u);
}

TEST_F(WebSocketControllerTest, EveryFrameIsParsedOnceAndSharedByAllSubscribers) {
    engine::FakeWebSocket& socket = ConnectOpen();
    std::vector<engine::JsonNode> got;
    engine::Connection a = ws->MessageReceived.Subscribe([&](const engine::JsonNode& n) { got.push_back(n); });
    engine::Connection b = ws->MessageReceived.Subscribe([&](const engine::JsonNode& n) { got.push_back(n); });
    socket.PlayMessage(R"({"topic":"rooms","event":"rooms:list","ref":null,"payload":{"type":"list"}})");
    ASSERT_EQ(got.size(), 2u);
    // Compares identity, not content. Parsing once per subscriber would give two nodes with equal
    // text, which this check rejects.
    EXPECT_TRUE(got[0].SameNode(got[1]));
    EXPECT_EQ(got[0]["payload"]["type"].AsText(), "list");
}

TEST_F(WebSocketControllerTest, ConnectionLogMasksSecretsButTheWireKeepsThem) {
    // Both switches are on, so the frames go to the engine log as well as to GameLog(), and both
    // places are searched for the secrets.
    StartLog(true, true);
    engine::test::LogCapture log;
    engine::FakeWebSocket& socket = ConnectOpen();

    // The frames hold the two kinds of secret, a passcode and a private chat text. The lobby frame
    // has the same "message" key but must stay readable, so masking cannot go by the key alone.
    const std::string join = R"({"topic":"game:77","event":"phx_join","ref":"1","payload":{"passcode":"pass-1234"}})";
    const std::string chat =
        R"({"topic":"chat:9","event":"chat:message","ref":"1","payload":{"message":"meet at five"}})";
    const std::string lobby = R"({"topic":"lobby_v2","event":"lobby:state","ref":"1","payload":{"message":"aloha"}})";
    const std::string wordy =
        R"({"topic":"chat:9","event":"chat:message","ref":"1","payload":{"message":"my heartbeat"}})";
    ws->Send(join);
    ws->Send(chat);
    ws->Send(lobby);
    ws->Send(wordy);
    ws->HeartBeat();
    // In an inbound chat frame the text sits one level deeper, inside an object that is also
    // called "message". The inner text is masked while the speaker beside it stays in the log.
    socket.PlayMessage(R"({"topic":"chat:9","event":"chat:message","ref":null,)"
                       R"("payload":{"type":"message","message":{"speaker":"5","message":"see you"}}})");
    socket.PlayMessage(R"({"topic":"phoenix","event":"phx_reply","ref":"2","payload":{"status":"ok","response":{}}})");

    // The wire carries the frames unchanged.
    ASSERT_EQ(socket.Sent().size(), 5u);
    EXPECT_EQ(socket.Sent()[0], join);
    EXPECT_EQ(socket.Sent()[1], chat);

    // The log is read after all the traffic, and the wire was checked first, so masking is shown
    // to work on the logged text and not on the frame that is sent.
    const std::string& gameLog = LoggerService::GameLog();
    for (const char* secret : {"pass-1234", "meet at five", "see you"}) {
        EXPECT_EQ(gameLog.find(secret), std::string::npos) << secret;
        EXPECT_FALSE(log.Contains(secret)) << secret;
    }
    EXPECT_NE(gameLog.find("aloha"), std::string::npos);  // lobby texts are no private chat
    EXPECT_NE(gameLog.find("\"speaker\":\"5\""), std::string::npos);
    EXPECT_EQ(gameLog.find("heartbeat"), std::string::npos);
    EXPECT_EQ(gameLog.find("phx_reply"), std::string::npos);

    std::size_t outEntries = 0, inEntries = 0;
    // Each search starts one character after the last hit, so it moves on to the next entry and
    // ends at npos.
    for (std::size_t at = gameLog.find("type: OUT"); at != std::string::npos; at = gameLog.find("type: OUT", at + 1))
        ++outEntries;
    for (std::size_t at = gameLog.find("type: IN"); at != std::string::npos; at = gameLog.find("type: IN", at + 1))
        ++inEntries;
    // Five frames were sent and three are logged: the heartbeat and the chat text containing that
    // word get no entry. Of the two received, the phx_reply is the one left out.
    EXPECT_EQ(outEntries, 3u);
    EXPECT_EQ(inEntries, 1u);
    // The log shows the JSON indented over several lines, while the wire carries it compact.
    EXPECT_TRUE(log.Contains("WebSocketController. Sended message: \n{\n  \"topic\": \"game:77\""));
    EXPECT_TRUE(log.Contains("WebSocketController. Received message: \n"));
}

TEST_F(WebSocketControllerTest, ConnectionLogOffPreparesNothing) {
    // The debug log stays on, so the missing frame lines below are due to the connection switch
    // alone.
    StartLog(true, false);
    engine::test::LogCapture log;
    engine::FakeWebSocket& socket = ConnectOpen();
    ws->Send(R"({"topic":"rooms","event":"phx_join","ref":"1","payload":{"message":"hello"}})");
    socket.PlayMessage(R"({"topic":"rooms","event":"x","ref":null,"payload":{"type":"list"}})");
    // Switching the log off must not affect the sending itself.
    EXPECT_EQ(socket.Sent().size(), 1u);
    EXPECT_TRUE(LoggerService::GameLog().empty());
    EXPECT_FALSE(log.Contains("Sended message"));
    EXPECT_FALSE(log.Contains("Received message"));
}

TEST_F(WebSocketControllerTest, OpenAndCloseLinesGoToTheEngineLog) {
    // No logger is started here, so these lines do not depend on its switches. The capture has to
    // exist before ConnectOpen, which is when the open line is written.
    engine::test::LogCapture log;
    engine::FakeWebSocket& socket = ConnectOpen();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OnOpenWS"));
    socket.PlayClose(1001);
    // A close without a reason text is logged as "null". Both lines are written at error level,
    // though neither event is an error.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "WebSocketController. OnClosed code 1001, msg: null"));
}

TEST_F(WebSocketControllerTest, NothingHappensOnceTheServiceIsDestroyed) {
    engine::FakeWebSocket& socket = ConnectOpen();
    engine::GameObject::DestroyImmediate(ws->gameObject());
    // The pointer would dangle after the destruction.
    ws = nullptr;
    EXPECT_TRUE(socket.Detached());
    // The fake socket outlives the controller, so a late close can still arrive. It must find no
    // handler, and the following second shows that no reconnection was left behind.
    socket.PlayClose(1006);
    StepSeconds(1.0f);
    EXPECT_EQ(closedCount, 0);
    EXPECT_EQ(sockets.Count(), 1u);
}

}  // namespace
}  // namespace zavik
