// The frame the table chat opens in (popup types 6 smiles, 7 phrases, 8 gifts): it grows out of
// its chat button, blocks taps on the table, swaps the chat buttons for its close button while
// open and asks its tabs to refresh 0.15 s (unscaled) after opening. On a screen whose safe
// height is below 1336 units its fake frame, background and scroll area are cut by the
// difference.
#pragma once

#include <any>

#include "engine/core/Ref.h"
#include "foundation/popups/SimplePopup.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace zavik {

class ApplySafeArea;
class FromCellPopupAnim;
class PhrasesChatTab;
class SmilesChatTab;

class GameChatPopup : public SimplePopup {
public:
    static const char* ClassName() { return "GameChatPopup"; }
    static constexpr float kFullHeight = 1336;
    static constexpr float kUpdateTabDelay = 0.15f;

    engine::Ref<ApplySafeArea> SafeArea;
    engine::Ref<engine::RectTransform> FakeRect;
    engine::Ref<engine::RectTransform> BgRect;
    engine::Ref<engine::RectTransform> ScrollRect;
    engine::Ref<engine::RectTransform> SourceRect;
    engine::Ref<zavik::FromCellPopupAnim> FromCellPopupAnim;
    engine::Ref<zavik::PhrasesChatTab> PhrasesChatTab;
    engine::Ref<zavik::SmilesChatTab> SmilesChatTab;
    engine::Ref<engine::GameObject> OpenButton;
    engine::Ref<engine::GameObject> CloseButton;
    engine::Ref<engine::GameObject> OtherOpenButton;
    engine::Ref<engine::GameObject> OtherCloseButton;
    engine::Ref<engine::GameObject> OtherOpenButton2;
    engine::Ref<engine::GameObject> RaycastBlock;
    bool UseSelection = true;

    void Show(const std::any& args) override;
    void Hide() override;
    void HideImmediately() override;
    void UpdateTab();

    bool IsOpen() const { return _open; }

    GameChatPopup();

protected:
    void Start() override;
    // The table screen going away closes an open popup at once.
    void OnDisable() override;

private:
    void SwapButtons(bool open);

    bool _open = false;
};

}  // namespace zavik
