// Switches scenes by name, in single mode: every loaded scene is replaced, while the service
// holder and the other objects that survive scene loads stay.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace zavik {

class JScenesManager : public engine::Behaviour {
public:
    static const char* ClassName() { return "JScenesManager"; }

    virtual void Init() {}
    void LoadScene(const std::string& sceneName);
};

} // namespace zavik
