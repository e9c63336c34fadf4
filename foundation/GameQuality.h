// Input, screen and rendering-quality settings at start, and the quality level with its change
// event. Placeholder: only the start-up step of the service holder exists so far.
#pragma once

#include "engine/core/Component.h"
#include "foundation/GameServiceArgs.h"

namespace zavik {

struct GameQualityArgs : GameServiceArgs {
    int QualityIndex = 2;
};

class GameQuality : public engine::Behaviour {
public:
    static const char* ClassName() { return "GameQuality"; }
    virtual void Init(const GameQualityArgs& args);
};

} // namespace zavik
