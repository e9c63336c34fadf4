/*
 * Switches one tab's objects between open and closed and reports this to the components on its
 * event target. The strip supplies the index and callback through Init, and the button's click
 * travels back through that callback. The show and hide methods all pass through SetIsOpen.
 */
#include "foundation/uikit/SimpleTabsItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "foundation/uikit/SimpleTabsItemAnim.h"

namespace zavik {

namespace {
void SetAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const auto& object : objects)
        if (object) object->SetActive(active);
}
}  // namespace

void SimpleTabsItem::Init(int index, std::function<void(int)> onClick) {
    _index = index;
    _onClick = std::move(onClick);
}

void SimpleTabsItem::Start() {
    if (engine::Button* button = Button.Get()) _buttonClick = button->onClick.Subscribe([this] { OnClick(); });
}

void SimpleTabsItem::OnClick() {
    // Without a callback from Init a click does nothing.
    if (_onClick) _onClick(_index);
}

void SimpleTabsItem::Show() {
    SetAll(Elements, true);
    for (const auto& anim : AnimatedElements)
        if (anim) anim->Show();
    SetAll(HiddenElements, false);
    // Comes last, so handlers find the tab's contents already switched on.
    SetIsOpen(true);
}

void SimpleTabsItem::Hide() {
    // Comes first, so handlers run before the contents are switched off.
    SetIsOpen(false);
    SetAll(Elements, false);
    for (const auto& anim : AnimatedElements)
        if (anim) anim->Hide();
    SetAll(HiddenElements, true);
}

void SimpleTabsItem::ShowAnimated(bool left) {
    SetAll(Elements, true);
    for (const auto& anim : AnimatedElements)
        if (anim) anim->FadeIn(left);
    SetIsOpen(true);
}

void SimpleTabsItem::HideAnimated(bool left) {
    SetIsOpen(false);
    SetAll(Elements, false);
    for (const auto& anim : AnimatedElements)
        if (anim) anim->FadeOut(left);
}

void SimpleTabsItem::SetIsOpen(bool value) {
    if (engine::GameObject* target = EventTarget.Get()) {
        // Showing a tab that is already open still notifies the handlers, but with false.
        const bool changed = value != _isOpen;
        // Copy first: a handler may add or remove components of the target.
        std::vector<engine::Ref<engine::Component>> receivers;
        for (const auto& component : target->components())
            if (dynamic_cast<ITabEventTarget*>(component.get())) receivers.emplace_back(component.get());
        for (const auto& receiver : receivers) {
            // An earlier handler may have destroyed this receiver, so the reference is tested
            // again before use.
            auto* handler = receiver ? dynamic_cast<ITabEventTarget*>(receiver.Get()) : nullptr;
            if (!handler) continue;
            if (value)
                handler->OnShowTab(changed);
            else
                handler->OnHideTab(changed);
        }
    }
    // Set after the handlers have run, so IsOpen still gives the previous state inside them.
    _isOpen = value;
}

}  // namespace zavik
