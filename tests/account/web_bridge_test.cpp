// The web host page bridge: the two answer records, the listener's routing by method name (answers
// beginning with "error" dropped, the owner information never logged), its first instance
// winning, the base API's values, and the web starter's sign-up with its retry.
#include <gtest/gtest.h>

#include "AuthFixture.h"
#include "RequestFields.h"
#include "account/AuthorizationWebGL.h"
#include "account/SocialApiListener.h"
#include "account/SocialApiManager.h"
#include "account/records/FirstResponseVK.h"
#include "account/records/OwnerInfoSocial.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"

namespace zavik::test {
namespace {

// Exercises the social web bridge in three layers that build on one another. The records are
// parsed straight from text with no fixture. HostPage starts the services and feeds method names
// and values into the static Receive, while one shared list notes which event fired and with what.
// WebStarter switches the platform setting to VK, adds the starter component and plays the server
// through the fake HTTP transport, stepping the virtual clock to see when a refused sign-up is
// sent again.
TEST(HostPageRecords, ReadTheFirstElementWithPlainSlashes) {
    const FirstResponseVK vk(
        R"({"response":[{"id":12,"first_name":"Ann","photo_200":"https:\\/\\/pic.example\\/a.png"},{"id":13}]})");
    // The raw literal holds a doubled backslash before each slash, so JSON decoding still leaves
    // one backslash there, and the record itself has to remove it. A field absent from an element
    // that exists, such as last_name here, reads as an empty string.
    EXPECT_EQ(vk.Id, "12");
    EXPECT_EQ(vk.FirstName, "Ann");
    EXPECT_EQ(vk.LastName, "");
    EXPECT_EQ(vk.Photo, "https://pic.example/a.png");
    // Without a first array element the fields stay unset instead of becoming empty strings. The
    // last text has an object where the array is expected and counts as no element too.
    for (const char* text : {"{}", R"({"response":[]})", "not json", R"({"response":{"id":1}})"}) {
        const FirstResponseVK none(text);
        EXPECT_FALSE(none.Id || none.FirstName || none.LastName || none.Photo) << text;
    }
    // The owner record looks one level deeper than the VK one, in the array under "owner info".
    // The same person placed directly in the response array, as in the text for missing below, is
    // therefore not found.
    const OwnerInfoSocial owner(
        R"({"response":{"owner info":[{"uid":"7","first_name":"Bo","last_name":"Li","photo_200":"a\\/b","locale":"ru"}]}})");
    EXPECT_EQ(owner.Id, "7");
    EXPECT_EQ(owner.LastName, "Li");
    EXPECT_EQ(owner.Photo, "a/b");
    EXPECT_EQ(owner.Locale, "ru");
    const OwnerInfoSocial missing(R"({"response":[{"uid":"7"}]})");
    EXPECT_FALSE(missing.Id.has_value());
}

// The base answers are the four-letter string "null", neither empty nor a missing value. The
// starter test below finds the same text in its sign-up fields.
TEST(HostPageApi, TheBaseAnswersItsFixedValuesAndTheManagerKeepsOne) {
    SocialApi api;
    EXPECT_EQ(api.GetAuthKey(), "null");
    EXPECT_EQ(api.GetUserId(), "null");
    EXPECT_EQ(api.GetSessionKey(), "null");
    EXPECT_EQ(api.GetFirstApiResult(), "{}");
}

class HostPage : public AuthFixture {
protected:
    void SetUp() override {
        AuthFixture::SetUp();
        Start();
        StepFrames(1);
    }
};

TEST_F(HostPage, TheListenerRoutesByNameAndDropsErrors) {
    SocialApiListener* listener = SocialApiListener::instance.Get();
    ASSERT_NE(listener, nullptr) << "made at start-up";
    // Two calls must yield the same address, so the manager hands out one lasting object and does
    // not build a new one per call.
    EXPECT_EQ(&Managers::SocialApi()->Api(), &Managers::SocialApi()->Api());
    engine::test::LogCapture logs;
    std::vector<std::string> raised;
    std::vector<engine::Connection> c;
    // Puts a label before the value, so a single list shows both which event fired and what it
    // carried. The label is captured by value because the returned handler outlives this call.
    auto note = [&](const char* name) {
        return [&raised, name](const std::string& v) { raised.push_back(std::string(name) + " " + v); };
    };
    c.push_back(listener->onUserPassedAuthorisationEventHandler.Subscribe(note("passed")));
    c.push_back(listener->onErrorAuthorisationEventHandler.Subscribe(note("error")));
    c.push_back(listener->onReceivedFullOwnerInfoEventHandler.Subscribe(note("owner")));
    c.push_back(listener->onGroupJoinVkgamesEventHandler.Subscribe(note("vkgames")));
    c.push_back(listener->onGroupJoinPlumrackEventHandler.Subscribe(note("plumrack")));
    c.push_back(listener->friendsListReceived.Subscribe(note("friends")));
    c.push_back(listener->onReceivedFriendsForInviteEventHandler.Subscribe(note("invite")));
    c.push_back(listener->onReceivedFriendsForRequestEventHandler.Subscribe(note("request")));
    c.push_back(listener->onReceivedSendRequestEventHandler.Subscribe(note("sent")));
    c.push_back(listener->OnWallShared.Subscribe(note("wall")));
    // The field known is what Receive must return. It stays true for a dropped error, because the
    // method name was recognised even though no event followed.
    struct Row {
        const char* method;
        std::optional<std::string> value;
        const char* raised;  // nullptr: nothing
        bool known = true;
    };
    // The error filter belongs to single methods: the friends list drops "error", while the group
    // join and the sent request pass it on. It is a case-sensitive prefix test, so "errors are
    // fine? no" is dropped and "Error" gets through. The token and log methods are known but raise
    // none of the ten events subscribed above.
    const Row rows[] = {
        {"OnUserPassedAuthorization", "v", "passed v"},
        {"OnErrorAuthorization", "error x", "error error x"},
        {"OnReceivedFullOwnerInfo", "owner-data-1", "owner owner-data-1"},
        {"OnReceivedFullOwnerInfo", "error: none", nullptr},
        {"OnReceivedFullOwnerInfo", std::nullopt, nullptr},
        {"OnGroupJoinVkgames", "g", "vkgames g"},
        {"OnGroupJoinPlumrack", "error", "plumrack error"},
        {"OnFriendsListReceived", "[1]", "friends [1]"},
        {"OnFriendsListReceived", "error", nullptr},
        {"OnReceivedFriendsForInvite", "errors are fine? no", nullptr},
        {"OnReceivedFriendsForInvite", "Error", "invite Error"},
        {"OnReceivedFriendsForRequest", "error 5", nullptr},
        {"OnReceivedFriendsForRequest", "r", "request r"},
        {"OnReceivedSendRequest", "error", "sent error"},
        {"OnWallShare", "error", nullptr},
        {"OnWallShare", "ok", "wall ok"},
        {"OnAccessTokenInvalidated", "expired-token-1", nullptr},
        {"OnReceivedLog", "hello", nullptr},
        {"NoSuchMethod", "x", nullptr, false},
    };
    for (const Row& row : rows) {
        raised.clear();
        EXPECT_EQ(SocialApiListener::Receive(row.method, row.value), row.known) << row.method;
        if (row.raised == nullptr)
            EXPECT_TRUE(raised.empty()) << row.method << " " << row.value.value_or("(none)");
        else
            EXPECT_EQ(raised, std::vector<std::string>{row.raised}) << row.method;
    }
    bool nullLogged = false;
    // The rows above sent both marker values through the listener, so their absence here covers
    // the routes that really ran. The row without a value must leave its own log line.
    for (const std::string& line : logs.Texts()) {
        EXPECT_EQ(line.find("owner-data-1"), std::string::npos) << line;
        EXPECT_EQ(line.find("expired-token-1"), std::string::npos) << line;
        nullLogged = nullLogged || line == "OnReceivedFullOwnerInfo is null";
    }
    EXPECT_TRUE(nullLogged);

    // A second listener gives way to the first.
    engine::GameObject::Create("Second")->AddComponent<SocialApiListener>();
    StepFrames(1);
    EXPECT_EQ(SocialApiListener::instance.Get(), listener);
}

class WebStarter : public AuthFixture {
protected:
    void SetUp() override {
        AuthFixture::SetUp();
        UseSettings({{"\"SocialPlatform\": \"OFF\"", "\"SocialPlatform\": \"VK\""}});
        auth = Managers::Auth();
        preferences = Managers::Preferences();
        StepFrames(1);
        // Forgets the requests sent during start-up, so that the first one counted afterwards is
        // the starter's own.
        fakeHttp->Clear();
        starter = engine::GameObject::Create("Starter")->AddComponent<AuthorizationWebGL>();
        StepFrames(1);
    }
    // Counts by address, because other requests may follow a sign-in and would spoil a plain
    // total. Each comparison adds 0 or 1.
    std::size_t SignUps() const {
        std::size_t n = 0;
        for (const auto& r : fakeHttp->Requests()) n += r.url.find("users/sign_up_vk") != std::string::npos;
        return n;
    }
    AuthorizationWebGL* starter = nullptr;
};

TEST_F(WebStarter, SignsUpWithTheHostPagesValuesAndRetriesEveryHalfSecond) {
    starter->Subscribe();
    starter->SignUp();
    ASSERT_EQ(fakeHttp->Requests().size(), 1u);
    EXPECT_NE(fakeHttp->Last().url.find("users/sign_up_vk"), std::string::npos);
    const auto fields = Fields(fakeHttp->Last());
    EXPECT_EQ(fields.at("viewer_id"), "null");
    EXPECT_EQ(fields.at("auth_key"), "null");
    fakeHttp->Respond(401, R"({"error":"refused"})");
    StepFrames(1);
    // The two steps bracket the half second: nothing new by 0.45 s after the failure was handled,
    // and a second request by 0.55 s.
    StepSeconds(0.45f);
    EXPECT_EQ(SignUps(), 1u);
    StepSeconds(0.1f);
    ASSERT_EQ(SignUps(), 2u) << "the sign-up again 0.5 s after the failure";
    fakeHttp->Respond(200, SessionReply("5"));
    StepFrames(2);
    // One second is twice the retry interval, long enough for a retry still pending to show up as
    // a third sign-up.
    StepSeconds(1.0f);
    EXPECT_EQ(SignUps(), 2u) << "a passed sign-in ends the retries";
}

}  // namespace
}  // namespace zavik::test
