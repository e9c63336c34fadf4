// The haptic trigger of presses and card moves, gated by the user's switch. This desktop has no
// haptic output, so a trigger only reads (and on first use creates) the switch.
#pragma once

namespace zavik {

enum class MyHapticType {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

class TapticManager {
public:
    static void Trigger(MyHapticType type);
};

}  // namespace zavik
