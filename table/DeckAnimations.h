// The moves of the whole deck (to the play place, the middle, the confirmation place, off
// screen), the trump card's show and turn-out from under the pile, and the trump-suit sign that
// stands in for the empty talon. The deck's moves play at 1 / the game time scale; the sign's
// fades always at speed 1.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "rules/records/CardSuit.h"
#include "rules/records/CardValue.h"

namespace engine {
class SpriteRenderer;
class Transform;
struct Sprite;
}  // namespace engine

namespace zavik {

class Card;

class DeckAnimations : public engine::Behaviour {
public:
    static const char* ClassName() { return "DeckAnimations"; }

    DeckAnimations() = default;

    engine::Ref<engine::Transform> GamePosition;
    engine::Ref<engine::Transform> ConfirmationPosition;
    engine::Ref<engine::Transform> HiddenPosition;
    // The trump-suit sign and its four pictures.
    engine::Ref<engine::SpriteRenderer> TrumpSuit;
    std::shared_ptr<engine::Sprite> SuitH;
    std::shared_ptr<engine::Sprite> SuitC;
    std::shared_ptr<engine::Sprite> SuitD;
    std::shared_ptr<engine::Sprite> SuitS;

    void MoveToGamePosition();
    void MoveToCenter();
    void MoveToConfirmationPosition();
    void LocateToGamePosition();
    void LocateToConfirmationPosition();
    void LocateToCenter();
    void HideDeck();
    // The bottom card slides out, shows `trumpValue` for a moment and slides back closed.
    void LightUpTrump(Card* trumpCard, const CardValue& trumpValue);
    // The trump card turns out from under the deck, face up.
    void ShowTrump(Card* trumpCard, const CardValue& trumpValue);
    void ShowTrumpSuit(int count, CardSuit suit);
    void PlayShowTrumpSuit(int count, CardSuit suit);
    void PlayHideTrumpSuit();
    void HideTrumpSuit();
    void KillAllAnimations();

    // Whether the sign shows, and its alpha (for the tests and the deck).
    bool IsTrumpSuitShown() const;
    float TrumpSuitAlpha() const;

protected:
    void OnDestroy() override;

private:
    engine::Sequence NewSequence();
    // Picks the sign's picture; false (sign hidden) when it must not show.
    bool PrepareTrumpSuit(int count, CardSuit suit);
    void SetSignAlpha(float alpha);

    engine::Sequence _sequence;
    engine::Sequence _sequence2;
    float _duration = 0.4f;
};

}  // namespace zavik
