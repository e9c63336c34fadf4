// The end of an offline game on the real table scene: a 2-seat match against a bot, the main seat
// played by the pointer, ends with the result popup, which has recorded the game in the stored
// statistics and shows them; no seat shows a reward badge. The popup's new-game button, tapped,
// deals the next game at the same table, and that game's end counts two games.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/device/Screen.h"
#include "engine/text/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopupAnim.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "support/EngineFixture.h"
#include "support/TableMatchDriver.h"
#include "support/TableSceneFixture.h"
#include "table/PlayerView.h"
#include "table/PoolManager.h"
#include "table/RewardView.h"
#include "table/SingleDonePopup.h"
#include "table/TableScene.h"
#include "table/ZavikGame.h"

namespace zavik::test {
namespace {

class TableEndOffline : public TableSceneFixture {
protected:
    void SetUp() override {
        TableSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        popup = dynamic_cast<SingleDonePopup*>(game->SingleDonePopup.Get());
        ASSERT_NE(popup, nullptr) << "the table scene wires the offline result popup";
        StepFrames(2);
    }

    bool PopupShown() const { return popup->PopupAnim->ContentRect->gameObject()->activeSelf(); }
    engine::GameObject* NewGameButton() const {
        engine::Transform* button = popup->transform()->Find("Content/NewGame");
        return button ? button->gameObject() : nullptr;
    }
    int OwnPlace() const {
        const PodiumElement* own = game->LastCommand()->Podium.Find(game->Position);
        return own ? own->Place : 2;
    }
    // The strongest a seat's badge shows.
    float MostVisibleBadge() const {
        float alpha = 0;
        for (const auto& seat : game->PlayerSets[0].Set)
            if (auto* plate = dynamic_cast<PlayerView*>(seat.Get()))
                if (auto* reward = dynamic_cast<RewardView*>(plate->Reward()))
                    alpha = std::max(alpha, reward->MainGroup->GetAlpha());
        return alpha;
    }
    static std::string Translation(const std::string& term) {
        return engine::Localization::Instance().GetTranslation(term);
    }

    SingleDonePopup* popup = nullptr;
};

TEST_F(TableEndOffline, TheResultPopupShowsTheStoredStatisticsAndItsNewGameDealsAtTheSameTable) {
    game->SetGameId(true, "game_id", "", false, 0, 0);
    game->SetSinglePlayerParams(false, 1, true, 2, 36, BotLevel::Simple);
    game->StartInitialization();
    IGameChannel* channel = game->Channel();
    ASSERT_NE(channel, nullptr);
    const int match = game->MatchCounter();

    TableMatchDriver driver(*game);
    ASSERT_TRUE(driver.PlayToEnd()) << driver.Describe();
    SCOPED_TRACE(driver.Describe());
    const int first = OwnPlace();
    const bool won = first < 2;

    // The popup waits 2.5 s; the game is already counted.
    GameStats stats = Managers::Preferences()->GetSingleGameStats();
    EXPECT_EQ(std::accumulate(stats.PlacesCount.begin(), stats.PlacesCount.end(), 0), 1);
    EXPECT_EQ(stats.PlacesCount[static_cast<std::size_t>(first - 1)], 1);
    EXPECT_EQ(stats.WinsCount, won ? 1 : 0);
    EXPECT_FALSE(PopupShown());
    StepSeconds(2.4f);
    EXPECT_FALSE(PopupShown());
    StepSeconds(1.5f);
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(popup->GamesCount->text(), "1");
    EXPECT_EQ(popup->WinsCount->text(), won ? "1(100%)" : "0(0%)");
    EXPECT_EQ(popup->LoosesCount->text(), won ? "0(0%)" : "1(100%)");
    EXPECT_EQ(popup->Title->text(),
              Translation(won ? "Popup/SinglePlayer/GameDone/WinTitle" : "Popup/SinglePlayer/GameDone/LooseTitle"));
    EXPECT_EQ(popup->PlacesCounts[static_cast<std::size_t>(first - 1)]->text(), "1");
    EXPECT_NEAR(popup->PlacesColumns[static_cast<std::size_t>(first - 1)]->sizeDelta().y, 128, 1e-3)
        << "the only place played grows to full height";
    EXPECT_FLOAT_EQ(MostVisibleBadge(), 0) << "an offline game shows no reward badge";

    // The new-game button, tapped, closes the popup and deals the next game at this table.
    ASSERT_TRUE(TableMatchDriver::Click(NewGameButton())) << "the new-game button takes the tap";
    StepSeconds(1.0f);
    EXPECT_FALSE(PopupShown());
    ASSERT_TRUE(driver.PlayUntil([&] {
        const auto& last = game->LastCommand();
        Hand* hand = driver.MainHand();
        return last && last->GamePhase == GamePhase::Action && hand && hand->CardsCount() == 6;
    })) << "the next game is dealt";
    EXPECT_EQ(game->Channel(), channel) << "the same offline channel";
    EXPECT_EQ(game->MatchCounter(), match) << "no new match was started";
    EXPECT_EQ(game->GameId, "game_id");
    EXPECT_EQ(game->LastCommand()->RoomSize, 2);

    ASSERT_TRUE(driver.PlayToEnd()) << driver.Describe();
    const int second = OwnPlace();
    StepSeconds(3.5f);
    ASSERT_TRUE(PopupShown());
    stats = Managers::Preferences()->GetSingleGameStats();
    EXPECT_EQ(std::accumulate(stats.PlacesCount.begin(), stats.PlacesCount.end(), 0), 2);
    const int wins = (first < 2 ? 1 : 0) + (second < 2 ? 1 : 0);
    EXPECT_EQ(stats.WinsCount, wins);
    EXPECT_EQ(popup->GamesCount->text(), "2");
    EXPECT_EQ(popup->WinsCount->text(), SingleDonePopup::CountWithShare(wins, 2));
}

}  // namespace
}  // namespace zavik::test
