/*
 * Plays the opening and closing of the menu and of its settings panel, with one tween sequence
 * shared by them all. Show, Hide, ShowSettings and HideSettings each kill the running sequence and
 * build a new one from tweens inserted at absolute times; the two closing ones switch objects off
 * in a completion callback, once the fade is over. The open flag changes at the start of Show and
 * Hide, so it runs ahead of what is on screen. HideImmediately reaches the closed state without
 * tweens. A widget reference that is null just has its step skipped.
 */
#include "table/GameMenuAnimations.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "foundation/uikit/UiKit.h"
#include "table/LostControlPanel.h"
#include "table/ReconnectPanel.h"
#include "table/ZavikGame.h"

namespace zavik {

namespace {
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}
// Overload for component references: it switches the component's whole game object, not the
// component alone.
template <class C>
void SetActive(const engine::Ref<C>& component, bool active) {
    if (C* c = component.Get()) c->gameObject()->SetActive(active);
}
}  // namespace

void GameMenuAnimations::OnDestroy() {
    if (uikit::ShouldCleanUp()) KillSequence();
}

// Run before a new animation is built, so that two sequences never move or fade the same objects
// against each other.
void GameMenuAnimations::KillSequence() {
    if (_sequence.IsActive()) _sequence.Kill();
    _sequence = engine::Sequence();
}

// Evaluates the same curve that Show turns into the ease of its button movement, so a change to
// the curve alters both. The next three methods do likewise for the other curves.
float GameMenuAnimations::CustomEaseButtonTranslateShow(float time, float duration) const {
    return _buttonShowTranslateCurve(time, duration);
}
float GameMenuAnimations::CustomEaseButtonColorShow(float time, float duration) const {
    return _buttonShowColorCurve(time, duration);
}
float GameMenuAnimations::CustomEaseButtonTranslateHide(float time, float duration) const {
    return _buttonHideTranslateCurve(time, duration);
}
float GameMenuAnimations::CustomEaseButtonColorHide(float time, float duration) const {
    return _buttonHideColorCurve(time, duration);
}

bool GameMenuAnimations::SettingsShown() const {
    // Judged by the active flag, not by opacity: it stays true while HideSettings is still fading
    // the panel out and turns false in that sequence's completion callback.
    const engine::CanvasGroup* content = ContentSettings.Get();
    return content && content->gameObject()->activeSelf();
}

std::array<float, GameMenuAnimations::kSlots> GameMenuAnimations::SlotYs(bool withFourthSlot) {
    // The five slots lie about 140 apart. Without the fourth, the first three keep that spacing
    // lower down and the last moves to -298; the -117.4 then only places the hidden slot.
    if (withFourthSlot) return {303, 164, 23, -117.4f, -257};
    return {184, 44, -96, -117.4f, -298};
}

void GameMenuAnimations::UpdateState() {
    const ZavikGame* game = ZavikGame::Instance();
    const bool withFourthSlot =
        game && (game->SinglePlayer || (game->GameMode == zavik::GameMode::Rating && game->IsPlayerDone()));
    const std::array<float, kSlots> ys = SlotYs(withFourthSlot);
    for (int i = 0; i < kSlots; ++i) {
        engine::RectTransform* slot = ButtonContainers[static_cast<std::size_t>(i)].Get();
        if (!slot) continue;
        slot->SetAnchoredPosition(engine::Vec2(0, ys[static_cast<std::size_t>(i)]));
        if (i == 3) slot->gameObject()->SetActive(withFourthSlot);
    }
}

void GameMenuAnimations::Show() {
    if (IMainPlayerPanelFake* fake = FakePanel.Get()) fake->Show();
    // The containers take their slots first; the tweens below move the entries of Buttons, which
    // come to rest at y 0.
    UpdateState();
    _isOpen = true;
    KillSequence();

    SetActive(Container, true);
    // ShowSettings fades this group to 0 and HideImmediately does not restore it, so without this
    // reset the column could open invisible.
    if (engine::CanvasGroup* group = ContainerGroup.Get()) group->SetAlpha(1);
    SetActive(RaycastBlock, true);
    if (engine::Image* blackout = Blackout.Get()) {
        blackout->gameObject()->SetActive(true);
        blackout->SetColor(engine::Color(0, 0, 0, 0));
    }

    _sequence = engine::Tweens::Sequence();
    if (engine::Image* blackout = Blackout.Get())
        _sequence.Insert(0, engine::Tweens::Fade(blackout, 1, kStep).SetEase(engine::Ease::Linear));
    const engine::EaseFunction move = _buttonShowTranslateCurve.AsEase();
    const engine::EaseFunction fade = _buttonShowColorCurve.AsEase();
    for (std::size_t i = 0; i < Buttons.size(); ++i) {
        // The last button starts first: with five, index 4 starts at about 0, index 3 at 0.0334
        // and index 0 at 0.1333, so the whole drop ends at 0.3. A sixth button would get a
        // negative start, about -0.033.
        const float start = 0.1333f - 0.0333f * static_cast<float>(i);
        if (engine::RectTransform* button = Buttons[i].Get()) {
            // Each button starts about 983 units above its resting place (0.6666 * 1474.37).
            button->SetAnchoredPosition(engine::Vec2(0, kDropScale * 1474.37f));
            _sequence.Insert(start, engine::Tweens::AnchorPosY(button, 0, kStep).SetEase(move));
        }
        // ButtonGroups is matched to Buttons by index and may be shorter; a button without a group
        // moves but does not fade.
        if (i < ButtonGroups.size())
            if (engine::CanvasGroup* group = ButtonGroups[i].Get()) {
                group->SetAlpha(0);
                _sequence.Insert(start, engine::Tweens::Fade(group, 1, kStep).SetEase(fade));
            }
    }
    _sequence.SetAutoKill(true);
    if (zavik::LostControlPanel* panel = LostControlPanel.Get()) panel->GameMenuWasOpen();
    if (zavik::ReconnectPanel* panel = ReconnectPanel.Get()) panel->GameMenuWasOpen();
}

void GameMenuAnimations::Hide() {
    if (IMainPlayerPanelFake* fake = FakePanel.Get()) fake->Hide();
    _isOpen = false;
    // Released at once, while the buttons are still flying out.
    SetActive(RaycastBlock, false);
    KillSequence();
    _sequence = engine::Tweens::Sequence();
    const engine::EaseFunction move = _buttonHideTranslateCurve.AsEase();
    const engine::EaseFunction fade = _buttonHideColorCurve.AsEase();
    for (std::size_t i = 0; i < Buttons.size(); ++i) {
        // The reverse order of Show: the first button leaves first, and the fifth starts at 0.1332
        // and ends at about 0.3.
        const float start = 0.0333f * static_cast<float>(i);
        if (engine::RectTransform* button = Buttons[i].Get())
            _sequence.Insert(start, engine::Tweens::AnchorPosY(button, kDropScale * 1474, kStep).SetEase(move));
        if (i < ButtonGroups.size())
            if (engine::CanvasGroup* group = ButtonGroups[i].Get())
                _sequence.Insert(start, engine::Tweens::Fade(group, 0, kStep).SetEase(fade));
    }
    if (engine::Image* blackout = Blackout.Get())
        _sequence.Insert(0.0333f, engine::Tweens::Fade(blackout, 0, 0.2333f).SetEase(engine::Ease::Linear));
    // The callback captures copies of the two references and not `this`, and tests each one,
    // because the objects may be gone when the sequence ends.
    engine::Ref<engine::GameObject> container = Container;
    engine::Ref<engine::Image> blackout = Blackout;
    _sequence.OnComplete([container, blackout] {
        if (container) container->SetActive(false);
        if (blackout) blackout->gameObject()->SetActive(false);
    });
    _sequence.SetAutoKill(true);
    if (zavik::LostControlPanel* panel = LostControlPanel.Get()) panel->GameMenuWasClose();
    if (zavik::ReconnectPanel* panel = ReconnectPanel.Get()) panel->GameMenuWasClose();
}

void GameMenuAnimations::ShowSettings() {
    KillSequence();
    engine::RectTransform* background = BackgroudSettings.Get();
    engine::RectTransform* settingsButton = Buttons.size() > 1 ? Buttons[1].Get() : nullptr;
    if (background) {
        background->gameObject()->SetActive(true);
        // Set as a world position, so the panel lands on the settings button whichever parent each
        // of them has. The tween below then works in anchored coordinates.
        if (settingsButton) background->SetPosition(settingsButton->position());
        background->SetSizeDelta(kSettingsButtonSize);
    }
    if (engine::CanvasGroup* content = ContentSettings.Get()) {
        content->gameObject()->SetActive(true);
        content->SetAlpha(0);
    }
    _sequence = engine::Tweens::Sequence();
    // Two phases: until 0.2 the column fades while the background grows to its open size, then
    // until 0.4 the content fades in on top of it.
    if (engine::CanvasGroup* column = ContainerGroup.Get()) _sequence.Insert(0, engine::Tweens::Fade(column, 0, 0.2f));
    if (background) {
        _sequence.Insert(0, engine::Tweens::AnchorPos(background, kSettingsOpenPosition, 0.2f));
        _sequence.Insert(0, engine::Tweens::SizeDelta(background, kSettingsOpenSize, 0.2f));
    }
    if (engine::CanvasGroup* content = ContentSettings.Get())
        _sequence.Insert(0.2f, engine::Tweens::Fade(content, 1, 0.2f));
    _sequence.SetAutoKill(true);
}

void GameMenuAnimations::HideSettings() {
    KillSequence();
    SetActive(Container, true);
    _sequence = engine::Tweens::Sequence();
    // The phases of ShowSettings reversed: the content fades out and the column returns until 0.2,
    // then the background shrinks back onto the settings button until 0.4.
    if (engine::CanvasGroup* column = ContainerGroup.Get()) _sequence.Insert(0, engine::Tweens::Fade(column, 1, 0.2f));
    if (engine::CanvasGroup* content = ContentSettings.Get())
        _sequence.Insert(0, engine::Tweens::Fade(content, 0, 0.2f));
    engine::RectTransform* background = BackgroudSettings.Get();
    engine::RectTransform* settingsButton = Buttons.size() > 1 ? Buttons[1].Get() : nullptr;
    if (background) {
        if (settingsButton) _sequence.Insert(0.2f, engine::Tweens::Move(background, settingsButton->position(), 0.2f));
        _sequence.Insert(0.2f, engine::Tweens::SizeDelta(background, kSettingsClosedSize, 0.2f));
    }
    engine::Ref<engine::RectTransform> backgroundRef = BackgroudSettings;
    engine::Ref<engine::CanvasGroup> contentRef = ContentSettings;
    _sequence.OnComplete([backgroundRef, contentRef] {
        if (backgroundRef) backgroundRef->gameObject()->SetActive(false);
        if (contentRef) contentRef->gameObject()->SetActive(false);
    });
    _sequence.SetAutoKill(true);
}

void GameMenuAnimations::OnClickBlackout() {
    // Hide clears the flag before its animation starts, so further clicks during the closing do
    // nothing.
    if (!_isOpen) return;
    if (SettingsShown())
        HideSettings();
    else
        Hide();
}

void GameMenuAnimations::HideImmediately() {
    if (IMainPlayerPanelFake* fake = FakePanel.Get()) fake->Hide();
    _isOpen = false;
    // Killed before the objects are switched off, so that no tween goes on changing them. Button
    // positions and opacities stay as they were; Show sets them again.
    KillSequence();
    SetActive(RaycastBlock, false);
    SetActive(Blackout, false);
    SetActive(Container, false);
    SetActive(BackgroudSettings, false);
    SetActive(ContentSettings, false);
    if (IOptionPickerPopup* picker = Picker.Get()) picker->HideImmediately();
}

void GameMenuAnimations::RestartGame() {
    if (ZavikGame* game = ZavikGame::Instance())
        game->StartNewGame();
    else
        engine::Log::Warning("GameMenuAnimations: no table controller to start a new game");
}

}  // namespace zavik
