// Debug input hook of the service holder; it has no behaviour.
// Placeholder: only the start-up step of the service holder exists so far.
#pragma once

#include "engine/core/Component.h"

namespace zavik {

class DebugInputService : public engine::Behaviour {
public:
    static const char* ClassName() { return "DebugInputService"; }
    virtual void Init();
};

} // namespace zavik
