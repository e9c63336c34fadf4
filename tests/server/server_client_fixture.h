// The client's REST service talking to a real zavik-server on loopback: the libcurl transport,
// completions drained from the main-thread dispatcher, a session kept in the fixture.
#pragma once

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "backend/HttpController.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/net/CurlHttpTransport.h"
#include "foundation/records/GameSettings.h"
#include "foundation/services/LoggerService.h"
#include "support/EngineFixture.h"
#include "support/ServerProcess.h"

namespace zavik::test {

// Gives each test its own server process and its own HttpController talking to it over the real
// transport. Answers are posted to the MainThreadDispatcher and run when Pump drains it, so a test
// that waits without pumping never sees one. The controller reads and writes the fixture's session
// member through the session store, so assigning or resetting that member decides who the next
// request is sent as.
class ServerClientFixture : public EngineFixture {
protected:
    // SetUp calls this on the finished object, so an override in a test class takes effect.
    virtual std::vector<std::string> ServerArgs() const { return {"--debug"}; }

    // The server starts before the controller is set up because args.Host needs its address. A
    // failed start leaves http null, and gtest then skips the test body but still runs TearDown.
    void SetUp() override {
        EngineFixture::SetUp();
        server = std::make_unique<ServerProcess>(ServerArgs());
        ASSERT_NE(server->Port(), 0) << "zavik-server did not start";
        auto* go = engine::GameObject::Create("Http");
        LoggerServiceArgs logArgs;
        logArgs.IsLogEnabled = true;
        logArgs.IsWritelogEnabled = true;
        go->AddComponent<LoggerService>()->Init(logArgs);
        http = go->AddComponent<HttpController>();
        HttpControllerArgs args;
        args.Host = server->Base();
        args.ClientVersion = "1.3.8";
        http->Init(args);
        http->SetTransport(transport);
        // Both lambdas capture the fixture, so session stays the one copy a test has to change.
        http->SetSessionStore([this] { return session; }, [this](const DSession& s) { session = s; });
    }

    // The dispatcher is cleared before the server goes, because queued completions may refer to
    // locals of a test body that has already ended.
    void TearDown() override {
        http = nullptr;
        transport.reset();
        engine::MainThreadDispatcher::Clear();
        server.reset();
        EngineFixture::TearDown();
    }

    // Runs main-thread work until `done` holds; false when the server never answered.
    static bool Pump(const std::function<bool()>& done) {
        // The steady clock keeps the 20-second limit unaffected by changes to the system time.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > give_up) return false;
            // Drain returning 0 means nothing was queued, so the loop sleeps for 1 ms instead of
            // spinning. After real work it checks done again at once.
            if (engine::MainThreadDispatcher::Drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Sends through `send` (which gets a result sink) and waits for the one completion.
    HttpResponseResult Call(const std::function<void(std::function<void(const HttpResponseResult&)>)>& send) {
        // The sink fills this local by reference while Pump blocks below. On a timeout the test is
        // marked failed, yet it goes on with a default result.
        std::optional<HttpResponseResult> got;
        send([&](const HttpResponseResult& r) { got = r; });
        EXPECT_TRUE(Pump([&] { return got.has_value(); })) << "no answer";
        return got.value_or(HttpResponseResult{});
    }

    // Signs up a fresh e-mail account and keeps its session.
    DSession SignUpEmail(const std::string& name, const std::string& password = "pass-word-1") {
        AuthParams p;
        p.UserName = name;
        p.Email = name + "@example.org";
        p.Password = password;
        p.Country = "DE";
        std::optional<DSession> s;
        Call([&](auto done) {
            http->SignUp(p, [&, done](const HttpResponseResult& r, const std::optional<DSession>& got) {
                s = got;
                done(r);
            });
        });
        EXPECT_TRUE(s.has_value());
        // Each successful sign-up replaces the current session, so the account created last is the
        // one that later calls act as.
        if (s) session = s;
        return s.value_or(DSession());
    }

    // Reads the secret from the settings asset in the source tree. Settings that fail to parse
    // give an empty string, so a caller that depends on the secret has to check for that.
    static std::string GuestSecret() {
        std::ifstream in(std::string(ZAVIK_SOURCE_DIR) + "/assets/Zavik/Settings.json");
        std::stringstream ss;
        ss << in.rdbuf();
        std::string error;
        auto settings = GameSettings::FromJson(ss.str(), error);
        return settings ? settings->GuestSecret : std::string();
    }

    // The guest proof: Base64 of the SHA-256 of the secret followed by the signed text.
    static std::string Proof(const std::string& signedText) {
        std::string text = GuestSecret() + signedText;
        unsigned char digest[SHA256_DIGEST_LENGTH];
        SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
        // The 32-byte digest becomes 44 Base64 characters plus the terminating zero that
        // EVP_EncodeBlock writes. The returned n leaves out that zero.
        unsigned char out[64];
        int n = EVP_EncodeBlock(out, digest, sizeof digest);
        return std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n));
    }

    static int ExpiryNow() { return static_cast<int>(std::time(nullptr)) + 15; }

    std::unique_ptr<ServerProcess> server;
    // Completions are handed to the dispatcher rather than run where the transfer finishes, so
    // callbacks run on the thread that pumps.
    std::shared_ptr<engine::CurlHttpTransport> transport = std::make_shared<engine::CurlHttpTransport>(
        [](std::function<void()> work) { engine::MainThreadDispatcher::Post(std::move(work)); });
    std::optional<DSession> session;
    HttpController* http = nullptr;
    engine::test::LogCapture logs;
};

}  // namespace zavik::test
