// The local backend in-process for the online-table tests: its REST handler, the socket
// endpoint behind the HTTP front on a loopback port (port 0), and the game tables on a manual
// clock with a seeded random source.
#pragma once

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <memory>
#include <thread>

#include "engine/core/Dispatcher.h"
#include "server/Backend.h"
#include "server/Database.h"
#include "server/HttpListener.h"
#include "server/tables/GameTables.h"
#include "server/ws/SocketEndpoint.h"
#include "support/EngineFixture.h"

namespace zavik::test {

namespace json = boost::json;

class TablesServerFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        db = std::make_unique<server::Database>(":memory:");
        server::BackendOptions options;
        options.assetsDir = ZAVIK_SOURCE_DIR "/assets";
        backend = std::make_unique<server::Backend>(*db, options);
        ASSERT_TRUE(backend->Init());
        endpoint = std::make_unique<server::ws::SocketEndpoint>(
            [this](const std::string& token) { return backend->AccessTokenUser(token); });
        store = std::make_unique<server::tables::BackendTableStore>(*backend);
        server::tables::GameTablesOptions tableOptions;
        tableOptions.ManualClock = true;
        tableOptions.Seed = 424242;
        tables = std::make_unique<server::tables::GameTables>(*store, endpoint->Channels(), tableOptions);
        listener = std::make_unique<server::HttpListener>(
            [this](const server::ServerRequest& r) { return backend->Handle(r); });
        listener->SetUpgradeHandler([this](server::ws::UpgradeRequest& u) { endpoint->Serve(u); });
        ASSERT_TRUE(listener->Listen(0));
        runner = std::thread([this] { listener->Run(); });
        host = "http://127.0.0.1:" + std::to_string(listener->Port()) + "/";
    }

    // The test's clients go before the server does.
    virtual void DropClients() {}

    void TearDown() override {
        DropClients();
        EngineFixture::TearDown();
        engine::MainThreadDispatcher::Clear();
        endpoint->Stop();
        listener->Stop();
        runner.join();
        listener.reset();
        tables.reset();
        endpoint.reset();
    }

    json::object Call(const std::string& path, const json::object& body, const std::string& token = {}) {
        server::ServerRequest r;
        r.method = "POST";
        r.path = path;
        r.headers["content-type"] = "application/json";
        if (!token.empty()) r.headers["authorization"] = "Bearer " + token;
        r.body = json::serialize(body);
        server::ServerResponse answer = backend->Handle(r);
        EXPECT_EQ(answer.status, 200) << path << ": " << answer.body;
        json::value v = json::parse(answer.body);
        return v.is_object() ? v.as_object() : json::object{};
    }


    // Signs a user up; its user id and token.
    std::pair<std::string, std::string> SignUp(const std::string& name) {
        boost::json::object session = Call("users/sign_up", {{"username", name},
                                                             {"email", name + "@example.org"},
                                                             {"password", "pass-word-1"},
                                                             {"password_confirmation", "pass-word-1"}});
        return {std::string(session["user_id"].as_string()), std::string(session["jwt"].as_string())};
    }

    std::unique_ptr<server::Database> db;
    std::unique_ptr<server::Backend> backend;
    std::unique_ptr<server::ws::SocketEndpoint> endpoint;
    std::unique_ptr<server::tables::BackendTableStore> store;
    std::unique_ptr<server::tables::GameTables> tables;
    std::unique_ptr<server::HttpListener> listener;
    std::thread runner;
    std::string host;
};

}  // namespace zavik::test
