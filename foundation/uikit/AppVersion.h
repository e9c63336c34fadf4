// Shows the client's version name from the build settings; without one the object hides itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace zavik {

class AppVersion : public engine::Behaviour {
public:
    engine::Ref<engine::Text> VersionText;

    void Start() override;
};

}  // namespace zavik
