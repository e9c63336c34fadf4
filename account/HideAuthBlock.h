// Hides the blocking overlay of the sign-in buttons once the sign-in controller reports the
// outcome of the running attempt: passed, failed or a link result.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace zavik {

class HideAuthBlock : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Block;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void HideBlock();

    engine::Connection _passed;
    engine::Connection _failed;
    engine::Connection _append;
};

}  // namespace zavik
