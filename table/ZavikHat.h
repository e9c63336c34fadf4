// The loser's hat: at the end of an online game it drops onto the seat of the player left holding
// cards, lands with a squash and stretch and a sound; a full redraw of a finished game puts it
// there at once. The drop runs at the table's speed (1 / time scale); the delay before it does not.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "table/TableViews.h"

namespace engine {
class Image;
class Random;
class RectTransform;
class Transform;
}  // namespace engine

namespace zavik {

class ZavikHat final : public engine::Behaviour, public IZavikHat {
public:
    static const char* ClassName() { return "ZavikHat"; }
    // The hat's resting height over its socket, and where the drop starts.
    static constexpr float kRestY = -50.0f;
    static constexpr float kDropStartY = 182.758f;
    // One draw in five of 0..99 laughs; the laugh waits this long.
    static constexpr int kLaughBelow = 20;
    static constexpr float kLaughDelay = 0.4f;

    ZavikHat();

    engine::Ref<engine::RectTransform> MainRect;
    engine::Ref<engine::RectTransform> ContentRect;
    engine::Ref<engine::Image> ContentImage;
    // The source of the sound's draw; the engine's global (seeded) source when unset.
    engine::Random* RandomSource = nullptr;

    void Install(engine::Transform* socket) override;
    void PlayInstall(engine::Transform* socket, float delay) override;
    void SetDefaultState() override;
    void KillAnimations() override;
    // The drop itself; PlayInstall calls it by name after its delay.
    void PlayAnimation();
    void PlaySound();

    bool IsDropping() const { return _sequence.IsActive(); }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetContentAlpha(float alpha);
    void Attach(engine::Transform* socket, bool keepWorldPosition);

    engine::Sequence _sequence;
};

}  // namespace zavik
