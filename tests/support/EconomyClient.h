// One run of the client's economy screens against a zavik-server: a fresh engine and service
// holder pointed at the server, a scene holding the currency bar, a row of menu buttons with the
// advert bonus, the store's refill and advert entries, the economy's popups, the top banner and the
// own-profile refresh, drawn in a headless window; the advert service is the scriptable fake or
// the device's own. Helpers sign a user up, call the server's debug paths, tap controls and take
// screenshots.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "account/AuthController.h"
#include "backend/HttpController.h"
#include "economy/ActiveNotificator.h"
#include "economy/AdsMediationManager.h"
#include "economy/AdsRewardObtained.h"
#include "economy/CurrencyBar2.h"
#include "economy/CurrencyRegenItem.h"
#include "economy/CurrencyRegenPopup.h"
#include "economy/EconomyScreens.h"
#include "economy/NotEnoughCurrencySimple.h"
#include "economy/RewardAdsItem.h"
#include "economy/RewardedAdsBonus.h"
#include "economy/TopBannerController.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/device/FakeAdvertService.h"
#include "engine/image/Texture.h"
#include "engine/render/Camera.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/DataDirs.h"
#include "engine/storage/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GameWindow.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/pictures/ImagesLoader.h"
#include "foundation/popups/PopupController.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/screen/ApplySafeArea.h"
#include "foundation/screen/CameraScaler.h"
#include "foundation/services/LoggerService.h"
#include "foundation/services/Managers.h"
#include "menu/MenuAnimations.h"
#include "social/ProfileController.h"
#include "support/ServerProcess.h"

namespace zavik::test {

namespace fs = std::filesystem;

// Runs the economy screens in a headless window against a server and gives tests handles to drive
// them. The EconomyClient constructor resets the shared services, points them at the data
// directory and the server, and loads a scene whose Build step fills EconomyScene with pointers to
// the parts. Tests then sign up, send requests and tap controls; answers arrive while frames run,
// so the helpers that need one wait through Until. EconomyE2E supplies folders and server
// arguments, and ExpectDrawn checks the screenshots.
struct EconomyScene {
    CurrencyBar2* Bar = nullptr;
    EconomyPopups Popups;
    PopupController* Controller = nullptr;
    engine::GameObject* BonusButton = nullptr;
    CurrencyRegenItem* CoinsRegen = nullptr;
    RewardAdsItem* CoinsAds = nullptr;
    RewardAdsItem* ChipsAds = nullptr;
    TopBannerController* Banner = nullptr;
    ProfileController* Profile = nullptr;
};

// Use one client at a time: the engine, the managers and the advert service are shared by the
// whole process, so constructing a second one resets the state the first still uses.
class EconomyClient {
public:
    EconomyClient(const fs::path& dataDir, const std::string& backend, std::shared_ptr<engine::AdvertService> adverts,
                  ZavikLanguage language = ZavikLanguage::English, int height = 1334) {
        engine::CredentialStore::SetAutoChoice(engine::CredentialStore::Backend::File);
        // These singletons outlive a client, so what an earlier run left in them has to go before
        // this run sets its own directory, adverts and backend.
        engine::Engine::Instance().Reset();
        engine::TweenManager::Instance().Reset();
        engine::MainThreadDispatcher::Clear();
        Managers::ResetForTests();
        LoggerService::ResetForTests();
        MenuAnimations::ResetForTests();
        PopupController::ResetForTests();
        ImagesLoader::ResetForTests();
        CameraScaler::ResetForTests();
        engine::Input::Reset();
        engine::EventSystem::Current().Reset();
        engine::DataDirs::SetDataDirOverride(dataDir);
        engine::Resources::SetRoot(fs::path(ZAVIK_SOURCE_DIR) / "assets");
        engine::AdvertService::SetCurrent(std::move(adverts));
        Managers::SetBackendOverride(backend);
        // Init follows the data directory, advert and backend settings so that the managers start
        // with them in place. The language has to wait until afterwards, because it is set through
        // the preferences that the managers hand out.
        Managers::Init();
        Managers::Preferences()->SetCurrentLanguage(language);
        // The builder captures this client and writes into its scene member, so it must not run
        // once the client is gone. Until it has run, the pointers in scene are null.
        engine::SceneManager::RegisterScene("economy", 0, [this](engine::Scene& scene) { Build(scene); });
        engine::SceneManager::LoadScene("economy");
        engine::WindowOptions options;
        options.headless = true;
        options.quitAfterScreenshot = false;
        options.screenshotFrame = -1;
        options.height = height;
        _window = engine::GameWindow::Open(options);
    }

    ~EconomyClient() {
        // The window goes first, while the engine and the managers behind its screens are still
        // set up. The advert service and the credential choice are process-wide too, so they are
        // put back for the next test.
        _window.reset();
        engine::Engine::Instance().Reset();
        engine::TweenManager::Instance().Reset();
        Managers::ResetForTests();
        engine::AdvertService::SetCurrent(nullptr);
        engine::CredentialStore::SetAutoChoice(engine::CredentialStore::Backend::Auto);
    }

    // Check this before anything else: the helpers that run frames or save screenshots use the
    // window without testing it for null.
    bool Ok() const { return _window != nullptr; }
    double Now() const { return engine::Time().timeAsDouble(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) _window->RunFrame();
    }
    // Runs frames until the engine's clock has moved on, without sleeping in between. The last
    // frame may carry the clock a little past the end, and zero seconds run no frame at all.
    void Seconds(double seconds) {
        const double end = Now() + seconds;
        while (Now() < end) _window->RunFrame();
    }
    // Frames until `done` holds; network answers come on worker threads, so each frame also
    // gives them a moment of real time. False after `maxSeconds` of game time.
    bool Until(const std::function<bool()>& done, double maxSeconds = 30) {
        const double end = Now() + maxSeconds;
        // The condition is tested before the time limit, so one that already holds returns true
        // without running a frame, and one that the last frame fulfilled still counts.
        while (!done()) {
            if (Now() > end) return false;
            _window->RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Signs up a fresh e-mail account through the sign-in controller.
    bool SignUp(const std::string& name) {
        AuthParams params;
        params.Type = AuthType::ep;
        params.UserName = name;
        params.Email = name + "@example.org";
        params.Password = "pass-word-1";
        params.Country = "DE";
        Managers::Auth()->SignUp(params);
        // Being authorized is not enough here: the wait also needs the user's rating in the
        // preferences. No error is read, so a refused sign-up shows only as false after the 30
        // seconds.
        return Until([] { return Managers::Auth()->IsAuthorized() && Managers::Preferences()->HasUserRating(); });
    }

    // Signs in to an account SignUp made.
    bool SignIn(const std::string& name) {
        AuthParams params;
        params.Type = AuthType::ep;
        params.Email = name + "@example.org";
        params.Password = "pass-word-1";
        Managers::Auth()->SignIn(params);
        return Until([] { return Managers::Auth()->IsAuthorized() && Managers::Preferences()->HasUserRating(); });
    }

    // A POST to one of the server's debug paths with form fields; whether it was accepted.
    bool Debug(const std::string& path, HttpController::FormFields fields) {
        // Empty means no answer yet, while false means a refused request. The result is read only
        // after Until has seen a value, so a timeout returns false as well.
        std::optional<bool> ok;
        HttpController* http = Managers::Http();
        http->SendPostRequest(
            http->Host() + path, [&](const HttpResponseResult& r) { ok = r.Success; }, true, std::nullopt,
            std::move(fields));
        return Until([&] { return ok.has_value(); }) && *ok;
    }

    // The server's balance of a currency ("coins", "chips", "gems").
    int ServerBalance(const std::string& currency) {
        std::optional<int> amount;
        HttpController* http = Managers::Http();
        // A failed request also sets the amount, to -1, so the wait below ends at once instead of
        // running out.
        auto done = [&](const HttpResponseResult& r, const CurrencyDTO& dto) { amount = r.Success ? dto.Amount : -1; };
        // A name other than these three sends nothing: the wait then takes its full 30 seconds of
        // game time and the result is -1.
        if (currency == "coins") http->GetCoins(done);
        if (currency == "chips") http->GetChips(done);
        if (currency == "gems") http->GetGems(done);
        Until([&] { return amount.has_value(); });
        return amount.value_or(-1);
    }

    // Looks only at Selectable objects that are active in the hierarchy, so plain texts, images
    // and hidden controls give null. If several share the name, the first one the engine lists is
    // returned.
    static engine::GameObject* Find(const std::string& name) {
        for (engine::Selectable* s : engine::SceneManager::FindObjectsOfType<engine::Selectable>())
            if (s->gameObject()->Name() == name && s->gameObject()->activeInHierarchy()) return s->gameObject();
        return nullptr;
    }
    // Taps the centre of the named control; false when it is not shown.
    bool Tap(const std::string& name) {
        engine::GameObject* object = Find(name);
        if (object == nullptr) return false;
        auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
        engine::Vec3 corners[4];
        rect->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 200) and
        // (300, 260) give (200, 230). The tap goes to that position and not to the object itself,
        // so true means that it was sent, not that the control reacted.
        engine::EventSystem::Current().Tap(
            engine::Vec2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f));
        Frames(1);
        return true;
    }

    // Loads the picture back from the saved file, so a check on the result covers the saving too.
    // The folder should exist beforehand, as EconomyE2E arranges for shots.
    std::shared_ptr<engine::Texture> Shot(const fs::path& path) {
        _window->SaveScreenshot(path.string());
        return engine::Texture::LoadFile(path.string());
    }

    // The objects behind these pointers belong to the engine's scene, so don't keep them beyond
    // the life of the client.
    EconomyScene scene;

private:
    // Later parts take pointers to earlier ones, which fixes the order: the notificator before the
    // banner, the currency bar and the popup controller before the popups, and the popups before
    // the bonus button and the profile controller's link.
    void Build(engine::Scene& s) {
        engine::GameObject* cameraObject = s.CreateGameObject("Main Camera");
        cameraObject->AddComponent<engine::Camera>();
        cameraObject->AddComponent<CameraScaler>();

        engine::GameObject* root = s.CreateUIObject("Canvas");
        root->AddComponent<engine::Canvas>();
        auto* background = root->AddComponent<engine::Image>();
        background->SetColor(engine::Color(0.05f, 0.09f, 0.07f, 1));
        engine::GameObject* safe = engine::GameObject::CreateUI("SafeArea", root->transform());
        auto* safeRect = dynamic_cast<engine::RectTransform*>(safe->transform());
        // Anchors on opposite corners of the parent and a size delta of zero make the rectangle
        // fill its parent, so the layout follows whatever window height the test asked for.
        safeRect->SetAnchors({0, 0}, {1, 1});
        safeRect->SetSizeDelta({0, 0});
        auto* safeArea = safe->AddComponent<ApplySafeArea>();
        safeArea->Canvas = dynamic_cast<engine::RectTransform*>(root->transform());
        safeArea->SubToScaler = true;
        engine::GameObject* content = engine::GameObject::CreateUI("GamePlay", safe->transform());
        auto* contentRect = dynamic_cast<engine::RectTransform*>(content->transform());
        contentRect->SetAnchors({0, 0}, {1, 1});
        contentRect->SetSizeDelta({0, 0});
        auto* notificator = content->AddComponent<ActiveNotificator>();

        scene.Bar = EconomyScreens::BuildCurrencyBar(content->transform());
        engine::GameObject* row = engine::GameObject::CreateUI("MenuButtons", content->transform());
        auto* rowRect = dynamic_cast<engine::RectTransform*>(row->transform());
        rowRect->SetAnchoredPosition({0, 420});
        rowRect->SetSizeDelta({600, 160});
        row->AddComponent<engine::HorizontalLayoutGroup>();
        scene.CoinsRegen = EconomyScreens::BuildRegenItem(content->transform(), VirtualCurrency::coins, 120);
        scene.CoinsAds = EconomyScreens::BuildRewardAdsItem(content->transform(), VirtualCurrency::coins, -60);
        scene.ChipsAds = EconomyScreens::BuildRewardAdsItem(content->transform(), VirtualCurrency::chips, -240);

        engine::GameObject* layer = s.CreateUIObject("PopupCanvas");
        // The sorting orders stack the canvases: popups at 100 and the banner at 200, so a banner
        // stays visible over an open popup.
        layer->AddComponent<engine::Canvas>()->sortingOrder = 100;
        scene.Controller = layer->AddComponent<PopupController>();
        scene.Popups = EconomyScreens::BuildPopups(layer->transform(), scene.Controller, scene.Bar);
        scene.BonusButton = EconomyScreens::BuildBonusButton(row->transform(), scene.Popups.Bonus);

        engine::GameObject* bannerCanvas = s.CreateUIObject("BannerCanvas");
        bannerCanvas->AddComponent<engine::Canvas>()->sortingOrder = 200;
        scene.Banner = EconomyScreens::BuildTopBanner(bannerCanvas->transform(), notificator);

        scene.Profile = s.CreateGameObject("ProfileController")->AddComponent<ProfileController>();
        scene.Profile->CurrencyRegenPopup = scene.Popups.Regen;
    }

    std::unique_ptr<engine::GameWindow> _window;
};

// A coarse look check: a drawn screen of the window's width with enough colours.
inline void ExpectDrawn(const std::shared_ptr<engine::Texture>& picture, const char* look) {
    // A failed ASSERT leaves only this helper, not the calling test, but it keeps the lines below
    // from using a null picture.
    ASSERT_NE(picture, nullptr) << look;
    // The client sets only the window's height, so the same width is expected for every height a
    // test chooses.
    EXPECT_EQ(picture->width(), 750) << look;
    std::set<uint32_t> colours;
    // Sampling every ninth pixel in both directions is enough for a coarse check: 750 x 1334 gives
    // 84 columns and 149 rows, or 12,516 samples.
    for (int y = 0; y < picture->height(); y += 9)
        for (int x = 0; x < picture->width(); x += 9) colours.insert(picture->GetPixel32(x, y));
    // At least 13 different colours rule out a blank or evenly filled screen, but say nothing
    // about what was drawn.
    EXPECT_GT(colours.size(), 12u) << look;
}

// A temporary folder per test, and where screenshots go (ZAVIK_SHOTS_DIR keeps them).
class EconomyE2E : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test programs that run at the same time apart, and the test name
        // separates the tests within one of them.
        dir = fs::temp_directory_path() / ("zavik-e2e-" + std::to_string(::getpid()) + "-" + info->name());
        // Process ids get reused, so a folder of this name may remain from a run that ended before
        // TearDown.
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        const char* keep = std::getenv("ZAVIK_SHOTS_DIR");
        shots = keep ? fs::path(keep) : dir / "shots";
        fs::create_directories(shots);
    }
    void TearDown() override {
        // With an error code the removal reports failure without throwing, so a leftover file
        // can't fail a test that has already finished.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    static std::vector<std::string> ServerArgs(std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"--debug", "--settings",
                                         std::string(ZAVIK_SOURCE_DIR) + "/assets/Zavik/Settings.json"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    fs::path dir;
    fs::path shots;
};

}  // namespace zavik::test
