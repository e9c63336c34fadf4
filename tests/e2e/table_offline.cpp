// The real table scene plays a 4-seat offline match against the local engine's bots: the main
// seat's moves go straight through the channel (the first legal move of each turn), a full
// snapshot is asked for at every change of phase, and each redraw lands in the recording views
// with the views its phase calls for.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "rules/IGameChannel.h"
#include "support/EngineFixture.h"
#include "support/TablesSupport.h"
#include "table/PoolManager.h"
#include "table/RecordingTableViews.h"
#include "table/TableScene.h"
#include "table/ZavikGame.h"

namespace zavik::test {
namespace {

class TableOffline : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PoolManager::ResetForTests();
        BuildTableOnlyScene(engine::SceneManager::GetActiveScene());
        game = ZavikGame::Instance();
        ASSERT_NE(game, nullptr);
        views = std::make_unique<RecordingTableViews>(*game);
    }
    void TearDown() override {
        views.reset();
        PoolManager::ResetForTests();
        EngineFixture::TearDown();
    }

    // Plays the main seat's first legal move of the held snapshot, if it has one.
    bool PlayMainSeat() {
        const auto& last = game->LastCommand();
        if (!last) return false;
        const auto move = ChooseMove(*last, last->Position);
        if (!move) return false;
        IGameChannel* channel = game->Channel();
        const std::vector<CardValue> hand = last->GetHand(last->Position);
        auto card = [&] {
            for (const CardValue& c : hand)
                if (c.Id.view() == move->CardId) return c;
            return CardValue{};
        };
        switch (move->Kind) {
            case Command::hit: channel->HitCard(card()); break;
            case Command::cover: channel->CoverCard(card(), move->Slot); break;
            case Command::grab: channel->GrabCards(); break;
            case Command::pass: channel->Pass(); break;
            default: return false;
        }
        return true;
    }

    ZavikGame* game = nullptr;
    std::unique_ptr<RecordingTableViews> views;
};

TEST_F(TableOffline, AFourSeatMatchIsDrawnAtEveryPhaseToItsEnd) {
    engine::test::LogCapture capture;
    game->SetGameId(true, "game_id", "", false, 0, 0);
    game->SetSinglePlayerParams(false, 1, true, 4, 36, BotLevel::Simple);
    game->StartInitialization();
    ASSERT_NE(game->Channel(), nullptr);
    ASSERT_TRUE(game->LastCommand().has_value()) << "the join, the skins and the first snapshot run inside the start";
    EXPECT_TRUE(game->SkinsInitialized());
    EXPECT_FALSE(game->IsUpdating());

    std::map<GamePhase, int> redraws;
    GamePhase seen = game->Phase();
    redraws[seen] = 1;
    int moves = 0;
    for (int step = 0; step < 20000 && seen != GamePhase::GameDone; ++step) {
        StepFrames(6);
        // Ask for a snapshot: it tells the phase and what the main seat may do.
        views->Log->Clear();
        game->GetUpdateGame();
        ASSERT_FALSE(game->IsUpdating()) << "offline, the snapshot is drawn within the request";
        const CommandDTO& last = *game->LastCommand();
        const GamePhase phase = last.GamePhase;
        const CallLog& log = *views->Log;
        // The gates, checked on every redraw.
        const bool dealt =
            phase == GamePhase::Distribution || phase == GamePhase::Action || phase == GamePhase::FillCards;
        EXPECT_EQ(log.Has("Deck.SetCards("), dealt) << static_cast<int>(phase);
        EXPECT_EQ(log.Count("S4v0.Hand.SetCards(") + log.Count("S4v1.Hand.SetCards(") +
                      log.Count("S4v2.Hand.SetCards(") + log.Count("S4v3.Hand.SetCards("),
                  dealt ? 4 : 0);
        EXPECT_EQ(log.Has("Table.SetState("), phase == GamePhase::Action || phase == GamePhase::FillCards);
        if (dealt) {
            // The main seat's hand view is given the main seat's cards, face values and all.
            EXPECT_EQ(views->SeatView(4, 0)->HandView->Values.size(), last.GetHand(last.Position).size());
        }
        if (phase != seen) {
            ++redraws[phase];
            seen = phase;
        }
        if (PlayMainSeat()) ++moves;
    }
    EXPECT_EQ(seen, GamePhase::GameDone);
    EXPECT_GT(moves, 0);
    for (GamePhase phase : {GamePhase::PrepareGame, GamePhase::Distribution, GamePhase::Action, GamePhase::FillCards,
                            GamePhase::GameDone})
        EXPECT_GT(redraws[phase], 0) << "phase " << static_cast<int>(phase) << " was never drawn";
    // The loser wears the hat once the game is done, unless nobody lost.
    if (game->LastCommand()->GetZavik() > 0) EXPECT_TRUE(views->Log->Has("ZavikHat.Install(ptr)"));
    EXPECT_EQ(capture.Count("validation_error"), 0u) << "every move the test sent was legal";

    // Leaving without a menu resets the table.
    game->LeaveGame();
    EXPECT_FALSE(game->LastCommand().has_value());
    EXPECT_EQ(game->Channel(), nullptr);
}

TEST_F(TableOffline, EveryRoomSizeMapsItsSeatsFromTheMainSeat) {
    for (int size = 2; size <= 6; ++size) {
        game->SetGameId(true, "game_id", "", false, 0, 0);
        game->SetSinglePlayerParams(false, 1, true, size, size > 4 ? 52 : 36, BotLevel::Simple);
        game->StartInitialization();
        ASSERT_TRUE(game->LastCommand().has_value()) << size;
        const int position = game->Position;
        ASSERT_EQ(static_cast<int>(game->PositionPlayer.size()), size);
        for (int i = 0; i < size; ++i) {
            const int seat = ((i + position - 1) % size) + 1;
            EXPECT_EQ(game->PositionPlayer.Find(seat)->Get(), static_cast<IPlayerView*>(views->SeatView(size, i)));
        }
        game->LeftCallback();
    }
}

}  // namespace
}  // namespace zavik::test
