// The animated overlay behind the lost-control and the reconnect panels: a blackout that fades
// in, and a band that slides in from the right and grows to fit its title, message and button.
// Each panel owns one and asks it to show or hide, animated or at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace zavik {

class LostControlAnimations : public engine::Behaviour {
public:
    static const char* ClassName() { return "LostControlAnimations"; }

    static constexpr float kBandHeight = 271;
    static constexpr float kTitleWidth = 702.7f;
    static constexpr float kTitleBaseHeight = 35.59f;

    bool IsOpen() const { return _isOpen; }
    void PlayShow();
    void PlayHide();
    void ShowImmediately();
    void HideImmediately();
    void KillAnimations();

    // The band's height for a title of `titleHeight`, and the message's and button's y for it.
    static float BandHeight(float titleHeight) { return kBandHeight + (titleHeight - kTitleBaseHeight); }
    static float MessageY(float titleHeight) { return -104.9655f - (titleHeight - kTitleBaseHeight); }
    static float ButtonY(float titleHeight) { return -191.6655f - (titleHeight - kTitleBaseHeight); }

    engine::Ref<engine::RectTransform> TitleRect;
    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::RectTransform> MessageRect;
    engine::Ref<engine::CanvasGroup> ButtonGroup;
    engine::Ref<engine::RectTransform> ButtonRect;
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::CanvasGroup> Blackout;
    engine::Ref<engine::CanvasGroup> BackgroundGroup;
    engine::Ref<engine::RectTransform> Background;
    engine::Ref<engine::GameObject> RaycastBlock;
    engine::Ref<engine::RectTransform> MenuButton;
    engine::Ref<engine::RectTransform> MenuButtonReference;
    engine::Ref<engine::RectTransform> BackButton;

    float _delay = 0;
    float _duration = 0.3f;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Fills the title and lays the texts out for its height; returns the band's height.
    float LayOut();
    void MoveMenuButton();

    bool _isOpen = false;
    engine::Sequence _sequence;
    engine::Vec2 _titleRectDefaultPos{};
    engine::Vec2 _messageRectDefaultPos{};
    engine::Vec2 _buttonRectDefaultPos{};
    bool _defaultsTaken = false;
};

}  // namespace zavik
