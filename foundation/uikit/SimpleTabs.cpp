/*
 * Gives each tab its index and a click callback, then turns every new value into show, hide or
 * slide calls on the tabs.
 */
#include "foundation/uikit/SimpleTabs.h"

#include "foundation/uikit/SimpleTabsItem.h"

namespace zavik {

void SimpleTabs::Start() {
    engine::Ref<SimpleTabs> self(this);
    for (size_t i = 0; i < Tabs.size(); ++i)
        if (SimpleTabsItem* tab = Tabs[i].Get())
            tab->Init(static_cast<int>(i), [self](int index) {
                if (self) self->OnClick(index);
            });
    SetValue(InitialValue);
}

void SimpleTabs::SetValue(int value) {
    const int old = _value;
    // Raised before _value and the tabs change, so a handler that reads Value still gets the old
    // one.
    OnValueChanged.Invoke(value);
    for (size_t i = 0; i < Tabs.size(); ++i) {
        SimpleTabsItem* tab = Tabs[i].Get();
        if (!tab) continue;
        const int index = static_cast<int>(i);
        if (value == old) {
            if (index == value)
                tab->Show();
            else
                tab->Hide();
        } else if (index == value) {
            // Going from 0 to 2, tab 2 enters from the left and tab 0 leaves to the right.
            tab->ShowAnimated(old < value);
        } else if (index == old) {
            tab->HideAnimated(value < old);
        } else {
            tab->Hide();
        }
    }
    _value = value;
}

}  // namespace zavik
