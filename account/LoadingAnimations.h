// The tweened transitions of the start screen between its looks (loading, provider choice, guest
// registration form, guest link offer) and its two exits to the menu: the short one from the
// loading look and the long one from a look the user acted on, in which the screen shrinks into
// the menu's top bar. Each transition kills the running sequence first; the menu is asked to show
// by the exits themselves.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Graphic;
class Text;
}  // namespace engine

namespace zavik {

class ApplySafeArea;

class LoadingAnimations : public engine::Behaviour {
public:
    engine::Ref<ApplySafeArea> SafeArea;
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::CanvasGroup> BackgroundGroup;
    engine::Ref<engine::RectTransform> BackgroundRect;
    engine::Ref<engine::RectTransform> MessageRect;
    engine::Ref<engine::GameObject> LoadingDotsGO;
    engine::Ref<engine::Graphic> Figure;  // the animated background figure
    engine::Ref<engine::CanvasGroup> MainContent;
    engine::Ref<engine::CanvasGroup> LoadingContent;
    engine::Ref<engine::CanvasGroup> PickSocialContent;
    engine::Ref<engine::CanvasGroup> RegistrationContent;
    engine::Ref<engine::CanvasGroup> AppendGuestContent;
    engine::Ref<engine::RectTransform> TopRect;
    engine::Ref<engine::GameObject> ButtonReadyGO;
    engine::Ref<engine::RectTransform> IconRect;
    engine::Ref<engine::RectTransform> TitleRect;
    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::GameObject> TopPanel;
    engine::Ref<engine::RectTransform> DeckRect;

    float _delay = 0;
    float _timeScale = 1;
    bool _isRegistrationStarted = false;

    void ShowLoading();
    void ShowSocial();
    void PlayShowSocial();
    void PlayShowRegistration();
    void PlayShowGuestAppend();
    void PlayHide();
    void PlayHideRegistration();
    // The dots give way to a look other than loading once one was shown.
    void ActivateGPGButton();
    void DeactivateGPGButton();

    const engine::Sequence& CurrentSequence() const { return _sequence; }

protected:
    void OnDestroy() override;

private:
    enum class Look { Social, Registration, GuestAppend };
    void PlayShow(Look look);
    engine::Sequence NewSequence();

    engine::Sequence _sequence;
};

}  // namespace zavik
