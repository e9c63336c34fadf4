// Development aid of a list: logs the list's and its scroll bar's positions on every scroll.
// The masks are kept for the scene and not used.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class ScrollRect;
class Scrollbar;
}  // namespace engine

namespace zavik {

class ScrollMask : public engine::Behaviour {
public:
    engine::Ref<engine::ScrollRect> ScrollRect;
    engine::Ref<engine::Scrollbar> Scrollbar;
    engine::Ref<engine::GameObject> TopMask;
    engine::Ref<engine::GameObject> BotMask;

    void Start() override;

private:
    void OnValueChanged();
    engine::Connection _valueChanged;
};

}  // namespace zavik
