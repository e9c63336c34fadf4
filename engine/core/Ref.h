#pragma once
// Ref<T>: a weak handle to a scene object or component. It reads null once the target has been
// destroyed, so delayed work (network replies, delayed calls, tweens) can test it instead of
// keeping a raw pointer across frames. Main thread only.

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _target(other._target), _alive(other._alive) {}

    Ref& operator=(T* target) {
        Assign(target);
        return *this;
    }

    T* Get() const { return (_alive && *_alive) ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        _target = nullptr;
        _alive.reset();
    }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }
    template <class U>
    bool operator==(const U* other) const {
        return Get() == other;
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    template <class U>
    friend class Ref;

    void Assign(T* target) {
        if (target && !static_cast<const Object*>(target)->IsDestroyed()) {
            _target = target;
            _alive = static_cast<const Object*>(target)->AliveToken();
        } else {
            Reset();
        }
    }

    T* _target = nullptr;
    std::shared_ptr<const bool> _alive;
};

}  // namespace engine
