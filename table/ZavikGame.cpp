/*
 * Runs one card table on the client: it starts a match, takes whole-state snapshots from a game
 * channel and redraws seats, hands, deck, discard pile, timers, bank and panels from them. The
 * menu side stores the parameters first and then calls StartInitialization, which picks the
 * channel; a successful JoinResult asks for a snapshot, and the answer comes in through
 * UpdateGame. The first snapshot is held while the skins are applied, after which another is
 * requested and drawn. The flags _inMatch, _leaving and _skinsInitialized, together with the match
 * counter, decide which late snapshots and callbacks still count. Leaving closes the channel
 * before the way back to the menu, and LeftCallback returns the table to its defaults.
 */
#include "table/ZavikGame.h"

#include <algorithm>
#include <any>

#include "backend/HttpController.h"
#include "backend/WebGameChannel.h"
#include "backend/records/ErrorDTO.h"
#include "backend/records/GameData.h"
#include "backend/records/GameFilterParams.h"
#include "economy/records/NotEnoughCurrencyArgs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/JsonEnum.h"
#include "engine/time/Clock.h"
#include "foundation/popups/PopupController.h"
#include "foundation/popups/PopupType.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/AnalyticsService.h"
#include "foundation/services/Managers.h"
#include "rules/GameState.h"
#include "rules/SinglePlayerChannel.h"
#include "rules/SinglePlayerServerComponent.h"
#include "rules/records/JoinResultDTO.h"
#include "table/AnimatedAlpha.h"
#include "table/BankView.h"
#include "table/GamePlayDlcController.h"

namespace zavik {

namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

std::string PhaseName(GamePhase phase) {
    return engine::EnumToName(phase, kGamePhaseNames);
}

// The cards of the talon a snapshot shows: never more than its deck holds with the card under it.
int ShownDeckCount(const CommandDTO& commandDTO) {
    const int count = static_cast<int>(commandDTO.Deck.size());
    // A deck size of zero or less gives nothing to check against, so the count passes as it is.
    if (commandDTO.DeckSize <= 0) return count;
    // A trump whose suit is suit_I takes no place; another suit takes one card off the deck size.
    // A 36-card deck then leaves room for 35: a list of 40 cards is logged and cut to 35, while
    // one of 24 goes through unchanged.
    const int room = std::max(0, commandDTO.DeckSize - (commandDTO.Trump.Suit != CardSuit::suit_I ? 1 : 0));
    if (count <= room) return count;
    engine::Log::Error("ZavikGame: the snapshot's deck holds " + std::to_string(count) + " cards, more than its " +
                       std::to_string(commandDTO.DeckSize) + "-card deck leaves; " + std::to_string(room) + " shown");
    return room;
}

// The phases in which DrawSnapshot fills the deck, the discard pile and the hands from the
// snapshot's cards.
bool InDealPhases(GamePhase phase) {
    return phase == GamePhase::Distribution || phase == GamePhase::Action || phase == GamePhase::FillCards;
}

// An object that is unset or already destroyed is skipped, so a scene may lack the buttons this is
// used for.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

ZavikGame::ZavikGame() = default;

// The lambdas given to the backend and the skin applier capture a plain this together with a weak
// pointer to this flag, and test that pointer before they touch the table.
ZavikGame::~ZavikGame() {
    *_alive = false;
}

// Keeps a single table: a second one destroys its own game object and returns before it registers
// anything, so the first stays the current entry.
void ZavikGame::Awake() {
    if (_instance && _instance.Get() != this) {
        engine::Log::Info("One ZavikGame Destroyed");
        engine::Object::Destroy(gameObject());
        return;
    }
    _instance = this;
    ITableEntry::SetCurrent(this);
    // Delayed calls go by method name. Each name that JoinResult and InitializeSkins pass to
    // Invoke has its line here, and a new delayed call needs one too.
    ENGINE_REGISTER_INVOKE(ShowGameError4);
    ENGINE_REGISTER_INVOKE(ShowGameError5);
    ENGINE_REGISTER_INVOKE(ShowGameError6);
    ENGINE_REGISTER_INVOKE(ShowNoChipsPopup);
    ENGINE_REGISTER_INVOKE(ShowNoCoinsPopup);
    ENGINE_REGISTER_INVOKE(SkinWaitOver);
    // Goes over the layouts of all room sizes, because the match that picks one of them has not
    // started yet.
    for (PlayerSet& set : PlayerSets)
        for (ViewRef<IPlayerView>& view : set.Set)
            if (IPlayerView* seat = view.Get())
                if (IHand* hand = seat->Hand()) hand->DestroyTestCards();
}

void ZavikGame::OnDestroy() {
    *_alive = false;
    // A duplicate dropped in Awake also comes through here; the test keeps it from clearing the
    // entry of the table that stays.
    if (_instance.Get() == this) {
        _instance.Reset();
        ITableEntry::ClearCurrent(this);
    }
    // _interface is a plain pointer that may refer to this channel, so both are cleared together.
    _singlePlayerChannel.reset();
    _interface = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The menu's side

void ZavikGame::SetGameId(bool singlePlayer, const std::string& gameId, const std::string& passcode, bool isRanked,
                          int coinsBet, int chipsBet) {
    // Stores the parameters and sends the start event, but starts nothing; StartInitialization
    // reads them later. A game that is neither offline nor ranked sends no event. The two bets are
    // kept for the popups that follow a refused join.
    if (AnalyticsService* analytics = Managers::Analytics()) {
        if (singlePlayer)
            analytics->SendStartSingleplayerEvent();
        else if (isRanked)
            analytics->SendStartRankedGameEvent();
    }
    SinglePlayer = singlePlayer;
    GameId = gameId;
    Passcode = passcode;
    _coinsBet = coinsBet;
    _chipsBet = chipsBet;
}

// Holds the rules of an offline match until StartInitialization passes them to InitSinglePlayer.
// DrawSnapshot later overwrites all of them but the step-by-step flag and the bot level with the
// snapshot's values, so the other fields stand for the request only up to the first redraw.
void ZavikGame::SetSinglePlayerParams(bool perevodnoy, int podkidnoy, bool stepbystep, int roomSize, int deckSize,
                                      BotLevel botLevel) {
    _perevodnoy = perevodnoy;
    _podkidnoy = podkidnoy;
    _stepbystep = stepbystep;
    _roomSize = roomSize;
    _deckSize = deckSize;
    _botLevel = botLevel;
    Passcode.clear();
}

// Drops what is left of the last match, then initialises the views, and starts the channel last.
// The order matters: a channel may answer from within its Init, and UpdateGame ignores a snapshot
// while _inMatch is false and draws on views that must be ready.
void ZavikGame::StartInitialization() {
    engine::Log::Info("ZavikGame. Init: " + std::to_string(engine::Time().realtimeSinceStartup()) +
                      ", Game ID: " + GameId + ", Single Player: " + TrueFalse(SinglePlayer) +
                      ", bot level: " + engine::EnumToName(_botLevel, kBotLevelNames));
    // Skin callbacks capture this number, so an answer asked for by an earlier match no longer
    // fits and is dropped.
    ++_matchCounter;
    CancelInvoke("SkinWaitOver");
    _skinWaitPending = false;
    _leaving = false;
    _inMatch = true;
    _firstUpdateRating = true;
    _updating = true;
    _lastCommand.reset();
    _lastUpdateGameCommand.reset();
    _skinsInitialized = false;

    if (ITable* table = Table.Get()) table->Init();
    for (PlayerSet& set : PlayerSets)
        for (ViewRef<IPlayerView>& view : set.Set)
            if (IPlayerView* seat = view.Get()) seat->Init();
    if (IMainPlayerPanel* panel = MainPlayerPanel.Get()) panel->SetDefaultState();

    // An override goes before both the web channel and the local server, and gets the kind of Init
    // that fits the mode.
    if (ChannelOverride) {
        _interface = ChannelOverride;
        if (SinglePlayer)
            _interface->InitSinglePlayer(GameId, _perevodnoy, _podkidnoy, _stepbystep, _roomSize, _deckSize, _botLevel);
        else
            _interface->Init(GameId, Passcode);
        return;
    }
    if (!SinglePlayer) {
        WebGameChannel* channel = WebChannel.Get();
        if (!channel) {
            engine::Log::Error("ZavikGame.StartInitialization: the table has no web game channel");
            return;
        }
        // An earlier offline match may have left its channel here. _interface is pointed at the
        // web channel right after, so it does not stay on the destroyed object.
        _singlePlayerChannel.reset();
        _interface = channel;
        // The channel gets its table before Init, so that whatever Init brings has somewhere to
        // go.
        channel->SetTable(this);
        channel->Init(GameId, Passcode);
        return;
    }
    SinglePlayerServerComponent* server = SinglePlayerServerComponent::Instance();
    if (!server) {
        engine::Log::Error("ZavikGame.StartInitialization: the table has no local server for an offline game");
        return;
    }
    // The assignment destroys the channel of an earlier offline match, so _interface has to be
    // taken anew from the owner before it is used.
    _singlePlayerChannel = std::make_unique<SinglePlayerChannel>(server->Server(), *this);
    _interface = _singlePlayerChannel.get();
    _interface->InitSinglePlayer(GameId, _perevodnoy, _podkidnoy, _stepbystep, _roomSize, _deckSize, _botLevel);
}

// _interface is cleared before the channel is told to leave. If that call comes back into the
// table, GetUpdateGame and a second LeaveChannel find no channel and return at once. The object
// itself is not destroyed here; a local channel stays with _singlePlayerChannel.
void ZavikGame::LeaveChannel() {
    IGameChannel* channel = _interface;
    if (!channel) return;
    _interface = nullptr;
    channel->LeaveChannel();
    channel->Terminate();
}

void ZavikGame::LeaveGame() {
    // Leaving twice (a join error leaves 1 s after the way back has started) makes one transition.
    if (!_inMatch || _leaving) return;
    // Set before the channel and the popups are closed, since calls made on the way could come
    // back here. It stays set until LeftCallback or the next StartInitialization clears it.
    _leaving = true;
    LeaveChannel();
    if (PopupController* popups = PopupController::Instance()) popups->HideAllPopupsImmideately();
    if (IPhotoViewer* viewer = PhotoViewer.Get()) viewer->Hide();
    BackToMainMenu(false);
}

// With an exit in the scene the transition is its task. Without one the table is reset on the
// spot, and leaveJoinRoom has no effect.
void ZavikGame::BackToMainMenu(bool leaveJoinRoom) {
    if (ITableExit* exit = ITableExit::Current()) {
        exit->BackToMainMenu(leaveJoinRoom);
        return;
    }
    engine::Log::Info("ZavikGame: no way back to the menu in this scene; the table is reset");
    LeftCallback();
}

// Puts the views back to their idle look and forgets the match. Seats are found through
// PositionPlayer, the mapping of the last drawn snapshot, and a seat that is not mapped is passed
// over, so this also works before anything has been drawn.
void ZavikGame::LeftCallback() {
    for (int seat = 1; seat <= _roomSize; ++seat)
        if (IPlayerView* view = PlayerAt(seat)) view->SetDefaultState();
    if (ISearchPlayersPanel* panel = SearchPlayersPanel.Get()) panel->SetDefaultState();
    ResetBank();
    if (IDeck* deck = Deck.Get()) deck->SetDefaultState();
    if (ITable* table = Table.Get()) table->SetDefaultState();
    if (IHat* hat = Hat.Get()) hat->SetDefaultState();
    if (IZavikHat* zavikHat = ZavikHat.Get()) zavikHat->SetDefaultState();
    if (IMuck* muck = Muck.Get()) muck->SetDefaultState();
    if (IGameChat* chat = GameChat.Get()) chat->Hide();
    if (PopupController* popups = PopupController::Instance()) popups->HideImmediatelyPopup(PopupType::GameChatGifts);
    if (IGameMenuAnimations* menu = GameMenu.Get()) menu->HideImmediately();
    if (ILostControlPanel* panel = LostControlPanel.Get()) panel->HideImmediately();
    if (IReconnectPanel* panel = ReconnectPanel.Get()) panel->HideImmediately();
    if (ISingleDonePopup* popup = SingleDonePopup.Get()) popup->HideImmediately();
    SetShown(SpeedUpButton, false);
    if (IPromoUpdatePopup* popup = PromoUpdatePopup.Get()) popup->HideImmediately();
    if (IInviteFriendsPanel* panel = InviteFriendsPanel.Get()) panel->SetDefaultState();
    if (IZavikHat* zavikHat = ZavikHat.Get()) zavikHat->SetDefaultState();
    if (IPhotoViewer* viewer = PhotoViewer.Get()) viewer->Hide();
    // With no snapshot held, a skin answer still on its way draws nothing: InitializeSkinsResult
    // and UpdateSkinsResult both return at once.
    _lastCommand.reset();
    _lastUpdateGameCommand.reset();
    _doubleTapAction = DoubleTapAction::None;
    CancelInvoke("SkinWaitOver");
    _skinWaitPending = false;
    _inMatch = false;
    _leaving = false;
    // Has no effect after LeaveGame or JoinResult, which have closed the channel already. It is
    // needed when the table is reset directly, as an offline Restart does in a scene without an
    // exit.
    LeaveChannel();
}

// Starts another match like the last one, so it needs a snapshot to copy from. A rating game asks
// the backend for a room with the same stake and restarts in the callback; an offline game
// restarts at once; an online game of another mode does nothing.
void ZavikGame::StartNewGame() {
    if (!_lastCommand) return;
    // A copy, because Restart can reach LeftCallback, which resets _lastCommand.
    const CommandDTO last = *_lastCommand;
    if (last.GameMode == zavik::GameMode::Rating) {
        GamePreferences* preferences = Managers::Preferences();
        const auto profile = preferences ? preferences->UserRating() : std::nullopt;
        // Missing preferences or a missing profile count as 0 coins. The test below refuses only a
        // smaller sum: 300 coins against a stake of 500 open the popup with price 500, while
        // exactly 500 coins go on to the request.
        const int coins = profile ? profile->Coins() : 0;
        if (coins < last.CoinsBet) {
            ShowNotEnoughCurrency(static_cast<int>(VirtualCurrency::coins), last.CoinsBet);
            return;
        }
        HttpController* http = Managers::Http();
        if (!http) {
            engine::Log::Error("ZavikGame.StartNewGame: no backend client; no new rating game");
            return;
        }
        GameFilterParams filter;
        // Each list gets one value, so the request is for a room with the same podkidnoy,
        // perevodnoy and room size as before. Step by step, the deck of 36 and Private 0 are fixed
        // here and do not come from the last match.
        filter.Podkidnoy = {last.Podkidnoy};
        filter.Perevodnoy = {last.Perevodnoy ? 1 : 0};
        filter.StepByStep = {1};
        filter.DeckSize = {36};
        filter.RoomSize = {last.RoomSize};
        filter.Private = {0};
        filter.CoinsBet = last.CoinsBet;
        std::weak_ptr<bool> alive = _alive;
        http->RatingGameJoin(filter, [this, alive](const HttpResponseResult& result, const GameData& data) {
            // The answer can come after the table has gone. An expired pointer means the object
            // was freed; a false flag means OnDestroy has run while the object still exists.
            if (alive.expired() || !*alive.lock()) return;
            // A failed request or a missing or empty game id changes nothing: the old match keeps
            // its channel, its player data and its id.
            if (!result.Success || !data.GameId || data.GameId->empty()) {
                engine::Log::Info("ZavikGame.StartNewGame: no new rating game; the table stays as it is");
                return;
            }
            // The old match is given up only now that the new room is certain. Its channel is left
            // first, then the new id is stored, and Restart reads that id when it initialises the
            // table.
            PositionPlayerData.clear();
            LeaveChannel();
            SetGameId(false, *data.GameId, "", true, 0, 0);
            Restart();
        });
        return;
    }
    if (!SinglePlayer) return;
    SetGameId(true, "game_id", "", false, 0, 0);
    // The bot level comes from the field, as set for the last offline match; the other rules come
    // from the copied snapshot, apart from step by step and the deck of 36, which are fixed.
    SetSinglePlayerParams(last.Perevodnoy, last.Podkidnoy, true, last.RoomSize, 36, _botLevel);
    Restart();
}

// Without an exit the reset must come before the start: LeftCallback clears _inMatch and leaves
// the channel, so in the other order it would shut down the match just begun.
void ZavikGame::Restart() {
    if (ITableExit* exit = ITableExit::Current()) {
        exit->RestartGame();
        return;
    }
    engine::Log::Info("ZavikGame: no way back to the menu in this scene; the game restarts at once");
    LeftCallback();
    StartInitialization();
}

// ---------------------------------------------------------------------------------------------
// The channel's side

void ZavikGame::JoinResult(const JoinResultDTO& result) {
    // Success only confirms the join and carries no table state here, so the first snapshot is
    // requested.
    if (result.Success) {
        GetUpdateGame();
        return;
    }
    engine::Log::Info("ZavikGame.JoinResult: refused, code " + std::to_string(result.Code) + ", reason " +
                      result.Reason.value_or(""));
    // The popups are only scheduled here; the lines below leave the channel and begin the way back
    // before they open. A code without a case gets no popup but leaves the table all the same.
    switch (result.Code) {
        case 4: Invoke("ShowGameError4", 1); break;
        case 5: Invoke("ShowGameError5", 1); break;
        case 6: Invoke("ShowGameError6", 1); break;
        case 7:
            // The popup methods read the bets when they fire, not now, so the fields must keep
            // their values until then. With a chip bet of 200 and a coin bet of 0, only the chips
            // popup is scheduled, and it shows a price of 200.
            if (_chipsBet > 0) Invoke("ShowNoChipsPopup", 1);
            if (_coinsBet > 0) Invoke("ShowNoCoinsPopup", 1);
            break;
        default: break;
    }
    if (IReconnectPanel* panel = ReconnectPanel.Get()) panel->JoinError();
    if (IHat* hat = Hat.Get()) hat->Hide();
    // The same guard as in LeaveGame, which is not called because the menu must get leaveJoinRoom
    // as true here, and open popups are left alone.
    if (_leaving) return;
    _leaving = true;
    LeaveChannel();
    BackToMainMenu(true);
}

void ZavikGame::ShowGameError4() {
    if (PopupController* popups = PopupController::Instance()) popups->ShowPopup(PopupType::GameError4);
}
void ZavikGame::ShowGameError5() {
    if (PopupController* popups = PopupController::Instance()) popups->ShowPopup(PopupType::GameError5);
}
void ZavikGame::ShowGameError6() {
    if (PopupController* popups = PopupController::Instance()) popups->ShowPopup(PopupType::GameError6);
}
void ZavikGame::ShowNoChipsPopup() {
    ShowNotEnoughCurrency(static_cast<int>(VirtualCurrency::chips), _chipsBet);
}
void ZavikGame::ShowNoCoinsPopup() {
    ShowNotEnoughCurrency(static_cast<int>(VirtualCurrency::coins), _coinsBet);
}

// The currency comes as an int and is cast back, so callers must pass a value of VirtualCurrency.
// The popup is looked up before it is shown, and a scene without it gets a log line instead.
void ZavikGame::ShowNotEnoughCurrency(int currency, int price) {
    NotEnoughCurrencyArgs args;
    args.Currency = static_cast<VirtualCurrency>(currency);
    args.Price = price;
    PopupController* popups = PopupController::Instance();
    if (!popups || !popups->FindPopup(PopupType::NotEnoughCurrencySimple)) {
        engine::Log::Info("ZavikGame: not enough " +
                          std::string(args.Currency == VirtualCurrency::chips ? "chips" : "coins") +
                          " for a stake of " + std::to_string(price) + "; no not-enough-currency popup in this scene");
        return;
    }
    popups->ShowPopup(PopupType::NotEnoughCurrencySimple, std::any(args));
}

// Asks the channel for a fresh snapshot, which comes back through UpdateGame, possibly before this
// call returns. That is why _updating is set ahead of the request: DrawSnapshot clears it at its
// end, and setting it afterwards would leave it on. Without a channel the flag is not touched.
void ZavikGame::GetUpdateGame() {
    IGameChannel* channel = _interface;
    if (!channel) return;
    _updating = true;
    channel->UpdateGame();
}

// Guards the arithmetic in MapSeats, which indexes the layouts by room size and takes a remainder
// by it; a size out of range would read past the layouts. Seats count from 1: in a room of 4,
// seats 1 to 4 pass, and a single player at seat 0 or 5 rejects the whole snapshot.
bool ZavikGame::IsValidSnapshot(const CommandDTO& commandDTO) const {
    if (commandDTO.RoomSize < kMinRoomSize || commandDTO.RoomSize > kMaxRoomSize) {
        engine::Log::Error("ZavikGame.UpdateGame: room size " + std::to_string(commandDTO.RoomSize) +
                           " is outside 2 to 6; the snapshot is ignored");
        return false;
    }
    if (commandDTO.Position < 1 || commandDTO.Position > commandDTO.RoomSize) {
        engine::Log::Error("ZavikGame.UpdateGame: seat " + std::to_string(commandDTO.Position) +
                           " is outside the room of " + std::to_string(commandDTO.RoomSize) +
                           "; the snapshot is ignored");
        return false;
    }
    // An empty player list passes. UpdateLostControl then finds nobody at the player's own seat
    // and leaves the game.
    for (const auto& [seat, player] : commandDTO.PositionPlayer) {
        if (seat < 1 || seat > commandDTO.RoomSize) {
            engine::Log::Error("ZavikGame.UpdateGame: a player at seat " + std::to_string(seat) +
                               " is outside the room of " + std::to_string(commandDTO.RoomSize) +
                               "; the snapshot is ignored");
            return false;
        }
    }
    return true;
}

// The channel's way in. A snapshot replaces the held one only after it has passed the checks, so a
// rejected one leaves the last good state for StartNewGame and the skin choice.
void ZavikGame::UpdateGame(const CommandDTO& commandDTO) {
    engine::Log::Info("Zavik UpdateGame. GameState: " + PhaseName(commandDTO.GamePhase) +
                      ", skins are ready: " + TrueFalse(_skinsInitialized));
    if (!_inMatch) {
        engine::Log::Info("ZavikGame.UpdateGame: no match is started; the snapshot is ignored");
        return;
    }
    if (!IsValidSnapshot(commandDTO)) return;
    _lastCommand = commandDTO;
    _lastUpdateGameCommand = commandDTO;
    // Nothing is drawn until the skins are settled. This snapshot is held because it may name the
    // skins of a free game; the picture itself is drawn from a later one, requested when the skins
    // are ready or the wait is over.
    if (!_skinsInitialized) {
        InitializeSkins();
        return;
    }
    DrawSnapshot(commandDTO);
}

// Redraws the table from scratch: the fields are copied, the seats mapped, the views reset, and
// then each part is filled in by phase. The helpers below read Position, _roomSize and
// PositionPlayer instead of taking them as arguments, so the copying and MapSeats must stay ahead
// of them.
void ZavikGame::DrawSnapshot(const CommandDTO& commandDTO) {
    GameMode = commandDTO.GameMode;
    Position = commandDTO.Position;
    _gameState = commandDTO.GamePhase;
    _roomSize = commandDTO.RoomSize;
    _deckSize = commandDTO.DeckSize;
    _perevodnoy = commandDTO.Perevodnoy;
    _podkidnoy = commandDTO.Podkidnoy;
    TrumpSuit = commandDTO.TrumpSuit;
    _defender = commandDTO.Defender;
    TimeScale = static_cast<float>(commandDTO.TimeScale);
    PositionPlayerData = commandDTO.PositionPlayer;
    // A drag or double tap begun on the old picture refers to cards that are about to be replaced,
    // so both are dropped.
    _dragCard = nullptr;
    _doubleTapAction = DoubleTapAction::None;

    MapSeats(commandDTO);
    for (auto& [seat, view] : PositionPlayer)
        if (IPlayerView* v = view.Get()) v->SetDefaultState();
    if (ITable* table = Table.Get()) table->SetDefaultState();
    if (IDeck* deck = Deck.Get()) deck->SetDefaultState();
    if (IHat* hat = Hat.Get()) hat->SetDefaultState();
    if (IMainPlayerPanel* panel = MainPlayerPanel.Get()) panel->UpdateGameMode(GameMode);

    const GamePhase phase = commandDTO.GamePhase;
    UpdateInviteButton(commandDTO);
    // Deck.
    if (IDeck* deck = Deck.Get()) {
        // Outside the deal phases the snapshot's card list is not used: the deck gets only its
        // size and its confirmation place.
        if (InDealPhases(phase))
            deck->SetCards(ShownDeckCount(commandDTO), commandDTO.Trump, commandDTO.SavedTrump, commandDTO.TrumpSuit);
        else
            deck->LocateToConfirmationPosition(commandDTO.DeckSize);
    }
    UpdateGameChat(commandDTO);
    UpdateBank(commandDTO);
    UpdatePlayers(commandDTO, true);
    SetMainPlayerStateToTable(commandDTO);
    // Discard pile.
    if (IMuck* muck = Muck.Get()) {
        // Only the number of discarded cards is passed on, not which cards they are.
        if (InDealPhases(phase))
            muck->UpdateCards(static_cast<int>(commandDTO.Muck.size()));
        else
            muck->SetDefaultState();
    }
    // Hands.
    if (InDealPhases(phase))
        for (int seat = 1; seat <= commandDTO.RoomSize; ++seat)
            if (IHand* hand = HandAt(seat)) hand->SetCards(commandDTO.GetHand(seat), TrumpSuit);
    // Table cards.
    if (phase == GamePhase::Action || phase == GamePhase::FillCards)
        if (ITable* table = Table.Get()) table->SetState(commandDTO.Table);
    // Seat timers.
    if (phase == GamePhase::Action) {
        // The hands must be filled before this call. UpdateAttackTimers asks a hand for its card
        // count when it decides who may throw in, and an empty hand loses that right.
        UpdateAttackTimers(commandDTO);
    } else if (phase != GamePhase::Search && phase != GamePhase::Confirmation) {
        // Search is left out because UpdatePlayersState may just have started a confirmation
        // countdown there, which stopping the timers could cut short; Confirmation is left alone
        // in the same way.
        for (auto& [seat, view] : PositionPlayer)
            if (IPlayerView* v = view.Get()) v->StopTimers();
    }
    UpdateNotActiveHatState(phase);
    SetOptionButtons(commandDTO);
    if (!_inMatch || _leaving) return;
    UpdateLostControl(commandDTO);
    // The call above may have left the game. In a scene without an exit the table is then already
    // reset, and going on would open panels over it.
    if (!_inMatch || _leaving) return;

    // A snapshot that arrives while the steps below run (offline, the deck refresh answers at
    // once) must not run the first-redraw steps again.
    const bool first = _firstUpdateRating;
    _firstUpdateRating = false;
    if (first) {
        if (GameMode == zavik::GameMode::Free)
            if (IInviteFriendsPanel* panel = InviteFriendsPanel.Get()) panel->UpdatePanel();
        // The delay of 2.1 is also given to the search panel below, so the two values should be
        // changed together.
        if (IMainPlayerPanel* panel = MainPlayerPanel.Get())
            panel->UpdateRating(commandDTO.GameMode, phase, commandDTO.CoinsBet, commandDTO.ChipsBet, 2.1f, false,
                                false);
        if (phase == GamePhase::Search || phase == GamePhase::Confirmation) {
            if (ISearchPlayersPanel* panel = SearchPlayersPanel.Get()) {
                panel->Show();
                IPlayerView* mainSeat = PlayerAt(Position);
                const PlayerData* me = commandDTO.PositionPlayer.Find(Position);
                panel->UpdatePanel(commandDTO.GameMode, commandDTO.TimeForSearch, commandDTO.TimeLeft,
                                   commandDTO.BankHistory.value_or(zavik::BankHistory{}), commandDTO.PositionPlayer,
                                   me ? me->Id : std::string(), mainSeat ? mainSeat->LeagueFrame() : nullptr, 2.1f);
            }
            if (IGameChat* chat = GameChat.Get()) chat->MoveButtonsToBot();
            // In a free game these two calls return at once, since InitializeSkins has applied the
            // skins already. In other modes the stored choice is applied again, and the deck's
            // answer leads to one more snapshot.
            UpdateSkinTable();
            UpdateSkinDeck();
        } else {
            UpdateSearchPanel(commandDTO, false);
        }
    } else {
        UpdateSearchPanel(commandDTO, false);
    }
    _updating = false;
}

// Turns seat numbers into views so that the player's own seat gets the first view of the layout
// and the others follow in order. In a room of 4 with Position 3, views 0 to 3 stand for seats 3,
// 4, 1 and 2. The snapshot must have passed IsValidSnapshot.
bool ZavikGame::MapSeats(const CommandDTO& commandDTO) {
    PositionPlayer.clear();
    const int roomSize = commandDTO.RoomSize;
    // The layouts are ordered by room size, starting with the smallest: with a minimum of 2, a
    // room of 4 uses index 2.
    PlayerSet& set = PlayerSets[static_cast<std::size_t>(roomSize - kMinRoomSize)];
    if (static_cast<int>(set.Set.size()) < roomSize)
        engine::Log::Error("ZavikGame: the seat layout for " + std::to_string(roomSize) + " seats has " +
                           std::to_string(set.Set.size()) + " views");
    // A layout with too few views maps the seats it can. The rest stay out of PositionPlayer, and
    // PlayerAt gives null for them, which the drawing code tests for.
    for (int i = 0; i < static_cast<int>(set.Set.size()) && i < roomSize; ++i) {
        const int seat = ((i + commandDTO.Position - 1) % roomSize) + 1;
        PositionPlayer.Set(seat, set.Set[static_cast<std::size_t>(i)]);
        if (IPlayerView* view = set.Set[static_cast<std::size_t>(i)].Get()) view->Activate();
    }
    return static_cast<int>(set.Set.size()) >= roomSize;
}

// Null has two causes: the seat is not mapped, or its view has been destroyed.
IPlayerView* ZavikGame::PlayerAt(int seat) const {
    const ViewRef<IPlayerView>* view = PositionPlayer.Find(seat);
    return view ? view->Get() : nullptr;
}

IHand* ZavikGame::HandAt(int seat) const {
    IPlayerView* view = PlayerAt(seat);
    return view ? view->Hand() : nullptr;
}

// Gives each mapped seat the look its player has in this phase. A seat without a player keeps the
// look it had, except in Search, where it shows that a player is still being looked for.
void ZavikGame::UpdatePlayersState(const CommandDTO& commandDTO) {
    PositionPlayerData = commandDTO.PositionPlayer;
    for (auto& [seat, ref] : PositionPlayer) {
        IPlayerView* view = ref.Get();
        if (!view) continue;
        const PlayerData* player = commandDTO.PositionPlayer.Find(seat);
        if (!player) {
            if (commandDTO.GamePhase == GamePhase::Search) view->SetSearchingState();
            continue;
        }
        view->SetPlayerData(*player);
        switch (commandDTO.GamePhase) {
            case GamePhase::Search:
                if (player->Confirm) {
                    view->SetReadyState();
                } else {
                    // True just for the seat that this very command reports as joined, and not for
                    // the player's own. If player_joined names seat 2 and the player sits at 1,
                    // seat 2 gets true; a later snapshot with another command gives false for the
                    // same seat.
                    const bool join = commandDTO.Command == Command::player_joined &&
                                      commandDTO.RecoverPlayerPosition == seat && seat != Position;
                    view->RunConfirmationState(commandDTO.TimeForConfirmation,
                                               commandDTO.ConfirmationTimeLeft.Get(seat), join, commandDTO.Command);
                }
                break;
            case GamePhase::PrepareGame: view->SetPrepareState(); break;
            case GamePhase::Action:
                if (commandDTO.Defender == seat && commandDTO.CardsGrabbed)
                    view->SetGrabState();
                else
                    view->SetNormalState();
                break;
            default: view->SetNormalState(); break;
        }
    }
}

void ZavikGame::UpdatePlayers(const CommandDTO& commandDTO, bool updateReward) {
    UpdatePlayersState(commandDTO);
    if (updateReward) {
        for (auto& [seat, ref] : PositionPlayer) {
            IPlayerView* view = ref.Get();
            if (!view) continue;
            const PodiumElement* podium = commandDTO.Podium.Find(seat);
            // An offline game shows no rewards, and a seat that is not on the podium has none to
            // show, so both clear the reward display. Otherwise the mode decides between the
            // rating value and the money value.
            if (SinglePlayer || !podium) {
                view->SetDefaultStateForReward();
                continue;
            }
            const RewardArgs args = MakeRewardArgs(*podium, commandDTO.GameMode);
            if (commandDTO.GameMode == zavik::GameMode::Rating)
                view->SetRatingValue(args);
            else
                view->SetMoneyValue(args);
        }
    }
    IZavikHat* zavikHat = ZavikHat.Get();
    if (!zavikHat) return;
    // The loser is asked for only once the game is done; -1 stands for none in the other phases. A
    // number below 1, or a seat without a view, puts the hat back to its default state.
    const int loser = commandDTO.GamePhase == GamePhase::GameDone ? commandDTO.GetZavik() : -1;
    IPlayerView* loserView = loser > 0 ? PlayerAt(loser) : nullptr;
    if (loserView)
        zavikHat->Install(loserView->ZavikHatSocket());
    else
        zavikHat->SetDefaultState();
}

// A new game takes a path of its own: the panel returns a delay that is passed on to UpdateRating,
// so the rating display follows the panel's timing; without a panel the delay stays 0. For other
// calls the phase decides, and outside Search and Confirmation the panel is reset.
void ZavikGame::UpdateSearchPanel(const CommandDTO& commandDTO, bool isNewGame) {
    ISearchPlayersPanel* panel = SearchPlayersPanel.Get();
    const zavik::BankHistory bank = commandDTO.BankHistory.value_or(zavik::BankHistory{});
    if (isNewGame) {
        float delay = 0;
        if (panel) {
            panel->Show();
            delay = panel->UpdatePanelNewGame(commandDTO.GameMode, commandDTO.TimeForSearch, commandDTO.TimeLeft, bank,
                                              commandDTO.PositionPlayer);
        }
        if (IGameChat* chat = GameChat.Get()) chat->MoveButtonsToBot();
        if (!SinglePlayer)
            if (IMainPlayerPanel* main = MainPlayerPanel.Get())
                main->UpdateRating(commandDTO.GameMode, commandDTO.GamePhase, commandDTO.CoinsBet, commandDTO.ChipsBet,
                                   delay, true, false);
        return;
    }
    if (commandDTO.GamePhase != GamePhase::Search && commandDTO.GamePhase != GamePhase::Confirmation) {
        if (panel) panel->SetDefaultState();
        return;
    }
    if (panel) {
        panel->Show();
        panel->UpdatePanel(commandDTO.GameMode, commandDTO.TimeForSearch, commandDTO.TimeLeft, bank,
                           commandDTO.PositionPlayer, "1nvalid", nullptr, 0);
    }
    if (IGameChat* chat = GameChat.Get()) chat->MoveButtonsToBot();
}

// An open reconnect panel comes first: it shows the loss of control or goes back to the game, and
// the separate panel is not touched. If the snapshot has no player at the own seat, the game is
// left from here, so a caller must test _inMatch and _leaving before it goes on.
void ZavikGame::UpdateLostControl(const CommandDTO& commandDTO) {
    const PlayerData* me = commandDTO.PositionPlayer.Find(Position);
    if (!me) {
        LeaveGame();
        return;
    }
    IReconnectPanel* reconnect = ReconnectPanel.Get();
    if (reconnect && reconnect->IsOpen()) {
        if (me->ControlledByBot)
            reconnect->ShowLostControl();
        else
            reconnect->BackToTheGame();
        return;
    }
    if (ILostControlPanel* panel = LostControlPanel.Get()) {
        if (me->ControlledByBot)
            panel->Show();
        else
            panel->Hide();
    }
}

// A rating game pays in coins, the others in chips, while the rating change is filled in for both.
// With RewardCoins 50 and RewardChips 0, a rating game gives a change of 50 coins and a free game
// one of 0 chips.
RewardArgs ZavikGame::MakeRewardArgs(const PodiumElement& podium, zavik::GameMode gameMode) {
    const bool rating = gameMode == zavik::GameMode::Rating;
    RewardArgs args;
    args.MoneyChange = rating ? podium.RewardCoins : podium.RewardChips;
    args.VirtualCurrency = rating ? VirtualCurrency::coins : VirtualCurrency::chips;
    args.RatingChange = podium.RatingDiff;
    args.Protected = podium.IsGameProtected;
    args.Promo = podium.Promo;
    args.Deflation = podium.Deflation;
    args.Protector = podium.Protector;
    args.Delay = 0;
    args.Win = podium.Win;
    args.Detailing = podium.Detailing;
    return args;
}

// Runs on each redraw, so the first snapshot past Search hides the button again.
void ZavikGame::UpdateInviteButton(const CommandDTO& commandDTO) {
    SetShown(InviteFriendsButton,
             commandDTO.GameMode == zavik::GameMode::Free && commandDTO.GamePhase == GamePhase::Search);
}

void ZavikGame::UpdateGameChat(const CommandDTO& commandDTO) {
    IGameChat* chat = GameChat.Get();
    if (!chat) return;
    if (commandDTO.GamePhase == GamePhase::Search)
        chat->LocateButtonsToBot();
    else
        chat->LocateButtonsToTop();
}

// Handles the hat for phases in which no seat is on the move. Action is left alone because
// UpdateAttackTimers sends the hat to a seat there.
void ZavikGame::UpdateNotActiveHatState(GamePhase phase) {
    IHat* hat = Hat.Get();
    if (!hat) return;
    switch (phase) {
        case GamePhase::Distribution:
        case GamePhase::FillCards: hat->PlayMoveDefault(); break;
        case GamePhase::Action: break;
        default: hat->Hide(); break;
    }
}

// Gives each seat a running timer, a role mark or neither, depending on whether defence or attack
// is being timed. If GameTimerFor is neither of the two, the seats keep what they show.
void ZavikGame::UpdateAttackTimers(const CommandDTO& commandDTO) {
    UpdateNotActiveHatState(commandDTO.GamePhase);
    if (commandDTO.GamePhase != GamePhase::Action) {
        for (auto& [seat, view] : PositionPlayer)
            if (IPlayerView* v = view.Get()) v->StopTimers();
        return;
    }
    IHat* hat = Hat.Get();
    for (int seat = 1; seat <= _roomSize; ++seat) {
        IPlayerView* view = PlayerAt(seat);
        if (!view) continue;
        const bool main = seat == Position;
        if (commandDTO.GameTimerFor == TimerFor::defend) {
            if (seat == commandDTO.Defender) {
                // Only step by step does the hat move to the defender; otherwise it stays where it
                // was while the defence is timed.
                if (commandDTO.StepByStep && hat) hat->PlayMove(view->HatSocket());
                view->RunDefend(commandDTO.TimeForTurn, commandDTO.TimeLeft, main, true);
            } else if (seat == commandDTO.Attacker) {
                view->ShowAttack();
            } else {
                view->StopTimers();
            }
        } else if (commandDTO.GameTimerFor == TimerFor::attack) {
            if (seat == commandDTO.Defender) {
                view->ShowDefend();
                continue;
            }
            // Decides whether this seat may put cards down. Step by step it is CurrentAttacker
            // alone, and on the first attack Attacker alone. After that Podkidnoy widens the
            // circle: 2 admits all but the defender, who was dealt with above, 1 admits the
            // attacker and the second attacker, and other values the attacker only.
            bool mayThrow = false;
            if (commandDTO.StepByStep) {
                mayThrow = seat == commandDTO.CurrentAttacker;
            } else if (commandDTO.FirstAttack) {
                mayThrow = seat == commandDTO.Attacker;
            } else {
                switch (commandDTO.Podkidnoy) {
                    case 2: mayThrow = true; break;
                    case 1: mayThrow = seat == commandDTO.Attacker || seat == commandDTO.SecondAttacker; break;
                    default: mayThrow = seat == commandDTO.Attacker; break;
                }
                // Winners, seats that have passed and seats without cards lose the right again.
                // With Podkidnoy 2 in a room of 4, attacker 1, defender 2 and a pass from seat 3,
                // the timer runs for seats 1 and 4 if they hold cards, and seat 3 is stopped.
                IHand* hand = view->Hand();
                mayThrow = mayThrow && !commandDTO.IsWinner(seat) && !commandDTO.IsContainPassForPlayer(seat) && hand &&
                           hand->CardsCount() > 0;
            }
            if (mayThrow) {
                if (hat) hat->PlayMove(view->HatSocket());
                view->RunAttack(commandDTO.TimeForTurn, commandDTO.TimeLeft, main);
            } else if (seat == commandDTO.Attacker) {
                view->ShowAttack();
            } else {
                view->StopTimers();
            }
        }
    }
}

// The table is in the Defend state only while the defence is timed for the player's own seat and
// the cards have not been taken; in other cases it is None. Position must already come from the
// same snapshot, as DrawSnapshot sees to.
void ZavikGame::SetMainPlayerStateToTable(const CommandDTO& command) {
    ITable* table = Table.Get();
    if (!table) return;
    const bool defends = command.GamePhase == GamePhase::Action && command.GameTimerFor == TimerFor::defend &&
                         command.Defender == Position && !command.CardsGrabbed;
    table->SetMainPlayerState(defends ? MainPlayerState::Defend : MainPlayerState::None, command.Perevodnoy);
}

void ZavikGame::ResetBank() {
    if (BankView* bank = Bank.Get()) bank->SetDefaultState();
}

void ZavikGame::UpdateBank(const CommandDTO& commandDTO) {
    // The surrender button and the menu label go with the empty bank: they are shown offline and
    // during Search, and hidden otherwise, even if the scene has no bank view.
    if (SinglePlayer || commandDTO.GamePhase == GamePhase::Search) {
        ResetBank();
        SetShown(SurrenderButton, true);
        if (AnimatedAlpha* label = MenuLabel.Get()) label->Show();
        return;
    }
    SetShown(SurrenderButton, false);
    if (AnimatedAlpha* label = MenuLabel.Get()) label->Hide();
    BankView* bank = Bank.Get();
    if (!bank) return;
    int paid = 0;
    const bool rating = commandDTO.GameMode == zavik::GameMode::Rating;
    if (commandDTO.BankHistory)
        for (const BankHistoryItem& item : commandDTO.BankHistory->Items)
            paid += rating ? item.CoinsAmount : item.ChipsAmount;
    // The bank shows what was paid in less what is paid out, in the currency of the mode. Four
    // payments of 100 coins and total rewards of 250 in a rating game leave 150 coins.
    const int rewards = rating ? commandDTO.GetTotalCoinsReward() : commandDTO.GetTotalChipsReward();
    bank->SetValue(paid - rewards, rating ? VirtualCurrency::coins : VirtualCurrency::chips);
}

// ---------------------------------------------------------------------------------------------
// Skins

std::string ZavikGame::CurrentSkinTable() const {
    // Only the snapshot of a free game can name the skin. If it gives no name, or the mode is
    // another, the player's stored choice is used, and table_standard when that is empty as well.
    if (_lastUpdateGameCommand && _lastUpdateGameCommand->GameMode == zavik::GameMode::Free &&
        !_lastUpdateGameCommand->SkinTable.value_or("").empty())
        return *_lastUpdateGameCommand->SkinTable;
    GamePreferences* preferences = Managers::Preferences();
    std::string stored = preferences ? preferences->CurrentTable() : std::string();
    return stored.empty() ? "table_standard" : stored;
}

std::string ZavikGame::CurrentSkinDeck() const {
    // The same order as for the table skin, with deck_standard at the end.
    if (_lastUpdateGameCommand && _lastUpdateGameCommand->GameMode == zavik::GameMode::Free &&
        !_lastUpdateGameCommand->SkinDeck.value_or("").empty())
        return *_lastUpdateGameCommand->SkinDeck;
    GamePreferences* preferences = Managers::Preferences();
    std::string stored = preferences ? preferences->CurrentDeck() : std::string();
    return stored.empty() ? "deck_standard" : stored;
}

std::string ZavikGame::CurrentSkinCardBack() const {
    if (_lastUpdateGameCommand && _lastUpdateGameCommand->GameMode == zavik::GameMode::Free &&
        !_lastUpdateGameCommand->SkinCardBack.value_or("").empty())
        return *_lastUpdateGameCommand->SkinCardBack;
    // Unlike the table and the deck, the card back has no standard name to fall back on, so the
    // result can be empty and callers must be ready for that.
    GamePreferences* preferences = Managers::Preferences();
    return preferences ? preferences->CurrentCardBack() : std::string();
}

// Applies the table skin without waiting for it, then the deck skin, whose answer the match waits
// for up to kSkinWaitSeconds. Whichever comes first, the answer or the end of the wait, opens the
// drawing and asks for a snapshot.
void ZavikGame::InitializeSkins() {
    const CommandDTO* held = _lastUpdateGameCommand ? &*_lastUpdateGameCommand : nullptr;
    engine::Log::Info("InitializeSkins deck: " + (held ? held->SkinDeck.value_or("") : std::string()) +
                      ", commandDTO.SkinTable: " + (held ? held->SkinTable.value_or("") : std::string()));
    GamePlayDlcController* dlc = DlcController.Get();
    if (!dlc) {
        engine::Log::Info("ZavikGame.InitializeSkins: the table has no skin applier; the match is drawn as it is");
        InitializeSkinsResult(false);
        return;
    }
    dlc->SetTable(CurrentSkinTable());
    const int match = _matchCounter;
    // Set before SetDeck, which may call back before it returns. The result then clears the flag,
    // and the test at the end does not start a wait that is already over.
    _skinWaitPending = true;
    std::weak_ptr<bool> alive = _alive;
    dlc->SetDeck(CurrentSkinDeck(), [this, alive, match](bool success) {
        if (alive.expired() || match != _matchCounter) return;
        InitializeSkinsResult(success);
    });
    if (_skinWaitPending && !_skinsInitialized) Invoke("SkinWaitOver", kSkinWaitSeconds);
}

// For the first draw success makes no difference: a match whose deck skin failed goes on as well.
// It counts only for an answer that comes after drawing has begun.
void ZavikGame::InitializeSkinsResult(bool success) {
    // A callback with no snapshot held comes after the match was reset: nothing to draw.
    if (!_lastUpdateGameCommand) return;
    if (_skinsInitialized) {
        // The deck arrived after the wait was over: its pool is registered now, so one fresh
        // snapshot redraws every card from it.
        if (success) GetUpdateGame();
        return;
    }
    CancelInvoke("SkinWaitOver");
    _skinWaitPending = false;
    // Set before the request, because a channel that answers at once goes straight back into
    // UpdateGame, which would start InitializeSkins over again if the flag were still false.
    _skinsInitialized = true;
    GetUpdateGame();
}

// The tests drop a call that comes after the deck has answered or the match was reset. The deck
// request is not cancelled, so its callback can still arrive and lead to a second redraw.
void ZavikGame::SkinWaitOver() {
    if (!_skinWaitPending || _skinsInitialized || !_lastUpdateGameCommand) return;
    _skinWaitPending = false;
    engine::Log::Info("ZavikGame: the deck skin did not come within " + std::to_string(int(kSkinWaitSeconds)) +
                      " s; the match is drawn with deck_standard while it loads");
    _skinsInitialized = true;
    GetUpdateGame();
}

// A free game keeps the skin that InitializeSkins applied; in other modes, or with no snapshot
// held, the stored choice is read again.
void ZavikGame::UpdateSkinTable() {
    if (_lastUpdateGameCommand && _lastUpdateGameCommand->GameMode == zavik::GameMode::Free) return;
    if (GamePlayDlcController* dlc = DlcController.Get()) dlc->SetTable(CurrentSkinTable());
}

// Sets no time limit, unlike InitializeSkins: the match is already drawn, and the redraw simply
// follows when the deck answers.
void ZavikGame::UpdateSkinDeck() {
    if (_lastUpdateGameCommand && _lastUpdateGameCommand->GameMode == zavik::GameMode::Free) return;
    GamePlayDlcController* dlc = DlcController.Get();
    if (!dlc) return;
    _updating = true;
    const int match = _matchCounter;
    std::weak_ptr<bool> alive = _alive;
    dlc->SetDeck(CurrentSkinDeck(), [this, alive, match](bool success) {
        if (alive.expired() || match != _matchCounter) return;
        UpdateSkinsResult(success);
    });
}

// The result is ignored on purpose of the flag: UpdateSkinDeck has set _updating, and a finished
// redraw is what clears it, so a snapshot is requested after a failure too.
void ZavikGame::UpdateSkinsResult(bool) {
    if (!_lastUpdateGameCommand) return;
    GetUpdateGame();
}

// ---------------------------------------------------------------------------------------------
// Errors, connection, pause

void ZavikGame::OnError(const ErrorDTO& error) {
    // These three codes report too little currency and leave the match running; another code ends
    // it. They are not the codes of JoinResult, where 5 and 6 have popups of their own.
    if (error.Code == 5 || error.Code == 6 || error.Code == 10) {
        if (INotificationsPanel* panel = NotificationsPanel.Get())
            panel->AddNotEnoughCurrencyItem();
        else
            engine::Log::Info("ZavikGame.OnError: not enough currency (code " + std::to_string(error.Code) +
                              "); no notifications panel in this scene");
        return;
    }
    engine::Log::Info("ZavikGame.OnError: code " + std::to_string(error.Code) + "; leaving the game");
    LeaveGame();
}

// The match is not left here. The panel opens, and when the next snapshot is drawn
// UpdateLostControl finds it open and lets it decide how to go on.
void ZavikGame::OnConnetionClosed() {
    if (!IsGamePlayActive()) return;
    if (IReconnectPanel* panel = ReconnectPanel.Get()) panel->Show();
}

// The match may move on during a pause, so on return a fresh snapshot is requested and the held
// one is not redrawn. _updating is set from the moment of the pause until a redraw has finished.
void ZavikGame::OnApplicationPause(bool paused) {
    if (paused) {
        _updating = true;
        return;
    }
    if (IsGamePlayActive()) GetUpdateGame();
}

// ---------------------------------------------------------------------------------------------
// Queries

bool ZavikGame::IsGamePlayActive() const {
    // activeInHierarchy also depends on the parents, so content that is switched on under a hidden
    // parent does not count as active play.
    engine::GameObject* content = GameplayContent.Get();
    return content && content->activeInHierarchy();
}

std::string ZavikGame::GetPlayerName(int position) const {
    // The word Player stands in while no player data is held. Once there is data, an unknown seat
    // gives an empty string instead, so callers can meet either.
    if (PositionPlayerData.empty()) return "Player";
    const PlayerData* player = PositionPlayerData.Find(position);
    return player ? player->UserName : std::string();
}

std::string ZavikGame::GetMainPlayerName() const {
    return GetPlayerName(Position);
}

// Has the same two fallbacks as the name. The word Player can therefore come back in place of an
// id, and while the data is empty FindPlayerViewByPlayerId gives null for it.
std::string ZavikGame::GetPlayerId(int position) const {
    if (PositionPlayerData.empty()) return "Player";
    const PlayerData* player = PositionPlayerData.Find(position);
    return player ? player->Id : std::string();
}

// The view is found through the player's own Position field, while IsMainPlayer compares the map
// key, so the data must hold the same seat in both. An unknown id gives null, and so does a seat
// without a view.
IPlayerView* ZavikGame::FindPlayerViewByPlayerId(const std::string& playerId) const {
    for (const auto& [seat, player] : PositionPlayerData)
        if (player.Id == playerId) return PlayerAt(player.Position);
    return nullptr;
}

bool ZavikGame::IsMainPlayer(const std::string& playerId) const {
    for (const auto& [seat, player] : PositionPlayerData)
        if (player.Id == playerId) return seat == Position;
    return false;
}

// Needs somebody else in the last snapshot: a single player online gets false, as does an offline
// game.
bool ZavikGame::IsGifsAllowed() const {
    return !SinglePlayer && _lastCommand && _lastCommand->PositionPlayer.size() > 1;
}

// Compares phases by number, so the order of the GamePhase values matters: a phase placed at or
// before Distribution makes this false whatever the podium holds. Past that point, an entry on the
// podium marks the player as finished.
bool ZavikGame::IsPlayerDone() const {
    return _lastCommand && static_cast<int>(_lastCommand->GamePhase) > static_cast<int>(GamePhase::Distribution) &&
           _lastCommand->Podium.Contains(Position);
}

// The hand is sorted first and its cards are laid out afterwards, so that the rebuild shows the
// new order.
void ZavikGame::UpdateHandSort() {
    IHand* hand = MainHand();
    if (!hand) return;
    hand->Sort();
    hand->RebuildCards(true, 0.3f, {}, "");
}

void ZavikGame::LightUpMainPlayerCurrency(float delay) {
    if (IMainPlayerPanel* panel = MainPlayerPanel.Get())
        panel->LightUpCurrency(GameMode == zavik::GameMode::Rating ? VirtualCurrency::coins : VirtualCurrency::chips,
                               delay, -1, -1);
}

}  // namespace zavik
