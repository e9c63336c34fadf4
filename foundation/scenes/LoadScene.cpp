/*
 * Forwards the configured name to the scene service; without a service the call does nothing.
 */
#include "foundation/scenes/LoadScene.h"

#include "foundation/scenes/JScenesManager.h"
#include "foundation/services/Managers.h"

namespace zavik {

void LoadScene::Load() {
    if (JScenesManager* scenes = Managers::Scenes()) scenes->LoadScene(SceneName);
}

}  // namespace zavik
