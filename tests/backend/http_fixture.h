// An HttpController on a recording transport, with a session the test controls and the debug log
// switched on and captured.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "backend/HttpController.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/net/FakeHttpTransport.h"
#include "foundation/services/LoggerService.h"
#include "support/EngineFixture.h"

namespace zavik::test {

// Wires an HttpController to a fake transport so a test calls an operation, reads the recorded
// request through Last and Header, then plays a reply by hand. SetUp must run first, since it
// creates http. The controller reads and writes the session member through two lambdas, so a test
// can change the signed-in state at any time.
class HttpFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto* go = engine::GameObject::Create("Http");
        LoggerServiceArgs logArgs;
        logArgs.IsLogEnabled = true;
        logArgs.IsWritelogEnabled = true;
        // Both log switches are on before the controller exists, so its debug lines reach the
        // capture.
        go->AddComponent<LoggerService>()->Init(logArgs);
        http = go->AddComponent<HttpController>();
        HttpControllerArgs args;
        args.Host = "http://backend.test:4000/";
        args.ClientVersion = "1.3.8";
        http->Init(args);
        http->SetTransport(transport);
        http->SetSessionStore([this] { return session; }, [this](const DSession& s) { session = s; });
    }

    // Joins the token into the JSON unescaped, so it must hold no quotes or backslashes: tok gives
    // {"user_id":"7","jwt":"tok"}.
    void SignedIn(const std::string& token) {
        session = DSession(std::string(R"({"user_id":"7","jwt":")") + token + R"("})");
    }

    const engine::HttpRequest& Last() const { return transport->Last(); }
    std::optional<std::string> Header(const char* name) const { return Last().Header(name); }

    std::shared_ptr<engine::FakeHttpTransport> transport = std::make_shared<engine::FakeHttpTransport>();
    std::optional<DSession> session;
    HttpController* http = nullptr;
    engine::test::LogCapture logs;
};

// The text parts of a multipart request, name to value, in order.
inline std::vector<std::pair<std::string, std::string>> TextParts(const engine::HttpRequest& r) {
    // A vector of pairs rather than a map, so order and repeated names survive for exact
    // comparison.
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& p : r.parts)
        if (!p.isFile) out.emplace_back(p.name, p.value);
    return out;
}

}  // namespace zavik::test
