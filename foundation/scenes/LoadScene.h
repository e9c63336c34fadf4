// A control's link to a scene: Load switches to the scene named here through the scene service.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace zavik {

class LoadScene : public engine::Behaviour {
public:
    std::string SceneName;

    void Load();
};

}  // namespace zavik
