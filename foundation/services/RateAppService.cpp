/*
 * Keeps the rating prompt's bookkeeping in the preferences and shows the popup from it. A finished
 * game updates the count and the last place, the return to the menu tests them, and showing the
 * prompt raises the show counter that selects the next threshold.
 */
#include "foundation/services/RateAppService.h"

#include "engine/device/UrlOpener.h"
#include "engine/net/HttpTransport.h"
#include "foundation/popups/PopupController.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"

namespace zavik {

void RateAppService::SetGameFinished(int place) {
    GamePreferences* preferences = Managers::Preferences();
    if (preferences == nullptr) return;
    preferences->SetRatingGameCounter(preferences->RatingGameCounter() + 1);
    preferences->SetLastRatingGameResult(place);
}

void RateAppService::ReturnToMainMenu() {
    GamePreferences* preferences = Managers::Preferences();
    if (preferences == nullptr) return;
    const int games = preferences->RatingGameCounter();
    const int shows = preferences->RateAppShowCounter();
    const int last = preferences->LastRatingGameResult();
    // The thresholds are minimums, so a lost tenth game only delays the prompt: with 10 games and
    // place 2 nothing shows, and a win in game 11 brings it up. From two shows on, neither case
    // matches.
    if (last == 1 && ((shows == 0 && games >= 10) || (shows == 1 && games >= 40))) ShowRateApp();
}

void RateAppService::ShowRateApp() {
    if (PopupController* controller = PopupController::Instance()) controller->ShowPopup(PopupType::RateApp);
    if (GamePreferences* preferences = Managers::Preferences())
        preferences->SetRateAppShowCounter(preferences->RateAppShowCounter() + 1);
}

std::string RateAppService::StorePageAddress() {
    return std::string(kStoreDetailsAddress) + "?id=" + engine::PercentEncode(kPackageIdentifier);
}

void RateAppService::GoRateApp() {
    engine::UrlOpener::Open(StorePageAddress());
}

}  // namespace zavik
