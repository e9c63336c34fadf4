// Switches scenes by name, in single mode: every loaded scene is replaced, while the service
// holder and the other objects that survive scene loads stay.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/time/Routine.h"

namespace zavik {

class JScenesManager : public engine::Behaviour {
public:
    static const char* ClassName() { return "JScenesManager"; }

    virtual void Init() {}
    void LoadScene(const std::string& sceneName);
    // Starts the load and waits, frame by frame, until it is done. Scenes here are built by code
    // at the end of a frame, so "in the background" means by the end of the current frame.
    void LoadAsyncScene(const std::string& sceneName);

private:
    engine::Routine LoadSceneRoutine(std::string sceneName);
};

}  // namespace zavik
