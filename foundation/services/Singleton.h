// Base of the client's two long-lived single objects (the service holder and the picture
// fetcher): finds the one instance of T in the loaded scenes, or creates it on an object of its
// own that survives scene loads. Once the instance has been destroyed (which only happens when the
// application ends) no instance is handed out again.
#pragma once

#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace zavik {

template <class T>
class Singleton : public engine::Behaviour {
public:
    // The one instance of T, or nullptr once the application is quitting. T names itself
    // through a static `ClassName()`.
    static T* Instance() {
        if (applicationIsQuitting) {
            engine::Log::Warning(std::string("[Singleton] Instance '") + T::ClassName() +
                                 "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard<std::recursive_mutex> guard(_lock);
        if (T* known = _instance.Get()) return known;
        auto found = engine::SceneManager::template FindObjectsOfType<T>(true);
        if (found.size() > 1) {
            engine::Log::Error(
                "[Singleton] Something went really wrong  - there should never be more than 1 "
                "singleton! Reopening the scene might fix it.");
            _instance = engine::Ref<T>(found.front());
        } else if (found.empty()) {
            engine::GameObject* holder = engine::GameObject::Create(std::string("(singleton) ") + T::ClassName());
            T* created = holder->AddComponent<T>();
            _instance = engine::Ref<T>(created);
            engine::GameObject::DontDestroyOnLoad(holder);
            engine::Log::Error(std::string("[Singleton] An instance of ") + T::ClassName() +
                               " is needed in the scene, so '" + holder->Name() +
                               "' was created with DontDestroyOnLoad.");
        } else {
            _instance = engine::Ref<T>(found.front());
            engine::Log::Error("[Singleton] Using instance already created: " + found.front()->gameObject()->Name());
        }
        return _instance.Get();
    }

    static bool IsQuitting() { return applicationIsQuitting; }

    // Forgets every static of T; only for tests that build a fresh engine per case.
    static void ResetForTests() {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        _instance.Reset();
        applicationIsQuitting = false;
    }

protected:
    void OnDestroy() override { applicationIsQuitting = true; }

private:
    static inline engine::Ref<T> _instance;
    static inline std::recursive_mutex _lock;
    static inline bool applicationIsQuitting = false;
};

}  // namespace zavik
