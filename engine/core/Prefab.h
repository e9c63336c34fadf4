#pragma once
// An object template: a named function that builds a scene object (its components, children and
// values) under a parent. Our scene objects are made by code, not loaded from saved files, so
// "instantiate the template" means running its builder again; every instance is a fresh object.
// Callers keep templates by value (views hold them as members, settings records name them).

#include <functional>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

class Prefab {
public:
    using Builder = std::function<GameObject*(Transform* parent)>;

    Prefab() = default;
    Prefab(std::string name, Builder builder) : _name(std::move(name)), _builder(std::move(builder)) {}

    const std::string& name() const { return _name; }
    explicit operator bool() const { return static_cast<bool>(_builder); }

    // A new instance under `parent` (null: a root of the active scene). Null, with an error line,
    // for an empty template or a builder that made nothing.
    GameObject* Instantiate(Transform* parent = nullptr) const {
        GameObject* made = _builder ? _builder(parent) : nullptr;
        if (!made) Log::Error("The object you want to instantiate is null. (" + _name + ")");
        return made;
    }
    // The instance's component of type T (null, and the instance kept, when it has none).
    template <class T>
    T* Instantiate(Transform* parent = nullptr) const {
        GameObject* made = Instantiate(parent);
        return made ? made->GetComponent<T>() : nullptr;
    }

private:
    std::string _name;
    Builder _builder;
};

}  // namespace engine
