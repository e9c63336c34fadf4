#include "rules/GameState.h"

#include "rules/CommandDTO.h"

namespace zavik {

CommandDTO GameState::GetBaseCommand() const {
    CommandDTO m;
    FillBaseCommand(m);
    return m;
}

void GameState::FillBaseCommand(CommandDTO& m) const {
    // Every field the snapshot leaves unset goes back to its empty value; the lists and seat maps
    // are overwritten in place and keep the room they had.
    m.Command = zavik::Command::unknown;
    m.TimeForSearch = 0;
    m.MinTrump = zavik::CardValue();
    m.Trump = zavik::CardValue();
    m.Deck.clear();
    m.Hands.clear();
    m.Table.clear();
    m.Muck.clear();
    m.FilledCards.clear();
    m.TimeLeft = 0;
    m.PlayersOut.clear();
    m.SenderId.reset();
    m.ReceiverId.reset();
    m.Codename.reset();
    m.ChatImage.reset();
    m.ChatType.reset();
    m.Sender = 0;
    m.CardValue = zavik::CardValue();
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
    m.Pass = Pass;
    // The message gets its own copies: a reader changing them never reaches this state.
    m.PositionPlayer = PositionPlayer;
    m.Podium = Podium;
    m.ConfirmationTimeLeft = ConfirmationTimeLeft;
    if (m.BankHistory)
        *m.BankHistory = BankHistory;
    else
        m.BankHistory.emplace(BankHistory);

    m.GameId = GameId;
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
    bool trumpFound = false;
    int filled = 0;
    for (const CardCell& c : Cards.Cells()) filled += c.Filled() ? 1 : 0;
    m.Deck.reserve(Cards.CountAt(kPositionDeck));
    m.Hands.reserve(Cards.InHandsCount());
    m.Table.reserve(Cards.TableCount());
    m.Muck.reserve(Cards.CountAt(kPositionMuck));
    m.FilledCards.reserve(filled);
    // Cards are built in place in their lists: one construction per card and list.
    auto add = [&](std::vector<zavik::CardValue>& list, const CardCell& c, bool hide) {
        list.emplace_back(zavik::CardValue::FromViews{}, Cards.IdText(c.Id), hide ? CardRank::rank_I : c.Rank(),
                          hide ? CardSuit::suit_I : c.Suit(), c.Position, c.TablePosition, Cards.IdText(c.Covered),
                          Cards.IdText(c.Cover), c.Filled(), c.WasShown(), c.Mark());
    };
    for (const CardCell& c : Cards.Cells()) {
        const int p = c.Position;
        if (c.Filled()) add(m.FilledCards, c, false);
        if (p == kPositionDeck) {
            add(m.Deck, c, true);
        } else if (p == kPositionTrump) {
            if (!trumpFound)
                m.Trump = zavik::CardValue(zavik::CardValue::FromViews{}, Cards.IdText(c.Id), c.Rank(), c.Suit(),
                                           c.Position, c.TablePosition, Cards.IdText(c.Covered),
                                           Cards.IdText(c.Cover), c.Filled(), c.WasShown(), c.Mark());
            trumpFound = true;
        } else if (p == kPositionTable) {
            add(m.Table, c, false);
        } else if (p == kPositionMuck) {
            add(m.Muck, c, false);
        } else if (p > kPositionHandBase && p <= kPositionHandBase + 10) {
            add(m.Hands, c, p != ownHand);
        }
    }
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
