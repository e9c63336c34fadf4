/*
 * Keeps the two card references of a slot and turns them into what the player sees. A card enters
 * either in flight through ReceiveCard or at once through SetCard; both sort it into the hit or
 * the cover place by its value and lay it with the offsets last drawn by UpdateDestinationParams.
 * ReValidate stores the verdict that CanBeHighlighted reads, and SetHighlight places the glow.
 * Init should run before cards arrive, since it draws those offsets and stores the index that
 * ValidateCover is asked about.
 */
#include "table/TablePosition.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/time/Random.h"
#include "engine/tween/Tweens.h"
#include "table/Card.h"
#include "table/CardAnimation.h"
#include "table/CardTableLink.h"
#include "table/IZavikGameMoves.h"
#include "table/PoolObject.h"
#include "table/SpriteHighlight.h"
#include "table/ZavikGame.h"

namespace zavik {

namespace {

using engine::Vec3;

// Detaching comes first, so the card no longer hangs on the slot's root when it is reset and
// returned. A card without a PoolObject is switched off instead of being destroyed.
void GiveBack(Card* card) {
    card->transform()->SetParent(nullptr, true);
    card->SetDefaultState();
    if (auto* pooled = card->GetComponent<PoolObject>())
        pooled->ReturnToPool();
    else
        card->gameObject()->SetActive(false);
}

// fmod keeps the sign of its input, so -30 stays -30 and needs the extra turn to become 330, while
// 725 gives 5 directly.
float Normalised360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    return r < 0 ? r + 360.0f : r;
}

}  // namespace

void TablePosition::Awake() {
    // 3t^2 - 2t^3: zero tangents at both ends.
    _defaultCurve = [](float time, float duration, float, float) {
        // A zero duration counts as finished and avoids a division by zero. A quarter of the way
        // through, t = 0.25 gives 0.0625 * 2.5, about 0.16, so the slide starts gently.
        const float t = duration > 0 ? std::clamp(time / duration, 0.0f, 1.0f) : 1.0f;
        return t * t * (3 - 2 * t);
    };
}

engine::Random& TablePosition::Source() const {
    return JitterSource ? *JitterSource : engine::Random::Global();
}

void TablePosition::Init(int position) {
    _position = position;
    UpdateDestinationParams();
    SetDefaultState();
}

void TablePosition::UpdateDestinationParams() {
    engine::Random& random = Source();
    // The draws go through named locals because C++ leaves the evaluation order of function
    // arguments open. With a seeded JitterSource this order is what makes the same lie come out
    // again.
    const float hx = random.Range(-3.0f, 3.0f);
    const float hy = random.Range(-3.0f, 3.0f);
    _hitCardPositionShift = Vec3(hx, hy, -3);
    _hitCardRotation = Vec3(0, 180, random.Range(-3.0f, 1.0f));
    const float cx = random.Range(20.0f, 25.0f);
    const float cy = random.Range(-25.0f, -20.0f);
    // Smaller z is nearer to the viewer, so the cover card at -6 lies over the hit card at -3.
    _coverCardPositionShift = Vec3(cx, cy, -6);
    _coverCardRotation = Vec3(0, 180, random.Range(2.0f, 10.0f));
}

bool TablePosition::ReceiveCard(Card* card, bool isMainPlayersCard, float delay) {
    if (!card) return false;
    const bool hit = card->Value().IsHitCard();
    engine::Ref<Card>& place = hit ? _hitCard : _coverCard;
    if (Card* present = place.Get()) {
        engine::Log::Error(std::string(hit ? "TablePosition.ReceiveCard() - Received two hit cards. Hit card: "
                                           : "TablePosition.ReceiveCard() - Received two cover cards. Cover card: ") +
                           present->Value().GetCode() + ", new card: " + card->Value().GetCode());
        // The refused card is not in either reference yet, so SetDefaultState would not reach it
        // and it goes back separately. The slot then empties itself, and the controller is asked
        // for a fresh game state.
        GiveBack(card);
        SetDefaultState();
        if (IZavikGameMoves* moves = CardTableLink::Moves()) moves->GetUpdateGame();
        return false;
    }
    if (engine::Transform* root = Root.Get()) card->transform()->SetParent(root, true);
    // The place is taken before the flight starts, so HasHitCard or HasCoverCard is already true
    // while the card is in the air and a second card of that kind is refused.
    place = card;
    CardAnimationParams params;
    if (hit) {
        params.Name = isMainPlayersCard ? CardAnimationName::hit_main : CardAnimationName::hit;
        params.DestinationPosition = _hitCardPositionShift;
        params.DestinationRotation = _hitCardRotation;
    } else {
        params.Name = isMainPlayersCard ? CardAnimationName::cover_main : CardAnimationName::cover;
        params.DestinationPosition = _coverCardPositionShift;
        params.DestinationRotation = _coverCardRotation;
    }
    params.DestinationScale = Vec3(kCardScale, kCardScale, kCardScale);
    params.Delay = delay;
    // The animation may end after the slot is gone, so the callback holds a reference and checks
    // it instead of capturing this.
    const engine::Ref<TablePosition> self(this);
    params.OnComplete = [self](Card* landed) {
        if (TablePosition* slot = self.Get()) slot->CardRecieved(landed);
    };
    if (CardAnimation* animation = card->CardAnimation.Get()) animation->PlayAnimation(params);
    return true;
}

void TablePosition::CardRecieved(Card* card) {
    if (!card) return;
    if (CardAnimation* animation = card->CardAnimation.Get()) animation->ShowShadowSmall();
}

void TablePosition::SetCard(const CardValue& value) {
    const bool hit = value.IsHitCard();
    engine::Ref<Card>& place = hit ? _hitCard : _coverCard;
    if (Card* present = place.Get()) {
        engine::Log::Error("TablePosition.SetCard() cardValue: " + value.ToJson().ToString() +
                           (hit ? ", _hitCard.value: " : ", _coverCard.value: ") +
                           present->Value().ToJson().ToString());
        // Here the newcomer wins: the old card is returned and replaced, whereas ReceiveCard
        // refuses the new one.
        GiveBack(present);
        place.Reset();
    }
    engine::GameObject* object = CardTableLink::TakeCard();
    Card* card = object ? object->GetComponent<Card>() : nullptr;
    if (!card) {
        engine::Log::Error("TablePosition.SetCard: no card object for the current deck");
        return;
    }
    card->SetDefaultState();
    card->SetValue(value);
    card->SetIsOpened(true);
    if (CardAnimation* animation = card->CardAnimation.Get()) animation->SetCurrentMeshState(MeshState::DoubleSided);
    engine::Transform* t = card->transform();
    if (engine::Transform* root = Root.Get()) t->SetParent(root, true);
    t->SetPosition(transform()->position() + (hit ? _hitCardPositionShift : _coverCardPositionShift));
    // Local rotation and scale are relative to the parent, so they are set after the card has been
    // put under Root.
    t->SetLocalRotation(hit ? _hitCardRotation : _coverCardRotation);
    t->SetLocalScale(Vec3(kCardScale, kCardScale, kCardScale));
    if (CardAnimation* animation = card->CardAnimation.Get()) animation->ShowShadowSmall();
    place = card;
}

// Hands the cards over, hit card first, without returning them to the pool. Once the references
// are cleared, SetDefaultState no longer reaches these cards, so the caller has to see to them.
std::vector<Card*> TablePosition::ExtractCards() {
    std::vector<Card*> cards;
    for (engine::Ref<Card>* place : {&_hitCard, &_coverCard}) {
        if (Card* card = place->Get()) {
            card->transform()->SetParent(nullptr, true);
            cards.push_back(card);
        }
        place->Reset();
    }
    return cards;
}

void TablePosition::ReValidate(const CardValue& value) {
    IZavikGameMoves* moves = CardTableLink::Moves();
    // Cleared first, so the early return for a missing controller or a player who is not defending
    // leaves the slot invalid. An uncovered hit card is checked before the passing flag.
    _isValid = false;
    if (!moves || !moves->IsMainPlayerDefender()) return;
    if (HasHitCard() && !HasCoverCard())
        _isValid = moves->ValidateCover(value, _position);
    else if (_isPassingPlace)
        _isValid = moves->ValidatePassing(value);
}

bool TablePosition::CanBeHighlighted() const {
    return _isValid && ((HasHitCard() && !HasCoverCard()) || _isPassingPlace);
}

void TablePosition::SetHighlight(bool active) {
    zavik::SpriteHighlight* glow = SpriteHighlight.Get();
    if (!glow) return;
    // A passing place needs no hit card, so the glow is switched where it stands.
    if (_isPassingPlace) {
        glow->SetActive(active);
        return;
    }
    Card* hitCard = _hitCard.Get();
    // A card still in flight has no settled position to put the glow under.
    if (!hitCard || hitCard->IsAnimated() || !active) {
        glow->SetActive(false);
        return;
    }
    const Vec3 p = hitCard->transform()->position();
    glow->transform()->SetPosition(Vec3(p.x, p.y, 1));
    // The hit card is turned 180 degrees about y, which mirrors its tilt on screen, so the sign is
    // flipped: a z of 358 becomes -358 and then 2.
    glow->transform()->SetRotation(Vec3(0, 0, Normalised360(-hitCard->transform()->localRotation().z)));
    glow->SetActive(true);
}

void TablePosition::PlayMove(Vec3 targetPosition, float duration, float delay) {
    // An earlier slide would go on writing the same local position, so it is stopped before the
    // new one starts.
    KillAllAnimations();
    _animationTargetPosition = targetPosition;
    engine::Tween tween = engine::Tweens::LocalMove(transform(), targetPosition, duration)
                              .SetEase(_defaultCurve)
                              .SetDelay(delay)
                              .SetTimeScale(ZavikGame::InverceTimeScale());
    AddTweenToList(tween);
}

// Clears flags, animations, glow and cards, but keeps the index and the drawn offsets, so the next
// cards lie the same way until UpdateDestinationParams runs again.
void TablePosition::SetDefaultState() {
    _isValid = false;
    _isPassingPlace = false;
    KillAllAnimations();
    if (zavik::SpriteHighlight* glow = SpriteHighlight.Get()) glow->SetDefaultState();
    for (engine::Ref<Card>* place : {&_hitCard, &_coverCard}) {
        if (Card* card = place->Get()) GiveBack(card);
        place->Reset();
    }
}

}  // namespace zavik
