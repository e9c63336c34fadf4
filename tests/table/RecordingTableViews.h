// Recording fakes of every view the table controller drives: each is a component that writes one
// line per call into a shared log, "<view>.<operation>(<arguments>)", and otherwise answers from
// a few settable fields. RecordingTableViews builds one of each under an object and wires them
// into a ZavikGame, with seat views for every room size (views named "S<size>v<index>").
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "rules/records/CardValue.h"
#include "table/TableViews.h"
#include "table/ZavikGame.h"

namespace zavik::test {

// Turns what the table controller does to its views into plain text that a test can count and
// compare. A fake's method passes its operation name and arguments to Record, which has Call build
// one line and appends it to the CallLog. RecordingTableViews gives the same CallLog to every view
// it makes, so lines from different views stand in the order the calls happened. Its constructor
// also puts the views into the ZavikGame, so build it before driving the game. Tests steer the
// answers by setting fields such as Cards, Open or Action.
struct CallLog {
    std::vector<std::string> calls;

    void Add(std::string call) { calls.push_back(std::move(call)); }
    void Clear() { calls.clear(); }
    // Calls that start with `prefix`.
    std::vector<std::string> Matching(const std::string& prefix) const {
        std::vector<std::string> out;
        // Asking rfind to start at position 0 lets it match only at the beginning of the string,
        // so this is a prefix test and not a search. Matches keep their log order, and an empty
        // prefix returns every call.
        for (const std::string& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    // A prefix also counts longer names: "ReconnectPanel.Show" counts both "ReconnectPanel.Show()"
    // and "ReconnectPanel.ShowLostControl()". End the prefix with "(" to count one operation only.
    // Since the match is anchored at the start, "Hat." does not pick up lines of "ZavikHat".
    int Count(const std::string& prefix) const { return static_cast<int>(Matching(prefix).size()); }
    bool Has(const std::string& prefix) const { return Count(prefix) > 0; }
};

namespace detail {
// The quotes make an empty string visible as "" in the line. Quotes inside the text are not
// escaped.
inline void Put(std::ostringstream& out, const std::string& v) {
    out << '"' << v << '"';
}
// Needed beside the string overload: without it a text literal would choose the pointer template
// below and be logged as "ptr". The pointer must not be null.
inline void Put(std::ostringstream& out, const char* v) {
    out << '"' << v << '"';
}
// Written as words so that a flag can be told from a number in a line with several arguments.
inline void Put(std::ostringstream& out, bool v) {
    out << (v ? "true" : "false");
}
inline void Put(std::ostringstream& out, int v) {
    out << v;
}
// Uses the default stream format, so 0.1f is logged as 0.1 and 2.0f as plain 2, without a decimal
// point.
inline void Put(std::ostringstream& out, float v) {
    out << v;
}
// Only the id is written, so other fields of the value cannot be checked through the log.
inline void Put(std::ostringstream& out, const CardValue& v) {
    out << "card " << v.Id.view();
}
// A list is reduced to its length: six values give "6 cards" whatever they are. To check the
// contents of a hand, read RecordingHand::Values.
inline void Put(std::ostringstream& out, const std::vector<CardValue>& v) {
    out << v.size() << " cards";
}
// Worded differently from the overload above so that a line shows whether values or card objects
// were passed. Null entries are counted too.
inline void Put(std::ostringstream& out, const std::vector<Card*>& v) {
    out << v.size() << " objects";
}
// Enums are logged by their number, so expected texts change when enumerators are renumbered.
// Build the expected line with Call, or cast the enumerator to int, instead of typing the digit.
template <class E>
requires std::is_enum_v<E>
void Put(std::ostringstream& out, E v) {
    out << static_cast<int>(v);
}
// Only null or not null is logged, because addresses differ from run to run and could not be
// compared with a fixed text.
template <class P>
void Put(std::ostringstream& out, P* p) {
    out << (p ? "ptr" : "null");
}
}  // namespace detail

// Builds the line that Record stores, and a test can use it to build the expected one:
// Call("S3v1.RunAttack", 30, 12, false) gives S3v1.RunAttack(30, 12, false). Because detail::Put
// is called with its namespace, lookup finds only overloads declared above this point, so a Put
// for a new argument type has to go up there.
template <class... A>
std::string Call(const std::string& name, const A&... args) {
    std::ostringstream out;
    out << name << '(';
    // The fold below runs from left to right and clears this flag after the first separator, so
    // commas stand only between arguments. With no arguments the fold does nothing and the result
    // is "name()".
    bool first = true;
    ((out << (first ? "" : ", "), first = false, detail::Put(out, args)), ...);
    out << ')';
    return out.str();
}

// Base of the fakes. It is a component, so Make can attach a view to a game object, while the
// table interface comes in through the second base of each subclass.
class RecordingView : public engine::Behaviour {
public:
    // Null until Make assigns it. Shared ownership keeps the log alive for a view that outlives
    // the RecordingTableViews it came from.
    std::shared_ptr<CallLog> Log;
    // Read at each call, so a new name affects later lines only.
    std::string ViewName;

protected:
    // Without a log the call is dropped, which lets a view be called before Make has finished
    // setting it up.
    template <class... A>
    void Record(const std::string& operation, const A&... args) {
        if (Log) Log->Add(Call(ViewName + "." + operation, args...));
    }
};

// Hand whose answers come from its three fields. The queries CardsCount, IsMainHand, GetCardValues
// and CheckOtherCardsForDrag leave no line in the log.
class RecordingHand final : public RecordingView, public IHand {
public:
    // Independent of Values: a test may set the count alone, and GetCardValues then still returns
    // the old list.
    int Cards = 0;
    bool Main = false;
    std::vector<CardValue> Values;

    int CardsCount() const override { return Cards; }
    bool IsMainHand() const override { return Main; }
    void Init() override { Record("Init"); }
    void DestroyTestCards() override { Record("DestroyTestCards"); }
    // The one method here that changes Cards and Values, and it keeps them in step. Throw,
    // GrabFilledCards and the receiving methods only log, so a test has to change Cards itself
    // when the controller should see a hand of another size.
    void SetCards(const std::vector<CardValue>& cardValues, CardSuit trumpSuit) override {
        Cards = static_cast<int>(cardValues.size());
        Values = cardValues;
        Record("SetCards", cardValues, trumpSuit);
    }
    // The callback is neither called nor stored, so whatever the caller leaves to it does not
    // happen. The result is a fixed 0.1, whatever the delay.
    float ReceiveDistributedCard(Card* card, int index, float delay, std::function<void()>) override {
        Record("ReceiveDistributedCard", card, index, delay);
        return 0.1f;
    }
    // Ignores its callback in the same way. The result of 0.2 differs from that of
    // ReceiveDistributedCard, so a test can tell from a computed time which of the two was used.
    float ReceiveFilledCard(Card* card, int index, float delay, std::function<void()>) override {
        Record("ReceiveFilledCard", card, index, delay);
        return 0.2f;
    }
    void OnDistributionStart() override { Record("OnDistributionStart"); }
    void OnDrawComplete(const CardValue& minTrumpValue) override { Record("OnDrawComplete", minTrumpValue); }
    void GrabFilledCards() override { Record("GrabFilledCards"); }
    void Throw(const CardValue& cardValue, int tablePosition, bool isMainPlayersHand, bool isMainDefender,
               bool hasNotCoverdCards, float delay) override {
        Record("Throw", cardValue, tablePosition, isMainPlayersHand, isMainDefender, hasNotCoverdCards, delay);
    }
    void TakeGrabbedCards(const std::vector<Card*>& cards) override { Record("TakeGrabbedCards", cards); }
    // The position is left out of the line, so expect three arguments and not four.
    void OnCardDragEnd(bool tryHit, bool fastHit, engine::Vec3, const CardValue& cardValue) override {
        Record("OnCardDragEnd", tryHit, fastHit, cardValue);
    }
    void RebuildCards(bool animated, float duartion, const std::vector<Card*>& cards,
                      const std::string& hoverId) override {
        Record("RebuildCards", animated, duartion, cards, hoverId);
    }
    // Every drag is allowed, whatever card is asked about.
    bool CheckOtherCardsForDrag(const std::string&) const override { return true; }
    std::vector<CardValue> GetCardValues() const override { return Values; }
    // Hands back no cards and leaves Cards and Values as they are, so CardsCount gives the same
    // answer before and after.
    std::vector<Card*> ExtractCards() override {
        Record("ExtractCards");
        return {};
    }
    void Sort() override { Record("Sort"); }
    void SetDefaultState() override { Record("SetDefaultState"); }
};

// Seat view that logs under its own name, while its hand is a separate view logging under
// "<seat>.Hand". A prefix such as "S2v0." therefore matches the lines of both.
class RecordingPlayerView final : public RecordingView, public IPlayerView {
public:
    // Set by the RecordingTableViews constructor. It keeps the concrete type so that tests can
    // reach Cards, Main and Values, which IHand does not offer.
    engine::Ref<RecordingHand> HandView;

    IHand* Hand() const override { return HandView.Get(); }
    // This and GiftDestination have no rectangle to offer, so code that asks for one gets null.
    engine::RectTransform* LeagueFrame() const override { return nullptr; }
    engine::RectTransform* GiftDestination() const override { return nullptr; }
    // Both sockets are the view's own transform. A hat call given one of them is logged with
    // "ptr", which shows neither the seat nor which socket it was.
    engine::Transform* HatSocket() const override { return transform(); }
    engine::Transform* ZavikHatSocket() const override { return transform(); }
    void Init() override { Record("Init"); }
    void Activate() override { Record("Activate"); }
    void SetDefaultState() override { Record("SetDefaultState"); }
    void SetSearchingState() override { Record("SetSearchingState"); }
    // Logs two fields of the data: position 3 and name "guest" on view S4v2 give
    // S4v2.SetPlayerData(3, "guest"). Changes in other fields do not show.
    void SetPlayerData(const PlayerData& data) override { Record("SetPlayerData", data.Position, data.UserName); }
    void RunConfirmationState(int timeForConfirmation, int timeLeft, bool join, Command command) override {
        Record("RunConfirmationState", timeForConfirmation, timeLeft, join, command);
    }
    void SetReadyState() override { Record("SetReadyState"); }
    void SetPrepareState() override { Record("SetPrepareState"); }
    void SetNormalState() override { Record("SetNormalState"); }
    void SetGrabState() override { Record("SetGrabState"); }
    void Pass(float delay) override { Record("Pass", delay); }
    void Beaten(float delay) override { Record("Beaten", delay); }
    void TakeGrabbedCards(const std::vector<Card*>& cards) override { Record("TakeGrabbedCards", cards); }
    // Logs on the seat and does not pass the call on to HandView, so no "Hand.Throw" line follows
    // from it. TakeGrabbedCards behaves the same way.
    void Throw(const CardValue& cardValue, int tablePosition, bool isMainPlayersHand, bool isMainDefender,
               bool hasNotCoverdCards) override {
        Record("Throw", cardValue, tablePosition, isMainPlayersHand, isMainDefender, hasNotCoverdCards);
    }
    void ShowAttack() override { Record("ShowAttack"); }
    void ShowDefend() override { Record("ShowDefend"); }
    void RunAttack(int timeForTurn, int timeLeft, bool isMainPlayer) override {
        Record("RunAttack", timeForTurn, timeLeft, isMainPlayer);
    }
    void RunDefend(int timeForTurn, int timeLeft, bool isMainPlayer, bool showGlow) override {
        Record("RunDefend", timeForTurn, timeLeft, isMainPlayer, showGlow);
    }
    void StopTimers() override { Record("StopTimers"); }
    // The rating methods log only RatingChange and the money methods only MoneyChange, although
    // they take the same RewardArgs.
    void SetRatingValue(const RewardArgs& args) override { Record("SetRatingValue", args.RatingChange); }
    void SetMoneyValue(const RewardArgs& args) override { Record("SetMoneyValue", args.MoneyChange); }
    void PlaySetRatingValue(const RewardArgs& args) override { Record("PlaySetRatingValue", args.RatingChange); }
    void PlaySetMoneyValue(const RewardArgs& args) override { Record("PlaySetMoneyValue", args.MoneyChange); }
    void SetDefaultStateForReward() override { Record("SetDefaultStateForReward"); }
    void ChatMessage(const std::string& name, const std::string& message) override {
        Record("ChatMessage", name, message);
    }
    void ChatSmile(const std::string& codename) override { Record("ChatSmile", codename); }
    // The two rectangles are left out of the line, so a test cannot see between which places the
    // gift would fly.
    void ChatGift(const std::string& codename, const std::string& image, engine::RectTransform*,
                  engine::RectTransform*) override {
        Record("ChatGift", codename, image);
    }
};

// Logs requests without dealing anything: DistributionStart and FillStart do not call a hand, so
// no ReceiveDistributedCard or ReceiveFilledCard line results from them here.
class RecordingDeck final : public RecordingView, public IDeck {
public:
    void LocateToConfirmationPosition(int deckSize) override { Record("LocateToConfirmationPosition", deckSize); }
    void SetCards(int count, const CardValue& trumpValue, const CardValue& savedTrumpValue,
                  CardSuit trumpSuit) override {
        Record("SetCards", count, trumpValue, savedTrumpValue, trumpSuit);
    }
    void DistributionStart(int deckSize, const std::vector<CardValue>& hands, const CardValue& trumpValue,
                           const CardValue& savedTrumpValue, const CardValue& minTrumpValue, int roomSize) override {
        Record("DistributionStart", deckSize, hands, trumpValue, savedTrumpValue, minTrumpValue, roomSize);
    }
    void FillStart(const std::vector<CardValue>& fillCards, int attacker, int roomSize) override {
        Record("FillStart", fillCards, attacker, roomSize);
    }
    void CollectCards(const std::vector<Card*>& muckCards, const std::vector<Card*>& handCards,
                      const std::vector<Card*>& tableCards) override {
        Record("CollectCards", muckCards, handCards, tableCards);
    }
    void SetDefaultState() override { Record("SetDefaultState"); }
};

// Keeps no cards. What SetState or ReceiveCard is given shows up in the log and nowhere else.
class RecordingTableSlots final : public RecordingView, public ITable {
public:
    void Init() override { Record("Init"); }
    void SetDefaultState() override { Record("SetDefaultState"); }
    void SetMainPlayerState(MainPlayerState state, bool perevodnoy) override {
        Record("SetMainPlayerState", state, perevodnoy);
    }
    void SetState(const std::vector<CardValue>& cards) override { Record("SetState", cards); }
    void OnDistributionStart() override { Record("OnDistributionStart"); }
    void OnFillStart() override { Record("OnFillStart"); }
    void ReceiveCard(Card* card, int tablePosition, bool isMainPlayersCard, float delay) override {
        Record("ReceiveCard", card, tablePosition, isMainPlayersCard, delay);
    }
    // Comes back empty whatever was received before, so a caller passing the result on to another
    // view is logged there with "0 objects".
    std::vector<Card*> ExtractCards() override {
        Record("ExtractCards");
        return {};
    }
    void OnMainPlayerGrabCards() override { Record("OnMainPlayerGrabCards"); }
    void SetHighlightPermission(bool allowed) override { Record("SetHighlightPermission", allowed); }
    void OnDragCardStart(Card* card) override { Record("OnDragCardStart", card); }
    // The position is dropped, so each step of a drag adds the same line. Count gives the number
    // of steps.
    void OnCardDrag(engine::Vec3) override { Record("OnCardDrag"); }
    void OnCardDragEnd(bool tryHit, bool fastHit, engine::Vec3, const CardValue& cardValue) override {
        Record("OnCardDragEnd", tryHit, fastHit, cardValue);
    }
};

class RecordingMuck final : public RecordingView, public IMuck {
public:
    void MoveCards(const std::vector<Card*>& cards) override { Record("MoveCards", cards); }
    void UpdateCards(int count) override { Record("UpdateCards", count); }
    // Returns no cards, even after MoveCards or UpdateCards.
    std::vector<Card*> ExtractCards() override {
        Record("ExtractCards");
        return {};
    }
    void SetDefaultState() override { Record("SetDefaultState"); }
};

class RecordingHat final : public RecordingView, public IHat {
public:
    // The target is logged as "ptr" or "null" only.
    void PlayMove(engine::Transform* position) override { Record("PlayMove", position); }
    void PlayMoveDefault() override { Record("PlayMoveDefault"); }
    void LocaleDefault() override { Record("LocaleDefault"); }
    void Hide() override { Record("Hide"); }
    void SetDefaultState() override { Record("SetDefaultState"); }
};

class RecordingZavikHat final : public RecordingView, public IZavikHat {
public:
    void Install(engine::Transform* socket) override { Record("Install", socket); }
    void PlayInstall(engine::Transform* socket, float delay) override { Record("PlayInstall", socket, delay); }
    void SetDefaultState() override { Record("SetDefaultState"); }
    void KillAnimations() override { Record("KillAnimations"); }
};

class RecordingGameChat final : public RecordingView, public IGameChat {
public:
    void LocateButtonsToBot() override { Record("LocateButtonsToBot"); }
    void LocateButtonsToTop() override { Record("LocateButtonsToTop"); }
    void MoveButtonsToBot() override { Record("MoveButtonsToBot"); }
    void MoveButtonsToTop() override { Record("MoveButtonsToTop"); }
    void Hide() override { Record("Hide"); }
};

class RecordingInviteFriendsPanel final : public RecordingView, public IInviteFriendsPanel {
public:
    void UpdatePanel() override { Record("UpdatePanel"); }
    void Clear() override { Record("Clear"); }
    void SetDefaultState() override { Record("SetDefaultState"); }
};

class RecordingGiftAnimator final : public RecordingView, public IGiftMessageAnimator {
public:
    void LaunchMessage(const std::string& codename, const std::string& image, engine::RectTransform*,
                       engine::RectTransform*) override {
        Record("LaunchMessage", codename, image);
    }
};

class RecordingSearchPanel final : public RecordingView, public ISearchPlayersPanel {
public:
    void Show() override { Record("Show"); }
    void Hide() override { Record("Hide"); }
    void SetDefaultState() override { Record("SetDefaultState"); }
    // The bank history and the player map are reduced to their sizes, as Put has no overload for
    // either. An empty newPlayerId appears as "".
    void UpdatePanel(GameMode gameMode, int timeForSearch, int timeLeft, const BankHistory& bankHistory,
                     const SeatMap<PlayerData>& players, const std::string& newPlayerId,
                     engine::RectTransform* SourcePos, float coinsDelay) override {
        Record("UpdatePanel", gameMode, timeForSearch, timeLeft, static_cast<int>(bankHistory.Items.size()),
               static_cast<int>(players.size()), newPlayerId, SourcePos, coinsDelay);
    }
    // Logs the first three arguments only, and returns 0 so that the panel adds no time to what
    // the caller computes from the result.
    float UpdatePanelNewGame(GameMode gameMode, int timeForSearch, int timeLeft, const BankHistory&,
                             const SeatMap<PlayerData>&) override {
        Record("UpdatePanelNewGame", gameMode, timeForSearch, timeLeft);
        return 0;
    }
};

class RecordingMainPlayerPanel final : public RecordingView, public IMainPlayerPanel {
public:
    void SetDefaultState() override { Record("SetDefaultState"); }
    void UpdateGameMode(GameMode gameMode) override { Record("UpdateGameMode", gameMode); }
    // Both overloads log under the same operation name. The prefix "MainPlayerPanel.UpdateRating"
    // counts the two together, while "MainPlayerPanel.UpdateRating()" counts this one alone.
    void UpdateRating() override { Record("UpdateRating"); }
    void UpdateRating(GameMode gameMode, GamePhase gamePhase, int coinsBet, int chipsBet, float delay, bool useLast,
                      bool tryShowPromoPopup) override {
        Record("UpdateRating", gameMode, gamePhase, coinsBet, chipsBet, delay, useLast, tryShowPromoPopup);
    }
    void LightUpCurrency(VirtualCurrency currency, float delay, int newCoins, int newChips) override {
        Record("LightUpCurrency", currency, delay, newCoins, newChips);
    }
};

class RecordingReconnectPanel final : public RecordingView, public IReconnectPanel {
public:
    // Show sets this to true and no method of the class sets it back, as the others only log. A
    // test that needs the panel closed again has to write false here.
    bool Open = false;

    bool IsOpen() const override { return Open; }
    void Show() override {
        Open = true;
        Record("Show");
    }
    void ShowLostControl() override { Record("ShowLostControl"); }
    void BackToTheGame() override { Record("BackToTheGame"); }
    void JoinError() override { Record("JoinError"); }
    void HideImmediately() override { Record("HideImmediately"); }
};

class RecordingLostControlPanel final : public RecordingView, public ILostControlPanel {
public:
    void Show() override { Record("Show"); }
    void Hide() override { Record("Hide"); }
    void HideImmediately() override { Record("HideImmediately"); }
};

class RecordingStatusBar final : public RecordingView, public IStatusBar {
public:
    void SpawnGoHit(const std::string& otherName) override { Record("SpawnGoHit", otherName); }
    void SpawnGoCover() override { Record("SpawnGoCover"); }
    void SpawnTrump(CardSuit trumpSuit) override { Record("SpawnTrump", trumpSuit); }
};

class RecordingArrow final : public RecordingView, public IArrowAnim {
public:
    // What CurrentAction reports. SetAction replaces it, while Hide and the delay methods leave it
    // alone, so the last action can still be read after Hide. A test may also set it directly to
    // start from a given action.
    Command Action = Command::unknown;

    Command CurrentAction() const override { return Action; }
    void SetAction(Command action) override {
        Action = action;
        Record("SetAction", action);
    }
    void SetDelay() override { Record("SetDelay"); }
    void SetDelayIfOpen() override { Record("SetDelayIfOpen"); }
    void Hide() override { Record("Hide"); }
};

class RecordingGameMenu final : public RecordingView, public IGameMenuAnimations {
public:
    // Fixed answer: unlike RecordingReconnectPanel, this view has no field to make it report an
    // open state.
    bool IsOpen() const override { return false; }
    void HideImmediately() override { Record("HideImmediately"); }
};

class RecordingPromoPopup final : public RecordingView, public IPromoUpdatePopup {
public:
    void HideImmediately() override { Record("HideImmediately"); }
};

class RecordingSingleDonePopup final : public RecordingView, public ISingleDonePopup {
public:
    void Show(int place, int zavikPlace, float delay) override { Record("Show", place, zavikPlace, delay); }
    void HideImmediately() override { Record("HideImmediately"); }
};

class RecordingNotificationsPanel final : public RecordingView, public INotificationsPanel {
public:
    void AddNotEnoughCurrencyItem() override { Record("AddNotEnoughCurrencyItem"); }
};

class RecordingPhotoViewer final : public RecordingView, public IPhotoViewer {
public:
    void Hide() override { Record("Hide"); }
    // A shared pointer has no Put overload, so the raw pointer is passed and the line shows only
    // whether there was a picture.
    void Show(std::shared_ptr<engine::Sprite> picture, engine::RectTransform* startRect, const std::string& userId,
              const std::string& avatar, const std::string& userName) override {
        Record("Show", picture.get(), startRect, userId, avatar, userName);
    }
};

// One recording view of every kind, wired into `game`.
struct RecordingTableViews {
    // Created by the member initializer, before the constructor body runs, so it exists when Make
    // hands it to the first view. Call Log->Clear() after a setup phase to look only at what
    // follows.
    std::shared_ptr<CallLog> Log = std::make_shared<CallLog>();
    // Parent of the objects created by Make, so the constructor has to create it before the first
    // view.
    engine::GameObject* Root = nullptr;
    // These pointers keep the concrete types, for access to the settable fields. Some names are
    // shorter than the ones used in the log: MainPanel logs as "MainPlayerPanel", GiftMid as
    // "GiftMessageAnimatorMid", SingleDone as "SingleDonePopup".
    RecordingDeck* Deck = nullptr;
    RecordingTableSlots* Table = nullptr;
    RecordingMuck* Muck = nullptr;
    RecordingHat* Hat = nullptr;
    RecordingZavikHat* ZavikHat = nullptr;
    RecordingGameChat* GameChat = nullptr;
    RecordingInviteFriendsPanel* InviteFriendsPanel = nullptr;
    RecordingGiftAnimator* GiftMid = nullptr;
    RecordingSearchPanel* SearchPanel = nullptr;
    RecordingMainPlayerPanel* MainPanel = nullptr;
    RecordingReconnectPanel* ReconnectPanel = nullptr;
    RecordingLostControlPanel* LostControlPanel = nullptr;
    RecordingStatusBar* StatusBar = nullptr;
    RecordingArrow* Arrow = nullptr;
    RecordingGameMenu* GameMenu = nullptr;
    RecordingPromoPopup* Promo = nullptr;
    RecordingSingleDonePopup* SingleDone = nullptr;
    RecordingNotificationsPanel* Notifications = nullptr;
    RecordingPhotoViewer* PhotoViewer = nullptr;
    // [room size - 2][view index]
    std::vector<std::vector<RecordingPlayerView*>> Seats;

    // T has to derive from RecordingView, since Log and ViewName are filled in here. The name
    // serves as both object name and log prefix. Both fields are set after AddComponent returns,
    // so anything recorded during it is lost.
    template <class T>
    T* Make(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Create(name, Root->transform());
        T* view = object->AddComponent<T>();
        view->Log = Log;
        view->ViewName = name;
        return view;
    }

    explicit RecordingTableViews(ZavikGame& game) {
        Root = engine::GameObject::Create("RecordingViews");
        // Each chained assignment stores one view twice: here with its recording type and in the
        // game through the type of the game's own field.
        game.Deck = Deck = Make<RecordingDeck>("Deck");
        game.Table = Table = Make<RecordingTableSlots>("Table");
        game.Muck = Muck = Make<RecordingMuck>("Muck");
        game.Hat = Hat = Make<RecordingHat>("Hat");
        game.ZavikHat = ZavikHat = Make<RecordingZavikHat>("ZavikHat");
        game.GameChat = GameChat = Make<RecordingGameChat>("GameChat");
        game.InviteFriendsPanel = InviteFriendsPanel = Make<RecordingInviteFriendsPanel>("InviteFriendsPanel");
        game.GiftMessageAnimatorMid = GiftMid = Make<RecordingGiftAnimator>("GiftMessageAnimatorMid");
        game.SearchPlayersPanel = SearchPanel = Make<RecordingSearchPanel>("SearchPlayersPanel");
        game.MainPlayerPanel = MainPanel = Make<RecordingMainPlayerPanel>("MainPlayerPanel");
        game.ReconnectPanel = ReconnectPanel = Make<RecordingReconnectPanel>("ReconnectPanel");
        game.LostControlPanel = LostControlPanel = Make<RecordingLostControlPanel>("LostControlPanel");
        game.StatusBar = StatusBar = Make<RecordingStatusBar>("StatusBar");
        game.Arrow = Arrow = Make<RecordingArrow>("Arrow");
        game.GameMenu = GameMenu = Make<RecordingGameMenu>("GameMenu");
        game.PromoUpdatePopup = Promo = Make<RecordingPromoPopup>("PromoUpdatePopup");
        game.SingleDonePopup = SingleDone = Make<RecordingSingleDonePopup>("SingleDonePopup");
        game.NotificationsPanel = Notifications = Make<RecordingNotificationsPanel>("NotificationsPanel");
        game.PhotoViewer = PhotoViewer = Make<RecordingPhotoViewer>("PhotoViewer");
        // Builds 2 + 3 + 4 + 5 + 6 = 20 seat views, each with a hand. A room size maps to index
        // size - 2, so PlayerSets must have at least five entries.
        for (int size = 2; size <= 6; ++size) {
            Seats.emplace_back();
            PlayerSet& set = game.PlayerSets[static_cast<std::size_t>(size - 2)];
            set.Name = std::to_string(size);
            // Drops seats the game may already hold, so that position i in the set is recording
            // view i.
            set.Set.clear();
            for (int i = 0; i < size; ++i) {
                const std::string name = "S" + std::to_string(size) + "v" + std::to_string(i);
                auto* seat = Make<RecordingPlayerView>(name);
                seat->HandView = Make<RecordingHand>(name + ".Hand");
                seat->HandView->ViewName = name + ".Hand";
                // View 0 is the main hand in every room size. This agrees with the formula given
                // for SeatView, where i = 0 yields the seat number equal to position.
                seat->HandView->Main = i == 0;
                set.Set.emplace_back(seat);
                // Pushed in the same order as into set.Set, so SeatView and the game agree on the
                // index.
                Seats.back().push_back(seat);
            }
        }
    }

    // The view that shows `seat` in a room of `size`, given the call log's Activate order is not
    // needed: view i shows seat ((i + position - 1) mod size) + 1.
    RecordingPlayerView* SeatView(int size, int index) const {
        // Neither index is checked: size must be 2 to 6 and index 0 to size - 1. SeatView(4, 1)
        // reads Seats[2][1], the view S4v1. With position 3 it shows seat ((1 + 3 - 1) mod 4) + 1
        // = 4, and view 2 wraps round to seat 1.
        return Seats[static_cast<std::size_t>(size - 2)][static_cast<std::size_t>(index)];
    }
};

}  // namespace zavik::test
