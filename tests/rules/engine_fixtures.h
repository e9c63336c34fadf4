#pragma once
// Small builders for hand-made rules states: cards by rank and suit at a position, and a state
// with seats, roles and a trump suit, in the Action phase of a later round.

#include "rules/GameState.h"
#include "rules/IRandomSource.h"
#include "rules/records/CardValue.h"
#include "rules/records/PlayerData.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace zavik::testing {

inline std::string IdOf(CardRank rank, CardSuit suit) {
    return std::string(CardRankName(rank)) + "_" + std::string(CardSuitName(suit));
}

// A card in a hand (position 10 + seat), on the deck, or on the table in a slot.
inline CardValue InHand(int seat, CardRank rank, CardSuit suit) {
    return CardValue(IdOf(rank, suit), rank, suit, kPositionHandBase + seat);
}
inline CardValue InDeck(CardRank rank, CardSuit suit) {
    return CardValue(IdOf(rank, suit), rank, suit, kPositionDeck);
}
inline CardValue Hit(int slot, CardRank rank, CardSuit suit, std::string coverId = "0") {
    return CardValue(IdOf(rank, suit), rank, suit, kPositionTable, slot, "0", std::move(coverId));
}
inline CardValue CoverOf(const CardValue& hit, CardRank rank, CardSuit suit) {
    return CardValue(IdOf(rank, suit), rank, suit, kPositionTable, hit.TablePosition, hit.Id, "0");
}

struct StateSetup {
    int roomSize = 4;
    int attacker = 1;
    int defender = 2;
    int secondAttacker = 3;
    CardSuit trump = CardSuit::suit_H;
    int podkidnoy = 2;
    bool perevodnoy = false;
    bool stepByStep = false;
    int deckSize = 36;
};

inline GameState MakeState(const StateSetup& setup, const std::vector<CardValue>& cards) {
    GameState state;
    state.RoomSize = setup.roomSize;
    state.DeckSize = setup.deckSize;
    state.Podkidnoy = setup.podkidnoy;
    state.Perevodnoy = setup.perevodnoy;
    state.StepByStep = setup.stepByStep;
    state.Attacker = setup.attacker;
    state.Defender = setup.defender;
    state.SecondAttacker = setup.secondAttacker;
    state.CurrentAttacker = setup.attacker;
    state.TrumpSuit = setup.trump;
    state.GamePhase = GamePhase::Action;
    state.FirstDraw = false;
    state.FirstAttack = false;
    for (int seat = 1; seat <= setup.roomSize; ++seat) {
        PlayerData p;
        p.Position = seat;
        p.Id = seat == 1 ? "player" : "bot" + std::to_string(seat);
        p.ControlledByBot = seat != 1;
        state.PositionPlayer.Set(seat, p);
    }
    for (const CardValue& c : cards) state.Cards.Add(c);
    return state;
}

// Gives back the listed integers in turn (each reduced into the asked range), then repeats them.
class ScriptedRandom final : public IRandomSource {
public:
    explicit ScriptedRandom(std::vector<int> ints, double real = 1.0) : _ints(std::move(ints)), _real(real) {}
    int Range(int minInclusive, int maxExclusive) override {
        if (maxExclusive <= minInclusive || _ints.empty()) return minInclusive;
        const int v = _ints[_next++ % _ints.size()];
        return minInclusive + v % (maxExclusive - minInclusive);
    }
    // The fixed real, kept inside the asked range.
    double Range(double min, double max) override { return _real < min ? min : (_real > max ? max : _real); }

private:
    std::vector<int> _ints;
    std::size_t _next = 0;
    double _real;
};

}  // namespace zavik::testing

#include "rules/IMatchMessageSink.h"
#include "rules/SeededRandom.h"
#include "rules/VirtualClockScheduler.h"
#include "rules/records/CommandDTO.h"

namespace zavik::testing {

// Seeded integers, and one fixed real for every real draw: the bots' thinking delay (1 to 1.4
// times the time scale) becomes exactly real x time scale.
class FixedRealRandom final : public IRandomSource {
public:
    FixedRealRandom(uint64_t seed, double real) : _ints(seed), _real(real) {}
    int Range(int minInclusive, int maxExclusive) override { return _ints.Range(minInclusive, maxExclusive); }
    double Range(double min, double max) override { return _real < min ? min : (_real > max ? max : _real); }

private:
    SeededRandom _ints;
    double _real;
};

struct Delivered {
    double time;
    CommandDTO message;
};

// Every message with the virtual time it arrived at.
class RecordingSink final : public IMatchMessageSink {
public:
    explicit RecordingSink(const IScheduler& scheduler) : _scheduler(scheduler) {}
    void CommandCallback(const CommandDTO& command) override { got.push_back({_scheduler.Now(), command}); }
    std::vector<Delivered> got;

private:
    const IScheduler& _scheduler;
};

inline bool IsMove(Command c) {
    return c == Command::hit || c == Command::cover || c == Command::pass || c == Command::passing ||
           c == Command::grab;
}

}  // namespace zavik::testing
