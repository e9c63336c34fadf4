// The plate that shows a seat until the full seat view takes its place: a panel at the layout's
// seat rectangle with the avatar in its league frame, the player's name, a word for the seat's
// state and the turn ring. It implements the seat view's interface so the controller maps and
// redraws it like any seat; the reward badge it is given (SetRewardView) shows the seat's rewards,
// and what it has no place for (chat balloons, gifts) it leaves undrawn. The seat's hand is the IHand on its child
// "Hand" (see HandSocket).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "table/SeatParts.h"
#include "table/TableViews.h"
#include "table/ViewRef.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace zavik {

class FilledTimer;

class SeatPlate : public engine::Behaviour, public IPlayerView {
public:
    static const char* ClassName() { return "SeatPlate"; }

    IHand* Hand() const override;
    engine::RectTransform* LeagueFrame() const override { return _leagueFrame.Get(); }
    engine::RectTransform* GiftDestination() const override { return _giftDestination.Get(); }
    engine::Transform* HatSocket() const override { return _hatSocket.Get(); }
    engine::Transform* ZavikHatSocket() const override { return _zavikHatSocket.Get(); }

    void Init() override;
    void Activate() override;
    void SetDefaultState() override;
    void SetSearchingState() override;
    void SetPlayerData(const PlayerData& data) override;
    void RunConfirmationState(int timeForConfirmation, int timeLeft, bool join, Command command) override;
    void SetReadyState() override;
    void SetPrepareState() override;
    void SetNormalState() override;
    void SetGrabState() override;
    void Pass(float delay) override;
    void Beaten(float delay) override;
    void TakeGrabbedCards(const std::vector<Card*>& cards) override;
    void Throw(const CardValue& cardValue, int tablePosition, bool isMainPlayersHand, bool isMainDefender,
               bool hasNotCoverdCards) override;
    void ShowAttack() override;
    void ShowDefend() override;
    void RunAttack(int timeForTurn, int timeLeft, bool isMainPlayer) override;
    void RunDefend(int timeForTurn, int timeLeft, bool isMainPlayer, bool showGlow) override;
    void StopTimers() override;
    void SetRatingValue(const RewardArgs& args) override;
    void SetMoneyValue(const RewardArgs& args) override;
    void PlaySetRatingValue(const RewardArgs& args) override;
    void PlaySetMoneyValue(const RewardArgs& args) override;
    void SetDefaultStateForReward() override;
    void ChatMessage(const std::string&, const std::string&) override {}
    void ChatSmile(const std::string&) override {}
    void ChatGift(const std::string&, const std::string&, engine::RectTransform*, engine::RectTransform*) override {}

    // The seat's reward badge (null: rewards are not shown).
    void SetRewardView(IRewardView* view);
    IRewardView* Reward() const { return _rewardView.Get(); }

    // The name and state word as shown (tests, screenshots).
    std::string ShownName() const;
    std::string ShownWord() const;

    // Parts, set by the table builder.
    engine::Ref<engine::GameObject> Plate;
    engine::Ref<engine::Image> Avatar;
    engine::Ref<engine::Image> Frame;
    engine::Ref<engine::Text> NameLabel;
    engine::Ref<engine::Text> WordLabel;
    engine::Ref<FilledTimer> Timer;
    engine::Ref<engine::GameObject> HandObject;
    engine::Ref<engine::RectTransform> _leagueFrame;
    engine::Ref<engine::RectTransform> _giftDestination;
    engine::Ref<engine::Transform> _hatSocket;
    engine::Ref<engine::Transform> _zavikHatSocket;

private:
    ViewRef<IRewardView> _rewardView;

    void ShowWord(const std::string& term);
    void RunTimer(int timeForTurn, int timeLeft);
};

}  // namespace zavik
