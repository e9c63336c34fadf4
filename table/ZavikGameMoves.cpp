// The main player's moves at the table: the move checks on a copy of the last snapshot, the
// local echo of a hit, transfer or cover, the other sends, the drag bridge and the option buttons.
#include <algorithm>
#include <string>

#include "backend/ProductsStorage.h"
#include "engine/core/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/time/Random.h"
#include "foundation/debug/DebugMenu.h"
#include "foundation/popups/PopupController.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/LoggerService.h"
#include "foundation/services/Managers.h"
#include "foundation/services/RateAppService.h"
#include "rules/CardsHelper.h"
#include "rules/DeckHelper.h"
#include "rules/GameHelper.h"
#include "rules/GameState.h"
#include "rules/IGameChannel.h"
#include "rules/SinglePlayerGame.h"
#include "rules/ValidationHelper.h"
#include "social/records/ProfileOtherPopupArgs.h"
#include "table/SkimperGroup.h"
#include "table/ZavikGame.h"

namespace zavik {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void HideGroup(const engine::Ref<SkimperGroup>& group) {
    if (SkimperGroup* g = group.Get()) g->Hide(0);
}

void ShowGroup(const engine::Ref<SkimperGroup>& group) {
    if (SkimperGroup* g = group.Get()) g->Show(0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The main player's moves

std::optional<zavik::GameState> ZavikGame::MoveCheckState() const {
    // Before the first snapshot there is nothing to check a move against, so the result is empty
    // and callers treat the move as not allowed.
    if (!_lastCommand) return std::nullopt;
    // Works on a copy, so the rules may apply a move to the result without changing _lastCommand.
    zavik::GameState state = zavik::GameState::CopyFromCommand(*_lastCommand);
    state.Position = Position;
    // The cards in the hand view replace those of the snapshot, so a move is checked against what
    // the player actually holds on screen. Without a hand view the snapshot's cards stay.
    if (IHand* hand = MainHand()) zavik::GameState::SetHand(state, hand->GetCardValues(), Position);
    return state;
}

bool ZavikGame::IsMainPlayerDefender() const {
    return _lastCommand && _lastCommand->GamePhase == GamePhase::Action && _lastCommand->Defender == Position;
}

bool ZavikGame::ValidateCover(const CardValue& cardValue, int tablePosition) {
    // This cheap test comes first and spares copying the whole state when the main player is not
    // defending.
    if (!_lastCommand || _lastCommand->Defender != Position) return false;
    auto state = MoveCheckState();
    return state && ValidationHelper::ValidateCover(*state, cardValue.Id, tablePosition);
}

bool ZavikGame::ValidatePassing(const CardValue& cardValue) {
    if (!_lastCommand || _lastCommand->Defender != Position) return false;
    auto state = MoveCheckState();
    return state && state->Defender == state->Position && ValidationHelper::ValidatePassing(*state, cardValue.Id);
}

bool ZavikGame::IsPassingAllowed() {
    if (!_lastCommand || _lastCommand->Defender != Position) return false;
    auto state = MoveCheckState();
    return state && GameHelper::IsPassingAllowed(*state, Position);
}

// Returns the TablePosition of the card to beat, or -1 without a snapshot. The helper's choice
// stands, except when a trump would be spent on a plain card; then the search below may pick a
// better target.
int ZavikGame::FindOptimalCardForCover(const CardValue& cardValue, int visibleTableSize) {
    auto state = MoveCheckState();
    if (!state) return -1;
    const CardSuit trump = state->TrumpSuit;
    std::vector<CardValue> onTable = DeckHelper::GetCardsWithPosition(state->Cards, kPositionTable);
    // Puts the cards in table order, so the candidates, and with them the choice between equal
    // ranks below, do not depend on the order in the snapshot.
    std::stable_sort(onTable.begin(), onTable.end(),
                     [](const CardValue& a, const CardValue& b) { return a.TablePosition < b.TablePosition; });
    std::vector<CardValue> candidates;
    for (const CardValue& card : CardsHelper::GetNotCoveredCards(onTable))
        if (card.TablePosition <= visibleTableSize &&
            ValidationHelper::ValidateCoverCard(*state, cardValue.Id, card.TablePosition))
            candidates.push_back(card);
    const int pick = ValidationHelper::FindOptimalCardForCover(trump, candidates, cardValue);
    if (cardValue.Suit != trump || candidates.empty()) return pick;
    const auto picked = std::find_if(candidates.begin(), candidates.end(),
                                     [pick](const CardValue& c) { return c.TablePosition == pick; });
    // The helper's pick is kept if it is not among the candidates, or if it is itself a trump.
    if (picked == candidates.end() || picked->Suit == trump) return pick;

    // A trump is about to beat a plain card: spend it where no plain card of the hand could.
    std::vector<CardValue> plainHand;
    for (const CardValue& card : DeckHelper::GetCardsWithPosition(state->Cards, kPositionHandBase + Position))
        if (card.Suit != trump) plainHand.push_back(card);
    const CardValue* best = nullptr;
    for (const CardValue& candidate : candidates) {
        if (candidate.Suit == trump) continue;
        // With hearts as trump, a 9 of clubs and a king of spades on the table, and the 10 of
        // clubs in hand, the 10 can beat the 9. The 9 is therefore skipped and the trump goes to
        // the king.
        const bool coverable = std::any_of(plainHand.begin(), plainHand.end(),
                                           [&](const CardValue& own) { return own.IsCover(candidate, trump); });
        if (coverable) continue;
        // The highest rank wins, and the strict comparison keeps the earlier table position on a
        // tie. best points into candidates, so that vector must not change before the return.
        if (!best || static_cast<int>(candidate.Rank) > static_cast<int>(best->Rank)) best = &candidate;
    }
    // If plain cards in the hand can beat each plain candidate, the helper's pick is used after
    // all.
    return best ? best->TablePosition : pick;
}

// Returns the time left, or -1 when transfers are open. With a _passingBlockTime of 1.0 and a hit
// 0.4 ago, the result is 0.6. The time of the last transfer is looked at once the hit's window is
// over.
float ZavikGame::PassingBlockTimeLeft() const {
    const double now = engine::Time().timeAsDouble();
    const double sinceHit = now - _lastHitTime;
    if (sinceHit < _passingBlockTime) return static_cast<float>(_passingBlockTime - sinceHit);
    const double sincePassing = now - _lastPassingTime;
    if (sincePassing < _passingBlockTime) return static_cast<float>(_passingBlockTime - sincePassing);
    return -1;
}

// Shows the main player's move at once by running the same handler an incoming message would. The
// move must already be applied to state, because the handler rejects a card that is not on the
// table.
void ZavikGame::ShowLocalMove(const zavik::GameState& state, const std::string& cardId, Command kind) {
    CommandDTO local = state.GetBaseCommand();
    local.Sender = Position;
    // The card is fetched again from the state by id, so that it carries the TablePosition given
    // by the move, which is where Throw sends it.
    local.CardValue = DeckHelper::GetCardWithId(state.Cards, cardId);
    local.TimeScale = TimeScale;
    // What the rules state does not carry stays as the last snapshot had it.
    if (_lastCommand) {
        local.BankHistory = _lastCommand->BankHistory;
        local.SkinTable = _lastCommand->SkinTable;
        local.SkinDeck = _lastCommand->SkinDeck;
        local.SkinCardBack = _lastCommand->SkinCardBack;
    }
    switch (kind) {
        case Command::hit: Hit(local); break;
        case Command::passing: Passing(local); break;
        default: Cover(local); break;
    }
}

void ZavikGame::SendHitOrPassing(const CardValue& cardValue, int tablePosition) {
    IGameChannel* channel = _interface;
    // The channel is remembered now so it can be compared after the local echo, which runs
    // handlers that may end the match.
    if (!channel || _updating) return;
    auto state = MoveCheckState();
    if (!state) return;
    const std::string cardId(cardValue.Id.view());
    // A defender who throws a card without covering is transferring the attack; anyone else is
    // hitting.
    if (_defender == Position) {
        // A refused move sends nothing. Rebuilding the hand puts the dragged card back in its
        // place.
        if (PassingBlockTimeLeft() > 0 || !ValidationHelper::ValidatePassing(*state, cardValue.Id)) {
            RebulidMainHand();
            return;
        }
        // Changes the copy only; the snapshot follows when ShowLocalMove runs the handler.
        SinglePlayerGame::ApplyPassing(*state, cardValue.Id, Position, _echoRandom);
        LoggerService::Log("ZavikGame.SendPassingCard() - cardValue: " + cardValue.GetCode() +
                           ", tablePosition: " + std::to_string(tablePosition));
        if (IArrowAnim* arrow = Arrow.Get()) arrow->SetDelayIfOpen();
        ShowLocalMove(*state, cardId, Command::passing);
        // The echo can leave the match through SetOptionButtons. The move is sent only if
        // _interface is still the channel it was made on.
        if (_interface == channel) channel->Passing(cardValue);
        return;
    }
    if (!ValidationHelper::ValidateHit(*state, cardValue.Id)) {
        RebulidMainHand();
        return;
    }
    SinglePlayerGame::ApplyHit(*state, cardValue.Id, Position);
    LoggerService::Log("ZavikGame.SendHitCard() - cardValue: " + cardValue.GetCode() +
                       ", tablePosition: " + std::to_string(tablePosition));
    if (IArrowAnim* arrow = Arrow.Get()) arrow->SetDelayIfOpen();
    ShowLocalMove(*state, cardId, Command::hit);
    if (_interface == channel) channel->HitCard(cardValue);
}

void ZavikGame::SendCover(const CardValue& cardValue, int tablePosition) {
    IGameChannel* channel = _interface;
    if (!channel || _updating) return;
    auto state = MoveCheckState();
    if (!state) return;
    // The target position is part of the check: the same card may beat one table card and not
    // another.
    if (!ValidationHelper::ValidateCover(*state, cardValue.Id, tablePosition)) {
        RebulidMainHand();
        return;
    }
    SinglePlayerGame::ApplyCover(*state, cardValue.Id, Position, tablePosition);
    LoggerService::Log("ZavikGame.SendCoverCard() - cardValue: " + cardValue.GetCode() +
                       ", tablePosition: " + std::to_string(tablePosition));
    if (IArrowAnim* arrow = Arrow.Get()) arrow->SetDelayIfOpen();
    ShowLocalMove(*state, std::string(cardValue.Id.view()), Command::cover);
    if (_interface == channel) channel->CoverCard(cardValue, tablePosition);
}

void ZavikGame::SendPass() {
    if (!_interface || _updating) return;
    auto state = MoveCheckState();
    // Passes and grabs are checked but have no local echo, so the table and buttons do not change
    // until the matching handler runs.
    if (state && ValidationHelper::ValidatePass(*state)) _interface->Pass();
}

void ZavikGame::SendGrabCards() {
    if (!_interface || _updating) return;
    auto state = MoveCheckState();
    if (state && ValidationHelper::ValidateGrab(*state)) _interface->GrabCards();
}

void ZavikGame::SendConfirm() {
    if (_interface) _interface->Confirm();
}
void ZavikGame::SendForceStart() {
    if (_interface) _interface->ForceStart();
}
void ZavikGame::SendForceFinish(int place) {
    // A place beyond the room is lowered to the last one: place 5 in a room of 3 becomes 3.
    if (_interface) _interface->ForceFinish(std::min(place, _roomSize));
}
void ZavikGame::SendKick(const std::string& kickId) {
    if (_interface) _interface->Kick(kickId);
}
void ZavikGame::SendRecoverControl() {
    if (_interface) _interface->RecoverControl();
}
void ZavikGame::SendPrepareNewGame() {
    if (_interface) _interface->PrepareNewGame();
}
void ZavikGame::SendChatMessage(const std::string& receiver_id, const std::string& codename) {
    if (_interface) _interface->ChatMessage(receiver_id, codename);
}
void ZavikGame::SendGiftMessage(const std::string& receiver_id, const std::string& codename, int count, bool priv,
                                bool anon, bool firends_request) {
    if (_interface) _interface->SendGift(receiver_id, codename, count, priv, anon, firends_request);
}

void ZavikGame::SetTimeScale() {
    if (!_interface) return;
    // This only makes the request. The TimeScale field changes when a later message brings the new
    // value.
    _interface->SetTimeScale(0.25);
    SetShown(SpeedUpButton, false);
}

void ZavikGame::Tap() {
    if (IArrowAnim* arrow = Arrow.Get()) arrow->SetDelayIfOpen();
}

void ZavikGame::DoubleTap() {
    if (_updating || !_lastCommand) return;
    const PlayerData* me = _lastCommand->PositionPlayer.Find(Position);
    // While a bot plays for this seat, a double tap must not make a move on the player's behalf.
    if (me && me->ControlledByBot) return;
    GamePreferences* preferences = Managers::Preferences();
    // Without preferences the double tap counts as enabled; it is blocked only by a setting that
    // is actually off.
    if (preferences && !preferences->DoubleTapActionEnabled()) return;
    // SetOptionButtons chose the action along with the visible button, so the double tap does what
    // that button would. The senders check the pass and the grab against the rules once more.
    switch (_doubleTapAction) {
        case DoubleTapAction::Pass: SendPass(); break;
        case DoubleTapAction::Grab: SendGrabCards(); break;
        case DoubleTapAction::Confirm:
            // SetOptionButtons also selects Confirm for a player who has already confirmed, so the
            // repeat is held back here.
            if (!me || !me->Confirm) SendConfirm();
            break;
        case DoubleTapAction::None: break;
    }
}

void ZavikGame::ShowProfile(const std::string& userId, engine::RectTransform* startRect) {
    if (SinglePlayer) return;
    if (PopupController* popups = PopupController::Instance())
        popups->ShowPopup(PopupType::ProfileOther, ProfileOtherPopupArgs(userId, startRect));
}

void ZavikGame::ShowRateApp() {
    RateAppService::ShowRateApp();
}

void ZavikGame::SendRandomPhrase() {
    if (!DebugMenu::DebugEnabled()) return;
    // The callback is registered under the same name that Invoke uses, so the two strings must
    // stay equal.
    RegisterInvoke("SendRandomPhraseInvoke", [this] { SendRandomPhraseInvoke(); });
    Invoke("SendRandomPhraseInvoke", 0.5f);
}

void ZavikGame::SendRandomPhraseInvoke() {
    // A room without seats leaves no valid range to draw a seat from.
    if (_roomSize < 1) return;
    ProductsStorage* products = Managers::Products();
    if (!products) return;
    const int seat = engine::Random::Global().Range(1, _roomSize + 1);
    if (IPlayerView* view = PlayerAt(seat)) view->ChatMessage("", products->GetLocalizedChatPhrase("chat_phrase_3"));
}

void ZavikGame::RebulidMainHand() {
    if (IHand* hand = MainHand()) hand->RebuildCards(true, 0.3f, {}, "");
}

void ZavikGame::RebulidMainHandWithHover(const std::string& cardId) {
    // Like RebulidMainHand but with 0.15 in place of 0.3, and with the id of the card the hover
    // concerns.
    if (IHand* hand = MainHand()) hand->RebuildCards(true, 0.15f, {}, cardId);
}

bool ZavikGame::CheckOtherCardsForDrag(const std::string& cardId) {
    IHand* hand = MainHand();
    return hand && hand->CheckOtherCardsForDrag(cardId);
}

void ZavikGame::OnDragCardStart(Card* card) {
    // Set for the length of the drag; OnDragCardEnd clears it.
    _dragCard = card;
    if (ITable* table = Table.Get()) table->OnDragCardStart(card);
}

void ZavikGame::SetHighlightPermission(bool allowed) {
    if (ITable* table = Table.Get()) table->SetHighlightPermission(allowed);
}

void ZavikGame::OnDragCard(engine::Vec3 collisionPosition, Card*) {
    if (ITable* table = Table.Get()) table->OnCardDrag(collisionPosition);
}

void ZavikGame::OnDragCardEnd(bool tryHit, bool smartHit, engine::Vec3 collisionPosition, Card* card) {
    _dragCard = nullptr;
    // CardValueOf is a replaceable function that turns the view's card into a rules value. If it
    // is not set, the listeners get a default CardValue.
    const CardValue value = CardValueOf ? CardValueOf(card) : CardValue{};
    if (ITable* table = Table.Get()) table->OnCardDragEnd(tryHit, smartHit, collisionPosition, value);
    // The table hears of the drop first, then the hand of every seat, not just the main player's.
    for (int seat = 1; seat <= _roomSize; ++seat)
        if (IHand* hand = HandAt(seat)) hand->OnCardDragEnd(tryHit, smartHit, collisionPosition, value);
}

// ---------------------------------------------------------------------------------------------
// The option buttons

void ZavikGame::SetOptionButtons(const CommandDTO& commandDTO) {
    // Everything is reset before the new state is chosen, except GrabButton, which the branches
    // below show or hide themselves.
    HideGroup(ConfirmButton);
    HideGroup(PassButton);
    HideGroup(BeatenButton);
    SetShown(YourTurnLabel, false);
    SetShown(LostControlLabel, false);
    _doubleTapAction = DoubleTapAction::None;
    _showArrow = false;
    IArrowAnim* arrow = Arrow.Get();

    const PlayerData* me = commandDTO.PositionPlayer.Find(Position);
    // A message that does not list the own seat means the player is no longer in the match.
    // Callers with more to do must therefore test _inMatch and _leaving after this call.
    if (!me) {
        LeaveGame();
        return;
    }
    if (me->ControlledByBot) {
        HideGroup(GrabButton);
        SetShown(LostControlLabel, true);
        if (arrow) arrow->Hide();
        return;
    }
    if (commandDTO.GamePhase == GamePhase::Search) {
        // Set even if the player has already confirmed; DoubleTap checks for that. The button and
        // the arrow appear only while the confirmation is still due.
        _doubleTapAction = DoubleTapAction::Confirm;
        if (!me->Confirm) {
            ShowGroup(ConfirmButton);
            if (arrow) {
                arrow->SetAction(Command::confirm);
                arrow->SetDelay();
            }
            _showArrow = true;
        }
    }
    if (commandDTO.GamePhase != GamePhase::Action) {
        HideGroup(GrabButton);
        // In the search phase the arrow may have just been set up for confirming, so it is hidden
        // only if nothing asked for it.
        if (!_showArrow && arrow) arrow->Hide();
        return;
    }
    if (commandDTO.GameTimerFor == TimerFor::defend && commandDTO.Defender == Position && !commandDTO.CardsGrabbed) {
        _doubleTapAction = DoubleTapAction::Grab;
        ShowGroup(GrabButton);
        if (arrow) {
            arrow->SetDelay();
            arrow->SetAction(Command::grab);
        }
        // Returns before the closing arrow block, which would hide the arrow again because
        // _showArrow is still false on this path.
        return;
    }
    HideGroup(GrabButton);
    if (commandDTO.GameTimerFor == TimerFor::attack) {
        IHand* hand = MainHand();
        // A player with no cards, who has already passed or who is already out has nothing to
        // decide, so no pass button is offered.
        const bool noMove = !hand || hand->CardsCount() == 0 || commandDTO.IsContainPassForPlayer(Position) ||
                            commandDTO.IsWinner(Position);
        if (!noMove) {
            if (commandDTO.StepByStep) {
                if (commandDTO.CurrentAttacker == Position) {
                    // With cards on the table the current attacker may pass. On an empty table an
                    // attack has to be made, so the turn label is shown instead.
                    if (!commandDTO.Table.empty())
                        SetPassButton(commandDTO);
                    else
                        SetShown(YourTurnLabel, true);
                    _showArrow = true;
                    if (arrow) arrow->SetDelay();
                    return;
                }
            } else {
                bool mayPass = false;
                // During the first attack only the attacker may pass, whatever Podkidnoy says.
                if (commandDTO.FirstAttack) {
                    mayPass = commandDTO.Attacker == Position;
                } else {
                    // Decides who may add cards, and so who may pass. With attacker 1, defender 2
                    // and second attacker 3 in a room of 4, value 0 allows seat 1, value 1 allows
                    // seats 1 and 3, and other values allow 1, 3 and 4.
                    switch (commandDTO.Podkidnoy) {
                        case 0: mayPass = commandDTO.Attacker == Position; break;
                        case 1:
                            mayPass = commandDTO.Attacker == Position || commandDTO.SecondAttacker == Position;
                            break;
                        default: mayPass = commandDTO.Defender != Position; break;
                    }
                }
                if (mayPass) SetPassButton(commandDTO);
            }
        }
    }
    if (arrow) {
        if (_showArrow)
            arrow->SetDelay();
        else
            arrow->Hide();
    }
}

void ZavikGame::SetPassButton(const CommandDTO& commandDTO) {
    _doubleTapAction = DoubleTapAction::Pass;
    IArrowAnim* arrow = Arrow.Get();
    if (commandDTO.CardsGrabbed) {
        if (arrow) arrow->SetAction(Command::pass);
        ShowGroup(PassButton);
    } else {
        zavik::GameState state = zavik::GameState::CopyFromCommand(commandDTO);
        // Tries the own pass on a copy. If the round would then be over, the beaten button is
        // shown; if others could still act, the plain pass button. Either way the double tap sends
        // a pass.
        state.AddPass(Position);
        if (GameHelper::CheckPassOrEmptyHand(state)) {
            if (arrow) arrow->SetAction(Command::fill);
            ShowGroup(BeatenButton);
        } else {
            if (arrow) arrow->SetAction(Command::pass);
            ShowGroup(PassButton);
        }
    }
    // Tells SetOptionButtons to keep the arrow, which its last block would otherwise hide.
    _showArrow = true;
}

}  // namespace zavik
