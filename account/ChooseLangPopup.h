// The first-launch language chooser of the start-up scene: one entry per language; a tap on an
// entry makes it the interface language at once (the texts switch), and the scene's confirm
// control goes on to the main menu.
#pragma once

#include <any>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/records/ZavikLanguage.h"

namespace engine {
class Text;
}

namespace zavik {

class ChooseLangPopup;

class ChooseLangItem : public engine::Behaviour {
public:
    engine::Ref<zavik::ChooseLangPopup> ChooseLangPopup;
    ZavikLanguage Lang = ZavikLanguage::English;
    bool IsDisabled = false;
    engine::Ref<engine::GameObject> ActiveState;
    engine::Ref<engine::GameObject> InactiveState;
    engine::Ref<engine::GameObject> DisabledState;
    engine::Ref<engine::Text> ActiveLabel;
    engine::Ref<engine::Text> InactiveLabel;
    engine::Ref<engine::Text> DisabledLabel;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    // Bound to the entry's button; calls the owner whether the entry is disabled or not.
    void Click();

private:
    void Refresh();
    bool _isOn = false;
};

class ChooseLangPopup : public engine::Behaviour {
public:
    std::vector<engine::Ref<ChooseLangItem>> Items;
    engine::Ref<engine::GameObject> Content;

    void Show(const std::any& args);
    void Hide();
    void ClickItem(ZavikLanguage lang);

private:
    void RefreshItems();
};

}  // namespace zavik
