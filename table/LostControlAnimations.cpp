/*
 * Drives the overlay through one shared sequence and the _isOpen flag. Each show or hide kills the
 * running sequence first, so two never move the same parts. Both ways of showing go through
 * LayOut, which puts the texts back where an earlier hide moved them from and measures the band
 * for the current title. The animated calls return early when the overlay is already in the wanted
 * state; the immediate ones apply it again.
 */
#include "table/LostControlAnimations.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "foundation/text/StringExtended.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

namespace {
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}
void SetActive(const engine::Ref<engine::CanvasGroup>& group, bool active) {
    if (engine::CanvasGroup* g = group.Get()) g->gameObject()->SetActive(active);
}
void SetAlpha(const engine::Ref<engine::CanvasGroup>& group, float alpha) {
    if (engine::CanvasGroup* g = group.Get()) g->SetAlpha(alpha);
}
}  // namespace

// Also called by LayOut, since a show may come before the engine's own call. The flag lets only
// the first call read the positions; a later one could record texts that PlayHide had already slid
// away.
void LostControlAnimations::Start() {
    if (_defaultsTaken) return;
    _defaultsTaken = true;
    if (TitleRect) _titleRectDefaultPos = TitleRect->anchoredPosition();
    if (MessageRect) _messageRectDefaultPos = MessageRect->anchoredPosition();
    if (ButtonRect) _buttonRectDefaultPos = ButtonRect->anchoredPosition();
}

void LostControlAnimations::OnDestroy() {
    // At shutdown the tween system goes with the service holder; nothing is undone then.
    if (uikit::ShouldCleanUp()) _sequence.Kill();
}

// Stops the movement only: _isOpen and the active objects stay as they are.
void LostControlAnimations::KillAnimations() {
    _sequence.Kill();
}

void LostControlAnimations::MoveMenuButton() {
    if (MenuButton && MenuButtonReference) MenuButton->SetPosition(MenuButtonReference->position());
}

// A taller title pushes everything under it down by the same amount. At twice the base height,
// 71.18, the band grows from 271 to 306.59, the message goes to y -140.56 and the button to
// -227.26. Without a title text, the band keeps 271 and the recorded positions are used.
float LostControlAnimations::LayOut() {
    Start();
    float height = kBandHeight;
    if (engine::Text* title = TitleText.Get()) {
        engine::Localization& localization = engine::Localization::Instance();
        title->SetText(StringExtended::FixRTLFormat(localization.GetTranslation("GamePlay/LostControl/Title")));
        title->SetRightToLeft(localization.IsRight2Left());
        // Measured after the translated text is set, because the height depends on how that text
        // wraps within kTitleWidth.
        const float titleHeight = title->GetPreferredValues(kTitleWidth).y;
        _messageRectDefaultPos.y = MessageY(titleHeight);
        _buttonRectDefaultPos.y = ButtonY(titleHeight);
        height = BandHeight(titleHeight);
    }
    // Restores x as well as y: PlayHide leaves the title and message 1000 units to one side.
    if (TitleRect) TitleRect->SetAnchoredPosition(_titleRectDefaultPos);
    if (MessageRect) MessageRect->SetAnchoredPosition(_messageRectDefaultPos);
    if (ButtonRect) ButtonRect->SetAnchoredPosition(_buttonRectDefaultPos);
    return height;
}

void LostControlAnimations::PlayShow() {
    if (_isOpen) return;
    _isOpen = true;
    _sequence.Kill();
    MoveMenuButton();
    SetActive(RaycastBlock, true);
    SetActive(Blackout, true);
    SetActive(Content, true);
    SetAlpha(ButtonGroup, 1);
    SetAlpha(Blackout, 0);
    SetAlpha(BackgroundGroup, 1);
    // The band starts as a strip 35 high, 750 to the right; its y is kept.
    if (Background) {
        Background->SetAnchoredPosition(engine::Vec2(750, Background->anchoredPosition().y));
        Background->SetSizeDelta(engine::Vec2(0, 35));
    }
    const float height = LayOut();
    _sequence = engine::Tweens::Sequence();
    // With the default delay 0 and duration 0.3, the band slides in from 0 to 0.15 s and grows
    // from 0.21 to 0.36 s. The start at 0.7 of the duration leaves a short pause between the two.
    if (engine::RectTransform* band = Background.Get()) {
        _sequence.Insert(_delay, engine::Tweens::AnchorPosX(band, 0, _duration * 0.5f).SetEase(engine::Ease::InCubic));
        _sequence.Insert(
            _delay + _duration * 0.7f,
            engine::Tweens::SizeDelta(band, engine::Vec2(0, height), _duration * 0.5f).SetEase(engine::Ease::OutCubic));
    }
    if (engine::CanvasGroup* blackout = Blackout.Get())
        _sequence.Insert(_delay, engine::Tweens::Fade(blackout, 1, _duration * 0.5f).SetEase(engine::Ease::InCubic));
}

void LostControlAnimations::PlayHide() {
    if (!_isOpen) return;
    _isOpen = false;
    _sequence.Kill();
    // Released at once, so this block doesn't hold up input during the fade.
    SetActive(RaycastBlock, false);
    // The texts leave to the left, or to the right in right-to-left languages.
    const float away = engine::Localization::Instance().IsRight2Left() ? 1000.0f : -1000.0f;
    _sequence = engine::Tweens::Sequence();
    if (engine::CanvasGroup* blackout = Blackout.Get())
        _sequence.Insert(0, engine::Tweens::Fade(blackout, 0, 0.4f).SetEase(engine::Ease::InCubic));
    if (engine::RectTransform* title = TitleRect.Get())
        _sequence.Insert(0, engine::Tweens::AnchorPosX(title, away, 0.4f).SetEase(engine::Ease::InOutCubic));
    if (engine::RectTransform* message = MessageRect.Get())
        _sequence.Insert(0.1f, engine::Tweens::AnchorPosX(message, away, 0.4f).SetEase(engine::Ease::InOutCubic));
    if (engine::CanvasGroup* group = BackgroundGroup.Get())
        _sequence.Insert(0.1f, engine::Tweens::Fade(group, 0, 0.4f).SetEase(engine::Ease::InCubic));
    if (engine::CanvasGroup* buttons = ButtonGroup.Get())
        _sequence.Insert(0, engine::Tweens::Fade(buttons, 0, 0.2f).SetEase(engine::Ease::InOutCubic));
    engine::Ref<engine::CanvasGroup> blackout = Blackout;
    engine::Ref<engine::GameObject> content = Content;
    // Runs after the last tweens end at 0.5 s, so the parts stay active while they fade. It
    // captures the two references and not this object, which may be gone by then.
    _sequence.OnComplete([blackout, content] {
        if (blackout) blackout->gameObject()->SetActive(false);
        if (content) content->SetActive(false);
    });
}

// Sets the end state of PlayShow directly, even over a show or hide still in progress.
void LostControlAnimations::ShowImmediately() {
    _isOpen = true;
    _sequence.Kill();
    MoveMenuButton();
    SetActive(Content, true);
    SetActive(Blackout, true);
    SetAlpha(ButtonGroup, 1);
    SetAlpha(Blackout, 1);
    SetAlpha(BackgroundGroup, 1);
    SetActive(RaycastBlock, true);
    const float height = LayOut();
    if (Background) {
        Background->SetAnchoredPosition(engine::Vec2(0, Background->anchoredPosition().y));
        Background->SetSizeDelta(engine::Vec2(0, height));
    }
    if (engine::RectTransform* back = BackButton.Get()) {
        // The back button pops in: from 0.1 to 1.1 in 0.2 s, then down to 1.0 in 0.1 s.
        back->SetLocalScale(engine::Vec3(0.1f, 0.1f, 0.1f));
        _sequence = engine::Tweens::Sequence();
        _sequence.Append(engine::Tweens::Scale(back, 1.1f, 0.2f).SetEase(engine::Ease::Linear));
        _sequence.Append(engine::Tweens::Scale(back, 1.0f, 0.1f).SetEase(engine::Ease::Linear));
    }
}

// Moved or faded parts aren't reset here; the next show does that.
void LostControlAnimations::HideImmediately() {
    _isOpen = false;
    _sequence.Kill();
    SetActive(RaycastBlock, false);
    SetActive(Blackout, false);
    SetActive(Content, false);
}

}  // namespace zavik
