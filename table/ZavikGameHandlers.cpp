// The incremental match messages: each handler animates the views from the message's snapshot,
// runs the seat timers, refreshes the option buttons and keeps the snapshot the main player's
// next move is checked against. Also the seat timers, the rewards at game end, and chat and gifts
// at the table.
#include <string>
#include <vector>

#include "backend/ProductsStorage.h"
#include "backend/records/ProductDescription.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/JsonEnum.h"
#include "engine/time/Clock.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "foundation/services/RateAppService.h"
#include "foundation/sound/AudioService.h"
#include "rules/CardsHelper.h"
#include "rules/DeckHelper.h"
#include "rules/GameHelper.h"
#include "rules/IGameChannel.h"
#include "table/AnimatedAlpha.h"
#include "table/BankView.h"
#include "table/ZavikGame.h"

namespace zavik {

namespace {

// An unset reference is skipped, so call sites can toggle an object without testing for it first.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void PlaySound(const char* name) {
    if (AudioService* audio = Managers::Audio()) audio->PlaySound(name);
}

// Cards are compared by Id alone; rank, suit or TablePosition play no part in the match.
bool TableHolds(const std::vector<CardValue>& table, const CardValue& card) {
    for (const CardValue& c : table)
        if (c.Id == card.Id) return true;
    return false;
}

}  // namespace

// Seats run from 1 to _roomSize: in a room of 4, seats 0 and 5 are refused. The handler name is
// used for the log line only. On false the caller must return before it changes any state.
bool ZavikGame::IsSeatInRoom(int seat, const char* handler) const {
    if (seat >= 1 && seat <= _roomSize) return true;
    engine::Log::Error(std::string("ZavikGame.") + handler + ": seat " + std::to_string(seat) +
                       " is outside the room of " + std::to_string(_roomSize) + "; the message is ignored");
    return false;
}

// The cached profile wins over the session, and an entry with an empty id counts as absent. An
// empty result means the id is unknown, so a caller has to test for it before comparing it with
// the ids in a message.
std::string ZavikGame::SignedInUserId() const {
    GamePreferences* preferences = Managers::Preferences();
    if (!preferences) return {};
    if (auto profile = preferences->UserRating(); profile && !profile->Id.empty()) return profile->Id;
    if (auto session = preferences->Session(); session && !session->UserId.empty()) return session->UserId;
    return {};
}

// ---------------------------------------------------------------------------------------------
// The search

void ZavikGame::PlayerJoined(const CommandDTO& command) {
    // While _updating is set the message is dropped, not queued for later. The other handlers
    // below keep the same rule, so they can assume the views are not being updated at the same
    // time.
    if (_updating) return;
    // Only the seat list of the kept snapshot is replaced. Its cards, phase and timer fields stay,
    // because the move checks and LostControl go on working from them.
    if (_lastCommand) _lastCommand->PositionPlayer = command.PositionPlayer;
    UpdateBank(command);
    UpdatePlayers(command, true);
    // RecoverPlayerPosition carries the seat of the player who joined. Either lookup may come back
    // null, and the branches below allow for that.
    const PlayerData* newPlayer = command.PositionPlayer.Find(command.RecoverPlayerPosition);
    IPlayerView* newSeat = PlayerAt(command.RecoverPlayerPosition);
    const bool searching = command.GamePhase == GamePhase::Search || command.GamePhase == GamePhase::Confirmation;
    if (ISearchPlayersPanel* panel = SearchPlayersPanel.Get()) {
        if (!searching) {
            panel->SetDefaultState();
        } else {
            panel->Show();
            const zavik::BankHistory bank = command.BankHistory.value_or(zavik::BankHistory{});
            // Without a fresh, still unconfirmed player there is no one to announce: the panel is
            // redrawn with no league frame, and the join sound is not played.
            if (!newPlayer || newPlayer->Confirm) {
                panel->UpdatePanel(command.GameMode, command.TimeForSearch, command.TimeLeft, bank,
                                   command.PositionPlayer, "1nvalid", nullptr, 0);
            } else {
                PlaySound(command.GameMode == zavik::GameMode::Free ? "game_player_in_free" : "game_player_in");
                panel->UpdatePanel(command.GameMode, command.TimeForSearch, command.TimeLeft, bank,
                                   command.PositionPlayer, newPlayer->Id, newSeat ? newSeat->LeagueFrame() : nullptr,
                                   0);
            }
        }
    }
    if (searching)
        if (IGameChat* chat = GameChat.Get()) chat->MoveButtonsToBot();
    UpdateGameChat(command);
    UpdateInviteButton(command);
    // Stored last, so up to this point the function leaves the previous seat list in the field.
    PositionPlayerData = command.PositionPlayer;
}

void ZavikGame::Confirm(const CommandDTO& command) {
    if (_updating) return;
    PlaySound("game_player_ready");
    UpdatePlayers(command, true);
    UpdateSearchPanel(command, false);
    // SetOptionButtons may call LeaveGame, so it comes last here and no further view is touched
    // after it.
    SetOptionButtons(command);
}

void ZavikGame::PlayerLeft(const CommandDTO& command) {
    if (_updating) return;
    PlaySound("game_player_out");
    if (_lastCommand) _lastCommand->PositionPlayer = command.PositionPlayer;
    UpdateBank(command);
    UpdatePlayers(command, true);
    UpdateSearchPanel(command, false);
    // Leave only on evidence: the own seat is gone, or a known own id is no longer listed. With
    // no id known (no cached profile, no session) an empty id would match no one.
    const std::string ownId = SignedInUserId();
    // Two separate signs lead to leaving. If seat 2 is ours and the list has no seat 2, that is
    // enough; if seat 2 is listed but our known id is not, someone else holds it and we leave as
    // well.
    const bool ownSeatGone = !command.PositionPlayer.Contains(Position);
    if (ownSeatGone || (!ownId.empty() && !command.HasPlayer(ownId))) {
        // The early return keeps PositionPlayerData at the list from before the departure.
        LeaveGame();
        return;
    }
    PositionPlayerData = command.PositionPlayer;
}

void ZavikGame::WaitForOther(const CommandDTO& command) {
    if (_updating) return;
    // The phase, time scale and discard pile are brought up to date before the seats and buttons,
    // since the button refresh further down can end the match.
    UpdateNotActiveHatState(command.GamePhase);
    TimeScale = static_cast<float>(command.TimeScale);
    if (IMuck* muck = Muck.Get()) muck->SetDefaultState();
    UpdateInviteButton(command);
    UpdatePlayers(command, true);
    UpdateBank(command);
    SetOptionButtons(command);
    // SetOptionButtons calls LeaveGame when the message does not list the own seat. This test
    // stops the handler from showing the search panel again on a table that is being left.
    if (!_inMatch || _leaving) return;
    SetShown(SpeedUpButton, false);
    UpdateSearchPanel(command, true);
    PositionPlayerData = command.PositionPlayer;
    // A second look at the own seat, placed last so that nothing runs after LeaveGame.
    if (!command.PositionPlayer.Contains(Position)) LeaveGame();
}

void ZavikGame::StopGame(const CommandDTO& command) {
    if (_updating) return;
    // The phase is logged before leaving, as it is the one detail of the message this handler
    // uses.
    engine::Log::Info("ZavikGame StopGame: " + engine::EnumToName(command.GamePhase, kGamePhaseNames));
    LeaveGame();
}

void ZavikGame::SearchExpand(const CommandDTO&) {}

// ---------------------------------------------------------------------------------------------
// The deal

void ZavikGame::GameStart(const CommandDTO& command) {
    if (_updating) return;
    // From here on the whole message is the snapshot that MoveCheckState copies, unlike in
    // PlayerJoined and PlayerLeft, which replace just its seat list.
    _lastCommand = command;
    UpdateInviteButton(command);
    UpdateNotActiveHatState(command.GamePhase);
    TimeScale = static_cast<float>(command.TimeScale);
    PositionPlayerData = command.PositionPlayer;
    if (IGameChat* chat = GameChat.Get()) {
        chat->MoveButtonsToTop();
        chat->Hide();
    }
    SetShown(SpeedUpButton, false);
    UpdatePlayersState(command);
    // The pointer is kept after Hide because the bank animation further down starts from the
    // panel's total text.
    ISearchPlayersPanel* panel = SearchPlayersPanel.Get();
    if (panel) panel->Hide();

    SetShown(SurrenderButton, false);
    if (AnimatedAlpha* label = MenuLabel.Get()) label->Hide();
    if (BankView* bank = Bank.Get()) {
        // Rating matches count coins; every other mode counts chips. The same flag picks the stake
        // field, the reward total and the counter's currency, so the three stay in step.
        const bool rating = command.GameMode == zavik::GameMode::Rating;
        int staked = 0;
        if (command.BankHistory)
            for (const BankHistoryItem& item : command.BankHistory->Items)
                staked += rating ? item.CoinsAmount : item.ChipsAmount;
        // The bank shows the stakes less the message's reward total. Two history items of 100
        // chips with a reward total of 20 give 200 - 20 = 180. Without a history the stake sum
        // stays 0.
        const int amount = staked - (rating ? command.GetTotalCoinsReward() : command.GetTotalChipsReward());
        // The counter is set to zero in the right currency first, so that PlayCounter runs up to
        // the amount from there.
        bank->SetValue(0, rating ? VirtualCurrency::coins : VirtualCurrency::chips);
        bank->PlayCounter(amount);
        bank->SpawnCurrency(panel ? panel->TotalTextRect() : nullptr, command.GameMode);
    }
    SetOptionButtons(command);
}

void ZavikGame::DrawReady(const CommandDTO& command) {
    if (_updating) return;
    UpdateNotActiveHatState(command.GamePhase);
    // The views do not change cards here; the handler just asks the channel for the draw, and the
    // cards are dealt when Draw runs.
    if (_interface) _interface->GetDraw();
}

void ZavikGame::Draw(const CommandDTO& command) {
    if (_updating) return;
    _lastCommand = command;
    UpdateNotActiveHatState(command.GamePhase);
    // TrumpSuit has to be set here, before the deal is animated, because OnDrawComplete reads the
    // field and gets no suit of its own.
    TrumpSuit = command.TrumpSuit;
    TimeScale = static_cast<float>(command.TimeScale);
    if (IDeck* deck = Deck.Get())
        deck->DistributionStart(command.DeckSize, command.Hands, command.Trump, command.SavedTrump, command.MinTrump,
                                command.RoomSize);
    if (ITable* table = Table.Get()) table->OnDistributionStart();
}

void ZavikGame::OnDistributionStart() {
    for (int seat = 1; seat <= _roomSize; ++seat)
        if (IHand* hand = HandAt(seat)) hand->OnDistributionStart();
}

// Relies on Draw having stored TrumpSuit earlier; the argument is passed to the hands only and
// does not affect the suit shown in the status bar.
void ZavikGame::OnDrawComplete(const CardValue& minTrumpValue) {
    if (IStatusBar* status = StatusBar.Get()) status->SpawnTrump(TrumpSuit);
    for (int seat = 1; seat <= _roomSize; ++seat)
        if (IHand* hand = HandAt(seat)) hand->OnDrawComplete(minTrumpValue);
}

void ZavikGame::GrabFilledCards() {
    for (int seat = 1; seat <= _roomSize; ++seat)
        if (IHand* hand = HandAt(seat)) hand->GrabFilledCards();
}

// ---------------------------------------------------------------------------------------------
// A round

void ZavikGame::StartAttack(const CommandDTO& command) {
    if (_updating) return;
    _lastCommand = command;
    // SendHitOrPassing reads _defender to decide whether a card thrown by the main player is a
    // transfer or a hit, so it must follow each change of defender.
    _defender = command.Defender;
    UpdateAttackTimers(command);
    UpdatePlayers(command, false);
    SetOptionButtons(command);
    // SetOptionButtons may just have left the match; without this test the hint would appear on a
    // table that is closing.
    if (!_inMatch || _leaving) return;
    if (command.Attacker == Position)
        if (IStatusBar* status = StatusBar.Get()) {
            // The name comes from the stored PositionPlayerData, not from this message. If the
            // defender is not listed there, the hint is shown with an empty name.
            const PlayerData* defender = PositionPlayerData.Find(command.Defender);
            status->SpawnGoHit(defender ? defender->UserName : std::string());
        }
}

// Runs for incoming messages and also for the main player's own hit, which ShowLocalMove passes in
// before it is sent. Both kinds therefore go through the same checks and end up in _lastCommand.
void ZavikGame::Hit(const CommandDTO& command) {
    if (_updating) return;
    if (!IsSeatInRoom(command.Sender, "Hit")) return;
    // Tested before anything is stored, so a rejected message leaves the snapshot, the timers and
    // the block time as they were.
    if (!TableHolds(command.Table, command.CardValue)) {
        engine::Log::Error("ZavikGame.Hit: the card " + command.CardValue.GetCode() +
                           " is not on the message's table; the message is ignored");
        return;
    }
    // Starts the block window that PassingBlockTimeLeft measures: for a while after a hit the main
    // player cannot transfer.
    _lastHitTime = engine::Time().timeAsDouble();
    TimeScale = static_cast<float>(command.TimeScale);
    _lastCommand = command;
    SetMainPlayerStateToTable(command);
    // The last argument is counted on the message's table, which already holds the thrown card.
    // One uncovered card gives false, two or more give true.
    if (IPlayerView* sender = PlayerAt(command.Sender))
        sender->Throw(command.CardValue, command.CardValue.TablePosition, command.Sender == Position,
                      command.Defender == Position, CardsHelper::GetNotCoveredCards(command.Table).size() > 1);
    _defender = command.Defender;
    UpdateAttackTimers(command);
    SetOptionButtons(command);
    if (!_inMatch || _leaving) return;
    // Just the opening card of a round brings up the cover hint. A second hit makes the table size
    // 2 and the defender is not prompted again.
    if (command.Table.size() == 1 && command.Defender == Position)
        if (IStatusBar* status = StatusBar.Get()) status->SpawnGoCover();
}

void ZavikGame::Passing(const CommandDTO& command) {
    if (_updating) return;
    if (!IsSeatInRoom(command.Sender, "Passing")) return;
    if (!TableHolds(command.Table, command.CardValue)) {
        engine::Log::Error("ZavikGame.Passing: the card " + command.CardValue.GetCode() +
                           " is not on the message's table; the message is ignored");
        return;
    }
    // A transfer opens its own block window, kept apart from the hit's, so the new defender cannot
    // pass the cards on at once.
    _lastPassingTime = engine::Time().timeAsDouble();
    TimeScale = static_cast<float>(command.TimeScale);
    _lastCommand = command;
    SetMainPlayerStateToTable(command);
    if (IPlayerView* sender = PlayerAt(command.Sender))
        sender->Throw(command.CardValue, command.CardValue.TablePosition, command.Sender == Position,
                      command.Defender == Position, false);
    // A transfer moves the defence to another seat, so this value differs from the one before. It
    // is taken from the message and not worked out here.
    _defender = command.Defender;
    UpdateAttackTimers(command);
    SetOptionButtons(command);
    if (!_inMatch || _leaving) return;
    // There is no test of the table size as in Hit: after a transfer the cards are new to this
    // defender, however many lie on the table.
    if (command.Defender == Position)
        if (IStatusBar* status = StatusBar.Get()) status->SpawnGoCover();
}

void ZavikGame::Cover(const CommandDTO& command) {
    if (_updating) return;
    if (!IsSeatInRoom(command.Sender, "Cover")) return;
    if (!TableHolds(command.Table, command.CardValue)) {
        engine::Log::Error("ZavikGame.Cover: the card " + command.CardValue.GetCode() +
                           " is not on the message's table; the message is ignored");
        return;
    }
    TimeScale = static_cast<float>(command.TimeScale);
    _lastCommand = command;
    _defender = command.Defender;
    SetMainPlayerStateToTable(command);
    // The view is looked up once and used again below, after the timers and buttons have been
    // refreshed.
    IPlayerView* sender = PlayerAt(command.Sender);
    if (sender)
        sender->Throw(command.CardValue, command.CardValue.TablePosition, command.Sender == Position,
                      command.Defender == Position, false);
    UpdateAttackTimers(command);
    SetOptionButtons(command);
    if (!_inMatch || _leaving) return;
    // The phase FillCards in a cover message means that this cover closed the round. It counts as
    // beaten if the table passes the clean-beaten check, or if the defender's hand is empty.
    if (command.GamePhase == GamePhase::FillCards && sender) {
        if (GameHelper::CheckForCleanBeaten(command.Table)) sender->Beaten(0.5f);
        // A seat's hand is addressed as kPositionHandBase plus the seat, so the defender in seat 3
        // is looked up at kPositionHandBase + 3.
        if (DeckHelper::GetCardsWithPosition(command.Hands, kPositionHandBase + command.Defender).empty())
            sender->Beaten(0.5f);
    }
}

void ZavikGame::Pass(const CommandDTO& command) {
    if (_updating) return;
    if (!IsSeatInRoom(command.Sender, "Pass")) return;
    TimeScale = static_cast<float>(command.TimeScale);
    _lastCommand = command;
    SetMainPlayerStateToTable(command);
    if (IPlayerView* sender = PlayerAt(command.Sender)) {
        // A pass that moves the phase to FillCards with nothing grabbed ends a beaten round, so
        // the sender announces that. If the cards were grabbed, or others may still add some, it
        // is an ordinary pass.
        if (!command.CardsGrabbed && command.GamePhase == GamePhase::FillCards)
            sender->Beaten(0);
        else
            sender->Pass(0);
    }
    UpdateAttackTimers(command);
    SetOptionButtons(command);
}

void ZavikGame::Grab(const CommandDTO& command) {
    if (_updating) return;
    // The seat that acts is the defender's, so Defender is checked here where the other round
    // handlers check Sender.
    if (!IsSeatInRoom(command.Defender, "Grab")) return;
    TimeScale = static_cast<float>(command.TimeScale);
    _lastCommand = command;
    // The table learns of the main player's grab before SetMainPlayerStateToTable and the button
    // refresh run.
    if (command.Defender == Position)
        if (ITable* table = Table.Get()) table->OnMainPlayerGrabCards();
    SetMainPlayerStateToTable(command);
    if (IPlayerView* defender = PlayerAt(command.Defender)) defender->SetGrabState();
    UpdateAttackTimers(command);
    SetOptionButtons(command);
}

void ZavikGame::FillReady(const CommandDTO& command) {
    if (_updating) return;
    if (IHat* hat = Hat.Get()) hat->PlayMoveDefault();
    std::vector<Card*> cards;
    // ExtractCards hands the card objects over to this handler, which passes them on whole to a
    // single receiver: the grabbing defender or the discard pile.
    if (ITable* table = Table.Get()) cards = table->ExtractCards();
    // Stays null both when nothing was grabbed and when the defender has no view. The log line
    // separates the two cases, and both send the cards to the discard pile.
    IPlayerView* defender = command.CardsGrabbed ? PlayerAt(command.Defender) : nullptr;
    if (command.CardsGrabbed && !defender)
        engine::Log::Error("ZavikGame.FillReady: the defender's seat " + std::to_string(command.Defender) +
                           " has no view; the grabbed cards go to the discard pile");
    if (defender)
        defender->TakeGrabbedCards(cards);
    else if (IMuck* muck = Muck.Get())
        muck->MoveCards(cards);
    // The refill is requested after the table's cards have been handed on, so the round is cleared
    // before new cards are dealt.
    if (_interface) _interface->FillCards();
    for (int seat = 1; seat <= _roomSize; ++seat)
        if (IPlayerView* view = PlayerAt(seat)) view->StopTimers();
    // In a match against other people, players who went out are rewarded at the end of the round.
    // In single player there is no reward; instead, once the own seat is out, the speed-up button
    // appears.
    if (!SinglePlayer) {
        GiveReward(command);
        return;
    }
    for (int out : command.PlayersOut)
        if (out == Position) SetShown(SpeedUpButton, true);
}

void ZavikGame::Fill(const CommandDTO& command) {
    if (_updating) return;
    UpdateNotActiveHatState(command.GamePhase);
    TimeScale = static_cast<float>(command.TimeScale);
    // An empty refill is normal, for instance when the deck has run out. The phase and time scale
    // are still taken over, but no animation starts.
    if (command.FilledCards.empty()) return;
    if (IDeck* deck = Deck.Get()) deck->FillStart(command.FilledCards, command.Attacker, command.RoomSize);
    if (ITable* table = Table.Get()) table->OnFillStart();
}

void ZavikGame::GameDone(const CommandDTO& command) {
    if (_updating) return;
    _lastCommand = command;
    const PodiumElement* own = command.Podium.Find(Position);
    // The place is reported only if the own seat is on the podium; a player who is still without a
    // place reports nothing.
    if (own) RateAppService::SetGameFinished(own->Place);
    UpdatePlayersState(command);
    UpdateNotActiveHatState(command.GamePhase);
    std::vector<Card*> muckCards;
    if (IMuck* muck = Muck.Get()) muckCards = muck->ExtractCards();
    std::vector<Card*> handCards;
    // Walks the seat map and not 1 to _roomSize, so each seated view gives up its cards. Discard
    // pile, hands and table are emptied first, and the deck then receives everything in one call.
    for (auto& [seat, ref] : PositionPlayer)
        if (IPlayerView* view = ref.Get())
            if (IHand* hand = view->Hand()) {
                std::vector<Card*> one = hand->ExtractCards();
                handCards.insert(handCards.end(), one.begin(), one.end());
            }
    std::vector<Card*> tableCards;
    if (ITable* table = Table.Get()) tableCards = table->ExtractCards();
    if (IDeck* deck = Deck.Get()) deck->CollectCards(muckCards, handCards, tableCards);
    if (SinglePlayer) {
        SetShown(SpeedUpButton, false);
        // A seat missing from the podium is shown in last place: in a room of 4 the popup gets
        // place 4 of 4.
        if (ISingleDonePopup* popup = SingleDonePopup.Get())
            popup->Show(own ? own->Place : command.RoomSize, command.RoomSize, 2.5f);
        return;
    }
    GiveReward(command);
}

void ZavikGame::GiveReward(const CommandDTO& command) {
    if (SinglePlayer || command.PlayersOut.empty()) return;
    UpdatePlayersState(command);
    // The best place awarded in this batch. With 3 on the podium and 2 of them new, it is 3 - 2 +
    // 1 = 2. The sizes are cast to int first, since an unsigned subtraction could wrap round.
    const int basePlace = static_cast<int>(command.Podium.size()) - static_cast<int>(command.PlayersOut.size()) + 1;
    for (int seat : command.PlayersOut) {
        const PodiumElement* podium = command.Podium.Find(seat);
        // A seat without a podium entry has no place to work a delay out from, so it is skipped
        // and the rest are still rewarded.
        if (!podium) continue;
        RewardArgs args = MakeRewardArgs(*podium, command.GameMode);
        // Rewards play one after another, 2 apart, in order of place. With a base place of 2,
        // second place starts at 0 and third at 2.
        args.Delay = static_cast<float>((podium->Place - basePlace) * 2);
        if (IPlayerView* view = PlayerAt(seat)) {
            if (command.GameMode == zavik::GameMode::Rating)
                view->PlaySetRatingValue(args);
            else
                view->PlaySetMoneyValue(args);
        }
        // The main player's panel follows 4 later than the reward at the seat, so the total
        // changes after that animation has begun.
        if (seat == Position)
            if (IMainPlayerPanel* panel = MainPlayerPanel.Get())
                panel->UpdateRating(command.GameMode, command.GamePhase, command.CoinsBet, command.ChipsBet,
                                    args.Delay + 4, true, true);
    }
    const int loser = command.GetZavik();
    // Zero or less means that no loser is known yet, as after a round that leaves several players
    // in the match.
    if (loser <= 0) return;
    IZavikHat* hat = ZavikHat.Get();
    IPlayerView* view = PlayerAt(loser);
    // The hat waits for the whole batch: with 2 players out the rewards start at 0 and 2, and the
    // hat at 4.
    if (hat && view) hat->PlayInstall(view->ZavikHatSocket(), static_cast<float>(command.PlayersOut.size() * 2));
}

// ---------------------------------------------------------------------------------------------
// Errors and control

void ZavikGame::ValidationError(const CommandDTO& command) {
    if (_updating) return;
    // A missing error type reads as an empty string and is ignored, like any type other than this
    // one.
    if (command.ErrorType.value_or("") != "validation_error") return;
    engine::Log::Error("ZavikGame.ValidationError()  ErrorType: " + command.ErrorType.value_or("") + ", ErrorCode: " +
                       std::to_string(command.ErrorCode) + ", ErrorReason: " + command.ErrorReason.value_or("") +
                       ", ErrorCommand: " + std::string(CommandName(command.ErrorCommand)));
    // By now the local echo may already have put the refused move into _lastCommand, so logging
    // alone is not enough and an update is requested.
    GetUpdateGame();
}

void ZavikGame::LostControl(const CommandDTO& command) {
    if (_updating) return;
    if (_lastCommand) {
        // The message is used for its seat list only. The buttons are then worked out from the
        // kept snapshot, which still knows the phase, the table and the timers.
        _lastCommand->PositionPlayer = command.PositionPlayer;
        SetOptionButtons(*_lastCommand);
    }
    if (!_inMatch || _leaving) return;
    UpdateLostControl(command);
    // Tested again because a view call came in between; the seats are refreshed only while the
    // match is still on.
    if (!_inMatch || _leaving) return;
    UpdatePlayers(command, false);
}

void ZavikGame::RecoverControl(const CommandDTO& command) {
    // Losing and regaining control share one path: ControlledByBot in the message's seat list
    // tells SetOptionButtons which of the two applies.
    LostControl(command);
}

// ---------------------------------------------------------------------------------------------
// Chat and gifts

bool ZavikGame::IsPaidChatItem(const std::string& codename, bool smile) const {
    // The first item with a matching codename decides, and a price in either currency counts as
    // paid. With no catalogue, or for an unknown codename, the answer is false, which merely means
    // the balance is not refreshed.
    ProductsStorage* products = Managers::Products();
    if (!products) return false;
    const auto list = smile ? products->ChatSmiles() : products->ChatPhrases();
    if (!list) return false;
    for (const ChatItem& item : *list)
        if (item.Codename == codename) return item.PriceCoins > 0 || item.PriceChips > 0;
    return false;
}

void ZavikGame::ShowChatPhrase(const CommandDTO& command, int senderSeat, const std::string& receiverName) {
    const std::string codename = command.Codename.value_or("");
    ProductsStorage* products = Managers::Products();
    const auto phrases = products ? products->ChatPhrases() : nullptr;
    bool known = false;
    if (phrases)
        for (const ChatItem& item : *phrases) known = known || item.Codename == codename;
    // An unknown codename has no text to show, so it is logged and dropped before any view is
    // touched.
    if (!known) {
        engine::Log::Error("Error. Chat phrase not found. Codename: " + codename);
        return;
    }
    // products needs no null test here: known can be true only if the phrase list was found, and
    // that list comes from products.
    if (IPlayerView* sender = PlayerAt(senderSeat))
        sender->ChatMessage(receiverName, products->GetLocalizedChatPhrase(codename));
    if (senderSeat == Position && IsPaidChatItem(codename, false))
        if (IMainPlayerPanel* panel = MainPlayerPanel.Get()) panel->UpdateRating();
}

void ZavikGame::ShowChatSmile(const CommandDTO& command, int senderSeat) {
    // The image comes straight from the message, so a smile missing from the catalogue is still
    // shown. The catalogue is used just to decide on the balance refresh.
    if (IPlayerView* sender = PlayerAt(senderSeat)) sender->ChatSmile(command.ChatImage.value_or(""));
    if (senderSeat == Position && IsPaidChatItem(command.Codename.value_or(""), true))
        if (IMainPlayerPanel* panel = MainPlayerPanel.Get()) panel->UpdateRating();
}

void ZavikGame::ShowGift(const CommandDTO& command, int senderSeat, int receiverSeat, bool fromMiddle) {
    ProductsStorage* products = Managers::Products();
    const std::string codename = command.Codename.value_or("");
    const auto item = products ? products->GetProductDescription(codename) : std::nullopt;
    if (!item) {
        engine::Log::Info("ZavikGame: the gift " + codename + " is not in the catalogue; nothing is shown");
        return;
    }
    // The receiver is required, since the animation has to end at that seat. The sender is
    // optional, as the middle of the table can stand in as the starting point.
    IPlayerView* receiver = PlayerAt(receiverSeat);
    if (!receiver) {
        engine::Log::Info("ZavikGame: the receiver of the gift " + codename + " is not seated; nothing is shown");
        return;
    }
    IPlayerView* sender = PlayerAt(senderSeat);
    // Taken when the sender must stay hidden and also when the sender has no seat view. No
    // starting point is passed, so nothing on screen gives the sender's seat.
    if (fromMiddle || !sender) {
        if (IGiftMessageAnimator* middle = GiftMessageAnimatorMid.Get())
            middle->LaunchMessage(item->Codename, item->Image, nullptr, receiver->GiftDestination());
    } else {
        sender->ChatGift(item->Codename, item->Image, sender->GiftDestination(), receiver->GiftDestination());
    }
}

void ZavikGame::ChatMessage(const CommandDTO& command) {
    if (_updating) return;
    if (command.ErrorReason) return;
    const int senderSeat = command.GetPlayerPosition(command.SenderId.value_or(""));
    const int receiverSeat = command.GetPlayerPosition(command.ReceiverId.value_or(""));
    // A seat of 0 or less means the receiver is not at the table, and the name then stays empty.
    const PlayerData* receiver = receiverSeat > 0 ? command.PositionPlayer.Find(receiverSeat) : nullptr;
    const std::string receiverName = receiver ? receiver->UserName : std::string();
    PlaySound("game_chatMessage");
    const std::string type = command.ChatType.value_or("");
    if (type == "phrase") {
        ShowChatPhrase(command, senderSeat, receiverName);
    } else if (type == "smile") {
        ShowChatSmile(command, senderSeat);
    } else if (type == "profile_gift") {
        GamePreferences* preferences = Managers::Preferences();
        const auto session = preferences ? preferences->Session() : std::nullopt;
        const std::string viewer = session ? session->UserId : std::string();
        const std::string senderId = command.SenderId.value_or("");
        const std::string receiverId = command.ReceiverId.value_or("");
        // Hiding affects the starting point only; the gift itself still plays. For a private gift
        // from A to B, C sees it come from the middle while A and B see the sender. An anonymous
        // gift hides A from B as well.
        const bool hidden =
            (command.Priv && viewer != senderId && viewer != receiverId) || (command.Anon && viewer != senderId);
        ShowGift(command, senderSeat, receiverSeat, hidden);
        if (senderSeat == Position)
            if (IMainPlayerPanel* panel = MainPlayerPanel.Get()) panel->UpdateRating();
    }
}

void ZavikGame::GiftMessage(const CommandDTO& command) {
    if (_updating) return;
    if (command.ErrorReason) return;
    PlaySound("game_chatMessage");
    const int senderSeat = command.GetPlayerPosition(command.SenderId.value_or(""));
    const int receiverSeat = command.GetPlayerPosition(command.ReceiverId.value_or(""));
    // This message is shown without the private and anonymous rules of ChatMessage, so the middle
    // is used only if the sender has no seat view.
    ShowGift(command, senderSeat, receiverSeat, false);
}

}  // namespace zavik
