// The bar of chat buttons at the table: low while players are searched, high during play. The
// gift button shows only in online games.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace zavik {

class GameChatAnimations : public engine::Behaviour {
public:
    static const char* ClassName() { return "GameChatAnimations"; }
    static constexpr float kMoveDuration = 0.3f;

    engine::Ref<engine::RectTransform> ButtonsContainerRect;
    float ButtonsContainerRectTopY = 0;
    float ButtonsContainerRectBotY = 0;
    engine::Ref<engine::CanvasGroup> GiftsButton;

    void LocateButtonsToBot();
    void LocateButtonsToTop();
    void MoveButtonsToTop();
    void MoveButtonsToBot();

    const engine::Sequence& CurrentSequence() const { return _sequence; }

protected:
    void OnDestroy() override;

private:
    static bool IsOfflineGame();
    void SetGifts(float alpha, bool interactable);

    engine::Sequence _sequence;
};

}  // namespace zavik
