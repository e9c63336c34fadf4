/*
 * Marks the current interface language among a set of entries. A tap travels from the item to its
 * popup, which writes the preference and then re-reads it, so the highlight follows the stored
 * language and not the tap itself. Each item turns that answer into one of three looks, and the
 * popup treats all its items alike, including the one just left.
 */
#include "account/ChooseLangPopup.h"

#include "engine/core/GameObject.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"

namespace zavik {

namespace {
void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}
}  // namespace

void ChooseLangItem::SetIsOn(bool on) {
    _isOn = on;
    Refresh();
}

// IsDisabled outranks _isOn, which is still kept. Changing IsDisabled redraws nothing by itself;
// the new look appears at the next SetIsOn.
void ChooseLangItem::Refresh() {
    if (IsDisabled) {
        SetShown(ActiveState.Get(), false);
        SetShown(InactiveState.Get(), false);
        SetShown(DisabledState.Get(), true);
        return;
    }
    SetShown(ActiveState.Get(), _isOn);
    SetShown(InactiveState.Get(), !_isOn);
    SetShown(DisabledState.Get(), false);
}

void ChooseLangItem::Click() {
    if (zavik::ChooseLangPopup* owner = ChooseLangPopup.Get()) owner->ClickItem(Lang);
}

void ChooseLangPopup::Show(const std::any&) {
    SetShown(Content.Get(), true);
    RefreshItems();
}

void ChooseLangPopup::Hide() {
    SetShown(Content.Get(), false);
}

void ChooseLangPopup::ClickItem(ZavikLanguage lang) {
    if (GamePreferences* preferences = Managers::Preferences()) preferences->SetCurrentLanguage(lang);
    RefreshItems();
}

void ChooseLangPopup::RefreshItems() {
    GamePreferences* preferences = Managers::Preferences();
    // Without preferences the current language is None, so an entry with a real language is shown
    // as off.
    const ZavikLanguage current = preferences ? preferences->CurrentLanguage() : ZavikLanguage::None;
    for (const engine::Ref<ChooseLangItem>& ref : Items)
        if (ChooseLangItem* item = ref.Get()) item->SetIsOn(item->Lang == current);
}

}  // namespace zavik
