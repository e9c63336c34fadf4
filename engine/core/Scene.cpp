#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Event<Scene&> SceneManager::sceneLoaded;

GameObject* Scene::CreateGameObject(std::string name) { return GameObject::CreateIn(this, std::move(name), nullptr, false); }

GameObject* Scene::CreateUIObject(std::string name) { return GameObject::CreateIn(this, std::move(name), nullptr, true); }

void Scene::AddRoot(GameObject* object) { roots_.push_back(object); }

void Scene::RemoveRoot(GameObject* object) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
}

void SceneManager::RegisterScene(std::string name, int buildIndex, Builder builder) {
    auto& entries = Engine::Instance().sceneEntries_;
    for (auto& e : entries) {
        if (e.buildIndex == buildIndex) {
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
    for (auto& e : engine.sceneEntries_) {
        if (e.buildIndex == buildIndex) {
            engine.pendingLoad_ = buildIndex;
            return true;
        }
    }
    Log::Error("Cannot load scene: build index " + std::to_string(buildIndex) + " is not in the build list");
    return false;
}

bool SceneManager::LoadScene(std::string_view name) {
    Engine& engine = Engine::Instance();
    for (auto& e : engine.sceneEntries_) {
        if (e.name == name) {
            engine.pendingLoad_ = e.buildIndex;
            return true;
        }
    }
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
    return false;
}

bool SceneManager::IsLoadPending() { return Engine::Instance().pendingLoad_ != -2; }

Scene& SceneManager::GetActiveScene() { return *Engine::Instance().activeScene_; }

Scene& SceneManager::PersistentScene() { return *Engine::Instance().persistentScene_; }

int SceneManager::SceneCountInBuildSettings() { return static_cast<int>(Engine::Instance().sceneEntries_.size()); }

std::string SceneManager::SceneNameOf(int buildIndex) {
    for (auto& e : Engine::Instance().sceneEntries_)
        if (e.buildIndex == buildIndex) return e.name;
    return {};
}

bool SceneManager::VisitLoaded(bool includeInactive, GameObject::Visitor visitor, void* context) {
    Engine& engine = Engine::Instance();
    for (Scene* scene : {engine.activeScene_.get(), engine.persistentScene_.get()}) {
        const auto& roots = scene->roots_;
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (!roots[i]->VisitComponents(true, includeInactive, visitor, context)) return false;
    }
    return true;
}

}  // namespace engine
