/*
 * Moves the start screen between its looks by setting start values at once and then filling one
 * tween sequence. ShowLoading lays out the loading look, PlayShow blends into one of the three
 * others, and ShowSocial sets the provider choice without any tween. PlayHide and
 * PlayHideRegistration clear the screen and call ShowMenu from a sequence callback. The methods
 * share _sequence, so starting one transition ends the one before it, and nearly every scene
 * reference may be unset, in which case its step is skipped.
 */
#include "account/LoadingAnimations.h"

#include <vector>

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/screen/ApplySafeArea.h"
#include "menu/MenuAnimations.h"

namespace zavik {

namespace {

using engine::Ease;
using engine::Vec2;

void SetOn(engine::GameObject* object, bool on) {
    if (object != nullptr) object->SetActive(on);
}
// Switches the component's whole game object, not just the component. Like the other helpers here
// it accepts null, so callers can pass an unset reference.
void SetOn(engine::Component* component, bool on) {
    if (component != nullptr) component->gameObject()->SetActive(on);
}
void SetAlpha(engine::CanvasGroup* group, float alpha) {
    if (group != nullptr) group->SetAlpha(alpha);
}
void ShowMenu() {
    if (MenuAnimations* menu = MenuAnimations::Instance()) menu->ShowMenu();
}

}  // namespace

void LoadingAnimations::OnDestroy() {
    _sequence.Kill();
}

// Kills the running sequence first, so that two transitions never pull at the same rects. Callers
// fill the returned handle, while _sequence keeps it for the next kill and for OnDestroy.
engine::Sequence LoadingAnimations::NewSequence() {
    _sequence.Kill();
    _sequence = engine::Tweens::Sequence();
    _sequence.SetAutoKill(true).SetTarget(this);
    return _sequence;
}

// With _timeScale 1 the background strip slides in from 0.5 to 1.0 s, grows from height 35 to 271
// from 1.2 to 1.7 s, and the figure fades in after that. The start values are set before the
// sequence is made because the tweens run from them.
void LoadingAnimations::ShowLoading() {
    const float ts = _timeScale, d = _delay;
    SetOn(Content.Get(), true);
    SetOn(TopPanel.Get(), false);
    SetOn(LoadingDotsGO.Get(), true);
    // Alpha 0 hides the figure until its fade to 0.77 begins.
    if (engine::Graphic* figure = Figure.Get())
        figure->SetColor(engine::Color(64 / 255.0f, 12 / 255.0f, 22 / 255.0f, 0));
    if (MessageRect) MessageRect->SetAnchoredPosition(Vec2(45.5f, -186.7f));
    if (TitleRect) TitleRect->SetAnchoredPosition(Vec2(0, 0));
    SetOn(RegistrationContent.Get(), false);
    SetOn(AppendGuestContent.Get(), false);
    SetAlpha(AppendGuestContent.Get(), 1);
    SetAlpha(RegistrationContent.Get(), 1);
    SetAlpha(MainContent.Get(), 1);
    if (TitleText) TitleText->SetColor(engine::Color(1, 1, 1, 1));
    if (IconRect) IconRect->SetAnchoredPosition(Vec2(32, 0));
    const float width = SafeArea ? SafeArea->Width() : 750.0f;
    if (BackgroundRect) {
        // A pivot on the top edge makes the strip grow downwards only. Its start x is one full
        // width to the right, 750 when no safe area is set.
        BackgroundRect->SetPivot(Vec2(0.5f, 1));
        BackgroundRect->SetAnchoredPosition(Vec2(width, 116));
        BackgroundRect->SetSizeDelta(Vec2(0, 35));
    }
    if (TopRect) {
        TopRect->SetSizeDelta(Vec2(750, 152));
        TopRect->SetAnchoredPosition(Vec2(0, 0));
    }
    SetAlpha(BackgroundGroup.Get(), 1);
    if (DeckRect) {
        SetOn(DeckRect.Get(), true);
        DeckRect->SetAnchoredPosition(Vec2(1000, -386.2f));
    }
    SetOn(LoadingContent.Get(), true);

    engine::Sequence s = NewSequence();
    if (BackgroundRect) {
        s.Insert(ts * 0.5f, engine::Tweens::AnchorPosX(BackgroundRect.Get(), 0, ts * 0.5f).SetEase(Ease::InCubic));
        s.Insert(ts * 1.2f,
                 engine::Tweens::SizeDelta(BackgroundRect.Get(), Vec2(0, 271), ts * 0.5f).SetEase(Ease::OutCubic));
    }
    if (LoadingContent) s.Insert(d, engine::Tweens::Fade(LoadingContent.Get(), 1, ts * 0.2f).SetEase(Ease::InOutCubic));
    if (Figure) s.Insert(ts * 1.7f, engine::Tweens::Fade(Figure.Get(), 0.77f, ts * 0.5f).SetEase(Ease::OutCubic));
    if (DeckRect)
        s.Insert(ts * 0.5f, engine::Tweens::AnchorPosX(DeckRect.Get(), 0, ts * 0.5f).SetEase(Ease::InOutCubic));
    // The provider choice is not switched off above, so it goes here, 0.2 s in. The reference is
    // tested when the callback runs, since the component may be gone by then.
    s.InsertCallback(0.2f, [self = engine::Ref<LoadingAnimations>(this)] {
        if (!self) return;
        SetOn(self->PickSocialContent.Get(), false);
        SetOn(self->RegistrationContent.Get(), false);
        SetOn(self->AppendGuestContent.Get(), false);
    });
}

// Shared by the three looks, which differ in target group, background height and the groups to
// remove. With _delay 0 and _timeScale 1 the old groups fade out by 0.2 s, the background reaches
// its height at 0.5 s and the target fades in from 0.4 to 0.6 s. Content is not switched on here,
// unlike in ShowLoading and ShowSocial.
void LoadingAnimations::PlayShow(Look look) {
    const float ts = _timeScale, d = _delay;
    // From here on ActivateGPGButton does nothing; no method of this class sets the flag back.
    _isRegistrationStarted = true;
    SetOn(LoadingDotsGO.Get(), false);
    SetOn(ButtonReadyGO.Get(), true);

    engine::CanvasGroup* target = nullptr;
    float height = 0;
    std::vector<engine::CanvasGroup*> fadedOut;
    std::vector<engine::CanvasGroup*> turnedOff;
    // fadedOut groups get a visible fade, turnedOff groups are deactivated by the callback below.
    // A look's own target must not be in either list, or it would vanish again.
    switch (look) {
        case Look::Social:
            target = PickSocialContent.Get();
            height = 742;
            fadedOut = {LoadingContent.Get(), RegistrationContent.Get()};
            turnedOff = {LoadingContent.Get(), RegistrationContent.Get(), AppendGuestContent.Get()};
            break;
        case Look::Registration:
            target = RegistrationContent.Get();
            height = 880;
            SetOn(AppendGuestContent.Get(), false);
            fadedOut = {PickSocialContent.Get()};
            turnedOff = {LoadingContent.Get(), PickSocialContent.Get(), AppendGuestContent.Get()};
            break;
        case Look::GuestAppend:
            target = AppendGuestContent.Get();
            height = 880;
            SetOn(RegistrationContent.Get(), false);
            fadedOut = {LoadingContent.Get()};
            turnedOff = {LoadingContent.Get(), PickSocialContent.Get(), RegistrationContent.Get()};
            break;
    }
    SetOn(target, true);
    SetAlpha(target, 0);
    SetAlpha(MainContent.Get(), 1);
    if (BackgroundRect) {
        // With the pivot in the middle the height changes evenly up and down around y -21.
        BackgroundRect->SetPivot(Vec2(0.5f, 0.5f));
        BackgroundRect->SetAnchoredPosition(Vec2(0, -21));
    }

    engine::Sequence s = NewSequence();
    if (BackgroundRect)
        s.Insert(d,
                 engine::Tweens::SizeDelta(BackgroundRect.Get(), Vec2(0, height), ts * 0.5f).SetEase(Ease::InOutCubic));
    if (DeckRect) s.Insert(d, engine::Tweens::AnchorPosY(DeckRect.Get(), -689.2f, ts * 1.5f).SetEase(Ease::InOutCubic));
    // The guest link offer keeps the top bar at its present height.
    if (TopRect && look != Look::GuestAppend)
        s.Insert(d, engine::Tweens::SizeDelta(TopRect.Get(), Vec2(750, 102), ts * 0.5f).SetEase(Ease::InOutCubic));
    if (target != nullptr)
        s.Insert(d + ts * 0.4f, engine::Tweens::Fade(target, 1, ts * 0.2f).SetEase(Ease::InOutCubic));
    for (engine::CanvasGroup* group : fadedOut)
        if (group != nullptr) s.Insert(d, engine::Tweens::Fade(group, 0, ts * 0.2f).SetEase(Ease::InOutCubic));
    // The callback runs later, so it holds Ref objects and looks each group up again instead of
    // keeping raw pointers.
    std::vector<engine::Ref<engine::CanvasGroup>> off;
    for (engine::CanvasGroup* group : turnedOff) off.emplace_back(group);
    s.InsertCallback(0.2f, [off] {
        for (const engine::Ref<engine::CanvasGroup>& group : off) SetOn(group.Get(), false);
    });
}

void LoadingAnimations::PlayShowSocial() {
    PlayShow(Look::Social);
}

void LoadingAnimations::PlayShowRegistration() {
    PlayShow(Look::Registration);
}

void LoadingAnimations::PlayShowGuestAppend() {
    PlayShow(Look::GuestAppend);
}

// Sets the end values of PlayShow(Look::Social) directly: height 742, top bar 102, deck at y
// -689.2. Keep the two in step when changing either. The running sequence is killed first, or its
// tweens would overwrite these values.
void LoadingAnimations::ShowSocial() {
    _sequence.Kill();
    _isRegistrationStarted = true;
    SetAlpha(BackgroundGroup.Get(), 1);
    SetOn(Content.Get(), true);
    SetOn(DeckRect.Get(), true);
    SetOn(LoadingDotsGO.Get(), false);
    SetOn(ButtonReadyGO.Get(), true);
    SetOn(LoadingContent.Get(), false);
    SetOn(RegistrationContent.Get(), false);
    SetOn(AppendGuestContent.Get(), false);
    SetOn(PickSocialContent.Get(), true);
    SetAlpha(PickSocialContent.Get(), 1);
    SetAlpha(MainContent.Get(), 1);
    SetAlpha(LoadingContent.Get(), 0);
    SetAlpha(RegistrationContent.Get(), 0);
    if (BackgroundRect) {
        BackgroundRect->SetPivot(Vec2(0.5f, 0.5f));
        BackgroundRect->SetAnchoredPosition(Vec2(0, -21));
        BackgroundRect->SetSizeDelta(Vec2(0, 742));
    }
    if (TopRect) TopRect->SetSizeDelta(Vec2(750, 102));
    if (DeckRect) DeckRect->SetAnchoredPosition(Vec2(0, -689.2f));
}

// The parts leave one after another: deck and figure first, then title, message and background,
// which is gone after 1 s at _timeScale 1. For a height of 1334 the deck ends at y -967, below the
// screen.
void LoadingAnimations::PlayHide() {
    const float ts = _timeScale;
    const float height = SafeArea ? SafeArea->Height() : 1334.0f;
    engine::Sequence s = NewSequence();
    if (DeckRect)
        s.Insert(0,
                 engine::Tweens::AnchorPosY(DeckRect.Get(), -300 - height * 0.5f, ts * 0.5f).SetEase(Ease::InOutCubic));
    if (TitleRect)
        s.Insert(ts * 0.2f, engine::Tweens::AnchorPosX(TitleRect.Get(), -1000, ts * 0.4f).SetEase(Ease::InOutCubic));
    if (MessageRect)
        s.Insert(ts * 0.4f, engine::Tweens::AnchorPosX(MessageRect.Get(), -1000, ts * 0.4f).SetEase(Ease::InOutCubic));
    if (BackgroundGroup)
        s.Insert(ts * 0.6f, engine::Tweens::Fade(BackgroundGroup.Get(), 0, ts * 0.4f).SetEase(Ease::InCubic));
    if (Figure) s.Insert(0, engine::Tweens::Fade(Figure.Get(), 0, ts * 0.5f).SetEase(Ease::OutCubic));
    // Content goes off only after the last fade. ShowMenu stands outside the check because it
    // needs nothing from this component.
    s.OnComplete([self = engine::Ref<LoadingAnimations>(this)] {
        if (self) {
            SetOn(self->Content.Get(), false);
            SetOn(self->DeckRect.Get(), false);
        }
        ShowMenu();
    });
}

void LoadingAnimations::PlayHideRegistration() {
    // Times below are counted in sixtieths of a second, stretched by _timeScale: 20 * u is a third
    // of a second at scale 1.
    const float u = _timeScale / 60.0f;
    const float h = SafeArea ? SafeArea->Height() : 1334.0f;
    const float safeH = SafeArea ? SafeArea->SafeHeight() : h;
    const float safeY = SafeArea ? SafeArea->SafeY() : 0.0f;
    SetOn(ButtonReadyGO.Get(), false);
    if (BackgroundRect) {
        BackgroundRect->SetPivot(Vec2(0.5f, 1));
        // Moving the pivot to the top edge must not make the panel jump: centred at -21 with
        // height 880, its top edge lies at -21 + 440 = 419.
        BackgroundRect->SetAnchoredPosition(Vec2(0, 419));
    }
    engine::Sequence s = NewSequence();
    auto eased = [](engine::Tween t) { return t.SetEase(Ease::InOutCubic); };
    if (BackgroundRect) {
        s.Insert(0, eased(engine::Tweens::AnchorPosY(BackgroundRect.Get(), h * 0.5f + 8.31f, 20 * u)));
        // The height left after the safe height and safeY, plus 100 for the bar. With h 1624,
        // safeH 1500 and safeY 34 that is 90 + 100 = 190, and the top rect moves down by the same
        // 90. Without a safe area the remainder is 0.
        s.Insert(15 * u,
                 eased(engine::Tweens::SizeDelta(BackgroundRect.Get(), Vec2(0, h - safeH - safeY + 100), 20 * u)));
    }
    if (TopRect) {
        s.Insert(0, eased(engine::Tweens::AnchorPosY(TopRect.Get(), -(h - safeH - safeY), 20 * u)));
        s.Insert(15 * u, eased(engine::Tweens::SizeDelta(TopRect.Get(), Vec2(750, 64), 20 * u)));
    }
    if (TitleText) s.Insert(5 * u, eased(engine::Tweens::Fade(TitleText.Get(), 0, 15 * u)));
    if (MainContent) s.Insert(5 * u, eased(engine::Tweens::Fade(MainContent.Get(), 0, 15 * u)));
    if (IconRect) s.Insert(20 * u, eased(engine::Tweens::AnchorPosX(IconRect.Get(), 30, 20 * u)));
    s.InsertCallback(25 * u, [panel = TopPanel] { SetOn(panel.Get(), true); });
    if (DeckRect) s.Insert(30 * u, eased(engine::Tweens::AnchorPosY(DeckRect.Get(), -0.5f * h - 300, 20 * u)));
    if (BackgroundGroup) s.Insert(33 * u, eased(engine::Tweens::Fade(BackgroundGroup.Get(), 0, 5 * u)));
    // Step 38 is where the background fade ends (33 + 5). The deck is still sliding until step 50,
    // so it is switched off separately on completion.
    s.InsertCallback(38 * u, [content = Content] {
        SetOn(content.Get(), false);
        ShowMenu();
    });
    s.OnComplete([deck = DeckRect] { SetOn(deck.Get(), false); });
}

// Once another look was shown the dots are already off, and this leaves them alone.
void LoadingAnimations::ActivateGPGButton() {
    if (_isRegistrationStarted) return;
    SetOn(LoadingDotsGO.Get(), false);
}

void LoadingAnimations::DeactivateGPGButton() {
    SetOn(LoadingDotsGO.Get(), true);
}

}  // namespace zavik
