// Online game tables of the local server.
//
// BM_OnlineMoveRoundTrip: one refused move (a card the seat does not hold) from the client's
//   socket service through loopback, the socket endpoint, the table's checks for the seat and
//   back as that seat's validation_error snapshot, parsed on the client's main thread.
// BM_OnlineAcceptedMoveRoundTrip: the same for legal moves of a real match (hit, cover, pass or
//   grab) up to their echo, which carries a fresh snapshot per seat; the clock between moves
//   is not measured.
// BM_ConcurrentTables: how much match time one server process plays per second of wall time
//   with N tables of three seats (two players watching over the registry with their seats
//   played by server bots, one bot): "realtime_tables" is the number of tables it keeps
//   running at the game's own pace.

#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "backend/WebSocketController.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "rules/records/CommandDTO.h"
#include "server/tables/GameTables.h"
#include "support/InProcessServer.h"
#include "support/TablesSupport.h"

namespace {

namespace json = boost::json;
using namespace zavik;
using Clock = std::chrono::steady_clock;

bool Pump(const std::function<bool()>& done) {
    const auto giveUp = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (Clock::now() > giveUp) return false;
        engine::MainThreadDispatcher::Drain();
    }
    return true;
}

using LocalServer = test::InProcessServer;

// A JSON reply of the server as an object; empty when it is none.
json::object Reply(const server::ServerResponse& r) {
    boost::system::error_code ec;
    json::value v = json::parse(r.body, ec);
    return !ec && v.is_object() ? v.as_object() : json::object{};
}

// A seated client on the client's socket service.
struct Seated {
    WebSocketController* ws = nullptr;
    std::string topic;
    int seat = 0;
    int opened = 0;
    std::vector<CommandDTO> got;
    std::vector<engine::Connection> connections;

    bool Start(LocalServer& s, const std::string& name) {
        json::object session = Reply(s.Post("users/sign_up", {{"username", name},
                                                              {"email", name + "@example.org"},
                                                              {"password", "bench-pass"},
                                                              {"password_confirmation", "bench-pass"}}));
        if (!session.contains("jwt")) return false;
        const std::string jwt(session["jwt"].as_string()), user(session["user_id"].as_string());
        json::object room = Reply(s.Post("rating/join", {{"coins_bet", 100}, {"room_size", json::array{3}}}, jwt));
        if (!room.contains("id")) return false;
        topic = "game:" + std::string(room["id"].as_string());
        ws = engine::GameObject::Create("Socket " + name)->AddComponent<WebSocketController>();
        WebSocketControllerrArgs args;
        args.Host = s.host;
        ws->Init(args);
        connections.push_back(ws->ConnectionOpened.Subscribe([this] { ++opened; }));
        connections.push_back(ws->MessageReceived.Subscribe([this](const engine::JsonNode& f) {
            if (f["topic"].AsText() != topic || f["payload"]["type"].AsText() != "command") return;
            CommandDTO m;
            if (!m.Parse(f["payload"]["command"])) return;
            if (m.Position > 0) seat = m.Position;
            got.push_back(std::move(m));
        }));
        ws->SetSession(DSession(R"({"user_id":")" + user + R"(","jwt":")" + jwt + R"("})"));
        ws->Connect();
        if (!Pump([&] { return opened == 1; })) return false;
        Send("phx_join", R"({"passcode":""})");
        Send("game:update", R"({"message":"hello"})");
        if (!Pump([&] { return !got.empty(); })) return false;
        Send("game:confirm", R"({"message":"hello"})");
        return true;
    }

    void Send(const std::string& event, const std::string& payload) {
        ws->Send(R"({"topic":")" + topic + R"(","event":")" + event + R"(","ref":"1","payload":)" + payload + "}");
    }
};

void BM_OnlineMoveRoundTrip(benchmark::State& state) {
    engine::Engine::Instance().Reset();
    LocalServer server(99);
    Seated a, b;
    if (!server.ok || !a.Start(server, "ann") || !b.Start(server, "bob")) {
        state.SkipWithError("the local server or a client did not start");
        return;
    }
    server.tables->AdvanceBy(30);  // search over, bot seated, cards dealt, first round on
    // Let the pushes of the deal arrive before measuring.
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        engine::MainThreadDispatcher::Drain();
    }
    auto refusals = [&] {
        int n = 0;
        for (const CommandDTO& m : a.got) n += m.Command == Command::validation_error ? 1 : 0;
        return n;
    };
    const std::string frame = R"({"card_id":"0000000000000000"})";
    for (auto _ : state) {
        const int before = refusals();
        a.Send("game:hit", frame);
        if (!Pump([&] { return refusals() > before; })) {
            state.SkipWithError("the forged move was not refused");
            break;
        }
    }
    engine::Engine::Instance().Reset();
}
BENCHMARK(BM_OnlineMoveRoundTrip)->Unit(benchmark::kMicrosecond);

// A legal move for the seat in its last snapshot, as a frame; empty when it has none.
std::pair<std::string, std::string> LegalMove(const CommandDTO& last, int seat) {
    std::optional<test::ChosenMove> move = test::ChooseMove(last, seat);
    return move ? test::MoveFrame(*move) : std::pair<std::string, std::string>{};
}

void BM_OnlineAcceptedMoveRoundTrip(benchmark::State& state) {
    engine::Engine::Instance().Reset();
    LocalServer server(99);
    int match = 0;
    std::unique_ptr<Seated> a, b;
    auto newMatch = [&] {
        a = std::make_unique<Seated>();
        b = std::make_unique<Seated>();
        ++match;
        const bool ok = a->Start(server, "a" + std::to_string(match)) && b->Start(server, "b" + std::to_string(match));
        server.tables->AdvanceBy(20);
        return ok;
    };
    if (!server.ok || !newMatch()) {
        state.SkipWithError("the local server or a client did not start");
        return;
    }
    for (auto _ : state) {
        // Until one of the two has a legal move: the clock runs, untimed.
        Seated* mover = nullptr;
        std::pair<std::string, std::string> move;
        for (int i = 0; i < 100000 && !mover; ++i) {
            engine::MainThreadDispatcher::Drain();
            for (Seated* p : {a.get(), b.get()}) {
                if (p->got.empty()) continue;
                if (p->got.back().Command == Command::game_done) {
                    if (!newMatch()) {
                        state.SkipWithError("no new match");
                        return;
                    }
                    break;
                }
                if ((move = LegalMove(p->got.back(), p->seat)).first.size()) {
                    mover = p;
                    break;
                }
            }
            if (!mover) {
                server.tables->AdvanceBy(0.1);
                std::this_thread::sleep_for(std::chrono::microseconds(300));
                engine::MainThreadDispatcher::Drain();
            }
        }
        if (!mover) {
            state.SkipWithError("no legal move came");
            return;
        }
        const std::size_t before = mover->got.size();
        const auto start = Clock::now();
        mover->Send(move.first, move.second);
        if (!Pump([&] { return mover->got.size() > before; })) {
            state.SkipWithError("no answer");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    engine::Engine::Instance().Reset();
}
BENCHMARK(BM_OnlineAcceptedMoveRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_ConcurrentTables(benchmark::State& state) {
    const int tableCount = static_cast<int>(state.range(0));
    // An in-memory store: the concurrency figure is about the tables, not SQLite. Every table is a
    // rating room of three seats whose two players hold a reservation.
    test::MemoryTableStore store;
    for (int64_t t = 1, user = 1; t <= tableCount; ++t) {
        server::tables::TableRules r;
        r.RoomId = t;
        r.RoomSize = 3;
        r.Podkidnoy = 1;
        r.CoinsBet = 100;
        store.rooms[t] = r;
        for (int p = 0; p < 2; ++p, ++user) {
            store.users[user].UserName = "player " + std::to_string(user);
            store.users[user].Coins = 1000000;
            store.reserved.insert({t, user});
        }
    }
    server::ws::ChannelRegistry registry;
    server::tables::GameTablesOptions o;
    o.ManualClock = true;
    o.Seed = 7;
    server::tables::GameTables tables(store, registry, o);
    std::atomic<long> bytes = 0, frames = 0;
    auto sink = [&](std::string frame) {
        bytes += static_cast<long>(frame.size());
        ++frames;
    };
    std::vector<server::ws::SocketId> first;
    int64_t user = 1;
    for (int t = 1; t <= tableCount; ++t)
        for (int p = 0; p < 2; ++p, ++user) {
            const std::string topic = "game:" + std::to_string(t);
            server::ws::SocketId s = registry.AddSocket(user, sink, [](int, std::string) {});
            registry.HandleFrame(
                s, R"({"topic":")" + topic + R"(","event":"phx_join","ref":"1","payload":{"passcode":""}})");
            registry.HandleFrame(s, R"({"topic":")" + topic + R"(","event":"game:confirm","ref":"1","payload":{}})");
            first.push_back(s);
        }
    // The game begins; the players' first sockets go and new ones watch, their seats played by bots.
    tables.AdvanceBy(20);
    user = 1;
    for (int t = 1; t <= tableCount; ++t)
        for (int p = 0; p < 2; ++p, ++user) {
            registry.RemoveSocket(first[static_cast<std::size_t>(user - 1)]);
            server::ws::SocketId s = registry.AddSocket(user, sink, [](int, std::string) {});
            registry.HandleFrame(s, R"({"topic":"game:)" + std::to_string(t) +
                                        R"(","event":"phx_join","ref":"1","payload":{"passcode":""}})");
        }
    const double gameSecondsPerIteration = 10;
    double wall = 0, played = 0;
    frames = 0;
    bytes = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < 100; ++i) tables.AdvanceBy(gameSecondsPerIteration / 100);
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        played += gameSecondsPerIteration;
    }
    state.counters["realtime_tables"] = wall > 0 ? tableCount * played / wall : 0;
    state.counters["frames_per_s"] = wall > 0 ? static_cast<double>(frames) / wall : 0;
    state.counters["open_tables"] = static_cast<double>(tables.TableCount());
}
BENCHMARK(BM_ConcurrentTables)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
