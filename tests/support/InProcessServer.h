// The local backend in-process: its REST handler, the socket endpoint behind the HTTP front on a
// loopback port (port 0), and the game tables on a manual clock with a seeded random source.
// Plain C++ without GoogleTest, so the online-table tests and benchmarks run the same server.
#pragma once

#include <boost/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "server/Backend.h"
#include "server/Database.h"
#include "server/HttpListener.h"
#include "server/tables/GameTables.h"
#include "server/ws/SocketEndpoint.h"

namespace zavik::test {

class InProcessServer {
public:
    // Starts the server on the shipped fixtures; ok is false when it did not come up.
    explicit InProcessServer(uint64_t seed) {
        server::BackendOptions options;
        options.assetsDir = ZAVIK_SOURCE_DIR "/assets";
        backend = std::make_unique<server::Backend>(db, options);
        if (!backend->Init()) return;
        endpoint = std::make_unique<server::ws::SocketEndpoint>(
            [this](const std::string& token) { return backend->AccessTokenUser(token); });
        store = std::make_unique<server::tables::BackendTableStore>(*backend);
        server::tables::GameTablesOptions tableOptions;
        tableOptions.ManualClock = true;
        tableOptions.Seed = seed;
        tables = std::make_unique<server::tables::GameTables>(*store, endpoint->Channels(), tableOptions);
        listener = std::make_unique<server::HttpListener>(
            [this](const server::ServerRequest& r) { return backend->Handle(r); });
        listener->SetUpgradeHandler([this](server::ws::UpgradeRequest& u) { endpoint->Serve(u); });
        if (!listener->Listen(0)) return;
        runner = std::thread([this] { listener->Run(); });
        host = "http://127.0.0.1:" + std::to_string(listener->Port()) + "/";
        ok = true;
    }

    ~InProcessServer() {
        if (endpoint) endpoint->Stop();
        if (runner.joinable()) {
            listener->Stop();
            runner.join();
        }
        listener.reset();
        tables.reset();
        endpoint.reset();
    }

    InProcessServer(const InProcessServer&) = delete;
    InProcessServer& operator=(const InProcessServer&) = delete;

    // A JSON POST straight to the REST handler, with the session's token when one is given.
    server::ServerResponse Post(const std::string& path, const boost::json::object& body,
                                const std::string& token = {}) {
        server::ServerRequest r;
        r.method = "POST";
        r.path = path;
        r.headers["content-type"] = "application/json";
        if (!token.empty()) r.headers["authorization"] = "Bearer " + token;
        r.body = boost::json::serialize(body);
        return backend->Handle(r);
    }

    server::Database db{":memory:"};
    std::unique_ptr<server::Backend> backend;
    std::unique_ptr<server::ws::SocketEndpoint> endpoint;
    std::unique_ptr<server::tables::BackendTableStore> store;
    std::unique_ptr<server::tables::GameTables> tables;
    std::unique_ptr<server::HttpListener> listener;
    std::thread runner;
    std::string host;  // "http://127.0.0.1:PORT/"
    bool ok = false;
};

}  // namespace zavik::test
