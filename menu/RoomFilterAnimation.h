// The filter panel of the join sheet: it unfolds from its collapsed header to its full height
// over a dimmed list, and folds back.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace zavik {

class RoomFilterAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::CanvasGroup> Top1Group;  // the collapsed header
    engine::Ref<engine::CanvasGroup> Top2Group;  // the expanded header
    engine::Ref<engine::Image> Backout;
    engine::Ref<engine::RectTransform> FilterRect;
    float StartHeight = 0;
    float EndHeight = 0;
    float _duration = 0.2f;

    void Show();
    void Hide();
    void HideImmediately();

    const engine::Sequence& CurrentSequence() const { return _sequence; }

protected:
    void OnDestroy() override;

private:
    engine::Sequence _sequence;
};

}  // namespace zavik
