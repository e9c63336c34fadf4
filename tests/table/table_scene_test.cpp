// The table-only scene as the builder makes it: seat holders for every room size at their
// layouts with a hand socket each (and the card views' hand put there), the built-in table skin,
// the controls hidden until a redraw shows them, the join-error popups, and the seat views
// showing an offline match's players.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopupController.h"
#include "foundation/popups/PopupType.h"
#include "rules/records/JoinResultDTO.h"
#include "support/EngineFixture.h"
#include "table/GamePlayDlcController.h"
#include "table/HandSocket.h"
#include "table/PlayerView.h"
#include "table/PoolManager.h"
#include "table/SkimperGroup.h"
#include "table/TableScene.h"
#include "table/ZavikGame.h"

namespace zavik::test {
namespace {

// Starts each test without card pools and builds the scene on request, not in SetUp, so that a
// test can install its hand attacher before any seat is made.
class TableSceneTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PoolManager::ResetForTests();
    }
    void TearDown() override {
        // The attacher is kept outside the scene and may hold references to a test's local
        // variables, such as the counter below. Left in place, it would be called with dead
        // references by the next build.
        TableScene::SetHandAttacher(nullptr);
        PoolManager::ResetForTests();
        EngineFixture::TearDown();
    }
    // Returns the game that the built scene registers as its instance. The result may be null if
    // the build goes wrong, so a test has to check it before use.
    ZavikGame* Build() {
        BuildTableOnlyScene(engine::SceneManager::GetActiveScene());
        return ZavikGame::Instance();
    }
};

TEST_F(TableSceneTest, EverySeatHolderStandsAtItsLayoutWithAHandSocket) {
    int attached = 0;
    // Has to be set before Build, because the hands are handed over while the scene is being
    // built. The addresses are compared to prove that the socket passed in is the hand's own and
    // not a copy.
    TableScene::SetHandAttacher([&](engine::GameObject* hand, const HandSocket& socket) {
        EXPECT_EQ(hand->Name(), "Hand");
        EXPECT_EQ(hand->GetComponent<HandSocket>(), &socket);
        ++attached;
    });
    ZavikGame* game = Build();
    ASSERT_NE(game, nullptr);
    const auto layouts = TableScene::LoadSeatLayouts();
    ASSERT_TRUE(layouts.has_value());
    // One hand for each seat holder across the five room sizes, 20 in total.
    EXPECT_EQ(attached, 2 + 3 + 4 + 5 + 6);
    for (int size = 2; size <= 6; ++size) {
        // The sets are stored by room size less two, so two seats are at index 0 and six at index
        // 4.
        const PlayerSet& set = game->PlayerSets[static_cast<std::size_t>(size - 2)];
        ASSERT_EQ(static_cast<int>(set.Set.size()), size);
        for (int i = 0; i < size; ++i) {
            // The set holds the seats through their interface; the cast gets back the concrete
            // view, whose objects are checked here.
            auto* plate = dynamic_cast<PlayerView*>(set.Set[static_cast<std::size_t>(i)].Get());
            ASSERT_NE(plate, nullptr);
            const SeatLayout& layout = layouts->Room(size)[static_cast<std::size_t>(i)];
            auto* handRect = static_cast<engine::RectTransform*>(plate->HandObject->transform());
            EXPECT_EQ(handRect->anchoredPosition(), layout.Hand.Position);
            EXPECT_EQ(plate->HandObject->GetComponent<HandSocket>()->Anchor.IsMainHand, i == 0);
            auto* seatRect = static_cast<engine::RectTransform*>(plate->SeatObject->transform());
            EXPECT_EQ(seatRect->anchoredPosition(), layout.Seat.Center);
            EXPECT_FALSE(plate->SeatObject->activeSelf()) << "hidden until a match maps it";
            EXPECT_NE(plate->HatSocket(), nullptr);
            EXPECT_NE(plate->LeagueFrame(), nullptr);
        }
    }
    EXPECT_TRUE(game->IsGamePlayActive());
    ASSERT_NE(game->DlcController.Get(), nullptr);
    EXPECT_NE(game->DlcController->CurrentTable(), nullptr) << "the built-in table skin is shown";
    EXPECT_FALSE(game->GrabButton->IsShown());
    EXPECT_FALSE(game->InviteFriendsButton->activeSelf());
    EXPECT_TRUE(PoolManager::HasPool("deck_standard"));
}

// The popup is looked up by the code in the refused result: code 5 leads to GameError5. It is
// found as soon as JoinResult returns, yet counts as shown only after the delay.
TEST_F(TableSceneTest, ARefusedJoinOpensItsErrorPopupASecondLater) {
    ZavikGame* game = Build();
    game->SetGameId(false, "g1", "", false, 0, 0);
    JoinResultDTO refused(false, std::string("no seat"));
    refused.Code = 5;
    game->JoinResult(refused);
    PopupController* popups = PopupController::Instance();
    ASSERT_NE(popups, nullptr);
    ASSERT_NE(popups->FindPopup(PopupType::GameError5), nullptr);
    // Nothing may be open yet, as the delay of one second has not started to pass; the 1.1 s step
    // below goes just beyond it.
    EXPECT_EQ(popups->ShowCount(), 0);
    StepSeconds(1.1f);
    EXPECT_EQ(popups->ShowCount(), 1);
}

// Starts an offline match with three players and checks that their seats are switched on and carry
// the players' names, while the holders of another room size stay off.
TEST_F(TableSceneTest, SeatViewsShowTheOfflinePlayers) {
    ZavikGame* game = Build();
    game->SetGameId(true, "game_id", "", false, 0, 0);
    game->SetSinglePlayerParams(false, 1, true, 3, 36, BotLevel::Simple);
    game->StartInitialization();
    // No frame is stepped between the start and this check, so the first command must be given
    // within StartInitialization itself.
    ASSERT_TRUE(game->LastCommand().has_value());
    for (int seat = 1; seat <= 3; ++seat) {
        auto* plate = dynamic_cast<PlayerView*>(game->PlayerAt(seat));
        // PlayerAt takes the match's seat number, which starts at 1, unlike the views of a layout,
        // which start at 0.
        ASSERT_NE(plate, nullptr);
        EXPECT_TRUE(plate->SeatObject->activeSelf());
        if (seat != game->Position) EXPECT_EQ(plate->ScreenNameText->text(), game->GetPlayerName(seat));
    }
    // The other room sizes stay hidden.
    for (ViewRef<IPlayerView>& view : game->PlayerSets[2].Set)
        EXPECT_FALSE(dynamic_cast<PlayerView*>(view.Get())->SeatObject->activeSelf());
}

}  // namespace
}  // namespace zavik::test
