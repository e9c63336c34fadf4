#include "app/ClientScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "foundation/StartScreen.h"

namespace zavik {

void RegisterClientScenes()
{
    engine::SceneManager::RegisterScene("start", 0, [](engine::Scene& scene) {
        scene.CreateGameObject("StartScreen")->AddComponent<StartScreen>();
    });
    // The start-up road to the main menu (the session check and the language chooser).
    engine::SceneManager::RegisterScene("startup", 1, [](engine::Scene&) {});
    engine::SceneManager::RegisterScene("main", 2, [](engine::Scene&) {});
    engine::SceneManager::RegisterScene("auth", 3, [](engine::Scene&) {});
}

} // namespace zavik
