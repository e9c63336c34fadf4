// The menu's transitions, reached from anywhere as MenuAnimations::Instance() (the first instance
// of a scene wins). The start-up road holds the menu back behind the start screen with
// StartAppMenu and brings it in with ShowMenu.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace zavik {

class MenuAnimations : public engine::Behaviour {
public:
    static MenuAnimations* Instance() { return _instance.Get(); }

    // The object that holds every menu element; hidden by StartAppMenu, shown by ShowMenu.
    engine::Ref<engine::GameObject> MenuRoot;

    void StartAppMenu();
    void ShowMenu();

    static void ResetForTests() { _instance.Reset(); }

protected:
    void Awake() override;

private:
    static inline engine::Ref<MenuAnimations> _instance;
};

}  // namespace zavik
