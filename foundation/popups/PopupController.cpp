/*
 * Turns a PopupType into a call on the matching popup: each open or close method looks it up with
 * FindPopup and passes over a type that has no live popup. The count is not touched on that path;
 * SimplePopup's own methods call back into SetShowCount.
 */
#include "foundation/popups/PopupController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/popups/SimplePopup.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

void PopupController::Awake() {
    uikit::ClaimFirstInstance(_instance, this, "One PopupController Destroyed");
}

SimplePopup* PopupController::FindPopup(zavik::PopupType type) const {
    // A Ref whose popup is gone gives null here and is skipped, so a later live popup of the same
    // type can still be found.
    for (const engine::Ref<SimplePopup>& popup : Popups)
        if (SimplePopup* p = popup.Get(); p != nullptr && p->PopupType == type) return p;
    return nullptr;
}

void PopupController::ShowPopup(zavik::PopupType type) {
    ShowPopup(type, std::any());
}

void PopupController::ShowPopup(zavik::PopupType type, const std::any& args) {
    if (SimplePopup* popup = FindPopup(type)) popup->Show(args);
}

void PopupController::HidePopup(zavik::PopupType type) {
    if (SimplePopup* popup = FindPopup(type)) popup->Hide();
}

void PopupController::HideImmediatelyPopup(zavik::PopupType type) {
    if (SimplePopup* popup = FindPopup(type)) popup->HideImmediately();
}

void PopupController::ShowImmediatelyPopup(zavik::PopupType type) {
    if (SimplePopup* popup = FindPopup(type)) popup->ShowImmediately();
}

void PopupController::HideAllPopupsImmideately() {
    // A copy: a popup's hide may change the list.
    std::vector<engine::Ref<SimplePopup>> popups = Popups;
    for (const engine::Ref<SimplePopup>& popup : popups)
        if (SimplePopup* p = popup.Get()) p->HideImmediately();
}

void PopupController::SetShowCount(int value) {
    if (value < 0) return;
    _showedCount = value;
    // Raised after the store, so a handler that reads ShowCount sees the new value.
    ShowCountChanged.Invoke(value);
}

}  // namespace zavik
