/*
 * Shows a seat's state with one word and one ring timer. Confirmation, attack and defence all
 * start the ring through RunTimer, and state words go through ShowWord, while card and reward
 * calls are passed on to the hand and the badge. Parts are looked up through their references on
 * each call and an absent one is skipped, so a partly wired plate still works.
 */
#include "table/SeatPlate.h"

#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/text/StringExtended.h"
#include "table/FilledTimer.h"
#include "table/GamePlayDlcController.h"

namespace zavik {

// Searched for on each call, so the result is null when the hand object is gone or carries no
// IHand; callers check for that.
IHand* SeatPlate::Hand() const {
    engine::GameObject* hand = HandObject.Get();
    return hand ? hand->GetComponent<IHand>() : nullptr;
}

// `term` is a localization key, not the text itself. An empty term clears the label without a
// lookup.
void SeatPlate::ShowWord(const std::string& term) {
    if (engine::Text* word = WordLabel.Get())
        word->SetText(term.empty()
                          ? std::string()
                          : StringExtended::FixRTLFormat(engine::Localization::Instance().GetTranslation(term)));
}

// Times come in milliseconds. A `timeLeft` of 0 or less means no remaining time is known: a
// running ring is left alone, an idle one starts full. So (30000, 0) on an idle ring runs 30 of 30
// seconds, while (30000, 12000) restarts it at 12 of 30 even if it was running.
void SeatPlate::RunTimer(int timeForTurn, int timeLeft) {
    FilledTimer* timer = Timer.Get();
    if (!timer) return;
    if (timeLeft <= 0 && timer->IsRunned()) return;
    const int left = timeLeft <= 0 ? timeForTurn : timeLeft;
    timer->Run(TimeSpan(timeForTurn / 1000.0), TimeSpan(left / 1000.0));
}

void SeatPlate::Init() {
    if (engine::GameObject* plate = Plate.Get()) plate->SetActive(false);
    if (engine::GameObject* hand = HandObject.Get()) hand->SetActive(false);
    if (IHand* hand = Hand()) hand->Init();
    if (FilledTimer* timer = Timer.Get()) timer->Init();
    StopTimers();
    ShowWord("");
    if (engine::Image* avatar = Avatar.Get()) avatar->SetSprite(engine::GeneratedArt::Avatar("", 128));
}

// Undoes just the two switches made by Init. SetDefaultState does not hide the plate again.
void SeatPlate::Activate() {
    if (engine::GameObject* plate = Plate.Get()) plate->SetActive(true);
    if (engine::GameObject* hand = HandObject.Get()) hand->SetActive(true);
}

// The reference is set from a component, hence the cast across from the interface. A view that is
// no component becomes null, and reward calls then do nothing.
void SeatPlate::SetRewardView(IRewardView* view) {
    _rewardView.Set(dynamic_cast<engine::Component*>(view));
}

void SeatPlate::SetRatingValue(const RewardArgs& args) {
    if (IRewardView* reward = _rewardView.Get()) reward->SetRatingValue(args, false);
}

void SeatPlate::SetMoneyValue(const RewardArgs& args) {
    if (IRewardView* reward = _rewardView.Get()) reward->SetMoneyValue(args, false);
}

void SeatPlate::PlaySetRatingValue(const RewardArgs& args) {
    if (IRewardView* reward = _rewardView.Get()) reward->PlaySetRatingValue(args);
}

void SeatPlate::PlaySetMoneyValue(const RewardArgs& args) {
    if (IRewardView* reward = _rewardView.Get()) reward->PlaySetMoneyValue(args);
}

void SeatPlate::SetDefaultStateForReward() {
    if (IRewardView* reward = _rewardView.Get()) reward->SetDefaultState();
}

// Clears what belongs to a game but leaves the avatar, the frame and the plate's visibility as
// they were.
void SeatPlate::SetDefaultState() {
    SetDefaultStateForReward();
    if (IHand* hand = Hand()) hand->SetDefaultState();
    StopTimers();
    if (engine::Text* name = NameLabel.Get()) name->SetText("");
    ShowWord("");
}

void SeatPlate::SetSearchingState() {
    StopTimers();
    if (engine::Text* name = NameLabel.Get()) name->SetText("");
    ShowWord("GamePlay/Seat/Searching");
}

// The label gets the name arranged for right-to-left scripts, but the avatar is generated from the
// name as received. Without the controller the frame keeps its present look.
void SeatPlate::SetPlayerData(const PlayerData& data) {
    if (engine::Text* name = NameLabel.Get()) name->SetText(StringExtended::FixRTLFormat(data.UserName));
    if (engine::Image* avatar = Avatar.Get()) avatar->SetSprite(engine::GeneratedArt::Avatar(data.UserName, 128));
    if (GamePlayDlcController* dlc = GamePlayDlcController::Instance())
        dlc->SetAvatarFrame(data.AvatarFrameId, static_cast<int>(data.League), Frame.Get(), _leagueFrame.Get(), nullptr,
                            nullptr);
}

void SeatPlate::RunConfirmationState(int timeForConfirmation, int timeLeft, bool, Command) {
    RunTimer(timeForConfirmation, timeLeft);
}

// Shows the ring without starting a countdown, unlike the prepare, grab, pass and beaten states,
// which stop it.
void SeatPlate::SetReadyState() {
    if (FilledTimer* timer = Timer.Get()) timer->Show();
    ShowWord("Common/Words/Ready");
}

void SeatPlate::SetPrepareState() {
    StopTimers();
    ShowWord("");
}

// Leaves a running ring alone; SetPrepareState is the one that also stops it.
void SeatPlate::SetNormalState() {
    ShowWord("");
}

void SeatPlate::SetGrabState() {
    ShowWord("Common/Words/Grab");
    StopTimers();
}

// The delay is not used: the word changes at once, as in Beaten.
void SeatPlate::Pass(float) {
    ShowWord("Common/Words/Pass");
    StopTimers();
}

void SeatPlate::Beaten(float) {
    ShowWord("Common/Words/Beaten");
    StopTimers();
}

void SeatPlate::TakeGrabbedCards(const std::vector<Card*>& cards) {
    if (IHand* hand = Hand()) hand->TakeGrabbedCards(cards);
}

void SeatPlate::Throw(const CardValue& cardValue, int tablePosition, bool isMainPlayersHand, bool isMainDefender,
                      bool hasNotCoverdCards) {
    if (IHand* hand = Hand())
        hand->Throw(cardValue, tablePosition, isMainPlayersHand, isMainDefender, hasNotCoverdCards, 0);
}

void SeatPlate::ShowAttack() {
    if (FilledTimer* timer = Timer.Get()) timer->Show();
}

void SeatPlate::ShowDefend() {
    if (FilledTimer* timer = Timer.Get()) timer->Show();
}

// The main-player flag changes nothing on the plate, nor do the two flags of RunDefend.
void SeatPlate::RunAttack(int timeForTurn, int timeLeft, bool) {
    RunTimer(timeForTurn, timeLeft);
}

void SeatPlate::RunDefend(int timeForTurn, int timeLeft, bool, bool) {
    RunTimer(timeForTurn, timeLeft);
}

// One ring serves confirmation, attack and defence, so this ends whichever is running.
void SeatPlate::StopTimers() {
    if (FilledTimer* timer = Timer.Get()) timer->Stop();
}

// Gives the text as displayed, after right-to-left arrangement, or an empty string when there is
// no label.
std::string SeatPlate::ShownName() const {
    return NameLabel ? NameLabel->text() : std::string();
}
std::string SeatPlate::ShownWord() const {
    return WordLabel ? WordLabel->text() : std::string();
}

}  // namespace zavik
