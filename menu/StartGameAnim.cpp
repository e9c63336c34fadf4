/*
 * Plays the timed transitions between menu and table. A transition kills the running sequence,
 * sets its starting state and fills a new one, so only one plays at a time through the shared
 * _sequence. The table is initialised or reset from callbacks inside these sequences, not at the
 * moment of the call. While the object lives it is registered as the current table exit. Because a
 * killed transition can leave objects halfway, the next one must set whatever state it depends on.
 */
#include "menu/StartGameAnim.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "foundation/screen/ApplySafeArea.h"
#include "foundation/services/RateAppService.h"
#include "foundation/uikit/SimpleTabs.h"
#include "menu/MainMenuButtons.h"

namespace zavik {

namespace {

using engine::Color;
using engine::Ease;
using engine::Vec2;
namespace Tweens = engine::Tweens;

// For references to components: switches the whole game object that carries the component, not the
// component alone. An unset reference is ignored.
template <class T>
void SetOn(const engine::Ref<T>& ref, bool on) {
    if (T* component = ref.Get()) component->gameObject()->SetActive(on);
}

void SetOn(const engine::Ref<engine::GameObject>& ref, bool on) {
    if (engine::GameObject* object = ref.Get()) object->SetActive(on);
}

void SetColor(const engine::Ref<engine::Image>& image, Color color) {
    if (image) image->SetColor(color);
}

void SetAlpha(const engine::Ref<engine::CanvasGroup>& group, float alpha) {
    if (group) group->alpha = alpha;
}

// The two flags go together: one stops the group's controls from reacting, the other decides
// whether the group catches touches at all.
void SetTouchable(const engine::Ref<engine::CanvasGroup>& group, bool on) {
    if (!group) return;
    group->interactable = on;
    group->blocksRaycasts = on;
}

void SetAnchored(const engine::Ref<engine::RectTransform>& rect, Vec2 position) {
    if (rect) rect->SetAnchoredPosition(position);
}

// Steps whose target is missing from the scene are left out rather than played on nothing.
void InsertFade(engine::Sequence& sequence, float at, const engine::Ref<engine::Image>& image, float to, float duration,
                Ease ease) {
    if (image) sequence.Insert(at, Tweens::Fade(image.Get(), to, duration).SetEase(ease));
}

void InsertFade(engine::Sequence& sequence, float at, const engine::Ref<engine::CanvasGroup>& group, float to,
                float duration, Ease ease) {
    if (group) sequence.Insert(at, Tweens::Fade(group.Get(), to, duration).SetEase(ease));
}

void InsertMoveY(engine::Sequence& sequence, float at, const engine::Ref<engine::RectTransform>& rect, float y,
                 float duration, const engine::EaseFunction& ease) {
    if (rect) sequence.Insert(at, Tweens::AnchorPosY(rect.Get(), y, duration).SetEase(ease));
}

void InsertMoveX(engine::Sequence& sequence, float at, const engine::Ref<engine::RectTransform>& rect, float x,
                 float duration, const engine::EaseFunction& ease) {
    if (rect) sequence.Insert(at, Tweens::AnchorPosX(rect.Get(), x, duration).SetEase(ease));
}

// Adapts a named ease to the signature the move helpers take, turning elapsed time into a
// fraction: 0.1 of 0.4 seconds gives 0.25. A zero duration counts as finished, which avoids
// dividing by zero.
engine::EaseFunction Standard(Ease ease) {
    return [ease](float time, float duration, float overshoot, float period) {
        return engine::EvaluateEase(ease, duration > 0 ? time / duration : 1.0f, overshoot, period);
    };
}

const Color kClear{0, 0, 0, 0};
const Color kBlack{0, 0, 0, 1};

}  // namespace

void StartGameAnim::Awake() {
    ITableExit::SetCurrent(this);
}

// The sequence goes first, because its callbacks capture a bare this and must not run once the
// object is destroyed.
void StartGameAnim::OnDestroy() {
    Kill();
    ITableExit::ClearCurrent(this);
}

// Stops without completing, so callbacks not yet reached are dropped along with the state changes
// they would have made. The empty sequence then replaces the old handle.
void StartGameAnim::Kill() {
    if (_sequence.IsActive()) _sequence.Kill(false);
    _sequence = engine::Sequence();
}

// Overwrites _sequence without stopping it, so callers run Kill first. The returned reference is
// the member itself, not a copy.
engine::Sequence& StartGameAnim::NewSequence() {
    _sequence = engine::Sequence::Create();
    _sequence.SetAutoKill(true);
    _sequence.SetTarget(this);
    return _sequence;
}

// Built on first use and kept. The curve starts flat and ends steep, so the tabs gather speed as
// they leave.
const engine::CubicBezier& StartGameAnim::Curve1() {
    if (!_curve1) _curve1.emplace(0.464f, 0.0f, 1.0f, 1.0f, engine::CubicBezier::Form::Exact);
    return *_curve1;
}

// The opposite shape, steep at first and flat at the end, so the tabs slow down as they arrive.
const engine::CubicBezier& StartGameAnim::Curve3() {
    if (!_curve3) _curve3.emplace(0.0f, 0.0f, 0.232f, 1.0f, engine::CubicBezier::Form::Exact);
    return *_curve3;
}

// Without a canvas the size is zero, and slides measured from it end or start at 0.
engine::Vec2 StartGameAnim::CanvasSize() const {
    if (engine::RectTransform* canvas = CanvasRect.Get()) return canvas->Size();
    return Vec2(0, 0);
}

// Without a safe area, Height and SafeHeight both fall back to the canvas height and SafeY to 0,
// so they describe a screen with no insets.
float StartGameAnim::Height() {
    if (ApplySafeArea* safe = SafeArea.Get()) return safe->Height();
    return CanvasSize().y;
}

float StartGameAnim::SafeHeight() {
    if (ApplySafeArea* safe = SafeArea.Get()) return safe->SafeHeight();
    return CanvasSize().y;
}

float StartGameAnim::SafeY() {
    if (ApplySafeArea* safe = SafeArea.Get()) return safe->SafeY();
    return 0.0f;
}

// The hidden position of the tabs: a fixed 339.24 plus the inset that remains after the safe
// height and SafeY are taken off. With a height of 2400, a safe height of 2200 and a SafeY of 80
// that is 120 + 339.24 = 459.24; without insets it is 339.24.
float StartGameAnim::TabsAwayY() {
    return Height() - SafeHeight() - SafeY() + 339.24f;
}

void StartGameAnim::StartInitialization() {
    if (ITableEntry* table = ITableEntry::Current())
        table->StartInitialization();
    else
        engine::Log::Warning("StartGameAnim: no table in the scene to initialise");
}

void StartGameAnim::LeftCallback() {
    if (ITableEntry* table = ITableEntry::Current())
        table->LeftCallback();
    else
        engine::Log::Warning("StartGameAnim: no table in the scene to reset");
}

// Only hides; ShowMenuElements switches the same three objects back on.
void StartGameAnim::StartApp() {
    Kill();
    SetOn(MainButtons, false);
    SetOn(Tabs, false);
    SetOn(Top, false);
}

void StartGameAnim::ShowMenuElements() {
    Kill();
    SetOn(MainButtons, true);
    SetOn(HallButton, true);
    SetOn(SettingsButton, true);
    SetOn(Tabs, true);
    SetOn(Top, true);
    // Transparency and the tabs' hidden position are set before the sequence exists, so the
    // elements do not show in their final place first.
    SetAlpha(StoreButtonGroup, 0);
    SetAlpha(TopGroup, 0);
    SetTouchable(TopGroup, true);
    SetAnchored(Tabs, Vec2(0, TabsAwayY()));
    if (MainMenuButtons) MainMenuButtons->Show();

    engine::Sequence& sequence = NewSequence();
    // The top bar fades in until 0.6667, then the tabs slide in from 0.7667. The store button
    // starts at 0.9333 and ends together with the tabs at about 1.1667.
    InsertFade(sequence, 0.0f, TopGroup, 1, 0.6667f, Ease::Linear);
    InsertMoveY(sequence, 0.7667f, Tabs, 0, 0.4f, Curve3().AsEase());
    InsertFade(sequence, 0.9333f, StoreButtonGroup, 1, 0.2334f, Ease::Linear);
}

// Clears the menu away, darkens the screen, swaps menu for table behind the black and then reveals
// the table. The steps are tied by absolute times, so changing one duration means moving those
// that follow.
void StartGameAnim::StartGame(int tabIndex) {
    engine::Log::Info("StartGameAnim StartGame");
    Kill();
    // Made transparent before it is switched on, so black left by an interrupted transition does
    // not flash up.
    SetColor(Blackout, kClear);
    SetOn(Blackout, true);
    SetTouchable(TopGroup, false);
    engine::Sequence& sequence = NewSequence();
    if (MainMenuButtons) {
        // Tabs 0 and 1 take the rating road, higher indexes the single-player one.
        if (tabIndex <= 1)
            MainMenuButtons->PrepareRatingGame(0);
        else
            MainMenuButtons->PrepareSingleGame(0);
    }

    const float t = 1.1333f;
    // The top bar and the tabs are both gone at 0.6, just when the blackout begins to darken.
    InsertFade(sequence, 0.1667f, TopGroup, 0, 0.4333f, Ease::Linear);
    InsertMoveY(sequence, 0.2f, Tabs, TabsAwayY(), 0.4f, Curve1().AsEase());
    InsertFade(sequence, 0.2f, StoreButtonGroup, 0, 0.2333f, Ease::Linear);
    InsertFade(sequence, 0.6f, Blackout, 1, 0.4333f, Ease::Linear);
    // The blackout turns fully black at 0.6 + 0.4333 = 1.0333, so this swap happens unseen. The
    // game groups get alpha 0 before they are switched on, so they can fade in from nothing.
    sequence.InsertCallback(1.0333f, [this] {
        SetOn(MainButtons, false);
        SetOn(Tabs, false);
        SetAlpha(GamePlay, 0);
        SetAlpha(GamePlay2, 0);
        SetOn(GamePlay, true);
        SetOn(GamePlay2, true);
    });
    // Runs 0.1 seconds after the swap, still under full black; _shift then delays the reveal
    // further.
    sequence.InsertCallback(t, [this] {
        Unload();
        SetOn(Background, false);
        StartInitialization();
    });
    InsertFade(sequence, _shift + t, Blackout, 0, _duration2, Ease::InOutCubic);
    InsertFade(sequence, _shift + t + 0.1f, GamePlay, 1, _duration3, Ease::InOutCubic);
    InsertFade(sequence, _shift + t + 0.1f, GamePlay2, 1, _duration3, Ease::InOutCubic);
    // Timed to the end of the blackout's fade, which starts at _shift + t and lasts _duration2.
    sequence.InsertCallback(_shift + t + _duration2, [this] {
        SetColor(Blackout, kClear);
        SetOn(Blackout, false);
    });
}

// Here the blackout is black from the first moment instead of fading in, while the room sheet
// slides up by one canvas height and the top bar by 340. The table is set up when the slide ends.
void StartGameAnim::CreateRoom() {
    Kill();
    SetColor(CreateRoomBlackout, kBlack);
    SetOn(CreateRoomBlackout, true);
    engine::Sequence& sequence = NewSequence();
    InsertMoveY(sequence, 0, CreateRoomRect, CanvasSize().y, _duration1, Standard(Ease::InCubic));
    InsertMoveY(sequence, 0, Top, 340, _duration1, Standard(Ease::InCubic));
    sequence.InsertCallback(_duration1, [this] {
        Unload();
        SetOn(MainButtons, false);
        SetOn(Tabs, false);
        // The sheet is switched off where the slide left it; BackToMainMenu puts it back at the
        // origin.
        SetOn(CreateRoomRect, false);
        SetAlpha(GamePlay, 0);
        SetAlpha(GamePlay2, 0);
        SetOn(GamePlay, true);
        SetOn(GamePlay2, true);
        SetOn(Background, false);
        StartInitialization();
    });
    InsertFade(sequence, _duration1 + 0.1f, CreateRoomBlackout, 0, _duration2, Ease::InOutCubic);
    InsertFade(sequence, _duration1 + 0.1f, GamePlay, 1, _duration3, Ease::InOutCubic);
    InsertFade(sequence, _duration1 + 0.1f, GamePlay2, 1, _duration3, Ease::InOutCubic);
    // The blackout's switch-off waits for the product of the first duration and the shift plus
    // two second durations, well after its fade has ended.
    sequence.InsertCallback(_duration1 * _shift + 2 * _duration2, [this] {
        SetColor(CreateRoomBlackout, kClear);
        SetOn(CreateRoomBlackout, false);
    });
}

// Uses no blackout: the background and main buttons go at once, and the game slides in as the join
// sheet slides out. The game groups stay transparent until just after the table is initialised.
void StartGameAnim::JoinRoom() {
    Kill();
    SetOn(MainButtons, false);
    SetOn(Tabs, false);
    SetAlpha(GamePlay, 0);
    SetAlpha(GamePlay2, 0);
    SetOn(GamePlay, true);
    SetOn(GamePlay2, true);
    SetOn(Background, false);
    const float width = CanvasSize().x;
    // The game travels a third of the way the sheet does: with a width of 1080 the sheet goes from
    // its place to -1080 and the game from 360 to 0.
    SetAnchored(GameRect, Vec2(width / 3, 0));
    Unload();
    engine::Sequence& sequence = NewSequence();
    InsertMoveX(sequence, 0, JoinRoomRect, -width, _duration1, Standard(Ease::InCubic));
    InsertMoveX(sequence, 0, GameRect, 0, _duration1, Standard(Ease::InCubic));
    InsertMoveY(sequence, 0, Top, 340, _duration1, Standard(Ease::InCubic));
    sequence.InsertCallback(_duration1, [this] { StartInitialization(); });
    InsertFade(sequence, _duration1 + 0.1f, GamePlay, 1, _duration3, Ease::InOutCubic);
    InsertFade(sequence, _duration1 + 0.1f, GamePlay2, 1, _duration3, Ease::InOutCubic);
}

// Reaches the table from whatever the menu shows, so the blackout covers everything before the
// swap. With a _duration1 of 0.5 the screen is black at 0.5, the swap comes at 0.6, the game fades
// in from 0.7 and the blackout lifts from 1.0 to 1.5. The swap stays hidden only while _duration1
// is above 0.1.
void StartGameAnim::ForceStartGameFromMenu() {
    Kill();
    if (MainMenuButtons) MainMenuButtons->SetTabsDefaultState();
    SetColor(Blackout, kClear);
    SetOn(Blackout, true);
    engine::Sequence& sequence = NewSequence();
    InsertFade(sequence, 0, Blackout, 1, _duration1, Ease::InOutCubic);
    sequence.InsertCallback(_duration1 + 0.1f, [this] {
        SetAlpha(GamePlay, 0);
        SetAlpha(GamePlay2, 0);
        SetOn(GamePlay, true);
        SetOn(GamePlay2, true);
        SetOn(Background, false);
        StartInitialization();
        SetOn(MainButtons, false);
        SetOn(Tabs, false);
        SetOn(Top, false);
    });
    InsertFade(sequence, _duration1 + 0.2f, GamePlay, 1, _duration1, Ease::InOutCubic);
    InsertFade(sequence, _duration1 + 0.2f, GamePlay2, 1, _duration1, Ease::InOutCubic);
    InsertFade(sequence, 2 * _duration1, Blackout, 0, _duration1, Ease::InOutCubic);
    sequence.InsertCallback(3 * _duration1, [this] {
        Unload();
        SetColor(Blackout, kClear);
        SetOn(Blackout, false);
    });
}

// Resets the menu's tabs, then goes straight from one game to the next without showing the menu.
void StartGameAnim::ForceFromGame() {
    if (MainMenuButtons) MainMenuButtons->SetTabsDefaultState();
    RestartGame();
}

void StartGameAnim::RestartGame() {
    Kill();
    SetColor(Blackout, kClear);
    SetOn(Blackout, true);
    engine::Sequence& sequence = NewSequence();
    InsertFade(sequence, 0, Blackout, 1, _duration2, Ease::InOutCubic);
    // Runs as the screen turns black. The old game must be reset before the new one is
    // initialised; the other way round, the reset would hit the new game.
    sequence.InsertCallback(_duration2, [this] {
        LeftCallback();
        StartInitialization();
    });
    InsertFade(sequence, _duration2, Blackout, 0, _duration2, Ease::InOutCubic);
    sequence.InsertCallback(2 * _duration2, [this] {
        Unload();
        SetColor(Blackout, kClear);
        SetOn(Blackout, false);
    });
}

void StartGameAnim::BackToMainMenu(bool leaveJoinRoom) {
    // Leaving a game and a failed join take the same road.
    (void)leaveJoinRoom;
    Kill();
    // The blackout's colour is left as it is, so the fade to black carries on from any darkness an
    // interrupted transition left.
    SetOn(Blackout, true);
    SetTouchable(TopGroup, true);
    SetOn(Top, true);
    engine::Sequence& sequence = NewSequence();
    InsertFade(sequence, 0, Blackout, 1, _duration1, Ease::InOutCubic);
    sequence.InsertCallback(_duration1, [this] {
        LeftCallback();
        SetOn(MainButtons, true);
        SetOn(Tabs, true);
        SetOn(GamePlay, false);
        SetOn(GamePlay2, false);
        SetOn(Background, true);
        SetOn(HallButton, true);
        SetOn(SettingsButton, true);
        // Undoes the slides of the other transitions, which leave the tabs, the top bar and the
        // sheets off their places, so the menu reappears whole.
        SetAnchored(MainButtons, Vec2(0, 0));
        SetAnchored(Tabs, Vec2(0, 0));
        SetAnchored(Top, Vec2(0, 0));
        SetAnchored(CreateRoomRect, Vec2(0, 0));
        SetOn(CreateRoomRect, false);
        SetAnchored(GameRect, Vec2(0, 0));
        SetAnchored(JoinRoomRect, Vec2(0, 0));
        // Both hooks are optional and are called only if set.
        if (UpdateRating) UpdateRating(true);
        if (UpdateRatingHistory) UpdateRatingHistory();
        if (MainMenuButtons) MainMenuButtons->SetTabsDefaultState();
        SetAlpha(StoreButtonGroup, 1);
        SetAlpha(TopGroup, 1);
        Unload();
    });
    // Holds the black for 0.3 seconds after the menu is restored before lifting it.
    InsertFade(sequence, _duration1 + 0.3f, Blackout, 0, _duration1, Ease::InOutCubic);
    sequence.OnComplete([this] {
        SetColor(Blackout, kClear);
        SetOn(Blackout, false);
        RateAppService::ReturnToMainMenu();
    });
}

// Jumps to tab 1 without animation. The killed sequence may have left the screen dark or the tabs
// on their way, so both are put right directly.
void StartGameAnim::ForceShowStatistics() {
    Kill();
    if (SetProfileToBot) SetProfileToBot();
    if (SimpleTabs) SimpleTabs->SetValue(1);
    SetColor(Blackout, kClear);
    SetOn(Blackout, false);
    SetAnchored(Tabs, Vec2(0, 0));
}

// The same jump for tab 2. The store button and top bar are also made opaque, since an interrupted
// fade may have left them faint.
void StartGameAnim::ForceShowFriends() {
    Kill();
    if (SetProfileToBot) SetProfileToBot();
    if (SimpleTabs) SimpleTabs->SetValue(2);
    SetColor(Blackout, kClear);
    SetOn(Blackout, false);
    SetAnchored(Tabs, Vec2(0, 0));
    SetAlpha(StoreButtonGroup, 1);
    SetAlpha(TopGroup, 1);
}

}  // namespace zavik
