// The rules a reward badge and its fly-in clip share: which small icons a rating badge shows, the
// words and signs of its value, and the widths and value positions of the rating and money
// plates. Label widths are measured through Measure, which tests replace with a fixed measurer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "table/TableViews.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace zavik {

struct RewardViewLayout {
    static constexpr float kMinimumWidth = 160;
    static constexpr float kMaximumWidth = 10000;
    static constexpr float kPlateHeight = 64;
    // The box a value label is measured within.
    static constexpr float kMeasureWidth = 1000;
    static constexpr float kMeasureHeight = 40;
    static constexpr float kIconStep = 18;

    // What the small icons beside a rating value show: the star first (when it shows), then the
    // record's boosters by code name.
    struct IconPlan {
        bool Star = false;
        std::vector<std::string> Boosters;
        int Count() const { return static_cast<int>(Boosters.size()) + (Star ? 1 : 0); }
    };

    // Where a plate's value label stands and how wide the plate is.
    struct PlateLayout {
        float Width = 0;  // clamped to kMinimumWidth..kMaximumWidth, not rounded
        float ValueX = 0;
    };

    // The code names of the record's booster lines, in order.
    static std::vector<std::string> Boosters(const RewardArgs& args);
    static IconPlan RatingIcons(const RewardArgs& args);
    // "Protected", "Promo", "Recession", or the signed change ("+0" for none).
    static std::string RatingText(const RewardArgs& args);
    // "Protected", or the amount with "+" in front when above 0.
    static std::string MoneyText(const RewardArgs& args);
    // The money line's text: "Protected", or "+" and the amount.
    static std::string MoneyLineText(const RewardArgs& args);

    static PlateLayout RatingPlate(float preferredWidth, int iconCount);
    static PlateLayout MoneyPlate(float preferredWidth);
    // A plate width as the badge keeps it: rounded to whole units, halves to even.
    static float Rounded(float width);

    // Puts the currency's plain picture into `image` at `size` square (the scene's icon store,
    // else our own art).
    static void SetCurrencyIcon(engine::Image* image, VirtualCurrency currency, float size);

    // The preferred width of a label's text within kMeasureWidth x kMeasureHeight.
    using Measurer = std::function<float(engine::Text& label)>;
    static float Measure(engine::Text& label);
    // Replaces the measurer (null restores the label's own measurement).
    static void SetMeasurer(Measurer measurer);

private:
    static inline Measurer _measurer;
};

}  // namespace zavik
