// In-app purchases through the platform store.
// Placeholder: only the start-up step of the service holder exists so far.
#pragma once

#include "engine/core/Component.h"

namespace zavik {

class PurchaseService : public engine::Behaviour {
public:
    static const char* ClassName() { return "PurchaseService"; }
    virtual void Init();
};

} // namespace zavik
