// The timed roads between the menu and the table of the scene "main". Every road is one sequence
// of steps at fixed times; starting a road kills the running one without completing it, so a road
// cut short before its initialisation step never initialises the table, and one cut short before
// its leave step never resets it. The table reaches the way back through ITableExit, which this
// component holds while its scene is loaded.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/CubicBezier.h"
#include "engine/tween/Tween.h"
#include "table/TableRoads.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace zavik {

class ApplySafeArea;
class MainMenuButtons;
class SimpleTabs;

class StartGameAnim : public engine::Behaviour, public ITableExit {
public:
    float _duration1 = 0.5f;
    float _shift = 0.2f;
    float _duration2 = 1.2f;
    float _duration3 = 2.0f;

    engine::Ref<zavik::ApplySafeArea> SafeArea;
    engine::Ref<zavik::MainMenuButtons> MainMenuButtons;
    engine::Ref<engine::RectTransform> MainButtons;
    engine::Ref<engine::GameObject> HallButton;
    engine::Ref<engine::GameObject> SettingsButton;
    engine::Ref<engine::CanvasGroup> StoreButtonGroup;
    engine::Ref<engine::RectTransform> Tabs;
    engine::Ref<engine::RectTransform> Top;
    engine::Ref<engine::CanvasGroup> TopGroup;
    engine::Ref<engine::Image> Blackout;
    engine::Ref<engine::Image> CreateRoomBlackout;
    engine::Ref<engine::CanvasGroup> GamePlay;
    engine::Ref<engine::CanvasGroup> GamePlay2;
    engine::Ref<engine::CanvasGroup> Background;
    engine::Ref<zavik::SimpleTabs> SimpleTabs;
    engine::Ref<engine::RectTransform> CanvasRect;
    engine::Ref<engine::RectTransform> CreateRoomRect;
    engine::Ref<engine::RectTransform> JoinRoomRect;
    engine::Ref<engine::RectTransform> GameRect;

    // What the way back asks of the profile screen (refresh the rating and its history) and what
    // the notification roads ask of its sheet (slide it up); the profile screen plugs them in.
    std::function<void(bool)> UpdateRating;
    std::function<void()> UpdateRatingHistory;
    std::function<void()> SetProfileToBot;

    void StartApp();
    void ShowMenuElements();
    // Tab index 0 or 1 flies the tabs out the rating way, 2 and above the single-player way.
    void StartGame(int tabIndex);
    void CreateRoom();
    void JoinRoom();
    void ForceStartGameFromMenu();
    void ForceFromGame();
    void RestartGame() override;
    void BackToMainMenu(bool leaveJoinRoom) override;
    void ForceShowStatistics();
    void ForceShowFriends();

    const engine::Sequence& CurrentSequence() const { return _sequence; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Kill();
    engine::Sequence& NewSequence();
    // The engine keeps every asset for the whole run, so there is nothing to release yet; the
    // roads still name the moment at which nothing on the other side is referenced any more.
    void Unload() {}
    void StartInitialization();
    void LeftCallback();
    float Height();
    float SafeHeight();
    float SafeY();
    engine::Vec2 CanvasSize() const;
    // Tabs' anchored Y when they wait above the screen.
    float TabsAwayY();
    const engine::CubicBezier& Curve1();
    const engine::CubicBezier& Curve3();

    engine::Sequence _sequence;
    std::optional<engine::CubicBezier> _curve1;
    std::optional<engine::CubicBezier> _curve3;
};

}  // namespace zavik
