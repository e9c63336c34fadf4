// The whole client's services on fakes: every request goes to a recording transport, sockets are
// fakes, the keychain is in memory, UTC is pinned to Unix 1700000000 and the guest secret is a
// known test value. Events of the sign-in controller are recorded with what was stored when each
// was raised.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "account/AuthController.h"
#include "backend/WebSocketController.h"
#include "engine/device/DeviceKeychain.h"
#include "engine/device/FakeSignInPlatforms.h"
#include "engine/device/SignInPlatforms.h"
#include "engine/net/FakeWebSocket.h"
#include "engine/storage/CredentialStore.h"
#include "engine/time/Clock.h"
#include "foundation/PlatformFixture.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"

namespace zavik::test {

inline constexpr const char* kTestSecret = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";
inline constexpr const char* kShippedSecret = "hE3qmNKEBR3u3yGOjDs+ode/hTzPo+pD58ufMbh8FB8=";

struct RecordedEvent {
    std::string name;
    bool success = false;
    int status = 0;
    bool sessionStored = false;
    std::string storedUserId;  // the stored session's user id at the event
    bool authorized = false;
};

class AuthFixture : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        engine::CredentialStore::SetAutoChoice(engine::CredentialStore::Backend::File);
        auto keychain = std::make_unique<engine::MemoryKeychain>();
        this->keychain = keychain.get();
        engine::DeviceKeychain::SetCurrent(std::move(keychain));
        engine::ResetSignInPlatforms();
        engine::Time().SetFixedUtc(engine::Clock::TimePoint(std::chrono::seconds(1700000000)));
    }

    void TearDown() override {
        engine::Time().ClearFixedUtc();
        engine::DeviceKeychain::SetCurrent(nullptr);
        engine::ResetSignInPlatforms();
        engine::CredentialStore::SetAutoChoice(engine::CredentialStore::Backend::Auto);
        PlatformFixture::TearDown();
    }

    // Starts the services with the guest secret `secret` in the settings.
    void Start(const std::string& secret = kTestSecret) {
        UseSettings(
            {{std::string("\"GuestSecret\": \"") + kShippedSecret + "\"", "\"GuestSecret\": \"" + secret + "\""}});
        auth = Managers::Auth();
        preferences = Managers::Preferences();
        ws = Managers::WS();
        ASSERT_NE(auth, nullptr);
        ws->SetSocketFactory(sockets.Factory());
        // What the other services asked for while starting is not the sign-in's business.
        fakeHttp->Clear();
        auto record = [this](const char* name) {
            return [this, name](const HttpResponseResult& r) {
                std::optional<DSession> stored = preferences->Session();
                events.push_back({name, r.Success, r.StatusCode, stored.has_value(), stored ? stored->UserId : "",
                                  auth->IsAuthorized()});
            };
        };
        connections.push_back(auth->PassedAuthorization.Subscribe(record("Passed")));
        connections.push_back(auth->FailedVerifyToken.Subscribe(record("FailedVerifyToken")));
        connections.push_back(auth->FailedAuthorization.Subscribe(record("FailedAuthorization")));
        connections.push_back(auth->AppendResult.Subscribe(record("AppendResult")));
        connections.push_back(auth->LegacyClient.Subscribe(record("LegacyClient")));
    }

    void StoreSession(const std::string& userId, const std::string& token = "old-token") {
        preferences->SetSession(DSession(R"({"user_id":")" + userId + R"(","jwt":")" + token + R"("})"));
    }

    static std::string SessionReply(const std::string& userId, const std::string& extra = "") {
        return R"({"user_id":")" + userId + R"(","jwt":"jwt-)" + userId + R"(","username":"Ann")" + extra + "}";
    }

    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const RecordedEvent& e : events) names.push_back(e.name);
        return names;
    }

    AuthController* auth = nullptr;
    GamePreferences* preferences = nullptr;
    WebSocketController* ws = nullptr;
    engine::MemoryKeychain* keychain = nullptr;
    engine::FakeWebSocketFactory sockets;
    std::vector<RecordedEvent> events;
    std::vector<engine::Connection> connections;
};

}  // namespace zavik::test
