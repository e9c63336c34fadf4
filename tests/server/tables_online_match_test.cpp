// Online matches end to end on loopback: the local backend in-process (REST handler, socket
// endpoint behind the HTTP front on port 0, the game tables on a manual clock), two clients on
// the client's own socket service, and a server bot in the third seat.
#include <gtest/gtest.h>

#include <algorithm>

#include <boost/asio/ip/tcp.hpp>
#include <boost/json.hpp>

#include <map>
#include <memory>
#include <set>
#include <thread>

#include "server/Backend.h"
#include "server/Database.h"
#include "server/HttpListener.h"
#include "server/tables/GameTables.h"
#include "server/ws/SocketEndpoint.h"
#include "support/TablesSupport.h"
#include "tables_server_fixture.h"
#include "ws_client_fixture.h"

namespace zavik::test {
namespace {

// One player: the client's socket, the game topic, and the match messages it was sent.
struct OnlinePlayer {
    OnlinePlayer(const std::string& host, std::string id, std::string token)
        : client(host, "Socket " + id), userId(std::move(id)), jwt(std::move(token)) {}

    void Connect() { client.Connect(userId, jwt); }

    void Send(const std::string& event, const std::string& payload) {
        client.ws->Send(R"({"topic":")" + topic + R"(","event":")" + event + R"(","ref":"1","payload":)" + payload +
                        "}");
    }

    // The join reply's join_result; the absent value when no reply came.
    engine::JsonNode Join(const std::string& passcode = "") {
        engine::JsonNode reply = client.Ask(topic, "phx_join", R"({"passcode":")" + passcode + R"("})");
        return reply["payload"]["response"]["join_result"];
    }

    // Reads the frames that came since the last call; returns how many match messages were new.
    int Sync() {
        int added = 0;
        for (; read < client.frames.size(); ++read) {
            const engine::JsonNode& f = client.frames[read];
            if (f["topic"].AsText() != topic || f["payload"]["type"].AsText() != "command") continue;
            wire.push_back(f["payload"]["command"]);
            CommandDTO m;
            std::string error;
            EXPECT_TRUE(m.Parse(wire.back(), &error)) << error;
            if (m.Position > 0) seat = m.Position;
            Answered(m);
            got.push_back(std::move(m));
            ++added;
        }
        return added;
    }

    // Whether a message answers the move in flight: its echo, or its refusal.
    void Answered(const CommandDTO& m) {
        if (!pending) return;
        bool answer = m.Command == Command::validation_error;
        if (m.Command == pending->Kind && m.Sender == seat &&
            (pending->CardId.empty() || m.CardValue.Id == pending->CardId))
            answer = true;
        if (m.Command == Command::grab && pending->Kind == Command::grab && m.Defender == seat) answer = true;
        if (pending->Kind == Command::update_game && m.Command == Command::update_game) answer = true;
        if (!answer) return;
        ++answers;
        if (m.Command == Command::validation_error) {
            ++refused;
            pending = ChosenMove{Command::update_game, {}, 0};
            Send("game:update", R"({"message":"hello"})");
            return;
        }
        pending.reset();
    }

    // Acts on the messages since the last call; true when it sent a move.
    bool Act() {
        if (pending || got.empty() || acted == got.size()) return false;
        bool moved = false;
        for (; acted < got.size(); ++acted) {
            if (got[acted].Command == Command::draw_ready) Send("game:draw", R"({"message":"hello"})");
            if (got[acted].Command == Command::fill_ready) Send("game:fill", R"({"message":"hello"})");
        }
        const CommandDTO& last = got.back();
        const PlayerData* me = last.PositionPlayer.Find(seat);
        if (!me || me->ControlledByBot) return false;
        if (auto move = ChooseMove(last, seat)) {
            auto [event, payload] = MoveFrame(*move);
            if (!event.empty()) Send(event, payload);
            pending = move;
            ++moves;
            moved = true;
        }
        return moved;
    }

    bool Done() const { return !got.empty() && got.back().Command == Command::game_done; }
    int Count(Command c) const {
        int n = 0;
        for (const CommandDTO& m : got) n += m.Command == c ? 1 : 0;
        return n;
    }

    WsClient client;
    std::string userId, jwt, topic;
    int seat = 0;
    std::size_t read = 0, acted = 0;
    std::vector<engine::JsonNode> wire;
    std::vector<CommandDTO> got;
    std::optional<ChosenMove> pending;
    int moves = 0, answers = 0, refused = 0;
};

class OnlineMatchTest : public TablesServerFixture {
protected:
    void DropClients() override { players.clear(); }

    // Signs a player up, sends it to a three-seat rating table and joins the table's topic.
    OnlinePlayer& SeatPlayer(const std::string& name) {
        json::object session = Call("users/sign_up", {{"username", name},
                                                      {"email", name + "@example.org"},
                                                      {"password", "pass-word-1"},
                                                      {"password_confirmation", "pass-word-1"}});
        players.push_back(std::make_unique<OnlinePlayer>(host, std::string(session["user_id"].as_string()),
                                                         std::string(session["jwt"].as_string())));
        OnlinePlayer& p = *players.back();
        json::object room = Call("rating/join", {{"coins_bet", 100}, {"room_size", json::array{3}}}, p.jwt);
        p.topic = "game:" + std::string(room["id"].as_string());
        p.Connect();
        EXPECT_TRUE(WsClient::Pump([&] { return p.client.opened == 1; }));
        engine::JsonNode result = p.Join();
        EXPECT_TRUE(result["success"].AsBool()) << result.ToString();
        p.Send("game:update", R"({"message":"hello"})");
        EXPECT_TRUE(WsClient::Pump([&] { return p.Sync(), !p.got.empty(); }));
        p.Send("game:confirm", R"({"message":"hello"})");
        return p;
    }

    // Moves the match on: players answer and move; when nobody is waiting or acting, the
    // server's clock runs 0.1 s. Stops when `until` holds (bounded).
    bool Play(const std::function<bool()>& until) {
        for (int step = 0; step < 40000; ++step) {
            if (until()) return true;
            bool waiting = false;
            EXPECT_TRUE(WsClient::Pump([&] {
                waiting = false;
                for (auto& p : players) {
                    p->Sync();
                    waiting = waiting || p->pending.has_value();
                }
                return !waiting;
            }));
            if (waiting) return false;
            bool acted = false;
            for (auto& p : players) acted = p->Act() || acted;
            if (!acted) {
                tables->AdvanceBy(0.1);
                // Let the pushes of the steps that ran arrive before anyone decides again.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                engine::MainThreadDispatcher::Drain();
            }
        }
        return until();
    }

    // The final state of the table holds every card once.
    void ExpectEveryCardOnce(int64_t roomId) {
        ASSERT_TRUE(tables->Inspect(roomId, [](server::tables::GameTable& t) {
            const GameState& s = t.State();
            std::set<std::string> ids;
            for (std::size_t i = 0; i < s.Cards.size(); ++i) ids.insert(std::string(s.Cards.IdOf(i)));
            EXPECT_EQ(s.Cards.size(), 36u);
            EXPECT_EQ(ids.size(), 36u);
            EXPECT_EQ(s.GamePhase, GamePhase::GameDone);
        }));
    }

    int64_t RoomOf(const OnlinePlayer& p) const { return std::stoll(p.topic.substr(5)); }

    std::vector<std::unique_ptr<OnlinePlayer>> players;
};

TEST_F(OnlineMatchTest, TwoClientsAndAServerBotPlayAMatchToTheEnd) {
    OnlinePlayer& a = SeatPlayer("ann");
    OnlinePlayer& b = SeatPlayer("bob");
    ASSERT_EQ(a.topic, b.topic);
    ASSERT_TRUE(Play([&] { return a.Done() && b.Done(); }));

    EXPECT_EQ(a.Count(Command::game_start), 1);
    EXPECT_GT(a.moves + b.moves, 10);
    for (OnlinePlayer* p : {&a, &b}) {
        EXPECT_EQ(p->answers, p->moves + p->refused) << "every move answered exactly once";
        EXPECT_FALSE(p->pending);
        int hidden = 0;
        for (const engine::JsonNode& m : p->wire) hidden += ExpectNothingHidden(m, p->seat, "online");
        EXPECT_GT(hidden, 50);
    }
    // The bot seat is a bot; the stakes went into one pot of three.
    const CommandDTO& last = a.got.back();
    ASSERT_TRUE(last.BankHistory);
    EXPECT_EQ(last.BankHistory->CoinsBank(), 300);
    EXPECT_EQ(last.GetTotalCoinsReward(), 300);
    ExpectEveryCardOnce(RoomOf(a));

    // The balances in the database follow the podium.
    for (OnlinePlayer* p : {&a, &b}) {
        const PodiumElement* e = last.Podium.Find(p->seat);
        ASSERT_TRUE(e);
        auto coins = db->Prepare("SELECT coins, games_count FROM users WHERE id = ?1");
        coins.Bind(1, static_cast<int64_t>(std::stoll(p->userId)));
        ASSERT_TRUE(coins.Step());
        EXPECT_EQ(coins.Int(0), 500 - 100 + e->RewardCoins);
        EXPECT_EQ(coins.Int(1), 1);
    }
}

TEST_F(OnlineMatchTest, AClientTheServerCutsOffRejoinsRecoversControlAndFinishes) {
    OnlinePlayer& a = SeatPlayer("cat");
    OnlinePlayer& b = SeatPlayer("dan");
    ASSERT_TRUE(Play([&] { return a.moves >= 3 && !a.pending && a.got.back().GamePhase == GamePhase::Action; }));

    const int seat = a.seat;
    const std::size_t bBefore = b.got.size();
    endpoint->Channels().CloseSocketsOf(std::stoll(a.userId), 1011, "server cut");
    ASSERT_TRUE(WsClient::Pump([&] { return b.Sync(), b.Count(Command::lost_control) == 1; }));
    EXPECT_TRUE(b.got.back().PositionPlayer.Find(seat)->ControlledByBot);
    // A bot plays the seat meanwhile.
    for (int i = 0; i < 60; ++i) tables->AdvanceBy(0.05);
    WsClient::Pump([&] { return b.Sync(), b.got.size() > bBefore + 1; });

    // The client's socket reconnects by itself; the channel joins again and asks for the table.
    ASSERT_TRUE(WsClient::AfterSeconds(0.6f, [&] { return a.client.opened == 2; }));
    engine::JsonNode result = a.Join();
    ASSERT_TRUE(result["success"].AsBool()) << result.ToString();
    // The bot's moves on the seat go on reaching the client meanwhile; the answer is the full
    // table the client asked for.
    const int updates = a.Count(Command::update_game);
    a.Send("game:update", R"({"message":"hello"})");
    ASSERT_TRUE(WsClient::Pump([&] { return a.Sync(), a.Count(Command::update_game) > updates; }));
    const CommandDTO& full = *std::find_if(a.got.rbegin(), a.got.rend(),
                                           [](const CommandDTO& m) { return m.Command == Command::update_game; });
    EXPECT_EQ(full.Position, seat);
    EXPECT_TRUE(full.PositionPlayer.Find(seat)->ControlledByBot);
    for (const CardValue& c : full.GetHand(seat)) EXPECT_NE(c.Rank, CardRank::rank_I) << "own hand shown";

    a.Send("game:recover_control", R"({"message":"hello"})");
    ASSERT_TRUE(WsClient::Pump([&] { return a.Sync(), a.Count(Command::recover_control) == 1; }));
    EXPECT_FALSE(a.got.back().PositionPlayer.Find(seat)->ControlledByBot);
    const int movesBefore = a.moves;
    ASSERT_TRUE(Play([&] { return a.Done() && b.Done(); }));
    EXPECT_GT(a.moves, movesBefore);
    for (OnlinePlayer* p : {&a, &b}) EXPECT_EQ(p->answers, p->moves + p->refused);
    ExpectEveryCardOnce(RoomOf(a));
}

TEST_F(OnlineMatchTest, JoinsWithoutAReservationAndForgedMovesOverTheSocketAreRefused) {
    OnlinePlayer& a = SeatPlayer("eve");
    // A signed-in user the rating join did not send to this table.
    json::object session = Call("users/sign_up", {{"username", "mal"},
                                                  {"email", "mal@example.org"},
                                                  {"password", "pass-word-1"},
                                                  {"password_confirmation", "pass-word-1"}});
    players.push_back(std::make_unique<OnlinePlayer>(host, std::string(session["user_id"].as_string()),
                                                     std::string(session["jwt"].as_string())));
    OnlinePlayer& m = *players.back();
    m.topic = a.topic;
    m.Connect();
    ASSERT_TRUE(WsClient::Pump([&] { return m.client.opened == 1; }));
    engine::JsonNode refused = m.Join();
    EXPECT_FALSE(refused["success"].AsBool());
    EXPECT_EQ(refused["code"].AsInt(), server::tables::GameTable::kCodeNotAllowed);
    players.pop_back();

    OnlinePlayer& b = SeatPlayer("fay");
    ASSERT_TRUE(Play([&] { return a.got.back().GamePhase == GamePhase::Action && !a.pending && !b.pending; }));
    // A card of another hand, and a cover whose slot is no number.
    std::string foreign;
    tables->Inspect(RoomOf(a), [&](server::tables::GameTable& t) {
        const GameState& s = t.State();
        for (std::size_t i = 0; i < s.Cards.size() && foreign.empty(); ++i)
            if (s.Cards[i].Position > kPositionHandBase && s.Cards[i].Position != kPositionHandBase + a.seat)
                foreign = std::string(s.Cards.IdOf(i));
    });
    ASSERT_FALSE(foreign.empty());
    const int otherRefusals = b.Count(Command::validation_error);
    for (const std::string& frame :
         {R"({"card_id":")" + foreign + R"("})", R"({"card_id":")" + foreign + R"(","table_position":"x"})"}) {
        const int before = a.Count(Command::validation_error);
        a.Send(frame.find("table_position") == std::string::npos ? "game:hit" : "game:cover", frame);
        ASSERT_TRUE(WsClient::Pump([&] { return a.Sync(), a.Count(Command::validation_error) == before + 1; }));
    }
    b.Sync();
    EXPECT_EQ(b.Count(Command::validation_error), otherRefusals);
}

TEST_F(OnlineMatchTest, ChatAtTheTableAndTheErrorOfAnUnpaidItem) {
    OnlinePlayer& a = SeatPlayer("kay");
    OnlinePlayer& b = SeatPlayer("lou");
    a.Send("game:chat_message", R"({"receiver_id":"0","product_id":"hello"})");
    for (OnlinePlayer* p : {&a, &b})
        ASSERT_TRUE(WsClient::Pump([&] { return p->Sync(), p->Count(Command::chat_message) == 1; }));
    for (const CommandDTO& m : b.got)
        if (m.Command == Command::chat_message) {
            EXPECT_EQ(m.SenderId.value_or(""), a.userId);
            EXPECT_EQ(m.Codename.value_or(""), "hello");
            EXPECT_EQ(m.ChatType.value_or(""), "phrase");
        }

    // A priced item the sender cannot pay: an error reply with the code the table shows a toast for.
    db->Prepare("UPDATE users SET coins = 0 WHERE id = ?1").Bind(1, static_cast<int64_t>(std::stoll(a.userId))).Run();
    engine::JsonNode reply =
        a.client.Ask(a.topic, "game:chat_message", R"({"receiver_id":"0","product_id":"gif_fireworks"})");
    EXPECT_EQ(reply["payload"]["status"].AsText(), "error");
    EXPECT_EQ(reply["payload"]["response"]["type"].AsText(), "error");
    EXPECT_EQ(reply["payload"]["response"]["error"]["code"].AsInt(), server::tables::GameTable::kCodeNoCoins);
    b.Sync();
    EXPECT_EQ(b.Count(Command::chat_message), 1);
}

TEST_F(OnlineMatchTest, AFreeRoomOpensToItsCreatorAndToItsPasscodeOnly) {
    auto [ownerId, ownerJwt] = SignUp("max");
    json::object room = Call("room/create",
                             {{"room_size", 2},
                              {"deck_size", 36},
                              {"perevodnoy", 0},
                              {"podkidnoy", 0},
                              {"stepbystep", 0},
                              {"chips_bet", 100},
                              {"coins_bet", 0},
                              {"passcode", "1234"}},
                             ownerJwt);
    const std::string topic = "game:" + std::string(room["id"].as_string());
    struct Case {
        const char* name;
        bool owner;
        const char* passcode;
        bool success;
    };
    const Case cases[] = {
        {"the creator, without the passcode", true, "", true},
        {"a wrong passcode", false, "9999", false},
        {"no passcode", false, "", false},
        {"the passcode", false, "1234", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string id = ownerId, jwt = ownerJwt;
        if (!c.owner) std::tie(id, jwt) = SignUp("guest" + std::to_string(n++));
        players.push_back(std::make_unique<OnlinePlayer>(host, id, jwt));
        OnlinePlayer& p = *players.back();
        p.topic = topic;
        p.Connect();
        ASSERT_TRUE(WsClient::Pump([&] { return p.client.opened == 1; })) << c.name;
        engine::JsonNode result = p.Join(c.passcode);
        EXPECT_EQ(result["success"].AsBool(), c.success) << c.name;
        EXPECT_EQ(result["gamemode"].AsInt(), static_cast<int>(GameMode::Free)) << c.name;
        if (!c.success) {
            EXPECT_EQ(result["code"].AsInt(), server::tables::GameTable::kCodeNotAllowed) << c.name;
        }
    }
    // The two seated players paid their chips into the pot.
    ASSERT_TRUE(tables->Inspect(std::stoll(topic.substr(5)), [](server::tables::GameTable& t) {
        ASSERT_TRUE(t.State().BankHistory.Items.size() == 2);
        EXPECT_EQ(t.State().BankHistory.ChipsBank(), 200);
    }));
}

}  // namespace
}  // namespace zavik::test
