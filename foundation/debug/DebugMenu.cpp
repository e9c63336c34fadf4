/*
 * Carries out the debug panel's buttons through the preferences, the image picker and the service
 * requests. An avatar goes from the picker to PickAvatarCallback, is uploaded as PNG and is then
 * handed to the normalizer. A button whose service is missing does nothing.
 */
#include "foundation/debug/DebugMenu.h"

#include "engine/core/GameObject.h"
#include "engine/image/Texture.h"
#include "foundation/pictures/ImagePicker.h"
#include "foundation/pictures/PngEncoder.h"
#include "foundation/pictures/SpriteNormalizer.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/records/GameSettings.h"
#include "foundation/services/IServiceRequests.h"
#include "foundation/services/Managers.h"

namespace zavik {

bool DebugMenu::DebugEnabled() {
    const GameSettings* settings = Managers::Settings();
    // Missing settings count as switched off.
    return settings && settings->DebugUI;
}

void DebugMenu::Start() {
    if (ShowIfDegugEnabled && Container) Container->SetActive(DebugEnabled());
}

void DebugMenu::Switch() {
    engine::GameObject* container = Container.Get();
    if (!container) return;
    // With the debug interface off this is false whatever the current state, so Switch can hide
    // the container but not show it.
    container->SetActive(DebugEnabled() && !container->activeSelf());
}

void DebugMenu::SetRussian() {
    if (GamePreferences* preferences = Managers::Preferences()) preferences->SetCurrentLanguage(ZavikLanguage::Russian);
}

void DebugMenu::SetEnglish() {
    if (GamePreferences* preferences = Managers::Preferences()) preferences->SetCurrentLanguage(ZavikLanguage::English);
}

void DebugMenu::PickAvatar() {
    zavik::ImagePicker* picker = Managers::ImagePicker();
    if (!picker) return;
    // The picker answers later, when the menu may be gone; the callback goes through this
    // reference and checks it instead of capturing a bare pointer.
    engine::Ref<DebugMenu> self(this);
    picker->Pick([self](std::shared_ptr<engine::Texture> texture) {
        if (DebugMenu* menu = self.Get()) menu->PickAvatarCallback(std::move(texture));
    });
}

void DebugMenu::PickAvatarCallback(std::shared_ptr<engine::Texture> texture) {
    // Without a picture there is nothing to upload, so no request is sent.
    if (!texture) return;
    IServiceRequests* http = Managers::Requests();
    if (!http) return;
    engine::Ref<DebugMenu> self(this);
    // The reply handler holds the texture by shared pointer, which keeps it alive until the
    // answer, and holds the menu by reference for the same reason as in PickAvatar.
    http->UpdateAvatar(PngEncoder::Encode(*texture),
                       [self, texture](const HttpResponseResult&, const std::optional<UserRating>&) {
                           DebugMenu* menu = self.Get();
                           if (!menu) return;
                           if (SpriteNormalizer* normalizer = menu->AvatarNormalizer.Get())
                               normalizer->Normalize(texture);
                       });
}

void DebugMenu::GreedIsGood() {
    IServiceRequests* http = Managers::Requests();
    if (!http) return;
    // Two independent requests whose answers are ignored: either can fail without stopping the
    // other. The handlers capture nothing, so the menu need not outlive them.
    http->DebugSetCoins(kGreedAmount, [](const HttpResponseResult&, const CurrencyDTO&) {});
    http->DebugSetChips(kGreedAmount, [](const HttpResponseResult&, const CurrencyDTO&) {});
}

}  // namespace zavik
