// One message of the status line: its box grows in, the text stays two seconds, fades out, and
// the item destroys itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Prefab;
class RectTransform;
class Text;
}  // namespace engine

namespace zavik {

class StatusBarItem : public engine::Behaviour {
public:
    static const char* ClassName() { return "StatusBarItem"; }

    static constexpr float kHeight = 32;
    static constexpr float kRiseSeconds = 0.4f;
    static constexpr float kFadeSeconds = 0.4f;

    // The drawn item: a dark rounded strip as wide as `width` with one centred line of text.
    static engine::Prefab MakePrefab(float width);

    void PlayRise();

    engine::Ref<engine::Text> MainLabel;
    engine::Ref<engine::RectTransform> MainRect;

protected:
    void Start() override;
    void OnDisable() override;

private:
    float _liveTime = 2;
    engine::Sequence _sequence;
};

}  // namespace zavik
