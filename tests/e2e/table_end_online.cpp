// A whole 4-seat rating match on the real table scene against zavik-server on loopback (port 0),
// server bots in the other seats and the main seat played by the pointer. Early in the match the
// test cuts the client's socket under the socket controller, as a network drop would: the
// reconnect overlay says "Connecting", the client reconnects and joins the table again, the
// server's bot holds the seat and the lost-control overlay shows until the player takes the seat
// back through the in-game menu. The match then finishes with a reward badge on every seat, the
// pot counted down to 0, the loser's hat on, and the main panel's balance equal to the server's.
// A PNG of the finished table goes to $ZAVIK_SHOTS_DIR (else e2e-shots/table_end_online/).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "backend/HttpController.h"
#include "backend/WebGameChannel.h"
#include "backend/WebSocketController.h"
#include "backend/records/GameData.h"
#include "backend/records/GameFilterParams.h"
#include "backend/records/UserRating.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/net/CurlHttpTransport.h"
#include "engine/net/WebSocket.h"
#include "engine/render/SdlRenderer.h"
#include "engine/text/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/Text.h"
#include "foundation/text/NumberExteneded.h"
#include "support/ServerProcess.h"
#include "support/ServerServices.h"
#include "support/TableMatchDriver.h"
#include "support/TableSceneFixture.h"
#include "table/BankView.h"
#include "table/GameMenuAnimations.h"
#include "table/LostControlPanel.h"
#include "table/MainPlayerPanel.h"
#include "table/PlayerView.h"
#include "table/ReconnectPanel.h"
#include "table/RewardTweenClip.h"
#include "table/RewardView.h"
#include "table/RewardViewLayout.h"
#include "table/TableScene.h"
#include "table/ZavikGame.h"
#include "table/ZavikHat.h"

namespace zavik::test {
namespace {

using Clock = std::chrono::steady_clock;

// The engine's real socket with a way to drop it from outside its owner. The controller owns
// the socket; the shared link forgets it when it goes.
struct SocketLink {
    engine::IWebSocket* Live = nullptr;
    int Opened = 0;
};

class CuttableSocket final : public engine::IWebSocket {
public:
    CuttableSocket(std::unique_ptr<engine::IWebSocket> inner, std::shared_ptr<SocketLink> link)
        : _inner(std::move(inner)), _link(std::move(link)) {
        _link->Live = _inner.get();
        ++_link->Opened;
    }
    ~CuttableSocket() override {
        if (_link->Live == _inner.get()) _link->Live = nullptr;
    }
    void SetHandlers(engine::WebSocketHandlers handlers) override { _inner->SetHandlers(std::move(handlers)); }
    void DetachHandlers() override { _inner->DetachHandlers(); }
    void Open() override { _inner->Open(); }
    void Send(std::string text) override { _inner->Send(std::move(text)); }
    void Close() override { _inner->Close(); }
    engine::WebSocketState State() const override { return _inner->State(); }

private:
    std::unique_ptr<engine::IWebSocket> _inner;
    std::shared_ptr<SocketLink> _link;
};

constexpr int kSeats = 4;
constexpr int kStake = 100;

class TableEndOnline : public TableScreenFixture {
protected:
    void SetUp() override {
        TableScreenFixture::SetUp();
        server = std::make_unique<ServerProcess>(std::vector<std::string>{"--debug"});
        ASSERT_NE(server->Port(), 0) << "zavik-server did not start";
        auto* services = engine::GameObject::Create("Services");
        http = AddServerHttp(services, server->Base(), transport, session);
        socket = AddServerSocket(services, server->Base());
        socket->SetSocketFactory([link = link](const std::string& url, const engine::WebSocketOptions& options) {
            return std::make_unique<CuttableSocket>(engine::CreateWebSocket(url, options), link);
        });
    }
    void TearDown() override {
        EachFrame = nullptr;
        if (socket) socket->Disconnect();
        engine::MainThreadDispatcher::Clear();
        server.reset();
        TableScreenFixture::TearDown();
    }

    // Frames of the virtual clock and the main thread's work, with a little real time after each,
    // until `done` or `limit` of real time.
    static bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
        const auto giveUp = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() > giveUp) return false;
            StepFrames(1, 1.0f / 30.0f);
            if (EachFrame) EachFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        return true;
    }
    static inline std::function<void()> EachFrame;
    static void RunFor(float seconds) {
        const double end = engine::Time().timeAsDouble() + seconds;
        RunUntil([end] { return engine::Time().timeAsDouble() >= end; }, std::chrono::seconds(120));
    }

    template <class T, class Op>
    std::optional<T> Fetch(Op op) {
        std::optional<T> value;
        bool done = false;
        op([&](const HttpResponseResult& r, const std::optional<T>& v) {
            if (r.Success) value = v;
            done = true;
        });
        RunUntil([&] { return done; }, std::chrono::seconds(20));
        return value;
    }

    void AdvanceServerClock(int seconds) {
        bool done = false, ok = false;
        http->SendPostRequest(
            http->Host() + "debug/clock",
            [&](const HttpResponseResult& r) {
                ok = r.Success;
                done = true;
            },
            true, std::nullopt, HttpController::FormFields{{"advance", std::to_string(seconds)}});
        ASSERT_TRUE(RunUntil([&] { return done; }, std::chrono::seconds(20)));
        ASSERT_TRUE(ok) << "the server moves its tables' clock";
    }

    const PlayerData* OwnSeat() const {
        const auto& last = game->LastCommand();
        return last ? last->PositionPlayer.Find(game->Position) : nullptr;
    }
    RewardView* BadgeOf(int seat) const {
        const ViewRef<IPlayerView>* view = game->PositionPlayer.Find(seat);
        auto* plate = view ? dynamic_cast<PlayerView*>(view->Get()) : nullptr;
        return plate ? dynamic_cast<RewardView*>(plate->Reward()) : nullptr;
    }

    void Shot(const std::string& name) {
        const char* dir = std::getenv("ZAVIK_SHOTS_DIR");
        const std::filesystem::path shots = dir && *dir
                                                ? std::filesystem::path(dir)
                                                : std::filesystem::current_path() / "e2e-shots" / "table_end_online";
        std::filesystem::create_directories(shots);
        auto renderer = engine::SdlRenderer::Create(engine::SdlRenderer::Mode::Headless, 750, 1334);
        ASSERT_NE(renderer, nullptr);
        engine::SceneRenderer scene;
        scene.Render(*renderer);
        renderer->EndFrame();
        EXPECT_TRUE(renderer->SaveScreenshot((shots / (name + ".png")).string()));
    }

    std::unique_ptr<ServerProcess> server;
    std::shared_ptr<engine::CurlHttpTransport> transport = std::make_shared<engine::CurlHttpTransport>(
        [](std::function<void()> work) { engine::MainThreadDispatcher::Post(std::move(work)); });
    std::optional<DSession> session;
    std::shared_ptr<SocketLink> link = std::make_shared<SocketLink>();
    HttpController* http = nullptr;
    WebSocketController* socket = nullptr;
    ZavikGame* game = nullptr;
};

TEST_F(TableEndOnline, ARatingMatchSurvivesADroppedSocketAndEndsWithTheBadgesThePotAndTheBalances) {
    AuthParams user;
    user.UserName = "endgame";
    user.Email = "endgame@example.org";
    user.Password = "pass-word-1";
    user.Country = "DE";
    http->SignUp(user, [&](const HttpResponseResult&, const std::optional<DSession>& s) {
        if (s) session = s;
    });
    ASSERT_TRUE(RunUntil([&] { return session.has_value(); }, std::chrono::seconds(20)));

    const std::optional<UserRating> before = Fetch<UserRating>([&](auto cb) { http->GetRating("", cb); });
    ASSERT_TRUE(before.has_value());

    GameFilterParams filter;
    filter.RoomSize = {kSeats};
    filter.DeckSize = {36};
    filter.Podkidnoy = {1};
    filter.Perevodnoy = {0};
    filter.StepByStep = {1};
    filter.Private = {0};
    filter.CoinsBet = kStake;
    std::optional<std::string> gameId;
    http->RatingGameJoin(filter, [&](const HttpResponseResult& r, const GameData& g) {
        if (r.Success) gameId = g.GameId.value_or("");
    });
    ASSERT_TRUE(RunUntil([&] { return gameId.has_value(); }, std::chrono::seconds(20)));
    ASSERT_FALSE(gameId->empty());

    socket->SetSession(*session);
    socket->Connect();
    ASSERT_TRUE(RunUntil([&] { return socket->IsConnectionOpen(); }, std::chrono::seconds(20)));

    BuildTableOnlyScene(engine::SceneManager::GetActiveScene());
    game = ZavikGame::Instance();
    ASSERT_NE(game, nullptr);
    game->WebChannel->SetSocket(socket);
    auto* panel = dynamic_cast<MainPlayerPanel*>(game->MainPlayerPanel.Get());
    ASSERT_NE(panel, nullptr);
    panel->Http = http;
    auto* reconnect = dynamic_cast<ReconnectPanel*>(game->ReconnectPanel.Get());
    auto* lostControl = dynamic_cast<LostControlPanel*>(game->LostControlPanel.Get());
    auto* menu = dynamic_cast<GameMenuAnimations*>(game->GameMenu.Get());
    ASSERT_TRUE(reconnect && lostControl && menu);

    game->SetGameId(false, *gameId, "", true, kStake, 0);
    game->StartInitialization();
    ASSERT_TRUE(
        RunUntil([&] { return game->LastCommand().has_value() && !game->IsUpdating(); }, std::chrono::seconds(20)));
    // The search ends at once: the server's bots take the empty seats.
    AdvanceServerClock(21);

    TableMatchDriver::Options options;
    options.RealSleep = std::chrono::milliseconds(3);
    options.RealTimeLimit = std::chrono::minutes(4);
    TableMatchDriver driver(*game, options);
    ASSERT_TRUE(driver.PlayUntil([&] {
        const auto& last = game->LastCommand();
        return last && last->GamePhase == GamePhase::Action && driver.Moves().size() >= 3;
    })) << driver.Describe();
    ASSERT_NE(link->Live, nullptr);
    const int opened = link->Opened;
    EXPECT_FALSE(reconnect->IsOpen());

    // The network drops: the socket closes under its controller.
    link->Live->Close();
    ASSERT_TRUE(RunUntil([&] { return reconnect->IsOpen(); }, std::chrono::seconds(20))) << "the reconnect overlay";
    EXPECT_EQ(reconnect->Message->text(),
              engine::Localization::Instance().GetTranslation("GamePlay/LostControl/Connecting"));
    // The controller opens a new socket, the table is joined again and the bot holds the seat.
    ASSERT_TRUE(RunUntil([&] { return lostControl->IsOpen(); }, std::chrono::seconds(30)))
        << "the lost-control overlay after the rejoin";
    EXPECT_GT(link->Opened, opened) << "a new socket";
    EXPECT_FALSE(reconnect->IsOpen());
    ASSERT_NE(OwnSeat(), nullptr);
    EXPECT_TRUE(OwnSeat()->ControlledByBot);
    RunFor(1.0f);
    EXPECT_TRUE(lostControl->IsOpen()) << "the overlay stays while the bot plays the seat";

    // The player comes back through the in-game menu: closing it asks for the seat once.
    if (game->LastCommand()->GamePhase != GamePhase::GameDone) {
        ASSERT_TRUE(TableMatchDriver::Click(game->MenuButton.Get())) << "the menu button stays reachable";
        RunFor(0.8f);
        ASSERT_TRUE(menu->IsOpen());
        EXPECT_FALSE(lostControl->IsOpen()) << "the overlay steps aside for the menu";
        ASSERT_TRUE(TableMatchDriver::Click(menu->Buttons[0]->gameObject())) << "the menu's continue button";
        ASSERT_TRUE(RunUntil([&] { return OwnSeat() && !OwnSeat()->ControlledByBot; }, std::chrono::seconds(30)))
            << "the seat is given back";
        EXPECT_FALSE(lostControl->IsOpen());
        EXPECT_FALSE(lostControl->ShouldBeOpen());
    }

    // One picture of a reward clip at its height, the badge about to fly to its seat.
    bool clipShot = false;
    EachFrame = [&] {
        if (clipShot) return;
        for (int seat = 1; seat <= kSeats; ++seat)
            if (RewardView* badge = BadgeOf(seat))
                if (RewardTweenClip* clip = badge->LiveClip())
                    if (clip->ContentGroup->GetAlpha() >= 0.99f && clip->Laser->sizeDelta().y > 3) {
                        clipShot = true;
                        Shot("reward_clip");
                        return;
                    }
    };
    driver.OnFrame = [&] { EachFrame(); };
    ASSERT_TRUE(driver.PlayToEnd()) << driver.Describe();
    SCOPED_TRACE(driver.Describe());
    const CommandDTO done = *game->LastCommand();
    ASSERT_EQ(static_cast<int>(done.Podium.size()), kSeats);

    // The badges land one after another, the pot pays out, the hat goes on, the panel refreshes.
    RunFor(12.0f);
    for (int seat = 1; seat <= kSeats; ++seat) {
        SCOPED_TRACE("seat " + std::to_string(seat));
        RewardView* badge = BadgeOf(seat);
        ASSERT_NE(badge, nullptr);
        const PodiumElement* podium = done.Podium.Find(seat);
        ASSERT_NE(podium, nullptr);
        RewardArgs expected;
        expected.RatingChange = podium->RatingDiff;
        expected.Protected = podium->IsGameProtected;
        expected.Promo = podium->Promo;
        expected.Deflation = podium->Deflation;
        EXPECT_FLOAT_EQ(badge->MainGroup->GetAlpha(), 1);
        EXPECT_EQ(badge->Value1->text(), RewardViewLayout::RatingText(expected));
        EXPECT_EQ(badge->Record().MoneyChange, podium->RewardCoins);
        EXPECT_EQ(badge->LiveClip(), nullptr);
    }
    auto* bank = game->Bank.Get();
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->CurrentValue(), 0) << "the pot is paid out";
    EXPECT_EQ(bank->Value->text(), "0");
    auto* hat = dynamic_cast<ZavikHat*>(game->ZavikHat.Get());
    ASSERT_NE(hat, nullptr);
    if (done.GetZavik() > 0) {
        EXPECT_TRUE(hat->ContentRect->gameObject()->activeSelf()) << "the loser's hat";
    }

    const std::optional<UserRating> own = Fetch<UserRating>([&](auto cb) { http->GetRating("", cb); });
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(panel->CoinsText->text(), NumberExteneded::ToShortString(own->Coins()));
    const PodiumElement* mine = done.Podium.Find(game->Position);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(own->Coins(), before->Coins() - kStake + mine->RewardCoins) << "the stake paid, the reward won";
    Shot("finished_table");
}

}  // namespace
}  // namespace zavik::test
