// The online table channel over the socket service on fake sockets: every outbound frame as it
// goes on the wire, the rejoins, and which inbound frames reach which table handler.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backend/IWebGameTable.h"
#include "backend/WebGameChannel.h"
#include "backend/WebSocketController.h"
#include "backend/records/ErrorDTO.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/net/FakeWebSocket.h"
#include "rules/records/CardValue.h"
#include "rules/records/CommandDTO.h"
#include "rules/records/JoinResultDTO.h"
#include "support/EngineFixture.h"

namespace zavik {
namespace {

// Writes down every call as "Handler" or "Handler:detail".
class RecordingTable : public IWebGameTable {
public:
    // Kept in order of arrival and compared as a whole list, so a missing, extra or misplaced call
    // fails a test.
    std::vector<std::string> calls;

    void JoinResult(const JoinResultDTO& r) override {
        // The code is written for a success too. A reply without one is recorded with 0, as in
        // "JoinResult:ok:0".
        calls.push_back("JoinResult:" + std::string(r.Success ? "ok" : "refused") + ":" + std::to_string(r.Code));
    }
    void OnError(const ErrorDTO& e) override { calls.push_back("OnError:" + std::to_string(e.Code)); }
    void OnConnetionClosed() override { calls.push_back("OnConnetionClosed"); }
// Applied to each name in the list of table messages, this defines one override per message. For
// Hit it writes "Hit:" and the game id, so "Hit:g1". A message added to that list is recorded here
// without further code.
#define ZAVIK_RECORD(Name)                                    \
    void Name(const CommandDTO& c) override {                 \
        calls.push_back(std::string(#Name) + ":" + c.GameId); \
    }
    ZAVIK_GAME_TABLE_MESSAGES(ZAVIK_RECORD)
#undef ZAVIK_RECORD
};

// Puts a real WebSocketController between the channel and the fake sockets, so the tests see the
// same text the peer would and feed frames in at the same level.
class WebGameChannelTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto* go = engine::GameObject::Create("Services");
        ws = go->AddComponent<WebSocketController>();
        WebSocketControllerrArgs args;
        args.Host = "http://127.0.0.1:4000/";
        ws->Init(args);
        ws->SetSocketFactory(sockets.Factory());
        ws->SetSession(DSession(R"({"user_id":"42","jwt":"t"})"));
        ws->Connect();
        // The socket is opened before the channel exists, so the channel cannot learn of it from
        // the opened event. Its first join therefore has to come from Init.
        sockets.Last().PlayOpen();
        channel = engine::GameObject::Create("Table")->AddComponent<WebGameChannel>();
        channel->SetSocket(ws);
        // The table is a member of the fixture and is passed by address, so it has to outlive the
        // channel's use of it.
        channel->SetTable(&table);
    }

    // Reads the newest socket. After a reconnection this is a different, initially empty list.
    const std::vector<std::string>& Sent() { return sockets.Last().Sent(); }
    // Plays the frame on the newest socket, from where it passes through the controller's parsing
    // to the channel.
    void Receive(const std::string& frame) { sockets.Last().PlayMessage(frame); }

    // Builds a command frame in either of its two places: straight under "payload" for a push, or
    // under "response" for a reply. The game id in the body is fixed at g1 whatever the topic, so
    // a frame for another game can be refused by its topic alone.
    static std::string CommandFrame(const std::string& topic, const std::string& command, bool underResponse = false) {
        const std::string body = R"({"command":")" + command + R"(","game_id":"g1"})";
        if (underResponse)
            return R"({"topic":")" + topic +
                   R"(","event":"phx_reply","ref":"1","payload":{"status":"ok","response":{"type":"command","command":)" +
                   body + "}}}";
        return R"({"topic":")" + topic +
               R"(","event":"game:command","ref":null,"payload":{"type":"command","command":)" + body + "}}";
    }

    engine::FakeWebSocketFactory sockets;
    WebSocketController* ws = nullptr;
    WebGameChannel* channel = nullptr;
    RecordingTable table;
};

TEST_F(WebGameChannelTest, EveryOperationSendsItsFrame) {
    // The join is sent at once because the socket is already open. It accounts for the single
    // frame expected before the loop.
    channel->Init("g1", "pass-7");
    CardValue card;
    card.Id = "c7";
    struct Case {
        std::function<void()> call;
        std::string payload;
        std::string event;
    };
    // Value types differ between frames and are part of the check. CoverCard sends its position as
    // text, "3", but ForceFinish sends the number 3. SendGift turns its count into "2" and its
    // flags into "1" or "0". Operations without data still carry a small message payload.
    const Case cases[] = {
        {[&] { channel->GetDraw(); }, R"({"message":"hello"})", "game:draw"},
        {[&] { channel->UpdateGame(); }, R"({"message":"hello"})", "game:update"},
        {[&] { channel->HitCard(card); }, R"({"card_id":"c7"})", "game:hit"},
        {[&] { channel->Passing(card); }, R"({"card_id":"c7"})", "game:passing"},
        {[&] { channel->CoverCard(card, 3); }, R"({"card_id":"c7","table_position":"3"})", "game:cover"},
        {[&] { channel->Pass(); }, R"({"message":"hello"})", "game:pass"},
        {[&] { channel->GrabCards(); }, R"({"message":"hello"})", "game:grab"},
        {[&] { channel->FillCards(); }, R"({"message":"hello"})", "game:fill"},
        {[&] { channel->RecoverControl(); }, R"({"message":"hello"})", "game:recover_control"},
        {[&] { channel->ForceStart(); }, R"({"message":"hello"})", "game:force_start"},
        {[&] { channel->ForceFinish(3); }, R"({"place":3})", "game:force_finish"},
        {[&] { channel->Kick("u9"); }, R"({"kick_id":"u9"})", "game:kick"},
        {[&] { channel->Confirm(); }, R"({"message":"hello"})", "game:confirm"},
        {[&] { channel->LeaveChannel(); }, R"({"message":"bye"})", "game:leave"},
        {[&] { channel->ChatMessage("u9", "smile_1"); }, R"({"receiver_id":"u9","product_id":"smile_1"})",
         "game:chat_message"},
        {[&] { channel->SendGift("u9", "rose", 2, true, false, true); },
         R"({"receiver_id":"u9","product_id":"rose","count":"2","private":"1","anon":"0","friend_request":"1"})",
         "game:send_gift"},
    };
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], R"({"topic":"game:g1","event":"phx_join","ref":"1","payload":{"passcode":"pass-7"}})");
    for (const Case& c : cases) {
        // Measured again for each case, so that an operation sending two frames or none is caught
        // at its own name.
        const std::size_t before = Sent().size();
        c.call();
        ASSERT_EQ(Sent().size(), before + 1) << c.event;
        // Topic and ref are the same for all the operations; just the event and payload vary.
        EXPECT_EQ(Sent().back(),
                  R"({"topic":"game:g1","event":")" + c.event + R"(","ref":"1","payload":)" + c.payload + "}");
    }
    // Offline-only operations send nothing.
    const std::size_t before = Sent().size();
    channel->PrepareNewGame();
    channel->SetTimeScale(2.0);
    // The online channel answers a single player start with NotImplemented instead of failing
    // silently, so a caller can tell that no game began.
    EXPECT_EQ(channel->InitSinglePlayer("g1", false, 0, false, 2, 36, BotLevel{}), ChannelResult::NotImplemented);
    EXPECT_EQ(Sent().size(), before);
}

TEST_F(WebGameChannelTest, GuardedOperationsSendNothing) {
    engine::test::LogCapture log;
    // Kick checks the game id first and the player id second, with a different log line for each,
    // so both have to be provoked separately.
    channel->Kick("u9");  // no game yet
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "WebGameChannel.Kick() game_id is null"));
    channel->ChatMessage("u9", "smile_1");
    // An empty passcode does not stop the join. It is sent as an empty string, as the last check
    // shows.
    channel->Init("g1", "");
    // Taken after the join, so the three guarded calls that follow must leave the count unchanged.
    const std::size_t afterJoin = Sent().size();
    channel->Kick("");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "WebGameChannel.Kick() kick_id is null"));
    channel->ChatMessage("", "smile_1");
    channel->ChatMessage("u9", "");
    EXPECT_EQ(Sent().size(), afterJoin);
    EXPECT_EQ(Sent().back(), R"({"topic":"game:g1","event":"phx_join","ref":"1","payload":{"passcode":""}})");
}

TEST_F(WebGameChannelTest, RejoinsAndReportsLostConnections) {
    channel->Init("g1", "p");
    channel->Init("g1", "p");  // a second Init: a second join, still one subscription per event
    EXPECT_EQ(Sent().size(), 2u);

    // This refusal makes the channel join again with the passcode it keeps. Two Init calls gave
    // two frames and the reply adds one, making three; a doubled subscription would have made
    // four.
    Receive(
        R"({"topic":"game:g1","event":"phx_reply","ref":"1","payload":{"status":"error","response":{"reason":"unmatched topic"}}})");
    EXPECT_EQ(Sent().size(), 3u);
    EXPECT_EQ(Sent().back(), R"({"topic":"game:g1","event":"phx_join","ref":"1","payload":{"passcode":"p"}})");

    sockets.Last().PlayClose(1006);
    EXPECT_EQ(table.calls, std::vector<std::string>{"OnConnetionClosed"});
    // Goes past the controller's 0.5 s delay. The reconnection is the controller's work, and the
    // channel just reacts when the new socket opens.
    StepSeconds(0.55f);
    sockets.Last().PlayOpen();  // the reconnected socket: joined again, once
    ASSERT_EQ(sockets.Last().Sent().size(), 1u);
    EXPECT_EQ(sockets.Last().Sent()[0],
              R"({"topic":"game:g1","event":"phx_join","ref":"1","payload":{"passcode":"p"}})");
    // An error reaches the table through the same call as a close. The list was not cleared, so
    // the second entry is the one added here.
    sockets.Last().PlayError();
    EXPECT_EQ(table.calls, (std::vector<std::string>{"OnConnetionClosed", "OnConnetionClosed"}));
}

TEST_F(WebGameChannelTest, InboundFramesReachTheirHandler) {
    channel->Init("g1", "");
    struct Case {
        std::string frame;
        std::vector<std::string> calls;
    };
    // The handler name can differ from the command: send_gift arrives as GiftMessage. The topic
    // has to match in full, since game:g12 begins with game:g1 and must still be ignored. A join
    // result counts under "response" but not straight under "payload", and an error reply without
    // its record calls nothing.
    const Case cases[] = {
        {CommandFrame("game:g1", "hit"), {"Hit:g1"}},
        {CommandFrame("game:g1", "update_game", true), {"UpdateGame:g1"}},
        {CommandFrame("game:g1", "send_gift"), {"GiftMessage:g1"}},
        {CommandFrame("game:g1", "validation_error"), {"ValidationError:g1"}},
        // Commands without a handler, and names that do not parse.
        {CommandFrame("game:g1", "kick"), {}},
        {CommandFrame("game:g1", "debug_message"), {}},
        {CommandFrame("game:g1", "no_such_command"), {}},
        // Another game, another channel, no usable kind.
        {CommandFrame("game:g12", "hit"), {}},
        {CommandFrame("chat:g1", "hit"), {}},
        {R"({"topic":"game:g1","event":"x","ref":null,"payload":{"command":{"command":"hit"}}})", {}},
        {R"({"topic":"game:g1","event":"x","ref":null})", {}},
        {R"({"event":"x","payload":{"type":"command","command":{"command":"hit"}}})", {}},
        // Join replies: the record sits under "response".
        {R"({"topic":"game:g1","event":"phx_reply","ref":"1","payload":{"status":"ok","response":{"type":"join_result","join_result":{"success":true}}}})",
         {"JoinResult:ok:0"}},
        {R"({"topic":"game:g1","event":"phx_reply","ref":"1","payload":{"status":"error","response":{"type":"join_result","join_result":{"success":false,"code":5}}}})",
         {"JoinResult:refused:5"}},
        {R"({"topic":"game:g1","event":"x","ref":null,"payload":{"type":"join_result","join_result":{"success":true}}})",
         {}},
        // Errors.
        {R"({"topic":"game:g1","event":"phx_reply","ref":"1","payload":{"status":"error","response":{"type":"error","error":{"error":"maintenance","code":10}}}})",
         {"OnError:10"}},
        {R"({"topic":"game:g1","event":"phx_reply","ref":"1","payload":{"status":"error","response":{"type":"error"}}})",
         {}},
    };
    for (const Case& c : cases) {
        // Cleared for each frame, so an expected empty list means that this frame reached no
        // handler.
        table.calls.clear();
        Receive(c.frame);
        EXPECT_EQ(table.calls, c.calls) << c.frame;
    }
}

TEST_F(WebGameChannelTest, AnUnreadableMatchMessageIsDroppedAlone) {
    channel->Init("g1", "");
    engine::test::LogCapture log;
    // The command itself is known, but one field cannot be read: first the suit, then players
    // given as an array. The whole message is dropped in both cases, so the table gets no
    // half-filled record.
    Receive(
        R"({"topic":"game:g1","event":"x","ref":null,"payload":{"type":"command","command":{"command":"hit","trump_suit":"suit_X"}}})");
    Receive(
        R"({"topic":"game:g1","event":"x","ref":null,"payload":{"type":"command","command":{"command":"hit","players":[{"id":"a"},{"id":"b"}]}}})");
    EXPECT_TRUE(table.calls.empty());
    // One line per dropped message, two in all.
    EXPECT_EQ(log.Count("WebGameChannel. Unreadable match message dropped"), 2u);
    // A good frame after the bad ones still arrives, and the connection stays open, so the failure
    // does not spread beyond its own message.
    Receive(CommandFrame("game:g1", "grab"));
    EXPECT_EQ(table.calls, std::vector<std::string>{"Grab:g1"});
    EXPECT_TRUE(ws->IsConnectionOpen());
}

TEST_F(WebGameChannelTest, TerminateStopsEverything) {
    channel->Init("g1", "");
    // Cuts the channel off from messages, drops and openings alike. The controller is not stopped:
    // it still reconnects after the close below, which is what gives the channel a chance to
    // rejoin wrongly.
    channel->Terminate();
    Receive(CommandFrame("game:g1", "hit"));
    sockets.Last().PlayClose(1006);
    StepSeconds(0.55f);
    sockets.Last().PlayOpen();
    // Neither the command nor the lost connection was reported to the table.
    EXPECT_TRUE(table.calls.empty());
    EXPECT_TRUE(sockets.Last().Sent().empty());  // no rejoin either
    EXPECT_EQ(channel->GameId(), "g1");          // kept for the next Init
}

}  // namespace
}  // namespace zavik
