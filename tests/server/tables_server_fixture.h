// The local backend in-process (InProcessServer) for the online-table tests, with a fresh engine
// and data directory for each test.
#pragma once

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <memory>

#include "engine/core/Dispatcher.h"
#include "support/EngineFixture.h"
#include "support/InProcessServer.h"

namespace zavik::test {

namespace json = boost::json;

class TablesServerFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        inProcess = std::make_unique<InProcessServer>(424242);
        ASSERT_TRUE(inProcess->ok) << "the in-process server did not start";
        db = &inProcess->db;
        backend = inProcess->backend.get();
        endpoint = inProcess->endpoint.get();
        store = inProcess->store.get();
        tables = inProcess->tables.get();
        host = inProcess->host;
    }

    // The test's clients go before the server does.
    virtual void DropClients() {}

    void TearDown() override {
        DropClients();
        EngineFixture::TearDown();
        engine::MainThreadDispatcher::Clear();
        inProcess.reset();
    }

    json::object Call(const std::string& path, const json::object& body, const std::string& token = {}) {
        server::ServerResponse answer = inProcess->Post(path, body, token);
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

    std::unique_ptr<InProcessServer> inProcess;
    // Its parts, as the tests reach them.
    server::Database* db = nullptr;
    server::Backend* backend = nullptr;
    server::ws::SocketEndpoint* endpoint = nullptr;
    server::tables::BackendTableStore* store = nullptr;
    server::tables::GameTables* tables = nullptr;
    std::string host;
};

}  // namespace zavik::test
