// Sits on the free-room screen: joins the room-list channel when the screen is shown and leaves
// it when the screen hides.
#pragma once

#include "engine/core/Component.h"

namespace zavik {

class RoomsUpdater : public engine::Behaviour {
public:
    static const char* ClassName() { return "RoomsUpdater"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace zavik
