#pragma once
// An on/off control: a click flips it (inside a group, a click on the active toggle keeps it on
// unless the group allows switching off), its check graphic shows while on, and onValueChanged
// tells the new value. A ToggleGroup keeps at most one of its toggles on.

#include <vector>

#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;
    ~Toggle() override;

    bool isOn() const { return _isOn; }
    // Sets the value and raises onValueChanged when it changed.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* group() const { return _group; }
    void SetGroup(ToggleGroup* group);

    Ref<Graphic> graphic;  // shown (alpha 1) while on, hidden (alpha 0) while off
    Event<bool> onValueChanged;

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;

private:
    void Set(bool on, bool notify);
    void ApplyGraphic();
    bool _isOn = true;
    ToggleGroup* _group = nullptr;
    friend class ToggleGroup;
};

class ToggleGroup : public Behaviour {
public:
    ToggleGroup() = default;
    ~ToggleGroup() override;
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns every other toggle off (with notification) when `toggle` was turned on.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);

private:
    std::vector<Toggle*> _toggles;
};

}  // namespace engine
