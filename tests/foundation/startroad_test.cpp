// The start-up road from the first scene: one second on the start screen, then the start-up
// scene, which goes on to "main" at once with a stored session, and otherwise shows the language
// chooser whose confirmation loads "main".
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "PlatformFixture.h"
#include "account/AuthStarter.h"
#include "account/ChooseLangPopup.h"
#include "account/records/DSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/text/Localization.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/scenes/StartScreen.h"

namespace zavik {
namespace {

// Builds three small scenes by hand and follows the start-up from one to the next, frame by frame.
// SetUp registers them and loads "start"; StartScreen moves on to "startup", where AuthStarter
// either loads "main" or shows the language chooser. The "startup" builder writes the objects it
// creates into the fixture's members, so chooser, starter and items are empty until that scene has
// loaded. Tests must therefore step past the start screen's second before they use them.
class StartRoadTest : public test::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        engine::SceneManager::RegisterScene("start", 0, [](engine::Scene& scene) {
            scene.CreateGameObject("StartScreen")->AddComponent<StartScreen>();
        });
        // The builder captures this to hand its objects to the tests, and it runs when the scene
        // is loaded, not here.
        engine::SceneManager::RegisterScene("startup", 1, [this](engine::Scene& scene) {
            engine::GameObject* chooserObject = scene.CreateUIObject("ChooseLangPopup");
            chooser = chooserObject->AddComponent<ChooseLangPopup>();
            // The content is a child of the chooser's object, so hiding it leaves the
            // ChooseLangPopup component itself active.
            engine::GameObject* content = engine::GameObject::CreateUI("Content", chooserObject->transform());
            chooser->Content = content;
            // Drops pointers left by an earlier load of this scene, whose items would be gone.
            items.clear();
            for (ZavikLanguage language : kAllLanguages) {
                engine::GameObject* itemObject = engine::GameObject::CreateUI("Item", content->transform());
                auto* item = itemObject->AddComponent<ChooseLangItem>();
                item->ChooseLangPopup = chooser;
                item->Lang = language;
                item->ActiveState = engine::GameObject::CreateUI("Active", itemObject->transform());
                item->InactiveState = engine::GameObject::CreateUI("Inactive", itemObject->transform());
                item->DisabledState = engine::GameObject::CreateUI("Disabled", itemObject->transform());
                // Hindi alone is marked disabled, to give the first test one entry with the
                // disabled look.
                item->IsDisabled = language == ZavikLanguage::Hindi;
                chooser->Items.emplace_back(item);
                items.push_back(item);
            }
            // Hidden from the start, so content that is visible later was shown by the code under
            // test.
            content->SetActive(false);
            starter = scene.CreateGameObject("AuthStarter")->AddComponent<AuthStarter>();
            starter->ChooseLangPopup = chooser;
        });
        engine::SceneManager::RegisterScene("main", 2, [](engine::Scene& scene) { scene.CreateGameObject("Menu"); });
        // Loads "start" only after all three scenes are registered, since the road goes on to the
        // other two.
        engine::SceneManager::LoadScene(0);
    }

    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

    // Returns null for a language without an item, which includes every language before "startup"
    // has loaded. Callers use the result unchecked.
    ChooseLangItem* ItemOf(ZavikLanguage language) const {
        for (ChooseLangItem* item : items)
            if (item->Lang == language) return item;
        return nullptr;
    }

    // A Ref, because one test keeps asking for the chooser on every frame, before its scene exists
    // and after it has been left. The raw pointers below are good only while "startup" is loaded.
    engine::Ref<ChooseLangPopup> chooser;
    AuthStarter* starter = nullptr;
    std::vector<ChooseLangItem*> items;
};

TEST_F(StartRoadTest, AFirstLaunchShowsTheChooserAndItsConfirmationLoadsMain) {
    engine::test::LogCapture log;
    StepFrames(2);
    ASSERT_EQ(ActiveScene(), "start");
    // With the two frames before it this makes about 0.93 s, still under the second; the next 0.2
    // s goes past it.
    StepSeconds(0.9f);
    EXPECT_EQ(ActiveScene(), "start") << "the start screen stays one second";
    StepSeconds(0.2f);
    ASSERT_EQ(ActiveScene(), "startup");
    StepFrames(2);

    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->Content->activeSelf());
    const ZavikLanguage current = Managers::Preferences()->CurrentLanguage();
    // Checks both directions: the current language's item is on and all the others are off.
    for (ChooseLangItem* item : items) EXPECT_EQ(item->IsOn(), item->Lang == current) << ToString(item->Lang);

    // A tap makes the language current at once and moves the mark.
    ItemOf(ZavikLanguage::German)->Click();
    EXPECT_EQ(Managers::Preferences()->CurrentLanguage(), ZavikLanguage::German);
    EXPECT_EQ(engine::Localization::Instance().CurrentLanguage(), "German");
    ChooseLangItem* german = ItemOf(ZavikLanguage::German);
    EXPECT_TRUE(german->IsOn());
    EXPECT_TRUE(german->ActiveState->activeSelf());
    EXPECT_FALSE(german->InactiveState->activeSelf());
    // current still holds the language from before the tap, so this check needs a starting
    // language other than German.
    EXPECT_FALSE(ItemOf(current)->IsOn());

    // A disabled entry shows only its disabled look, and a tap on it still chooses it.
    ChooseLangItem* hindi = ItemOf(ZavikLanguage::Hindi);
    EXPECT_TRUE(hindi->DisabledState->activeSelf());
    EXPECT_FALSE(hindi->ActiveState->activeSelf());
    hindi->Click();
    EXPECT_EQ(Managers::Preferences()->CurrentLanguage(), ZavikLanguage::Hindi);
    // Hindi is the current language now, yet its active look stays hidden: being disabled decides
    // the look before being chosen does.
    EXPECT_FALSE(hindi->ActiveState->activeSelf());

    EXPECT_EQ(ActiveScene(), "startup");
    // Called directly in place of the confirmation. The new scene is looked for one frame later.
    starter->LoadSceneMain();
    StepFrames(1);
    EXPECT_EQ(ActiveScene(), "main");
    EXPECT_TRUE(log.Contains("AuthStarter. LoadSceneMain"));
}

TEST_F(StartRoadTest, AStoredSessionGoesOnToMainWithoutTheChooser) {
    StepFrames(2);
    // Stored while the start screen is still up, so that the session is already there when the
    // start-up scene looks for it.
    Managers::Preferences()->SetSession(DSession(R"({"user_id":"12","jwt":"token-12"})"));
    ASSERT_TRUE(Managers::Preferences()->HasSession());

    std::vector<std::pair<std::string, std::int64_t>> loads;
    bool chooserShown = false;
    // Subscribed after "start" has loaded, so exactly two loads are expected. The frame number is
    // kept with each name to measure the gap between them.
    auto loaded = engine::SceneManager::sceneLoaded.Subscribe(
        [&](engine::Scene& scene) { loads.emplace_back(scene.name(), engine::Engine::Instance().FrameCount()); });
    // 72 frames are about 1.2 s. Stepping one at a time catches a chooser that is visible for a
    // single frame, which a check at the end would miss.
    for (int frame = 0; frame < 72; ++frame) {
        StepFrames(1);
        // Get gives null while no chooser exists, and chooserShown keeps its value once it is
        // true.
        if (ChooseLangPopup* shown = chooser.Get()) chooserShown = chooserShown || shown->Content->activeSelf();
    }
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].first, "startup");
    EXPECT_EQ(loads[1].first, "main");
    EXPECT_LE(loads[1].second - loads[0].second, 1) << "main follows on the start-up scene's first frame";
    EXPECT_FALSE(chooserShown);
}

TEST_F(StartRoadTest, TheChooserHidesItsContent) {
    StepSeconds(1.2f);
    ASSERT_EQ(ActiveScene(), "startup");
    StepFrames(1);
    chooser->Hide();
    EXPECT_FALSE(chooser->Content->activeSelf());
}

}  // namespace
}  // namespace zavik
