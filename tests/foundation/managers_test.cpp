/*
 * Tests how the service holder comes to life, what it starts and when, and how it ends. The first
 * access to a service creates the holder, which reads the settings and then starts its services in
 * a fixed order. Some of them finish their set-up frames or fractions of a second later, so the
 * tests step the engine's clock by hand. Other cases cover missing settings, a holder already
 * placed in the scene, a destroyed holder, and a start scene that hands over to the next one.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "account/AuthController.h"
#include "account/SyncKeychain.h"
#include "economy/AdsMediationManager.h"
#include "economy/CurrencyManager.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/storage/Resources.h"
#include "foundation/records/GameSettings.h"
#include "foundation/scenes/StartScreen.h"
#include "foundation/services/AnalyticsService.h"
#include "foundation/services/LoggerService.h"
#include "foundation/services/Managers.h"
#include "social/PushService.h"
#include "support/EngineFixture.h"

namespace zavik {
namespace {

using engine::test::LogCapture;

// The comparison is exact, so a service that is added, dropped or moved in the start sequence
// needs the same change here.
const std::vector<std::string> kStartOrder = {"GamePreferences",     "ServicesInitiator",  "CrashReportingInitiator",
                                              "GameQuality",         "HttpController",     "AuthController",
                                              "WebSocketController", "LoggerService",      "ProductsStorage",
                                              "PushService",         "AnalyticsService",   "SocialApiManager",
                                              "JScenesManager",      "AppTrackingService", "ClientSettingsService",
                                              "SyncKeychain",        "CurrencyManager",    "DlcManager",
                                              "AudioService",        "AdsMediationManager"};

class ManagersTest : public test::EngineFixture {};

// The log is captured before the first accessor, because that single call both creates the holder
// and runs the whole start sequence.
TEST_F(ManagersTest, FirstAccessStartsEveryServiceOnceInOrder) {
    LogCapture log;
    ASSERT_NE(Managers::Auth(), nullptr);
    EXPECT_EQ(Managers::InitOrder(), kStartOrder);

    std::vector<std::string> lines = log.Texts();
    auto first = std::find(lines.begin(), lines.end(), "GameServices Initialize");
    ASSERT_NE(first, lines.end());
    // Finding the line proves that the start ran; the count proves that it ran once.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "GameServices Initialize"), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[Singleton] An instance of Managers"));

    // Later accessors start nothing more, and every slot holds its service.
    Managers::Init();
    // The explicit Init() above must be harmless after the automatic start: a second run would
    // lengthen the list of 20 names.
    EXPECT_EQ(Managers::InitOrder().size(), kStartOrder.size());
    EXPECT_NE(Managers::Preferences(), nullptr);
    EXPECT_NE(Managers::ServicesInitiator(), nullptr);
    EXPECT_NE(Managers::Quality(), nullptr);
    EXPECT_NE(Managers::Http(), nullptr);
    EXPECT_NE(Managers::WS(), nullptr);
    // ImagePicker, Input and InApp have slots to check here although kStartOrder has no entries
    // with those names.
    EXPECT_NE(Managers::ImagePicker(), nullptr);
    EXPECT_NE(Managers::CrashReporting(), nullptr);
    EXPECT_NE(Managers::Audio(), nullptr);
    EXPECT_NE(Managers::Input(), nullptr);
    EXPECT_NE(Managers::Logger(), nullptr);
    EXPECT_NE(Managers::Products(), nullptr);
    EXPECT_NE(Managers::Ads(), nullptr);
    EXPECT_NE(Managers::Push(), nullptr);
    EXPECT_NE(Managers::Analytics(), nullptr);
    EXPECT_NE(Managers::SocialApi(), nullptr);
    EXPECT_NE(Managers::Scenes(), nullptr);
    EXPECT_NE(Managers::AppTracking(), nullptr);
    EXPECT_NE(Managers::ClientSettings(), nullptr);
    EXPECT_NE(Managers::SyncKeychain(), nullptr);
    EXPECT_NE(Managers::Currency(), nullptr);
    EXPECT_NE(Managers::DLC(), nullptr);
    EXPECT_NE(Managers::InApp(), nullptr);
    // Two accessors lead to the same object here, so this slot must not be given a service of its
    // own.
    EXPECT_EQ(Managers::MessagingInitiator(), Managers::CrashReporting());
    EXPECT_EQ(Managers::GameServicesIOS(), nullptr);
    // Fatal on failure, because the next line reads through the pointer.
    ASSERT_NE(Managers::Settings(), nullptr);
    EXPECT_EQ(Managers::Settings()->StagingHost, "http://127.0.0.1:4000/");

    // All services live on the one holder object, which survives scene loads.
    engine::GameObject* holder = Managers::Instance()->gameObject();
    EXPECT_EQ(holder->Name(), "(singleton) Managers");
    EXPECT_EQ(Managers::Auth()->gameObject(), holder);
    EXPECT_TRUE(holder->scene()->IsPersistent());
}

TEST_F(ManagersTest, MissingSettingsStartNoService) {
    std::filesystem::path empty = TempDir() / "no-assets";
    std::filesystem::create_directories(empty);
    // The root has to change before the first accessor, since the settings are read when the
    // holder starts.
    engine::Resources::SetRoot(empty);

    LogCapture log;
    EXPECT_NE(Managers::Auth(), nullptr);  // attached, never started
    EXPECT_TRUE(log.Contains("Error getting GameSettings in InitAPI: "));
    EXPECT_TRUE(Managers::InitOrder().empty());
    EXPECT_EQ(Managers::Settings(), nullptr);
    // One second is well beyond the tenth of a second after which the timed test expects this
    // subscription, so its absence means it was never scheduled and is not just late.
    StepSeconds(1.0f);
    EXPECT_FALSE(Managers::SyncKeychain()->IsSubscribed());
}

// A holder placed by hand is adopted instead of a second one being made. After Init() it must meet
// the same conditions as a created holder: it persists across scenes and carries the services on
// its own object.
TEST_F(ManagersTest, HolderAlreadyInTheSceneIsUsed) {
    engine::GameObject* object = engine::GameObject::Create("Holder");
    Managers* placed = object->AddComponent<Managers>();
    LogCapture log;
    EXPECT_EQ(Managers::Instance(), placed);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[Singleton] Using instance already created: Holder"));
    Managers::Init();
    EXPECT_TRUE(object->scene()->IsPersistent());
    EXPECT_EQ(Managers::Auth()->gameObject(), object);
}

TEST_F(ManagersTest, NoHolderIsMadeAfterItWasDestroyed) {
    Managers::Init();
    engine::GameObject::Destroy(Managers::Instance()->gameObject());
    // A frame passes so that the destruction is complete before the holder is asked for again.
    StepFrames(1);
    LogCapture log;
    EXPECT_EQ(Managers::Instance(), nullptr);
    EXPECT_EQ(Managers::Auth(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "[Singleton] Instance 'Managers' already destroyed on "
                             "application quit. Won't create again - returning null."));
    // The null results alone would not show that no new holder was created along the way, so the
    // scenes are searched as well.
    EXPECT_TRUE(engine::SceneManager::FindObjectsOfType<Managers>(true).empty());
}

// The order of the steps matters, as each wait adds to the one before. After two frames push and
// analytics are ready, but adverts are still inside their three-frame wait. A further 0.1 s brings
// adverts and the keychain subscription, and the currency subscription has to follow within the
// next 0.4 s, not earlier.
TEST_F(ManagersTest, TimedStartStepsFollowTheirDelays) {
    Managers::Init();
    StepFrames(1);  // the engine's online services and crash reporting answer on the next frame
    StepFrames(1);
    EXPECT_TRUE(Managers::Push()->IsStarted());
    EXPECT_TRUE(Managers::Push()->HandlersRegistered());
    EXPECT_FALSE(Managers::Analytics()->IsWaitingForServices());
    EXPECT_FALSE(Managers::Ads()->IsSetUp()) << "the advert set-up first waits three frames";

    EXPECT_FALSE(Managers::SyncKeychain()->IsSubscribed());
    StepSeconds(0.1f);
    EXPECT_TRUE(Managers::Ads()->IsSetUp());
    EXPECT_TRUE(Managers::SyncKeychain()->IsSubscribed());
    EXPECT_FALSE(Managers::Currency()->IsSubscribed());
    StepSeconds(0.4f);
    EXPECT_TRUE(Managers::Currency()->IsSubscribed());
}

TEST_F(ManagersTest, StartScreenLoadsTheNextSceneOneSecondAfterItsFirstFrame) {
    engine::SceneManager::RegisterScene(
        "start", 0, [](engine::Scene& scene) { scene.CreateGameObject("StartScreen")->AddComponent<StartScreen>(); });
    engine::SceneManager::RegisterScene("next", 1, [](engine::Scene&) {});
    // A negative time stands for "not loaded yet", which the checks below rely on.
    double loadedAt = -1;
    engine::Connection c = engine::SceneManager::sceneLoaded.Subscribe([&](engine::Scene& scene) {
        // Loading the start scene can raise this event too, so the build index picks out the scene
        // of interest.
        if (scene.buildIndex() == 1) loadedAt = engine::Time().timeAsDouble();
    });
    engine::SceneManager::LoadScene(0);
    StepFrames(1);  // the start scene is built
    StepFrames(1);  // its first frame: the holder starts
    // The delay is measured from here and not from LoadScene(0), because the start screen begins
    // counting in its first frame.
    const double firstFrame = engine::Time().timeAsDouble();
    EXPECT_EQ(Managers::InitOrder(), kStartOrder);
    // The two steps bracket the deadline: nothing may have loaded after 0.95 s, and the scene must
    // be there after 1.05 s.
    StepSeconds(0.95f);
    EXPECT_LT(loadedAt, 0);
    StepSeconds(0.1f);
    ASSERT_GE(loadedAt, 0);
    // The load can happen only on a frame, so it may miss the exact second by up to one frame at
    // 60 frames per second; the small extra term absorbs rounding.
    EXPECT_NEAR(loadedAt - firstFrame, 1.0, 1.0 / 60 + 1e-6);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_NE(Managers::Instance(), nullptr);  // the holder survived the load
}

}  // namespace
}  // namespace zavik
