// The views of a match, as the table controller and its neighbours drive them. Each view is one
// interface named I + the view's name (IPlayerView, IHand, IDeck, ITable, IMuck ...); the real view
// is a scene component that implements it, and the scene reaches it through a ViewRef, so a
// missing or destroyed view is skipped. Tests drive the controller against recording fakes of
// these interfaces.
//
// Card objects travel as `Card*` (the pooled card component of the card views); this header only
// names the type. Positions are world points (engine::Vec3), rectangles canvas rectangles.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/records/VirtualCurrency.h"
#include "engine/core/Math.h"
#include "rules/records/BankHistory.h"
#include "rules/records/CardSuit.h"
#include "rules/records/CardValue.h"
#include "rules/records/Command.h"
#include "rules/records/GameMode.h"
#include "rules/records/GamePhase.h"
#include "rules/records/PlayerData.h"
#include "rules/records/ScoreDetail.h"
#include "rules/records/SeatMap.h"

namespace engine {
class Transform;
class RectTransform;
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace zavik {

class Card;

// A reward to show on a seat at the end of a game.
struct RewardArgs {
    int MoneyChange = 0;
    zavik::VirtualCurrency VirtualCurrency = zavik::VirtualCurrency::coins;
    int RatingChange = 0;
    bool Protected = false;
    bool Promo = false;
    bool Deflation = false;
    std::string Protector;
    float Delay = 0;
    bool Win = false;
    std::vector<ScoreDetail> Detailing;

    bool operator==(const RewardArgs&) const = default;
};

// The main player's role as the table slots see it.
enum class MainPlayerState { None = 0, Attack = 1, Defend = 2 };

// The fan of cards of one seat. Callers: the controller (full snapshot, sort, drag end, game end),
// the deck (deal and refill) and the seat view.
class IHand {
public:
    virtual ~IHand() = default;

    virtual int CardsCount() const = 0;
    virtual bool IsMainHand() const = 0;
    virtual void Init() = 0;
    virtual void DestroyTestCards() = 0;
    virtual void SetCards(const std::vector<CardValue>& cardValues, CardSuit trumpSuit) = 0;
    // The deck hands a dealt or refilled card over; the result is the seconds the hand's own
    // animation of it takes to start the next one.
    virtual float ReceiveDistributedCard(Card* card, int index, float delay, std::function<void()> callback) = 0;
    virtual float ReceiveFilledCard(Card* card, int index, float delay, std::function<void()> callback) = 0;
    virtual void OnDistributionStart() = 0;
    virtual void OnDrawComplete(const CardValue& minTrumpValue) = 0;
    virtual void GrabFilledCards() = 0;
    virtual void Throw(const CardValue& cardValue, int tablePosition, bool isMainPlayersHand, bool isMainDefender,
                       bool hasNotCoverdCards, float delay) = 0;
    virtual void TakeGrabbedCards(const std::vector<Card*>& cards) = 0;
    virtual void OnCardDragEnd(bool tryHit, bool fastHit, engine::Vec3 collisionPosition,
                               const CardValue& cardValue) = 0;
    // Lays the cards out; `cards` empty means the hand's own list, `hoverId` raises that card.
    virtual void RebuildCards(bool animated, float duartion, const std::vector<Card*>& cards,
                              const std::string& hoverId) = 0;
    virtual bool CheckOtherCardsForDrag(const std::string& cardId) const = 0;
    virtual std::vector<CardValue> GetCardValues() const = 0;
    virtual std::vector<Card*> ExtractCards() = 0;
    virtual void Sort() = 0;
    virtual void SetDefaultState() = 0;
};

// One seat of the table: name plate, avatar, balloons, timers, rewards, and the seat's hand.
class IPlayerView {
public:
    virtual ~IPlayerView() = default;

    // The seat's hand (null when the seat has none yet).
    virtual IHand* Hand() const = 0;
    // Where a player's stake starts its flight (the avatar frame's rectangle).
    virtual engine::RectTransform* LeagueFrame() const = 0;
    // Where gifts start and land.
    virtual engine::RectTransform* GiftDestination() const = 0;
    // Where the turn marker stands for this seat, and where the loser's hat is put.
    virtual engine::Transform* HatSocket() const = 0;
    virtual engine::Transform* ZavikHatSocket() const = 0;

    virtual void Init() = 0;
    virtual void Activate() = 0;
    virtual void SetDefaultState() = 0;
    virtual void SetSearchingState() = 0;
    virtual void SetPlayerData(const PlayerData& data) = 0;
    virtual void RunConfirmationState(int timeForConfirmation, int timeLeft, bool join, Command command) = 0;
    virtual void SetReadyState() = 0;
    virtual void SetPrepareState() = 0;
    virtual void SetNormalState() = 0;
    virtual void SetGrabState() = 0;
    virtual void Pass(float delay) = 0;
    virtual void Beaten(float delay) = 0;
    virtual void TakeGrabbedCards(const std::vector<Card*>& cards) = 0;
    virtual void Throw(const CardValue& cardValue, int tablePosition, bool isMainPlayersHand, bool isMainDefender,
                       bool hasNotCoverdCards) = 0;
    virtual void ShowAttack() = 0;
    virtual void ShowDefend() = 0;
    // Times in milliseconds.
    virtual void RunAttack(int timeForTurn, int timeLeft, bool isMainPlayer) = 0;
    virtual void RunDefend(int timeForTurn, int timeLeft, bool isMainPlayer, bool showGlow) = 0;
    virtual void StopTimers() = 0;
    virtual void SetRatingValue(const RewardArgs& args) = 0;
    virtual void SetMoneyValue(const RewardArgs& args) = 0;
    virtual void PlaySetRatingValue(const RewardArgs& args) = 0;
    virtual void PlaySetMoneyValue(const RewardArgs& args) = 0;
    virtual void SetDefaultStateForReward() = 0;
    virtual void ChatMessage(const std::string& name, const std::string& message) = 0;
    virtual void ChatSmile(const std::string& codename) = 0;
    virtual void ChatGift(const std::string& codename, const std::string& image, engine::RectTransform* source,
                          engine::RectTransform* destination) = 0;
};

// The deck on the table. It reaches the hands through ZavikGame's PositionPlayer and calls the
// controller back through IZavikGameMoves (OnDistributionStart, OnDrawComplete, GrabFilledCards).
class IDeck {
public:
    virtual ~IDeck() = default;

    virtual void LocateToConfirmationPosition(int deckSize) = 0;
    virtual void SetCards(int count, const CardValue& trumpValue, const CardValue& savedTrumpValue,
                          CardSuit trumpSuit) = 0;
    virtual void DistributionStart(int deckSize, const std::vector<CardValue>& hands, const CardValue& trumpValue,
                                   const CardValue& savedTrumpValue, const CardValue& minTrumpValue, int roomSize) = 0;
    virtual void FillStart(const std::vector<CardValue>& fillCards, int attacker, int roomSize) = 0;
    virtual void CollectCards(const std::vector<Card*>& muckCards, const std::vector<Card*>& handCards,
                              const std::vector<Card*>& tableCards) = 0;
    virtual void SetDefaultState() = 0;
};

// The row of table slots.
class ITable {
public:
    virtual ~ITable() = default;

    virtual void Init() = 0;
    virtual void SetDefaultState() = 0;
    virtual void SetMainPlayerState(MainPlayerState state, bool perevodnoy) = 0;
    virtual void SetState(const std::vector<CardValue>& cards) = 0;
    virtual void OnDistributionStart() = 0;
    virtual void OnFillStart() = 0;
    virtual void ReceiveCard(Card* card, int tablePosition, bool isMainPlayersCard, float delay) = 0;
    virtual std::vector<Card*> ExtractCards() = 0;
    virtual void OnMainPlayerGrabCards() = 0;
    virtual void SetHighlightPermission(bool allowed) = 0;
    virtual void OnDragCardStart(Card* card) = 0;
    virtual void OnCardDrag(engine::Vec3 position) = 0;
    virtual void OnCardDragEnd(bool tryHit, bool fastHit, engine::Vec3 position, const CardValue& cardValue) = 0;
};

// The discard pile.
class IMuck {
public:
    virtual ~IMuck() = default;

    virtual void MoveCards(const std::vector<Card*>& cards) = 0;
    virtual void UpdateCards(int count) = 0;
    virtual std::vector<Card*> ExtractCards() = 0;
    virtual void SetDefaultState() = 0;
};

// The turn marker.
class IHat {
public:
    virtual ~IHat() = default;

    virtual void PlayMove(engine::Transform* position) = 0;
    virtual void PlayMoveDefault() = 0;
    virtual void LocaleDefault() = 0;
    virtual void Hide() = 0;
    virtual void SetDefaultState() = 0;
};

// The loser's hat.
class IZavikHat {
public:
    virtual ~IZavikHat() = default;

    virtual void Install(engine::Transform* socket) = 0;
    virtual void PlayInstall(engine::Transform* socket, float delay) = 0;
    virtual void SetDefaultState() = 0;
    virtual void KillAnimations() = 0;
};

// The table chat: its open buttons and popup.
class IGameChat {
public:
    virtual ~IGameChat() = default;

    virtual void LocateButtonsToBot() = 0;
    virtual void LocateButtonsToTop() = 0;
    virtual void MoveButtonsToBot() = 0;
    virtual void MoveButtonsToTop() = 0;
    virtual void Hide() = 0;
};

// The panel that invites friends into a free room.
class IInviteFriendsPanel {
public:
    virtual ~IInviteFriendsPanel() = default;

    virtual void UpdatePanel() = 0;
    virtual void Clear() = 0;
    virtual void SetDefaultState() = 0;
};

// Flies a gift picture between two rectangles (the seats' animators and the table's middle one,
// GiftMessageAnimatorMid).
class IGiftMessageAnimator {
public:
    virtual ~IGiftMessageAnimator() = default;

    // A null `source` starts the flight from the animator's own place.
    virtual void LaunchMessage(const std::string& codename, const std::string& image, engine::RectTransform* source,
                               engine::RectTransform* destination) = 0;
};

// The panel of the search phase.
class ISearchPlayersPanel {
public:
    virtual ~ISearchPlayersPanel() = default;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetDefaultState() = 0;
    virtual void UpdatePanel(GameMode gameMode, int timeForSearch, int timeLeft, const BankHistory& bankHistory,
                             const SeatMap<PlayerData>& players, const std::string& newPlayerId,
                             engine::RectTransform* SourcePos, float coinsDelay) = 0;
    // Returns the start time of the main player's stake flight (0 when none flies).
    virtual float UpdatePanelNewGame(GameMode gameMode, int timeForSearch, int timeLeft, const BankHistory& bankHistory,
                                     const SeatMap<PlayerData>& players) = 0;
    // The rectangle of the total stake's text, where the pot's coins start at game start.
    virtual engine::RectTransform* TotalTextRect() const { return nullptr; }
};

// The main player's panel: rating and balances.
class IMainPlayerPanel {
public:
    virtual ~IMainPlayerPanel() = default;

    virtual void SetDefaultState() = 0;
    virtual void UpdateGameMode(GameMode gameMode) = 0;
    virtual void UpdateRating() = 0;
    virtual void UpdateRating(GameMode gameMode, GamePhase gamePhase, int coinsBet, int chipsBet, float delay,
                              bool useLast, bool tryShowPromoPopup) = 0;
    // A negative `newCoins` shows the last known balances.
    virtual void LightUpCurrency(zavik::VirtualCurrency currency, float delay, int newCoins, int newChips) = 0;
};

class IReconnectPanel {
public:
    virtual ~IReconnectPanel() = default;

    virtual bool IsOpen() const = 0;
    virtual void Show() = 0;
    virtual void ShowLostControl() = 0;
    virtual void BackToTheGame() = 0;
    virtual void JoinError() = 0;
    virtual void HideImmediately() = 0;
};

class ILostControlPanel {
public:
    virtual ~ILostControlPanel() = default;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void HideImmediately() = 0;
};

class IStatusBar {
public:
    virtual ~IStatusBar() = default;

    virtual void SpawnGoHit(const std::string& otherName) = 0;
    virtual void SpawnGoCover() = 0;
    virtual void SpawnTrump(CardSuit trumpSuit) = 0;
};

// The hint arrow; its action tells which control it points at (confirm, grab, pass or fill).
class IArrowAnim {
public:
    virtual ~IArrowAnim() = default;

    virtual Command CurrentAction() const = 0;
    virtual void SetAction(Command action) = 0;
    virtual void SetDelay() = 0;
    virtual void SetDelayIfOpen() = 0;
    virtual void Hide() = 0;
};

// The in-game menu.
class IGameMenuAnimations {
public:
    virtual ~IGameMenuAnimations() = default;

    virtual bool IsOpen() const = 0;
    virtual void HideImmediately() = 0;
};

class IPromoUpdatePopup {
public:
    virtual ~IPromoUpdatePopup() = default;

    virtual void HideImmediately() = 0;
};

// The offline result popup.
class ISingleDonePopup {
public:
    virtual ~ISingleDonePopup() = default;

    virtual void Show(int place, int zavikPlace, float delay) = 0;
    virtual void HideImmediately() = 0;
};

// The stack of in-app toasts.
class INotificationsPanel {
public:
    virtual ~INotificationsPanel() = default;

    virtual void AddNotEnoughCurrencyItem() = 0;
};

// The full-screen viewer of a player's photo.
class IPhotoViewer {
public:
    virtual ~IPhotoViewer() = default;

    virtual void Hide() = 0;
    // Grows the picture a seat shows (`picture`, possibly null) from `startRect` and fetches the
    // player's full photo at `avatar`.
    virtual void Show(std::shared_ptr<engine::Sprite> picture, engine::RectTransform* startRect,
                      const std::string& userId, const std::string& avatar, const std::string& userName) = 0;
};

}  // namespace zavik
