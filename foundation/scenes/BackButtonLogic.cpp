/*
 * Polls the back key and resolves the marked reference only on a press; a missing or inactive
 * object leaves the press without effect.
 */
#include "foundation/scenes/BackButtonLogic.h"

#include "engine/core/GameObject.h"
#include "engine/device/Application.h"
#include "engine/ui/Input.h"

namespace zavik {

void BackButtonLogic::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    engine::GameObject* marked = TestGO.Get();
    if (marked != nullptr && marked->activeInHierarchy()) engine::Application::Quit();
}

}  // namespace zavik
