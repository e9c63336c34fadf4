/*
 * Decides who attacks and defends, which attackers are finished, when a round ends and which seats
 * leave the match. The functions keep nothing between calls: they read and write the GameState
 * they are given, and walk its seats as a ring from 1 to the room size. For the opening round
 * SetMinTrump has to run before ShiftRoles, which picks the first attacker from it. Later rounds
 * derive the roles from the previous defender, so the defender moves first and both attackers are
 * then placed around it. CheckAllForWin adds to the podium that ActivePlayersCount subtracts, so
 * CheckForGameDone sees new placings only when called after it.
 */
#include "rules/GameHelper.h"

#include "rules/GameState.h"
#include "rules/IRandomSource.h"

#include <algorithm>
#include <array>
#include <bit>

namespace zavik {

namespace {

// The seats the walks and the per-seat rules look at. Seats above kMaxSeats have no hand in any
// snapshot, so a room size beyond it (a message can carry any number) is walked as kMaxSeats.
int Seats(const GameState& s) {
    return std::clamp(s.RoomSize, 0, GameHelper::kMaxSeats);
}

int Hand(const GameState& s, int seat) {
    return s.Cards.HandCount(seat);
}

// The seat `steps` places forwards of `seat`, numbers wrapping from RoomSize to 1.
int Forward(const GameState& s, int seat, int steps) {
    // There must be at least one seat, or the remainder divides by zero. The callers meet this by
    // calling only inside loops that run up to Seats.
    const int n = Seats(s);
    // C++ keeps the sign of a negative remainder, so n is added and the remainder taken again. One
    // step back from seat 1 of 4: (0 - 1) % 4 is -1, plus 4 is 3, and the result is seat 4.
    return ((seat - 1 + steps) % n + n) % n + 1;
}

int Backward(const GameState& s, int seat, int steps) {
    return Forward(s, seat, -steps);
}

// A seat that lays no more cards this round: no seat, an empty hand, or a pass.
inline bool Done(const GameState& s, int seat) {
    // Seat 0 is tested first so that the hand and pass look-ups are not made for it. A missing
    // second attacker therefore counts as done and never holds up a round.
    return seat == 0 || Hand(s, seat) == 0 || GameHelper::HasPass(s, seat);
}

// Every seat but the defender done (throw-in mode 2).
inline bool AllButDefenderDone(const GameState& s) {
    for (int seat = 1; seat <= Seats(s); ++seat)
        if (seat != s.Defender && !Done(s, seat)) return false;
    return true;
}

// Whether the attackers the throw-in mode lets in are all done (CheckPassOrEmptyHand); kept
// here so that the round-end test after every move has it inline.
inline bool AttackersDone(const GameState& s) {
    // Mode 0 lets in the main attacker only, mode 1 both neighbours of the defender, mode 2
    // everyone else. Any other value is never done, so passes alone cannot end such a round.
    switch (s.Podkidnoy) {
        case 0: return Done(s, s.Attacker);
        case 1: return Done(s, s.Attacker) && Done(s, s.SecondAttacker);
        case 2: return AllButDefenderDone(s);
        default: return false;
    }
}

// Kinds of the cards on the table: a hit covers nothing, a cover names the hit it covers.
struct TableRanks {
    int hits = 0;
    int covers = 0;
    bool hitsOneRank = true;
    bool coversOneRank = true;
};

template <class Cards>
TableRanks ReadTableRanks(const Cards& cards);

// Counts the table's cards one by one: hits and covers, and whether each kind shares one rank.
class TableRankCounter {
public:
    // Comparing with the previous card of the same kind is enough, because a flag once cleared
    // stays cleared: ranks 7, 9, 7 clear it at the 9. The start value -1 means there is no card to
    // compare with yet.
    void Add(int rank, bool hit) {
        if (hit) {
            ++_t.hits;
            if (_hitRank >= 0 && rank != _hitRank) _t.hitsOneRank = false;
            _hitRank = rank;
        } else {
            ++_t.covers;
            if (_coverRank >= 0 && rank != _coverRank) _t.coversOneRank = false;
            _coverRank = rank;
        }
    }
    const TableRanks& Result() const { return _t; }

private:
    TableRanks _t;
    int _hitRank = -1;
    int _coverRank = -1;
};

// Reads the list's compact cells, where a card with no link to a covered card is a hit.
template <>
TableRanks ReadTableRanks(const CardList& cards) {
    TableRankCounter counter;
    for (const CardCell& c : cards.Cells())
        if (c.Position == kPositionTable) counter.Add(c.RankValue, c.Covered == CardList::kLinkNone);
    return counter.Result();
}

// The same count for plain card copies, so both forms of the table are judged by one set of rules.
template <>
TableRanks ReadTableRanks(const std::vector<CardValue>& cards) {
    TableRankCounter counter;
    for (const CardValue& c : cards)
        if (c.Position == kPositionTable) counter.Add(static_cast<int>(c.Rank), c.IsHitCard());
    return counter.Result();
}

// The hits must share a rank and the covers must share a rank, but the two ranks may differ: four
// sevens beaten by four nines qualify.
bool CleanBeaten(const TableRanks& t) {
    return t.hits == 4 && t.covers == 4 && t.hitsOneRank && t.coversOneRank;
}
bool EqualsGrabbed(const TableRanks& t) {
    return t.hits == 4 && t.covers == 0 && t.hitsOneRank;
}

}  // namespace

// Looks at cards in hands only, so a trump in the deck or face up under it does not count. The
// strict comparison keeps the first card found on equal ranks, and an empty card comes back when
// nobody holds a trump.
CardValue GameHelper::FindMinTrump(const CardList& cards, CardSuit trumpSuit) {
    int best = -1;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const CardCell& c = cards.Cell(i);
        if (!c.IsInHand() || c.Suit() != trumpSuit) continue;
        if (best < 0 || c.RankValue < cards.Cell(best).RankValue) best = static_cast<int>(i);
    }
    return best < 0 ? CardValue{} : cards.Get(best);
}

// Has to follow the deal, since before it no card is in a hand and the result would be empty.
void GameHelper::SetMinTrump(GameState& gameState) {
    gameState.MinTrump = FindMinTrump(gameState.Cards, gameState.TrumpSuit);
}

void GameHelper::ShiftRoles(GameState& gameState, IRandomSource& random) {
    // No defender yet means the opening round. The holder of the lowest trump attacks, or a
    // randomly drawn seat when no seat in the room holds one. The upper bound of the draw is
    // exclusive, hence the + 1.
    if (gameState.Defender == 0) {
        const int trumpSeat = gameState.MinTrump.Position - kPositionHandBase;
        const bool trumpInHand = !gameState.MinTrump.Id.empty() && trumpSeat >= 1 && trumpSeat <= Seats(gameState);
        gameState.Attacker = trumpInHand ? trumpSeat : random.Range(1, Seats(gameState) + 1);
        ShiftDefender(gameState, gameState.Attacker, false);
    } else {
        // With fewer than two players left there is nobody to pair up, so all roles stay as they
        // are.
        if (ActivePlayersCount(gameState) < 2) return;
        // A defender who grabbed, or who is out, does not attack next, so one more active seat is
        // passed over. With four active seats and defender 2, a beaten attack gives defender 3 and
        // attacker 2; a grab gives defender 4 and attacker 3.
        const bool skip = gameState.CardsGrabbed || IsWinner(gameState, gameState.Defender);
        ShiftDefender(gameState, gameState.Defender, skip);
        // Works from the defender just set, so it cannot be moved above ShiftDefender.
        ShiftAttacker(gameState);
    }
    ShiftSecondAttacker(gameState);
}

// Seats that are out are stepped over without using up the skip, which is spent on the first
// active seat. The walk may come full circle: with two players and a grab, the same seat defends
// again. If no seat qualifies, the defender is left unchanged.
void GameHelper::ShiftDefender(GameState& gameState, int currentDefender, bool skipOne) {
    bool skip = skipOne;
    for (int step = 1; step <= Seats(gameState); ++step) {
        const int seat = Forward(gameState, currentDefender, step);
        if (IsWinner(gameState, seat)) continue;
        if (skip) {
            skip = false;
            continue;
        }
        gameState.Defender = seat;
        return;
    }
}

// The attacker is the nearest active seat before the defender, or 0 when no other seat is active.
void GameHelper::ShiftAttacker(GameState& gameState) {
    const int defender = gameState.Defender;
    for (int step = 1; step <= Seats(gameState); ++step) {
        const int seat = Backward(gameState, defender, step);
        if (seat == defender) break;
        if (IsWinner(gameState, seat)) continue;
        gameState.Attacker = seat;
        return;
    }
    gameState.Attacker = 0;
}

void GameHelper::ShiftSecondAttacker(GameState& gameState) {
    const int defender = gameState.Defender;
    for (int step = 1; step <= Seats(gameState); ++step) {
        const int seat = Forward(gameState, defender, step);
        // Reaching the attacker means no further active seat lies between the two, so with two
        // players there is no second attacker and the value becomes 0.
        if (seat == gameState.Attacker || seat == defender) break;
        if (IsWinner(gameState, seat)) continue;
        gameState.SecondAttacker = seat;
        return;
    }
    gameState.SecondAttacker = 0;
}

// When every other seat is out, the walk comes back round to the starting seat.
int GameHelper::FindPrevPosition(const GameState& gameState, int currentPosition) {
    int seat = currentPosition;
    for (int step = 1; step <= Seats(gameState); ++step) {
        seat = Backward(gameState, currentPosition, step);
        if (!IsWinner(gameState, seat)) return seat;
    }
    return seat;
}

int GameHelper::ActivePlayersCount(const GameState& gameState) {
    return gameState.RoomSize - static_cast<int>(gameState.Podium.size());
}

// Mode 2 hands the turn to the next active seat with cards, leaving out the defender. Mode 1
// alternates between the two attackers, provided the other one exists and has cards. When nobody
// qualifies, or in other modes, the current attacker keeps the turn.
void GameHelper::ShiftCurrentAttacker(GameState& gameState) {
    const int current = gameState.CurrentAttacker;
    switch (gameState.Podkidnoy) {
        case 2:
            for (int step = 1; step < Seats(gameState); ++step) {
                const int seat = Forward(gameState, current, step);
                if (seat == current) break;
                if (seat == gameState.Defender || IsWinner(gameState, seat) || Hand(gameState, seat) == 0) continue;
                gameState.CurrentAttacker = seat;
                return;
            }
            return;
        case 1:
            if (current == gameState.Attacker && gameState.SecondAttacker != 0 &&
                Hand(gameState, gameState.SecondAttacker) > 0)
                gameState.CurrentAttacker = gameState.SecondAttacker;
            else if (current == gameState.SecondAttacker && gameState.Attacker != 0 &&
                     Hand(gameState, gameState.Attacker) > 0)
                gameState.CurrentAttacker = gameState.Attacker;
            return;
        default: return;
    }
}

bool GameHelper::IsPassingAllowed(const GameState& gameState, int position) {
    if (gameState.GamePhase != GamePhase::Action || !gameState.Perevodnoy || position != gameState.Defender)
        return false;
    const CardList& cards = gameState.Cards;
    const int uncovered = cards.UncoveredCount();
    // The two counts differ as soon as one hit has been covered, and from then on the attack can
    // no longer be transferred. An empty table has nothing to transfer.
    if (cards.HitCount() != uncovered || uncovered == 0) return false;
    // The seat that would have to defend next: with two players left that is the attacker,
    // otherwise the second attacker.
    const int next = ActivePlayersCount(gameState) == 2 ? gameState.Attacker : gameState.SecondAttacker;
    // The transfer lays one more hit, so the next seat needs a card for each open hit plus that
    // one: with 2 open hits it must hold at least 3.
    return next != 0 && Hand(gameState, next) > uncovered;
}

// A seat with no player entry is treated as a bot's.
bool GameHelper::IsControlledByBot(const GameState& gameState, int position) {
    const PlayerData* player = gameState.PositionPlayer.Find(position);
    return player == nullptr || player->ControlledByBot;
}

void GameHelper::ResetPass(GameState& gameState, std::string_view newCardId) {
    ResetPassAt(gameState, gameState.Cards.IndexOfId(newCardId));
}

// Passes survive only while all other table cards have the new card's rank. One card of a
// different rank is enough to clear every pass, so that seats that had stopped can act again. An
// index outside the list changes nothing.
void GameHelper::ResetPassAt(GameState& gameState, int index) {
    const CardList& cards = gameState.Cards;
    if (index < 0 || index >= static_cast<int>(cards.size())) return;
    const std::uint8_t rank = cards.Cell(index).RankValue;
    if (cards.HasMasks()) {
        // Only the table's cards, from the list's position bit set.
        std::uint64_t bits = cards.MaskAt(kPositionTable) & ~(std::uint64_t{1} << index);
        // Each round drops the lowest set bit, so only table cards are visited: 10100 in binary
        // becomes 10000, then 0.
        for (; bits != 0; bits &= bits - 1)
            if (cards.Cell(static_cast<std::size_t>(std::countr_zero(bits))).RankValue != rank) {
                gameState.Pass.clear();
                return;
            }
        return;
    }
    // The same test for a list that keeps no bit sets.
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const CardCell& c = cards.Cell(i);
        if (static_cast<int>(i) == index || c.Position != kPositionTable) continue;
        if (c.RankValue != rank) {
            gameState.Pass.clear();
            return;
        }
    }
}

void GameHelper::ResetEmptyHandOrder(GameState& gameState) {
    // Each seat from 1 to Seats once: one walk over the seat map rather than a look-up per seat.
    const int seats = Seats(gameState);
    for (auto& [seat, player] : gameState.PositionPlayer)
        if (seat >= 1 && seat <= seats) player.EmptyHandOrder = 0;
    // Numbering starts at 1 because 0 on a player means the hand has not run empty, and
    // CheckAllForWin passes over such seats.
    gameState.EmptyHandOrder = 1;
}

void GameHelper::UpdateTurnTimer(GameState& gameState, Command lastCommand, double now) {
    if (gameState.GamePhase != GamePhase::Action) return;
    // Read before `set` overwrites it, since several cases below depend on whose time was running.
    const TimerFor owner = gameState.GameTimerFor;
    auto set = [&](TimerFor value, bool restart) {
        gameState.GameTimerFor = value;
        if (restart) gameState.GameTimerStartedAt = now;
    };
    switch (lastCommand) {
        case Command::start_attack: set(TimerFor::attack, true); break;
        // The defender's clock starts only when the attack time hands over to it. Further hits
        // during the defence do not extend it, and hits added after a grab leave the attack clock
        // running.
        case Command::hit: {
            const TimerFor next = gameState.CardsGrabbed ? TimerFor::attack : TimerFor::defend;
            set(next, owner == TimerFor::attack && next == TimerFor::defend);
            break;
        }
        case Command::passing: set(TimerFor::defend, true); break;
        // Covering the last open hit on the defender's own time starts the attack clock. While
        // hits remain open the defender keeps the time already running.
        case Command::cover:
            if (gameState.Cards.UncoveredCount() > 0 || owner != TimerFor::defend)
                set(TimerFor::defend, false);
            else
                set(TimerFor::attack, true);
            break;
        case Command::pass: set(TimerFor::attack, gameState.StepByStep); break;
        // Only a grab that ends the defender's time restarts the clock.
        case Command::grab: set(TimerFor::attack, owner == TimerFor::defend); break;
        default: break;
    }
}

bool GameHelper::CheckCardsOut(const GameState& gameState) {
    const CardList& cards = gameState.Cards;
    // A defender without cards ends the round whatever lies on the table.
    if (Hand(gameState, gameState.Defender) == 0) return true;
    // An empty table means no attack has been made, and this also keeps the "all covered" test
    // below from being true for want of hits.
    if (cards.TableCount() == 0) return false;
    const bool allCovered = cards.UncoveredCount() == 0;
    // Once the attackers are done, the round still waits for the defender if a hit is open and the
    // table was not grabbed.
    if (AttackersDone(gameState)) {
        if (allCovered || gameState.CardsGrabbed) return true;
    } else if (gameState.CardsGrabbed) {
        if (!IsAvailableCardsSourcesExist(gameState)) return true;
    } else if (allCovered && !IsAvailableCardsSourcesExist(gameState)) {
        return true;
    }
    // These endings apply even while attackers could go on: at most one hand still has cards, or
    // the table shows one of the two four-of-a-rank patterns.
    if (IsZavikFound(gameState)) return true;
    if (allCovered && CheckForCleanBeaten(cards)) return true;
    // The cheap count comes first, so the table's ranks are read only when exactly four hits are
    // open.
    return gameState.CardsGrabbed && cards.UncoveredCount() == 4 && CheckForEqualsGrabbed(cards);
}

bool GameHelper::CheckPassOrEmptyHand(const GameState& gameState) {
    return AttackersDone(gameState);
}

bool GameHelper::IsAttackerHasPassOrEmptyHand(const GameState& gameState) {
    return Done(gameState, gameState.Attacker);
}

// Looks at both neighbours whatever the throw-in mode, unlike CheckPassOrEmptyHand, which follows
// the mode.
bool GameHelper::IsAttackersHasPassOrEmptyHand(const GameState& gameState) {
    return Done(gameState, gameState.Attacker) && Done(gameState, gameState.SecondAttacker);
}

bool GameHelper::IsAllHasPassOrEmptyHand(const GameState& gameState) {
    return AllButDefenderDone(gameState);
}

bool GameHelper::IsAllCardsCovered(const GameState& gameState) {
    return gameState.Cards.UncoveredCount() == 0;
}

bool GameHelper::IsZavikFound(const GameState& gameState) {
    const CardList& cards = gameState.Cards;
    const int inHands = cards.InHandsCount();
    // With no cards in any hand the answer is also true, so true does not promise that a holder
    // exists.
    if (inHands == 0) return true;
    for (int seat = 1; seat <= Seats(gameState); ++seat) {
        const int held = Hand(gameState, seat);
        // The first non-empty hand settles it: if seat 2 holds 3 of the 5 cards in hands, someone
        // else holds the other 2.
        if (held > 0) return held == inHands;
    }
    // Cards lie only at hand positions beyond the room's seats: compare them directly.
    int position = -1;
    for (const CardCell& c : cards.Cells()) {
        if (!c.IsInHand()) continue;
        if (position >= 0 && c.Position != position) return false;
        position = c.Position;
    }
    return true;
}

// The list's counts rule out most tables before any rank is read.
bool GameHelper::CheckForCleanBeaten(const CardList& cards) {
    return cards.TableCount() == 8 && cards.HitCount() == 4 && CleanBeaten(ReadTableRanks(cards));
}
bool GameHelper::CheckForCleanBeaten(const std::vector<CardValue>& cards) {
    return CleanBeaten(ReadTableRanks(cards));
}
bool GameHelper::CheckForEqualsGrabbed(const CardList& cards) {
    return cards.TableCount() == 4 && cards.HitCount() == 4 && EqualsGrabbed(ReadTableRanks(cards));
}
bool GameHelper::CheckForEqualsGrabbed(const std::vector<CardValue>& cards) {
    return EqualsGrabbed(ReadTableRanks(cards));
}

std::vector<int> GameHelper::CheckAllForWin(GameState& gameState) {
    std::vector<int> out;
    // While the deck has cards an empty hand can still be refilled, so nobody leaves.
    if (gameState.Cards.CountAt(kPositionDeck) > 0) return out;
    struct Leaving {
        int seat;
        int order;
    };
    std::array<Leaving, 16> leaving;  // only the first `count` are set
    int count = 0;
    for (int seat = 1; seat <= Seats(gameState) && count < static_cast<int>(leaving.size()); ++seat) {
        if (IsWinner(gameState, seat) || Hand(gameState, seat) != 0) continue;
        const PlayerData* player = gameState.PositionPlayer.Find(seat);
        // An empty hand without an order number has not been recorded as running out and gets no
        // place yet.
        if (player == nullptr || player->EmptyHandOrder <= 0) continue;
        leaving[count++] = {seat, player->EmptyHandOrder};
    }
    if (count == 0) return out;
    // Places follow on one after another in the order the hands ran empty, whatever numbers the
    // round handed out (a seat numbered earlier may have been refilled since).
    std::array<int, 16> rank;
    // The rank is one more than the number of seats that ran out earlier, with ties going to the
    // lower seat. Seats 1, 2 and 4 with orders 3, 1 and 3 get ranks 2, 1 and 3; with one podium
    // entry already there, their places are 3, 2 and 4.
    for (int i = 0; i < count; ++i) {
        int before = 0;
        for (int j = 0; j < count; ++j)
            if (leaving[j].order < leaving[i].order || (leaving[j].order == leaving[i].order && j < i)) ++before;
        rank[i] = before + 1;
    }
    // Taken before the loop, because each Set below makes the podium larger and would shift the
    // later places.
    const int entriesBefore = static_cast<int>(gameState.Podium.size());
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        gameState.Podium.Set(leaving[i].seat, PodiumElement(leaving[i].seat, entriesBefore + rank[i]));
        // The seats are returned in seat order, not in order of place.
        out.push_back(leaving[i].seat);
    }
    return out;
}

// Stores the answer in the state as well as returning it, and can set GameDone back to false.
bool GameHelper::CheckForGameDone(GameState& gameState) {
    gameState.GameDone = ActivePlayersCount(gameState) < 2;
    return gameState.GameDone;
}

// Names the one remaining player only once the game is done; with several still in it gives the
// lowest seat. The result is -1 when every seat is out.
int GameHelper::FindZavik(const GameState& gameState) {
    for (int seat = 1; seat <= Seats(gameState); ++seat)
        if (!IsWinner(gameState, seat)) return seat;
    return -1;
}

}  // namespace zavik
