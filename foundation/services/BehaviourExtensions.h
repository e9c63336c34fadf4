// Two small utilities for components: get-or-add a component on the same object, and run an
// action once after a delay of game time, as a routine that dies with its component.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/time/Routine.h"

namespace zavik {

struct BehaviourExtensions {
    template <class T>
    static T* GetOrAddComponent(engine::Component* component) {
        engine::GameObject* object = component->gameObject();
        if (T* existing = object->GetComponent<T>()) return existing;
        return object->AddComponent<T>();
    }

    // Waits `delay` seconds of game time on `behaviour`, then runs `action` once. The routine stops
    // (and the action never runs) when the behaviour is destroyed or its object deactivated.
    static engine::RoutineHandle RunDelayed(engine::Behaviour* behaviour, std::function<void()> action, float delay);
};

}  // namespace zavik
