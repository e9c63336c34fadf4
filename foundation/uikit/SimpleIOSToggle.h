// A sliding on/off switch owned by code: a knob that slides between two x positions over a
// background whose "on" and "off" images cross-fade. Switch() (bound to its button) flips and
// animates; setting IsOn snaps the look at once. It raises no event: owners read IsOn.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace zavik {

class SimpleIOSToggle : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> Toggle;  // the knob
    engine::Ref<engine::Image> BackOn;
    engine::Ref<engine::Image> BackOff;
    float OffX = 0;
    float OnX = 0;
    bool InitialValue = true;  // kept for the scene; the state starts on

    bool IsOn() const { return _isOn; }
    bool isOn() const { return _isOn; }
    // Stores the value and snaps the look to it.
    void SetIsOn(bool value);

    void Switch();
    // Snaps the look to the current value (also when the switch starts).
    void Prepare() { UpdateToggle(); }
    void UpdateToggle();
    void PlayOn();
    void PlayOff();

    const engine::Sequence& sequence() const { return _sequence; }

    void Start() override { Prepare(); }
    void OnDestroy() override;

private:
    void Play(bool on);
    bool _isOn = true;
    float _duration = 0.2f;
    engine::Sequence _sequence;
};

}  // namespace zavik
