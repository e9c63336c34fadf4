// The main player's panel against a real zavik-server: the first refresh of a rating game in the
// search phase with the stake still on the balance, the blink that takes it away, a reply after
// the panel was hidden, the refresh without arguments that keeps the cached profile's other
// fields, and a failed fetch that shows the cached profile.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "foundation/text/NumberExteneded.h"
#include "server/server_client_fixture.h"
#include "table/MainPlayerPanel.h"

namespace zavik::test {
namespace {

class MainPanelTest : public ServerClientFixture {
protected:
    void SetUp() override {
        ServerClientFixture::SetUp();
        SignUpEmail("panel_user");
        engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<engine::Canvas>();
        panel = MainPlayerPanel::Build(canvas->transform());
        panel->Http = http;
        panel->SetDefaultState();
        panel->UpdateGameMode(GameMode::Rating);
        std::optional<UserRating> fetched;
        Call([&](auto done) {
            http->GetRatingLight("", [&, done](const HttpResponseResult& r, const std::optional<UserRating>& got) {
                fetched = got;
                done(r);
            });
        });
        ASSERT_TRUE(fetched.has_value());
        coins = fetched->Coins();
        rating = fetched->Rating;
    }

    std::string Coins() const { return panel->CoinsText->text(); }
    static std::string Short(int value) { return NumberExteneded::ToShortString(value); }

    // Waits for the reply: the rating label is written by every successful one.
    bool AwaitReply() {
        return Pump([&] { return !panel->RatingText->text().empty(); });
    }

    MainPlayerPanel* panel = nullptr;
    int coins = 0;
    int rating = 0;
};

TEST_F(MainPanelTest, TheFirstRefreshInTheSearchShowsTheStakeOnTheBalanceUntilTheBlinkTakesItAway) {
    panel->UpdateRating(GameMode::Rating, GamePhase::Search, 50, 0, 2.1f, false, false);
    ASSERT_TRUE(AwaitReply());
    EXPECT_EQ(panel->RatingText->text(), std::to_string(rating));
    EXPECT_EQ(Coins(), Short(coins + 50));
    StepSeconds(2.0f);
    EXPECT_EQ(Coins(), Short(coins + 50));
    EXPECT_FLOAT_EQ(panel->CoinsGroup->GetAlpha(), 1);
    StepSeconds(0.15f);  // 2.15 s: the first blink is fading out
    EXPECT_LT(panel->CoinsGroup->GetAlpha(), 1);
    EXPECT_EQ(Coins(), Short(coins + 50));
    StepSeconds(1.0f);  // 3.15 s: five blinks are over
    EXPECT_EQ(Coins(), Short(coins));
    EXPECT_FLOAT_EQ(panel->CoinsGroup->GetAlpha(), 1);
    ASSERT_TRUE(panel->LastUserRating().has_value());
    EXPECT_EQ(panel->LastUserRating()->Coins(), coins);
    EXPECT_FALSE(panel->PromoPanelGO->activeSelf());
    EXPECT_FLOAT_EQ(panel->RewardSource->anchoredPosition().y, MainPlayerPanel::kRewardSourcePlain);
}

TEST_F(MainPanelTest, AReplyAfterThePanelWasHiddenChangesNothing) {
    panel->CoinsText->SetText("before");
    panel->UpdateRating(GameMode::Rating, GamePhase::Action, 0, 0, 0, false, false);
    panel->GamePlayContainer->SetActive(false);
    // A second request asked after the panel's one: once both are answered the panel's reply is in.
    bool probed = false;
    http->GetRatingLight("", [&](const HttpResponseResult&, const std::optional<UserRating>&) { probed = true; });
    ASSERT_TRUE(Pump([&] { return probed; }));
    for (int i = 0; i < 50; ++i) engine::MainThreadDispatcher::Drain();
    EXPECT_EQ(Coins(), "before");
    EXPECT_EQ(panel->RatingText->text(), "");
    EXPECT_FALSE(panel->LastUserRating().has_value());
}

TEST_F(MainPanelTest, TheRefreshWithoutArgumentsKeepsTheCachedProfilesOtherFields) {
    GamePreferences* preferences = Managers::Preferences();
    ASSERT_NE(preferences, nullptr);
    preferences->SetUserRating(UserRating(
        std::string_view(R"({"username":"Cached Name","avatar":"face.png","coins":1,"chips":2,"gems":3,"rating":1})")));
    panel->UpdateRating();
    ASSERT_TRUE(AwaitReply());
    StepSeconds(1.1f);
    EXPECT_EQ(Coins(), Short(coins));
    const std::optional<UserRating> cached = preferences->UserRating();
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(cached->UserName(), "Cached Name");
    EXPECT_EQ(cached->Avatar(), "face.png");
    EXPECT_EQ(cached->Coins(), coins);
}

TEST_F(MainPanelTest, AFailedFetchShowsTheCachedProfile) {
    Managers::Preferences()->SetUserRating(
        UserRating(std::string_view(R"({"username":"Cached Name","coins":777,"chips":5,"gems":0,"rating":1234})")));
    server.reset();
    panel->UpdateRating(GameMode::Rating, GamePhase::Search, 50, 0, 2.1f, false, false);
    ASSERT_TRUE(AwaitReply());
    EXPECT_EQ(Coins(), "777");
    EXPECT_EQ(panel->RatingText->text(), "1234");
    EXPECT_FALSE(panel->LastUserRating().has_value());
}

}  // namespace
}  // namespace zavik::test
