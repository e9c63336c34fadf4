/*
 * Waits for the controller's LegacyClient event and shows the popup through the popup controller,
 * or directly when there is none. The button's path is separate: OpenMarketPage checks the
 * settings and opens the address built by MarketUrl.
 */
#include "account/LegacyClientPopup.h"

#include "account/AuthController.h"
#include "engine/core/Log.h"
#include "engine/device/UrlOpener.h"
#include "foundation/popups/PopupController.h"
#include "foundation/records/GameSettings.h"
#include "foundation/services/Managers.h"

namespace zavik {

void LegacyClientPopup::Start() {
    if (AuthController* auth = Managers::Auth())
        _legacyClient =
            auth->LegacyClient.Subscribe([this](const HttpResponseResult& result) { OnLegacyClient(result); });
}

void LegacyClientPopup::OnDestroy() {
    _legacyClient.Disconnect();
}

void LegacyClientPopup::OnLegacyClient(const HttpResponseResult&) {
    // Only the first refusal is answered: every later request of this run is refused the same way.
    _legacyClient.Disconnect();
    // The popup controller is preferred; Show with an empty argument is the fallback that still
    // puts the message up.
    if (PopupController* popups = PopupController::Instance())
        popups->ShowPopup(PopupType::LegacyClient);
    else
        Show(std::any());
}

// Without settings this returns the bare prefix, so OpenMarketPage checks the identifier first and
// logs an error instead of opening an address that names no application.
std::string LegacyClientPopup::MarketUrl() {
    const GameSettings* settings = Managers::Settings();
    return std::string(kMarketPrefix) + (settings ? settings->ApplicationIdentifier : std::string());
}

void LegacyClientPopup::OpenMarketPage() {
    const GameSettings* settings = Managers::Settings();
    if (settings == nullptr || settings->ApplicationIdentifier.empty()) {
        engine::Log::Error("LegacyClientPopup. No application identifier in the settings");
        return;
    }
    engine::UrlOpener::Open(MarketUrl());
}

}  // namespace zavik
