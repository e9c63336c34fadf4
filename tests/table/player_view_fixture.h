// One seat view on a canvas with the parts the table builds (plate, avatar with its fitter and
// frame, three ring timers, the glow and its ring), and recording fakes of what the seat drives:
// both phrase balloons, the pop-up smile, the gift flight, the reward badge and the photo viewer.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/pictures/SpriteNormalizer.h"
#include "support/EngineFixture.h"
#include "table/FilledTimer.h"
#include "table/PlayerView.h"
#include "table/PlayerViewAnimations.h"
#include "table/RecordingTableViews.h"
#include "table/SeatParts.h"

namespace zavik::test {

// Assembles a PlayerView from game objects and puts recording fakes in place of its partners, so a
// test can read what the seat asked of them from one log, in call order. TestSeat::Build wires
// parts and fakes, runs Init, Activate and one frame, and then clears the log, so tests start
// without the calls of the setup. The fakes put their view name before each call, as in
// Words.Show. TestSeat can be a member of another fixture or, as in PlayerViewFixture, a base next
// to the engine fixture; either way the engine has to be started before Build.
class RecordingBalloon final : public RecordingView, public IBalloonPhrase {
public:
    void Show(const std::string& name, const std::string& message, bool permanent, float delay) override {
        Record("Show", name, message, permanent, delay);
    }
    void ShowPremanent(const std::string& name, const std::string& message) override {
        Record("ShowPremanent", name, message);
    }
    void Hide(bool ignoreShowedPermanently, bool fast) override { Record("Hide", ignoreShowedPermanently, fast); }
    void SetDefaultState() override { Record("SetDefaultState"); }
};

class RecordingSmile final : public RecordingView, public IGameChatSmile {
public:
    void ShowSmile(const std::string& codename) override { Record("ShowSmile", codename); }
    void KillAnimations() override { Record("KillAnimations"); }
    void SetDefaultState() override { Record("SetDefaultState"); }
};

// The one fake here that also answers the seat. IsPlaying is not recorded, so the seat may ask as
// often as it likes without changing the log a test compares.
class RecordingReward final : public RecordingView, public IRewardView {
public:
    // Set by the test alone: the PlaySet calls do not turn it on.
    bool Playing = false;
    void SetRatingValue(const RewardArgs& args, bool isHidden) override {
        // Of the arguments only the changed amount and the flag reach the log, so a wrong value in
        // another field of args would go unnoticed.
        Record("SetRatingValue", args.RatingChange, isHidden);
    }
    void SetMoneyValue(const RewardArgs& args, bool isHidden) override {
        Record("SetMoneyValue", args.MoneyChange, isHidden);
    }
    void PlaySetRatingValue(const RewardArgs& args) override { Record("PlaySetRatingValue", args.RatingChange); }
    void PlaySetMoneyValue(const RewardArgs& args) override { Record("PlaySetMoneyValue", args.MoneyChange); }
    void SetDefaultState() override { Record("SetDefaultState"); }
    bool IsPlaying() const override { return Playing; }
};

// The seat and its fakes; Build needs a running engine.
struct TestSeat {
    void Build() {
        engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* holder = Rect("Seat 1", canvas->transform(), {0, 0}, {750, 1334});
        view = holder->AddComponent<PlayerView>();
        animations = holder->AddComponent<PlayerViewAnimations>();
        view->PlayerViewAnimations = animations;
        view->DefaultAvatar = engine::GeneratedArt::Avatar("", 64);

        engine::GameObject* plate = Rect("Plate", holder->transform(), {100, 200}, {120, 120});
        view->SeatObject = plate;
        engine::GameObject* circle = Rect("Circle", plate->transform(), {0, 0}, {120, 120});
        animations->Circle = Of(circle);
        // The scale the glow test expects the circle to return to after the glow has left.
        animations->CircleBaseScale = 1;
        engine::GameObject* glow = Rect("Glow", plate->transform(), {0, 0}, {180, 180});
        animations->Glow = glow->AddComponent<engine::Image>();
        // The third argument is filled in by Timer: it stores the new canvas group in the field of
        // the animations.
        view->TimerConfirmation = Timer("TimerConfirmation", plate, animations->ConfirmationGroup);
        view->TimerAttack = Timer("TimerAttack", plate, animations->AttackGroup);
        view->TimerDefend = Timer("TimerDefend", plate, animations->DefendGroup);

        engine::GameObject* frame = Rect("LeagueFrame", plate->transform(), {0, 0}, {108, 108});
        view->LeagueFrameRect = Of(frame);
        engine::GameObject* avatar = Rect("Avatar", frame->transform(), {0, 0}, {76, 76});
        avatarImage = avatar->AddComponent<engine::Image>();
        // Lets the event system hit the avatar, which the press tests aim at through AvatarCentre.
        avatarImage->raycastTarget = true;
        auto* normalizer = avatar->AddComponent<SpriteNormalizer>();
        normalizer->Image = avatarImage;
        // The box is a sibling of the avatar, so fitting a picture into it can resize the avatar
        // and leave the box as it was.
        normalizer->BoundingBox = Of(Rect("AvatarBox", frame->transform(), {0, 0}, {76, 76}));
        view->Avatar = normalizer;
        // The name plate test expects Activate to bring back this size of 150 by 42 after a
        // caption has changed the width.
        engine::GameObject* name = Rect("Name", plate->transform(), {0, -86}, {150, 42});
        view->ScreenNameRect = Of(name);
        view->ScreenNameText = name->AddComponent<engine::Text>();
        view->SearchingText = Rect("Searching", name->transform(), {0, 0}, {150, 42})->AddComponent<engine::Text>();
        view->SearchingText->SetText("Waiting");
        view->SearchingText->SetFontSize(22);
        view->OfflineMark = Rect("OfflineMark", plate->transform(), {40, 40}, {36, 36});
        view->HandObject = Rect("Hand", holder->transform(), {0, -500}, {10, 10});

        // These names become the prefixes in the log; renaming one breaks the strings the tests
        // expect.
        words = Fake<RecordingBalloon>("Words");
        chat = Fake<RecordingBalloon>("Chat");
        smile = Fake<RecordingSmile>("Smile");
        gift = Fake<RecordingGiftAnimator>("Gift");
        reward = Fake<RecordingReward>("Reward");
        photo = Fake<RecordingPhotoViewer>("Photo");
        view->SetWordsBalloon(words);
        view->SetChatBalloon(chat);
        view->SetChatSmile(smile);
        view->SetGiftAnimator(gift);
        view->SetRewardView(reward);
        view->PhotoViewer = photo;
        // The handler captures this, so a TestSeat must not be copied or moved once it is built.
        profiles = view->OnShowProfile.Subscribe([this](const std::string& id, engine::RectTransform* rect) {
            opened.push_back({id, rect});
        });

        view->Init();
        view->Activate();
        // One frame gives the new components their first update. The log is cleared after it, so
        // calls made in that frame are dropped too.
        engine::Engine::Instance().Step(1.0f / 60.0f);
        log->Clear();
    }

    // The cast is unchecked, so it suits only objects whose transform is a RectTransform, such as
    // those made by Rect.
    static engine::RectTransform* Of(engine::GameObject* object) {
        return static_cast<engine::RectTransform*>(object->transform());
    }
    static engine::GameObject* Rect(const std::string& name, engine::Transform* parent, engine::Vec2 center,
                                    engine::Vec2 size) {
        engine::GameObject* object = engine::GameObject::CreateUI(name, parent);
        // Both anchors sit on the middle of the parent, so the position is an offset from there
        // and the size delta is the whole size, whatever the parent measures. The name at (0, -86)
        // thus lies 86 below the middle of the plate.
        Of(object)->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        Of(object)->SetAnchoredPosition(center);
        Of(object)->SetSizeDelta(size);
        return object;
    }
    // Makes a timer whose ring is a child image, and hands its canvas group back through the
    // reference.
    static FilledTimer* Timer(const std::string& name, engine::GameObject* plate,
                              engine::Ref<engine::CanvasGroup>& group) {
        engine::GameObject* object = Rect(name, plate->transform(), {0, 0}, {132, 132});
        group = object->AddComponent<engine::CanvasGroup>();
        auto* timer = object->AddComponent<FilledTimer>();
        auto* ring = Rect("Ring", object->transform(), {0, 0}, {132, 132})->AddComponent<engine::Image>();
        // The tests read the progress of a timer from the fill amount of this image.
        ring->type = engine::Image::Type::Filled;
        timer->BackgroundFilledImage = ring;
        return timer;
    }
    // F must be a component with Log and ViewName. All fakes write to the same log, which is what
    // lets a test check the order of calls across them, such as both balloons hiding before the
    // reward is set.
    template <class F>
    F* Fake(const std::string& name) {
        auto* fake = engine::GameObject::Create(name)->AddComponent<F>();
        fake->Log = log;
        fake->ViewName = name;
        return fake;
    }

    // The screen point at the centre of the avatar.
    engine::Vec2 AvatarCentre() const {
        engine::Vec3 corners[4];
        avatarImage->rectTransform()->GetWorldCorners(corners);
        // Corners 0 and 2 lie on one diagonal, so their mean is the centre: x values of 40 and 116
        // give 78.
        return engine::Vec2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    }

    // The thumbnail "none" stands for a player without a picture, so no fetch is needed here. The
    // full picture follows from the id, u42 giving pictures/u42.png, which is the path the photo
    // test expects.
    static PlayerData Player(const std::string& id, const std::string& name) {
        PlayerData player;
        player.Id = id;
        player.UserName = name;
        player.AvatarThumb = "none";
        player.Avatar = "pictures/" + id + ".png";
        player.Position = 2;
        return player;
    }

    struct Opened {
        std::string id;
        engine::RectTransform* rect;
    };

    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    // Null until Build has run, like the pointers below.
    PlayerView* view = nullptr;
    PlayerViewAnimations* animations = nullptr;
    engine::Image* avatarImage = nullptr;
    RecordingBalloon* words = nullptr;
    RecordingBalloon* chat = nullptr;
    RecordingSmile* smile = nullptr;
    RecordingGiftAnimator* gift = nullptr;
    RecordingReward* reward = nullptr;
    RecordingPhotoViewer* photo = nullptr;
    std::vector<Opened> opened;
    engine::Connection profiles;
};

class PlayerViewFixture : public EngineFixture, public TestSeat {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The rings count against UTC: pinned, it advances with the virtual clock only.
        engine::Time().SetFixedUtc(engine::Clock::TimePoint(std::chrono::hours(24 * 365 * 50)));
        // Comes after the engine start and the pinned clock, because Build already steps a frame.
        Build();
    }
    void TearDown() override {
        // Released while the engine is still up, so the pinned time does not reach the next test.
        engine::Time().ClearFixedUtc();
        EngineFixture::TearDown();
    }
};

}  // namespace zavik::test
