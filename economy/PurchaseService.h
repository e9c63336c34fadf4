// The in-app purchase slot of the service holder. This platform has no store to buy through, so
// Init, its step of the start-up, does nothing.
#pragma once

#include "engine/core/Component.h"

namespace zavik {

class PurchaseService : public engine::Behaviour {
public:
    static const char* ClassName() { return "PurchaseService"; }
    virtual void Init();
};

}  // namespace zavik
