// The real table scene plays an online rating match of two seats against zavik-server on
// loopback (port 0), a server bot in the other seat: the test signs a user up, joins a rating
// game over REST, and lets the table controller join the game channel on the client's socket.
// It confirms in the search, plays the main seat's first legal move of each turn straight
// through the channel, asks for a full snapshot at every step and checks each redraw in the
// recording views, to the end of the game.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "backend/HttpController.h"
#include "backend/WebGameChannel.h"
#include "backend/WebSocketController.h"
#include "backend/records/GameData.h"
#include "backend/records/GameFilterParams.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Scene.h"
#include "engine/net/CurlHttpTransport.h"
#include "rules/IGameChannel.h"
#include "support/EngineFixture.h"
#include "support/ServerProcess.h"
#include "support/ServerServices.h"
#include "support/TablesSupport.h"
#include "table/PoolManager.h"
#include "table/RecordingTableViews.h"
#include "table/TableScene.h"
#include "table/ZavikGame.h"

namespace zavik::test {
namespace {

using Clock = std::chrono::steady_clock;

class TableOnline : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PoolManager::ResetForTests();
        server = std::make_unique<ServerProcess>();
        ASSERT_NE(server->Port(), 0) << "zavik-server did not start";
        auto* services = engine::GameObject::Create("Services");
        http = AddServerHttp(services, server->Base(), transport, session);
        socket = AddServerSocket(services, server->Base());
    }
    void TearDown() override {
        views.reset();
        if (socket) socket->Disconnect();
        engine::MainThreadDispatcher::Clear();
        server.reset();
        PoolManager::ResetForTests();
        EngineFixture::TearDown();
    }

    // Frames and main-thread work until `done`, for at most `limit` of real time.
    static bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
        const auto giveUp = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() > giveUp) return false;
            StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    std::unique_ptr<ServerProcess> server;
    std::shared_ptr<engine::CurlHttpTransport> transport = std::make_shared<engine::CurlHttpTransport>(
        [](std::function<void()> work) { engine::MainThreadDispatcher::Post(std::move(work)); });
    std::optional<DSession> session;
    HttpController* http = nullptr;
    WebSocketController* socket = nullptr;
    std::unique_ptr<RecordingTableViews> views;
};

TEST_F(TableOnline, ARatingMatchWithAServerBotIsDrawnAtEveryPhaseToItsEnd) {
    AuthParams user;
    user.UserName = "tabletop";
    user.Email = "tabletop@example.org";
    user.Password = "pass-word-1";
    user.Country = "DE";
    bool signedUp = false;
    http->SignUp(user, [&](const HttpResponseResult& r, const std::optional<DSession>& s) {
        signedUp = r.Success && s.has_value();
        if (s) session = s;
    });
    ASSERT_TRUE(RunUntil([&] { return session.has_value(); }, std::chrono::seconds(20)));
    ASSERT_TRUE(signedUp);

    GameFilterParams filter;
    filter.RoomSize = {2};
    filter.DeckSize = {36};
    filter.Podkidnoy = {1};
    filter.Perevodnoy = {0};
    filter.StepByStep = {1};
    filter.Private = {0};
    filter.CoinsBet = 100;
    std::optional<std::string> gameId;
    http->RatingGameJoin(filter, [&](const HttpResponseResult& r, const GameData& game) {
        if (r.Success) gameId = game.GameId.value_or("");
    });
    ASSERT_TRUE(RunUntil([&] { return gameId.has_value(); }, std::chrono::seconds(20)));
    ASSERT_FALSE(gameId->empty());

    socket->SetSession(*session);
    socket->Connect();
    ASSERT_TRUE(RunUntil([&] { return socket->IsConnectionOpen(); }, std::chrono::seconds(20)));

    BuildTableOnlyScene(engine::SceneManager::GetActiveScene());
    ZavikGame* game = ZavikGame::Instance();
    ASSERT_NE(game, nullptr);
    game->WebChannel->SetSocket(socket);
    views = std::make_unique<RecordingTableViews>(*game);
    game->SetGameId(false, *gameId, "", true, 100, 0);
    game->StartInitialization();
    ASSERT_TRUE(
        RunUntil([&] { return game->LastCommand().has_value() && !game->IsUpdating(); }, std::chrono::seconds(20)))
        << "the join, the skins and the first redraw";
    EXPECT_TRUE(game->SkinsInitialized());

    std::map<GamePhase, int> redraws;
    int moves = 0;
    bool confirmed = false;
    const auto giveUp = Clock::now() + std::chrono::minutes(6);
    while (Clock::now() < giveUp) {
        const CommandDTO& last = *game->LastCommand();
        const GamePhase phase = last.GamePhase;
        const CallLog& log = *views->Log;
        const bool dealt =
            phase == GamePhase::Distribution || phase == GamePhase::Action || phase == GamePhase::FillCards;
        EXPECT_EQ(log.Has("Deck.SetCards("), dealt) << static_cast<int>(phase);
        EXPECT_EQ(log.Has("Deck.LocateToConfirmationPosition(36)"), !dealt) << static_cast<int>(phase);
        EXPECT_EQ(log.Count("S2v0.Hand.SetCards(") + log.Count("S2v1.Hand.SetCards("), dealt ? 2 : 0);
        EXPECT_EQ(log.Has("GameChat.LocateButtonsToBot()"), phase == GamePhase::Search);
        ++redraws[phase];
        if (phase == GamePhase::GameDone) break;

        if (phase == GamePhase::Search && !confirmed) {
            game->SendConfirm();
            confirmed = true;
        }
        if (auto move = ChooseMove(last, last.Position)) {
            CardValue card;
            card.Id = move->CardId;
            IGameChannel* channel = game->Channel();
            switch (move->Kind) {
                case Command::hit: channel->HitCard(card); break;
                case Command::cover: channel->CoverCard(card, move->Slot); break;
                case Command::grab: channel->GrabCards(); break;
                case Command::pass: channel->Pass(); break;
                default: break;
            }
            ++moves;
        }
        // Let the server move on, then ask for the table as it stands.
        const auto pause = Clock::now() + std::chrono::milliseconds(150);
        while (Clock::now() < pause) {
            StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        views->Log->Clear();
        game->GetUpdateGame();
        ASSERT_TRUE(RunUntil([&] { return !game->IsUpdating(); }, std::chrono::seconds(20))) << "no snapshot came";
    }
    ASSERT_TRUE(game->LastCommand().has_value());
    EXPECT_EQ(game->LastCommand()->GamePhase, GamePhase::GameDone) << "the match did not end in time";
    EXPECT_GT(moves, 0);
    for (GamePhase phase : {GamePhase::Search, GamePhase::Action, GamePhase::GameDone})
        EXPECT_GT(redraws[phase], 0) << "phase " << static_cast<int>(phase) << " was never drawn";
    EXPECT_EQ(game->PositionPlayer.size(), 2u);

    // Leaving closes the channel; without a menu the table is reset at once.
    game->LeaveGame();
    EXPECT_EQ(game->Channel(), nullptr);
    EXPECT_FALSE(game->LastCommand().has_value());
}

}  // namespace
}  // namespace zavik::test
