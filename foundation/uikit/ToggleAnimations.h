// Looks that follow a standard toggle control: when the toggle's value changes they animate
// (over 0.2 s) to the look of the new value; when they start they snap to it.
// - IOSToggleAnimation: a knob sliding between OffX and OnX over cross-fading backgrounds;
// - SimpleToggleAnimation: a foreground image fading in, the label turning white (on) or dark
//   grey (off);
// - GroupToggleAnimation: a canvas group fading in and out.
// HideImmediately only stops a running animation: the look stays where it is.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Toggle;
}  // namespace engine

namespace zavik {

class ToggleAnimationBase : public engine::Behaviour {
public:
    engine::Ref<engine::Toggle> Toggle;

    // Snaps to the toggle's value (done when the component starts).
    void Prepare();
    // The toggle's value changed: PlayOn when it is on, else PlayOff.
    void OnValueChanged();
    void PlayOn();
    void PlayOff();
    void HideImmediately() { KillRunning(); }

    const engine::Sequence& sequence() const { return _sequence; }

    void Start() override;
    void OnDestroy() override;

protected:
    virtual void Snap(bool on) = 0;
    virtual void Animate(engine::Sequence& sequence, bool on) = 0;
    float _duration = 0.2f;

private:
    void KillRunning();
    engine::Sequence _sequence;
    engine::Connection _valueChanged;
};

class IOSToggleAnimation : public ToggleAnimationBase {
public:
    engine::Ref<engine::RectTransform> ToggleRect;
    engine::Ref<engine::Image> BackOn;
    engine::Ref<engine::Image> BackOff;
    float OffX = 0;
    float OnX = 0;

protected:
    void Snap(bool on) override;
    void Animate(engine::Sequence& sequence, bool on) override;
};

class SimpleToggleAnimation : public ToggleAnimationBase {
public:
    // The label's colour while off: grey 50/255.
    static constexpr float kOffGrey = 50.f / 255.f;

    engine::Ref<engine::Image> Foreground;
    engine::Ref<engine::Text> Text;

protected:
    void Snap(bool on) override;
    void Animate(engine::Sequence& sequence, bool on) override;
};

class GroupToggleAnimation : public ToggleAnimationBase {
public:
    engine::Ref<engine::CanvasGroup> Foreground;

protected:
    void Snap(bool on) override;
    void Animate(engine::Sequence& sequence, bool on) override;
};

}  // namespace zavik
