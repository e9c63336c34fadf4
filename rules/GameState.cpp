#include "rules/GameState.h"

#include "rules/Bits.h"
#include "rules/records/CommandDTO.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zavik {

CommandDTO GameState::GetBaseCommand() const {
    CommandDTO m;
    FillBaseCommand(m);
    return m;
}

namespace {

// Assigning equal values costs about as much as comparing them; a seat map or pot that has not
// changed since the last fill (the usual case) is only compared.
template <class T>
void AssignIfChanged(T& to, const T& from) {
    if (!(to == from)) to = from;
}

// The card lists of a message, in the order the cache keeps them.
enum SnapshotList { kDeckList, kHandsList, kTableList, kMuckList, kFilledList, kListCount };

bool IsHandPosition(int position) {
    return position > kPositionHandBase && position <= kPositionHandBase + 10;
}

// Writes one card record from its cell; a hidden card keeps its id and place but shows no face.
[[gnu::always_inline]] inline void WriteCard(CardValue& to, const CardList& cards, const CardCell& c, bool hide) {
    // Every field of the record.
    to.Id = cards.IdValue(c.Id);
    to.Rank = hide ? CardRank::rank_I : c.Rank();
    to.Suit = hide ? CardSuit::suit_I : c.Suit();
    to.Position = c.Position;
    to.TablePosition = c.TablePosition;
    to.CoveredCardId = cards.IdValue(c.Covered);
    to.CoverCardId = cards.IdValue(c.Cover);
    to.Filled = c.Filled();
    to.WasShown = c.WasShown();
    to.Mark = c.Mark();
}

// Writes one card list over its previous contents, reusing the records already there.
class CardListWriter {
public:
    CardListWriter(const CardList& cards, std::vector<CardValue>& list) : _cards(cards), _list(list) {}

    void Put(const CardCell& c, bool hide) {
        if (_n == _list.size()) _list.emplace_back();
        WriteCard(_list[_n++], _cards, c, hide);
    }
    void Finish() {
        if (_n < _list.size()) _list.erase(_list.begin() + static_cast<std::ptrdiff_t>(_n), _list.end());
    }

private:
    const CardList& _cards;
    std::vector<CardValue>& _list;
    std::size_t _n = 0;
};

// Every card list written from the cells, in list order.
void WriteAllCards(const CardList& cards, CommandDTO& m, int ownHand) {
    CardListWriter deck(cards, m.Deck);
    CardListWriter hands(cards, m.Hands);
    CardListWriter table(cards, m.Table);
    CardListWriter muck(cards, m.Muck);
    CardListWriter filled(cards, m.FilledCards);
    for (const CardCell& c : cards.Cells()) {
        const int p = c.Position;
        if (c.Filled()) filled.Put(c, false);
        if (p == kPositionDeck)
            deck.Put(c, true);
        else if (p == kPositionTable)
            table.Put(c, false);
        else if (p == kPositionMuck)
            muck.Put(c, false);
        else if (IsHandPosition(p))
            hands.Put(c, p != ownHand);
    }
    deck.Finish();
    hands.Finish();
    table.Finish();
    muck.Finish();
    filled.Finish();
}

std::uint64_t BitsBelow(unsigned bit) {
    return (std::uint64_t{1} << bit) - 1;
}

bool SameBytes(const CardCell& a, const CardCell& b) {
    static_assert(sizeof(CardCell) == 24, "a cell is compared as its bytes");
    return std::memcmp(&a, &b, sizeof(CardCell)) == 0;
}

// The cells that differ between two lists of the same length (at most 64), as a bit set. Runs
// of eight are compared whole first: a move changes one to a dozen cards.
std::uint64_t ChangedCells(std::span<const CardCell> now, const std::vector<CardCell>& before) {
    constexpr std::size_t kRun = 8;
    std::uint64_t changed = 0;
    for (std::size_t start = 0; start < now.size(); start += kRun) {
        const std::size_t n = std::min(kRun, now.size() - start);
        if (std::memcmp(&now[start], &before[start], n * sizeof(CardCell)) == 0) continue;
        for (std::size_t i = start; i < start + n; ++i)
            if (!SameBytes(now[i], before[i])) changed |= std::uint64_t{1} << i;
    }
    return changed;
}

unsigned LowestBit(std::uint64_t bits) {
    return static_cast<unsigned>(std::countr_zero(bits));
}
unsigned HighestBit(std::uint64_t bits) {
    return 63u - static_cast<unsigned>(std::countl_zero(bits));
}

// Brings one card list up to date. `before` and `now` say which cells the list held at the last
// fill and holds now (it keeps them in cell order), `changed` which cells differ since. Records
// of cards that stay and did not change are kept: when cards only left the list, the records
// after them move up; when cards only joined it, the records after them move down; when both
// happened, every record from the first difference on is written anew.
void UpdateCardList(std::vector<CardValue>& list, const CardList& cards, std::uint64_t before, std::uint64_t now,
                    std::uint64_t changed, bool hideAll, int ownHand) {
    const std::span<const CardCell> cells = cards.Cells();
    auto write = [&](std::size_t k, unsigned i) {
        const CardCell& c = cells[i];
        WriteCard(list[k], cards, c, hideAll || (ownHand >= 0 && c.Position != ownHand));
    };
    if (before == now) {
        for (std::uint64_t dirty = changed & now; dirty; dirty &= dirty - 1) {
            const unsigned i = LowestBit(dirty);
            write(static_cast<std::size_t>(CountBits(now & BitsBelow(i))), i);
        }
        return;
    }
    const std::uint64_t left = before & ~now;
    const std::uint64_t joined = now & ~before;
    const unsigned first = LowestBit(left | joined | (changed & (before | now)));
    std::size_t k = static_cast<std::size_t>(CountBits(now & BitsBelow(first)));
    if (joined == 0) {
        // Walk the old records from the first difference, moving each kept one up.
        std::size_t j = k;
        for (std::uint64_t old = before & ~BitsBelow(first); old; old &= old - 1, ++j) {
            const unsigned i = LowestBit(old);
            if (!(now >> i & 1u)) continue;
            if (changed >> i & 1u)
                write(k, i);
            else if (k != j)
                list[k] = std::move(list[j]);
            ++k;
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(k), list.end());
    } else if (left == 0) {
        // Walk from the end, moving each kept record down to its new place.
        const std::size_t oldSize = list.size();
        list.resize(static_cast<std::size_t>(CountBits(now)));
        std::size_t to = list.size();
        std::size_t from = oldSize;
        for (std::uint64_t rest = now & ~BitsBelow(first); rest; rest &= ~(std::uint64_t{1} << HighestBit(rest))) {
            const unsigned i = HighestBit(rest);
            --to;
            if (joined >> i & 1u) {
                write(to, i);
                continue;
            }
            --from;
            if (changed >> i & 1u)
                write(to, i);
            else if (to != from)
                list[to] = std::move(list[from]);
        }
    } else {
        list.resize(static_cast<std::size_t>(CountBits(now)));
        for (std::uint64_t rest = now & ~BitsBelow(first); rest; rest &= rest - 1) write(k++, LowestBit(rest));
    }
}

// Brings the card lists of the message the cache describes up to date, writing only what
// changed. Returns false when the cache cannot be used (no cache yet, another message, or
// lists of other lengths than it says); the caller then writes everything.
bool WriteChangedCards(const CardList& cards, CommandDTO& m, int ownHand, const SnapshotCache& cache,
                       const std::array<std::uint64_t, kListCount>& members, std::uint64_t changed) {
    if (!cache.Valid || cache.Message != &m || cache.OwnHand != ownHand) return false;
    std::vector<CardValue>* lists[kListCount] = {&m.Deck, &m.Hands, &m.Table, &m.Muck, &m.FilledCards};
    for (int l = 0; l < kListCount; ++l)
        if (lists[l]->size() != static_cast<std::size_t>(CountBits(cache.Members[l]))) return false;
    for (int l = 0; l < kListCount; ++l)
        UpdateCardList(*lists[l], cards, cache.Members[l], members[l], changed, l == kDeckList,
                       l == kHandsList ? ownHand : -1);
    return true;
}

}  // namespace

void GameState::FillBaseCommand(CommandDTO& m, SnapshotCache* cache) const {
    // Every field the snapshot leaves unset goes back to its empty value; the lists and seat maps
    // are overwritten in place and keep the room they had.
    m.Command = zavik::Command::unknown;
    m.TimeForSearch = 0;
    m.TimeLeft = 0;
    m.PlayersOut.clear();
    m.SenderId.reset();
    m.ReceiverId.reset();
    m.Codename.reset();
    m.ChatImage.reset();
    m.ChatType.reset();
    m.Sender = 0;
    m.RecoverPlayerPosition = 0;
    m.ErrorCommand = zavik::Command::unknown;
    m.ErrorReason.reset();
    m.ErrorType.reset();
    m.ErrorCode = 0;
    m.Priv = false;
    m.Anon = false;
    m.SkinTable.reset();
    m.SkinDeck.reset();
    m.SkinCardBack.reset();
    m.Source = SourceJson();
    // The message gets its own copies: a reader changing them never reaches this state.
    AssignIfChanged(m.Pass, Pass);
    AssignIfChanged(m.PositionPlayer, PositionPlayer);
    AssignIfChanged(m.Podium, Podium);
    AssignIfChanged(m.ConfirmationTimeLeft, ConfirmationTimeLeft);
    if (m.BankHistory)
        AssignIfChanged(*m.BankHistory, BankHistory);
    else
        m.BankHistory.emplace(BankHistory);

    if (m.GameId != GameId) m.GameId = GameId;
    m.GamePhase = GamePhase;
    m.RoomSize = RoomSize;
    m.DeckSize = DeckSize;
    m.Perevodnoy = Perevodnoy;
    m.Podkidnoy = Podkidnoy;
    m.StepByStep = StepByStep;
    m.TimeForConfirmation = TimeForConfirmation;
    m.TimeForTurn = TimeForTurn;
    m.GameMode = GameMode;
    m.CoinsBet = CoinsBet;
    m.ChipsBet = ChipsBet;
    m.Position = Position;
    m.SavedTrump = SavedTrump;
    m.TrumpSuit = TrumpSuit;
    m.CurrentAttacker = CurrentAttacker;
    m.Attacker = Attacker;
    m.SecondAttacker = SecondAttacker;
    m.Defender = Defender;
    m.CardsGrabbed = CardsGrabbed;
    m.FirstAttack = FirstAttack;
    m.FirstDraw = FirstDraw;
    m.GameDone = GameDone;
    m.GameTimerFor = GameTimerFor;
    m.TimeScale = TimeScale;

    const int ownHand = kPositionHandBase + Position;
    const std::span<const CardCell> cells = Cards.Cells();
    const CardCell* trump = nullptr;
    if (Cards.HasMasks()) {
        if (const std::uint64_t atTrump = Cards.MaskAt(kPositionTrump)) trump = &cells[LowestBit(atTrump)];
    } else {
        for (const CardCell& c : cells)
            if (c.Position == kPositionTrump) {
                trump = &c;
                break;
            }
    }
    if (!cache || !Cards.HasMasks()) {
        WriteAllCards(Cards, m, ownHand);
        if (cache) cache->Valid = false;
    } else {
        // Which cells each list holds now, and which cells differ from the last fill.
        std::array<std::uint64_t, kListCount> members{};
        members[kDeckList] = Cards.MaskAt(kPositionDeck);
        for (int p = kPositionHandBase + 1; p <= kPositionHandBase + 10; ++p) members[kHandsList] |= Cards.MaskAt(p);
        members[kTableList] = Cards.MaskAt(kPositionTable);
        members[kMuckList] = Cards.MaskAt(kPositionMuck);
        const bool comparable = cache->Cells.size() == cells.size();
        const std::uint64_t changed = comparable ? ChangedCells(cells, cache->Cells) : ~std::uint64_t{0};
        if (comparable) {
            // Only a changed card can have joined or left the filled ones.
            members[kFilledList] = cache->Members[kFilledList];
            for (std::uint64_t bits = changed; bits; bits &= bits - 1) {
                const std::uint64_t bit = bits & (0 - bits);
                members[kFilledList] =
                    cells[LowestBit(bits)].Filled() ? members[kFilledList] | bit : members[kFilledList] & ~bit;
            }
        } else {
            for (std::size_t i = 0; i < cells.size(); ++i)
                if (cells[i].Filled()) members[kFilledList] |= std::uint64_t{1} << i;
        }
        if (!comparable || !WriteChangedCards(Cards, m, ownHand, *cache, members, changed))
            WriteAllCards(Cards, m, ownHand);
        // Texts of the list's own table may change behind the same index: such a list is
        // written in full next time too.
        cache->Valid = !Cards.HasOwnIds();
        cache->Message = &m;
        cache->OwnHand = ownHand;
        cache->Members = members;
        cache->Cells.assign(cells.begin(), cells.end());
    }
    // The card still under the deck, and the all-zero card when there is none; the move's card
    // and the lowest trump are the sender's to set.
    static const zavik::CardValue kNoCard;
    if (trump)
        WriteCard(m.Trump, Cards, *trump, false);
    else
        m.Trump = kNoCard;
    m.MinTrump = kNoCard;
    m.CardValue = kNoCard;
}

CommandDTO GameState::GetErrorCommand(const std::string& errorType) const {
    CommandDTO m = GetBaseCommand();
    m.Command = zavik::Command::validation_error;
    m.ErrorType = errorType;
    m.ErrorReason = std::string("nevermind");
    m.ErrorCode = 0;
    return m;
}

GameState GameState::CopyFromCommand(const CommandDTO& command) {
    GameState s;
    s.GameId = command.GameId;
    s.GamePhase = command.GamePhase;
    s.RoomSize = command.RoomSize;
    s.DeckSize = command.DeckSize;
    s.Perevodnoy = command.Perevodnoy;
    s.Podkidnoy = command.Podkidnoy;
    s.StepByStep = command.StepByStep;
    s.TimeForConfirmation = command.TimeForConfirmation;
    s.TimeForTurn = command.TimeForTurn;
    s.GameMode = command.GameMode;
    s.CoinsBet = command.CoinsBet;
    s.ChipsBet = command.ChipsBet;
    s.Position = command.Position;
    s.SavedTrump = command.SavedTrump;
    s.TrumpSuit = command.TrumpSuit;
    s.CurrentAttacker = command.CurrentAttacker;
    s.Attacker = command.Attacker;
    s.SecondAttacker = command.SecondAttacker;
    s.Defender = command.Defender;
    s.CardsGrabbed = command.CardsGrabbed;
    s.Pass = command.Pass;
    s.FirstAttack = command.FirstAttack;
    s.FirstDraw = command.FirstDraw;
    s.GameDone = command.GameDone;
    s.GameTimerFor = command.GameTimerFor;
    // Copies, not shared: previewing a move on this state leaves the message as it was.
    s.BankHistory = command.BankHistory.value_or(zavik::BankHistory{});
    s.PositionPlayer = command.PositionPlayer;
    s.Podium = command.Podium;
    s.ConfirmationTimeLeft = command.ConfirmationTimeLeft;

    s.Cards.reserve(command.Hands.size() + command.Table.size() + command.Muck.size() + command.Deck.size() + 1);
    for (const CardValue& c : command.Hands) s.Cards.Add(c);
    for (const CardValue& c : command.Table) s.Cards.Add(c);
    for (const CardValue& c : command.Muck) s.Cards.Add(c);
    for (const CardValue& c : command.Deck) s.Cards.Add(c);
    if (!command.Trump.Id.empty()) s.Cards.Add(command.Trump);
    return s;
}

void GameState::AddPass(int position) {
    if (!HasPass(position)) Pass.push_back(position);
}

bool GameState::HasPass(int position) const {
    for (int p : Pass)
        if (p == position) return true;
    return false;
}

void GameState::SetHand(GameState& gameState, const std::vector<CardValue>& hand, int /*position*/) {
    CardList& cards = gameState.Cards;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const std::string_view id = cards.IdOf(i);
        for (const CardValue& h : hand)
            if (h.Id == id) {
                cards.SetFace(i, h.Rank, h.Suit);
                break;
            }
    }
}

std::string GameState::ToString() const {
    auto list = [](const std::vector<int>& v) {
        std::string s;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) s += ", ";
            s += std::to_string(v[i]);
        }
        return s;
    };
    std::vector<int> podium;
    for (const auto& [seat, element] : Podium) podium.push_back(seat);
    std::string s;
    s += "Pass: [" + list(Pass) + "]\n";
    s += "Attacker: " + std::to_string(Attacker) + "\n";
    s += "SecondAttacker: " + std::to_string(SecondAttacker) + "\n";
    s += "Defender: " + std::to_string(Defender) + "\n";
    s += "CurrentAttacker: " + std::to_string(CurrentAttacker) + "\n";
    s += std::string("FirstAttack: ") + (FirstAttack ? "True" : "False") + "\n";
    s += std::string("FirstDraw: ") + (FirstDraw ? "True" : "False") + "\n";
    s += std::string("CardsGrabbed: ") + (CardsGrabbed ? "True" : "False") + "\n";
    s += std::string("GameDone: ") + (GameDone ? "True" : "False") + "\n";
    s += "GameTimerFor: " + std::string(engine::EnumToName(GameTimerFor, kTimerForNames)) + "\n";
    s += "Podium: [" + list(podium) + "]\n";
    return s;
}

}  // namespace zavik
