/*
 * Passes the scene name unchanged to the engine's scene manager.
 */
#include "foundation/JScenesManager.h"

#include "engine/core/Scene.h"

namespace zavik {

void JScenesManager::LoadScene(const std::string& sceneName)
{
    engine::SceneManager::LoadScene(sceneName);
}

} // namespace zavik
