/*
 * Puts the bar of chat buttons at its top or bottom height, at once or with a tween, and makes the
 * gift button's visibility and input match. The Locate methods set the end state directly, while
 * the Move methods build it into _sequence. All four kill that shared sequence first, since a
 * tween still running would go on overwriting the position and alpha just set.
 */
#include "table/chat/GameChatAnimations.h"

#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "table/ZavikGame.h"

namespace zavik {

bool GameChatAnimations::IsOfflineGame() {
    ZavikGame* game = ZavikGame::Instance();
    return game != nullptr && game->SinglePlayer;
}

void GameChatAnimations::SetGifts(float alpha, bool interactable) {
    engine::CanvasGroup* gifts = GiftsButton.Get();
    if (gifts == nullptr) return;
    // Alpha and input are set together, so a hidden button neither reacts nor blocks taps on what
    // lies behind it.
    gifts->SetAlpha(alpha);
    gifts->interactable = interactable;
    gifts->blocksRaycasts = interactable;
}

void GameChatAnimations::OnDestroy() {
    // The sequence moves objects this component refers to, so it must not run on after it.
    _sequence.Kill();
}

void GameChatAnimations::LocateButtonsToBot() {
    _sequence.Kill();
    if (engine::RectTransform* bar = ButtonsContainerRect.Get())
        bar->SetAnchoredPosition(engine::Vec2(bar->anchoredPosition().x, ButtonsContainerRectBotY));
    SetGifts(0, false);
}

void GameChatAnimations::LocateButtonsToTop() {
    _sequence.Kill();
    if (engine::RectTransform* bar = ButtonsContainerRect.Get())
        bar->SetAnchoredPosition(engine::Vec2(bar->anchoredPosition().x, ButtonsContainerRectTopY));
    if (IsOfflineGame())
        SetGifts(0, false);
    else
        SetGifts(1, true);
}

void GameChatAnimations::MoveButtonsToTop() {
    _sequence.Kill();
    _sequence = engine::Tweens::Sequence();
    if (engine::RectTransform* bar = ButtonsContainerRect.Get())
        _sequence.Insert(
            0,
            engine::Tweens::AnchorPosY(bar, ButtonsContainerRectTopY, kMoveDuration).SetEase(engine::Ease::InOutCubic));
    if (engine::CanvasGroup* gifts = GiftsButton.Get()) {
        if (IsOfflineGame()) {
            // Offline there is nothing to fade in: the button is hidden at once while the bar
            // still moves.
            SetGifts(0, false);
        } else {
            gifts->interactable = true;
            gifts->blocksRaycasts = true;
            // The fade runs from 0.15 s to 0.3 s and so ends together with the bar's move; input
            // is already on from the start.
            _sequence.Insert(0.15f, engine::Tweens::Fade(gifts, 1.0f, 0.15f).SetEase(engine::Ease::Linear));
        }
    }
    _sequence.SetTarget(this);
}

void GameChatAnimations::MoveButtonsToBot() {
    _sequence.Kill();
    _sequence = engine::Tweens::Sequence();
    if (engine::RectTransform* bar = ButtonsContainerRect.Get())
        _sequence.Insert(
            0,
            engine::Tweens::AnchorPosY(bar, ButtonsContainerRectBotY, kMoveDuration).SetEase(engine::Ease::InOutCubic));
    if (engine::CanvasGroup* gifts = GiftsButton.Get()) {
        _sequence.Insert(0, engine::Tweens::Fade(gifts, 0.0f, 0.15f).SetEase(engine::Ease::Linear));
        // The callback runs later, when the button may be gone, so it holds a Ref and asks it
        // again instead of keeping the raw pointer.
        engine::Ref<engine::CanvasGroup> giftsRef(gifts);
        // Input goes off when the bar arrives, at 0.3 s, though the fade ends at 0.15 s. Killing
        // the sequence before that drops this callback too, so a move to the top begun midway
        // keeps the input it has just switched on.
        _sequence.InsertCallback(kMoveDuration, [giftsRef] {
            if (engine::CanvasGroup* g = giftsRef.Get()) {
                g->interactable = false;
                g->blocksRaycasts = false;
            }
        });
    }
    _sequence.SetTarget(this);
}

}  // namespace zavik
