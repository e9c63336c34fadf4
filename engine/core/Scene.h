#pragma once
// Scenes: named, numbered builders of scene objects. SceneManager loads one scene at a time in
// single mode: at the end of the frame of the request, every object of the old scene is destroyed
// and the new scene's builder runs. Objects marked DontDestroyOnLoad live in the persistent scene
// and are untouched. Before the first load the active scene is an empty one of build index -1.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine {

class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    int buildIndex() const { return _buildIndex; }
    bool isLoaded() const { return _loaded; }
    bool IsPersistent() const { return _persistent; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return _roots; }
    int rootCount() const { return static_cast<int>(_roots.size()); }

    GameObject* CreateGameObject(std::string name);
    GameObject* CreateUIObject(std::string name);

private:
    friend class Engine;
    friend class Object;
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    Scene(std::string name, int buildIndex, bool persistent)
        : _name(std::move(name)), _buildIndex(buildIndex), _persistent(persistent) {}
    void AddRoot(GameObject* object);
    void RemoveRoot(GameObject* object);

    std::string _name;
    int _buildIndex;
    bool _persistent;
    bool _loaded = true;
    std::vector<GameObject*> _roots;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // Adds a scene to the build list; registering a build index again replaces that entry.
    static void RegisterScene(std::string name, int buildIndex, Builder builder);
    // Requests a single-mode load at the end of the current frame; the last request of a frame
    // wins. An unknown scene is refused with an error line.
    static bool LoadScene(int buildIndex);
    static bool LoadScene(std::string_view name);
    static bool IsLoadPending();
    static Scene& GetActiveScene();
    static Scene& PersistentScene();
    static int SceneCountInBuildSettings();
    // The name of the scene of a build index, or empty.
    static std::string SceneNameOf(int buildIndex);

    // Raised after a scene's builder ran.
    static Event<Scene&> sceneLoaded;

    // Components of type T on objects of the active and the persistent scene, depth first in
    // hierarchy order; objects inactive in the hierarchy are skipped unless includeInactive.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        VisitLoaded(includeInactive, &detail::CollectFirst<T>, &found);
        return found;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        VisitLoaded(includeInactive, &detail::CollectAll<T>, &out);
        return out;
    }
    static bool VisitLoaded(bool includeInactive, GameObject::Visitor visitor, void* context);
};

}  // namespace engine
