/*
 * Keeps the list of root objects of a scene and the build list of scenes that can be loaded. The
 * build list, the pending request and the two live scenes all sit in the Engine singleton, so the
 * static SceneManager methods hold no state of their own besides the sceneLoaded event. LoadScene
 * only checks the request against the build list and records its index; no scene is torn down or
 * built here.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Event<Scene&> SceneManager::sceneLoaded;

GameObject* Scene::CreateGameObject(std::string name) {
    return GameObject::CreateIn(this, std::move(name), nullptr, false);
}

GameObject* Scene::CreateUIObject(std::string name) {
    return GameObject::CreateIn(this, std::move(name), nullptr, true);
}

void Scene::AddRoot(GameObject* object) {
    _roots.push_back(object);
}

void Scene::RemoveRoot(GameObject* object) {
    // The other roots keep their order, and an object that is not in the list changes nothing.
    _roots.erase(std::remove(_roots.begin(), _roots.end(), object), _roots.end());
}

void SceneManager::RegisterScene(std::string name, int buildIndex, Builder builder) {
    auto& entries = Engine::Instance()._sceneEntries;
    for (auto& e : entries) {
        if (e.buildIndex == buildIndex) {
            // The entry keeps its build index and so its place, which is why this path returns
            // without sorting.
            e.name = std::move(name);
            e.builder = std::move(builder);
            return;
        }
    }
    entries.push_back({std::move(name), buildIndex, std::move(builder)});
    std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.buildIndex < b.buildIndex; });
}

bool SceneManager::LoadScene(int buildIndex) {
    Engine& engine = Engine::Instance();
    for (auto& e : engine._sceneEntries) {
        if (e.buildIndex == buildIndex) {
            engine._pendingLoad = buildIndex;
            return true;
        }
    }
    Log::Error("Cannot load scene: build index " + std::to_string(buildIndex) + " is not in the build list");
    return false;
}

bool SceneManager::LoadScene(std::string_view name) {
    Engine& engine = Engine::Instance();
    for (auto& e : engine._sceneEntries) {
        if (e.name == name) {
            engine._pendingLoad = e.buildIndex;
            return true;
        }
    }
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
    return false;
}

bool SceneManager::IsLoadPending() {
    // -2 means no request; -1 is already taken as the build index of the empty starting scene.
    return Engine::Instance()._pendingLoad != -2;
}

Scene& SceneManager::GetActiveScene() {
    return *Engine::Instance()._activeScene;
}

Scene& SceneManager::PersistentScene() {
    return *Engine::Instance()._persistentScene;
}

int SceneManager::SceneCountInBuildSettings() {
    return static_cast<int>(Engine::Instance()._sceneEntries.size());
}

std::string SceneManager::SceneNameOf(int buildIndex) {
    for (auto& e : Engine::Instance()._sceneEntries)
        if (e.buildIndex == buildIndex) return e.name;
    return {};
}

bool SceneManager::VisitLoaded(bool includeInactive, GameObject::Visitor visitor, void* context) {
    Engine& engine = Engine::Instance();
    for (Scene* scene : {engine._activeScene.get(), engine._persistentScene.get()}) {
        const auto& roots = scene->_roots;
        // Indexing and reading the size again on each pass keeps the loop valid if a visitor adds
        // roots. A false result ends the walk over both scenes, which lets a search stop at its
        // first match.
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (!roots[i]->VisitComponents(true, includeInactive, visitor, context)) return false;
    }
    return true;
}

}  // namespace engine
