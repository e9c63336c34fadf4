/*
 * Builds the reward clip out of generated pictures and plays it with one tween sequence. Build
 * makes the object tree once and leaves the badge container inactive. Each showing then needs
 * PrepareRating or PrepareMoney, which store the arguments, fill and size the badge and put the
 * beam, star, bands and veil back in their starting pose, followed by Play, whose tweens set out
 * from that pose. The sequence ends in Finish, which hides the badge and runs the stored
 * completion action; SetDefaultState stops a clip without running it. Times in Play are clip units
 * multiplied by DurationScale.
 */
#include "table/RewardTweenClip.h"

#include <string>

#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/image/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/screen/CameraScaler.h"
#include "foundation/services/Managers.h"
#include "foundation/sound/AudioService.h"
#include "foundation/uikit/SceneBuild.h"
#include "foundation/uikit/UiKit.h"
#include "table/RewardViewLayout.h"

namespace zavik {

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// The beam's rectangle is thin in clip units; its picture is drawn this many times taller.
constexpr float kBeamThickness = 12;
constexpr float kSmallIconSize = 24;

engine::RectTransform* Rect(engine::GameObject* object) {
    return uikit::RectOf(object);
}

// Positions are offsets from the anchor, which is the parent's centre by default. SetBeam and Play
// rely on that: their x values run from a negative left end to a positive right end.
engine::GameObject* Part(const std::string& name, engine::Transform* parent, Vec2 position, Vec2 size,
                         Vec2 anchor = Vec2(0.5f, 0.5f)) {
    return uikit::MakeRect(name, parent, anchor, position, size);
}

engine::GameObject* Stretched(const std::string& name, engine::Transform* parent, Vec2 grow = Vec2(0, 0)) {
    return uikit::MakeStretched(name, parent, grow);
}

// The clip's pictures are simple unless told otherwise and let pointers through.
engine::Image* Picture(engine::GameObject* object, std::shared_ptr<engine::Sprite> sprite, Color color,
                       bool sliced = false) {
    return uikit::AddImage(object, std::move(sprite), color, sliced, false);
}

}  // namespace

// Only creates and wires the parts. Texts, badge pictures and plate width stay unset until one of
// the Prepare methods fills them, so a freshly built clip is not ready for Play.
RewardTweenClip* RewardTweenClip::Build(engine::Transform* parent) {
    engine::GameObject* root = Stretched("RewardClip", parent);
    auto* clip = root->AddComponent<RewardTweenClip>();

    clip->Blackout =
        Picture(Stretched("Blackout", root->transform()), engine::GeneratedArt::RewardVeil(), Color(0, 0, 0, 0), true);

    engine::GameObject* content = Stretched("Content", root->transform());
    // One group fades all four bands together. The beam, the star and the badge container hang
    // under the root instead, so this alpha does not touch them.
    auto* group = content->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;
    clip->ContentGroup = group;
    const Vec2 glowBand(740, 56), halfBand(560, 50);
    clip->BackgroundPart1 = Rect(Part("BackgroundPart1", content->transform(), Vec2(0, -57), glowBand));
    Picture(clip->BackgroundPart1->gameObject(), engine::GeneratedArt::RewardBeam(), Color(1, 0.86f, 0.5f, 0.45f),
            true);
    clip->BackgroundPart2 = Rect(Part("BackgroundPart2", content->transform(), Vec2(0, 57), glowBand));
    Picture(clip->BackgroundPart2->gameObject(), engine::GeneratedArt::RewardBeam(), Color(1, 0.86f, 0.5f, 0.45f),
            true);
    // The halves start 200 units to either side and Play slides both to x = 0, keeping their
    // heights of 25 and -25. SetBeam repeats these starting positions, and those of the two glow
    // bands, so a change here must be made there too.
    clip->Part1 = Rect(Part("Part1", content->transform(), Vec2(-200, 25), halfBand));
    Picture(clip->Part1->gameObject(), engine::GeneratedArt::RewardBand(true), Color(1, 1, 1, 1), true);
    clip->Part2 = Rect(Part("Part2", content->transform(), Vec2(200, -25), halfBand));
    Picture(clip->Part2->gameObject(), engine::GeneratedArt::RewardBand(false), Color(1, 1, 1, 1), true);

    // The beam grows from its left end.
    engine::GameObject* laser = Part("Laser", root->transform(), Vec2(0, 0), Vec2(0, 1.782f));
    Rect(laser)->SetPivot(Vec2(0, 0.5f));
    // Only the height is scaled, so sizes stay in clip units: 1.782 is drawn about 21.4 tall at
    // the start, and the 7.128 that Play grows it to about 85.5.
    laser->transform()->SetLocalScale(Vec3(1, kBeamThickness, 1));
    Picture(laser, engine::GeneratedArt::RewardBeam(), Color(1, 0.95f, 0.8f, 1), true);
    clip->Laser = Rect(laser);
    engine::GameObject* star = Part("Star", root->transform(), Vec2(0, 0), Vec2(96, 96));
    Picture(star, engine::GeneratedArt::RewardStar(96), Color(1, 1, 1, 1));
    clip->Star = Rect(star);

    engine::GameObject* container = Part("Container", root->transform(), Vec2(0, 0), Vec2(160, 64));
    clip->ContainerRect = Rect(container);
    // Stretched over the container, so the content and both plates take their size from it and
    // SetContentWidth has just one width to set.
    engine::GameObject* contentRect = Stretched("ContentRect", container->transform());
    clip->ContentRect = Rect(contentRect);
    clip->Background2 =
        Picture(Stretched("Background2", contentRect->transform(), Vec2(18, 18)), nullptr, Color(1, 1, 1, 0.35f), true);
    clip->Background1 = Picture(Stretched("Background1", contentRect->transform()), nullptr, Color(1, 1, 1, 1), true);
    const Vec2 left(0, 0.5f);
    clip->Icon =
        Picture(Part("Icon", contentRect->transform(), Vec2(30, 0), Vec2(36, 36), left), nullptr, Color(1, 1, 1, 1));
    // Four slots in a row, kIconStep apart, starting at x = 60. The Prepare methods loop over
    // these slots and not over the icon plan, so a plan with more than four pictures would show
    // its first four.
    for (int i = 0; i < 4; ++i)
        clip->Icons.emplace_back(Picture(Part("SmallIcon" + std::to_string(i), contentRect->transform(),
                                              Vec2(60 + RewardViewLayout::kIconStep * static_cast<float>(i), 0),
                                              Vec2(kSmallIconSize, kSmallIconSize), left),
                                         nullptr, Color(1, 1, 1, 1)));
    engine::GameObject* value = Part("Value", contentRect->transform(), Vec2(178, -3), Vec2(200, 44), left);
    auto* label = value->AddComponent<engine::Text>();
    label->SetFontSize(30);
    label->SetBold(true);
    label->SetAlignment(engine::TextAlignment::Left);
    // The plate's width is worked out from the measured text, so the text has to stay on one line.
    label->SetWordWrapping(false);
    label->SetRichText(false);
    label->raycastTarget = false;
    clip->Value = label;

    clip->StarIcon = engine::GeneratedArt::RewardStar(48);
    clip->BoostersAtlas = engine::GeneratedArt::BoosterAtlas();
    clip->RatingSprite = engine::GeneratedArt::RewardRatingIcon(72);
    clip->PositiveValue = engine::GeneratedArt::RewardPlate(engine::RewardPlateKind::MoneyWon);
    clip->PositiveRatingValue = engine::GeneratedArt::RewardPlate(engine::RewardPlateKind::RatingWon);
    clip->NegativeValue = engine::GeneratedArt::RewardPlate(engine::RewardPlateKind::Lost);
    // Hidden until Prepare switches it on, since the badge has neither text nor plate yet.
    container->SetActive(false);
    return clip;
}

// The beam's height tween in Play holds a bare pointer to the beam, so the sequence must not
// outlive the clip's parts.
void RewardTweenClip::OnDestroy() {
    if (uikit::ShouldCleanUp()) _sequence.Kill();
}

// The completion action is not run here: killing the sequence also drops the callback that would
// have called Finish.
void RewardTweenClip::SetDefaultState() {
    _sequence.Kill();
    if (engine::RectTransform* container = ContainerRect.Get()) container->gameObject()->SetActive(false);
}

void RewardTweenClip::Prepare(const RewardArgs& args, Vec3 destinationPosition, Vec3 destinationScale,
                              std::function<void()> completeCallback) {
    // A sequence left over from an earlier showing would still reach its last callback and make
    // Finish run the new completion action too early.
    _sequence.Kill();
    // Every canvas is a screen-space overlay, so the destination's world point is already the
    // point the flying badge moves to.
    _record = args;
    _destinationPosition = destinationPosition;
    _destinationScale = destinationScale;
    _completeCallback = std::move(completeCallback);
    if (engine::RectTransform* container = ContainerRect.Get()) {
        container->gameObject()->SetActive(true);
        container->SetAnchoredPosition(Vec2(0, 0));
        // The badge waits in the middle at one and a half times its size; the flight in Play
        // shrinks it to the destination's scale.
        container->SetLocalScale(Vec3(1.5f, 1.5f, 1));
    }
}

// Sets the plate's width through the container and places the label within it. The label's
// position given in Build is therefore only provisional.
void RewardTweenClip::SetContentWidth(float width, float valueX, float valueY) {
    if (engine::RectTransform* content = ContentRect.Get()) {
        // The content rectangle and both plates follow the container's width.
        if (engine::RectTransform* container = ContainerRect.Get())
            container->SetSizeDelta(Vec2(width, RewardViewLayout::kPlateHeight));
        // Zero means no difference from the stretched parent, so the content is exactly as wide
        // and tall as the container.
        content->SetSizeDelta(Vec2(0, 0));
    }
    if (engine::Text* value = Value.Get())
        static_cast<engine::RectTransform*>(value->transform())->SetAnchoredPosition(Vec2(valueX, valueY));
}

void RewardTweenClip::PrepareRating(const RewardArgs& args, Vec3 destinationPosition, Vec3 destinationScale,
                                    std::function<void()> completeCallback, engine::RectTransform*) {
    Prepare(args, destinationPosition, destinationScale, std::move(completeCallback));
    if (engine::Image* icon = Icon.Get()) {
        icon->SetSprite(RatingSprite);
        static_cast<engine::RectTransform*>(icon->transform())->SetSizeDelta(Vec2(36, 36));
    }
    const RewardViewLayout::IconPlan plan = RewardViewLayout::RatingIcons(args);
    for (std::size_t i = 0; i < Icons.size(); ++i) {
        engine::Image* image = Icons[i].Get();
        if (!image) continue;
        // The star, when there is one, takes the first picture and moves the boosters along by
        // one: with a star, Icons[1] shows Boosters[0]; without one, Icons[0] does. With a star,
        // slot is -1 for the first picture, but that branch never reads it.
        const int slot = static_cast<int>(i) - (plan.Star ? 1 : 0);
        const bool shown = static_cast<int>(i) < plan.Count();
        image->gameObject()->SetActive(shown);
        if (!shown) continue;
        if (plan.Star && i == 0)
            image->SetSprite(StarIcon);
        else
            image->SetSprite(BoostersAtlas ? BoostersAtlas->GetSprite(plan.Boosters[static_cast<std::size_t>(slot)])
                                           : nullptr);
    }
    const bool win = args.Win;
    std::shared_ptr<engine::Sprite> background = win ? PositiveRatingValue : NegativeValue;
    Color color = win ? RatingWinColor : RatingLooseColor;
    // Protection outranks the result: a protected loss gets the plate and text colour of a win.
    if (args.Protected) {
        background = PositiveRatingValue;
        color = RatingWinColor;
        if (engine::Image* b1 = Background1.Get()) b1->SetSprite(PositiveRatingValue);
    } else {
        if (engine::Image* b1 = Background1.Get()) b1->SetSprite(background);
        if (engine::Image* b2 = Background2.Get()) b2->SetSprite(background);
    }
    float preferred = 0;
    if (engine::Text* value = Value.Get()) {
        // The text must be set before it is measured, because the plate is sized from the result.
        // Without a label the measure stays 0 and the plate is laid out for the icons alone.
        value->SetText(RewardViewLayout::RatingText(args));
        value->SetColor(color);
        preferred = RewardViewLayout::Measure(*value);
    }
    const RewardViewLayout::PlateLayout plate = RewardViewLayout::RatingPlate(preferred, plan.Count());
    SetContentWidth(plate.Width, plate.ValueX, -3);
    SetBeam();
}

void RewardTweenClip::PrepareMoney(const RewardArgs& args, Vec3 destinationPosition, Vec3 destinationScale,
                                   std::function<void()> completeCallback, engine::RectTransform*) {
    Prepare(args, destinationPosition, destinationScale, std::move(completeCallback));
    RewardViewLayout::SetCurrencyIcon(Icon.Get(), args.VirtualCurrency, 40);
    // A money badge has a fixed icon row: the star in the first slot and the others switched off,
    // which also clears boosters left by an earlier rating badge.
    for (std::size_t i = 0; i < Icons.size(); ++i)
        if (engine::Image* image = Icons[i].Get()) {
            image->gameObject()->SetActive(i == 0);
            if (i == 0) image->SetSprite(StarIcon);
        }
    const std::shared_ptr<engine::Sprite> background = args.Win ? PositiveValue : NegativeValue;
    if (engine::Image* b1 = Background1.Get()) b1->SetSprite(background);
    if (engine::Image* b2 = Background2.Get()) b2->SetSprite(background);
    float preferred = 0;
    if (engine::Text* value = Value.Get()) {
        value->SetText(RewardViewLayout::MoneyText(args));
        value->SetColor(MoneyColor);
        preferred = RewardViewLayout::Measure(*value);
    }
    const RewardViewLayout::PlateLayout plate = RewardViewLayout::MoneyPlate(preferred);
    SetContentWidth(plate.Width, plate.ValueX, -2);
    SetBeam();
}

// Puts back what an earlier Play has moved, faded or hidden. The tweens in Play mostly give only
// end values, so a part left out here would start from where the last showing ended.
void RewardTweenClip::SetBeam() {
    const float width = CameraScaler::WidhtInUnitReal();
    // The beam's path stops 75 units short of either screen edge: a width of 1920 gives x0 = -885
    // here and end = 885 in Play. Both methods must use the same 150.
    const float x0 = -(width - 150) / 2;
    if (engine::RectTransform* laser = Laser.Get()) {
        laser->SetAnchoredPosition(Vec2(x0, 0));
        laser->SetSizeDelta(Vec2(0, 1.782f));
    }
    if (engine::RectTransform* star = Star.Get()) {
        // The last showing switched the star off once it had crossed.
        star->gameObject()->SetActive(true);
        star->SetAnchoredPosition(Vec2(x0, 0));
        star->SetLocalRotation(Vec3(0, 0, 0));
    }
    if (engine::RectTransform* p = Part1.Get()) p->SetAnchoredPosition(Vec2(-200, 25));
    if (engine::RectTransform* p = Part2.Get()) p->SetAnchoredPosition(Vec2(200, -25));
    if (engine::RectTransform* p = BackgroundPart1.Get()) p->SetAnchoredPosition(Vec2(0, -57));
    if (engine::RectTransform* p = BackgroundPart2.Get()) p->SetAnchoredPosition(Vec2(0, 57));
    if (engine::Image* blackout = Blackout.Get()) {
        blackout->SetColor(Color(0, 0, 0, 0));
        blackout->gameObject()->SetActive(true);
    }
    if (engine::CanvasGroup* group = ContentGroup.Get()) group->SetAlpha(0);
}

// Needs a Prepare call before it, for the pose, the destination and the record whose Win picks the
// sound. Without an audio service the clip plays silently.
void RewardTweenClip::Play() {
    if (AudioService* audio = Managers::Audio())
        audio->PlaySound(_record.Win ? "game_end_winner" : "game_end_looser", 1);
    const float d = DurationScale;
    const float width = CameraScaler::WidhtInUnitReal();
    const float end = (width - 150) / 2;
    engine::Sequence s = engine::Tweens::Sequence();
    s.SetTarget(this);

    // The beam.
    if (engine::RectTransform* laser = Laser.Get()) {
        // The beam first grows rightwards to the full path in 0.33 units. Then, in 0.25 units, its
        // left end travels to the right end while its height shrinks to nothing, so it seems to
        // run out of the screen.
        s.Insert(0,
                 engine::Tweens::SizeDelta(laser, Vec2(width - 150, 7.128f), 0.33f * d).SetEase(engine::Ease::Linear));
        engine::Tween thin =
            engine::Tweens::To([laser] { return laser->sizeDelta().y; },
                               [laser](const float& h) { laser->SetSizeDelta(Vec2(laser->sizeDelta().x, h)); }, 0,
                               0.25f * d)
                .SetTarget(laser);
        s.Insert(0.33f * d, thin.SetEase(engine::Ease::Linear));
        s.Insert(0.33f * d, engine::Tweens::AnchorPosX(laser, end, 0.25f * d).SetEase(engine::Ease::Linear));
    }
    if (engine::RectTransform* star = Star.Get()) {
        // FastBeyond360 makes the star turn almost a full circle; the short way to -359 degrees
        // would be a turn of one degree.
        s.Insert(0, engine::Tweens::LocalRotate(star, Vec3(0, 0, -359), 0.25f * d, engine::RotateMode::FastBeyond360)
                        .SetEase(engine::Ease::Linear));
        s.Insert(0, engine::Tweens::AnchorPosX(star, end, 0.25f * d).SetEase(engine::Ease::Linear));
        engine::Ref<engine::RectTransform> starRef = star;
        s.InsertCallback(0.66f * d, [starRef] {
            if (starRef) starRef->gameObject()->SetActive(false);
        });
    }
    if (engine::Image* blackout = Blackout.Get()) {
        s.Insert(0, engine::Tweens::Fade(blackout, 0.5f, 0.2f * d).SetEase(engine::Ease::InCubic));
        // Starts at 0.73 and takes 0.35, so the veil is clear exactly at kLength, 1.08.
        s.Insert(0.73f * d, engine::Tweens::Fade(blackout, 0, 0.35f * d).SetEase(engine::Ease::InCubic));
    }

    // The content between its two halves.
    if (engine::RectTransform* p = Part1.Get())
        s.Insert(0, engine::Tweens::AnchorPosX(p, 0, 0.33f * d).SetEase(engine::Ease::Linear));
    if (engine::RectTransform* p = Part2.Get())
        s.Insert(0, engine::Tweens::AnchorPosX(p, 0, 0.33f * d).SetEase(engine::Ease::Linear));
    if (engine::RectTransform* p = BackgroundPart1.Get())
        s.Insert(0, engine::Tweens::AnchorPosY(p, -25, 0.33f * d).SetEase(engine::Ease::Linear));
    if (engine::RectTransform* p = BackgroundPart2.Get())
        s.Insert(0, engine::Tweens::AnchorPosY(p, 25, 0.33f * d).SetEase(engine::Ease::Linear));
    if (engine::CanvasGroup* group = ContentGroup.Get())
        s.Insert(0.3f * d, engine::Tweens::Fade(group, 1, 0.1f * d).SetEase(engine::Ease::InOutCubic));

    // The flight into the seat's badge.
    if (engine::RectTransform* container = ContainerRect.Get()) {
        // The flight takes 0.25 from kFlightStart, and 0.83 + 0.25 = 1.08, so the badge arrives
        // just as Finish runs. Changing one of these numbers means changing the others.
        s.Insert(kFlightStart * d,
                 engine::Tweens::Move(container, _destinationPosition, 0.25f * d).SetEase(engine::Ease::InOutCubic));
        s.Insert(kFlightStart * d,
                 engine::Tweens::Scale(container, _destinationScale, 0.25f * d).SetEase(engine::Ease::InOutCubic));
    }
    // The callback holds a Ref and not a bare pointer, so it does nothing if the clip has been
    // destroyed.
    engine::Ref<RewardTweenClip> self = this;
    s.InsertCallback(kLength * d, [self] {
        if (self) self->Finish();
    });
    // Kept so that IsPlaying can report the clip and Prepare, SetDefaultState and OnDestroy can
    // stop it.
    _sequence = s;
}

// Hides only the badge. The bands keep the alpha they faded in to, and go when the owner removes
// the clip, as RewardView::Landed does.
void RewardTweenClip::Finish() {
    if (engine::RectTransform* container = ContainerRect.Get()) container->gameObject()->SetActive(false);
    // The action is moved out and called last because it may destroy this clip or prepare it
    // again; no member is touched after the call.
    std::function<void()> complete = std::move(_completeCallback);
    _completeCallback = nullptr;
    _sequence.Kill();
    if (complete) complete();
}

}  // namespace zavik
