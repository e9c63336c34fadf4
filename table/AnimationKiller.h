// The tween list of a view that runs several tweens at once (card animations, hands, table slots,
// the turn marker): remembered as they start, killed together.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace zavik {

class AnimationKiller : public engine::Behaviour {
public:
    // Remembers the tween until the next kill; the list is made on first use.
    void AddTweenToList(engine::Tween tween);
    // Kills every remembered tween still alive (without completing it) and starts a new list.
    void KillAllAnimations();
    // Whether some remembered tween still plays.
    bool IsAnimated() const;

protected:
    std::optional<std::vector<engine::Tween>> _tweens;
};

}  // namespace zavik
