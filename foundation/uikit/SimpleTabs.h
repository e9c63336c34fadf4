// A tab strip: shows one of its tabs and slides the contents of the old and the new tab sideways
// when the choice changes. Each tab's click sets Value. OnValueChanged is raised on every set,
// also when the value stays the same (the tab is then re-shown at once, without a slide).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace zavik {

class SimpleTabsItem;

class SimpleTabs : public engine::Behaviour {
public:
    int InitialValue = 0;
    std::vector<engine::Ref<SimpleTabsItem>> Tabs;
    engine::Event<int> OnValueChanged;

    int Value() const { return _value; }
    void SetValue(int value);
    void OnClick(int index) { SetValue(index); }
    void RiseOnValueChangedEvent(int index) { OnValueChanged.Invoke(index); }

    void Start() override;

private:
    int _value = 0;
};

}  // namespace zavik
