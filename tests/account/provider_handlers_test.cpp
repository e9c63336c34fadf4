// The provider button handlers on their fakes: the nickname rule, each provider's happy and
// cancelled paths (what goes to the backend, whether the overlay stays), repeated taps after an
// error, the plug-in messages routed by name, and an "auth_pass" delivered from another thread
// reaching the sign-up request on the main thread one frame later.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "AuthFixture.h"
#include "RequestFields.h"
#include "account/HandleApple.h"
#include "account/HandleFacebook.h"
#include "account/HandleGPG.h"
#include "account/HandleGameCenter.h"
#include "account/HandleVKontakte.h"
#include "account/HanfleOdnoklassniki.h"
#include "account/OKInterface.h"
#include "account/OkMessageHandler.h"
#include "account/VKInterface.h"
#include "account/VkMessageHandler.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/device/FakeAndroidPlugins.h"

namespace zavik::test {
namespace {

// Drives the provider buttons from tap to backend request on fake plug-ins and a fake HTTP layer.
// The fixture installs the fakes, loads a scene with six handlers that share one Block object, and
// clears the requests made so far; a test then taps a handler, passes in the plug-in's answer,
// steps a frame and looks at the request and at Block. Answers arrive in two ways: RouteMessage
// calls the subscribers at once, whereas a fake's Inject only posts the message, which is raised
// during the next frame.
TEST(AppleNickname, FirstWordCutTo11CharactersWithACapital) {
    // The limit counts characters, not bytes: the 16 Cyrillic letters of the sixth row are cut to
    // 11, which are 22 bytes in UTF-8. Leading spaces are skipped before the first word is taken,
    // a name with no word gives "Guest", and letters after the first are lowered, so "JOHN"
    // becomes "John".
    const std::pair<const char*, const char*> rows[] = {
        {"иван петров", "Иван"},
        {"", "Guest"},
        {"   ", "Guest"},
        {"JOHN SMITH", "John"},
        {"aleksandrovich", "Aleksandrov"},
        {"жозефинабонапарт x", "Жозефинабон"},
        {"  ёлка", "Ёлка"},
    };
    for (const auto& [name, nickname] : rows) EXPECT_EQ(HandleApple::Nickname(name), nickname) << name;
}

// Public: the case tables script the fakes through a reference to the fixture.
class Handlers : public AuthFixture {
public:
    // The fakes go in before the scene loads, because the VK and OK handlers call Initialize on
    // their plug-ins as they start. Each raw pointer is read before its unique_ptr is moved away,
    // and the tests script the fakes through these pointers.
    void SetUp() override {
        AuthFixture::SetUp();
        auto fake = std::make_unique<engine::FakeAndroidPlugins>();
        plugins = fake.get();
        engine::IAndroidPlugins::SetCurrent(std::move(fake));
        auto g = std::make_unique<engine::FakePlayGames>();
        games = g.get();
        engine::PlayGamesPlatform::SetCurrent(std::move(g));
        auto f = std::make_unique<engine::FakeFacebook>();
        facebook = f.get();
        engine::FacebookPlatform::SetCurrent(std::move(f));
        auto a = std::make_unique<engine::FakeAppleSignIn>();
        apple = a.get();
        engine::AppleSignIn::SetCurrent(std::move(a));
        Start();
        // The callback runs when the scene is loaded and fills the fixture's pointers, so every
        // SetUp leaves them pointing at the objects of the newest scene.
        engine::SceneManager::RegisterScene("handlers", 7, [this](engine::Scene& scene) {
            block = scene.CreateGameObject("Block");
            // Block starts hidden, so finding it active later means that a handler showed it.
            block->SetActive(false);
            engine::GameObject* object = scene.CreateGameObject("Handlers");
            handleApple = object->AddComponent<HandleApple>();
            handleFacebook = object->AddComponent<HandleFacebook>();
            handleGPG = object->AddComponent<HandleGPG>();
            handleVK = object->AddComponent<HandleVKontakte>();
            handleOK = object->AddComponent<HanfleOdnoklassniki>();
            handleGC = object->AddComponent<HandleGameCenter>();
            for (ProviderHandler* h : std::initializer_list<ProviderHandler*>{handleApple, handleFacebook, handleGPG,
                                                                              handleVK, handleOK, handleGC})
                h->Block = block;
        });
        engine::SceneManager::LoadScene("handlers");
        StepFrames(2);  // the scene loads, then its components start
        // Drops whatever was sent while starting up, so that the request counts in the tests cover
        // only what a tap caused.
        fakeHttp->Clear();
    }
    void TearDown() override {
        engine::IAndroidPlugins::SetCurrent(nullptr);
        AuthFixture::TearDown();
    }

    // A signed-in user, for the links.
    void SignedIn() {
        // Both parts are set up here: the stored session of user "1" and the flag that says the
        // user is authorised.
        StoreSession("1");
        auth->SetIsAuthorized(true);
    }

    // The one request sent, or null.
    const engine::HttpRequest* Sent() const {
        // Two or more requests also give null, so a doubled sign-up fails the row just as a lost
        // one does. The pointer refers to an element of the fake's list and must be used before
        // that list changes.
        return fakeHttp->Requests().size() == 1 ? &fakeHttp->Requests()[0] : nullptr;
    }

    engine::FakeAndroidPlugins* plugins = nullptr;
    engine::FakePlayGames* games = nullptr;
    engine::FakeFacebook* facebook = nullptr;
    engine::FakeAppleSignIn* apple = nullptr;
    engine::GameObject* block = nullptr;
    HandleApple* handleApple = nullptr;
    HandleFacebook* handleFacebook = nullptr;
    HandleGPG* handleGPG = nullptr;
    HandleVKontakte* handleVK = nullptr;
    HanfleOdnoklassniki* handleOK = nullptr;
    HandleGameCenter* handleGC = nullptr;
};

TEST_F(Handlers, PluginsAreInitialisedWhenTheirButtonsStart) {
    // Looking at front() also fixes the order: Initialize has to come before any other call to the
    // plug-in.
    EXPECT_EQ(plugins->Vk.Calls.front(), "Initialize(51234567)");
    EXPECT_EQ(plugins->Ok.Calls.front(), "Initialize(512000123456,CBAQPLMNKJHGFEDCB)");
}

TEST_F(Handlers, EachProviderSendsItsSignUpOrLinkOnlyWhenItsLoginPassed) {
    struct Row {
        const char* name;
        // A row written with {} here leaves the std::function empty, and the loop skips it;
        // calling an empty one would throw.
        std::function<void(Handlers&)> script;  // scripts the fakes
        std::function<void(Handlers&)> tap;
        std::function<void(Handlers&)> answer;  // what the plug-in says afterwards, if anything
        const char* path;                       // nullptr: nothing is sent
        // These fields must be present with these values, but the request may hold others that the
        // row does not mention. A field that must be absent needs a check of its own.
        std::map<std::string, std::string> fields;
        // The state expected right after the frame, before the backend has replied: shown while a
        // request or a login is pending, hidden after a cancel or an error.
        bool blockShown;
    };
    using A = engine::AppleSignIn::Credential;
    using L = engine::FacebookPlatform::LoginResult;
    using G = engine::FacebookPlatform::GraphResult;
    // The name and picture come from this Graph reply, not from the login result; the picture's
    // address sits two levels down, under picture and data.
    const std::string me = R"({"id":"42","first_name":"Ann","email":"a@b.c",)"
                           R"("picture":{"data":{"url":"https://pic.example/a.png"}}})";
    const Row rows[] = {
        {"Apple",
         [](Handlers& t) { t.apple->LoginOutcomes.push_back(A{.IdToken = "id-tok", .DisplayName = "ann lee"}); },
         [](Handlers& t) { t.handleApple->LogIn(); },
         {},
         "users/sign_up_apple",
         {{"id_token", "id-tok"}, {"username", "Ann"}},
         true},
        {"AppleLink",
         [](Handlers& t) {
             // Linking adds a provider to an existing account, so this row needs a signed-in user
             // before the tap.
             t.SignedIn();
             t.apple->LoginOutcomes.push_back(A{.IdToken = "id-tok"});
         },
         [](Handlers& t) { t.handleApple->Append(); },
         {},
         "users/append_apple",
         {{"id_token", "id-tok"}},
         true},
        {"AppleCancelled",
         [](Handlers& t) { t.apple->LoginOutcomes.push_back(A{.Error = "cancelled"}); },
         [](Handlers& t) { t.handleApple->LogIn(); },
         {},
         nullptr,
         {},
         false},
        {"Facebook",
         [me](Handlers& t) {
             // A Facebook sign-up takes two answers in turn, the login and then the Graph query,
             // so both have to be scripted before the tap.
             t.facebook->LoginOutcomes.push_back(L{.AccessToken = "fb-tok", .UserId = "42"});
             t.facebook->GraphOutcomes.push_back(G{.Json = me});
         },
         [](Handlers& t) { t.handleFacebook->LogIn(); },
         {},
         "users/sign_up_fb",
         {{"fb_id", "42"}, {"access_token", "fb-tok"}, {"username", "Ann"}, {"avatar", "https://pic.example/a.png"}},
         true},
        {"FacebookWithoutNameOrPicture",
         [](Handlers& t) {
             t.facebook->LoginOutcomes.push_back(L{.AccessToken = "fb-tok", .UserId = "42"});
             // Without first_name the user name falls back to "guest" in lower case, unlike the
             // "Guest" of the Apple nickname rule. A missing picture does not stop the sign-up
             // either.
             t.facebook->GraphOutcomes.push_back(G{.Json = R"({"id":"42"})"});
         },
         [](Handlers& t) { t.handleFacebook->LogIn(); },
         {},
         "users/sign_up_fb",
         {{"fb_id", "42"}, {"username", "guest"}},
         true},
        {"FacebookCancelled",
         [](Handlers& t) { t.facebook->LoginOutcomes.push_back(L{.Cancelled = true}); },
         [](Handlers& t) { t.handleFacebook->LogIn(); },
         {},
         nullptr,
         {},
         false},
        {"FacebookGraphError",
         [](Handlers& t) {
             // The login itself succeeds here, which shows that a valid token is not enough: when
             // the Graph query fails, no sign-up is sent and Block is hidden again.
             t.facebook->LoginOutcomes.push_back(L{.AccessToken = "fb-tok", .UserId = "42"});
             t.facebook->GraphOutcomes.push_back(G{.Error = "graph down"});
         },
         [](Handlers& t) { t.handleFacebook->LogIn(); },
         {},
         nullptr,
         {},
         false},
        {"PlayGames",
         [](Handlers& t) {
             t.games->AuthenticateOutcomes.push_back(true);
             // The token from the signed-in user goes out as id_token. The picture is set too, but
             // the row makes no demand about it.
             t.games->SignedInUser = {"gpg-tok", "Ann", "https://pic.example/g.png"};
         },
         [](Handlers& t) { t.handleGPG->Auth(); },
         {},
         "users/sign_up_gpg",
         {{"id_token", "gpg-tok"}, {"username", "Ann"}},
         true},
        {"PlayGamesRefused",
         [](Handlers& t) { t.games->AuthenticateOutcomes.push_back(false); },
         [](Handlers& t) { t.handleGPG->Auth(); },
         {},
         nullptr,
         {},
         false},
        {"VK",
         {},
         [](Handlers& t) { t.handleVK->Auth(); },
         [](Handlers&) { VkMessageHandler::RouteMessage("auth_pass", "vk-tok,ann@example.org"); },
         "users/sign_up_vk",
         {{"access_token", "vk-tok"}, {"email", "ann@example.org"}},
         true},
        {"VKWithoutComma",
         {},
         [](Handlers& t) { t.handleVK->Auth(); },
         [](Handlers&) { VkMessageHandler::RouteMessage("auth_pass", "tok"); },
         "users/sign_up_vk",
         {{"access_token", "tok"}},
         true},
        {"VKStillSignedIn",
         [](Handlers& t) {
             // With a user already signed in, the handler takes the token straight from the
             // plug-in, so the row has no answer step and Block is not left showing. The kept text
             // has the same "token,e-mail" form as an auth_pass message and is split the same way.
             t.plugins->Vk.Bools["IsLoggedIn"] = true;
             t.plugins->Vk.Texts["AccessToken"] = "kept-tok,k@example.org";
         },
         [](Handlers& t) { t.handleVK->Auth(); },
         {},
         "users/sign_up_vk",
         {{"access_token", "kept-tok"}, {"email", "k@example.org"}},
         false},
        {"VKError",
         {},
         [](Handlers& t) { t.handleVK->Auth(); },
         [](Handlers&) { VkMessageHandler::RouteMessage("auth_error", "denied"); },
         nullptr,
         {},
         false},
        {"OK",
         {},
         [](Handlers& t) { t.handleOK->Auth(); },
         [](Handlers&) {
             // OK answers with a JSON object where VK uses text with a comma, and its
             // session_secret_key is sent to the backend under another name,
             // access_token_secret_key.
             OkMessageHandler::RouteMessage("auth_pass", R"({"access_token":"ok-tok","session_secret_key":"sk"})");
         },
         "users/sign_up_ok",
         {{"access_token", "ok-tok"}, {"access_token_secret_key", "sk"}},
         true},
        // A plug-in that still reports a user is signed in again: no sign-up with empty values.
        {"OKStillSignedIn",
         [](Handlers& t) { t.plugins->Ok.Bools["IsLoggedIn"] = true; },
         [](Handlers& t) { t.handleOK->Auth(); },
         {},
         nullptr,
         {},
         true},
        {"OKUnreadable",
         {},
         [](Handlers& t) { t.handleOK->Auth(); },
         [](Handlers&) { OkMessageHandler::RouteMessage("auth_pass", "not json"); },
         nullptr,
         {},
         false},
        {"GameCenter", {}, [](Handlers& t) { t.handleGC->Auth(); }, {}, nullptr, {}, false},
    };
    for (const Row& row : rows) {
        if (row.script) row.script(*this);
        row.tap(*this);
        if (row.answer) row.answer(*this);
        // The answer is routed before this step, so one frame has to be enough for the whole path
        // from tap to request.
        StepFrames(1);
        const engine::HttpRequest* sent = Sent();
        if (row.path == nullptr) {
            // Calling front() in the message does no harm when the list is empty, because
            // GoogleTest evaluates the streamed text only when the expectation fails, and then
            // there is at least one request.
            EXPECT_TRUE(fakeHttp->Requests().empty()) << row.name << ": " << fakeHttp->Requests().front().url;
        } else {
            // A failure here returns from the whole test, so the rows after it do not run; the
            // row's name in the message tells where it stopped.
            ASSERT_NE(sent, nullptr) << row.name << " sent " << fakeHttp->Requests().size();
            EXPECT_NE(sent->url.find(row.path), std::string::npos) << row.name << ": " << sent->url;
            const std::map<std::string, std::string> fields = Fields(*sent);
            for (const auto& [key, value] : row.fields) {
                auto it = fields.find(key);
                ASSERT_NE(it, fields.end()) << row.name << " lacks " << key;
                EXPECT_EQ(it->second, value) << row.name << " " << key;
            }
            // The field loop above can only prove presence, so the missing e-mail of a reply
            // without a comma is checked separately.
            if (std::string(row.name) == "VKWithoutComma") {
                EXPECT_EQ(fields.count("email"), 0u) << "no e-mail";
            }
        }
        EXPECT_EQ(block->activeSelf(), row.blockShown) << row.name;
        // Rebuilding the fixture by hand gives the next row new fakes, a new scene and an empty
        // request list, and makes sent and the old Block pointer unusable. It also happens after
        // the last row, which leaves a complete fixture for the TearDown that GoogleTest calls
        // itself.
        TearDown();
        SetUp();
    }
}

TEST_F(Handlers, ATapAfterAnErrorHandlesTheNextReplyOnce) {
    // Two failed rounds come before the good one. If every tap added another subscription, the
    // third VK tap would leave three, and a single auth_pass would send three sign-ups.
    for (int tap = 0; tap < 2; ++tap) {
        handleVK->Auth();
        handleOK->Auth();
        VkMessageHandler::RouteMessage("auth_error", "denied");
        OkMessageHandler::RouteMessage("auth_error", "denied");
        // There is no frame step before this check, since RouteMessage reaches the handlers before
        // it returns.
        EXPECT_FALSE(block->activeSelf());
    }
    handleVK->Auth();
    VkMessageHandler::RouteMessage("auth_pass", "vk-tok,a@b.c");
    StepFrames(1);
    ASSERT_EQ(fakeHttp->Requests().size(), 1u) << "one sign-up for one reply";
    // A successful reply ends the VK subscription, whereas the OK handler, which has seen only
    // errors, keeps its own.
    EXPECT_FALSE(handleVK->IsSubscribed());
    EXPECT_TRUE(handleOK->IsSubscribed()) << "the OK handler waits for its next reply";
    // Initialize comes once, then three taps add LogOut, IsLoggedIn and LogIn each: 1 + 3 * 3 = 10
    // calls. The LogOut first in each round means that a tap drops any earlier plug-in session
    // before asking about it.
    EXPECT_EQ(plugins->Vk.Calls,
              (std::vector<std::string>{"Initialize(51234567)", "LogOut", "IsLoggedIn", "LogIn", "LogOut", "IsLoggedIn",
                                        "LogIn", "LogOut", "IsLoggedIn", "LogIn"}));
}

TEST_F(Handlers, AnAuthPassFromAPluginThreadReachesTheSignUpOnTheMainThreadOneFrameLater) {
    handleOK->Auth();
    // Inject needs a handler to deliver to, so without this check a missing one would show up only
    // as a request that never came.
    ASSERT_TRUE(static_cast<bool>(plugins->Ok.Handler));
    std::thread plugin(
        [this] { plugins->Ok.Inject("auth_pass", R"({"access_token":"ok-tok","session_secret_key":"sk"})"); });
    // Joining first means that a request sent wrongly on the plug-in's thread would already be in
    // the list, and that the two threads never touch the fakes at the same time.
    plugin.join();
    EXPECT_TRUE(fakeHttp->Requests().empty()) << "nothing runs on the plug-in's thread";
    StepFrames(1);
    ASSERT_EQ(fakeHttp->Requests().size(), 1u);
    EXPECT_NE(fakeHttp->Requests()[0].url.find("users/sign_up_ok"), std::string::npos);
}

TEST_F(Handlers, PluginMessagesAreRoutedByNameAndLoggedWithoutTheirData) {
    // The capture starts before the first message, so the search at the end covers the log lines
    // of all the rows.
    engine::test::LogCapture logs;
    std::vector<std::string> raised;
    // Declared after raised, so it is destroyed first: the callbacks hold references to raised and
    // must not outlive it.
    std::vector<engine::Connection> c;
    c.push_back(
        VkMessageHandler::onUserPassedInitializationEventHandler.Subscribe([&] { raised.push_back("vk init"); }));
    c.push_back(VkMessageHandler::onUserPassedAuthorisationEventHandler.Subscribe(
        [&](const std::string& d) { raised.push_back("vk pass " + d); }));
    c.push_back(VkMessageHandler::onErrorAuthorisationEventHandler.Subscribe(
        [&](const std::string& d) { raised.push_back("vk error " + d); }));
    c.push_back(VkMessageHandler::onReceivedOwnerInfoEventHandler.Subscribe(
        [&](const std::string& d) { raised.push_back("vk owner " + d); }));
    c.push_back(OkMessageHandler::onUserPassedAuthorisationEventHandler.Subscribe(
        [&](const std::string& d) { raised.push_back("ok pass " + d); }));
    c.push_back(OkMessageHandler::onErrorAuthorisationEventHandler.Subscribe(
        [&](const std::string& d) { raised.push_back("ok error " + d); }));
    struct Row {
        bool vk;
        const char* message;
        const char* data;
        const char* raised;  // nullptr: nothing
    };
    // Owner data that starts with "error" is dropped, but the test is case-sensitive, so "Error is
    // fine" passes as data. "[1,2]" is valid JSON yet not an object, and OK turns it into an
    // authorisation error instead of a pass. A name that the provider does not handle raises
    // nothing, such as "initialized" for OK.
    const Row rows[] = {
        {true, "initialized", "x", "vk init"},
        {true, "auth_pass", "secret-tok,a@b.c", "vk pass secret-tok,a@b.c"},
        {true, "auth_error", "denied", "vk error denied"},
        {true, "get_owner_info", "{\"uid\":1}", "vk owner {\"uid\":1}"},
        {true, "get_owner_info", "error: no owner", nullptr},
        {true, "get_owner_info", "Error is fine", "vk owner Error is fine"},
        {true, "unknown", "x", nullptr},
        {false, "auth_pass", R"({"access_token":"secret-tok"})", R"(ok pass {"access_token":"secret-tok"})"},
        {false, "auth_pass", "[1,2]", "ok error auth_pass data is not a JSON object"},
        {false, "auth_error", "denied", "ok error denied"},
        {false, "initialized", "x", nullptr},
    };
    for (const Row& row : rows) {
        raised.clear();
        // The cast brings both arms of the conditional to one base type, so the reference binds to
        // the fake itself and not to a temporary copy.
        const engine::FakeAndroidPlugin& plugin =
            row.vk ? static_cast<const engine::FakeAndroidPlugin&>(plugins->Vk) : plugins->Ok;
        plugin.Inject(row.message, row.data);
        EXPECT_TRUE(raised.empty()) << "posted, not raised at once";
        StepFrames(1);
        if (row.raised == nullptr) {
            EXPECT_TRUE(raised.empty()) << row.message << " " << row.data;
        } else {
            // Comparing the whole list also catches an event raised twice or a second event raised
            // beside the right one.
            EXPECT_EQ(raised, std::vector<std::string>{row.raised}) << row.message << " " << row.data;
        }
    }
    // Both auth_pass rows with a token contain "secret-tok", so a log line that included the
    // message data would be found here.
    for (const std::string& line : logs.Texts()) EXPECT_EQ(line.find("secret-tok"), std::string::npos) << line;
    // An OK message with nobody subscribed is dropped quietly.
    c.clear();
    // Inject still reports true with no subscribers left, and the frame after it must run the
    // posted message without failing.
    EXPECT_TRUE(plugins->Ok.Inject("auth_pass", R"({"access_token":"a"})"));
    StepFrames(1);
}

TEST_F(Handlers, TheFacadesCallThePluginsByName) {
    plugins->Vk.Texts["AccessToken"] = "t,e";
    EXPECT_EQ(VKInterface::GetAccessToken(), "t,e");
    // The text is scripted only to show that it is not used: the OK facade returns an empty
    // string, and the call list below confirms that it never asked the plug-in.
    plugins->Ok.Texts["AccessToken"] = "never";
    EXPECT_EQ(OKInterface::GetAccessToken(), "");
    EXPECT_EQ(plugins->Ok.Calls, std::vector<std::string>{"Initialize(512000123456,CBAQPLMNKJHGFEDCB)"});
    // The providers' sign-outs end the plug-ins' sessions.
    auto vk = AuthController::CreateAuthPlatform(AuthType::vk);
    auto ok = AuthController::CreateAuthPlatform(AuthType::ok);
    vk->SignOut();
    ok->SignOut();
    EXPECT_EQ(plugins->Vk.Calls.back(), "LogOut");
    EXPECT_EQ(plugins->Ok.Calls.back(), "LogOut");
    EXPECT_TRUE(plugins->Unknown.empty());
}

// With no plug-in layer installed, the facades must answer false or empty text instead of failing,
// so callers need no platform check of their own.
TEST(AndroidPluginsOnADesktop, AnswerNothing) {
    engine::IAndroidPlugins::SetCurrent(nullptr);
    EXPECT_FALSE(VKInterface::IsLoggedIn());
    EXPECT_EQ(VKInterface::GetAccessToken(), "");
    EXPECT_FALSE(OKInterface::IsLoggedIn());
}

}  // namespace
}  // namespace zavik::test
