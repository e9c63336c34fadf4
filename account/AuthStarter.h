// The controller of the start-up scene: with a stored session it goes on to the scene "main" at
// once; on a first launch it first shows the language chooser, whose confirm control calls
// LoadSceneMain.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zavik {

class ChooseLangPopup;

class AuthStarter : public engine::Behaviour {
public:
    engine::Ref<zavik::ChooseLangPopup> ChooseLangPopup;

    void LoadSceneMain();

protected:
    void Start() override;

private:
    int _tokenCounter = 0;
    int _tokenMaxCount = 3;
};

}  // namespace zavik
