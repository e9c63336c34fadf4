// A weak handle to a view reached through one of its interfaces. The view is a component that
// implements the interface; the handle watches the component, so a destroyed view reads as
// absent and the caller skips it instead of calling into freed memory.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zavik {

template <class I>
class ViewRef {
public:
    ViewRef() = default;
    ViewRef(std::nullptr_t) {}
    // A component that implements I; anything else (or null) makes an empty handle.
    ViewRef(engine::Component* component) { Set(component); }
    template <class C, class = std::enable_if_t<std::is_base_of_v<engine::Component, C> && std::is_base_of_v<I, C>>>
    ViewRef(C* view) {
        Set(view);
    }

    void Set(engine::Component* component) {
        _view = component ? dynamic_cast<I*>(component) : nullptr;
        _component = _view ? component : nullptr;
    }

    I* Get() const { return _component ? _view : nullptr; }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // The component behind the view, or null once it is destroyed.
    engine::Component* Component() const { return _component.Get(); }

private:
    engine::Ref<engine::Component> _component;
    I* _view = nullptr;
};

}  // namespace zavik
