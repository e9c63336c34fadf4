// The in-game menu's settings built with the menus' option fields: the table skin, the deck skin
// and the hand order as picker fields in the menu's settings panel, opening the scene's shared
// option popup, which the in-game menu closes when it closes at once.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "table/GameMenuAnimations.h"
#include "table/IOptionField.h"

namespace zavik {

class EnumPicker;
class EnumPickerData;

// An option field of the menus seen by the table.
class PickerOptionField : public engine::Behaviour, public IOptionField {
public:
    engine::Ref<EnumPickerData> Field;

    void SetTexts(const std::vector<std::string>& texts) override;
    int Value() const override;
    void SetValue(int value) override;
    engine::Event<int>& ValueChanged() override;

private:
    engine::Event<int> _none;
};

// The shared option popup seen by the in-game menu.
class PickerPopupCloser : public engine::Behaviour, public IOptionPickerPopup {
public:
    engine::Ref<EnumPicker> Picker;

    void HideImmediately() override;
};

// Fills the settings panel of `menu` with the three fields and a GameMenu that handles them.
void BuildGameMenuSettings(GameMenuAnimations& menu, EnumPicker* picker);

}  // namespace zavik
