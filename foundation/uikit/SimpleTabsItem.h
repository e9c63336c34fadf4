// One tab of a SimpleTabs strip: its button, the objects shown while it is open, the parts that
// slide in and out, the objects shown while it is closed, and an optional target told about
// opening and closing (components implementing ITabEventTarget on that object).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace zavik {

class SimpleTabsItemAnim;

// Receives "OnShowTab" / "OnHideTab" from a tab whose EventTarget is its object; the argument
// tells whether the open state really changed.
struct ITabEventTarget {
    virtual ~ITabEventTarget() = default;
    virtual void OnShowTab(bool changed) { (void)changed; }
    virtual void OnHideTab(bool changed) { (void)changed; }
};

class SimpleTabsItem : public engine::Behaviour {
public:
    engine::Ref<engine::Button> Button;
    std::vector<engine::Ref<engine::GameObject>> Elements;
    std::vector<engine::Ref<SimpleTabsItemAnim>> AnimatedElements;
    std::vector<engine::Ref<engine::GameObject>> HiddenElements;
    engine::Ref<engine::GameObject> EventTarget;

    void Init(int index, std::function<void(int)> onClick);
    void Show();
    void Hide();
    void ShowAnimated(bool left);
    void HideAnimated(bool left);
    // Raises the strip's click callback with this tab's index (the button's click lands here).
    void OnClick();

    bool IsOpen() const { return _isOpen; }
    void SetIsOpen(bool value);
    int index() const { return _index; }

    void Start() override;

private:
    int _index = 0;
    std::function<void(int)> _onClick;
    bool _isOpen = false;
    engine::Connection _buttonClick;
};

}  // namespace zavik
