/*
 * Passes show and hide requests on to the animator and records each one in _shouldBeOpen first.
 * The two menu callbacks act on that record: opening the menu hides the overlay but keeps it,
 * closing the menu uses it up.
 */
#include "table/LostControlPanel.h"

#include "engine/core/Log.h"
#include "table/LostControlAnimations.h"
#include "table/ZavikGame.h"

namespace zavik {

bool LostControlPanel::IsOpen() const {
    return LostControlAnimations && LostControlAnimations->IsOpen();
}

bool LostControlPanel::MenuIsOpen() const {
    const IGameMenuAnimations* menu = GameMenuAnimations.Get();
    return menu && menu->IsOpen();
}

void LostControlPanel::Show() {
    _shouldBeOpen = true;
    // The request is already recorded, so closing the menu still takes the seat back even if the
    // overlay never appeared.
    if (MenuIsOpen()) return;
    if (LostControlAnimations) LostControlAnimations->PlayShow();
}

void LostControlPanel::Hide() {
    _shouldBeOpen = false;
    if (LostControlAnimations) LostControlAnimations->PlayHide();
}

// Doesn't check the menu, unlike Show.
void LostControlPanel::ShowImmediately() {
    _shouldBeOpen = true;
    if (LostControlAnimations) LostControlAnimations->ShowImmediately();
}

void LostControlPanel::HideImmediately() {
    _shouldBeOpen = false;
    if (LostControlAnimations) LostControlAnimations->HideImmediately();
}

void LostControlPanel::GameMenuWasOpen() {
    if (_shouldBeOpen && LostControlAnimations) LostControlAnimations->PlayHide();
}

void LostControlPanel::GameMenuWasClose() {
    if (!_shouldBeOpen) return;
    // The player came through the menu: the seat is asked back once, and the overlay stays closed
    // until a snapshot says a bot plays the seat again.
    _shouldBeOpen = false;
    if (ZavikGame* game = ZavikGame::Instance())
        game->SendRecoverControl();
    else
        engine::Log::Warning("LostControlPanel: no table controller to take the seat back");
    // Returns without effect when GameMenuWasOpen has already hidden the overlay.
    if (LostControlAnimations) LostControlAnimations->PlayHide();
}

}  // namespace zavik
