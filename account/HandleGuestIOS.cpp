/*
 * Works in two phases that share one failure subscription. Check builds a queue of stored profiles
 * and CheckNextProfile sends one sign-in per call; a rejected login calls it again for the next.
 * When the queue is empty the subscription ends and the registration form is shown. AuthNew then
 * signs up from the form, ending that subscription first so a failed sign-up cannot restart the
 * queue.
 */
#include "account/HandleGuestIOS.h"

#include "account/AuthController.h"
#include "account/KeychainHelper.h"
#include "account/LoadingAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/device/DeviceKeychain.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "engine/text/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundation/pictures/ImagePicker.h"
#include "foundation/pictures/PngEncoder.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/AnalyticsService.h"
#include "foundation/services/Managers.h"
#include "foundation/text/StringExtended.h"
#include "foundation/uikit/AlphaPulseText.h"

namespace zavik {

namespace {

void SetOn(engine::GameObject* object, bool on) {
    if (object != nullptr) object->SetActive(on);
}

// Decodes UTF-8 leniently: a broken byte counts as one character of itself.
std::vector<char32_t> Decode(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the number of continuation bytes: 0xD0 gives 1, 0xE2 gives 2, 0xF0
        // gives 3.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // A sequence cut off by the end of the text is taken as a single byte, which keeps the
        // loop below from reading past the end.
        if (extra > 0 && i + extra >= text.size()) extra = 0;
        // The mask keeps the lead byte's payload bits. For 0xD0 0x90 it leaves 0x10, and 0x10
        // shifted by 6 plus 0x10 gives 0x410, the letter А.
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

char32_t Lower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    // The 32 capitals from А to Я lie exactly 32 below their small letters, so 0x410 becomes
    // 0x430. Ё stands outside that run and needs its own case.
    if (c >= 0x410 && c <= 0x42F) return c + 32;  // А..Я
    if (c == 0x401) return 0x451;                 // Ё
    return c;
}

char32_t Upper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c == 0x451) return 0x401;
    return c;
}

}  // namespace

std::string HandleGuestIOS::NormalizeName(const std::string& name) {
    std::string out;
    bool first = true;
    // Only the first character of the whole text is raised, not that of each word: "anna MARIA"
    // becomes "Anna maria". If it is not a letter, no later letter is raised in its place.
    for (char32_t c : Decode(name)) {
        engine::AppendUtf8(out, first ? Upper(Lower(c)) : Lower(c));
        first = false;
    }
    return out;
}

void HandleGuestIOS::Start() {
    SetDefaultState();
}

void HandleGuestIOS::OnDestroy() {
    // The subscribed callback captures a bare this, so the connection must end before the object
    // does.
    Unsubscribe();
}

void HandleGuestIOS::SetDefaultState() {
    if (zavik::AlphaPulseText* pulse = AlphaPulseText.Get()) {
        pulse->Stop();
        pulse->gameObject()->SetActive(false);
    }
    if (engine::Text* label = NicknameLabel.Get()) {
        label->gameObject()->SetActive(true);
        engine::Localization& localization = engine::Localization::Instance();
        label->SetText(StringExtended::FixRTLFormat(localization.GetTranslation("MainMenu/Registration/PickNickname")));
        label->SetRightToLeft(localization.IsRight2Left());
    }
    if (UsernameInput) UsernameInput->SetTextWithoutNotify("");
    // The encoded picture is dropped together with the shown one; otherwise the next sign-up would
    // send an avatar the form no longer displays.
    _avatar.reset();
    if (engine::Image* avatar = AvatarRegistration.Get()) {
        avatar->SetSprite(Transparent);
        avatar->gameObject()->SetActive(false);
    }
}

void HandleGuestIOS::DelAllKeys() {
    engine::DeviceKeychain& keychain = engine::DeviceKeychain::Current();
    const std::string list = keychain.AllKeys();
    std::size_t start = 0;
    // Splits the comma-separated names. For "a,b" the starts are 0 and 2, then 4, which exceeds
    // the size 3 and ends the loop. An empty list makes one pass with an empty name, which is
    // skipped.
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        const std::string name = list.substr(start, comma - start);
        if (!name.empty()) {
            engine::Log::Info("DeleteValue by key: " + name);
            keychain.DeleteValue(name);
        }
        start = comma + 1;
    }
}

void HandleGuestIOS::Check() {
    // The optional wipe comes before the profile queue is built, so the queue is formed from what
    // remains afterwards.
    if (DelKeys) DelAllKeys();
    SetOn(Block.Get(), true);
    GamePreferences* preferences = Managers::Preferences();
    const std::string current = preferences ? preferences->CurrentProfileKey().value_or("") : std::string();
    _profiles = KeychainHelper::GetAllProfilesQueue(current);
    // Subscribed before the first attempt, so a refusal raised at once is heard too.
    if (AuthController* auth = Managers::Auth())
        _failed =
            auth->FailedAuthorization.Subscribe([this](const HttpResponseResult& r) { OnFailedAuthorization(r); });
    CheckNextProfile();
}

void HandleGuestIOS::CheckNextProfile() {
    engine::Log::Info("HandleGuestIOS. CheckNextProfile _profiles.Count: " + std::to_string(_profiles.size()));
    while (!_profiles.empty()) {
        // The profile is taken off the queue before its sign-in, so a failure reported at once
        // moves on to the next one and does not repeat it.
        KeychainProfile profile = std::move(_profiles.front());
        _profiles.pop_front();
        // Invalid profiles are passed over without a request.
        if (!profile.IsValid) continue;
        SetOn(Block.Get(), true);
        AuthParams params;
        params.Type = AuthType::uuid_ios;
        params.Uuid = profile.Uuid;
        _currentProfile = std::move(profile);
        if (AuthController* auth = Managers::Auth()) auth->SignIn(params);
        // One request per call: the rest of the queue waits for OnFailedAuthorization.
        return;
    }
    Unsubscribe();
    SetOn(Block.Get(), false);
    if (LoadingAnimations) LoadingAnimations->PlayShowRegistration();
}

void HandleGuestIOS::OnFailedAuthorization(const HttpResponseResult& result) {
    const bool invalid = result.IsInvalidLoginAccreditation();
    engine::Log::Info(std::string("HandleGuestIOS. OnFailedAuthorization ") + (invalid ? "True" : "False"));
    // Only rejected credentials justify trying another profile. Any other failure ends the run and
    // lifts the block without opening the form, so the guest button can be tapped again and Check
    // rebuilds the queue.
    if (invalid) {
        CheckNextProfile();
        return;
    }
    Unsubscribe();
    SetOn(Block.Get(), false);
}

void HandleGuestIOS::ValidateName() {
    if (engine::InputField* input = UsernameInput.Get()) {
        const std::string normalized = NormalizeName(input->text());
        // The field is written only when the text really changes, and without a notification, so
        // the correction does not raise a further change event.
        if (normalized != input->text()) input->SetTextWithoutNotify(normalized);
    }
    if (zavik::AlphaPulseText* pulse = AlphaPulseText.Get()) {
        pulse->Stop();
        pulse->gameObject()->SetActive(false);
    }
    if (engine::Text* label = NicknameLabel.Get()) {
        engine::Localization& localization = engine::Localization::Instance();
        label->SetText(StringExtended::FixRTLFormat(localization.GetTranslation("MainMenu/Registration/PickNickname")));
    }
}

void HandleGuestIOS::LoadAvatar() {
    zavik::ImagePicker* picker = Managers::ImagePicker();
    if (picker == nullptr) return;
    picker->Pick([self = engine::Ref<HandleGuestIOS>(this)](std::shared_ptr<engine::Texture> texture) {
        HandleGuestIOS* handler = self.Get();
        if (handler == nullptr || !texture) return;
        // The picture is kept twice: as PNG bytes for the sign-up and as a sprite for display. A
        // cancelled or failed pick, seen as an empty texture, leaves the earlier choice in place.
        handler->_avatar = PngEncoder::Encode(*texture);
        if (engine::Image* avatar = handler->AvatarRegistration.Get()) {
            avatar->SetSprite(engine::Sprite::Create(texture));
            avatar->gameObject()->SetActive(true);
        }
    });
}

void HandleGuestIOS::AuthNew() {
    engine::Log::Info("HandleGuestIOS. AuthNew");
    std::string nickname = UsernameInput ? UsernameInput->text() : std::string();
    // The event is chosen before the placeholder is substituted, so it reports whether the player
    // typed a name and not whether one is sent.
    if (AnalyticsService* analytics = Managers::Analytics()) {
        if (!nickname.empty())
            analytics->SendNicknameEnteredEvent();
        else
            analytics->SendNicknameNotEnteredEvent();
    }
    // The placeholder's text is sent as it is displayed; NormalizeName is not applied here.
    if (nickname.empty() && NicknamePlaceholder) nickname = NicknamePlaceholder->text();
    SetOn(Block.Get(), true);
    Unsubscribe();
    AuthParams params;
    params.Type = AuthType::uuid_ios;
    params.UserName = nickname;
    params.Country = "RUS";
    if (_avatar) params.Avatar = *_avatar;
    if (AuthController* auth = Managers::Auth()) auth->SignUp(params);
}

}  // namespace zavik
