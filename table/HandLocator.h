// A preview of a seat's fan: lays out TestCardsCount cards of the standard deck with the same
// fan values and the same layout as the seat's Hand, so a seat layout can be looked at without a
// match. One difference from the hand: the placing and ladder offsets already apply from two
// cards on.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "table/HandFan.h"

namespace engine {
class Random;
class Transform;
}  // namespace engine

namespace zavik {

class Card;

class HandLocator : public engine::Behaviour, public HandFan {
public:
    static const char* ClassName() { return "HandLocator"; }
    static constexpr const char* kPreviewDeck = "Zavik/Decks/Standard/Card Standard";

    HandLocator() = default;

    bool IsMainHand = false;
    engine::Ref<engine::Transform> CardsContainer;
    engine::Ref<engine::Transform> FillDestination;
    engine::Ref<engine::Transform> DistributionDestination;
    int TestCardsCount = 6;
    bool TestIsOpen = false;
    float CardsScale = 1;
    // Where the preview cards' ranks and suits are drawn from; null means the global source.
    engine::Random* RandomSource = nullptr;

    void RebuildCards(bool animated, float duartion, const std::vector<Card*>& cards);
    void RebuildCards(bool animated, float duartion) { RebuildCards(animated, duartion, Cards()); }
    // Builds the preview cards when none exist, throws them away when their count no longer
    // matches TestCardsCount (the next call builds anew), and lays them out.
    void UpdateCards();
    void CardRebuilded(Card* card);
    std::vector<Card*> Cards() const;

private:
    std::vector<engine::Ref<Card>> _cards;
};

}  // namespace zavik
