// The end-of-game reward badge of a seat: in a rating game the change of rating (or the word for a
// protected, promotion or recession game) with the coins won sliding out beside it on a money
// line; in a free room the chips won or lost. Shown at once on a full snapshot, or played: after
// the record's delay a fly-in clip announces it and lands in the badge, the pot counts down, and
// for a rating reward with money the money line slides out, currency icons fly from the pot to it
// and its counter runs, then it slides back unless the badge is Permanent.
//
// The clip is made by RewardPrefab under RewardRoot and destroyed when it lands or when another
// reward starts on the same seat. The pot is Bank, or the table controller's pot when unset.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/CubicBezier.h"
#include "engine/tween/Tween.h"
#include "table/SeatParts.h"

namespace engine {
class CanvasGroup;
class GameObject;
class HorizontalLayoutGroup;
class Image;
class RectTransform;
class SpriteAtlas;
class Text;
struct Sprite;
}  // namespace engine

namespace zavik {

class BankView;
class CurrencyCounter;
class RewardTweenClip;

class RewardView : public engine::Behaviour, public IRewardView {
public:
    static const char* ClassName() { return "RewardView"; }
    // Seconds of the money line: its slide, when its label fades in, when the icons fly, when it
    // slides back.
    static constexpr float kLineSlide = 0.4f;
    static constexpr float kLineFadeIn = 0.3f;
    static constexpr float kLineHideAt = 2.8667f;
    static constexpr int kFlyingIcons = 16;

    using ClipFactory = std::function<RewardTweenClip*(engine::Transform* parent)>;

    void SetRatingValue(const RewardArgs& rewardArgs, bool isHidden) override;
    void SetMoneyValue(const RewardArgs& rewardArgs, bool isHidden) override;
    void PlaySetRatingValue(const RewardArgs& rewardArgs) override;
    void PlaySetMoneyValue(const RewardArgs& rewardArgs) override;
    void SetDefaultState() override;
    bool IsPlaying() const override;
    void KillAnimation();

    // The delayed halves of the two plays.
    void PlayRatingAnimation();
    void PlayMoneyAnimation();

    // What tests and screenshots read.
    const RewardArgs& Record() const { return _record; }
    RewardTweenClip* LiveClip() const;
    float BadgeWidth() const;
    float LinePadding() const;

    bool Permanent = false;
    engine::Ref<engine::RectTransform> AnimationRootRect;
    engine::Ref<engine::CanvasGroup> MainGroup;
    engine::Ref<engine::Image> Icon1;
    engine::Ref<engine::Image> BackgroundImage1;
    engine::Ref<engine::Image> ProtectorImage1;
    engine::Ref<engine::Text> Value1;
    engine::Ref<engine::RectTransform> Container1;
    engine::Ref<engine::RectTransform> Content1;
    engine::Ref<engine::Image> Icon2;
    engine::Ref<engine::Image> BackgroundImage2;
    engine::Ref<engine::Text> Value2;
    engine::Ref<engine::Text> Value2Visible;
    engine::Ref<engine::RectTransform> Container2;
    engine::Ref<engine::CanvasGroup> LabelGroup2;
    engine::Ref<CurrencyCounter> ValueCounter2;
    engine::Ref<engine::HorizontalLayoutGroup> ContentGroup2;
    ClipFactory RewardPrefab;
    engine::Ref<engine::RectTransform> RewardRoot;
    std::shared_ptr<engine::SpriteAtlas> BoostersAtlas;
    std::shared_ptr<engine::Sprite> RatingIcon;
    std::shared_ptr<engine::Sprite> PositiveValue;
    std::shared_ptr<engine::Sprite> NegativeValue;
    std::shared_ptr<engine::Sprite> PositiveRatingValue;
    std::shared_ptr<engine::Sprite> StarIcon;
    std::vector<engine::Ref<engine::Image>> Icons;
    engine::Color MoneyColor{220 / 255.f, 181 / 255.f, 91 / 255.f, 1};
    engine::Color RatingWinColor{89 / 255.f, 62 / 255.f, 0, 1};
    engine::Color RatingLooseColor{219 / 255.f, 0, 0, 1};
    engine::Ref<BankView> Bank;

    void Awake() override;

protected:
    void OnDestroy() override;

private:
    static const engine::CubicBezier& Ease1();
    static const engine::CubicBezier& Ease2();

    BankView* Pot() const;
    void PlayReward(bool rating);
    void Landed(bool rating);
    void DestroyClip();
    void SetGroupAlpha(float alpha);
    void SetPadding(float left);
    void SetWidth(float width, float valueX, float valueY);
    void MoneyLineShow();
    void MoneyLineHide();
    float GameSpeed() const;

    RewardArgs _record;
    engine::Ref<engine::GameObject> _rewardObject;
    engine::Sequence _sequence;
    static inline std::optional<engine::CubicBezier> _ease1;
    static inline std::optional<engine::CubicBezier> _ease2;
};

}  // namespace zavik
