// Debug input hook of the service holder; it has no behaviour: Init, its step of the start-up,
// does nothing.
#pragma once

#include "engine/core/Component.h"

namespace zavik {

class DebugInputService : public engine::Behaviour {
public:
    static const char* ClassName() { return "DebugInputService"; }
    virtual void Init();
};

}  // namespace zavik
