// The controller of the start screen of the scene "main", which covers the menu until sign-in is
// settled. Its looks are played by LoadingAnimations; this class picks the provider buttons of
// the store the build is made for, fills the guest link offer and remembers whether the screen
// shows a look the user acts on (the provider choice or the link offer).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
class Image;
class SpriteAtlas;
}  // namespace engine

namespace zavik {

class LoadingAnimations;
class SpriteNormalizer;

class RegistrationScreen : public engine::Behaviour {
public:
    // A sign-in button that needs an account platform: it shows only while `IsAvailable` says so.
    struct PlatformButton {
        engine::Ref<engine::GameObject> Button;
        std::function<bool()> IsAvailable;
    };

    engine::Ref<zavik::LoadingAnimations> LoadingAnimations;
    engine::Ref<engine::GameObject> ButtonsIOS;
    engine::Ref<engine::GameObject> ButtonsAndroid;
    engine::Ref<engine::GameObject> ButtonsAndroidRustore;
    engine::Ref<engine::GameObject> GuestButtonsIOS;
    engine::Ref<engine::GameObject> GuestButtonsAndroid;
    engine::Ref<engine::GameObject> GuestButtonsAndroidRustore;
    std::shared_ptr<engine::SpriteAtlas> LeagueAtlas;
    engine::Ref<engine::Text> GuestUsername;
    engine::Ref<engine::Text> GuestRating;
    engine::Ref<engine::Text> GuestLeague;
    engine::Ref<SpriteNormalizer> GuestAvatar;
    engine::Ref<engine::Image> GuestAvatarLeagueFrame;
    engine::Ref<engine::GameObject> SocialAppendOffer;
    engine::Ref<engine::GameObject> SocialAppendError;
    std::vector<PlatformButton> PlatformButtons;

    void SetButtons();
    void ShowLoading();
    void ShowSocial();
    void ShowSocialImediately();
    void ShowGuestAppend();
    void ShowSocialAppenError();
    void Hide();
    bool IsRegistrationOpened() const { return _isRegistrationOpened; }

    // Raised when the guest link offer's profile request failed: the offer cannot be shown.
    engine::Event<> GuestAppendFailed;

protected:
    void Awake() override;
    void Start() override;

private:
    void RequestGuestProfile();

    bool _isRegistrationOpened = false;
};

}  // namespace zavik
