// The fan of cards of one seat. The main player's hand shows its cards face up, sorted by the
// player's chosen order and draggable once the player may act; the other seats' hands show
// backs. A hand takes the dealt and refilled cards from the deck, throws a card to a table slot
// when its seat plays, takes the table cards when its seat grabs, shows the lowest trump after
// the deal, lays itself out again after every change and tells the table controller which cards
// it holds. Only the main hand ever makes its cards valid.
//
// The fan values (HandFan) are set per seat by the seat layouts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/records/HandSort.h"
#include "rules/records/CardValue.h"
#include "table/AnimationKiller.h"
#include "table/HandFan.h"
#include "table/TableViews.h"

namespace engine {
class Transform;
}

namespace zavik {

class Card;

struct ThrowInfo {
    zavik::CardValue CardValue;
    int TablePosition = 0;
    bool IsMainPlayersHand = false;
};

class Hand : public AnimationKiller, public IHand, public HandFan {
public:
    static const char* ClassName() { return "Hand"; }
    // Seconds a lay-out takes after each kind of change.
    static constexpr float kDealtRebuild = 0.4f;
    static constexpr float kRebuild = 0.3f;
    static constexpr float kHoverRebuild = 0.15f;

    Hand();

    engine::Ref<engine::Transform> CardsContainer;
    engine::Ref<engine::Transform> FillDestination;
    int TestCardsCount = 6;
    bool TestIsOpen = false;
    float CardsScale = 1;
    std::vector<ThrowInfo> ThrowInfoList;
    // Where the hand stands in the world when its own object lies on a canvas (a seat holder of
    // the table screen): its cards then live under a world object of their own at this point.
    std::optional<engine::Vec3> WorldAnchor;

    // The hand's place in the world: the anchor when one is set, else the object's position.
    engine::Vec3 HandPosition() const;

    void SetIsMainHand(bool value) { _isMainHand = value; }

    // --- IHand
    int CardsCount() const override;
    bool IsMainHand() const override { return _isMainHand; }
    void Init() override;
    void DestroyTestCards() override;
    void SetCards(const std::vector<CardValue>& cardValues, CardSuit trumpSuit) override;
    float ReceiveDistributedCard(Card* card, int index, float delay, std::function<void()> callback) override;
    float ReceiveFilledCard(Card* card, int index, float delay, std::function<void()> callback) override;
    void OnDistributionStart() override {}
    void OnDrawComplete(const CardValue& minTrumpValue) override;
    void GrabFilledCards() override { Validate(); }
    void Throw(const CardValue& cardValue, int tablePosition, bool isMainPlayersHand, bool isMainDefender,
               bool hasNotCoverdCards, float delay) override;
    void TakeGrabbedCards(const std::vector<Card*>& cards) override;
    void OnCardDragEnd(bool tryHit, bool fastHit, engine::Vec3 collisionPosition, const CardValue& cardValue) override;
    void RebuildCards(bool animated, float duartion, const std::vector<Card*>& cards,
                      const std::string& hoverId) override;
    bool CheckOtherCardsForDrag(const std::string& cardId) const override;
    std::vector<CardValue> GetCardValues() const override;
    std::vector<Card*> ExtractCards() override;
    void Sort() override;
    void SetDefaultState() override;

    void RebuildCards(bool animated, float duartion) { RebuildCards(animated, duartion, {}, {}); }
    void Validate();
    void MakeCardsInvalid();
    void ReturnCardsToPool();
    // Sorts the first `count` cards (every card when below 0) by the stored hand order; the rest
    // keep their places. Only the main hand sorts.
    void SortCards(int count);
    std::vector<Card*> SortCards(std::vector<Card*> cards, int count) const;
    // The cards in layout order.
    std::vector<Card*> Cards() const;

    // The stored hand order over a list of cards; the second form takes the order (any value
    // that names no order sorts by suit).
    static std::vector<Card*> Sort(std::vector<Card*> cards, CardSuit trumpSuit);
    static std::vector<Card*> Sort(std::vector<Card*> cards, CardSuit trumpSuit, HandSort order);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Receive(Card* card, int index, float delay, std::function<void()> callback, float duration, bool dealt);
    void OnCompleteCardAnimation(Card* card, float rebuildSeconds);
    void CardsGrabbed();
    void CardRebuilded(Card* card);
    Card* FindCard(const CardIdText& id) const;
    engine::Transform* Container();

    bool _isMainHand = false;
    std::vector<engine::Ref<Card>> _cards;
};

}  // namespace zavik
