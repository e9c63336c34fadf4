/*
 * Finds the place of a seat's reward badge and builds the badge there. One transparent root holds
 * two layers, the money line and the badge plate, and the RewardView on that root receives
 * references to their parts together with the sprites it may need. Several pictures are left
 * without a sprite, as slots for the view to fill. The order of creation matters, since later
 * siblings are drawn over earlier ones.
 */
#include "table/SeatRewardParts.h"

#include <algorithm>
#include <string>

#include "economy/CurrencyCounter.h"
#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "foundation/uikit/SceneBuild.h"
#include "table/RewardTweenClip.h"
#include "table/RewardView.h"
#include "table/RewardViewLayout.h"

namespace zavik {

namespace {

using engine::Color;
using engine::Vec2;

// The badge and its money line at their widest common size, kept on the 750-unit screen.
constexpr float kBadgeAndLine = 340;
// Half of the 750-unit width, as places are measured from the centre.
constexpr float kScreenHalf = 375;
// Margin on the left side; on the right the badge with its line may reach the screen's edge.
constexpr float kEdge = 10;
constexpr float kSmallIconSize = 24;

// The cast is unchecked, so pass only objects made as UI, whose transform is a RectTransform.
engine::RectTransform* Rect(engine::GameObject* object) {
    return static_cast<engine::RectTransform*>(object->transform());
}

// By default `position` runs from the middle of the parent's left edge to the part's own centre. A
// part of width 36 at x 30 therefore covers 12 to 48.
engine::GameObject* Part(const std::string& name, engine::Transform* parent, Vec2 position, Vec2 size,
                         Vec2 anchor = Vec2(0, 0.5f), Vec2 pivot = Vec2(0.5f, 0.5f)) {
    engine::GameObject* object = uikit::MakeRect(name, parent, anchor, position, size);
    Rect(object)->SetPivot(pivot);
    return object;
}

// `grow` widens the rectangle beyond its parent, half on each side, and `shift` then moves it as a
// whole.
engine::GameObject* Stretched(const std::string& name, engine::Transform* parent, Vec2 grow = Vec2(0, 0),
                              Vec2 shift = Vec2(0, 0)) {
    engine::GameObject* object = uikit::MakeStretched(name, parent, grow);
    Rect(object)->SetAnchoredPosition(shift);
    return object;
}

engine::Image* Picture(engine::GameObject* object, std::shared_ptr<engine::Sprite> sprite, bool sliced = false) {
    return uikit::AddImage(object, std::move(sprite), engine::Color::white(), sliced, false);
}

engine::Text* Label(engine::GameObject* object, float size, Color color) {
    engine::Text* label = uikit::AddText(object, size, color, true, engine::TextAlignment::Left);
    label->SetWordWrapping(false);
    return label;
}

}  // namespace

// The left edge is held between -365 and 35. A seat far to the right gives 35, and 35 + 340 ends
// exactly at the screen's edge, 375. Vertically the place is 70 below the seat's lower edge: a
// seat 120 high centred at 0 gives -130.
engine::Vec2 RewardBadgePlace(const SeatLayout& layout) {
    const float left = std::clamp(layout.Seat.Center.x - RewardViewLayout::kMinimumWidth / 2, -kScreenHalf + kEdge,
                                  kScreenHalf - kBadgeAndLine);
    // Under the name plate, which hangs 35 units below the seat.
    return Vec2(left, layout.Seat.Center.y - layout.Seat.Size.y / 2 - 70);
}

// `badgeLeft` is the middle of the badge's left edge, measured from the seat's centre, so the
// result of RewardBadgePlace fits it. With the pivot on that edge the badge widens to the right.
// The seat must exist, and the returned view belongs to the object built under it.
RewardView* BuildRewardView(engine::GameObject* seat, engine::Vec2 badgeLeft, engine::RectTransform* rewardRoot,
                            engine::RectTransform* animationRoot, bool permanent) {
    engine::GameObject* object =
        Part("Reward", seat->transform(), badgeLeft,
             Vec2(RewardViewLayout::kMinimumWidth, RewardViewLayout::kPlateHeight), Vec2(0.5f, 0.5f), Vec2(0, 0.5f));
    auto* group = object->AddComponent<engine::CanvasGroup>();
    // Hides both layers until the view raises this group's alpha; it also scales whatever alpha
    // the money line has of its own.
    group->SetAlpha(0);
    group->blocksRaycasts = false;
    group->interactable = false;
    auto* view = object->AddComponent<RewardView>();
    view->Permanent = permanent;
    view->MainGroup = group;
    view->RewardRoot = rewardRoot;
    view->AnimationRootRect = animationRoot;
    // Each call builds a new clip under the parent it is given.
    view->RewardPrefab = [](engine::Transform* parent) { return RewardTweenClip::Build(parent); };
    view->BoostersAtlas = engine::GeneratedArt::BoosterAtlas();
    view->RatingIcon = engine::GeneratedArt::RewardRatingIcon(72);
    view->StarIcon = engine::GeneratedArt::RewardStar(48);
    view->PositiveValue = engine::GeneratedArt::RewardPlate(engine::RewardPlateKind::MoneyWon);
    view->NegativeValue = engine::GeneratedArt::RewardPlate(engine::RewardPlateKind::Lost);
    view->PositiveRatingValue = engine::GeneratedArt::RewardPlate(engine::RewardPlateKind::RatingWon);

    // The money line first, so the badge covers it while it is tucked in.
    engine::GameObject* line =
        Part("Container2", object->transform(), Vec2(0, 0), Vec2(600, 64), Vec2(0, 0.5f), Vec2(0, 0.5f));
    // A second group inside the main one lets the money line fade apart from the badge.
    auto* lineGroup = line->AddComponent<engine::CanvasGroup>();
    lineGroup->SetAlpha(0);
    lineGroup->blocksRaycasts = false;
    view->Container2 = Rect(line);
    view->LabelGroup2 = lineGroup;
    engine::GameObject* content = Stretched("ContentGroup2", line->transform());
    auto* layout = content->AddComponent<engine::HorizontalLayoutGroup>();
    layout->childAlignment = engine::ChildAlignment::MiddleLeft;
    // Widths follow the content but heights do not, so the amount keeps its 44 units and the icon
    // its 40.
    layout->childControlWidth = true;
    layout->childControlHeight = false;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    layout->spacing = 6;
    view->ContentGroup2 = layout;
    engine::GameObject* amount = Part("Value2", content->transform(), Vec2(0, 0), Vec2(80, 44));
    // The width-giving text stays unseen; the counter writes the shown one over it.
    engine::Text* value2 = Label(amount, 28, Color(1, 1, 1, 0));
    view->Value2 = value2;
    // The growth of 132 gives 66 on each side, and the shift of -4 turns that into 70 on the left
    // and 62 on the right. The right part reaches under the icon, which takes 6 of spacing plus
    // 40, and leaves 16 beyond it. Created before the shown text and the icon, the plate stays
    // behind both.
    view->BackgroundImage2 = Picture(Stretched("BackgroundImage2", amount->transform(), Vec2(70 + 62, 8), Vec2(-4, 0)),
                                     engine::GeneratedArt::RewardPlate(engine::RewardPlateKind::MoneyWon), true);
    // A child of the amount and not of the row, so its text can change while counting without
    // moving the icon.
    engine::Text* shown = Label(Stretched("Value2Visible", amount->transform()), 28, view->MoneyColor);
    view->Value2Visible = shown;
    auto* counter = shown->gameObject()->AddComponent<CurrencyCounter>();
    counter->CounterText = shown;
    counter->Format = "+{0}";
    view->ValueCounter2 = counter;
    engine::GameObject* icon2 = Part("Icon2", content->transform(), Vec2(0, 0), Vec2(40, 40));
    auto* iconSize = icon2->AddComponent<engine::LayoutElement>();
    // The icon has no sprite yet, so its width is fixed here; otherwise the row would have nothing
    // to size it by.
    iconSize->minWidth = iconSize->preferredWidth = 40;
    view->Icon2 = Picture(icon2, nullptr);

    // The badge.
    engine::GameObject* badge =
        Part("Container1", object->transform(), Vec2(0, 0),
             Vec2(RewardViewLayout::kMinimumWidth, RewardViewLayout::kPlateHeight), Vec2(0, 0.5f), Vec2(0, 0.5f));
    view->Container1 = Rect(badge);
    engine::GameObject* plate = Stretched("Content1", badge->transform());
    // The icons and the value hang on this plate from its left edge, so they stay in place when
    // the badge widens.
    view->Content1 = Rect(plate);
    view->BackgroundImage1 = Picture(plate, nullptr, true);
    view->Icon1 = Picture(Part("Icon1", plate->transform(), Vec2(30, 0), Vec2(36, 36)), nullptr);
    // Four slots, stored from left to right. The first is centred at 60 and covers 48 to 72,
    // starting just where the main icon ends.
    for (int i = 0; i < 4; ++i)
        view->Icons.emplace_back(Picture(Part("Icon" + std::to_string(i), plate->transform(),
                                              Vec2(60 + RewardViewLayout::kIconStep * static_cast<float>(i), 0),
                                              Vec2(kSmallIconSize, kSmallIconSize)),
                                         nullptr));
    // Has the same place and size as the main icon and is created after it, so it covers that icon
    // once switched on.
    engine::GameObject* protector = Part("ProtectorImage1", plate->transform(), Vec2(30, 0), Vec2(36, 36));
    view->ProtectorImage1 = Picture(protector, nullptr);
    protector->SetActive(false);
    // 200 wide around 178, the label starts at 78, and its left-aligned text begins there, 6 units
    // past the first small icon.
    view->Value1 = Label(Part("Value1", plate->transform(), Vec2(178, -3), Vec2(200, 44)), 30, view->RatingWinColor);
    return view;
}

}  // namespace zavik
