// The still copy of the main player's panel: opening the in-game menu copies the live panel's
// texts, pictures and shown blocks and fades the copy in; closing fades it out; a pair with a
// side missing is skipped.
#include <gtest/gtest.h>

#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"
#include "table/GameMenuAnimations.h"
#include "table/MainPlayerPanel.h"
#include "table/MainPlayerPanelFake.h"
#include "table/PoolManager.h"
#include "table/TableScene.h"
#include "table/ZavikGame.h"

namespace zavik::test {
namespace {

// Checks the still copy in two ways: through a whole table, where the menu itself triggers the
// copy and the fade, and on a bare component whose pairs are bound by hand. The first test reads
// the copied texts right after Show, before a frame has passed, and only then steps the clock for
// the fade. The second calls CopyState directly, so neither menu nor clock takes part. The pool
// manager is reset on both sides of a test, so that one test's pools don't reach the next.
class MainPanelFakeTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PoolManager::ResetForTests();
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the pools are reset while the engine fixture is
        // still up.
        PoolManager::ResetForTests();
        EngineFixture::TearDown();
    }
};

TEST_F(MainPanelFakeTest, TheMenuShowsACopyOfTheLivePanelAndHidesItAgain) {
    BuildTableOnlyScene(engine::SceneManager::GetActiveScene());
    ZavikGame* game = ZavikGame::Instance();
    ASSERT_NE(game, nullptr);
    auto* menu = dynamic_cast<GameMenuAnimations*>(game->GameMenu.Component());
    auto* live = dynamic_cast<MainPlayerPanel*>(game->MainPlayerPanel.Component());
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(live, nullptr);
    auto* fake = dynamic_cast<MainPlayerPanelFake*>(menu->FakePanel.Component());
    ASSERT_NE(fake, nullptr) << "the menu holds the copy";
    EXPECT_FLOAT_EQ(fake->CanvasGroup->GetAlpha(), 0);

    // Set by hand, so that these values can reach the copy only through the live labels.
    live->RatingText->SetText("1210");
    live->CoinsText->SetText("1.5K");
    live->ChipsText->SetText("320");
    // Free mode shows the chips block and hides the coins one; the copy must take over both
    // states, not just the texts.
    live->UpdateGameMode(GameMode::Free);
    menu->Show();
    EXPECT_EQ(fake->RatingValue->text(), "1210");
    EXPECT_EQ(fake->CoinsValue->text(), "1.5K");
    EXPECT_EQ(fake->ChipsValue->text(), "320");
    EXPECT_TRUE(fake->ChipsContainer->activeSelf());
    EXPECT_FALSE(fake->CoinsContainer->activeSelf());
    // Half of the fade: the wide bounds, 0.3 to 0.9, don't tie the test to the exact curve, but
    // after 0.2 s in all the alpha must be exactly 1.
    StepSeconds(0.1f);
    EXPECT_GT(fake->CanvasGroup->GetAlpha(), 0.3f);
    EXPECT_LT(fake->CanvasGroup->GetAlpha(), 0.9f);
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(fake->CanvasGroup->GetAlpha(), 1);

    menu->Hide();
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(fake->CanvasGroup->GetAlpha(), 0);
}

TEST_F(MainPanelFakeTest, CopyStateTakesEveryBoundPairAndSkipsTheOthers) {
    auto object = [](const char* name) { return engine::GameObject::CreateUI(name); };
    auto image = [&](const char* name) { return object(name)->AddComponent<engine::Image>(); };
    auto text = [&](const char* name) { return object(name)->AddComponent<engine::Text>(); };
    auto* fake = object("Fake")->AddComponent<MainPlayerPanelFake>();
    fake->LeagueFrame = image("frame");
    fake->LeagueFrameRef = image("frame ref");
    fake->LeagueFrameRef->SetSprite(engine::GeneratedArt::Circle(16));
    fake->Glow = image("glow");
    fake->GlowRef = image("glow ref");
    fake->GlowRef->SetColor(engine::Color(1, 0.5f, 0, 0.25f));
    fake->GlowGO = object("glow go");
    fake->GlowGORef = object("glow go ref");
    // A new object is active, so the copied state shows as a change here; PassButton below covers
    // the other direction, an inactive copy with an active source.
    fake->GlowGORef->SetActive(false);
    fake->Username = text("name");
    fake->UsernameRef = text("name ref");
    fake->UsernameRef->SetText("Alex");
    fake->UsernameRef->SetRightToLeft(true);
    fake->PassButton = object("pass");
    fake->PassButton->SetActive(false);
    fake->PassButtonRef = object("pass ref");
    // A copy without its source and a source without its copy.
    fake->RatingValue = text("rating");
    fake->RatingValue->SetText("kept");
    // No ConfirmButton is bound to receive this state, so CopyState has to get past a source
    // without a target.
    fake->ConfirmButtonRef = object("confirm ref");

    fake->CopyState();
    EXPECT_EQ(fake->LeagueFrame->sprite(), fake->LeagueFrameRef->sprite());
    EXPECT_EQ(fake->Glow->color(), engine::Color(1, 0.5f, 0, 0.25f));
    EXPECT_FALSE(fake->GlowGO->activeSelf());
    EXPECT_EQ(fake->Username->text(), "Alex");
    EXPECT_TRUE(fake->Username->isRightToLeftText());
    EXPECT_TRUE(fake->PassButton->activeSelf());
    EXPECT_EQ(fake->RatingValue->text(), "kept");
    fake->HideImmediately();  // without a group: nothing to fade
}

}  // namespace
}  // namespace zavik::test
