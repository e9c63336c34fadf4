#pragma once
// Small builders for rules tests: cards by short code ("6H" the six of hearts, "10S", "AS"),
// seats, hands, table slots and a deck, so each case shows only the cards that matter.

#include "rules/GameState.h"
#include "rules/IRandomSource.h"
#include "rules/records/CardValue.h"

#include <deque>
#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace zavik {
// Readable failure output for cards.
inline void PrintTo(const CardValue& c, std::ostream* os) {
    *os << "{" << c.Id << " " << c.GetCode() << " pos " << c.Position << " slot " << c.TablePosition << " covered "
        << c.CoveredCardId << " cover " << c.CoverCardId << (c.Filled ? " filled" : "") << (c.WasShown ? " shown" : "")
        << "}";
}
}  // namespace zavik

namespace zavik::test {

inline CardRank RankOfCode(std::string_view r) {
    if (r == "J") return CardRank::rank_J;
    if (r == "Q") return CardRank::rank_Q;
    if (r == "K") return CardRank::rank_K;
    if (r == "A") return CardRank::rank_A;
    return static_cast<CardRank>(std::stoi(std::string(r)));
}

inline CardSuit SuitOfCode(char s) {
    switch (s) {
        case 'H': return CardSuit::suit_H;
        case 'D': return CardSuit::suit_D;
        case 'C': return CardSuit::suit_C;
        case 'S': return CardSuit::suit_S;
    }
    throw std::invalid_argument("suit code");
}

// A card as the offline deck makes it: id rank_X_suit_Y, links "0".
inline CardValue C(std::string_view code, int position = kPositionDeck) {
    const CardRank rank = RankOfCode(code.substr(0, code.size() - 1));
    const CardSuit suit = SuitOfCode(code.back());
    std::string id(CardRankName(rank));
    id += '_';
    id += CardSuitName(suit);
    return CardValue(id, rank, suit, position);
}

inline std::string Id(std::string_view code) {
    return C(code).Id.str();
}

// A state in Action with `roomSize` seats; seats in `bots` are bot-controlled.
inline GameState MakeState(int roomSize, std::initializer_list<int> bots = {}) {
    GameState s;
    s.RoomSize = roomSize;
    s.GamePhase = GamePhase::Action;
    s.TrumpSuit = CardSuit::suit_S;
    s.FirstDraw = false;
    s.FirstAttack = false;
    s.StepByStep = false;
    for (int seat = 1; seat <= roomSize; ++seat) {
        PlayerData p;
        p.Position = seat;
        p.Id = "user" + std::to_string(seat);
        for (int b : bots)
            if (b == seat) p.ControlledByBot = true;
        s.PositionPlayer.Set(seat, p);
    }
    return s;
}

inline void Hand(GameState& s, int seat, std::initializer_list<std::string_view> codes) {
    for (std::string_view code : codes) s.Cards.Add(C(code, kPositionHandBase + seat));
}

// Deck cards that no test looks at: `n` cards of hearts and diamonds from the deuces up.
inline void Deck(GameState& s, int n) {
    static const char* codes[] = {"2H", "2D", "3H", "3D", "4H", "4D", "5H", "5D", "2C", "3C", "4C", "5C"};
    for (int i = 0; i < n; ++i) s.Cards.Add(C(codes[i % 12], kPositionDeck));
}

// A table slot: the hit, and its cover when `cover` is not empty. Slots are numbered in the
// order they are added.
inline void Slot(GameState& s, std::string_view hit, std::string_view cover = {}) {
    const int slot = s.Cards.HitCount() + 1;
    CardValue h = C(hit, kPositionTable);
    h.TablePosition = slot;
    h.WasShown = true;
    if (!cover.empty()) {
        CardValue c = C(cover, kPositionTable);
        c.TablePosition = slot;
        c.WasShown = true;
        c.CoveredCardId = h.Id;
        h.CoverCardId = c.Id;
        s.Cards.Add(h);
        s.Cards.Add(c);
        return;
    }
    s.Cards.Add(h);
}

inline void Roles(GameState& s, int attacker, int defender, int second = 0, int current = 0) {
    s.Attacker = attacker;
    s.Defender = defender;
    s.SecondAttacker = second;
    s.CurrentAttacker = current ? current : attacker;
}

inline void Leave(GameState& s, int seat, int place) {
    s.Podium.Set(seat, PodiumElement(seat, place));
}

// Hands out queued integers; fails the test run loudly when a draw was not expected.
class ScriptedRandom final : public IRandomSource {
public:
    ScriptedRandom(std::initializer_list<int> values) : _values(values) {}
    int Range(int minInclusive, int maxExclusive) override {
        if (_values.empty()) throw std::logic_error("unexpected draw");
        const int v = _values.front();
        _values.pop_front();
        if (v < minInclusive || v >= maxExclusive) throw std::logic_error("scripted draw out of range");
        ++draws;
        return v;
    }
    double Range(double min, double) override { return min; }
    int draws = 0;

private:
    std::deque<int> _values;
};

}  // namespace zavik::test
