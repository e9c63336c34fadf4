#pragma once
// A 64-bit fingerprint of how matches went (FNV-1a over small integers): the simulator folds in
// every message it receives and the engine's state after each one, so that two builds that play
// the same seeds move for move print the same digest, and any change of play, of a random draw
// or of a delay changes it. A tool for checking that work on the engine's speed changes nothing
// of the game.
//
// Header-only so that the simulator's match types share it.

#include "rules/GameState.h"
#include "rules/records/CommandDTO.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace zavik::sim {

class MatchDigest {
public:
    void Add(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            _hash ^= (value >> (8 * i)) & 0xffu;
            _hash *= 0x100000001b3ULL;
        }
    }
    void Add(double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Add(bits);
    }
    void Add(std::string_view text) {
        Add(static_cast<std::uint64_t>(text.size()));
        for (char c : text) {
            _hash ^= static_cast<unsigned char>(c);
            _hash *= 0x100000001b3ULL;
        }
    }
    void AddInt(long long value) { Add(static_cast<std::uint64_t>(value)); }

    // A message as the table reads it: its command, sender and card, and the snapshot it carries
    // (every card list with each card as the receiving seat sees it, the trump and the seats).
    void AddMessage(const CommandDTO& m) {
        AddInt(static_cast<int>(m.Command));
        AddInt(m.Sender);
        AddCard(m.CardValue);
        AddCard(m.Trump);
        for (const std::vector<CardValue>* list : {&m.Deck, &m.Hands, &m.Table, &m.Muck, &m.FilledCards}) {
            Add(static_cast<std::uint64_t>(list->size()));
            for (const CardValue& c : *list) AddCard(c);
        }
        for (const auto& [seat, p] : m.PositionPlayer) {
            AddInt(seat);
            Add(std::string_view(p.Id));
            AddInt(p.EmptyHandOrder);
            AddInt(p.ControlledByBot);
        }
    }

    void AddCard(const CardValue& c) {
        Add(c.Id.view());
        AddInt(static_cast<int>(c.Rank));
        AddInt(static_cast<int>(c.Suit));
        AddInt(c.Position);
        AddInt(c.TablePosition);
        Add(c.CoveredCardId.view());
        Add(c.CoverCardId.view());
        AddInt(c.Filled | c.WasShown << 1 | c.Mark << 2);
    }

    // Everything of the state that play changes: every card, the roles, the passes, the podium.
    void AddState(const GameState& s) {
        AddInt(static_cast<int>(s.GamePhase));
        for (std::size_t i = 0; i < s.Cards.size(); ++i) {
            const CardCell& c = s.Cards.Cell(i);
            Add(s.Cards.IdOf(i));
            AddInt(c.Position);
            AddInt(c.TablePosition);
            AddInt(c.RankValue);
            AddInt(c.SuitValue);
            AddInt(c.Flags);
            Add(s.Cards.IdText(c.Covered));
            Add(s.Cards.IdText(c.Cover));
        }
        AddInt(static_cast<int>(s.TrumpSuit));
        AddInt(s.Attacker);
        AddInt(s.Defender);
        AddInt(s.SecondAttacker);
        AddInt(s.CurrentAttacker);
        AddInt(s.FirstAttack);
        AddInt(s.FirstDraw);
        AddInt(s.CardsGrabbed);
        AddInt(s.GameDone);
        AddInt(s.EmptyHandOrder);
        AddInt(static_cast<int>(s.GameTimerFor));
        Add(s.GameTimerStartedAt);
        AddInt(static_cast<long long>(s.Pass.size()));
        for (int p : s.Pass) AddInt(p);
        for (const auto& [seat, entry] : s.Podium) {
            AddInt(seat);
            AddInt(entry.Place);
        }
        for (const auto& [seat, player] : s.PositionPlayer) {
            AddInt(seat);
            AddInt(player.EmptyHandOrder);
        }
    }

    std::uint64_t Value() const { return _hash; }

private:
    std::uint64_t _hash = 0xcbf29ce484222325ULL;
};

}  // namespace zavik::sim
