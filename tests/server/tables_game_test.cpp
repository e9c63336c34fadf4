// One online game table on the virtual clock, with an in-memory store: seats, search and bots,
// a whole match of two players and a bot, stakes and results, forged moves, and what each seat
// is shown.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "rules/SeededRandom.h"
#include "rules/VirtualClockScheduler.h"
#include "server/tables/GameTable.h"
#include "server/tables/GameTables.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include "support/TablesSupport.h"

namespace zavik::test {
namespace {

using server::tables::GameTable;
using server::tables::SocketHandle;

constexpr SocketHandle kSocketA = 11, kSocketB = 12;
constexpr int64_t kUserA = 1, kUserB = 2;

class GameTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        server::tables::TableRules rules;
        rules.RoomId = 5;
        rules.GameMode = GameMode::Rating;
        rules.RoomSize = 3;
        rules.DeckSize = 36;
        rules.Podkidnoy = 1;
        rules.CoinsBet = 100;
        store.rooms[5] = rules;
        store.users[kUserA] = {"Ann", "DE", "", "", "-1", 500, 0, 0, 1};
        store.users[kUserB] = {"Bob", "PL", "", "", "-1", 500, 0, 0, 1};
        server::tables::TableActivity activity;
        activity.RoomsChanged = [this] { ++roomsChanged; };
        activity.GameJoined = [this](int64_t user, int64_t room) {
            games.push_back("+" + std::to_string(user) + "@" + std::to_string(room));
        };
        activity.GameLeft = [this](int64_t user, int64_t room) {
            games.push_back("-" + std::to_string(user) + "@" + std::to_string(room));
        };
        table = std::make_unique<GameTable>(
            rules, clock, random, store,
            [this](SocketHandle s, const CommandDTO& m) {
                got[s].push_back(m);
                wire[s].push_back(m.ToJson());
            },
            activity);
    }

    void SeatBoth() {
        ASSERT_TRUE(table->Join(kUserA, kSocketA).Success);
        ASSERT_TRUE(table->Join(kUserB, kSocketB).Success);
        table->Confirm(kSocketA);
        table->Confirm(kSocketB);
    }

    // Runs the clock until the first round is in play.
    void UntilAction() {
        for (int i = 0; i < 100 && table->State().GamePhase != GamePhase::Action; ++i) clock.RunNext();
        ASSERT_EQ(table->State().GamePhase, GamePhase::Action);
    }

    // Plays both seated players with legal moves until the match is over (bounded).
    void PlayToTheEnd() {
        std::map<SocketHandle, std::size_t> seen;
        for (int step = 0; step < 20000 && !table->IsFinished(); ++step) {
            bool acted = false;
            for (SocketHandle s : {kSocketA, kSocketB}) {
                if (got[s].empty() || seen[s] == got[s].size()) continue;
                seen[s] = got[s].size();
                const CommandDTO last = got[s].back();
                if (last.Command == Command::draw_ready) table->Draw(s);
                if (last.Command == Command::fill_ready) table->Fill(s);
                if (auto move = ChooseMove(last, table->SeatOf(s))) {
                    Play(s, *move);
                    acted = true;
                }
            }
            if (!acted && !clock.RunNext()) break;
        }
    }

    void Play(SocketHandle s, const ChosenMove& move) {
        switch (move.Kind) {
            case Command::hit: table->Hit(s, move.CardId); break;
            case Command::cover: table->Cover(s, move.CardId, move.Slot); break;
            case Command::grab: table->Grab(s); break;
            case Command::pass: table->Pass(s); break;
            default: break;
        }
    }

    int Count(SocketHandle s, Command c) const {
        int n = 0;
        auto it = got.find(s);
        if (it != got.end())
            for (const CommandDTO& m : it->second) n += m.Command == c ? 1 : 0;
        return n;
    }

    VirtualClockScheduler clock;
    SeededRandom random{20261227};
    MemoryTableStore store;
    std::unique_ptr<GameTable> table;
    std::map<SocketHandle, std::vector<CommandDTO>> got;
    std::map<SocketHandle, std::vector<engine::JsonNode>> wire;
    int roomsChanged = 0;
    std::vector<std::string> games;  // "+user@room" joined, "-user@room" left
};

TEST_F(GameTableTest, SearchFillsEmptySeatsWithBotsAndAWholeMatchIsPlayedAndPaidOut) {
    SeatBoth();
    EXPECT_EQ(store.users[kUserA].Coins, 400);  // the stake is in the pot
    EXPECT_EQ(table->State().GamePhase, GamePhase::Search);
    clock.AdvanceBy(GameTable::kTimeForSearchMs / 1000.0);
    ASSERT_TRUE(table->State().PositionPlayer.Find(3));
    EXPECT_TRUE(table->State().PositionPlayer.Find(3)->IsBot);
    EXPECT_EQ(table->State().BankHistory.Items.size(), 3u);
    EXPECT_EQ(Count(kSocketA, Command::game_start), 1);

    PlayToTheEnd();
    ASSERT_TRUE(table->IsFinished());
    EXPECT_EQ(Count(kSocketA, Command::game_done), 1);
    EXPECT_EQ(Count(kSocketB, Command::game_done), 1);

    // Every seat is placed; the winners share the pot of 300 and the loser pays its stake.
    const GameState& s = table->State();
    int paid = 0;
    for (const auto& [seat, e] : s.Podium) paid += e.RewardCoins;
    EXPECT_EQ(paid, 300);
    for (auto [user, socket] : {std::pair{kUserA, kSocketA}, std::pair{kUserB, kSocketB}}) {
        const PodiumElement* e = s.Podium.Find(table->SeatOf(socket));
        ASSERT_TRUE(e);
        EXPECT_EQ(store.users[user].Coins, 400 + e->RewardCoins);
        EXPECT_EQ(store.games[user], 1);
        EXPECT_EQ(store.ratingDiff[user], e->RatingDiff);
        EXPECT_EQ(e->Win, e->Place < 3);
        EXPECT_EQ(e->RatingDiff < 0, !e->Win);
    }
    EXPECT_EQ(store.rooms[5].Phase, static_cast<int>(GamePhase::GameDone));
    EXPECT_EQ(games, (std::vector<std::string>{"+1@5", "+2@5", "-1@5", "-2@5"}));
    EXPECT_GE(roomsChanged, 4);  // two joins, the start and the end

    // What each seat was sent never showed it a hidden card.
    int hidden = 0;
    for (SocketHandle sock : {kSocketA, kSocketB})
        for (const engine::JsonNode& m : wire[sock])
            hidden += ExpectNothingHidden(m, table->SeatOf(sock), "table test");
    EXPECT_GT(hidden, 100);
}

TEST_F(GameTableTest, ForgedMovesAreRefusedToTheirSenderAndChangeNothing) {
    SeatBoth();
    clock.AdvanceBy(GameTable::kTimeForSearchMs / 1000.0);
    UntilAction();
    const GameState& s = table->State();
    const int seatA = table->SeatOf(kSocketA), seatB = table->SeatOf(kSocketB);
    auto human = [&](auto&& pick) { return pick(seatA) ? kSocketA : kSocketB; };
    auto cardAt = [&](auto&& where) {
        for (std::size_t i = 0; i < s.Cards.size(); ++i)
            if (where(s.Cards[i].Position)) return std::string(s.Cards.IdOf(i));
        return std::string();
    };
    const SocketHandle notAttacker = human([&](int seat) { return seat != s.Attacker; });
    const SocketHandle notDefender = human([&](int seat) { return seat != s.Defender; });
    const int forgerSeat = table->SeatOf(notAttacker);
    const std::string otherHand =
        cardAt([&](int p) { return p > kPositionHandBase && p != kPositionHandBase + seatA; });
    const std::string deckCard = cardAt([](int p) { return p == kPositionDeck; });
    const std::string ownCard = cardAt([&](int p) { return p == kPositionHandBase + forgerSeat; });
    ASSERT_FALSE(otherHand.empty());
    ASSERT_FALSE(deckCard.empty());

    struct Case {
        const char* what;
        SocketHandle socket;
        std::function<void()> move;
    };
    const std::vector<Case> cases = {
        {"a card of another seat's hand", kSocketA, [&] { table->Hit(kSocketA, otherHand); }},
        {"a card of the deck", kSocketB, [&] { table->Hit(kSocketB, deckCard); }},
        {"a card that does not exist", kSocketA, [&] { table->Hit(kSocketA, "0123456789abcdef"); }},
        {"a hit out of turn", notAttacker, [&] { table->Hit(notAttacker, ownCard); }},
        {"a cover by a seat that does not defend", notDefender, [&] { table->Cover(notDefender, ownCard, 0); }},
        {"a grab by a seat that does not defend", notDefender, [&] { table->Grab(notDefender); }},
        {"a pass on an empty table", kSocketB, [&] { table->Pass(kSocketB); }},
    };
    (void)seatB;
    for (const Case& c : cases) {
        const GameState before = table->State();
        got.clear();
        c.move();
        EXPECT_EQ(table->State(), before) << c.what;
        const SocketHandle other = c.socket == kSocketA ? kSocketB : kSocketA;
        ASSERT_EQ(got[c.socket].size(), 1u) << c.what;
        EXPECT_EQ(got[c.socket][0].Command, Command::validation_error) << c.what;
        EXPECT_EQ(got[c.socket][0].ErrorType.value_or(""), "validation_error") << c.what;
        EXPECT_TRUE(got[other].empty()) << c.what;
    }
    // A socket without a seat is not answered at all.
    got.clear();
    table->Hit(99, ownCard);
    EXPECT_TRUE(got.empty());
}

TEST_F(GameTableTest, JoinRefusalsAndLeavingTheSearch) {
    store.users[3] = {"Poor", "", "", "", "-1", 50, 0, 0, 1};
    store.users[4] = {"Dan", "", "", "", "-1", 500, 0, 0, 1};
    store.users[5] = {"Eve", "", "", "", "-1", 500, 0, 0, 1};
    EXPECT_EQ(table->Join(3, 13).Code, GameTable::kCodeNoCurrency);
    EXPECT_EQ(store.users[3].Coins, 50);
    ASSERT_TRUE(table->Join(kUserA, kSocketA).Success);
    ASSERT_TRUE(table->Join(kUserB, kSocketB).Success);
    ASSERT_TRUE(table->Join(4, 14).Success);
    EXPECT_EQ(table->Join(5, 15).Code, GameTable::kCodeNoSeat);

    // A dropped socket keeps its seat through the search; the leave event gives the stake back.
    table->Leave(kSocketB, true);
    EXPECT_EQ(table->SeatOfUser(kUserB), 2);
    EXPECT_TRUE(table->Join(kUserB, 22).Success);
    EXPECT_EQ(table->SeatOf(22), 2);
    store.reserved.insert({5, kUserA});
    got.clear();
    table->Leave(kSocketA, false);
    EXPECT_EQ(table->SeatOfUser(kUserA), 0);
    EXPECT_EQ(store.users[kUserA].Coins, 500);
    EXPECT_FALSE(store.reserved.contains({5, kUserA}));
    EXPECT_EQ(table->State().BankHistory.Items.size(), 2u);
    ASSERT_EQ(got[22].size(), 1u);
    EXPECT_EQ(got[22][0].Command, Command::player_left);
    EXPECT_TRUE(table->Join(5, 15).Success);
    EXPECT_EQ(games, (std::vector<std::string>{"+1@5", "+2@5", "+4@5", "-1@5", "+5@5"}));
}

TEST_F(GameTableTest, ADroppedPlayerIsPlayedByABotUntilItRecoversControl) {
    SeatBoth();
    clock.AdvanceBy(GameTable::kTimeForSearchMs / 1000.0);
    UntilAction();
    const int seatA = table->SeatOf(kSocketA);
    got.clear();
    table->Leave(kSocketA, true);
    ASSERT_EQ(Count(kSocketB, Command::lost_control), 1);
    EXPECT_TRUE(table->State().PositionPlayer.Find(seatA)->ControlledByBot);
    // Moves of the seat are the bot's now; the player's own are refused.
    ASSERT_TRUE(table->Join(kUserA, 21).Success);
    table->Pass(21);
    EXPECT_EQ(Count(21, Command::validation_error), 1);
    table->Update(21);
    ASSERT_FALSE(got[21].empty());
    EXPECT_TRUE(got[21].back().PositionPlayer.Find(seatA)->ControlledByBot);
    table->RecoverControl(21);
    EXPECT_FALSE(table->State().PositionPlayer.Find(seatA)->ControlledByBot);
    EXPECT_EQ(Count(kSocketB, Command::recover_control), 1);
    EXPECT_EQ(got[kSocketB].back().RecoverPlayerPosition, seatA);
}

TEST_F(GameTableTest, ChatItemsGoToEverySeatAndPricedOnesArePaidFirst) {
    store.chat["hello"] = {"hello", "phrase", "", 0, 0, 0};
    store.chat["gif"] = {"gif", "gift", "gif.png", 50, 0, 0};
    store.chat["gem_gift"] = {"gem_gift", "gift", "", 0, 0, 5};
    SeatBoth();  // both have 400 coins left after the stake, and no gems
    struct Case {
        const char* codename;
        const char* receiver;
        int code;        // the answer
        bool shown;      // both seats get chat_message
        int64_t coinsA;  // the sender's coins afterwards
    };
    const Case cases[] = {
        {"hello", "0", 0, true, 400},
        {"gif", "2", 0, true, 350},
        {"gem_gift", "0", GameTable::kCodeNoGems, false, 350},
        {"no_such_item", "0", 0, false, 350},
        {"hello", "77", 0, false, 350},  // nobody of this table
    };
    for (const Case& c : cases) {
        got.clear();
        EXPECT_EQ(table->ChatMessage(kSocketA, c.receiver, c.codename), c.code) << c.codename;
        EXPECT_EQ(store.users[kUserA].Coins, c.coinsA) << c.codename;
        for (SocketHandle s : {kSocketA, kSocketB}) {
            ASSERT_EQ(got[s].size(), c.shown ? 1u : 0u) << c.codename;
            if (!c.shown) continue;
            EXPECT_EQ(got[s][0].Command, Command::chat_message);
            EXPECT_EQ(got[s][0].SenderId.value_or(""), "1");
            EXPECT_EQ(got[s][0].ReceiverId.value_or(""), c.receiver);
            EXPECT_EQ(got[s][0].Codename.value_or(""), c.codename);
        }
    }
}

// The tables' own driver moves the shared clock with real time (here a thousand times faster), so
// the search ends and the match begins with nobody stepping the clock.
TEST(GameTablesDriverTest, TheClockRunsOnItsOwnAndPushesGoToTheJoinedSocket) {
    MemoryTableStore store;
    server::tables::TableRules rules;
    rules.RoomId = 9;
    rules.RoomSize = 2;
    rules.CoinsBet = 100;
    store.rooms[9] = rules;
    store.users[1] = {"Ann", "", "", "", "-1", 500, 0, 0, 1};
    store.reserved.insert({9, 1});
    server::ws::ChannelRegistry registry;
    server::tables::GameTablesOptions options;
    options.Speed = 1000;
    options.Seed = 3;
    server::tables::GameTables tables(store, registry, options);
    std::mutex m;
    std::vector<std::string> frames;
    const server::ws::SocketId socket = registry.AddSocket(
        1,
        [&](std::string f) {
            std::lock_guard lock(m);
            frames.push_back(std::move(f));
        },
        [](int, std::string) {});
    ASSERT_TRUE(
        registry.HandleFrame(socket, R"({"topic":"game:9","event":"phx_join","ref":"1","payload":{"passcode":""}})"));
    auto seen = [&](const std::string& text) {
        std::lock_guard lock(m);
        for (const std::string& f : frames)
            if (f.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(seen(R"("join_result":{"success":true)"));
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!seen(R"("command":"game_start")") && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(seen(R"("command":"game_start")"));
    EXPECT_TRUE(seen(R"("type":"command")"));
    tables.Stop();
    registry.RemoveSocket(socket);
}

}  // namespace
}  // namespace zavik::test
