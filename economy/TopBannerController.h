// Decides whether the advert banner shows at the top of the screen. The server's rules (banner
// enabled, a paying user, enough games) must pass and the provider must have a banner loaded; then
// the screen keeps room for it, and it is visible while the game content is shown, no blackout
// object is shown and no popup is open. A refusal, or a screen that cannot spare the room,
// removes the banner for the rest of the run; a failed rules request is asked again every 5 s.
#pragma once

#include <vector>

#include "backend/records/HttpResponseResult.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace zavik {

class ActiveNotificator;

class TopBannerController : public engine::Behaviour {
public:
    static const char* ClassName() { return "TopBannerController"; }
    static constexpr float kRulesDelay = 1.0f;
    static constexpr float kRetryDelay = 5.0f;

    engine::Ref<engine::GameObject> DummyBanner;
    static inline bool quitting = false;
    engine::Ref<ActiveNotificator> GamePlayContent;
    std::vector<engine::Ref<ActiveNotificator>> BlackoutObjects;

    void PassedAuthorization(const HttpResponseResult& result);
    void CheckConditions();
    void BannerAvailabilityChanged(bool available);
    void SafeAreaAddPlaceForBanner();
    void SafeAreaRemovePlaceForBanner();
    void SubscribeToObjectsState();
    void UnSubscribeToObjectsState();
    void CheckObjectsStateForBanner();
    void GameContentStateChanged(bool active);
    void BlackoutObjectStateChanged(bool active);
    void PopupsStateChanged(int count);
    void ShowBanner();
    void HideBanner();

    bool BannerConditions() const { return _bannerConditions; }
    bool BannerAvailable() const { return _bannerAvailable; }
    bool FixApplyed() const { return _fixApplyed; }
    bool BannerShowed() const { return _bannerShowed; }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

private:
    bool _bannerConditions = false;
    bool _bannerAvailable = false;
    bool _fixApplyed = false;
    bool _bannerShowed = false;
    bool _subscribed = false;
    engine::Connection _passedAuthorization;
    engine::Connection _popups;
    engine::Connection _gameContent;
    std::vector<engine::Connection> _blackouts;
};

}  // namespace zavik
