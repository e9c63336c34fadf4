/*
 * Polls six keys each frame and raises the matching event. The settings are read again on every
 * update, so the shortcuts follow the debug switch, and missing settings silence them.
 */
#include "foundation/debug/KeyEvents.h"

#include "engine/ui/Input.h"
#include "foundation/records/GameSettings.h"
#include "foundation/services/Managers.h"

namespace zavik {

void KeyEvents::Update() {
    const GameSettings* settings = Managers::Settings();
    if (!settings || !settings->DebugUI) return;
    using engine::Input;
    using engine::KeyCode;
    // The tests are separate, so keys pressed in the same frame all raise their events.
    if (Input::GetKeyDown(KeyCode::Q)) _OnKeyDownQ.Invoke();
    if (Input::GetKeyDown(KeyCode::W)) _OnKeyDownW.Invoke();
    if (Input::GetKeyDown(KeyCode::E)) _OnKeyDownE.Invoke();
    if (Input::GetKeyDown(KeyCode::R)) _OnKeyDownR.Invoke();
    if (Input::GetKeyDown(KeyCode::T)) _OnKeyDownT.Invoke();
    if (Input::GetKeyDown(KeyCode::Y)) _OnKeyDownY.Invoke();
}

}  // namespace zavik
