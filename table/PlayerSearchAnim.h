// The searching ring of an empty seat: the ring turns once every 8.66 s while the dummy avatar
// (and the searching caption, when there is one) pulses between two alphas in eight steps. It
// loops for as long as the seat shows it: enabling plays, disabling pauses.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace zavik {

class PlayerSearchAnim : public engine::Behaviour {
public:
    static const char* ClassName() { return "PlayerSearchAnim"; }

    static constexpr float kDuration = 8.66f;

    bool IsPlaying() const { return _sequence.IsPlaying(); }

    engine::Ref<engine::RectTransform> Ring;
    engine::Ref<engine::Image> Dummy;
    engine::Ref<engine::Text> SearchingText;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Build();

    float _duration = kDuration;
    engine::Sequence _sequence;
    bool _built = false;
};

}  // namespace zavik
