// The main player's sends as they go on the wire: the controller over the online game channel on
// a fake socket, one frame per accepted move or request, none for a refused or guarded one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backend/WebGameChannel.h"
#include "backend/WebSocketController.h"
#include "engine/net/FakeWebSocket.h"
#include "game_moves_fixture.h"

namespace zavik::test {
namespace {

using R = CardRank;
using S = CardSuit;

// Puts the controller into a given position, makes one call and compares what reached a fake
// socket with the exact text expected. SetUp links the controller to the web channel, the channel
// to the socket controller, and that to the fake socket. Open then has to run before a send, as it
// joins the match and draws the position that the controller checks the move against. All cases
// share one connection, so the frames are counted from after Open.
class MovesFramesTest : public GameMovesFixture {
protected:
    void SetUp() override {
        GameMovesFixture::SetUp();
        auto* services = engine::GameObject::Create("Services");
        ws = services->AddComponent<WebSocketController>();
        WebSocketControllerrArgs args;
        args.Host = "http://127.0.0.1:4000/";
        ws->Init(args);
        // Set before Connect, so that the connection is made on the fake socket and nothing goes
        // out on the network.
        ws->SetSocketFactory(sockets.Factory());
        ws->SetSession(DSession(R"({"user_id":"user1","jwt":"t"})"));
        ws->Connect();
        // Plays the server's side of the opening. The factory has a last socket only after
        // Connect.
        sockets.Last().PlayOpen();
        web = engine::GameObject::Create("Channel")->AddComponent<WebGameChannel>();
        web->SetSocket(ws);
        // With no override in place the controller sends through the web channel set on the next
        // line.
        game->ChannelOverride = nullptr;
        game->WebChannel = web;
    }

    // Starts the match on the web channel and draws `snapshot` as its first full redraw.
    void Open(const CommandDTO& snapshot) {
        // Ends the match of the previous case, so one controller can serve them all.
        game->LeftCallback();
        game->SetGameId(false, "g1", "", true, 0, 0);
        game->StartInitialization();
        game->JoinResult(JoinResultDTO(true, std::nullopt));
        game->UpdateGame(snapshot);  // the skins
        game->UpdateGame(snapshot);
        // The position must be fully drawn, since moves are held back while a snapshot is awaited,
        // as the last case shows.
        ASSERT_FALSE(game->IsUpdating());
    }

    // Refers to the socket's own list, so a later look sees the frames sent in between.
    const std::vector<std::string>& Sent() { return sockets.Last().Sent(); }

    engine::FakeWebSocketFactory sockets;
    WebSocketController* ws = nullptr;
    WebGameChannel* web = nullptr;
};

// Main seat 1 of 2 attacking with the eight of spades and the nine of clubs in hand.
CommandDTO Attacking() {
    // The last two arguments are the attacking and the defending seat; Defending swaps them. Cards
    // at position 11 are in the hand of seat 1 and those at 12 in that of seat 2.
    CommandDTO s = ActionSnapshot(2, 1, 1, 2);
    s.Hands = {Card("m8", R::rank_8, S::suit_S, 11), Card("m9", R::rank_9, S::suit_C, 11),
               Card("o1", R::rank_I, S::suit_I, 12), Card("o2", R::rank_I, S::suit_I, 12)};
    return s;
}

// Main seat 1 of 2 defending against the seven of spades in slot 1.
CommandDTO Defending() {
    CommandDTO s = ActionSnapshot(2, 1, 2, 1);
    s.GameTimerFor = TimerFor::defend;
    // The eight of spades beats the seven on the table and the six of clubs does not, which gives
    // one accepted and one refused cover.
    s.Hands = {Card("m8", R::rank_8, S::suit_S, 11), Card("m6", R::rank_6, S::suit_C, 11),
               Card("o1", R::rank_I, S::suit_I, 12)};
    s.Table = {Card("h7", R::rank_7, S::suit_S, kPositionTable, 1)};
    return s;
}

// Attacking with every hit on the table beaten: the main player may pass.
CommandDTO Beaten() {
    CommandDTO s = Attacking();
    CardValue hit = Card("h7", R::rank_7, S::suit_D, kPositionTable, 1);
    const CardValue cover = CoverOn("c9", R::rank_9, S::suit_D, hit);
    // The nine of diamonds lies on the seven, the only hit, so nothing is left to beat.
    s.Table = {hit, cover};
    s.FirstAttack = false;
    return s;
}

TEST_F(MovesFramesTest, EveryAcceptedSendIsOneFrameAndRefusedOrGuardedOnesAreNone) {
    const CardValue eight = Card("m8", R::rank_8, S::suit_S, 11);
    const CardValue six = Card("m6", R::rank_6, S::suit_C, 11);
    struct Case {
        const char* name;
        // A function, so the position is built afresh when its case is opened.
        std::function<CommandDTO()> snapshot;
        std::function<void()> call;
        std::string event;  // "" when nothing may go out
        std::string payload;
    };
    // Accepted sends come first, then refused ones, then one held back by a guard. Place 7 goes
    // out as 2, the number of seats in the room.
    const Case cases[] = {
        {"hit", Attacking, [&] { game->SendHitOrPassing(eight, 1); }, "game:hit", R"({"card_id":"m8"})"},
        {"cover", Defending, [&] { game->SendCover(eight, 1); }, "game:cover",
         R"({"card_id":"m8","table_position":"1"})"},
        {"grab", Defending, [&] { game->SendGrabCards(); }, "game:grab", R"({"message":"hello"})"},
        {"pass", Beaten, [&] { game->SendPass(); }, "game:pass", R"({"message":"hello"})"},
        {"confirm", Attacking, [&] { game->SendConfirm(); }, "game:confirm", R"({"message":"hello"})"},
        {"force start", Attacking, [&] { game->SendForceStart(); }, "game:force_start", R"({"message":"hello"})"},
        {"force finish past the room", Attacking, [&] { game->SendForceFinish(7); }, "game:force_finish",
         R"({"place":2})"},
        {"recover control", Attacking, [&] { game->SendRecoverControl(); }, "game:recover_control",
         R"({"message":"hello"})"},
        {"kick", Attacking, [&] { game->SendKick("user2"); }, "game:kick", R"({"kick_id":"user2"})"},
        {"chat to all", Attacking, [&] { game->SendChatMessage("0", "chat_phrase_1"); }, "game:chat_message",
         R"({"receiver_id":"0","product_id":"chat_phrase_1"})"},
        {"gift", Attacking, [&] { game->SendGiftMessage("user2", "rose", 1, false, true, false); }, "game:send_gift",
         R"({"receiver_id":"user2","product_id":"rose","count":"1","private":"0","anon":"1","friend_request":"0"})"},
        {"a cover that does not beat", Defending, [&] { game->SendCover(six, 1); }, "", ""},
        {"a hit of a card not in the hand", Attacking, [&] { game->SendHitOrPassing(six, 1); }, "", ""},
        {"a pass with a hit unbeaten", Defending, [&] { game->SendPass(); }, "", ""},
        {"a grab by the attacker", Attacking, [&] { game->SendGrabCards(); }, "", ""},
        {"a hit while a snapshot is awaited", Attacking,
         [&] {
             game->GetUpdateGame();
             // Asking for the snapshot is itself a frame, so the count starts after it. The hit
             // and the pass must add none, which leaves that one request as the frame of the whole
             // case.
             const std::size_t asked = Sent().size();
             game->SendHitOrPassing(eight, 1);
             game->SendPass();
             EXPECT_EQ(Sent().size(), asked);
         },
         "game:update", R"({"message":"hello"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.snapshot());
        const std::size_t before = Sent().size();
        c.call();
        if (c.event.empty()) {
            EXPECT_EQ(Sent().size(), before);
            continue;
        }
        // Exactly one new frame, checked first so that the last frame compared below is the one
        // this call sent.
        ASSERT_EQ(Sent().size(), before + 1);
        // Compared as whole text, so the order of the keys and the quotes around numbers count
        // too. The topic comes from the game id given in Open.
        EXPECT_EQ(Sent().back(),
                  R"({"topic":"game:g1","event":")" + c.event + R"(","ref":"1","payload":)" + c.payload + "}");
    }
}

}  // namespace
}  // namespace zavik::test
