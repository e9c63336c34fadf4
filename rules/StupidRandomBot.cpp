#include "rules/StupidRandomBot.h"

#include "rules/BotCards.h"
#include "rules/GameHelper.h"
#include "rules/GameState.h"
#include "rules/IRandomSource.h"

#include <array>
#include <cstdint>
#include <string>

namespace zavik {

namespace {

constexpr int kNone = -1;

// Up to three options of which one is drawn uniformly; a card listed twice is twice as likely.
struct Options {
    std::array<int, 3> card{};
    int count = 0;
    void Add(int c) {
        if (c != kNone && count < 3) card[count++] = c;
    }
    int Draw(IRandomSource& random) const {
        if (count == 0) return kNone;
        return card[random.Range(0, count)];
    }
};

BotAction WithCard(GameAction action, const GameState& state, int index, int tablePosition = 0) {
    // The id is appended to the action's empty text: one copy of its characters.
    BotAction decision(action, std::string(), tablePosition, index);
    const std::string_view id = state.Cards.IdOf(static_cast<std::size_t>(index));
    decision.CardId.append(id.data(), id.size());
    return decision;
}

// Whether each uncovered hit, in order, finds a hand card of its own that beats it: the first
// card in hand order not yet taken by an earlier hit.
bool CanCoverAllCards(const BotCards& cards, const BotCards::Group& notCovered, const BotCards::Group& hand) {
    std::array<bool, BotCards::kMax> marked{};
    for (int hit : notCovered) {
        bool found = false;
        for (std::size_t h = 0; h < hand.count; ++h) {
            if (marked[h] || !cards.Beats(hand.index[h], hit)) continue;
            marked[h] = true;
            found = true;
            break;
        }
        if (!found) return false;
    }
    return true;
}

// For each uncovered hit in order, the first hand card of its rank.
int FindPassingCard(const BotCards& cards, const BotCards::Group& hand, const BotCards::Group& notCovered) {
    for (int hit : notCovered)
        for (int card : hand)
            if (cards.Cell(card).RankValue == cards.Cell(hit).RankValue) return card;
    return kNone;
}

// The first card of `first` whose rank is among `secondRanks` and whose weight lies from
// minWeight to maxWeight.
int FindPairCard(const BotCards& cards, const BotCards::Group& first, std::uint32_t secondRanks, int minWeight,
                 int maxWeight, int deckSize) {
    for (int card : first) {
        if (!(secondRanks >> cards.Cell(card).RankValue & 1u)) continue;
        const int w = cards.Weight(card, deckSize);
        if (w >= minWeight && w <= maxWeight) return card;
    }
    return kNone;
}

int FindCoverCard(const BotCards& cards, int target, const BotCards::Group& hand, int deckSize, IRandomSource& random) {
    BotCards::Group candidates;
    for (int card : hand)
        if (cards.Beats(card, target)) candidates.Add(card);
    if (candidates.empty()) return kNone;
    Options options;
    options.Add(FindPairCard(cards, candidates, cards.tableRanks, 0, 2, deckSize));
    options.Add(FindPairCard(cards, candidates, cards.handRanks, 0, 1, deckSize));
    options.Add(candidates.index[0]);
    return options.Draw(random);
}

// The weakest card of each strength band 0 to maxBand in the hand: of all its cards, or, with
// onTable, of those whose rank lies on the table. "Weakest" is the first in the order of
// BotCards::SortWeakestFirst (by Key, equal keys in hand order), found by one walk over the hand
// as it was collected, without sorting it.
class WeakestByBand {
public:
    WeakestByBand(const BotCards& cards, const BotCards::Group& hand, int maxBand, bool onTable, int deckSize)
        : _hand(hand), _maxBand(maxBand) {
        for (std::size_t h = 0; h < hand.count; ++h) {
            const int card = hand.index[h];
            const int key = cards.Key(card);
            if (_weakest.at == kNone || key < _weakest.key) _weakest = {static_cast<int>(h), key};
            if (onTable && !cards.RankOnTable(card)) continue;
            const int band = cards.Weight(card, deckSize);
            if (band < 0 || band > maxBand) continue;
            Place& first = _first[static_cast<std::size_t>(band)];
            if (first.at == kNone || key < first.key) first = {static_cast<int>(h), key};
        }
    }

    // The weakest card whose band lies from minBand to maxBand (at most the walk's maxBand).
    int Weakest(int minBand, int maxBand) const {
        Place best;
        for (int band = minBand; band <= maxBand && band <= _maxBand; ++band) {
            const Place& first = _first[static_cast<std::size_t>(band)];
            if (first.at != kNone && (best.at == kNone || first.Before(best))) best = first;
        }
        return CardAt(best);
    }

    // The weakest card of the whole hand.
    int WeakestOfAll() const { return CardAt(_weakest); }

private:
    struct Place {
        int at = kNone;  // place in the hand as collected
        int key = 0;
        bool Before(const Place& other) const { return key < other.key || (key == other.key && at < other.at); }
    };
    int CardAt(const Place& place) const {
        return place.at == kNone ? kNone : _hand.index[static_cast<std::size_t>(place.at)];
    }

    const BotCards::Group& _hand;
    int _maxBand;
    std::array<Place, 4> _first{};
    Place _weakest;
};

}  // namespace

BotAction StupidRandomBot::Defend(const GameState& gameState) {
    if (gameState.CardsGrabbed) return BotAction::Skip();
    const int defender = gameState.Defender;
    const CardSuit trump = gameState.TrumpSuit;
    BotCards cards(gameState.Cards, defender, trump);
    cards.SortWeakestFirst(cards.hand);
    cards.SortWeakestFirst(cards.uncovered);
    if (cards.hand.empty() || cards.uncovered.empty()) return BotAction::Skip();

    if (CanCoverAllCards(cards, cards.uncovered, cards.hand)) {
        if (GameHelper::IsPassingAllowed(gameState, defender)) {
            const int passing = FindPassingCard(cards, cards.hand, cards.uncovered);
            if (passing != kNone) return WithCard(GameAction::Passing, gameState, passing);
        }
        const int target = cards.uncovered.index[0];
        const int cover = FindCoverCard(cards, target, cards.hand, gameState.DeckSize, _random);
        if (cover != kNone) return WithCard(GameAction::Cover, gameState, cover, cards.Cell(target).TablePosition);
    }
    return BotAction(GameAction::Grab, std::string(), 0);
}

BotAction StupidRandomBot::Attack(const GameState& gameState, int position) {
    const CardSuit trump = gameState.TrumpSuit;
    const int deckSize = gameState.DeckSize;
    // The hand stays in list order: only a repeated lead needs it sorted weakest first.
    BotCards cards(gameState.Cards, position, trump, BotCards::AttackView{});
    if (cards.hand.empty()) return BotAction::Skip();

    if (GameHelper::IsHitAllowed(gameState)) {
        int chosen = kNone;
        if (cards.tableCount == 0) {
            // From a position led from before, the next card of the hand (weakest first) each
            // time instead of a draw: a draw among cards that are all one card would repeat.
            const int before = _leads.TimesLedBefore(gameState, position);
            if (before > 0) {
                cards.SortWeakestFirst(cards.hand);
                return WithCard(GameAction::Hit, gameState,
                                cards.hand.index[static_cast<std::size_t>(before) % cards.hand.count]);
            }
            const WeakestByBand weakest(cards, cards.hand, 1, false, deckSize);
            Options options;
            options.Add(weakest.Weakest(0, 0));
            options.Add(weakest.Weakest(1, 1));
            options.Add(weakest.WeakestOfAll());
            chosen = options.Draw(_random);
        } else {
            const WeakestByBand weakest(cards, cards.hand, 2, true, deckSize);
            Options options;
            options.Add(weakest.Weakest(0, 0));
            options.Add(weakest.Weakest(1, 1));
            chosen = options.Draw(_random);
            // Sitting right after the defender the bot also throws in a middling card.
            if (chosen == kNone && GameHelper::FindPrevPosition(gameState, position) == gameState.Defender)
                chosen = weakest.Weakest(0, 2);
        }
        if (chosen != kNone) return WithCard(GameAction::Hit, gameState, chosen);
    }

    if (!GameHelper::HasPass(gameState, position) && GameHelper::IsPassAllowed(gameState))
        return BotAction(GameAction::Pass, std::string(), 0);
    return BotAction::Skip();
}

}  // namespace zavik
