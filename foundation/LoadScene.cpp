/*
 * Loads the scene named by SceneName, or does nothing without the scenes service.
 */
#include "foundation/LoadScene.h"

#include "foundation/JScenesManager.h"
#include "foundation/Managers.h"

namespace zavik {

void LoadScene::Load()
{
    if (JScenesManager* scenes = Managers::Scenes())
        scenes->LoadScene(SceneName);
}

} // namespace zavik
