// The client's services started on the fake network, with helpers to answer the economy's
// requests by path, cache a profile and raise a passed sign-in.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "account/AuthController.h"
#include "backend/records/UserRating.h"
#include "economy/CurrencyManager.h"
#include "engine/net/FakeHttpTransport.h"
#include "foundation/PlatformFixture.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"

namespace zavik::test {

class EconomyFixture : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        BeforeServices();
        Managers::Init();
        Managers::Preferences()->SetSession(DSession(R"({"user_id":"7","jwt":"t"})"));
        StepSeconds(0.6f);  // the currency manager subscribes 0.5 s after its start
    }

    // Runs before the service holder starts (settings a test changes).
    virtual void BeforeServices() {}

    // Lets one frame pass (requests sent on the next frame go out), then answers every waiting
    // request: a request whose path ends with a key of `answers` gets that status and body, any
    // other 500. Then one frame, so completions run.
    void Answer(const std::map<std::string, std::pair<int, std::string>>& answers) {
        StepFrames(1);
        while (fakeHttp->PendingCount() > 0) {
            const auto& request = fakeHttp->Requests()[fakeHttp->Requests().size() - fakeHttp->PendingCount()];
            const std::string path = request.url.substr(0, request.url.find('?'));
            bool answered = false;
            for (const auto& [suffix, reply] : answers) {
                if (path.ends_with("/" + suffix)) {
                    fakeHttp->Respond(reply.first, reply.second);
                    answered = true;
                    break;
                }
            }
            if (!answered) fakeHttp->Respond(500, "");
        }
        StepFrames(1);
    }

    // How many requests went to a path ending with `suffix` (with the method, when given).
    int Sent(const std::string& suffix, const std::string& method = "") const {
        int n = 0;
        for (const auto& request : fakeHttp->Requests()) {
            const std::string path = request.url.substr(0, request.url.find('?'));
            if (path.ends_with("/" + suffix) && (method.empty() || request.method == method)) ++n;
        }
        return n;
    }

    static void CacheProfile(int coins, int chips, int gems, int payedGroup = 0) {
        Managers::Preferences()->SetUserRating(UserRating(
            "{\"username\":\"ada\",\"coins\":" + std::to_string(coins) + ",\"chips\":" + std::to_string(chips) +
            ",\"gems\":" + std::to_string(gems) + ",\"payed_group\":" + std::to_string(payedGroup) + "}"));
    }

    static std::optional<UserRating> Cached() { return Managers::Preferences()->UserRating(); }

    static void RaiseSignIn() {
        HttpResponseResult result;
        result.Success = true;
        result.StatusCode = 200;
        Managers::Auth()->PassedAuthorization.Invoke(result);
    }

    static std::pair<int, std::string> Currency(int amount, int refill = 0, int diff = 0, int rate = 120,
                                                int max = 1000) {
        return {200, "{\"amount\":" + std::to_string(amount) + ",\"max\":" + std::to_string(max) +
                         ",\"refill_rate\":" + std::to_string(rate) + ",\"diff\":" + std::to_string(diff) +
                         ",\"refill\":" + std::to_string(refill) + "}"};
    }
};

}  // namespace zavik::test
