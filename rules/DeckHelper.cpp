#include "rules/DeckHelper.h"

#include "rules/GameHelper.h"
#include "rules/GameState.h"
#include "rules/IRandomSource.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace zavik {

namespace {

// Lists up to this size are shuffled on a table of byte indices first (see ShuffleCards).
constexpr int kMaxPermuted = 256;

// Calls f(index) for every card at `position`, in list order, while f returns true. f may move
// the card it is given elsewhere. Uses the list's position bit sets when it keeps them.
template <class F>
void ForEachAt(const CardList& cards, int position, F&& f) {
    if (cards.HasMasks()) {
        for (std::uint64_t bits = cards.MaskAt(position); bits != 0; bits &= bits - 1)
            if (!f(static_cast<std::size_t>(std::countr_zero(bits)))) return;
        return;
    }
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (cards.Cell(i).Position == position && !f(i)) return;
}

}  // namespace

bool DeckHelper::IsDeckSizeSupported(int size) {
    return size > 3 && size <= 52;
}

CardList DeckHelper::GenerateDeck(int size) {
    CardList deck;
    if (size <= 3) return deck;
    // A deck above 52 cards would need ranks below 2, which no card has: it stops at the twos.
    const int lowest = std::max(2, 15 - size / 4);
    deck.reserve(static_cast<std::size_t>(15 - lowest) * 4);
    for (int rank = lowest; rank <= 14; ++rank)
        for (int suit = 1; suit <= 4; ++suit)
            deck.AddStandard(static_cast<CardRank>(rank), static_cast<CardSuit>(suit));
    return deck;
}

void DeckHelper::ShuffleCards(CardList& cards, int iterations, IRandomSource& random) {
    const int count = static_cast<int>(cards.size());
    if (count == 0) return;
    // The draws come in batches (a then b for every swap, in order): the same swaps as drawing
    // them one by one, without a call through the interface per draw.
    constexpr int kBatch = 128;
    int draws[2 * kBatch];
    auto forEachSwap = [&](auto&& swap) {
        for (int done = 0; done < iterations;) {
            const int n = iterations - done < kBatch ? iterations - done : kBatch;
            random.Ranges(0, count, draws, static_cast<std::size_t>(2 * n));
            for (int i = 0; i < n; ++i) swap(draws[2 * i], draws[2 * i + 1]);
            done += n;
        }
    };
    if (count > kMaxPermuted) {
        forEachSwap([&](int a, int b) { cards.Swap(static_cast<std::size_t>(a), static_cast<std::size_t>(b)); });
        return;
    }
    // The swaps are made on a small table of list indices (order[i]: the card that ends up at
    // i), and the cards are then moved once, cycle by cycle: a cycle of k cards takes k - 1
    // swaps of cells, so a shuffle of many swaps moves each card at most once.
    std::array<std::uint8_t, kMaxPermuted> order;
    for (int i = 0; i < count; ++i) order[i] = static_cast<std::uint8_t>(i);
    forEachSwap([&](int a, int b) { std::swap(order[a], order[b]); });
    for (int start = 0; start < count; ++start) {
        // Walking the cycle from `start`: the card for j lies at order[j] (or, once the walk has
        // moved the start card there, is the start card). Each visited index is marked done.
        int j = start;
        for (;;) {
            const int from = order[j];
            order[j] = static_cast<std::uint8_t>(j);
            if (from == start) break;
            cards.Swap(static_cast<std::size_t>(j), static_cast<std::size_t>(from));
            j = from;
        }
    }
}

void DeckHelper::ResetCards(CardList& cards) {
    cards.ResetToDeck();
}

void DeckHelper::PickTrump(GameState& state, IRandomSource& random) {
    CardList& cards = state.Cards;
    if (cards.empty()) return;
    const int index = random.Range(0, static_cast<int>(cards.size()));
    if (static_cast<long long>(state.RoomSize) * state.HandSize < state.DeckSize)
        cards.SetPosition(index, kPositionTrump);
    state.TrumpSuit = cards.Cell(index).Suit();
    state.SavedTrump = cards.Get(index);
}

void DeckHelper::SetPlayersCardsPositions(CardList& cards, int roomSize) {
    std::size_t next = 0;
    const int seats = std::clamp(roomSize, 0, GameHelper::kMaxSeats);
    for (int seat = 1; seat <= seats; ++seat) {
        int dealt = 0;
        for (; next < cards.size() && dealt < kHandCards; ++next) {
            if (cards.Cell(next).Position != kPositionDeck) continue;
            cards.SetPosition(next, kPositionHandBase + seat);
            cards.SetFilled(next, false);
            ++dealt;
        }
    }
}

CardValue DeckHelper::GetCardWithId(const CardList& cards, std::string_view cardId) {
    const int i = cards.IndexOfId(cardId);
    return i < 0 ? CardValue{} : cards.Get(i);
}

CardValue DeckHelper::GetCardWithId(const std::vector<CardValue>& cards, std::string_view cardId) {
    for (const CardValue& c : cards)
        if (c.Id == cardId) return c;
    return CardValue{};
}

CardValue DeckHelper::GetCardWithPosition(const CardList& cards, int position) {
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (cards.Cell(i).Position == position) return cards.Get(i);
    return CardValue{};
}

std::vector<CardValue> DeckHelper::GetCardsWithPosition(const CardList& cards, int position) {
    return GetCardsWithPosition(cards, position, position);
}

std::vector<CardValue> DeckHelper::GetCardsWithPosition(const CardList& cards, int minPosition, int maxPosition) {
    std::vector<CardValue> out;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const int p = cards.Cell(i).Position;
        if (p >= minPosition && p <= maxPosition) out.push_back(cards.Get(i));
    }
    return out;
}

std::vector<CardValue> DeckHelper::GetCardsWithPosition(const std::vector<CardValue>& cards, int position) {
    std::vector<CardValue> out;
    for (const CardValue& c : cards)
        if (c.Position == position) out.push_back(c);
    return out;
}

std::vector<CardValue> DeckHelper::GetFilledCards(const CardList& cards) {
    std::vector<CardValue> out;
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (cards.Cell(i).Filled()) out.push_back(cards.Get(i));
    return out;
}

void DeckHelper::ResetFilledCards(CardList& cards) {
    cards.ClearFlagOfAll(CardCell::kFilled);
}

void DeckHelper::HideCards(std::vector<CardValue>& cards, int position) {
    for (CardValue& c : cards)
        if (position == -1 || c.Position != position + kPositionHandBase) {
            c.Rank = CardRank::rank_I;
            c.Suit = CardSuit::suit_I;
        }
}

bool DeckHelper::HitCard(GameState& gameState, std::string_view cardId) {
    return HitCardAt(gameState, gameState.Cards.IndexOfId(cardId));
}

bool DeckHelper::HitCardAt(GameState& gameState, int cardIndex) {
    CardList& cards = gameState.Cards;
    if (cardIndex < 0 || cardIndex >= static_cast<int>(cards.size())) return false;
    const int n = cards.HitCount();
    cards.SetPosition(cardIndex, kPositionTable);
    cards.SetTablePosition(cardIndex, n + 1);
    cards.SetWasShown(cardIndex, true);
    return true;
}

bool DeckHelper::CoverCard(GameState& gameState, std::string_view coverCardId, int tablePosition) {
    return CoverCardAt(gameState, gameState.Cards.IndexOfId(coverCardId), tablePosition);
}

bool DeckHelper::CoverCardAt(GameState& gameState, int cardIndex, int tablePosition) {
    CardList& cards = gameState.Cards;
    if (cardIndex < 0 || cardIndex >= static_cast<int>(cards.size())) return false;
    // The target is the slot's hit, and only while it is uncovered (the last such card in list
    // order, should a message have put two there).
    int target = -1;
    ForEachAt(cards, kPositionTable, [&](std::size_t i) {
        const CardCell& c = cards.Cell(i);
        if (c.TablePosition == tablePosition && c.Covered == CardList::kLinkNone && c.Cover == CardList::kLinkNone)
            target = static_cast<int>(i);
        return true;
    });
    if (target < 0 || target == cardIndex) return false;
    const CardCell& card = cards.Cell(cardIndex);
    cards.SetCover(target, card.Id);
    cards.SetPlace(cardIndex, kPositionTable, tablePosition, cards.Cell(target).Id, card.Cover);
    cards.SetWasShown(cardIndex, true);
    return true;
}

void DeckHelper::GrabCards(GameState& gameState) {
    if (!gameState.CardsGrabbed) return;
    CardList& cards = gameState.Cards;
    const int hand = kPositionHandBase + gameState.Defender;
    ForEachAt(cards, kPositionTable, [&](std::size_t i) {
        cards.SetPlace(i, hand, 0, CardList::kLinkNone, CardList::kLinkNone);
        return true;
    });
}

void DeckHelper::TableToMuck(GameState& gameState) {
    CardList& cards = gameState.Cards;
    if (cards.TableCount() == 0) return;
    ForEachAt(cards, kPositionTable, [&](std::size_t i) {
        cards.SetPlace(i, kPositionMuck, 0, CardList::kLinkNone, CardList::kLinkNone);
        return true;
    });
}

void DeckHelper::FillHands(GameState& gameState) {
    const int roomSize = std::clamp(gameState.RoomSize, 0, GameHelper::kMaxSeats);
    const int attacker = gameState.Attacker;
    // A seat that is out (placed, or gave the match up) takes no more cards.
    auto fill = [&](int seat) {
        if (!gameState.Podium.Contains(seat)) FillHand(gameState.Cards, seat);
    };
    fill(attacker);
    if (roomSize <= 2) {
        if (roomSize == 2) fill(gameState.Defender);
        return;
    }
    // From attacker + 2 round the table, attacker + 1 last.
    auto seatAfter = [&](int step) { return (attacker - 1 + step) % roomSize + 1; };
    for (int step = 2; step < roomSize; ++step) fill(seatAfter(step));
    fill(seatAfter(1));
}

void DeckHelper::FillHand(CardList& cards, int position) {
    const int hand = kPositionHandBase + position;
    int held = cards.CountAt(hand);
    if (held >= kHandCards) return;
    ForEachAt(cards, kPositionDeck, [&](std::size_t i) {
        cards.SetPosition(i, hand);
        cards.SetFilled(i, true);
        return ++held < kHandCards;
    });
    if (held >= kHandCards) return;
    // The deck ran out: the face-up trump goes to this hand.
    ForEachAt(cards, kPositionTrump, [&](std::size_t i) {
        cards.SetPosition(i, hand);
        cards.SetFilled(i, true);
        return false;
    });
}

bool DeckHelper::HasCard(const CardList& cards, int position, std::string_view cardId) {
    const CardIdIndex id = cards.FindIdIndex(cardId);
    if (id == CardList::kUnknownId) return false;
    const int hand = kPositionHandBase + position;
    for (const CardCell& c : cards.Cells())
        if (c.Id == id && c.Position == hand) return true;
    return false;
}

}  // namespace zavik
