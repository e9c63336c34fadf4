// The in-game menu's look and open state: a column of buttons that drops in over a dark veil, and
// the settings panel that grows out of the settings button. While the menu is open the reconnect
// and lost-control overlays step aside (they are told on every open and close), and a copy of the
// main player panel shows above the veil.
//
// Slots: five button containers placed by UpdateState; the fourth (the new-game button) shows only
// where a new game can be started from the table: offline, or in a rating game the main player
// has finished.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/CubicBezier.h"
#include "engine/tween/Tween.h"
#include "table/TableViews.h"
#include "table/ViewRef.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace zavik {

class LostControlPanel;
class ReconnectPanel;

// The copy of the main player panel shown above the menu's veil.
class IMainPlayerPanelFake {
public:
    virtual ~IMainPlayerPanelFake() = default;

    virtual void Show() = 0;
    virtual void Hide() = 0;
};

// The shared option popup that the menu's settings open; the menu only ever closes it.
class IOptionPickerPopup {
public:
    virtual ~IOptionPickerPopup() = default;

    virtual void HideImmediately() = 0;
};

class GameMenuAnimations : public engine::Behaviour, public IGameMenuAnimations {
public:
    static const char* ClassName() { return "GameMenuAnimations"; }

    static constexpr int kSlots = 5;
    static constexpr float kDropScale = 0.6666f;
    static constexpr float kStep = 0.1667f;
    static constexpr engine::Vec2 kSettingsButtonSize{702, 172};
    static constexpr engine::Vec2 kSettingsOpenSize{678, 896};
    static constexpr engine::Vec2 kSettingsClosedSize{630, 132};
    static constexpr engine::Vec2 kSettingsOpenPosition{0, -9};

    engine::Ref<engine::GameObject> Container;
    engine::Ref<engine::CanvasGroup> ContainerGroup;
    std::array<engine::Ref<engine::RectTransform>, kSlots> ButtonContainers;
    std::vector<engine::Ref<engine::RectTransform>> Buttons;
    std::vector<engine::Ref<engine::CanvasGroup>> ButtonGroups;
    engine::Ref<engine::Image> Blackout;
    engine::Ref<engine::GameObject> RaycastBlock;
    engine::Ref<engine::RectTransform> BackgroudSettings;
    engine::Ref<engine::CanvasGroup> ContentSettings;
    engine::Ref<zavik::LostControlPanel> LostControlPanel;
    engine::Ref<zavik::ReconnectPanel> ReconnectPanel;
    ViewRef<IMainPlayerPanelFake> FakePanel;
    ViewRef<IOptionPickerPopup> Picker;

    bool IsOpen() const override { return _isOpen; }
    bool SettingsShown() const;

    void Show();
    void Hide();
    void HideImmediately() override;
    void ShowSettings();
    void HideSettings();
    void OnClickBlackout();
    void RestartGame();
    void UpdateState();

    // The slot positions for a menu with (true) or without the fourth slot.
    static std::array<float, kSlots> SlotYs(bool withFourthSlot);

    float CustomEaseButtonTranslateShow(float time, float duration) const;
    float CustomEaseButtonColorShow(float time, float duration) const;
    float CustomEaseButtonTranslateHide(float time, float duration) const;
    float CustomEaseButtonColorHide(float time, float duration) const;

protected:
    void OnDestroy() override;

private:
    void KillSequence();

    bool _isOpen = false;
    engine::Sequence _sequence;
    engine::CubicBezier _buttonShowTranslateCurve{0.002f, 0, 0.154f, 1.2f};
    engine::CubicBezier _buttonShowColorCurve{1, 0, 0.954f, 0.78f};
    engine::CubicBezier _buttonHideTranslateCurve{0.537f, -0.2f, 0.58f, 0.58f};
    engine::CubicBezier _buttonHideColorCurve{0.18f, 0.31f, 0.646f, 0.77f};
};

}  // namespace zavik
