// The only object of the first scene: it brings the service holder into being on its first
// frame and loads the scene of build index 1 one second later.
#pragma once

#include "engine/core/Component.h"

namespace zavik {

class StartScreen : public engine::Behaviour {
public:
    static const char* ClassName() { return "StartScreen"; }

protected:
    void Awake() override;
    void Start() override;

private:
    void LoadFirstScreen();
};

}  // namespace zavik
