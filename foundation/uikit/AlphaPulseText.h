// A hint text that pulses between MaxAplha and MinAplha (Play) and can shake sideways
// (PlayDistorsion: three swings of 15 units each way, DistSpeed per swing, then back). Both
// sequences are kept and replayed; Stop, or disabling the object, ends both and puts the text
// back at its place, white and opaque.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace zavik {

class AlphaPulseText : public engine::Behaviour {
public:
    static constexpr float kShake = 15;
    static constexpr int kSwings = 3;

    engine::Ref<engine::Text> Text;
    engine::Ref<engine::RectTransform> Rect;
    float MinAplha = 0.4f;
    float MaxAplha = 1;
    float Duration = 1;
    float DistSpeed = 0.075f;
    float StartX = 0;

    void Play();
    void PlayDistorsion();
    void Stop();

    const engine::Sequence& pulse() const { return _pulse; }
    const engine::Sequence& distorsion() const { return _distorsion; }

    void Awake() override { TakeStartX(); }
    void Start() override { TakeStartX(); }
    void OnDisable() override;

private:
    void TakeStartX();
    bool _startXTaken = false;
    engine::Sequence _pulse;
    engine::Sequence _distorsion;
};

}  // namespace zavik
