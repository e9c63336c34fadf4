// The client's online table channel (WebGameChannel on the client's socket service) against the
// local backend's game tables: its join replies, pushes and refusals reach the table's handlers
// as the channel reads them, and two channels with a server bot play a match to the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "backend/IWebGameTable.h"
#include "backend/WebGameChannel.h"
#include "backend/records/ErrorDTO.h"
#include "rules/records/JoinResultDTO.h"
#include "support/TablesSupport.h"
#include "tables_server_fixture.h"
#include "ws_client_fixture.h"

namespace zavik::test {
namespace {

// A table controller reduced to what the match needs: it asks for a snapshot after a successful
// join and after a refused move, acknowledges the deal and the refill, and keeps every message.
class RecordingTable final : public IWebGameTable {
public:
    // Several handlers call back through this pointer, so it must be set before the first message
    // comes in; ChannelPlayer's constructor does that.
    WebGameChannel* channel = nullptr;
    std::vector<JoinResultDTO> joins;
    // Messages stay in order of arrival. The last one is the state a move is chosen from, and the
    // size tells Act whether anything new has come.
    std::vector<CommandDTO> got;
    int errors = 0, closed = 0;

    // A refused join asks for nothing, which leaves the message list empty; the refusal test
    // relies on that.
    void JoinResult(const JoinResultDTO& r) override {
        joins.push_back(r);
        if (r.Success) channel->UpdateGame();
    }
    void OnError(const ErrorDTO&) override { ++errors; }
    void OnConnetionClosed() override { ++closed; }

    void Keep(const CommandDTO& c) { got.push_back(c); }
    void PlayerJoined(const CommandDTO& c) override { Keep(c); }
    void UpdateGame(const CommandDTO& c) override { Keep(c); }
    void GameStart(const CommandDTO& c) override { Keep(c); }
    void DrawReady(const CommandDTO& c) override {
        Keep(c);
        channel->GetDraw();
    }
    void Draw(const CommandDTO& c) override { Keep(c); }
    void StartAttack(const CommandDTO& c) override { Keep(c); }
    void Hit(const CommandDTO& c) override { Keep(c); }
    void Passing(const CommandDTO& c) override { Keep(c); }
    void Cover(const CommandDTO& c) override { Keep(c); }
    void Pass(const CommandDTO& c) override { Keep(c); }
    void Grab(const CommandDTO& c) override { Keep(c); }
    void FillReady(const CommandDTO& c) override {
        Keep(c);
        channel->FillCards();
    }
    void Fill(const CommandDTO& c) override { Keep(c); }
    void GameDone(const CommandDTO& c) override { Keep(c); }
    // A refusal would otherwise stay the newest message. The fresh snapshot gives Act a position
    // to choose from again.
    void ValidationError(const CommandDTO& c) override {
        Keep(c);
        channel->UpdateGame();
    }
    void LostControl(const CommandDTO& c) override { Keep(c); }
    void RecoverControl(const CommandDTO& c) override { Keep(c); }
    void Confirm(const CommandDTO& c) override { Keep(c); }
    void PlayerLeft(const CommandDTO& c) override { Keep(c); }
    void WaitForOther(const CommandDTO& c) override { Keep(c); }
    void StopGame(const CommandDTO& c) override { Keep(c); }
    void SearchExpand(const CommandDTO& c) override { Keep(c); }
    void ChatMessage(const CommandDTO& c) override { Keep(c); }
    void GiftMessage(const CommandDTO& c) override { Keep(c); }

    // Looks at the newest message alone, so it holds as long as nothing follows game_done.
    bool Done() const { return !got.empty() && got.back().Command == Command::game_done; }
};

struct ChannelPlayer {
    // The channel keeps the address of the table member and the table keeps the channel, so a
    // ChannelPlayer must stay where it was built. Both links are made here, before the client
    // connects.
    ChannelPlayer(const std::string& host, const std::string& name) : client(host, "Socket " + name) {
        channel = engine::GameObject::Create("Channel " + name)->AddComponent<WebGameChannel>();
        channel->SetSocket(client.ws);
        channel->SetTable(&table);
        table.channel = channel;
    }

    // One legal move from the last snapshot, once per new message.
    bool Act() {
        if (table.got.empty() || acted == table.got.size()) return false;
        // The count is stored before the checks below, so a message that offers no move is looked
        // at once and then skipped. With 7 messages kept and acted at 7, nothing happens until an
        // eighth arrives.
        acted = table.got.size();
        const CommandDTO& last = table.got.back();
        const PlayerData* me = last.PositionPlayer.Find(last.Position);
        // A seat the server's bot is playing must not also be played from here.
        if (!me || me->ControlledByBot) return false;
        auto move = ChooseMove(last, last.Position);
        if (!move) return false;
        CardValue card;
        card.Id = move->CardId;
        switch (move->Kind) {
            case Command::hit: channel->HitCard(card); break;
            case Command::cover: channel->CoverCard(card, move->Slot); break;
            case Command::grab: channel->GrabCards(); break;
            case Command::pass: channel->Pass(); break;
            default: return false;
        }
        return true;
    }

    WsClient client;
    RecordingTable table;
    WebGameChannel* channel = nullptr;
    std::size_t acted = 0;
};

class TableChannelTest : public TablesServerFixture {
protected:
    void DropClients() override { players.clear(); }

    // Goes the whole way for one player: sign up, take a place by the rating route, connect, then
    // join the table's channel, and return once the join was answered. With join set to false the
    // player reserves nothing and goes to the room of the player made before it, so one must
    // exist.
    ChannelPlayer& Player(const std::string& name, bool join = true) {
        auto [userId, jwt] = SignUp(name);
        players.push_back(std::make_unique<ChannelPlayer>(host, name));
        // The reference stays good when more players are added, because the vector moves the
        // owning pointers and not the players.
        ChannelPlayer& p = *players.back();
        if (join) {
            // Two players in a room of three leave one seat for a bot.
            json::object room = Call("rating/join", {{"coins_bet", 100}, {"room_size", json::array{3}}}, jwt);
            gameId = std::string(room["id"].as_string());
        }
        p.client.Connect(userId, jwt);
        EXPECT_TRUE(WsClient::Pump([&] { return p.client.opened == 1; }));
        p.channel->Init(gameId, "");
        EXPECT_TRUE(WsClient::Pump([&] { return !p.table.joins.empty(); }));
        return p;
    }

    // Gives -1 for an unknown name, which no real balance should be mistaken for.
    int64_t Coins(const std::string& name) {
        return backend->WithDatabase([&](server::Database& d) {
            auto q = d.Prepare("SELECT coins FROM users WHERE username = ?1");
            q.Bind(1, name);
            return q.Step() ? q.Int(0) : int64_t{-1};
        });
    }
    // The id is returned as text because Kick takes it in that form.
    std::string IdOf(const std::string& name) {
        return backend->WithDatabase([&](server::Database& d) {
            auto q = d.Prepare("SELECT id FROM users WHERE username = ?1");
            q.Bind(1, name);
            return q.Step() ? std::to_string(q.Int(0)) : std::string();
        });
    }
    // Searches the whole history, since other messages may have followed the one looked for.
    static bool Has(const RecordingTable& t, Command c) {
        return std::any_of(t.got.begin(), t.got.end(), [&](const CommandDTO& m) { return m.Command == c; });
    }

    std::string gameId;
    std::vector<std::unique_ptr<ChannelPlayer>> players;
};

TEST_F(TableChannelTest, TwoChannelsAndAServerBotPlayAMatchThroughTheTableHandlers) {
    ChannelPlayer& a = Player("gil");
    ChannelPlayer& b = Player("hal");
    // The join answer asked for a snapshot; each table gets its own before anyone confirms.
    for (ChannelPlayer* p : {&a, &b}) {
        ASSERT_TRUE(p->table.joins.front().Success);
        EXPECT_EQ(p->table.joins.front().GameMode, GameMode::Rating);
        ASSERT_TRUE(WsClient::Pump([&] {
            for (const CommandDTO& c : p->table.got)
                if (c.Command == Command::update_game) return true;
            return false;
        }));
    }
    for (ChannelPlayer* p : {&a, &b}) p->channel->Confirm();
    bool done = false;
    for (int step = 0; step < 40000 && !done; ++step) {
        // Messages waiting for the main thread are handed out first, so that Act sees the newest
        // state.
        engine::MainThreadDispatcher::Drain();
        bool acted = false;
        // Act stands on the left of the or, so both players get their turn; the other way round, a
        // move by the first would skip the second.
        for (auto& p : players) acted = p->Act() || acted;
        if (acted) {
            // The condition is true at once, so this is a short pause for the move to travel.
            // Table time stands still meanwhile and no turn timer runs down.
            WsClient::Pump([&] {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                return true;
            });
            continue;
        }
        // Table time moves on when nobody had a move, by 0.1 seconds a step. The 40000 steps
        // therefore allow at most 4000 seconds of table time before the test gives up.
        tables->AdvanceBy(0.1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        done = a.table.Done() && b.table.Done();
    }
    ASSERT_TRUE(done);
    for (ChannelPlayer* p : {&a, &b}) {
        EXPECT_EQ(p->table.errors, 0);
        EXPECT_EQ(p->table.closed, 0);
        const CommandDTO& last = p->table.got.back();
        EXPECT_TRUE(last.IsWinner(last.Position)) << "every seat is placed at the end";
    }
}

// The second player signs up and connects but skips the rating route, so it reaches the first
// player's room without a place there.
TEST_F(TableChannelTest, ARefusedJoinReachesTheTableWithItsCode) {
    Player("ida");
    ChannelPlayer& stranger = Player("jon", false);
    ASSERT_EQ(stranger.table.joins.size(), 1u);
    EXPECT_FALSE(stranger.table.joins[0].Success);
    EXPECT_EQ(stranger.table.joins[0].Code, server::tables::GameTable::kCodeNotAllowed);
    EXPECT_TRUE(stranger.table.got.empty());
}

TEST_F(TableChannelTest, ARefusedForcedStartKeepsThePlayerAtTheTableAndTheCreatorsStartsTheMatch) {
    ChannelPlayer& a = Player("kai");  // the rating join made the room for the first player
    ChannelPlayer& b = Player("lia");
    b.channel->ForceStart();
    ASSERT_TRUE(WsClient::Pump([&] { return Has(b.table, Command::validation_error); }));
    // The refusal has to come as a table message, not as a channel error or a closed connection,
    // or the player would lose the table.
    EXPECT_EQ(b.table.errors, 0);
    EXPECT_EQ(b.table.closed, 0);
    EXPECT_FALSE(Has(a.table, Command::game_start));
    a.channel->ForceStart();
    ASSERT_TRUE(WsClient::Pump([&] { return Has(a.table, Command::game_start) && Has(b.table, Command::game_start); }));
    EXPECT_EQ(a.table.errors + b.table.errors, 0);
}

TEST_F(TableChannelTest, AKickedPlayerGetsItsStakeBackAndIsRefusedOnThatRoomAfterwards) {
    ChannelPlayer& a = Player("max");
    ChannelPlayer& b = Player("ned");
    ASSERT_TRUE(b.table.joins.front().Success);
    // Joining has already taken the 100, so a balance of 400 read here means 500 is expected after
    // the kick.
    const int64_t before = Coins("ned") + 100;  // the stake is held by the room
    a.channel->Kick(IdOf("ned"));
    ASSERT_TRUE(WsClient::Pump([&] { return Has(b.table, Command::player_left); }));
    EXPECT_EQ(Coins("ned"), before);
    // Asked on the raw socket, so the reply itself can be read. The balance is compared once more
    // afterwards, because a refused join must not take the stake again.
    const engine::JsonNode again = b.client.Ask("game:" + gameId, "phx_join", R"({"passcode":""})", "9");
    EXPECT_EQ(again["payload"]["status"].AsText(), "error");
    EXPECT_EQ(again["payload"]["response"]["join_result"]["code"].AsInt(), server::tables::GameTable::kCodeNotAllowed);
    EXPECT_EQ(Coins("ned"), before);
}

TEST_F(TableChannelTest, TheRatingJoinSendsNobodyIntoARoomWhoseConfirmationHasBegun) {
    ChannelPlayer& a = Player("ora");
    Player("pia");
    const std::string first = gameId;
    tables->AdvanceBy(server::tables::GameTable::kTimeForSearchMs / 1000.0);  // bots take seat 3
    // The first player must have seen the confirmation begin before the next one asks for a room;
    // otherwise the search could still be open.
    ASSERT_TRUE(WsClient::Pump(
        [&] { return !a.table.got.empty() && a.table.got.back().GamePhase == GamePhase::Confirmation; }));
    // This player uses the route alone, since the room's id is all that is compared.
    auto [userId, jwt] = SignUp("quin");
    json::object room = Call("rating/join", {{"coins_bet", 100}, {"room_size", json::array{3}}}, jwt);
    EXPECT_NE(std::string(room["id"].as_string()), first);
}

}  // namespace
}  // namespace zavik::test
