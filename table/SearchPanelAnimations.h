// The search panel's slide-in and slide-out: its top and bottom halves with their titles come in
// from the right edge of the screen one after the other and the background grows to full height;
// on the way out the titles leave to the left while both halves fade.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace engine

namespace zavik {

class SearchPanelAnimations : public engine::Behaviour {
public:
    static const char* ClassName() { return "SearchPanelAnimations"; }

    void PlayShow();
    void PlayHide();
    void KillAnimations();
    bool IsAnimated() const { return _sequence.IsActive(); }

    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::RectTransform> TopPanelTitle;
    engine::Ref<engine::RectTransform> TopPanel;
    engine::Ref<engine::RectTransform> BotPanelTitle;
    engine::Ref<engine::RectTransform> BotPanel;
    engine::Ref<engine::RectTransform> Background;
    engine::Ref<engine::CanvasGroup> TopGroup;
    engine::Ref<engine::CanvasGroup> BotGroup;

protected:
    void OnDestroy() override;

private:
    static float ScreenWidth();

    float _duration = 2;
    float _delay = 0.3f;
    engine::Sequence _sequence;
};

}  // namespace zavik
