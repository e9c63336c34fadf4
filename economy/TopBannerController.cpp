/*
 * Combines two independent answers, the server's rules in _bannerConditions and the provider's
 * state in _bannerAvailable, and acts when both are true. Whichever comes last makes room on the
 * screen through SafeAreaAddPlaceForBanner, which then checks the game content, blackout objects
 * and popups. After that, their change events alone show or hide the banner. _fixApplyed,
 * _bannerShowed and _subscribed remember what has been done, so repeated calls do not reach the
 * camera or the provider again.
 */
#include "economy/TopBannerController.h"

#include "account/AuthController.h"
#include "backend/HttpController.h"
#include "economy/ActiveNotificator.h"
#include "economy/AdsMediationManager.h"
#include "economy/records/AdsInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/popups/PopupController.h"
#include "foundation/screen/CameraScaler.h"
#include "foundation/services/Managers.h"

namespace zavik {

void TopBannerController::Awake() {
    RegisterInvoke("CheckConditions", [this] { CheckConditions(); });
}

void TopBannerController::Start() {
    if (AuthController* auth = Managers::Auth())
        _passedAuthorization =
            auth->SubscribePassedAuthorization([this](const HttpResponseResult& r) { PassedAuthorization(r); });
    if (AdsMediationManager* ads = Managers::Ads()) {
        engine::Ref<TopBannerController> self(this);
        // The callback reports later changes only, so the current state is read right after it is
        // registered; a banner loaded earlier would otherwise go unnoticed.
        ads->SetBannerAvailabilityChangedCallback([self](bool available) {
            if (self) self->BannerAvailabilityChanged(available);
        });
        _bannerAvailable = ads->IsBannerAvailable();
    }
}

void TopBannerController::OnDisable() {
    // Drops a pending rules check or retry, which would otherwise run on a disabled component.
    // This comes before the quitting test so that it also happens on the way out.
    CancelInvoke();
    if (Managers::IsQuitting()) return;
    _passedAuthorization.Disconnect();
    UnSubscribeToObjectsState();
}

void TopBannerController::OnApplicationQuit() {
    quitting = true;
}

void TopBannerController::PassedAuthorization(const HttpResponseResult&) {
    // A sign-in starts the rules check after a one-second delay.
    Invoke("CheckConditions", kRulesDelay);
}

void TopBannerController::CheckConditions() {
    if (Managers::IsQuitting()) return;
    // On a screen without space for the banner the server is not asked at all.
    if (!CameraScaler::IsTopBannerAllowed()) {
        _bannerConditions = false;
        if (AdsMediationManager* ads = Managers::Ads()) ads->DisableBanner();
        return;
    }
    HttpController* http = Managers::Http();
    if (!http) return;
    engine::Ref<TopBannerController> self(this);
    http->GetAdsInfo([self](const HttpResponseResult& result, const std::optional<AdsInfo>& info) {
        TopBannerController* controller = self.Get();
        // Tested again because the controller may have gone, or the program begun to quit, while
        // the request was under way.
        if (!controller || Managers::IsQuitting()) return;
        if (!result.Success || !info) {
            controller->_bannerConditions = false;
            // Invoke is used only while the component is enabled, so a reply that arrives after
            // OnDisable does not start the retries again.
            if (controller->isActiveAndEnabled()) controller->Invoke("CheckConditions", kRetryDelay);
            engine::Log::Info("TopBannerController CheckConditions Connection Error");
            return;
        }
        // The minimum itself is enough: with a minimum of 10, a user with 10 games passes and one
        // with 9 does not.
        if (info->BannerEnabled && info->UserHasPayments && info->UsersGamesCount >= info->BannerMinGamesCount) {
            // Must be set before the next call, which reads it and would otherwise take the room
            // away. If no banner is loaded yet, no room is made now and BannerAvailabilityChanged
            // does it later.
            controller->_bannerConditions = true;
            controller->SafeAreaAddPlaceForBanner();
            controller->SubscribeToObjectsState();
            return;
        }
        engine::Log::Info("TopBannerController CheckConditions Failed");
        controller->_bannerConditions = false;
        if (AdsMediationManager* ads = Managers::Ads()) ads->DisableBanner();
        // Giving back the room also hides a visible banner, and does nothing if no room was made.
        controller->SafeAreaRemovePlaceForBanner();
    });
}

void TopBannerController::BannerAvailabilityChanged(bool available) {
    _bannerAvailable = available;
    if (!available) return;
    SafeAreaAddPlaceForBanner();
    SubscribeToObjectsState();
}

// Safe to call from either side: with one of the two answers missing it gives the room back, and
// with the room already made it returns early.
void TopBannerController::SafeAreaAddPlaceForBanner() {
    if (!_bannerConditions || !_bannerAvailable) {
        SafeAreaRemovePlaceForBanner();
        return;
    }
    if (_fixApplyed) return;
    _fixApplyed = true;
    CameraScaler::SetFixForBanner(true);
    // The events tell of changes only, so the present state of the screen is examined once here.
    CheckObjectsStateForBanner();
}

void TopBannerController::SafeAreaRemovePlaceForBanner() {
    if (!_fixApplyed) return;
    _fixApplyed = false;
    CameraScaler::SetFixForBanner(false);
    HideBanner();
}

// The flag matters because both the rules reply and each report of an available banner lead here;
// without it every object would be connected again.
void TopBannerController::SubscribeToObjectsState() {
    if (_subscribed) return;
    _subscribed = true;
    if (PopupController* popups = PopupController::Instance())
        _popups = popups->ShowCountChanged.Subscribe([this](int count) { PopupsStateChanged(count); });
    if (ActiveNotificator* content = GamePlayContent.Get())
        _gameContent = content->StateChanged.Subscribe([this](bool active) { GameContentStateChanged(active); });
    _blackouts.clear();
    for (const auto& blackout : BlackoutObjects)
        if (ActiveNotificator* object = blackout.Get())
            _blackouts.push_back(
                object->StateChanged.Subscribe([this](bool active) { BlackoutObjectStateChanged(active); }));
}

void TopBannerController::UnSubscribeToObjectsState() {
    if (!GamePlayContent || !PopupController::Instance()) return;
    // Lets a later SubscribeToObjectsState connect again.
    _subscribed = false;
    _popups.Disconnect();
    _gameContent.Disconnect();
    _blackouts.clear();
}

// One obstacle is enough to hide the banner at once, but the end of one proves nothing about the
// others, so the good news goes through the full check. The blackout and popup handlers follow the
// same rule.
void TopBannerController::GameContentStateChanged(bool active) {
    if (active)
        CheckObjectsStateForBanner();
    else
        HideBanner();
}

void TopBannerController::BlackoutObjectStateChanged(bool active) {
    if (active)
        HideBanner();
    else
        CheckObjectsStateForBanner();
}

void TopBannerController::PopupsStateChanged(int count) {
    if (count <= 0)
        CheckObjectsStateForBanner();
    else
        HideBanner();
}

void TopBannerController::CheckObjectsStateForBanner() {
    if (Managers::IsQuitting() || quitting || !gameObject()) return;
    ActiveNotificator* content = GamePlayContent.Get();
    // Without the content object there is nothing to judge by, so the banner stays as it is.
    if (!content) return;
    if (!content->IsActive()) {
        HideBanner();
        return;
    }
    for (const auto& blackout : BlackoutObjects) {
        if (ActiveNotificator* object = blackout.Get(); object && object->IsActive()) {
            HideBanner();
            return;
        }
    }
    PopupController* popups = PopupController::Instance();
    // A missing popup controller counts as no popup open.
    if (!popups || popups->ShowCount() <= 0)
        ShowBanner();
    else
        HideBanner();
}

void TopBannerController::ShowBanner() {
    // The screen events can arrive after the rules or the provider changed their answer, so both
    // are tested again before showing.
    if (!_bannerConditions || !_bannerAvailable) {
        HideBanner();
        return;
    }
    if (_bannerShowed) return;
    _bannerShowed = true;
    if (AdsMediationManager* ads = Managers::Ads()) ads->ShowBanner();
}

void TopBannerController::HideBanner() {
    if (!_bannerShowed) return;
    _bannerShowed = false;
    if (AdsMediationManager* ads = Managers::Ads()) ads->HideBanner();
}

}  // namespace zavik
