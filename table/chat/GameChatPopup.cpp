#include "table/chat/GameChatPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "foundation/popups/PopupAnim.h"
#include "foundation/screen/ApplySafeArea.h"
#include "table/chat/PhrasesChatTab.h"
#include "table/chat/SmilesChatTab.h"

namespace zavik {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

GameChatPopup::GameChatPopup() {
    RegisterInvoke("UpdateTab", &GameChatPopup::UpdateTab);
}

void GameChatPopup::Start() {
    ApplySafeArea* safeArea = SafeArea.Get();
    if (safeArea == nullptr) return;
    const float safeHeight = safeArea->SafeHeight();
    if (safeHeight >= kFullHeight) return;
    const float cut = kFullHeight - safeHeight;
    for (const auto* ref : {&FakeRect, &BgRect, &ScrollRect}) {
        if (engine::RectTransform* rect = ref->Get()) {
            const engine::Vec2 size = rect->sizeDelta();
            rect->SetSizeDelta(engine::Vec2(size.x, size.y - cut));
        }
    }
}

void GameChatPopup::OnDisable() {
    if (_open) HideImmediately();
}

void GameChatPopup::SwapButtons(bool open) {
    SetShown(OpenButton, !open);
    SetShown(CloseButton, open);
    SetShown(OtherOpenButton, !open);
    SetShown(OtherCloseButton, false);
    SetShown(OtherOpenButton2, !open);
}

void GameChatPopup::Show(const std::any& args) {
    // Shown again while open (its button is hidden then, so only by code) it counts once.
    if (!_open) CountUp();
    _open = true;
    OnShow.Invoke(args);
    SetShown(RaycastBlock, true);
    if (zavik::FromCellPopupAnim* anim = FromCellPopupAnim.Get()) anim->Show(SourceRect.Get());
    SwapButtons(true);
    Invoke("UpdateTab", kUpdateTabDelay);
}

void GameChatPopup::UpdateTab() {
    if (zavik::PhrasesChatTab* phrases = PhrasesChatTab.Get()) {
        phrases->UpdateItems();
        phrases->UpdateDestinations();
    }
    if (zavik::SmilesChatTab* smiles = SmilesChatTab.Get()) smiles->UpdateItems();
}

void GameChatPopup::Hide() {
    // A second close (a sent smile and the close button in one frame) must not lower the count of
    // another popup.
    if (!_open) return;
    SimplePopup::Hide();
    _open = false;
    if (zavik::FromCellPopupAnim* anim = FromCellPopupAnim.Get()) anim->Hide();
    SetShown(RaycastBlock, false);
    SwapButtons(false);
}

void GameChatPopup::HideImmediately() {
    // Closing a popup that is not open leaves the open count alone.
    if (_open) SimplePopup::HideImmediately();
    _open = false;
    CancelInvoke("UpdateTab");
    if (zavik::FromCellPopupAnim* anim = FromCellPopupAnim.Get()) anim->HideImmediately();
    SetShown(RaycastBlock, false);
    SwapButtons(false);
}

}  // namespace zavik
