// A scene holding the economy's screens as the menu holds them: the currency bar across the top,
// a row of menu buttons with the advert bonus button, the economy's popups under their own
// controller, and the scriptable advert service in place of the device's.
#pragma once

#include <memory>

#include "EconomyFixture.h"
#include "economy/AdsMediationManager.h"
#include "economy/AdsRewardObtained.h"
#include "economy/CurrencyBar2.h"
#include "economy/CurrencyRegenPopup.h"
#include "economy/EconomyScreens.h"
#include "economy/NotEnoughCurrencySimple.h"
#include "economy/RewardedAdsBonus.h"
#include "engine/core/GameObject.h"
#include "engine/device/FakeAdvertService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopupController.h"
#include "foundation/uikit/UiKit.h"

namespace zavik::test {

class EconomySceneFixture : public EconomyFixture {
protected:
    void SetUp() override {
        adverts = std::make_shared<engine::FakeAdvertService>();
        engine::AdvertService::SetCurrent(adverts);
        EconomyFixture::SetUp();
        canvas = engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<engine::Canvas>();
        bar = EconomyScreens::BuildCurrencyBar(canvas->transform());
        engine::GameObject* row = engine::GameObject::CreateUI("MenuButtons", canvas->transform());
        row->AddComponent<engine::HorizontalLayoutGroup>();
        engine::GameObject* layerCanvas = engine::GameObject::CreateUI("PopupCanvas");
        layerCanvas->AddComponent<engine::Canvas>()->sortingOrder = 100;
        popups = layerCanvas->AddComponent<PopupController>();
        built = EconomyScreens::BuildPopups(layerCanvas->transform(), popups, bar);
        bonusButton = EconomyScreens::BuildBonusButton(row->transform(), built.Bonus);
        StepFrames(2);
    }

    void TearDown() override {
        EconomyFixture::TearDown();
        engine::AdvertService::SetCurrent(nullptr);
    }

    // Lets the advert manager finish its start-up and the service initialise (6 s after set-up),
    // with a video available or not.
    void AdvertsReady(bool available) {
        StepSeconds(7);
        adverts->SetAvailable(available);
        StepFrames(1);
    }

    static std::pair<int, std::string> AdsReward(int counter, int coins = 100, int chips = 200, int coinsDiff = 0,
                                                 int chipsDiff = 0, const std::string& last = "2026-12-27T10:00:00") {
        return {200, "{\"data\":{\"coins\":" + std::to_string(coins) + ",\"chips\":" + std::to_string(chips) +
                         ",\"coins_diff\":" + std::to_string(coinsDiff) +
                         ",\"chips_diff\":" + std::to_string(chipsDiff) +
                         ",\"ads_reward_value_coins\":50,\"ads_reward_value_chips\":500,\"ads_reward_recharge\":6,"
                         "\"ads_reward_last\":\"" +
                         last + "\",\"ads_reward_counter\":" + std::to_string(counter) + "}}"};
    }

    std::shared_ptr<engine::FakeAdvertService> adverts;
    engine::GameObject* canvas = nullptr;
    CurrencyBar2* bar = nullptr;
    PopupController* popups = nullptr;
    EconomyPopups built;
    engine::GameObject* bonusButton = nullptr;
};

}  // namespace zavik::test
