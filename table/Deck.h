// The talon on the table: a loose pile of face-down cards with its count and shadow and, while
// cards are left under it, the trump card sticking out face up; once the talon is empty the
// trump-suit sign stands in for it. It deals six cards per seat at the start of a game, refills
// the hands after each round, gathers every card back after a game and puts itself where each
// phase wants it. It hands cards to the seats' hands and reports the end of the deal and of the
// refill to the table controller.
//
// A deal or refill that finds the pile short deals what the pile holds and asks the controller
// for a full snapshot instead of reporting completion, so the hands are never left waiting in a
// state where nothing can be dragged.
#pragma once

#include <deque>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "rules/records/CardSuit.h"
#include "rules/records/CardValue.h"
#include "table/TableViews.h"

namespace engine {
class GameObject;
class Random;
class Transform;
}  // namespace engine

namespace zavik {

class Card;
class DeckAnimations;
class DeckCountLabel;

class Deck : public engine::Behaviour, public IDeck {
public:
    static const char* ClassName() { return "Deck"; }
    static constexpr float kPileScale = 0.7f;

    Deck() = default;

    // A deck with its companions as the table places it: the pile object under `parent` (a world
    // object, or the scene's top level) at the confirmation place, the play, confirmation and
    // hidden anchors beside it, the pile's shadow, the count label and the trump-suit sign.
    static Deck* Build(engine::Transform* parent, engine::Vec3 gamePosition, engine::Vec3 confirmationPosition,
                       engine::Vec3 hiddenPosition);

    engine::Ref<zavik::DeckAnimations> DeckAnimations;
    engine::Ref<engine::GameObject> Shadow;
    engine::Ref<DeckCountLabel> CardsCountText;
    // Where the pile's jitter is drawn from; null means the engine's global source.
    engine::Random* JitterSource = nullptr;

    // --- IDeck
    void LocateToConfirmationPosition(int deckSize) override;
    void SetCards(int count, const CardValue& trumpValue, const CardValue& savedTrumpValue,
                  CardSuit trumpSuit) override;
    void DistributionStart(int deckSize, const std::vector<CardValue>& hands, const CardValue& trumpValue,
                           const CardValue& savedTrumpValue, const CardValue& minTrumpValue, int roomSize) override;
    void FillStart(const std::vector<CardValue>& fillCards, int attacker, int roomSize) override;
    void CollectCards(const std::vector<Card*>& muckCards, const std::vector<Card*>& handCards,
                      const std::vector<Card*>& tableCards) override;
    void SetDefaultState() override;

    // --- delayed steps (called by name)
    void GiveCardsToHands();
    void MoveToCenterComplete();
    void PlayShowTrumpSuit();
    void ShowTrump();
    void OnDrawComplete();
    void FillHands();
    void OnCompleteFillHands();
    void CollectCardsComplete();

    void UpdateCardsCount(int trueCount);
    void UpdateShadow(int trueCount);

    // The pile, top first; the last card is the bottom (trump) card.
    std::vector<Card*> Cards() const;
    Card* TrumpCard() const { return _trumpCard.Get(); }
    // The count the label shows while cards fly.
    int ShownCount() const { return _cardsCount; }

protected:
    void Awake() override;

private:
    void GetCardsFromPool(int deckSize);
    void ReturnCardsToPool();
    void LocateCards(bool useTrump);
    // The pile place of the card at queue index k of n.
    void PilePlace(int k, int n, engine::Vec3& position, engine::Vec3& rotation);
    Card* TakeTop();
    bool HasTrumpUnder() const { return _trumpValue.Suit != CardSuit::suit_I; }
    // The pile ran out before the deal or refill was done: the controller redraws from a full
    // snapshot.
    void RanShort(const char* where, int dealt, int wanted);
    void OnStartCardMoveAnimation();
    void OnStartCardMoveAnimation2();

    std::deque<engine::Ref<Card>> _cards;
    std::vector<CardValue> _hands;
    CardValue _trumpValue;
    CardValue _savedTrumpValue;
    CardValue _minTrumpValue;
    CardSuit _trumpSuit = CardSuit::suit_I;
    int _roomSize = 0;
    engine::Ref<Card> _trumpCard;
    std::vector<CardValue> _fillCards;
    int _attacker = 0;
    int _cardsCount = 0;
    engine::Vec3 _lastCardLocalPosition;
    engine::Vec3 _lastCardLocalRotaion;
    engine::Vec3 _shadowFullLocalPosition{-11.5f, -27.5f, 30};
    engine::Vec3 _shadowEmptyLocalPosition{-7, -17.3f, 30};
};

}  // namespace zavik
