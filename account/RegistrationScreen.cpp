/*
 * Switches the button groups by store, plays the start screen's looks and fills the guest link
 * offer from a profile request. The three methods that open a look set _isRegistrationOpened; Hide
 * reads it to choose the closing animation and then clears it. The offer runs from ShowGuestAppend
 * through the deferred RequestGuestProfile to the HTTP callback, which either plays the offer or
 * raises GuestAppendFailed.
 */
#include "account/RegistrationScreen.h"

#include <string>

#include "account/LoadingAnimations.h"
#include "backend/HttpController.h"
#include "engine/core/Log.h"
#include "engine/image/Sprite.h"
#include "engine/text/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/pictures/ImagesLoader.h"
#include "foundation/pictures/SpriteNormalizer.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/records/GameSettings.h"
#include "foundation/services/Managers.h"
#include "foundation/text/StringExtended.h"
#include "menu/MenuAnimations.h"

namespace zavik {

namespace {
void SetOn(engine::GameObject* object, bool on) {
    if (object != nullptr) object->SetActive(on);
}
}  // namespace

void RegistrationScreen::Awake() {
    // ShowGuestAppend schedules the request by this string, so the two spellings must match.
    RegisterInvoke("RequestGuestProfile", [this] { RequestGuestProfile(); });
}

void RegistrationScreen::Start() {
    SetButtons();
}

void RegistrationScreen::SetButtons() {
    SetOn(ButtonsIOS.Get(), false);
    SetOn(GuestButtonsIOS.Get(), false);
    const GameSettings* settings = Managers::Settings();
    // Missing settings count as a store other than rustore, so the plain Android pair is shown
    // then.
    const bool rustore = settings != nullptr && settings->CurrentAndroidStore == AndroidStore::rustore;
    SetOn(ButtonsAndroid.Get(), !rustore);
    SetOn(GuestButtonsAndroid.Get(), !rustore);
    SetOn(ButtonsAndroidRustore.Get(), rustore);
    SetOn(GuestButtonsAndroidRustore.Get(), rustore);
    for (const PlatformButton& button : PlatformButtons)
        SetOn(button.Button.Get(), button.IsAvailable && button.IsAvailable());
}

void RegistrationScreen::ShowLoading() {
    if (LoadingAnimations) LoadingAnimations->ShowLoading();
}

void RegistrationScreen::ShowSocial() {
    if (LoadingAnimations) LoadingAnimations->PlayShowSocial();
    _isRegistrationOpened = true;
}

void RegistrationScreen::ShowSocialImediately() {
    _isRegistrationOpened = true;
    if (MenuAnimations* menu = MenuAnimations::Instance()) menu->StartAppMenu();
    if (LoadingAnimations) LoadingAnimations->ShowSocial();
}

void RegistrationScreen::ShowSocialAppenError() {
    SetOn(SocialAppendOffer.Get(), false);
    SetOn(SocialAppendError.Get(), true);
}

void RegistrationScreen::Hide() {
    // Without animations the flag is left untouched. Otherwise an opened look is closed once: a
    // second Hide finds the flag cleared and takes the PlayHide branch.
    if (!LoadingAnimations) return;
    if (!_isRegistrationOpened) {
        LoadingAnimations->PlayHide();
        return;
    }
    _isRegistrationOpened = false;
    LoadingAnimations->PlayHideRegistration();
}

void RegistrationScreen::ShowGuestAppend() {
    // Set before the request goes out, so the screen already counts as opened while the answer is
    // pending, and still does if it fails.
    _isRegistrationOpened = true;
    // The offer follows a passed token refresh, whose new session is stored only after the
    // event; the request goes out on the next frame so that it carries the new token.
    Invoke("RequestGuestProfile", 0);
}

void RegistrationScreen::RequestGuestProfile() {
    HttpController* http = Managers::Http();
    if (http == nullptr) {
        GuestAppendFailed.Invoke();
        return;
    }
    http->GetRatingLight("", [self = engine::Ref<RegistrationScreen>(this)](const HttpResponseResult& result,
                                                                            const std::optional<UserRating>& rating) {
        // The answer can arrive after the screen is gone, so the reference is checked before
        // anything is touched.
        RegistrationScreen* screen = self.Get();
        if (screen == nullptr) return;
        if (!result.Success || !rating) {
            engine::Log::Warning("RegistrationScreen. The guest's profile could not be read");
            screen->GuestAppendFailed.Invoke();
            return;
        }
        // Written only after a good answer, so a failed request does not mark the offer as shown.
        if (GamePreferences* preferences = Managers::Preferences()) preferences->SetAppendShowed(1);
        if (screen->GuestUsername) screen->GuestUsername->SetText(rating->UserName());
        if (screen->GuestRating) screen->GuestRating->SetText(std::to_string(rating->Rating));
        // The number is the key to both assets: league 3 uses the sprite "league frame 3" and the
        // term "Common/Leagues/league_3".
        const int league = static_cast<int>(rating->League);
        if (screen->GuestAvatarLeagueFrame && screen->LeagueAtlas)
            screen->GuestAvatarLeagueFrame->SetSprite(
                screen->LeagueAtlas->GetSprite("league frame " + std::to_string(league)));
        if (engine::Text* label = screen->GuestLeague.Get()) {
            engine::Localization& localization = engine::Localization::Instance();
            label->SetText(StringExtended::FixRTLFormat(
                localization.GetTranslation("Common/Leagues/league_" + std::to_string(league))));
            label->SetRightToLeft(localization.IsRight2Left());
        }
        const std::string thumb = rating->AvatarThumb();
        // With no thumb or no loader the avatar keeps the picture it already has.
        if (!thumb.empty() && screen->GuestAvatar)
            if (ImagesLoader* loader = ImagesLoader::Instance()) loader->LoadImg(thumb, screen->GuestAvatar.Get());
        // Played last, so the texts and the league frame are in place before the offer appears.
        if (screen->LoadingAnimations) screen->LoadingAnimations->PlayShowGuestAppend();
    });
}

}  // namespace zavik
