/*
 * Turns match calls into what one seat shows, passing each on to the rings, the glow, the hand,
 * the balloons or the reward badge, and skipping parts that are absent. PlayerInfo decides whether
 * the seat is taken: SetPlayerData fills it, SetSearchingState empties it, and the press, profile,
 * photo and kick paths check it first. Starting a ring stops the other two and cancels delayed
 * calls before a new haptic warning is scheduled. Avatar pictures arrive later through temporary
 * loaders, which are dropped before another picture is chosen and when the seat is destroyed.
 */
#include "table/PlayerView.h"

#include <algorithm>

#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/image/Sprite.h"
#include "engine/text/Localization.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/haptics/TapticManager.h"
#include "foundation/pictures/ImagesLoader.h"
#include "foundation/pictures/SpriteNormalizer.h"
#include "foundation/services/Managers.h"
#include "foundation/sound/AudioService.h"
#include "foundation/text/StringExtended.h"
#include "table/FilledTimer.h"
#include "table/GamePlayDlcController.h"
#include "table/PlayerViewAnimations.h"
#include "table/ZavikGame.h"

namespace zavik {

namespace {

// Hebrew, Arabic, Syriac, Thaana and their presentation forms.
bool HasRightToLeftLetters(std::string_view text) {
    // Decodes UTF-8 by hand, the lead byte giving the sequence length. The Hebrew letter stored as
    // D7 90 takes the two-byte branch: 0x17 << 6 | 0x10 = 0x5D0, inside the first range. A stray
    // or cut-off byte leaves cp at 0, matches nothing and moves on by one, so malformed names
    // still end the loop.
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        char32_t cp = 0;
        int n = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < text.size()) {
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            n = 2;
        } else if ((c >> 4) == 0xE && i + 2 < text.size()) {
            cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
            n = 3;
        } else if ((c >> 3) == 0x1E) {
            // Four-byte characters lie above the ranges tested below, so they are stepped over
            // undecoded. If the text ends early, i passes its size and the loop stops.
            n = 4;
        }
        if ((cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF))
            return true;
        i += static_cast<std::size_t>(n);
    }
    return false;
}

std::string Translate(const std::string& term) {
    return engine::Localization::Instance().GetTranslation(term);
}

// Without an audio service the sound is skipped, and the caller carries on.
void PlaySound(const char* name) {
    if (AudioService* audio = Managers::Audio()) audio->PlaySound(name, 1.0f);
}

}  // namespace

// AvatarLocal replaces the name as the source when the name is empty.
std::shared_ptr<engine::Sprite> PlayerView::BuiltInAvatar(const PlayerData& data) {
    // The built-in faces are drawn by our code: the player's initial on a colour of its own.
    return engine::GeneratedArt::Avatar(data.UserName.empty() ? data.AvatarLocal : data.UserName, 128);
}

PlayerView::PlayerView() {
    // Delayed calls are found by these strings, so each must match the name given to Invoke and
    // CancelInvoke further down.
    RegisterInvoke("TapticWarning", &PlayerView::TapticWarning);
    RegisterInvoke("ShowPlayerAvatar", &PlayerView::ShowPlayerAvatar);
    RegisterInvoke("InvokeHideBalloonPhrase", &PlayerView::InvokeHideBalloonPhrase);
}

// Looked up afresh on each call rather than cached. The result is null when the hand object is
// gone or carries no IHand, so callers test it.
IHand* PlayerView::Hand() const {
    engine::GameObject* hand = HandObject.Get();
    return hand ? hand->GetComponent<IHand>() : nullptr;
}

void PlayerView::SetWordsBalloon(IBalloonPhrase* balloon) {
    // The interface does not derive visibly from Component, so the cast goes across the object at
    // run time. It gives null for a null balloon and for an implementation that is not a
    // Component. The four setters below work the same way.
    _wordsBalloon = ViewRef<IBalloonPhrase>(dynamic_cast<engine::Component*>(balloon));
}
void PlayerView::SetChatBalloon(IBalloonPhrase* balloon) {
    _chatBalloon = ViewRef<IBalloonPhrase>(dynamic_cast<engine::Component*>(balloon));
}
void PlayerView::SetChatSmile(IGameChatSmile* smile) {
    _chatSmile = ViewRef<IGameChatSmile>(dynamic_cast<engine::Component*>(smile));
}
void PlayerView::SetGiftAnimator(IGiftMessageAnimator* animator) {
    _giftAnimator = ViewRef<IGiftMessageAnimator>(dynamic_cast<engine::Component*>(animator));
}
void PlayerView::SetRewardView(IRewardView* reward) {
    _rewardView = ViewRef<IRewardView>(dynamic_cast<engine::Component*>(reward));
}

bool PlayerView::IsRewardAnimationPlaying() const {
    IRewardView* reward = _rewardView.Get();
    return reward && reward->IsPlaying();
}

// With no game instance this answers false, so presses are then handled as in a multiplayer match.
bool PlayerView::IsSinglePlayer() const {
    ZavikGame* game = ZavikGame::Instance();
    return game && game->SinglePlayer;
}

void PlayerView::HideGlow() {
    if (zavik::PlayerViewAnimations* animations = PlayerViewAnimations.Get()) animations->HideGlow();
}

void PlayerView::ShowGlow() {
    if (zavik::PlayerViewAnimations* animations = PlayerViewAnimations.Get()) animations->ShowGlow();
}

void PlayerView::ShowWord(IBalloonPhrase* balloon, const std::string& term, bool permanent, float delay) {
    if (!balloon) return;
    // A permanent word ignores delay. It stays the caller's job to hide it later, as
    // TakeGrabbedCards does for the grab word.
    if (permanent)
        balloon->ShowPremanent("", Translate(term));
    else
        balloon->Show("", Translate(term), false, delay);
}

// --- avatar ---

void PlayerView::ShowAvatarSprite(const std::shared_ptr<engine::Sprite>& sprite) {
    // A null sprite leaves the current picture in place instead of blanking the seat.
    if (!sprite) return;
    if (SpriteNormalizer* avatar = Avatar.Get()) avatar->SpriteNormalize(sprite);
    if (SpriteNormalizer* fake = FakeAvatar.Get()) fake->SpriteNormalize(sprite);
}

void PlayerView::ShowDefaultAvatar() {
    ShowAvatarSprite(DefaultAvatar);
}

void PlayerView::DropAvatarLoads() {
    for (engine::Ref<SpriteNormalizer>& load : _avatarLoads) {
        SpriteNormalizer* loader = load.Get();
        if (!loader) continue;
        // Destroying is deferred to the frame's end; a reply drained before then must find no
        // target already.
        loader->Image.Reset();
        loader->RawImage.Reset();
        loader->BoundingBox.Reset();
        loader->CurrentBox.Reset();
        engine::GameObject::Destroy(loader->gameObject());
    }
    _avatarLoads.clear();
}

void PlayerView::LoadAvatar(const std::string& url) {
    // Earlier loads are dropped even if there turns out to be no image loader, so an old picture
    // cannot arrive after the address has changed.
    DropAvatarLoads();
    ImagesLoader* images = ImagesLoader::Instance();
    if (!images) return;
    for (SpriteNormalizer* target : {Avatar.Get(), FakeAvatar.Get()}) {
        if (!target) continue;
        // Each target gets its own loader, which borrows the target's image, boxes and scaling
        // modes. The picture therefore lands in the seat's own image, while the loader can be cut
        // off without touching the target.
        engine::GameObject* holder = engine::GameObject::Create("AvatarLoad", target->transform());
        auto* loader = holder->AddComponent<SpriteNormalizer>();
        loader->typeOfNormalize = target->typeOfNormalize;
        loader->typeOfScale = target->typeOfScale;
        loader->Image = target->Image;
        loader->RawImage = target->RawImage;
        loader->BoundingBox = target->BoundingBox;
        loader->CurrentBox = target->CurrentBox;
        // Recorded before the request goes out, so DropAvatarLoads can find the loader from the
        // moment the load starts.
        _avatarLoads.emplace_back(loader);
        images->LoadImg(url, loader, false, false);
    }
}

// --- the controller's calls ---

void PlayerView::Init() {
    if (engine::GameObject* seat = SeatObject.Get()) seat->SetActive(false);
    if (engine::GameObject* hand = HandObject.Get()) hand->SetActive(false);
    if (IHand* hand = Hand()) hand->Init();
    // The rings are initialised before StopTimers below stops them.
    if (FilledTimer* timer = TimerConfirmation.Get()) timer->Init();
    if (FilledTimer* timer = TimerAttack.Get()) timer->Init();
    if (FilledTimer* timer = TimerDefend.Get()) timer->Init();
    if (zavik::PlayerViewAnimations* animations = PlayerViewAnimations.Get()) animations->HideGlowImmediately();
    if (IBalloonPhrase* words = _wordsBalloon.Get()) words->SetDefaultState();
    StopTimers();
    if (zavik::PlayerViewAnimations* animations = PlayerViewAnimations.Get()) animations->InitState();
    DropAvatarLoads();
    ShowDefaultAvatar();
    // PlayerInfo is not cleared here, so the seat may still count as taken. Forgetting the address
    // makes the next SetPlayerData fetch the picture again instead of taking it as unchanged and
    // keeping the default face.
    _lastAvatarThumb.clear();
}

void PlayerView::Activate() {
    if (engine::GameObject* seat = SeatObject.Get()) seat->SetActive(true);
    if (engine::GameObject* hand = HandObject.Get()) hand->SetActive(true);
    // Restores the normal plate size, since SetSearchingState may have fitted the width to its
    // caption.
    if (engine::RectTransform* name = ScreenNameRect.Get()) name->SetSizeDelta(engine::Vec2(kNameWidth, kNameHeight));
}

// Clears what the seat displays but keeps PlayerInfo, so HasPlayer gives the same answer
// afterwards.
void PlayerView::SetDefaultState() {
    if (IHand* hand = Hand()) hand->SetDefaultState();
    StopTimers();
    if (engine::Text* name = ScreenNameText.Get()) name->SetText("");
    if (IBalloonPhrase* words = _wordsBalloon.Get()) words->SetDefaultState();
    if (IRewardView* reward = _rewardView.Get()) reward->SetDefaultState();
}

void PlayerView::SetSearchingState() {
    StopTimers();
    if (IBalloonPhrase* words = _wordsBalloon.Get()) words->Hide(false, false);
    if (zavik::PlayerViewAnimations* animations = PlayerViewAnimations.Get()) animations->SetSearchingState();
    engine::RectTransform* box = ScreenNameRect.Get();
    engine::Text* searching = SearchingText.Get();
    if (box && searching) {
        const float preferred = searching->GetPreferredValues(1000).x;
        // Fits the plate to the caption within limits: a preferred width of 200 gives 230, while
        // 400 would give 430 and is held at 300.
        const float width = std::clamp(preferred + kSearchingPadding, kSearchingMinWidth, kSearchingMaxWidth);
        box->SetSizeDelta(engine::Vec2(width, kNameHeight));
    }
    // The seat shows nobody now: a picture still on its way belongs to the player who left.
    DropAvatarLoads();
    // From here HasPlayer is false. The next player gets the default face first and then a fresh
    // load, even if the thumbnail address equals the last one.
    PlayerInfo = PlayerData();
}

void PlayerView::SetPlayerData(const PlayerData& data) {
    // Read before PlayerInfo is overwritten, because both the default face and the
    // unchanged-address test below depend on whether the seat was taken before this call.
    const bool hadPlayer = HasPlayer();
    PlayerInfo = data;
    if (!hadPlayer) ShowDefaultAvatar();
    // The record is already stored, but a nameless one changes neither the name, the frame nor the
    // offline mark, and starts no load.
    if (data.UserName.empty()) return;

    if (engine::Text* name = ScreenNameText.Get()) {
        // Right-to-left names are reformatted before display. The flag is set in both branches
        // because the same text object is reused for the next player, whose name may run the other
        // way.
        if (HasRightToLeftLetters(data.UserName)) {
            name->SetText(StringExtended::FixRTLFormat(data.UserName));
            name->SetRightToLeft(true);
        } else {
            name->SetText(data.UserName);
            name->SetRightToLeft(false);
        }
    }
    // Marks a person whose seat a bot is playing for now; a real bot does not get the mark.
    if (engine::GameObject* mark = OfflineMark.Get()) mark->SetActive(!data.IsBot && data.ControlledByBot);
    if (GamePlayDlcController* dlc = GamePlayDlcController::Instance())
        dlc->SetAvatarFrame(data.AvatarFrameId, static_cast<int>(data.League), LeagueFrameImage.Get(),
                            LeagueFrameRect.Get(), LeagueMark.Get(), LeagueMarkShadow.Get());

    // A built-in face takes priority over a thumbnail address. Pending loads go first, or a late
    // picture would replace the face.
    if (!data.AvatarLocal.empty()) {
        DropAvatarLoads();
        ShowAvatarSprite(BuiltInAvatar(data));
        return;
    }
    // For a seat that was already taken, an unchanged address leaves the picture, or the load
    // still under way, as it is. A newly taken seat skips this shortcut.
    if (hadPlayer && data.AvatarThumb == _lastAvatarThumb) return;
    _lastAvatarThumb = data.AvatarThumb;
    // "none" is what a snapshot says for a player without a picture.
    if (data.AvatarThumb.empty() || data.AvatarThumb == "none") {
        DropAvatarLoads();
        ShowDefaultAvatar();
        return;
    }
    LoadAvatar(data.AvatarThumb);
}

void PlayerView::RunConfirmationState(int timeForConfirmation, int timeLeft, bool join, Command command) {
    (void)join;
    // Both flags are false, so this ring schedules no haptic warning and does not light the glow.
    RunConfirmation(timeForConfirmation, timeLeft, false, false);
    if (zavik::PlayerViewAnimations* animations = PlayerViewAnimations.Get()) {
        // An update_game command puts the confirmation look in place, while other commands play
        // the animation of a player being set.
        if (command == Command::update_game)
            animations->SetConfirmationState();
        else
            animations->PlaySetPlayer();
    }
}

void PlayerView::SetReadyState() {
    if (FilledTimer* timer = TimerConfirmation.Get()) timer->Stop();
    HideGlow();
    // The attack ring is shown here without being given any times; RunAttack is what starts its
    // countdown.
    if (FilledTimer* timer = TimerAttack.Get()) timer->Show();
    ShowWord(_wordsBalloon.Get(), "Common/Words/Ready", true, 0);
    if (zavik::PlayerViewAnimations* animations = PlayerViewAnimations.Get()) animations->SetReadyState();
}

void PlayerView::SetPrepareState() {
    StopTimers();
    // Must follow StopTimers, whose CancelInvoke would otherwise remove this delayed hide as soon
    // as it was scheduled.
    Invoke("InvokeHideBalloonPhrase", 0.25f);
    if (zavik::PlayerViewAnimations* animations = PlayerViewAnimations.Get()) animations->SetPrepareState();
}

void PlayerView::InvokeHideBalloonPhrase() {
    if (IBalloonPhrase* words = _wordsBalloon.Get()) words->Hide(false, false);
}

void PlayerView::SetNormalState() {
    if (zavik::PlayerViewAnimations* animations = PlayerViewAnimations.Get()) animations->SetNormalState();
    if (IBalloonPhrase* words = _wordsBalloon.Get()) words->Hide(false, false);
}

void PlayerView::SetGrabState() {
    // The check comes first, so while the badge animates the sound, the word and the stopping of
    // the rings are all skipped. Pass and Beaten do the same.
    if (IsRewardAnimationPlaying()) return;
    PlaySound("game_chat_grab");
    // Permanent, so the word stays up until another call hides it, normally TakeGrabbedCards.
    ShowWord(_wordsBalloon.Get(), "Common/Words/Grab", true, 0);
    StopTimers();
}

void PlayerView::Pass(float delay) {
    if (IsRewardAnimationPlaying()) return;
    // The sound starts at once; delay is handed to the balloon alone.
    PlaySound("game_doubleTap");
    ShowWord(_wordsBalloon.Get(), "Common/Words/Pass", false, delay);
    StopTimers();
}

void PlayerView::Beaten(float delay) {
    if (IsRewardAnimationPlaying()) return;
    PlaySound("game_chat_beaten");
    ShowWord(_wordsBalloon.Get(), "Common/Words/Beaten", false, delay);
    StopTimers();
}

void PlayerView::TakeGrabbedCards(const std::vector<Card*>& cards) {
    if (IHand* hand = Hand()) hand->TakeGrabbedCards(cards);
    if (IBalloonPhrase* words = _wordsBalloon.Get()) words->Hide(false, false);
}

void PlayerView::Throw(const CardValue& cardValue, int tablePosition, bool isMainPlayersHand, bool isMainDefender,
                       bool hasNotCoverdCards) {
    if (IHand* hand = Hand())
        hand->Throw(cardValue, tablePosition, isMainPlayersHand, isMainDefender, hasNotCoverdCards, 0);
}

// --- timers ---

void PlayerView::RunRing(FilledTimer* timer, int timeForTurn, int timeLeft) {
    if (!timer) return;
    // Dividing by 1000.0 rather than 1000 keeps the fraction: 1500 ms becomes 1.5 s, not 1 s.
    timer->Run(TimeSpan(timeForTurn / 1000.0), TimeSpan(timeLeft / 1000.0));
}

void PlayerView::ShowAttack() {
    // Without a name this cancels whatever the seat has pending, so a haptic warning from an
    // earlier turn does not fire during this one.
    CancelInvoke();
    if (FilledTimer* timer = TimerDefend.Get()) timer->Stop();
    if (FilledTimer* timer = TimerAttack.Get()) timer->Show();
    if (FilledTimer* timer = TimerConfirmation.Get()) timer->Stop();
    HideGlow();
}

void PlayerView::ShowDefend() {
    CancelInvoke();
    if (FilledTimer* timer = TimerAttack.Get()) timer->Stop();
    if (FilledTimer* timer = TimerDefend.Get()) timer->Show();
    if (FilledTimer* timer = TimerConfirmation.Get()) timer->Stop();
    ShowGlow();
}

void PlayerView::ShowConfirmation() {
    if (FilledTimer* timer = TimerAttack.Get()) timer->Stop();
    if (FilledTimer* timer = TimerDefend.Get()) timer->Stop();
    if (FilledTimer* timer = TimerConfirmation.Get()) timer->Show();
    ShowGlow();
}

void PlayerView::RunAttack(int timeForTurn, int timeLeft, bool isMainPlayers) {
    if (FilledTimer* timer = TimerDefend.Get()) timer->Stop();
    if (FilledTimer* timer = TimerConfirmation.Get()) timer->Stop();
    // The attacker's ring runs without the glow, so one left by an earlier defence is put out
    // here. RunDefend leaves that choice to showGlow.
    HideGlow();
    RunTurnRing(TimerAttack.Get(), timeForTurn, timeLeft, isMainPlayers, false);
}

void PlayerView::RunDefend(int timeForTurn, int timeLeft, bool isMainPlayers, bool showGlow) {
    if (FilledTimer* timer = TimerAttack.Get()) timer->Stop();
    if (FilledTimer* timer = TimerConfirmation.Get()) timer->Stop();
    RunTurnRing(TimerDefend.Get(), timeForTurn, timeLeft, isMainPlayers, showGlow);
}

void PlayerView::RunConfirmation(int timeForTurn, int timeLeft, bool isMainPlayers, bool showGlow) {
    if (FilledTimer* timer = TimerAttack.Get()) timer->Stop();
    if (FilledTimer* timer = TimerDefend.Get()) timer->Stop();
    RunTurnRing(TimerConfirmation.Get(), timeForTurn, timeLeft, isMainPlayers, showGlow);
}

// Runs one of the three rings, the other two already stopped. A call without time left keeps a
// running ring as it is, or starts it full. The main player feels a warning at half the turn.
void PlayerView::RunTurnRing(FilledTimer* ring, int timeForTurn, int timeLeft, bool isMainPlayers, bool showGlow) {
    CancelInvoke();
    if (timeLeft <= 0) {
        if (ring && ring->IsRunned()) return;
        // With a turn of 20000 ms, no time left and the ring idle, timeLeft becomes 20000 and the
        // ring starts full.
        timeLeft = timeForTurn;
    }
    RunRing(ring, timeForTurn, timeLeft);
    // A false showGlow leaves the glow as it was and does not hide it.
    if (showGlow) ShowGlow();
    // The delay is the time until half the turn remains. For a 30000 ms turn with 24000 ms left it
    // is (24000 - 15000) / 1000 = 9 s.
    if (isMainPlayers) Invoke("TapticWarning", (timeLeft - timeForTurn / 2) / 1000.0f);
}

void PlayerView::StopTimers() {
    // Cancels delayed calls as well as stopping the rings, so anything that must outlast this call
    // has to be scheduled after it.
    CancelInvoke();
    if (FilledTimer* timer = TimerAttack.Get()) timer->Stop();
    if (FilledTimer* timer = TimerDefend.Get()) timer->Stop();
    if (FilledTimer* timer = TimerConfirmation.Get()) timer->Stop();
    HideGlow();
}

void PlayerView::TapticWarning() {
    TapticManager::Trigger(MyHapticType::Warning);
}

// --- rewards, balloons, chat ---

void PlayerView::HideBaloons() {
    if (IBalloonPhrase* words = _wordsBalloon.Get()) words->Hide(true, false);
    if (IBalloonPhrase* chat = _chatBalloon.Get()) chat->Hide(true, false);
}

void PlayerView::SetRatingValue(const RewardArgs& args) {
    // The balloons close before the badge appears. The IsRewardAnimationPlaying checks elsewhere
    // then stop new words and chat from opening while it animates. The three reward methods below
    // follow the same order.
    HideBaloons();
    if (IRewardView* reward = _rewardView.Get()) reward->SetRatingValue(args, false);
}

void PlayerView::SetMoneyValue(const RewardArgs& args) {
    HideBaloons();
    if (IRewardView* reward = _rewardView.Get()) reward->SetMoneyValue(args, false);
}

void PlayerView::PlaySetRatingValue(const RewardArgs& args) {
    HideBaloons();
    if (IRewardView* reward = _rewardView.Get()) reward->PlaySetRatingValue(args);
}

void PlayerView::PlaySetMoneyValue(const RewardArgs& args) {
    HideBaloons();
    if (IRewardView* reward = _rewardView.Get()) reward->PlaySetMoneyValue(args);
}

void PlayerView::SetDefaultStateForReward() {
    if (IRewardView* reward = _rewardView.Get()) reward->SetDefaultState();
}

void PlayerView::ChatMessage(const std::string& name, const std::string& message) {
    if (IsRewardAnimationPlaying()) return;
    if (IBalloonPhrase* chat = _chatBalloon.Get()) chat->Show(name, message, false, 0);
}

void PlayerView::ChatSmile(const std::string& codename) {
    if (IGameChatSmile* smile = _chatSmile.Get()) smile->ShowSmile(codename);
}

void PlayerView::ChatGift(const std::string& codename, const std::string& image, engine::RectTransform* source,
                          engine::RectTransform* destination) {
    if (IGiftMessageAnimator* gift = _giftAnimator.Get()) gift->LaunchMessage(codename, image, source, destination);
}

// --- the avatar's press, the profile and the photo ---

void PlayerView::AvatarPointerDown(engine::PointerEventData& data) {
    (void)data;
    if (!HasPlayer() || IsSinglePlayer()) return;
    _pressTime = engine::Time().timeAsDouble();
    // The photo is scheduled at the press itself, so it opens while the finger is still down.
    // AvatarPointerUp withdraws it if the release comes sooner.
    Invoke("ShowPlayerAvatar", kClickTime);
}

void PlayerView::AvatarPointerUp(engine::PointerEventData& data) {
    (void)data;
    // A release after 0.2 s opens the profile; after 0.6 s the photo has already been asked for
    // and nothing more opens. The seat is checked again because the player may have left during
    // the press.
    if (HasPlayer() && !IsSinglePlayer() && engine::Time().timeAsDouble() - _pressTime < kClickTime) ShowProfile();
    // Outside the condition, so the pending photo is withdrawn even if the seat emptied while it
    // was held.
    CancelInvoke("ShowPlayerAvatar");
}

void PlayerView::ShowProfile() {
    if (!HasPlayer()) return;
    OnShowProfile.Invoke(PlayerInfo.Id, LeagueFrameRect.Get());
}

void PlayerView::ShowPlayerAvatar() {
    // Repeated from the press because this runs 0.4 s later, by which time the seat may be free.
    if (!HasPlayer() || IsSinglePlayer()) return;
    IPhotoViewer* viewer = PhotoViewer.Get();
    // The seat's own viewer is preferred, then the game's; with neither, the press has no effect.
    if (!viewer)
        if (ZavikGame* game = ZavikGame::Instance()) viewer = game->PhotoViewer.Get();
    if (!viewer) return;
    SpriteNormalizer* avatar = Avatar.Get();
    // Hands over the sprite the seat shows now, or null without an avatar part, together with the
    // player's Avatar value.
    viewer->Show(avatar ? avatar->CurrentSprite() : nullptr, LeagueFrameRect.Get(), PlayerInfo.Id, PlayerInfo.Avatar,
                 PlayerInfo.UserName);
}

void PlayerView::Kick() {
    if (!HasPlayer()) return;
    // Just sends the request. The seat keeps showing the player until another call changes it.
    if (ZavikGame* game = ZavikGame::Instance()) game->SendKick(PlayerInfo.Id);
}

void PlayerView::OnDestroy() {
    // Cuts pending loaders off their images, so a reply arriving during teardown finds no target.
    DropAvatarLoads();
}

}  // namespace zavik
