// Input, screen and rendering-quality settings at start (no multi-touch, no gyroscope, the
// screen kept awake), and the quality level with its change event. Level 2 or above runs at 60
// frames per second, lower levels at 30.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "foundation/services/GameServiceArgs.h"

namespace zavik {

struct GameQualityArgs : GameServiceArgs {
    int QualityIndex = 2;
};

class GameQuality : public engine::Behaviour {
public:
    static const char* ClassName() { return "GameQuality"; }

    // Raised with the level in force after every SetQuality.
    static engine::Event<int>& QualityChanged();

    virtual void Init(const GameQualityArgs& args);
    // Sets the level, stores it in the preference "quality" and raises QualityChanged.
    void SetQuality(int index);
    int GetQuality() const;
    void RiseQualityChangedEvent();
};

}  // namespace zavik
