// zavik-server: the local backend for development and tests. It listens on 127.0.0.1 only.
//
//   zavik-server [--port N] [--db FILE|:memory:] [--debug] [--assets DIR] [--settings FILE]
//                [--min-client-version V] [--head-timeout S] [--body-timeout S] [--idle-timeout S]
//                [--max-connections N]
//
// --db defaults to server.sqlite in the data directory ($XDG_DATA_HOME/zavik); pure reads of a
// database file run on read-only connections of their own, one per core. --port 0 picks a
// free port. The chosen port is printed on the first line of standard output,
// as "zavik-server listening on 127.0.0.1:PORT". The guest-proof secret is read from the
// "GuestSecret" member of the client's build settings (--settings, by default
// assets/Zavik/Settings.json), or from the environment variable ZAVIK_GUEST_SECRET.
//
// --debug opens the developer paths: "debug/users/set_rating", "debug//users/set_coins",
// "debug/users/set_chips" (as the client's debug menu calls them), "debug/clock" (form "advance":
// seconds to move the server's clock forward, for regeneration and advert recharges; the game
// tables' clock moves on by as much, so their waits pass at once),
// "debug/maintenance" (form "value" 1 or 0: rating games and rooms answer code 10),
// "debug/users/set_payments" (form "value" 1 or 0: whether the user counts as a paying one, which
// the "ads_info" reply tells), and writes
// one line per request (method, path, status) to standard error.
//
// A connection has --head-timeout seconds (10) for a request's head, --body-timeout (30) for its
// body and the answer, and --idle-timeout (60) between requests; at most --max-connections (4096)
// are open at once.

#include "engine/storage/DataDirs.h"
#include "server/Backend.h"
#include "server/Database.h"
#include "server/HttpListener.h"
#include "server/ReadPool.h"
#include "server/channels/ChannelHub.h"
#include "server/tables/GameTables.h"
#include "server/ws/SocketEndpoint.h"

#include <boost/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string GuestSecretFrom(const std::string& settingsPath) {
    if (const char* env = std::getenv("ZAVIK_GUEST_SECRET"); env && *env) return env;
    std::ifstream in(settingsPath, std::ios::binary);
    if (!in) return {};
    std::stringstream ss;
    ss << in.rdbuf();
    boost::system::error_code ec;
    boost::json::value v = boost::json::parse(ss.str(), ec);
    if (ec || !v.is_object()) return {};
    const boost::json::value* s = v.as_object().if_contains("GuestSecret");
    return s && s->is_string() ? std::string(s->as_string()) : std::string();
}

int Usage() {
    std::cerr << "usage: zavik-server [--port N] [--db FILE|:memory:] [--debug] [--assets DIR] [--settings FILE] "
                 "[--min-client-version V] [--head-timeout S] [--body-timeout S] [--idle-timeout S] "
                 "[--max-connections N]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 4000;
    std::string dbPath;  // default: server.sqlite in the data directory
    zavik::server::BackendOptions options;
    options.assetsDir = ZAVIK_SOURCE_DIR "/assets";
    std::string settingsPath;
    zavik::server::HttpListenerOptions front;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--port") {
            const char* v = value();
            if (!v) return Usage();
            char* end = nullptr;
            long p = std::strtol(v, &end, 10);
            if (*end != '\0' || p < 0 || p > 65535) return Usage();
            port = static_cast<int>(p);
        } else if (arg == "--db") {
            const char* v = value();
            if (!v) return Usage();
            dbPath = v;
        } else if (arg == "--debug") {
            options.debug = true;
        } else if (arg == "--assets") {
            const char* v = value();
            if (!v) return Usage();
            options.assetsDir = v;
        } else if (arg == "--settings") {
            const char* v = value();
            if (!v) return Usage();
            settingsPath = v;
        } else if (arg == "--head-timeout" || arg == "--body-timeout" || arg == "--idle-timeout" ||
                   arg == "--max-connections") {
            const char* v = value();
            if (!v) return Usage();
            char* end = nullptr;
            long n = std::strtol(v, &end, 10);
            if (*end != '\0' || n < 1 || n > 1000000) return Usage();
            if (arg == "--head-timeout") front.headTimeout = std::chrono::seconds(n);
            if (arg == "--body-timeout") front.bodyTimeout = std::chrono::seconds(n);
            if (arg == "--idle-timeout") front.idleTimeout = std::chrono::seconds(n);
            if (arg == "--max-connections") front.maxConnections = static_cast<int>(n);
        } else if (arg == "--min-client-version") {
            const char* v = value();
            if (!v) return Usage();
            options.minClientVersion = v;
        } else {
            return Usage();
        }
    }
    if (dbPath.empty()) {
        engine::DataDirs::EnsureCreated();
        dbPath = (engine::DataDirs::DataDir() / "server.sqlite").string();
    }
    if (settingsPath.empty()) settingsPath = options.assetsDir + "/Zavik/Settings.json";
    options.guestSecret = GuestSecretFrom(settingsPath);
    if (options.guestSecret.empty())
        std::cerr << "zavik-server: no guest secret configured; guest sign-ups and sign-ins are refused\n";

    zavik::server::Database db(dbPath);
    zavik::server::Backend backend(db, options);
    if (!backend.Init()) return 1;
    // Pure reads run on read-only connections of their own, one per REST worker. An in-memory
    // database cannot be shared, so there every request uses the one connection.
    std::unique_ptr<zavik::server::ReadPool> reads;
    if (dbPath != ":memory:") {
        const int size = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 2,
                                    zavik::server::ReadPool::kMaxConnections);
        std::string error;
        reads = zavik::server::ReadPool::Open(dbPath, size, error);
        if (reads)
            backend.SetReadPool(reads.get());
        else
            std::cerr << "zavik-server: reads share the writing connection: " << error << "\n";
    }

    const bool debug = options.debug;
    // Declared before the listener, and stopped before it goes.
    zavik::server::ws::SocketEndpoint sockets(
        [&backend](const std::string& token) { return backend.AccessTokenUser(token); }, debug);
    // The lobby, lobby-statistics, room-list and private-chat topics, told of what users do over REST.
    zavik::server::channels::ChannelHub channelHub(backend, sockets.Channels());
    backend.SetActivityListener(&channelHub);
    zavik::server::tables::BackendTableStore tableStore(backend);
    zavik::server::tables::GameTablesOptions tableOptions;
    tableOptions.Activity.RoomsChanged = [&channelHub] { channelHub.RoomsChanged(); };
    tableOptions.Activity.GameJoined = [&channelHub](int64_t user, int64_t room) { channelHub.GameJoined(user, room); };
    tableOptions.Activity.GameLeft = [&channelHub](int64_t user, int64_t room) { channelHub.GameLeft(user, room); };
    zavik::server::tables::GameTables tables(tableStore, sockets.Channels(), tableOptions);
    std::atomic<int64_t> tablesClockMoved{0};
    zavik::server::HttpListener listener(
        [&backend, &tables, &tablesClockMoved, debug](const zavik::server::ServerRequest& request) {
            zavik::server::ServerResponse response = backend.Handle(request);
            // Outside the backend's lock: the tables' steps reach the database through it.
            if (debug && request.path == "debug/clock" && response.status == 200) {
                const int64_t offset = backend.ClockOffset();
                tables.AdvanceBy(static_cast<double>(offset - tablesClockMoved.exchange(offset)));
            }
            // Method, path and status only: bodies, queries and headers may carry secrets.
            if (debug)
                std::cerr << "zavik-server: " << request.method << " /" << request.path << " " << response.status
                          << "\n";
            return response;
        },
        front);
    listener.SetUpgradeHandler([&sockets](zavik::server::ws::UpgradeRequest& upgrade) { sockets.Serve(upgrade); });
    if (!listener.Listen(static_cast<uint16_t>(port))) {
        std::cerr << "zavik-server: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    backend.SetPublicAddress("http://127.0.0.1:" + std::to_string(listener.Port()) + "/");
    std::cout << "zavik-server listening on 127.0.0.1:" << listener.Port() << std::endl;
    listener.Run();
    sockets.Stop();
    tables.Stop();
    return 0;
}
