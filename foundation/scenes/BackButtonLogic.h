// Quits the client when the back key (Escape) goes down while the marked object is active.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zavik {

class BackButtonLogic : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> TestGO;

    void Update() override;
};

}  // namespace zavik
