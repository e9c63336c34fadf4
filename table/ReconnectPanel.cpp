/*
 * Switches between the reconnect overlay and the lost-control panel, and keeps the overlay out of
 * the way while the game menu is open. _shouldBeOpen records that the overlay is wanted even when
 * the menu hides it; the two menu callbacks read it. The error methods change the message and
 * schedule LeaveGame, and the methods that end the overlay cancel that pending call.
 */
#include "table/ReconnectPanel.h"

#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "foundation/text/StringExtended.h"
#include "table/LostControlAnimations.h"
#include "table/LostControlPanel.h"
#include "table/ZavikGame.h"

namespace zavik {

void ReconnectPanel::Awake() {
    // Invoke finds the method by name, so the "LeaveGame" strings below must match the name
    // registered here.
    ENGINE_REGISTER_INVOKE(LeaveGame);
}

bool ReconnectPanel::IsOpen() const {
    return LostControlAnimations && LostControlAnimations->IsOpen();
}

bool ReconnectPanel::MenuIsOpen() const {
    const IGameMenuAnimations* menu = GameMenuAnimations.Get();
    return menu && menu->IsOpen();
}

void ReconnectPanel::SetMessage(std::string_view term) {
    engine::Text* message = Message.Get();
    if (!message) return;
    engine::Localization& localization = engine::Localization::Instance();
    message->SetText(StringExtended::FixRTLFormat(localization.GetTranslation(term)));
    message->SetRightToLeft(localization.IsRight2Left());
}

void ReconnectPanel::Show() {
    // Another close of the socket while the overlay is up changes nothing.
    if (IsOpen()) return;
    _shouldBeOpen = true;
    // Set now even when the menu hides the overlay, so that closing the menu never brings back
    // the text of an earlier reconnection.
    SetMessage("GamePlay/LostControl/Connecting");
    // _shouldBeOpen is already true here, so GameMenuWasClose will bring the overlay up.
    if (MenuIsOpen()) return;
    if (LostControlAnimations) LostControlAnimations->ShowImmediately();
    if (zavik::LostControlPanel* panel = LostControlPanel.Get()) panel->HideImmediately();
}

void ReconnectPanel::ShowLostControl() {
    _shouldBeOpen = false;
    CancelInvoke();
    if (LostControlAnimations) LostControlAnimations->HideImmediately();
    if (zavik::LostControlPanel* panel = LostControlPanel.Get()) panel->ShowImmediately();
}

void ReconnectPanel::BackToTheGame() {
    _shouldBeOpen = false;
    // Without this, a leave scheduled by an earlier error would still take the player out of the
    // game after reconnecting.
    CancelInvoke();
    SetMessage("GamePlay/LostControl/BackToTheGame");
    if (LostControlAnimations) LostControlAnimations->PlayHide();
}

void ReconnectPanel::JoinError() {
    SetMessage("GamePlay/LostControl/CantJoin");
    // Cancelling first leaves one pending call after repeated errors, with the delay counted from
    // the latest.
    CancelInvoke();
    Invoke("LeaveGame", kLeaveDelay);
}

void ReconnectPanel::InternetError() {
    CancelInvoke();
    SetMessage("GamePlay/LostControl/CantReconnect");
    Invoke("LeaveGame", kLeaveDelay);
}

void ReconnectPanel::HideImmediately() {
    _shouldBeOpen = false;
    CancelInvoke();
    if (LostControlAnimations) LostControlAnimations->HideImmediately();
}

void ReconnectPanel::LeaveGame() {
    if (ZavikGame* game = ZavikGame::Instance())
        game->LeaveGame();
    else
        engine::Log::Warning("ReconnectPanel: no table controller to leave the game through");
}

void ReconnectPanel::GameMenuWasOpen() {
    // The flag stays true, so GameMenuWasClose can show the overlay again.
    if (_shouldBeOpen && LostControlAnimations) LostControlAnimations->PlayHide();
}

void ReconnectPanel::GameMenuWasClose() {
    if (_shouldBeOpen && LostControlAnimations) LostControlAnimations->PlayShow();
}

}  // namespace zavik
