/*
 * Runs two separate tween tracks: _sequence moves the deck or the trump card, and _sequence2 fades
 * the suit sign. Whatever starts on a track, or places the deck at once, first kills what runs
 * there, so deck moves, LightUpTrump and ShowTrump replace one another while a sign fade goes on
 * beside them. The Move methods take _duration; the Locate methods and HideDeck jump. Tween
 * callbacks hold Refs and test them, because the card or sign may be gone when they fire.
 */
#include "table/DeckAnimations.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/image/Sprite.h"
#include "engine/render/WorldRenderers.h"
#include "engine/tween/Tweens.h"
#include "foundation/services/LoggerService.h"
#include "foundation/services/Managers.h"
#include "foundation/sound/AudioService.h"
#include "table/Card.h"
#include "table/CardTableLink.h"

namespace zavik {

namespace {
using engine::Vec3;
namespace Tweens = engine::Tweens;
}  // namespace

// Ends the running deck or trump tween and opens the next one. The rate is the reciprocal of the
// table's time scale: at a scale of 2 the sequence plays at 0.5, so a 0.4 s move lasts 0.8 s.
// Callers ask for the sequence before they check their anchor or card, so a call that finds none
// still stops the earlier motion.
engine::Sequence DeckAnimations::NewSequence() {
    _sequence.Kill();
    _sequence = Tweens::Sequence();
    _sequence.SetTarget(this);
    _sequence.SetTimeScale(1.0f / CardTableLink::TimeScale());
    return _sequence;
}

void DeckAnimations::MoveToGamePosition() {
    if (AudioService* audio = Managers::Audio()) audio->PlaySound("game_shuffle_deck");
    engine::Sequence s = NewSequence();
    engine::Transform* anchor = GamePosition.Get();
    if (!anchor) return;
    // Both tweens start at time 0, so the pile travels and turns together. The anchor's pose is
    // taken when the move starts; shifting the anchor later does not bend a running move.
    s.Insert(0, Tweens::Move(transform(), anchor->position(), _duration).SetEase(engine::Ease::InOutCubic));
    s.Insert(0, Tweens::Rotate(transform(), anchor->rotation(), _duration).SetEase(engine::Ease::InOutCubic));
}

// Heads for the world origin and leaves the rotation alone, whereas LocateToCenter clears it too.
void DeckAnimations::MoveToCenter() {
    engine::Sequence s = NewSequence();
    s.Insert(0, Tweens::Move(transform(), Vec3(0, 0, 0), _duration).SetEase(engine::Ease::InOutCubic));
}

void DeckAnimations::MoveToConfirmationPosition() {
    engine::Sequence s = NewSequence();
    engine::Transform* anchor = ConfirmationPosition.Get();
    if (!anchor) return;
    s.Insert(0, Tweens::Move(transform(), anchor->position(), _duration).SetEase(engine::Ease::InOutCubic));
    s.Insert(0, Tweens::Rotate(transform(), anchor->rotation(), _duration).SetEase(engine::Ease::InOutCubic));
}

void DeckAnimations::LocateToGamePosition() {
    // The running move has to die first, or its next step would overwrite the pose set here.
    _sequence.Kill();
    if (engine::Transform* anchor = GamePosition.Get()) {
        transform()->SetPosition(anchor->position());
        transform()->SetRotation(anchor->rotation());
    }
}

void DeckAnimations::LocateToConfirmationPosition() {
    _sequence.Kill();
    if (engine::Transform* anchor = ConfirmationPosition.Get()) {
        transform()->SetPosition(anchor->position());
        transform()->SetRotation(anchor->rotation());
    }
}

void DeckAnimations::LocateToCenter() {
    _sequence.Kill();
    transform()->SetPosition(Vec3(0, 0, 0));
    transform()->SetRotation(Vec3(0, 0, 0));
}

// The rotation is cleared even when there is no HiddenPosition; the deck then stays where it
// stands.
void DeckAnimations::HideDeck() {
    _sequence.Kill();
    transform()->SetLocalRotation(Vec3(0, 0, 0));
    if (engine::Transform* anchor = HiddenPosition.Get()) transform()->SetPosition(anchor->position());
}

// The timeline is 0 to 0.2 s out, face up from 0.2 s, 0.6 to 0.8 s back, closed at 0.8 s. The card
// ends at the x it had when the call was made, so it should be at rest in the pile by then.
void DeckAnimations::LightUpTrump(Card* trumpCard, const CardValue& trumpValue) {
    engine::Sequence s = NewSequence();
    if (!trumpCard) return;
    engine::Transform* t = trumpCard->transform();
    const float x0 = t->position().x;
    // The way out is 1.3 card widths in world x: a card 10 units wide at x 2 goes to 15, clear of
    // its own old place by 3 units.
    const float out = x0 + 1.3f * trumpCard->WidthInUnits();
    const engine::Ref<engine::Transform> card(t);
    auto moveX = [card](float from, float to) {
        return Tweens::Float(from, to, 0.2f, [card](float x) {
            if (!card) return;
            // Only x is driven. Reading y and z afresh on each step lets other code move the card
            // along those axes meanwhile.
            const Vec3 p = card->position();
            card->SetPosition(Vec3(x, p.y, p.z));
        });
    };
    s.Insert(0, moveX(x0, out).SetEase(engine::Ease::OutCubic).SetTarget(t));
    const engine::Ref<Card> ref(trumpCard);
    // The value is set at the far end of the slide, just before the card is opened.
    s.InsertCallback(0.2f, [ref, trumpValue] {
        if (!ref) return;
        ref->SetValue(trumpValue);
        ref->SetIsOpened(true);
        ref->SetIsValid(false);
    });
    s.Insert(0.6f, moveX(out, x0).SetEase(engine::Ease::InCubic).SetTarget(t));
    s.InsertCallback(0.8f, [ref] {
        if (ref) ref->SetIsOpened(false);
    });
}

// Nothing happens for the first 0.4 s. Then the card is turned by 90 degrees, given its face and
// slid in the local space of its parent, so it follows the pile. With a width of 3 it goes from x
// -0.99 to 0.99, at local z 1.
void DeckAnimations::ShowTrump(Card* trumpCard, const CardValue& trumpValue) {
    engine::Sequence s = NewSequence();
    if (!trumpCard) return;
    engine::Transform* t = trumpCard->transform();
    const float w = trumpCard->WidthInUnits();
    const Vec3 from(-0.33f * w, 0, 1), to(0.33f * w, 0, 1);
    const engine::Ref<Card> ref(trumpCard);
    s.InsertCallback(0.4f, [ref, trumpValue, from] {
        if (!ref) return;
        ref->transform()->SetLocalRotation(Vec3(0, 0, 90));
        ref->transform()->SetLocalPosition(from);
        ref->SetValue(trumpValue);
        ref->SetIsOpened(true);
        ref->SetIsValid(false);
    });
    const engine::Ref<engine::Transform> card(t);
    // Starts at the same 0.4 s as the callback above and begins from the same `from`, so the card
    // does not jump between the two.
    s.Insert(0.4f, Tweens::Float(0, 1, 0.4f,
                                 [card, from, to](float v) {
                                     if (card) card->SetLocalPosition(from + (to - from) * v);
                                 })
                       .SetEase(engine::Ease::OutCubic)
                       .SetTarget(t));
}

// A picture is chosen only for an empty talon and one of the four suits; a count above 0, another
// suit or an unset picture hides the sign. Alpha is left to the caller, so a true result must be
// followed by setting it.
bool DeckAnimations::PrepareTrumpSuit(int count, CardSuit suit) {
    _sequence2.Kill();
    engine::SpriteRenderer* sign = TrumpSuit.Get();
    if (!sign) return false;
    std::shared_ptr<engine::Sprite> picture;
    if (count <= 0) switch (suit) {
            case CardSuit::suit_H: picture = SuitH; break;
            case CardSuit::suit_D: picture = SuitD; break;
            case CardSuit::suit_C: picture = SuitC; break;
            case CardSuit::suit_S: picture = SuitS; break;
            default: break;
        }
    if (!picture) {
        sign->SetEnabled(false);
        return false;
    }
    // Native size: the picture is drawn at its own pixel size.
    sign->sprite = picture;
    sign->transform()->SetLocalScale(Vec3(1, 1, 1));
    sign->SetEnabled(true);
    return true;
}

void DeckAnimations::SetSignAlpha(float alpha) {
    if (engine::SpriteRenderer* sign = TrumpSuit.Get()) sign->color.a = alpha;
}

void DeckAnimations::ShowTrumpSuit(int count, CardSuit suit) {
    LoggerService::Log("ShowTrumpSuit. count: " + std::to_string(count));
    if (PrepareTrumpSuit(count, suit)) SetSignAlpha(1);
}

void DeckAnimations::PlayShowTrumpSuit(int count, CardSuit suit) {
    if (!PrepareTrumpSuit(count, suit)) return;
    // The sign is already enabled here with the alpha its last fade left, so it is zeroed before
    // the fade-in begins.
    SetSignAlpha(0);
    engine::SpriteRenderer* sign = TrumpSuit.Get();
    const engine::Ref<engine::SpriteRenderer> ref(sign);
    // Built directly rather than through NewSequence, which would kill the deck's move and apply
    // the table's time scale.
    _sequence2 = Tweens::Sequence();
    _sequence2.SetTarget(this);
    _sequence2.Append(Tweens::Float(0, 1, 0.2f,
                                    [ref](float a) {
                                        if (ref) ref->color.a = a;
                                    })
                          .SetEase(engine::Ease::Linear)
                          .SetTarget(sign));
}

void DeckAnimations::PlayHideTrumpSuit() {
    _sequence2.Kill();
    engine::SpriteRenderer* sign = TrumpSuit.Get();
    if (!sign || !sign->enabled()) return;
    const engine::Ref<engine::SpriteRenderer> ref(sign);
    // Fading starts from the present alpha, so a sign caught at 0.4 during its fade-in goes down
    // from 0.4 without flashing to full.
    const float from = sign->color.a;
    _sequence2 = Tweens::Sequence();
    _sequence2.SetTarget(this);
    _sequence2.Append(Tweens::Float(from, 0, 0.2f,
                                    [ref](float a) {
                                        if (ref) ref->color.a = a;
                                    })
                          .SetEase(engine::Ease::Linear)
                          .SetTarget(sign));
    // Until the fade completes the sign stays enabled, and IsTrumpSuitShown keeps answering true.
    _sequence2.OnComplete([ref] {
        if (ref) ref->SetEnabled(false);
    });
}

void DeckAnimations::HideTrumpSuit() {
    _sequence2.Kill();
    if (engine::SpriteRenderer* sign = TrumpSuit.Get()) sign->SetEnabled(false);
}

bool DeckAnimations::IsTrumpSuitShown() const {
    const engine::SpriteRenderer* sign = TrumpSuit.Get();
    return sign && sign->enabled();
}

float DeckAnimations::TrumpSuitAlpha() const {
    const engine::SpriteRenderer* sign = TrumpSuit.Get();
    return sign ? sign->color.a : 0.0f;
}

void DeckAnimations::KillAllAnimations() {
    _sequence.Kill();
    _sequence2.Kill();
}

void DeckAnimations::OnDestroy() {
    if (Managers::IsQuitting()) return;
    KillAllAnimations();
}

}  // namespace zavik
