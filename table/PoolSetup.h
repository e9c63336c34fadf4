// The table's registrations of card pools. Every part it registers is remembered; when the setup
// is destroyed, every object of those pools is destroyed and the parts leave the registry, so the
// next table scene registers its pools again instead of being handed destroyed objects.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "table/PoolManager.h"

namespace zavik {

class PoolSetup : public engine::Behaviour {
public:
    static const char* ClassName() { return "PoolSetup"; }

    // Keeps the part and registers it (a name already registered is ignored by the registry).
    void AddPoolPart(PoolManager::PoolPart part);
    // Nothing further to do once the parts are registered.
    void Initialize() {}

    std::vector<PoolManager::PoolPart> pools;

protected:
    void OnDestroy() override;
};

}  // namespace zavik
