/*
 * Plays the opening and closing of the room sheet as one sequence at a time: a card grows from its
 * small size to beyond the canvas and the content fades in over it, and closing runs the other
 * way. Show and Hide each kill the running sequence before building their own. All times scale
 * with _step. When the opening sequence starts, SendOpen tells the ISheetOpenReceiver components
 * on the same object.
 */
#include "menu/CreateRoomAnimation.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace zavik {

namespace {

void SetActive(engine::Component* component, bool active) {
    if (component != nullptr) component->gameObject()->SetActive(active);
}

engine::Tween Linear(engine::Tween tween) {
    tween.SetEase(engine::Ease::Linear);
    return tween;
}

}  // namespace

// With _step at 1 the background fades in from 0 to 0.25 s, the card grows from 0.25 to 1 s and
// the content fades in from 0.9 to 1.15 s, overlapping the end of the growth.
void CreateRoomAnimation::Show() {
    _isOpened = true;
    _sequence.Kill();
    gameObject()->SetActive(true);
    const float s = _step;
    engine::RectTransform* card = BackgroundTab.Get();
    if (card != nullptr) {
        // An earlier run may have left the card at another size, so it is put back to the small
        // one.
        card->SetSizeDelta(engine::Vec2(kCardWidth, kCardHeight));
        card->gameObject()->SetActive(true);
    }
    if (engine::CanvasGroup* background = BackgroundGroup.Get()) background->alpha = 0;
    if (engine::CanvasGroup* content = ContentGroup.Get()) {
        content->gameObject()->SetActive(true);
        content->alpha = 0;
    }

    _sequence = engine::Tweens::Sequence();
    if (engine::CanvasGroup* background = BackgroundGroup.Get())
        _sequence.Insert(0, Linear(engine::Tweens::Fade(background, 1.0f, 0.25f * s)));
    if (card != nullptr) {
        engine::Vec2 full(kCardWidth, kCardHeight);
        // The target exceeds the canvas by 100 by 250 units; without a canvas the card stays at
        // its small size.
        if (engine::RectTransform* canvas = Canvas.Get()) full = canvas->Size() + engine::Vec2(100, 250);
        _sequence.Insert(0.25f * s, Linear(engine::Tweens::SizeDelta(card, full, 0.75f * s)));
    }
    if (engine::CanvasGroup* content = ContentGroup.Get())
        _sequence.Insert(0.9f * s, Linear(engine::Tweens::Fade(content, 1.0f, 0.25f * s)));
    // The sequence lasts its whole length even when a part is missing.
    _sequence.InsertCallback(1.15f * s, [] {});
    engine::Ref<CreateRoomAnimation> self(this);
    _sequence.OnStart([self] {
        if (CreateRoomAnimation* anim = self.Get()) anim->SendOpen();
    });
    // The card serves only the transition and is switched off once the content is shown.
    _sequence.OnComplete([self] {
        if (CreateRoomAnimation* anim = self.Get()) SetActive(anim->BackgroundTab.Get(), false);
    });
    _sequence.SetTarget(this);
}

// With _step at 1 the content fades out until 0.25 s, the card shrinks until 0.75 s and the
// background fades until 1 s.
void CreateRoomAnimation::Hide() {
    _isOpened = false;
    _sequence.Kill();
    const float s = _step;
    _sequence = engine::Tweens::Sequence();
    if (engine::CanvasGroup* content = ContentGroup.Get())
        _sequence.Insert(0, Linear(engine::Tweens::Fade(content, 0.0f, 0.25f * s)));
    if (engine::RectTransform* card = BackgroundTab.Get())
        _sequence.Insert(0.25f * s,
                         Linear(engine::Tweens::SizeDelta(card, engine::Vec2(kCardWidth, kCardHeight), 0.5f * s)));
    if (engine::CanvasGroup* background = BackgroundGroup.Get())
        _sequence.Insert(0.75f * s, Linear(engine::Tweens::Fade(background, 0.0f, 0.25f * s)));
    // Keeps the full length when a part is missing, so OnComplete does not come early.
    _sequence.InsertCallback(1.0f * s, [] {});
    engine::Ref<CreateRoomAnimation> self(this);
    // A finished Show left the card inactive, so it must be switched on again to be seen
    // shrinking.
    _sequence.OnStart([self] {
        if (CreateRoomAnimation* anim = self.Get()) SetActive(anim->BackgroundTab.Get(), true);
    });
    _sequence.OnComplete([self] {
        if (CreateRoomAnimation* anim = self.Get()) {
            SetActive(anim->BackgroundTab.Get(), false);
            SetActive(anim->ContentGroup.Get(), false);
        }
    });
    _sequence.SetTarget(this);
}

// Alphas and the card size stay as they are; Show resets them before its next run.
void CreateRoomAnimation::HideImmediately() {
    _isOpened = false;
    _sequence.Kill();
    SetActive(BackgroundTab.Get(), false);
    SetActive(ContentGroup.Get(), false);
}

void CreateRoomAnimation::SendOpen() {
    // Collected first: a receiver may add or remove components while it answers.
    std::vector<engine::Ref<engine::Component>> receivers;
    for (const auto& component : gameObject()->components())
        if (dynamic_cast<ISheetOpenReceiver*>(component.get())) receivers.emplace_back(component.get());
    // Each Ref is checked again because an earlier receiver may have removed this one.
    for (const auto& receiver : receivers)
        if (auto* handler = receiver ? dynamic_cast<ISheetOpenReceiver*>(receiver.Get()) : nullptr) handler->OnOpen();
}

void CreateRoomAnimation::OnDestroy() {
    _sequence.Kill();
}

}  // namespace zavik
