// The sliding part of a tab's contents: it enters from 30 units to one side after a pause of
// one duration, or leaves toward one side and then hides its object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
}

namespace zavik {

class SimpleTabsItemAnim : public engine::Behaviour {
public:
    static constexpr float kOffset = 30;

    engine::Ref<engine::RectTransform> Movable;
    float Duration = 0.2f;

    // Instant forms: the sequence is killed, Movable goes back to (0, 0) (and is shown by Show)
    // and the object is shown or hidden.
    void Show();
    void Hide();
    // Enters from x -30 (left) or +30 after a pause of Duration, sliding to 0 over Duration.
    void FadeIn(bool left);
    // Slides to x -30 (left) or +30 over Duration, then hides the object.
    void FadeOut(bool left);

    const engine::Sequence& sequence() const { return _sequence; }

    void OnDestroy() override;

private:
    void Reset(bool active);
    engine::Sequence _sequence;
};

}  // namespace zavik
