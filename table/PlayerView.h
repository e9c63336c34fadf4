// The seat view of one table position: the player's name plate, the avatar in its league or
// bought frame, the offline mark, three ring timers (confirmation, attack, defence) with the
// glow round the avatar, and the seat's hand of cards (the IHand on its child "Hand", which it
// shows and hides but never lays out). The controller calls it for every match message; it only
// shows.
//
// What it drives but does not build: the game-word and chat balloons, the pop-up smile, the gift
// flight and the reward badge, set through SetWordsBalloon, SetChatBalloon, SetChatSmile,
// SetGiftAnimator and SetRewardView. Each may be absent and is then skipped; while the badge's own
// animation plays, the game words and chat stay closed (smiles and gifts still play).
//
// The avatar: a press shorter than 0.4 s opens the player's profile (OnShowProfile), a longer one
// the enlarged photo (the seat's photo viewer, else the controller's); neither on an empty seat
// or in a single-player match. A picture is fetched only when the player or the thumbnail
// address changed, and each fetch goes through a loader of its own: once the seat shows someone
// else, the earlier loader is cut off, so a late picture never lands on the new player's seat.
//
// Turn timers take milliseconds, as the match snapshot gives them; for the main player a
// haptic warning is scheduled for the moment half the turn is left.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "rules/records/PlayerData.h"
#include "table/SeatParts.h"
#include "table/TableViews.h"
#include "table/ViewRef.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
struct Sprite;
}  // namespace engine

namespace zavik {

class FilledTimer;
class PlayerViewAnimations;
class SpriteNormalizer;

class PlayerView : public engine::Behaviour,
                   public IPlayerView,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
public:
    static const char* ClassName() { return "PlayerView"; }

    // The longest press that still counts as a tap.
    static constexpr float kClickTime = 0.4f;
    static constexpr float kNameWidth = 150;
    static constexpr float kNameHeight = 42;
    static constexpr float kSearchingPadding = 30;
    static constexpr float kSearchingMinWidth = 30;
    static constexpr float kSearchingMaxWidth = 300;

    PlayerView();

    // The picture of a built-in avatar (`AvatarLocal`, as the offline bots have).
    static std::shared_ptr<engine::Sprite> BuiltInAvatar(const PlayerData& data);

    // --- IPlayerView ---
    IHand* Hand() const override;
    engine::RectTransform* LeagueFrame() const override { return LeagueFrameRect.Get(); }
    engine::RectTransform* GiftDestination() const override { return GiftDestinationRect.Get(); }
    engine::Transform* HatSocket() const override { return HatSocketTransform.Get(); }
    engine::Transform* ZavikHatSocket() const override { return ZavikHatSocketTransform.Get(); }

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
    void ShowConfirmation();
    void RunAttack(int timeForTurn, int timeLeft, bool isMainPlayers) override;
    void RunDefend(int timeForTurn, int timeLeft, bool isMainPlayers, bool showGlow) override;
    void RunConfirmation(int timeForTurn, int timeLeft, bool isMainPlayers, bool showGlow);
    void StopTimers() override;
    void SetRatingValue(const RewardArgs& args) override;
    void SetMoneyValue(const RewardArgs& args) override;
    void PlaySetRatingValue(const RewardArgs& args) override;
    void PlaySetMoneyValue(const RewardArgs& args) override;
    void SetDefaultStateForReward() override;
    void ChatMessage(const std::string& name, const std::string& message) override;
    void ChatSmile(const std::string& codename) override;
    void ChatGift(const std::string& codename, const std::string& image, engine::RectTransform* source,
                  engine::RectTransform* destination) override;
    void HideBaloons();

    // --- the seat's own controls ---
    void OnPointerDown(engine::PointerEventData& e) override { AvatarPointerDown(e); }
    void OnPointerUp(engine::PointerEventData& e) override { AvatarPointerUp(e); }
    void AvatarPointerDown(engine::PointerEventData& data);
    void AvatarPointerUp(engine::PointerEventData& data);
    void ShowProfile();
    void ShowPlayerAvatar();
    void Kick();
    void TapticWarning();

    // --- the parts it drives (each may be null) ---
    void SetWordsBalloon(IBalloonPhrase* balloon);
    void SetChatBalloon(IBalloonPhrase* balloon);
    void SetChatSmile(IGameChatSmile* smile);
    void SetGiftAnimator(IGiftMessageAnimator* animator);
    void SetRewardView(IRewardView* reward);
    IRewardView* Reward() const { return _rewardView.Get(); }
    bool IsRewardAnimationPlaying() const;

    // Raised by a tap on the avatar of a seated player: the player's id and the frame's rectangle.
    engine::Event<const std::string&, engine::RectTransform*> OnShowProfile;

    // The copy of the seated player's record; empty while the seat is free.
    PlayerData PlayerInfo;
    bool HasPlayer() const { return !PlayerInfo.Id.empty(); }
    const std::string& LastAvatarThumb() const { return _lastAvatarThumb; }

    // --- the scene's references (set by the table builder) ---
    engine::Ref<zavik::PlayerViewAnimations> PlayerViewAnimations;
    // The plate with the avatar, name and timers; shown by Activate.
    engine::Ref<engine::GameObject> SeatObject;
    engine::Ref<engine::GameObject> HandObject;
    engine::Ref<engine::RectTransform> ScreenNameRect;
    engine::Ref<engine::Text> ScreenNameText;
    engine::Ref<engine::Text> SearchingText;
    engine::Ref<SpriteNormalizer> Avatar;
    engine::Ref<SpriteNormalizer> FakeAvatar;
    engine::Ref<FilledTimer> TimerConfirmation;
    engine::Ref<FilledTimer> TimerAttack;
    engine::Ref<FilledTimer> TimerDefend;
    engine::Ref<engine::GameObject> OfflineMark;
    engine::Ref<engine::Image> LeagueFrameImage;
    engine::Ref<engine::RectTransform> LeagueFrameRect;
    engine::Ref<engine::Image> LeagueMark;
    engine::Ref<engine::GameObject> LeagueMarkShadow;
    engine::Ref<engine::RectTransform> GiftDestinationRect;
    engine::Ref<engine::Transform> HatSocketTransform;
    engine::Ref<engine::Transform> ZavikHatSocketTransform;
    ViewRef<IPhotoViewer> PhotoViewer;
    std::shared_ptr<engine::Sprite> DefaultAvatar;

protected:
    void OnDestroy() override;

private:
    void InvokeHideBalloonPhrase();
    bool IsSinglePlayer() const;
    void ShowDefaultAvatar();
    void ShowAvatarSprite(const std::shared_ptr<engine::Sprite>& sprite);
    void LoadAvatar(const std::string& url);
    // Cuts every pending avatar loader off its targets.
    void DropAvatarLoads();
    void HideGlow();
    void ShowGlow();
    void ShowWord(IBalloonPhrase* balloon, const std::string& term, bool permanent, float delay);
    static void RunRing(FilledTimer* timer, int timeForTurn, int timeLeft);
    void RunTurnRing(FilledTimer* ring, int timeForTurn, int timeLeft, bool isMainPlayers, bool showGlow);

    ViewRef<IBalloonPhrase> _wordsBalloon;
    ViewRef<IBalloonPhrase> _chatBalloon;
    ViewRef<IGameChatSmile> _chatSmile;
    ViewRef<IGiftMessageAnimator> _giftAnimator;
    ViewRef<IRewardView> _rewardView;
    std::string _lastAvatarThumb;
    double _pressTime = 0;
    std::vector<engine::Ref<SpriteNormalizer>> _avatarLoads;
};

}  // namespace zavik
