// Stakes survive a crash of zavik-server: two players pay into a room over the socket, the server
// process is killed (SIGKILL) during the search, the confirmation or the match, and a server
// restarted on the same database file has given every stake back and closed the room.
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "server/ws_client_fixture.h"
#include "support/EngineFixture.h"
#include "support/ServerProcess.h"

namespace zavik::test {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
namespace json = boost::json;

// The jwt alone authorises REST calls, while a socket connects with both id and jwt. An empty jwt
// marks a failed sign-up.
struct Account {
    std::string id, jwt;
};

// Keeps one database path for the servers of a test, so a second server can pick up what a killed
// one left behind. The static helpers take the port as an argument because a restarted server may
// listen on a different one.
class StakesCrashTest : public EngineFixture {
protected:
    std::string DbPath() const { return (TempDir() / "server.sqlite").string(); }

    // Uses EXPECT because a fatal ASSERT can't be used in a function that returns a value. Callers
    // therefore check Port() again with ASSERT before going on.
    std::unique_ptr<ServerProcess> Start() {
        auto server = std::make_unique<ServerProcess>(std::vector<std::string>{"--debug", "--db", DbPath()});
        EXPECT_NE(server->Port(), 0) << "zavik-server did not start";
        return server;
    }

    // One REST call; the reply's JSON (null when there was none or it failed).
    static json::value Rest(int port, http::verb verb, const std::string& path, const json::object& body,
                            const std::string& token = {}) {
        // Each call opens its own blocking connection, so no connection state carries over from a
        // killed server to its successor.
        asio::io_context io;
        asio::ip::tcp::socket socket(io);
        boost::system::error_code ec;
        socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)}, ec);
        if (ec) return nullptr;
        http::request<http::string_body> req{verb, "/" + path, 11};
        req.set(http::field::host, "127.0.0.1");
        req.set(http::field::content_type, "application/json");
        req.set("client-version", "1.3.8");
        if (!token.empty()) req.set(http::field::authorization, "Bearer " + token);
        // A GET drops the body argument, which is why Balance can pass an empty object.
        if (verb == http::verb::post) req.body() = json::serialize(body);
        // Must follow the body assignment, since it derives Content-Length from the body as it
        // stands.
        req.prepare_payload();
        http::write(socket, req, ec);
        boost::beast::flat_buffer buffer;
        http::response<http::string_body> res;
        http::read(socket, buffer, res, ec);
        EXPECT_EQ(res.result_int(), 200u) << path << ": " << res.body();
        // A transport error is tested apart from the status, because a failed read leaves no reply
        // whose status could be trusted.
        if (ec || res.result_int() != 200) return nullptr;
        json::value v = json::parse(res.body(), ec);
        return ec ? json::value(nullptr) : v;
    }

    // Signs up a user and sets both currencies to 1000, the baseline for the later balance checks.
    // A failed sign-up returns an empty Account, which the test catches through the jwt.
    static Account SignUp(int port, const std::string& name) {
        json::value s = Rest(port, http::verb::post, "users/sign_up",
                             {{"username", name},
                              {"email", name + "@example.org"},
                              {"password", "pass-word-1"},
                              {"password_confirmation", "pass-word-1"}});
        if (!s.is_object()) return {};
        Account a{std::string(s.at("user_id").as_string()), std::string(s.at("jwt").as_string())};
        Rest(port, http::verb::post, "debug//users/set_coins", {{"amount", 1000}}, a.jwt);
        Rest(port, http::verb::post, "debug/users/set_chips", {{"amount", 1000}}, a.jwt);
        return a;
    }

    // Returns -1 when the rating can't be read or lacks the currency, so a failed call can't pass
    // for one of the expected balances, 900 or 1000.
    static int64_t Balance(int port, const Account& a, const char* currency) {
        json::value p = Rest(port, http::verb::get, "users/rating", {}, a.jwt);
        if (!p.is_object() || !p.as_object().contains(currency)) return -1;
        return p.at(currency).to_number<int64_t>();
    }

    // The topic's reply to a join: its status and the join_result's code.
    static std::pair<std::string, int> Join(WsClient& client, const std::string& topic) {
        engine::JsonNode reply = client.Ask(topic, "phx_join", R"({"passcode":""})");
        return {reply["payload"]["status"].AsText(), reply["payload"]["response"]["join_result"]["code"].AsInt()};
    }

    // Scans the frames from the start of the list, so a command that arrived before the caller
    // began waiting still counts.
    static bool Saw(const WsClient& client, const std::string& command) {
        for (const engine::JsonNode& f : client.frames)
            if (f["event"].AsText() == "command" && f["payload"]["command"]["command"].AsText() == command) return true;
        return false;
    }
};

TEST_F(StakesCrashTest, AKilledServerRestartsWithEveryStakeGivenBackAndTheRoomClosed) {
    enum class Moment { Search, Confirmation, Match };
    struct Case {
        const char* what;
        bool rating;
        Moment moment;
    };
    const Case cases[] = {
        {"a free room killed during the search", false, Moment::Search},
        {"a rating room killed during the search", true, Moment::Search},
        {"a free room killed during the confirmation", false, Moment::Confirmation},
        {"a free room killed mid-match", false, Moment::Match},
        {"a rating room killed mid-match", true, Moment::Match},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SQLite's write-ahead log and shared-memory files go together with the database, so that
        // nothing from the previous round is replayed into the new one. Removing a file that
        // doesn't exist is not an error.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(DbPath() + suffix);
        std::unique_ptr<ServerProcess> server = Start();
        ASSERT_NE(server->Port(), 0);
        const int port = server->Port();
        const std::string tag = std::to_string(round++);
        const Account ann = SignUp(port, "ann" + tag), bob = SignUp(port, "bob" + tag);
        ASSERT_FALSE(ann.jwt.empty());
        ASSERT_FALSE(bob.jwt.empty());
        // The rating filter bets 100 coins and the free room 100 chips, so this names the currency
        // that should drop.
        const char* staked = c.rating ? "coins" : "chips";

        std::string roomId;
        if (c.rating) {
            // Three seats for two players leave one open after both have joined, so the room is
            // still searching when the search cases kill the server.
            const json::object filter{{"coins_bet", 100}, {"room_size", json::array{3}}};
            json::value one = Rest(port, http::verb::post, "rating/join", filter, ann.jwt);
            json::value two = Rest(port, http::verb::post, "rating/join", filter, bob.jwt);
            ASSERT_TRUE(one.is_object() && two.is_object());
            roomId = std::string(one.at("id").as_string());
            // Both players must land in the same room, as a single topic is used for the two
            // sockets below.
            ASSERT_EQ(roomId, std::string(two.at("id").as_string()));
        } else {
            // Only ann creates the room over REST; bob enters it by joining its topic.
            json::value room = Rest(port, http::verb::post, "room/create",
                                    {{"room_size", 3},
                                     {"deck_size", 36},
                                     {"perevodnoy", 0},
                                     {"podkidnoy", 0},
                                     {"stepbystep", 0},
                                     {"chips_bet", 100},
                                     {"coins_bet", 0}},
                                    ann.jwt);
            ASSERT_TRUE(room.is_object());
            roomId = std::string(room.at("id").as_string());
        }
        const std::string topic = "game:" + roomId;
        WsClient a(server->Base(), "Socket ann"), b(server->Base(), "Socket bob");
        a.Connect(ann.id, ann.jwt);
        b.Connect(bob.id, bob.jwt);
        // Both sockets have to be open before the joins are sent.
        ASSERT_TRUE(WsClient::Pump([&] { return a.opened == 1 && b.opened == 1; }));
        EXPECT_EQ(Join(a, topic).first, "ok");
        EXPECT_EQ(Join(b, topic).first, "ok");
        // A seat is charged once however often it joins.
        EXPECT_EQ(Join(b, topic).first, "ok");
        EXPECT_EQ(Balance(port, ann, staked), 900);
        // 1000 - 100 = 900 after bob's two joins; a second charge would leave 800.
        EXPECT_EQ(Balance(port, bob, staked), 900);

        if (c.moment == Moment::Confirmation) {
            // Moves the server's clock forward to end the search without a real wait. The frame
            // with game_phase 1 then proves the confirmation has begun before the kill.
            Rest(port, http::verb::post, "debug/clock", {{"advance", 21}}, ann.jwt);
            ASSERT_TRUE(WsClient::Pump([&] {
                for (const engine::JsonNode& f : a.frames)
                    if (f["payload"]["command"]["game_phase"].AsInt() == 1) return true;
                return false;
            }));
        } else if (c.moment == Moment::Match) {
            // The match is reached in two steps: game_start must arrive before the clock is
            // advanced, and start_attack must reach both clients before the kill.
            a.ws->Send(R"({"topic":")" + topic + R"(","event":"game:force_start","ref":"5","payload":{}})");
            ASSERT_TRUE(WsClient::Pump([&] { return Saw(a, "game_start"); }));
            Rest(port, http::verb::post, "debug/clock", {{"advance", 12}}, ann.jwt);
            ASSERT_TRUE(WsClient::Pump([&] { return Saw(a, "start_attack") && Saw(b, "start_attack"); }));
        }
        // SIGKILL leaves the process no chance to run shutdown code, so the refund can rest only
        // on what is already in the database file.
        server->Kill();

        // Opens the same DbPath() without clearing it, unlike the start of a round.
        std::unique_ptr<ServerProcess> again = Start();
        ASSERT_NE(again->Port(), 0);
        // The tokens issued before the kill are used again, so the accounts and their sessions
        // must survive too. Checking both currencies shows the stake came back exactly once, since
        // a double refund would read 1100, and that the other currency is untouched.
        for (const Account* who : {&ann, &bob}) {
            EXPECT_EQ(Balance(again->Port(), *who, "coins"), 1000);
            EXPECT_EQ(Balance(again->Port(), *who, "chips"), 1000);
        }
        // Ties the restored balances to a refund made by the restarted server, whose own log is
        // searched.
        EXPECT_NE(again->Log().find("stakes refunded"), std::string::npos) << again->Log();
        // The room is closed: nobody sits down there again, and nothing is charged.
        WsClient late(again->Base(), "Socket late");
        late.Connect(ann.id, ann.jwt);
        ASSERT_TRUE(WsClient::Pump([&] { return late.opened == 1; }));
        const auto [status, code] = Join(late, topic);
        EXPECT_EQ(status, "error");
        EXPECT_EQ(code, 4);
        EXPECT_EQ(Balance(again->Port(), ann, staked), 1000);
    }
}

}  // namespace
}  // namespace zavik::test
