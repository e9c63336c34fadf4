/*
 * Hands scene names to the engine's scene manager, either directly or from a coroutine that polls
 * until no load is pending.
 */
#include "foundation/scenes/JScenesManager.h"

#include "engine/core/Scene.h"

namespace zavik {

void JScenesManager::LoadScene(const std::string& sceneName) {
    engine::SceneManager::LoadScene(sceneName);
}

void JScenesManager::LoadAsyncScene(const std::string& sceneName) {
    StartCoroutine(LoadSceneRoutine(sceneName));
}

// Taken by value, so the name lives in the coroutine frame and not in the caller's string. A
// refused load ends the routine without waiting.
engine::Routine JScenesManager::LoadSceneRoutine(std::string sceneName) {
    if (!engine::SceneManager::LoadScene(sceneName)) co_return;
    co_await engine::WaitWhile{[] { return engine::SceneManager::IsLoadPending(); }};
}

}  // namespace zavik
