// The table controller: the one scene component through which every match runs. The menu hands
// it a game (SetGameId, SetSinglePlayerParams) and a transition starts it (StartInitialization);
// it opens the online game channel or the offline engine, waits for the join answer, asks for a
// full snapshot and redraws every view of the match from it, gated by the match phase. Views are
// reached through the interfaces of TableViews.h and held weakly, so an absent view is skipped.
//
// The updating guard: while `_updating` is set (from the start of a match, every request for a
// full snapshot and a pause, until a full redraw has run to its end) the incremental handlers and
// the main player's moves do nothing.
//
// Skins come first: the first snapshot of a match applies the table and deck skins and draws
// nothing; once the deck skin reports back (or kSkinWaitSeconds have passed), the controller asks
// for a fresh full snapshot instead of redrawing the held one. Skin callbacks carry the match
// counter that StartInitialization raises, so a late one from an earlier match does nothing.
//
// Seat mapping: view i of the layout for the room size shows seat ((i + Position - 1) mod
// roomSize) + 1, so view 0 is always the main player.
//
// The way back to the menu goes through ITableExit; without one (a table-only scene) leaving
// resets the table at once and a restart starts the stored game again.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/IWebGameTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "rules/BotLevel.h"
#include "rules/SeededRandom.h"
#include "rules/records/CardSuit.h"
#include "rules/records/CommandDTO.h"
#include "rules/records/GameMode.h"
#include "rules/records/GamePhase.h"
#include "rules/records/PlayerData.h"
#include "rules/records/SeatMap.h"
#include "table/IZavikGameMoves.h"
#include "table/TableRoads.h"
#include "table/TableViews.h"
#include "table/ViewRef.h"

namespace engine {
class GameObject;
class Behaviour;
class RectTransform;
}  // namespace engine

namespace zavik {

class AnimatedAlpha;
class BankView;
class GamePlayDlcController;
class GameState;
class IGameChannel;
class SinglePlayerChannel;
class SkimperGroup;
class WebGameChannel;
struct ErrorDTO;

// The seat views of one room size; view 0 is the main player's seat at the bottom.
struct PlayerSet {
    std::string Name;
    std::vector<ViewRef<IPlayerView>> Set;
};

enum class DoubleTapAction { None = 0, Confirm = 1, Grab = 2, Pass = 3 };

class ZavikGame : public engine::Behaviour, public IWebGameTable, public ITableEntry, public IZavikGameMoves {
public:
    static const char* ClassName() { return "ZavikGame"; }
    // The first skin wait of a match (a pack list that cannot be fetched, a slow download) ends
    // after this many seconds; the match is then drawn with "deck_standard".
    static constexpr float kSkinWaitSeconds = 4.0f;
    static constexpr int kMinRoomSize = 2;
    static constexpr int kMaxRoomSize = 6;

    ZavikGame();
    ~ZavikGame() override;

    // The one table controller of the scene, or null.
    static ZavikGame* Instance() { return _instance.Get(); }

    // --- the scene's references (set by the table builder) ---
    engine::Ref<engine::GameObject> GameplayContent;
    engine::Ref<WebGameChannel> WebChannel;
    // A channel that takes the place of both (tests drive the controller through it).
    IGameChannel* ChannelOverride = nullptr;
    std::array<PlayerSet, 5> PlayerSets;  // room size - 2

    ViewRef<IMainPlayerPanel> MainPlayerPanel;
    ViewRef<IDeck> Deck;
    ViewRef<ITable> Table;
    ViewRef<IMuck> Muck;
    ViewRef<IHat> Hat;
    ViewRef<IZavikHat> ZavikHat;
    engine::Ref<BankView> Bank;
    ViewRef<IGameMenuAnimations> GameMenu;
    ViewRef<ILostControlPanel> LostControlPanel;
    ViewRef<IReconnectPanel> ReconnectPanel;
    ViewRef<IPromoUpdatePopup> PromoUpdatePopup;
    ViewRef<ISearchPlayersPanel> SearchPlayersPanel;
    ViewRef<IGameChat> GameChat;
    ViewRef<ISingleDonePopup> SingleDonePopup;
    ViewRef<IInviteFriendsPanel> InviteFriendsPanel;
    ViewRef<IGiftMessageAnimator> GiftMessageAnimatorMid;
    ViewRef<INotificationsPanel> NotificationsPanel;
    engine::Ref<GamePlayDlcController> DlcController;
    ViewRef<IPhotoViewer> PhotoViewer;
    ViewRef<IStatusBar> StatusBar;
    ViewRef<IArrowAnim> Arrow;

    // Controls.
    engine::Ref<SkimperGroup> GrabButton;
    engine::Ref<SkimperGroup> ConfirmButton;
    engine::Ref<SkimperGroup> PassButton;
    engine::Ref<SkimperGroup> BeatenButton;
    engine::Ref<engine::GameObject> YourTurnLabel;
    engine::Ref<engine::GameObject> LostControlLabel;
    engine::Ref<engine::GameObject> SpeedUpButton;
    engine::Ref<engine::GameObject> SurrenderButton;
    engine::Ref<AnimatedAlpha> MenuLabel;
    engine::Ref<engine::GameObject> InviteFriendsButton;
    engine::Ref<engine::GameObject> MenuButton;

    // --- state of the current match (read by the views) ---
    std::string GameId;
    std::string Passcode;
    zavik::GameMode GameMode = zavik::GameMode::Rating;
    bool SinglePlayer = false;
    int Position = 0;
    SeatMap<PlayerData> PositionPlayerData;
    SeatMap<ViewRef<IPlayerView>> PositionPlayer;
    static inline float TimeScale = 1;
    static float InverceTimeScale() { return TimeScale > 0 ? 1 / TimeScale : 1; }
    CardSuit TrumpSuit = CardSuit::suit_I;

    // The seat view of seat `seat` (1-based), or null.
    IPlayerView* PlayerAt(int seat) const;
    // The hand of seat `seat`, or null (what the deck deals into).
    IHand* HandAt(int seat) const;
    IHand* MainHand() const { return HandAt(Position); }

    // --- ITableEntry (the menu and the transitions) ---
    void SetGameId(bool singlePlayer, const std::string& gameId, const std::string& passcode, bool isRanked,
                   int coinsBet, int chipsBet) override;
    void SetSinglePlayerParams(bool perevodnoy, int podkidnoy, bool stepbystep, int roomSize, int deckSize,
                               BotLevel botLevel) override;
    void StartInitialization() override;
    void LeftCallback() override;
    void LeaveGame() override;
    void LeaveChannel() override;
    void StartNewGame() override;

    // --- IWebGameTable (the channels) ---
    void JoinResult(const JoinResultDTO& result) override;
    void PlayerJoined(const CommandDTO& command) override;
    void UpdateGame(const CommandDTO& command) override;
    void GameStart(const CommandDTO& command) override;
    void DrawReady(const CommandDTO& command) override;
    void Draw(const CommandDTO& command) override;
    void StartAttack(const CommandDTO& command) override;
    void Hit(const CommandDTO& command) override;
    void Passing(const CommandDTO& command) override;
    void Cover(const CommandDTO& command) override;
    void Pass(const CommandDTO& command) override;
    void Grab(const CommandDTO& command) override;
    void FillReady(const CommandDTO& command) override;
    void Fill(const CommandDTO& command) override;
    void GameDone(const CommandDTO& command) override;
    void ValidationError(const CommandDTO& command) override;
    void LostControl(const CommandDTO& command) override;
    void RecoverControl(const CommandDTO& command) override;
    void Confirm(const CommandDTO& command) override;
    void PlayerLeft(const CommandDTO& command) override;
    void WaitForOther(const CommandDTO& command) override;
    void StopGame(const CommandDTO& command) override;
    void SearchExpand(const CommandDTO& command) override;
    void ChatMessage(const CommandDTO& command) override;
    void GiftMessage(const CommandDTO& command) override;
    void OnError(const ErrorDTO& error) override;
    void OnConnetionClosed() override;

    // --- IZavikGameMoves (the card views) ---
    bool ValidateCover(const CardValue& cardValue, int tablePosition) override;
    bool ValidatePassing(const CardValue& cardValue) override;
    bool IsPassingAllowed() override;
    bool IsMainPlayerDefender() const override;
    int FindOptimalCardForCover(const CardValue& cardValue, int visibleTableSize) override;
    float PassingBlockTimeLeft() const override;
    float PassingBlockTimeMax() const override { return _passingBlockTime; }
    void SendHitOrPassing(const CardValue& cardValue, int tablePosition) override;
    void SendCover(const CardValue& cardValue, int tablePosition) override;
    void SendPass() override;
    void SendGrabCards() override;
    void SendConfirm() override;
    void SendForceStart() override;
    void SendForceFinish(int place) override;
    void SendKick(const std::string& kickId) override;
    void SendRecoverControl() override;
    void SendPrepareNewGame() override;
    void SendChatMessage(const std::string& receiver_id, const std::string& codename) override;
    void SendGiftMessage(const std::string& receiver_id, const std::string& codename, int count, bool priv, bool anon,
                         bool firends_request) override;
    void RebulidMainHand() override;
    void RebulidMainHandWithHover(const std::string& cardId) override;
    bool CheckOtherCardsForDrag(const std::string& cardId) override;
    void OnDragCardStart(Card* card) override;
    void SetHighlightPermission(bool allowed) override;
    void OnDragCard(engine::Vec3 collisionPosition, Card* card) override;
    void OnDragCardEnd(bool tryHit, bool smartHit, engine::Vec3 collisionPosition, Card* card) override;
    Card* GetDragCard() const override { return _dragCard; }
    void OnDistributionStart() override;
    void OnDrawComplete(const CardValue& minTrumpValue) override;
    void GrabFilledCards() override;
    void GetUpdateGame() override;

    // The value a card object holds; the card views set it (this header only names Card).
    static inline std::function<CardValue(const Card*)> CardValueOf;

    // --- queries ---
    bool IsGamePlayActive() const;
    std::string GetPlayerName(int position) const;
    std::string GetPositionPlayerName(int position) const { return GetPlayerName(position); }
    std::string GetMainPlayerName() const;
    std::string GetPlayerId(int position) const;
    IPlayerView* FindPlayerViewByPlayerId(const std::string& playerId) const;
    bool IsMainPlayer(int position) const { return position == Position; }
    bool IsMainPlayer(const std::string& playerId) const;
    bool IsGifsAllowed() const;
    bool IsPlayerDone() const;
    bool IsPerevodnoy() const { return _perevodnoy; }
    void UpdateHandSort();
    void LightUpMainPlayerCurrency(float delay);
    void SetMainPlayerStateToTable(const CommandDTO& command);

    // --- skins ---
    std::string CurrentSkinTable() const;
    std::string CurrentSkinDeck() const;
    std::string CurrentSkinCardBack() const;
    void InitializeSkins();
    void InitializeSkinsResult(bool success);
    void UpdateSkinTable();
    void UpdateSkinDeck();
    void UpdateSkinsResult(bool success);

    // --- for the option buttons and gestures ---
    void Tap();
    void DoubleTap();
    void SetTimeScale();
    // Online only: the other player's profile, growing from `startRect`.
    void ShowProfile(const std::string& userId, engine::RectTransform* startRect);
    void ShowRateApp();
    // Developer builds only: after 0.5 s a random seat shows a phrase in its balloon; nothing is sent.
    void SendRandomPhrase();
    void SendRandomPhraseInvoke();
    void SetOptionButtons(const CommandDTO& commandDTO);
    void SetPassButton(const CommandDTO& commandDTO);

    // --- inspection (tests and diagnostics) ---
    bool IsUpdating() const { return _updating; }
    bool SkinsInitialized() const { return _skinsInitialized; }
    GamePhase Phase() const { return _gameState; }
    int RoomSize() const { return _roomSize; }
    int MatchCounter() const { return _matchCounter; }
    const std::optional<CommandDTO>& LastCommand() const { return _lastCommand; }
    const std::optional<CommandDTO>& LastUpdateGameCommand() const { return _lastUpdateGameCommand; }
    bool IsLeaving() const { return _leaving; }
    // The open channel, or null.
    IGameChannel* Channel() const { return _interface; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void DrawSnapshot(const CommandDTO& commandDTO);
    bool MapSeats(const CommandDTO& commandDTO);
    void UpdatePlayersState(const CommandDTO& commandDTO);
    void UpdatePlayers(const CommandDTO& commandDTO, bool updateReward);
    void UpdateSearchPanel(const CommandDTO& commandDTO, bool isNewGame);
    void UpdateLostControl(const CommandDTO& commandDTO);
    void UpdateAttackTimers(const CommandDTO& commandDTO);
    void UpdateNotActiveHatState(GamePhase phase);
    void UpdateGameChat(const CommandDTO& commandDTO);
    void UpdateInviteButton(const CommandDTO& commandDTO);
    void GiveReward(const CommandDTO& commandDTO);
    static RewardArgs MakeRewardArgs(const PodiumElement& podium, zavik::GameMode gameMode);
    // A seat of the message outside 1 to the room size: logged by `handler`, false.
    bool IsSeatInRoom(int seat, const char* handler) const;
    // Shows the main player's own move at once through the handler of its kind.
    void ShowLocalMove(const zavik::GameState& state, const std::string& cardId, Command kind);
    // The signed-in user as the cached profile or the stored session knows it; empty when neither.
    std::string SignedInUserId() const;
    void ShowChatPhrase(const CommandDTO& command, int senderSeat, const std::string& receiverName);
    void ShowChatSmile(const CommandDTO& command, int senderSeat);
    void ShowGift(const CommandDTO& command, int senderSeat, int receiverSeat, bool fromMiddle);
    bool IsPaidChatItem(const std::string& codename, bool smile) const;
    void UpdateBank(const CommandDTO& commandDTO);
    void ResetBank();
    bool IsValidSnapshot(const CommandDTO& commandDTO) const;
    void SkinWaitOver();
    void ShowGameError4();
    void ShowGameError5();
    void ShowGameError6();
    void ShowNoChipsPopup();
    void ShowNoCoinsPopup();
    void ShowNotEnoughCurrency(int currency, int price);
    void BackToMainMenu(bool leaveJoinRoom);
    // The restart transition, or an immediate restart in a table-only scene.
    void Restart();
    std::optional<zavik::GameState> MoveCheckState() const;

    static inline engine::Ref<ZavikGame> _instance;

    GamePhase _gameState = GamePhase::Search;
    int _roomSize = 0;
    int _deckSize = 0;
    bool _perevodnoy = false;
    int _podkidnoy = 0;
    bool _stepbystep = false;
    BotLevel _botLevel = BotLevel::Simple;
    int _coinsBet = 0;
    int _chipsBet = 0;
    std::optional<CommandDTO> _lastCommand;
    std::optional<CommandDTO> _lastUpdateGameCommand;
    int _defender = 0;
    IGameChannel* _interface = nullptr;
    // The offline channel, made over the scene's SinglePlayerServerComponent for each offline match.
    std::unique_ptr<SinglePlayerChannel> _singlePlayerChannel;
    bool _updating = false;
    bool _firstUpdateRating = true;
    bool _skinsInitialized = false;
    DoubleTapAction _doubleTapAction = DoubleTapAction::None;
    bool _showArrow = false;
    double _lastHitTime = -1000;
    double _lastPassingTime = -1000;
    float _passingBlockTime = 1.0f;
    Card* _dragCard = nullptr;
    // Only the first transfer of a match draws lots; the local echo never makes that draw.
    SeededRandom _echoRandom;

    // Raised by every StartInitialization; skin callbacks of an earlier match compare unequal.
    int _matchCounter = 0;
    bool _skinWaitPending = false;
    bool _leaving = false;
    // Between StartInitialization and LeftCallback.
    bool _inMatch = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace zavik
