/*
 * Shows a player's reward as a badge with a money line that slides out beside it. SetRatingValue
 * and SetMoneyValue fill the badge at once. The PlaySet methods store the record, fill the badge
 * hidden and start PlayReward after the record's delay; that plays a RewardTweenClip flying to the
 * badge, and its completion calls Landed, which reveals the badge and, for a rating reward with a
 * gain, runs MoneyLineShow and later MoneyLineHide. The delayed steps read the stored _record,
 * _rewardObject holds the clip, and _sequence holds only the money line's movement.
 */
#include "table/RewardView.h"

#include <string>

#include "economy/CurrencyCounter.h"
#include "economy/CurrencySpawner.h"
#include "economy/FlyCoinArgs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/image/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "foundation/uikit/UiKit.h"
#include "table/BankView.h"
#include "table/RewardTweenClip.h"
#include "table/RewardViewLayout.h"
#include "table/ZavikGame.h"

namespace zavik {

namespace {

using engine::Vec2;

// Null passes through. The cast is unchecked, so the component must sit on an object whose
// transform is a RectTransform.
engine::RectTransform* RectOf(engine::Component* component) {
    return component ? static_cast<engine::RectTransform*>(component->transform()) : nullptr;
}

// How far the money line stands out from the badge's right edge, and how far it tucks in.
constexpr float kLineOut = 49;
constexpr float kLineTuck = 32;

}  // namespace

// Leaves fast and settles slowly, for the line sliding out. Built on first use and then kept.
const engine::CubicBezier& RewardView::Ease1() {
    if (!_ease1) _ease1.emplace(0.0f, 0.0f, 0.154f, 1.0f, engine::CubicBezier::Form::Exact);
    return *_ease1;
}

// The counterpart for sliding back in: it starts slowly and gathers speed.
const engine::CubicBezier& RewardView::Ease2() {
    if (!_ease2) _ease2.emplace(0.25f, 0.0f, 1.0f, 1.0f, engine::CubicBezier::Form::Exact);
    return *_ease2;
}

// The PlaySet methods start these two by name through Invoke, so the strings there and in
// CancelInvoke must match the names registered here.
void RewardView::Awake() {
    ENGINE_REGISTER_INVOKE(PlayRatingAnimation);
    ENGINE_REGISTER_INVOKE(PlayMoneyAnimation);
}

void RewardView::OnDestroy() {
    // At shutdown the tween system and the scene go with the service holder.
    if (!uikit::ShouldCleanUp()) return;
    KillAnimation();
    DestroyClip();
}

// The view's own Bank comes first, then the running game's; the result is null when neither
// exists, and callers check for that.
BankView* RewardView::Pot() const {
    if (BankView* bank = Bank.Get()) return bank;
    ZavikGame* game = ZavikGame::Instance();
    return game ? game->Bank.Get() : nullptr;
}

RewardTweenClip* RewardView::LiveClip() const {
    engine::GameObject* object = _rewardObject.Get();
    // A clip already marked for destruction counts as gone, even though its object can still be
    // reached.
    if (!object || object->IsDestroyPending()) return nullptr;
    return object->GetComponent<RewardTweenClip>();
}

float RewardView::BadgeWidth() const {
    engine::RectTransform* container = Container1.Get();
    return container ? container->sizeDelta().x : 0;
}

float RewardView::LinePadding() const {
    engine::HorizontalLayoutGroup* group = ContentGroup2.Get();
    return group ? group->padding.left : 0;
}

// True only while the money line moves, not while a reward waits for its delay or the clip is
// flying.
bool RewardView::IsPlaying() const {
    return _sequence.IsActive();
}

void RewardView::KillAnimation() {
    _sequence.Kill();
}

void RewardView::SetGroupAlpha(float alpha) {
    if (engine::CanvasGroup* group = MainGroup.Get()) group->SetAlpha(alpha);
}

// The left padding is what moves the money line: the layout group pushes its content to the right
// by this much.
void RewardView::SetPadding(float left) {
    if (engine::HorizontalLayoutGroup* group = ContentGroup2.Get()) group->padding.left = left;
}

// The width stored here is what BadgeWidth later reads to place the money line.
void RewardView::SetWidth(float width, float valueX, float valueY) {
    if (engine::RectTransform* container = Container1.Get())
        container->SetSizeDelta(Vec2(width, RewardViewLayout::kPlateHeight));
    if (engine::RectTransform* value = RectOf(Value1.Get())) value->SetAnchoredPosition(Vec2(valueX, valueY));
}

void RewardView::SetRatingValue(const RewardArgs& rewardArgs, bool isHidden) {
    // A money line still sliding would go on writing the padding and alpha set below.
    KillAnimation();
    uikit::SetActive(Container2 ? Container2->gameObject() : nullptr, true);
    if (engine::Image* icon = Icon1.Get()) {
        icon->SetSprite(RatingIcon);
        RectOf(icon)->SetSizeDelta(Vec2(36, 36));
    }
    const RewardViewLayout::IconPlan plan = RewardViewLayout::RatingIcons(rewardArgs);
    for (std::size_t i = 0; i < Icons.size(); ++i) {
        engine::Image* image = Icons[i].Get();
        if (!image) continue;
        const bool shown = static_cast<int>(i) < plan.Count();
        image->gameObject()->SetActive(shown);
        if (!shown) continue;
        if (plan.Star && i == 0) {
            image->SetSprite(StarIcon);
            continue;
        }
        // The star takes the first picture, so with a star Icons[1] shows Boosters[0]. Index 0
        // with a star never gets here.
        const std::string& booster = plan.Boosters[i - (plan.Star ? 1 : 0)];
        std::shared_ptr<engine::Sprite> sprite = BoostersAtlas ? BoostersAtlas->GetSprite(booster) : nullptr;
        if (!sprite) engine::Log::Warning("RewardView: no booster picture \"" + booster + "\"");
        image->SetSprite(std::move(sprite));
    }

    engine::Image* background = BackgroundImage1.Get();
    engine::Text* value = Value1.Get();
    if (rewardArgs.Protected) {
        if (background) background->SetSprite(PositiveRatingValue);
        if (value) value->SetColor(RatingWinColor);
    } else {
        if (background) background->SetSprite(rewardArgs.Win ? PositiveRatingValue : NegativeValue);
        if (value) value->SetColor(rewardArgs.Win ? RatingWinColor : RatingLooseColor);
    }
    float preferred = 0;
    if (value) {
        value->SetText(RewardViewLayout::RatingText(rewardArgs));
        preferred = RewardViewLayout::Measure(*value);
    }
    const RewardViewLayout::PlateLayout plate = RewardViewLayout::RatingPlate(preferred, plan.Count());
    const float width = RewardViewLayout::Rounded(plate.Width);
    SetWidth(width, plate.ValueX, -3);

    // The money line beside the badge.
    RewardViewLayout::SetCurrencyIcon(Icon2.Get(), rewardArgs.VirtualCurrency, 40);
    const std::string line = RewardViewLayout::MoneyLineText(rewardArgs);
    engine::Text* amount = Value2.Get();
    engine::Text* shown = Value2Visible.Get();
    // Value2 holds the final text and is the one measured, while Value2Visible may still read
    // "+0". The line's place thus depends on the full amount from the start.
    if (amount) amount->SetText(line);
    if (shown) shown->SetColor(MoneyColor);
    if (isHidden || !Permanent) {
        if (shown) shown->SetText(rewardArgs.Protected ? "Protected" : "+0");
        if (LabelGroup2) LabelGroup2->SetAlpha(0);
        // Tucked behind the badge: a badge 200 wide and an amount 60 wide give a padding of 200 -
        // 60 - 32 = 108. The shown, permanent line below gets 200 + 49 = 249.
        SetPadding(width - RewardViewLayout::Rounded(amount ? RewardViewLayout::Measure(*amount) : 0) - kLineTuck);
    } else {
        if (shown) shown->SetText(line);
        if (LabelGroup2) LabelGroup2->SetAlpha(1);
        SetPadding(width + kLineOut);
    }
    SetGroupAlpha(isHidden ? 0 : 1);
}

// Here the badge itself carries the amount, so the line is always left tucked and transparent,
// whatever isHidden or Permanent say.
void RewardView::SetMoneyValue(const RewardArgs& rewardArgs, bool isHidden) {
    KillAnimation();
    uikit::SetActive(Container2 ? Container2->gameObject() : nullptr, true);
    RewardViewLayout::SetCurrencyIcon(Icon1.Get(), rewardArgs.VirtualCurrency, 40);
    for (std::size_t i = 0; i < Icons.size(); ++i)
        if (engine::Image* image = Icons[i].Get()) {
            image->gameObject()->SetActive(i == 0);
            if (i == 0) image->SetSprite(StarIcon);
        }
    if (engine::Image* background = BackgroundImage1.Get())
        background->SetSprite(rewardArgs.Win ? PositiveValue : NegativeValue);
    const std::string text = RewardViewLayout::MoneyText(rewardArgs);
    float preferred = 0;
    if (engine::Text* value = Value1.Get()) {
        value->SetColor(MoneyColor);
        value->SetText(text);
        preferred = RewardViewLayout::Measure(*value);
    }
    const RewardViewLayout::PlateLayout plate = RewardViewLayout::MoneyPlate(preferred);
    const float width = RewardViewLayout::Rounded(plate.Width);
    SetWidth(width, plate.ValueX, -2);

    engine::Text* amount = Value2.Get();
    if (amount) amount->SetText(text);
    SetPadding(width - RewardViewLayout::Rounded(amount ? RewardViewLayout::Measure(*amount) : 0) - kLineTuck);
    if (LabelGroup2) LabelGroup2->SetAlpha(0);
    SetGroupAlpha(isHidden ? 0 : 1);
}

void RewardView::PlaySetRatingValue(const RewardArgs& rewardArgs) {
    // Kept because the clip, the pot and the money line need it after the delay, when the caller's
    // arguments may be gone.
    _record = rewardArgs;
    // Filled now but invisible: the clip needs the laid-out badge as its destination, and Landed
    // reveals it.
    SetRatingValue(rewardArgs, true);
    // A reward still waiting to start is replaced by this one.
    CancelInvoke("PlayRatingAnimation");
    CancelInvoke("PlayMoneyAnimation");
    Invoke("PlayRatingAnimation", rewardArgs.Delay);
}

void RewardView::PlaySetMoneyValue(const RewardArgs& rewardArgs) {
    _record = rewardArgs;
    SetMoneyValue(rewardArgs, true);
    CancelInvoke("PlayRatingAnimation");
    CancelInvoke("PlayMoneyAnimation");
    Invoke("PlayMoneyAnimation", rewardArgs.Delay + 0.05f);
}

void RewardView::PlayRatingAnimation() {
    PlayReward(true);
}

void RewardView::PlayMoneyAnimation() {
    PlayReward(false);
}

void RewardView::DestroyClip() {
    if (engine::GameObject* object = _rewardObject.Get()) engine::Object::Destroy(object);
    // Cleared at once, so LiveClip finds nothing from here on. The destroyed clip does not run its
    // completion action.
    _rewardObject = nullptr;
}

void RewardView::PlayReward(bool rating) {
    DestroyClip();
    // A money reward leaves the pot as its clip starts. For a rating reward MoneyLineShow takes it
    // out later, when the line has slid out.
    if (!rating)
        if (BankView* pot = Pot()) pot->ReduceValue(_record.MoneyChange, 0, 1);

    engine::Transform* root = RewardRoot.Get();
    RewardTweenClip* clip = RewardPrefab && root ? RewardPrefab(root) : nullptr;
    engine::RectTransform* destination = Content1.Get();
    // With no clip to fly, the reward goes straight to its end state, so the badge and money line
    // still appear.
    if (!clip || !destination) {
        engine::Log::Warning("RewardView: no reward clip to play; the badge shows at once");
        Landed(rating);
        return;
    }
    engine::GameObject* object = clip->gameObject();
    object->SetActive(true);
    clip->transform()->SetLocalPosition(engine::Vec3(0, 0, 0));
    clip->transform()->SetLocalScale(engine::Vec3(1, 1, 1));
    // Remembered before Play, so that Landed or a reset can remove the clip.
    _rewardObject = object;
    engine::Ref<RewardView> self = this;
    auto complete = [self, rating] {
        if (self) self->Landed(rating);
    };
    // The clip's enlarged badge shrinks to this view's own scale and lands on Content1, so it
    // covers the real badge when Landed swaps them.
    if (rating)
        clip->PrepareRating(_record, destination->position(), transform()->localScale(), complete, destination);
    else
        clip->PrepareMoney(_record, destination->position(), transform()->localScale(), complete, destination);
    clip->Play();
}

// Runs from within the clip's Finish and swaps the flying badge for the real one in a single step.
// A money reward, or a rating reward without a gain, ends here.
void RewardView::Landed(bool rating) {
    SetGroupAlpha(1);
    DestroyClip();
    if (rating && _record.MoneyChange > 0) MoneyLineShow();
}

float RewardView::GameSpeed() const {
    return ZavikGame::InverceTimeScale();
}

void RewardView::MoneyLineShow() {
    KillAnimation();
    engine::CanvasGroup* label = LabelGroup2.Get();
    if (label) label->SetAlpha(0);
    engine::Sequence s = engine::Tweens::Sequence();
    s.SetTarget(this);
    s.SetTimeScale(GameSpeed());
    engine::Ref<RewardView> self = this;
    // The slide runs from wherever the padding stands to 49 beyond the badge's right edge, so a
    // badge 200 wide ends at 249.
    const float out = BadgeWidth() + kLineOut;
    s.Insert(0, engine::Tweens::To([self] { return self ? self->LinePadding() : 0.f; },
                                   [self](const float& v) {
                                       if (self) self->SetPadding(v);
                                   },
                                   out, kLineSlide)
                    .SetTarget(this)
                    .SetEase(Ease1()));
    if (label) s.Insert(kLineFadeIn, engine::Tweens::Fade(label, 1, 0.1f).SetEase(engine::Ease::Linear));
    s.InsertCallback(kLineSlide, [self] {
        RewardView* me = self.Get();
        // A protected result pays nothing out: no coins fly, the pot stays as it is and the line
        // keeps the word "Protected".
        if (!me || me->_record.Protected) return;
        BankView* pot = me->Pot();
        CurrencySpawner* spawner = CurrencySpawner::Instance();
        engine::Text* potValue = pot ? pot->Value.Get() : nullptr;
        // The flying coins are decoration and are left out if a piece is missing; the pot and the
        // counter below still change.
        if (spawner && potValue && me->Icon2) {
            FlyCoinArgs args;
            args.RootRect = me->AnimationRootRect;
            args.SourceRect = RectOf(potValue);
            args.DestinationRect = RectOf(me->Icon2.Get());
            args.Length = 180;
            args.LengthRange = 60;
            args.Width = 90;
            args.TimeScale = 1.8f;
            args.Scale = 0.6f;
            args.UseSourceParent = false;
            args.Currency = me->_record.VirtualCurrency;
            args.Delay = 0;
            spawner->Launch(args, 0, kFlyingIcons, 0.6f);
        }
        if (pot) pot->ReduceValue(me->_record.MoneyChange, 0, 1);
        if (CurrencyCounter* counter = me->ValueCounter2.Get()) counter->Launch(0, me->_record.MoneyChange, 1, 0.1f);
    });
    // A permanent line stays out. Otherwise MoneyLineHide takes over from inside this sequence,
    // killing it and storing its own.
    if (!Permanent)
        s.InsertCallback(kLineHideAt, [self] {
            if (self) self->MoneyLineHide();
        });
    _sequence = s;
}

void RewardView::MoneyLineHide() {
    KillAnimation();
    engine::Sequence s = engine::Tweens::Sequence();
    s.SetTarget(this);
    s.SetTimeScale(GameSpeed());
    if (engine::CanvasGroup* label = LabelGroup2.Get())
        s.Insert(0, engine::Tweens::Fade(label, 0, 0.1f).SetEase(engine::Ease::Linear));
    engine::RectTransform* amount = RectOf(Value2.Get());
    const float box = amount ? RewardViewLayout::Rounded(amount->rect().width) : 0;
    // The same tucked place that SetRatingValue starts from, this time using the laid-out width of
    // Value2: 200 - 60 - 32 = 108 again.
    const float tucked = BadgeWidth() - box - kLineTuck;
    engine::Ref<RewardView> self = this;
    s.Insert(0, engine::Tweens::To([self] { return self ? self->LinePadding() : 0.f; },
                                   [self](const float& v) {
                                       if (self) self->SetPadding(v);
                                   },
                                   tucked, kLineSlide)
                    .SetTarget(this)
                    .SetEase(Ease2()));
    _sequence = s;
}

void RewardView::SetDefaultState() {
    KillAnimation();
    DestroyClip();
    // Without a name this drops every waiting call, so a delayed reward cannot start after the
    // reset.
    CancelInvoke();
    SetGroupAlpha(0);
}

}  // namespace zavik
