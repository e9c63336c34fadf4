// One table slot: it holds at most one hit card and one cover card lying across it, knows whether
// the dragged card may land on it, shows a glow under the card it would take, and slides to its
// place when the table lays its slots out again.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "rules/records/CardValue.h"
#include "table/AnimationKiller.h"

namespace engine {
class Random;
class Transform;
}  // namespace engine

namespace zavik {

class Card;
class SpriteHighlight;

class TablePosition : public AnimationKiller {
public:
    static const char* ClassName() { return "TablePosition"; }

    static constexpr float kCardScale = 0.7f;

    void Init(int position);
    // Draws the slot's lie: where and how its hit and cover cards lie.
    void UpdateDestinationParams();
    // The card flies into the slot; false (with the card and the slot given back to the pool)
    // when the slot already holds a card of that kind.
    bool ReceiveCard(Card* card, bool isMainPlayersCard, float delay);
    void CardRecieved(Card* card);
    // Lays a snapshot card at once.
    void SetCard(const CardValue& value);
    std::vector<Card*> ExtractCards();
    void ReValidate(const CardValue& value);
    void SetHighlight(bool active);
    void PlayMove(engine::Vec3 targetPosition, float duration, float delay);
    void SetDefaultState();

    int Position() const { return _position; }
    bool HasHitCard() const { return static_cast<bool>(_hitCard); }
    bool HasCoverCard() const { return static_cast<bool>(_coverCard); }
    bool CanBeHighlighted() const;
    bool IsValid() const { return _isValid; }
    void SetIsValid(bool valid) { _isValid = valid; }
    bool IsPassingPlace() const { return _isPassingPlace; }
    void SetIsPassingPlace(bool passing) { _isPassingPlace = passing; }
    Card* HitCard() const { return _hitCard.Get(); }
    Card* CoverCard() const { return _coverCard.Get(); }

    engine::Ref<engine::Transform> Root;
    engine::Ref<zavik::SpriteHighlight> SpriteHighlight;
    // Where the lie is drawn from; null means the engine's global source.
    engine::Random* JitterSource = nullptr;

protected:
    void Awake() override;

private:
    engine::Random& Source() const;

    bool _isValid = false;
    bool _isPassingPlace = false;
    int _position = -1;
    engine::Ref<Card> _hitCard;
    engine::Ref<Card> _coverCard;
    engine::Vec3 _hitCardPositionShift;
    engine::Vec3 _hitCardRotation;
    engine::Vec3 _coverCardPositionShift;
    engine::Vec3 _coverCardRotation;
    engine::EaseFunction _defaultCurve;
    engine::Vec3 _animationTargetPosition;
};

}  // namespace zavik
