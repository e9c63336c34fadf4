/*
 * Keeps a toggle's value, its check graphic and its group in step. Value changes pass through Set,
 * which stores the value, lets the group switch the others off, updates the graphic and then
 * raises the event. Toggle and group hold raw pointers to each other, so each destructor unhooks
 * its own side.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace engine {

Toggle::~Toggle() {
    if (_group) _group->UnregisterToggle(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (_group == group) return;
    if (_group) _group->UnregisterToggle(this);
    _group = group;
    if (_group) {
        _group->RegisterToggle(this);
        // A toggle that joins while on wins: the members already in the group are turned off, with
        // notification.
        if (_isOn) _group->NotifyToggleOn(this);
    }
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (_isOn == on) {
        // An unchanged value raises no event, but the alpha is still set again.
        ApplyGraphic();
        return;
    }
    // The value is stored before the group hears of it. The group then calls Set(false) on the
    // others, which does not come back to the group because only an on value notifies it.
    // Listeners of the others therefore run before this toggle's own.
    _isOn = on;
    if (_group && _isOn) _group->NotifyToggleOn(this, notify);
    ApplyGraphic();
    if (notify) onValueChanged.Invoke(_isOn);
}

void Toggle::ApplyGraphic() {
    if (Graphic* g = graphic.Get()) g->SetAlpha(_isOn ? 1.0f : 0.0f);
}

void Toggle::OnEnable() {
    ApplyGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // Only clicks are held to this rule; SetIsOn(false) from code can leave a group with nothing
    // on.
    if (_isOn && _group && !_group->allowSwitchOff) return;
    SetIsOn(!_isOn);
}

ToggleGroup::~ToggleGroup() {
    // Cleared directly, so a toggle that outlives the group does not call UnregisterToggle on it
    // later.
    for (Toggle* t : _toggles) t->_group = nullptr;
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (std::find(_toggles.begin(), _toggles.end(), toggle) == _toggles.end()) _toggles.push_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase(_toggles, toggle);
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    for (Toggle* t : _toggles) {
        if (t == toggle) continue;
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(_toggles.begin(), _toggles.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : _toggles)
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : _toggles) {
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = old;
}

}  // namespace engine
