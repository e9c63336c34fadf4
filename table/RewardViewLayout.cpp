/*
 * Works out what a reward badge writes and how wide its plate is, from a RewardArgs record and a
 * measured label width. The caller measures the label with Measure, takes the icon count from
 * RatingIcons, and passes both to RatingPlate or MoneyPlate, which share the clamping in Plate.
 * RatingIcons and RatingText test the record's flags in the same order, so the icons and the word
 * describe the same case. The only shared state is the replaceable measurer.
 */
#include "table/RewardViewLayout.h"

#include <algorithm>
#include <cmath>

#include "economy/CurrencyIconsStorage.h"
#include "engine/assets/GeneratedArt.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace zavik {

namespace {

// Clamps the width and moves the value right by half of what was added. For a money label 40 wide,
// MoneyPlate passes 149 and 190: the plate becomes 160 and the value stands at 190 + 5.5 = 195.5.
RewardViewLayout::PlateLayout Plate(float unclamped, float valueX) {
    RewardViewLayout::PlateLayout plate;
    plate.Width = std::clamp(unclamped, RewardViewLayout::kMinimumWidth, RewardViewLayout::kMaximumWidth);
    // A short value is centred on the widened plate.
    plate.ValueX =
        valueX + (unclamped < RewardViewLayout::kMinimumWidth ? (RewardViewLayout::kMinimumWidth - unclamped) / 2 : 0);
    return plate;
}

// Only the plus is added here, since to_string already writes the minus. With signZero a 0 gives
// "+0", otherwise "0".
std::string Signed(int value, bool signZero) {
    const bool plus = signZero ? value >= 0 : value > 0;
    return (plus ? "+" : "") + std::to_string(value);
}

}  // namespace

std::vector<std::string> RewardViewLayout::Boosters(const RewardArgs& args) {
    std::vector<std::string> boosters;
    for (const ScoreDetail& line : args.Detailing)
        if (line.Source == "booster") boosters.push_back(line.SourceX);
    return boosters;
}

RewardViewLayout::IconPlan RewardViewLayout::RatingIcons(const RewardArgs& args) {
    IconPlan plan;
    if (args.Protected) {
        plan.Boosters = Boosters(args);
        return plan;
    }
    plan.Star = true;
    // A recession record with a gain does not stop here: it shows its boosters, just as RatingText
    // then shows the signed number instead of the word.
    if (args.Promo || (args.Deflation && args.RatingChange <= 0)) return plan;
    plan.Boosters = Boosters(args);
    return plan;
}

std::string RewardViewLayout::RatingText(const RewardArgs& args) {
    if (args.Protected) return "Protected";
    if (args.Promo) return "Promo";
    if (args.Deflation && args.RatingChange <= 0) return "Recession";
    return Signed(args.RatingChange, true);
}

std::string RewardViewLayout::MoneyText(const RewardArgs& args) {
    if (args.Protected) return "Protected";
    return Signed(args.MoneyChange, false);
}

std::string RewardViewLayout::MoneyLineText(const RewardArgs& args) {
    if (args.Protected) return "Protected";
    return "+" + std::to_string(args.MoneyChange);
}

// The base offsets already hold one icon, so only further icons widen the plate. A label 50 wide
// with 3 icons gets 36 extra: width 172, value at 214. With no icons the term is -18 and the value
// moves left.
RewardViewLayout::PlateLayout RewardViewLayout::RatingPlate(float preferredWidth, int iconCount) {
    const float icons = kIconStep * static_cast<float>(iconCount - 1);
    return Plate(preferredWidth + 86 + icons, 178 + icons);
}

RewardViewLayout::PlateLayout RewardViewLayout::MoneyPlate(float preferredWidth) {
    return Plate(preferredWidth + 109, 190);
}

float RewardViewLayout::Rounded(float width) {
    return std::nearbyint(width);
}

void RewardViewLayout::SetCurrencyIcon(engine::Image* image, VirtualCurrency currency, float size) {
    if (!image) return;
    if (CurrencyIconsStorage* icons = CurrencyIconsStorage::Instance()) {
        icons->SetIcon(image, currency, VirtualCurrencyIconType::original);
    } else {
        // Without an icon store, any currency other than chips and gems gets the coin picture.
        const engine::IconKind kind = currency == VirtualCurrency::chips  ? engine::IconKind::Chip
                                      : currency == VirtualCurrency::gems ? engine::IconKind::Gem
                                                                          : engine::IconKind::Coin;
        image->SetSprite(engine::GeneratedArt::CurrencyIcon(kind, engine::IconLook::Original, 96));
    }
    static_cast<engine::RectTransform*>(image->transform())->SetSizeDelta(engine::Vec2(size, size));
}

// An installed measurer's result is returned as it is; the cap at kMeasureWidth applies to the
// label's own measurement only.
float RewardViewLayout::Measure(engine::Text& label) {
    if (_measurer) return _measurer(label);
    return std::min(label.GetPreferredValues(kMeasureWidth).x, kMeasureWidth);
}

void RewardViewLayout::SetMeasurer(Measurer measurer) {
    _measurer = std::move(measurer);
}

}  // namespace zavik
