// The invite list against zavik-server on loopback (port 0): the rows list the accepted friends in
// the list's order and skip pending requests; a row's invite button sends "room/invite" for the
// room the player is in, the server records the invitation and the button goes; a refused one
// leaves it; an answer that comes after the list was filled again touches nothing of the new fill;
// a friends list that cannot be fetched leaves the rows as they were.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "backend/HttpController.h"
#include "backend/records/GameData.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/net/CurlHttpTransport.h"
#include "engine/net/HttpTransport.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopupController.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/records/ZavikLanguage.h"
#include "foundation/services/Managers.h"
#include "support/EngineFixture.h"
#include "support/ServerProcess.h"
#include "support/ServerServices.h"
#include "table/InviteFriendsItem.h"
#include "table/InviteFriendsPanel.h"
#include "table/InviteFriendsPopup.h"
#include "table/ZavikGame.h"

namespace zavik::test {
namespace {

using Clock = std::chrono::steady_clock;

// The real transport, counting the answers whose completion has run, by path.
class CountingTransport final : public engine::HttpTransport {
public:
    explicit CountingTransport(std::shared_ptr<engine::HttpTransport> inner) : _inner(std::move(inner)) {}
    void Send(engine::HttpRequest request, engine::HttpCompletion completion) override {
        // The request is moved into the inner transport below, so its address is copied first.
        const std::string url = request.url;
        _inner->Send(std::move(request), [this, url, completion = std::move(completion)](engine::HttpOutcome outcome) {
            // The completion runs before the answer is counted. A test that sees the count grow
            // can therefore check at once what the answer did to the panel.
            completion(std::move(outcome));
            answered.push_back(url);
        });
    }
    // Matches any address that contains the path, so callers need not know the server's host and
    // port.
    std::size_t Answers(const std::string& path) const {
        std::size_t n = 0;
        for (const std::string& url : answered) n += url.find(path) != std::string::npos ? 1 : 0;
        return n;
    }
    std::vector<std::string> answered;

private:
    std::shared_ptr<engine::HttpTransport> _inner;
};

struct Account {
    // The component belongs to its game object; the account only points to it.
    HttpController* Http = nullptr;
    std::optional<DSession> Session;
};

// Runs the real server as a separate process with its own database file and signs up five
// accounts. It makes three of them friends of the player, creates the player's room, and then
// builds the panel over the services' REST client. The steps depend on each other: the accounts
// need the server's address, friendships need sessions, and an invitation needs the room's id and
// passcode.
class InviteFriendsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Screen::SetSize(750, 1334);
        // The database is a file at a known path so that Invitations can open it next to the
        // running server.
        dbPath = TempDir() / "server.db";
        server = std::make_unique<ServerProcess>(std::vector<std::string>{"--db", dbPath.string()});
        ASSERT_NE(server->Port(), 0) << "zavik-server did not start";
        engine::SetDefaultHttpTransport(transport);
        // The server picks its own port, so the address can be set only once it has started.
        Managers::SetBackendOverride(server->Base());

        SignUp(me, "inviter");
        // The order fixes the indexes the tests use: amber is others[0], cedar 1, birch 2 and
        // daisy 3. Cedar never gets a row, so birch is others[2] but stands in the second row.
        for (const char* name : {"amber", "cedar", "birch", "daisy"}) {
            others.emplace_back(std::make_unique<Account>());
            SignUp(*others.back(), name);
        }
        // amber, birch and daisy accept the player's requests; cedar asks and waits.
        for (int i : {0, 2, 3}) Befriend(*others[static_cast<std::size_t>(i)]);
        // This request goes the other way, from cedar to the player, and nobody accepts it, so it
        // stays pending in the player's list.
        ASSERT_TRUE(Call(*others[1], [&](auto done) { others[1]->Http->FriendsRequest(me.Session->UserId, done); }));

        // The player's own free room, still searching.
        GameData room;
        room.RoomSize = 4;
        room.DeckSize = 36;
        room.Podkidnoy = 1;
        room.ChipsBet = 100;
        room.Passcode = "0420";
        // Filled by a refusal too, with an empty GameData. The wait then ends at once and the
        // check of GameId fails, instead of the whole time limit passing.
        std::optional<GameData> created;
        me.Http->RoomCreate(
            room, [&](const HttpResponseResult& r, const GameData& g) { created = r.Success ? g : GameData(); });
        ASSERT_TRUE(RunUntil([&] { return created.has_value(); }));
        ASSERT_TRUE(created->GameId.has_value());

        // The services' REST client is the player's.
        HttpController* http = Managers::Http();
        ASSERT_NE(http, nullptr);
        // Only this client goes through the counting transport, so the fixture's own calls, made
        // through the accounts' clients, do not show in Answers.
        http->SetTransport(counting);
        // The getter reads me.Session whenever it is called, so a test can spoil the token later
        // and the next request will carry it.
        http->SetSessionStore([this] { return me.Session; }, [this](const DSession& s) { me.Session = s; });

        engine::GameObject* gameObject = engine::GameObject::Create("ZavikGame");
        game = gameObject->AddComponent<ZavikGame>();
        // The invitation is sent for this room with this passcode; tests change the passcode to
        // have it refused.
        game->GameId = *created->GameId;
        game->Passcode = "0420";

        engine::GameObject* popups = engine::GameObject::CreateUI("Popups", nullptr);
        popups->AddComponent<engine::Canvas>();
        popups->AddComponent<PopupController>();
        panel = InviteFriendsPopup::Build(popups->transform());
        ASSERT_NE(panel, nullptr);
    }
    // GoogleTest runs this even when SetUp stopped at a failed assertion, so parts of the fixture
    // may not have been built.
    void TearDown() override {
        // The interface language is the process's: later tests read English.
        if (GamePreferences* preferences = Managers::Preferences())
            preferences->SetCurrentLanguage(ZavikLanguage::English);
        // Queued completions hold references into this fixture, so they are dropped before its
        // members go.
        engine::MainThreadDispatcher::Clear();
        server.reset();
        engine::SetDefaultHttpTransport(nullptr);
        Managers::SetBackendOverride("");
        EngineFixture::TearDown();
    }

    // Answers are posted to the main thread and run there as frames are stepped, so waiting
    // without stepping would never end. The short sleep gives the server real time to work. The
    // condition is tested first, so one that already holds costs no frame; false means the limit
    // passed.
    static bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
        const auto giveUp = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() > giveUp) return false;
            StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // One REST call of an account, waited for; its success.
    static bool Call(Account&, const std::function<void(HttpController::Callback)>& call) {
        // Empty until the answer comes, which tells a call still under way from a refused one. No
        // answer within the limit fails the test and returns false.
        std::optional<bool> ok;
        call([&](const HttpResponseResult& r) { ok = r.Success; });
        EXPECT_TRUE(RunUntil([&] { return ok.has_value(); }));
        return ok.value_or(false);
    }

    void SignUp(Account& account, const std::string& name) {
        auto* object = engine::GameObject::Create("Http " + name);
        // Each account has a REST client of its own, so calls can be made as any of them in turn.
        account.Http = AddServerHttp(object, server->Base(), transport, account.Session);
        AuthParams params;
        params.UserName = name;
        params.Email = name + "@example.org";
        params.Password = "pass-word-1";
        params.Country = "DE";
        // Only an answer that carries a session is stored, so a refused sign-up shows as the wait
        // below running out.
        account.Http->SignUp(params, [&account](const HttpResponseResult&, const std::optional<DSession>& s) {
            if (s) account.Session = s;
        });
        ASSERT_TRUE(RunUntil([&] { return account.Session.has_value(); })) << name;
    }

    std::optional<FriendsListDTO> FriendsOf(Account& account) {
        std::optional<FriendsListDTO> list;
        // Kept apart from the list because an answer may come without one, and that must end the
        // wait as well.
        bool answered = false;
        account.Http->FriendsList([&](const HttpResponseResult&, const std::optional<FriendsListDTO>& l) {
            list = l;
            answered = true;
        });
        EXPECT_TRUE(RunUntil([&] { return answered; }));
        return list;
    }

    // The player asks, the other accepts.
    void Befriend(Account& other) {
        ASSERT_TRUE(Call(me, [&](auto done) { me.Http->FriendsRequest(other.Session->UserId, done); }));
        // The id needed to accept is not returned by the request, so it is looked up in the other
        // account's list by the player's user id.
        std::optional<FriendsListDTO> list = FriendsOf(other);
        ASSERT_TRUE(list.has_value());
        std::string relationship;
        for (const FriendRelationship& f : list->FriendRelationships)
            if (f.FriendId == me.Session->UserId) relationship = f.RelationshipId;
        // An empty id means the request never reached the other's list, and accepting it would
        // make no sense.
        ASSERT_FALSE(relationship.empty());
        ASSERT_TRUE(Call(other, [&](auto done) { other.Http->FriendsAccept(relationship, done); }));
    }

    // The rows as shown: the name of each shown row, in order.
    std::vector<std::string> ShownNames() const {
        // Looks only at the rows now in panel->Items, so a row cut from that list is not counted
        // even if it is still active.
        std::vector<std::string> names;
        for (const auto& item : panel->Items)
            if (item && item->gameObject()->activeSelf()) names.push_back(item->UsernameText->text());
        return names;
    }

    void Fill() {
        // The wait ends only when the names differ from those shown before. Filling again with the
        // same names would run into the time limit, so a test must hide the rows first.
        const std::vector<std::string> before = ShownNames();
        panel->UpdatePanel();
        // The answer comes back on a later frame.
        ASSERT_TRUE(RunUntil([&] { return !ShownNames().empty() && ShownNames() != before; }));
    }

    // The invitations the server keeps: (sender, receiver, room).
    std::vector<std::tuple<std::string, std::string, std::string>> Invitations() const {
        std::vector<std::tuple<std::string, std::string, std::string>> rows;
        sqlite3* db = nullptr;
        // Opened read-only because the server is using the same file. A database that cannot be
        // opened or queried gives an empty list.
        if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return rows;
        // Waits up to 5 s for a lock held by the server instead of failing at once.
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT sender, receiver, room_id FROM invites ORDER BY rowid", -1, &s, nullptr) ==
            SQLITE_OK) {
            auto text = [&](int i) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, i))); };
            while (sqlite3_step(s) == SQLITE_ROW) rows.emplace_back(text(0), text(1), text(2));
        }
        sqlite3_finalize(s);
        sqlite3_close(db);
        return rows;
    }

    // Waits until one more answer from `path` has reached the panel's REST client.
    bool Answered(const std::string& path, std::size_t before) const {
        // The number in `before` must be taken before the call that is waited for, or be 0 when
        // the test has made no such call yet. The answer has been handled by the time this returns
        // true.
        return RunUntil([&] { return counting->Answers(path) > before; });
    }

    // Raises the click directly, without a pointer or a hit test, so the popup need not be open.
    void Tap(InviteFriendsItem* item) { item->InviteButton->GetComponent<engine::Button>()->onClick.Invoke(); }

    std::filesystem::path dbPath;
    std::unique_ptr<ServerProcess> server;
    // Posts the completions to the dispatcher, so they run on the main thread. Must be declared
    // before `counting`, whose initializer wraps it: members are initialized in the order of
    // declaration.
    std::shared_ptr<engine::CurlHttpTransport> transport = std::make_shared<engine::CurlHttpTransport>(
        [](std::function<void()> work) { engine::MainThreadDispatcher::Post(std::move(work)); });
    // What the services' REST client (the panel's) goes through.
    std::shared_ptr<CountingTransport> counting = std::make_shared<CountingTransport>(transport);
    Account me;
    // Held by pointer, so the accounts stay at the same address while the vector grows.
    std::vector<std::unique_ptr<Account>> others;
    ZavikGame* game = nullptr;
    InviteFriendsPanel* panel = nullptr;
};

TEST_F(InviteFriendsTest, TheRowsListTheAcceptedFriendsInTheListsOrderUpToTheirNumber) {
    std::optional<FriendsListDTO> list = FriendsOf(me);
    ASSERT_TRUE(list.has_value());
    std::vector<std::pair<std::string, int>> listed;
    for (const FriendRelationship& f : list->FriendRelationships) listed.emplace_back(f.FriendUsername, f.Status);
    // Status 1 is an accepted friend and 0 a pending request. The server's own order is checked
    // first, so that a wrong row below points to the panel and not to the list it was given.
    ASSERT_EQ(listed,
              (std::vector<std::pair<std::string, int>>{{"amber", 1}, {"birch", 1}, {"daisy", 1}, {"cedar", 0}}))
        << "the fixture: the server lists the friends first, then cedar's pending request";

    // Items is cut to a different length in each case; this copy keeps hold of the rows that were
    // cut off.
    const std::vector<engine::Ref<InviteFriendsItem>> all = panel->Items;
    struct Case {
        std::size_t rows;
        std::vector<std::string> shown;
    };
    // Three friends against five rows leave two rows hidden; against two rows daisy is dropped,
    // and against one only amber remains.
    for (const Case& c : {Case{5, {"amber", "birch", "daisy"}}, Case{2, {"amber", "birch"}}, Case{1, {"amber"}}}) {
        SCOPED_TRACE(c.rows);
        panel->Items.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(c.rows));
        // Gives Fill a change to wait for, and clears rows that an earlier, longer case left on
        // show.
        for (const auto& item : all) item->Hide();
        Fill();
        EXPECT_EQ(ShownNames(), c.shown);
        for (std::size_t i = 0; i < c.shown.size(); ++i) EXPECT_TRUE(panel->Items[i]->IsInviteShown());
        for (std::size_t i = c.rows; i < all.size(); ++i) EXPECT_FALSE(all[i]->gameObject()->activeSelf());
    }
}

// A pending request ahead of two friends takes no row.
TEST_F(InviteFriendsTest, APendingRequestIsSkippedWhereverItStandsInTheList) {
    // Made by hand and passed straight to UpdateList, because the server lists friends first and
    // would not put a pending request at the front.
    FriendsListDTO list;
    for (auto [status, name] : {std::pair{0, "cedar"}, std::pair{1, "amber"}, std::pair{1, "birch"}}) {
        FriendRelationship f;
        f.Status = status;
        f.FriendId = name;
        f.FriendUsername = name;
        list.FriendRelationships.push_back(f);
    }
    const std::vector<engine::Ref<InviteFriendsItem>> all = panel->Items;
    // If cedar used up a row, two rows would show only amber and one row would show nobody.
    for (auto [rows, shown] : {std::pair<std::size_t, std::vector<std::string>>{2, {"amber", "birch"}},
                               std::pair<std::size_t, std::vector<std::string>>{1, {"amber"}}}) {
        SCOPED_TRACE(rows);
        panel->Items.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(rows));
        panel->UpdateList(list);
        EXPECT_EQ(ShownNames(), shown);
    }
}

TEST_F(InviteFriendsTest, AnInvitationIsRecordedByTheServerAndHidesOnlyThatRowsButtonForTheFill) {
    Fill();
    InviteFriendsItem* birch = panel->Items[1].Get();
    ASSERT_EQ(birch->UsernameText->text(), "birch");
    Tap(birch);
    // The button goes only when the answer is handled, so the database is read after the server
    // has replied.
    ASSERT_TRUE(RunUntil([&] { return !birch->IsInviteShown(); }));
    EXPECT_TRUE(panel->Items[0]->IsInviteShown());
    EXPECT_TRUE(panel->Items[2]->IsInviteShown());
    const auto invitations = Invitations();
    ASSERT_EQ(invitations.size(), 1u);
    // Compared by user id, which proves that the tapped row stood for birch and not just that it
    // carried her name.
    EXPECT_EQ(invitations[0], std::make_tuple(me.Session->UserId, others[2]->Session->UserId, game->GameId));

    // Opening the popup again keeps the row as it is.
    PopupController* popups = PopupController::Instance();
    popups->ShowPopup(PopupType::RoomInvite);
    StepFrames(30);
    // Neither the reset nor the second opening fills the list, so birch's button has to stay
    // hidden.
    panel->SetDefaultState();
    StepFrames(30);
    popups->ShowPopup(PopupType::RoomInvite);
    StepFrames(30);
    EXPECT_FALSE(birch->IsInviteShown());
    EXPECT_TRUE(birch->gameObject()->activeSelf());
}

// The popup as the player sees it, one friend invited, in English, Russian and Arabic.
TEST_F(InviteFriendsTest, ThePopupIsDrawnInEnglishRussianAndArabic) {
    Fill();
    Tap(panel->Items[1].Get());
    ASSERT_TRUE(RunUntil([&] { return !panel->Items[1]->IsInviteShown(); }));
    // The same size as the screen set in SetUp, so the pixel counts below fit the popup's layout.
    auto renderer = engine::SdlRenderer::Create(engine::SdlRenderer::Mode::Headless, 750, 1334);
    ASSERT_NE(renderer, nullptr);
    for (ZavikLanguage language : {ZavikLanguage::English, ZavikLanguage::Russian, ZavikLanguage::Arabic}) {
        // Names the language in failure messages and in the picture's file name, so one picture
        // does not overwrite another.
        const char* suffix = language == ZavikLanguage::Arabic    ? "ar"
                             : language == ZavikLanguage::Russian ? "ru"
                                                                  : "en";
        SCOPED_TRACE(suffix);
        Managers::Preferences()->SetCurrentLanguage(language);
        PopupController::Instance()->ShowPopup(PopupType::RoomInvite);
        StepFrames(40);
        engine::SceneRenderer scene;
        scene.Render(*renderer);
        const std::filesystem::path shot =
            std::filesystem::temp_directory_path() / (std::string("zavik-invite-friends-") + suffix + ".png");
        ASSERT_TRUE(renderer->SaveScreenshot(shot.string()));
        std::printf("the invite list: %s\n", shot.string().c_str());
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        ASSERT_TRUE(renderer->ReadPixels(rgba, width, height));
        // Two invite buttons still up: their green fills a good part of the list.
        int green = 0;
        // Steps through whole pixels of four bytes and counts those with little red, strong green
        // and a middling blue.
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
            green += rgba[i] < 80 && rgba[i + 1] > 110 && rgba[i + 2] > 60 && rgba[i + 2] < 130 ? 1 : 0;
        // Between 15000 pixels, two patches of 150 by 50, and 40800, three of 200 by 68. The range
        // leaves room for the label, whose size differs by language.
        EXPECT_GT(green, 2 * 150 * 50);
        EXPECT_LT(green, 3 * 200 * 68);
        PopupController::Instance()->HideImmediatelyPopup(PopupType::RoomInvite);
        StepFrames(2);
    }
}

TEST_F(InviteFriendsTest, ARefusedInvitationLeavesTheButtonForAnotherTry) {
    Fill();
    InviteFriendsItem* amber = panel->Items[0].Get();
    game->Passcode = "9999";  // the server refuses a wrong passcode
    Tap(amber);
    // A refusal changes nothing on the screen to wait for, so the count of answers is used. This
    // is the test's first invitation, hence 0.
    ASSERT_TRUE(Answered("room/invite", 0));
    EXPECT_TRUE(amber->IsInviteShown());
    EXPECT_TRUE(Invitations().empty());

    game->Passcode = "0420";
    Tap(amber);
    ASSERT_TRUE(RunUntil([&] { return !amber->IsInviteShown(); }));
    // One record in all: the refused attempt left none and the second one left its own.
    EXPECT_EQ(Invitations().size(), 1u);
}

TEST_F(InviteFriendsTest, AnAnswerAfterTheListWasFilledAgainTouchesNothingOfTheNewFill) {
    Fill();
    InviteFriendsItem* first = panel->Items[0].Get();
    ASSERT_EQ(first->UsernameText->text(), "amber");
    // No frame is stepped from here until the refill is done, so the answer cannot be handled
    // before the row has changed hands.
    Tap(first);
    // Before the answer, the list is filled again with daisy in the first row.
    FriendsListDTO refill;
    FriendRelationship daisy;
    daisy.Status = 1;
    daisy.FriendId = others[3]->Session->UserId;
    daisy.FriendUsername = "daisy";
    refill.FriendRelationships = {daisy};
    // The row object is reused: `first` stood for amber and now stands for daisy.
    panel->UpdateList(refill);
    ASSERT_EQ(ShownNames(), std::vector<std::string>{"daisy"});
    ASSERT_TRUE(Answered("room/invite", 0));
    ASSERT_EQ(Invitations().size(), 1u);
    // A handler that went by the row alone would have hidden daisy's button on amber's answer.
    EXPECT_TRUE(first->IsInviteShown()) << "daisy has not been invited";
    EXPECT_EQ(std::get<1>(Invitations()[0]), others[0]->Session->UserId) << "amber was";
}

TEST_F(InviteFriendsTest, AFriendsListThatCannotBeFetchedLeavesTheRowsAsTheyWere) {
    Fill();
    const std::vector<std::string> before = ShownNames();
    // A token the server no longer takes: it refuses the request.
    me.Session->AccessToken = "expired";
    // Fill has already brought one answer for this path, so waiting for more than 0 would end
    // before the refusal arrived.
    const std::size_t lists = counting->Answers("friends/list");
    panel->UpdatePanel();
    ASSERT_TRUE(Answered("friends/list", lists));
    EXPECT_EQ(ShownNames(), before);
    // Makes sure that the comparison was not between two empty lists.
    EXPECT_EQ(before.size(), 3u);
}

}  // namespace
}  // namespace zavik::test
