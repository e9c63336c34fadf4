// The colours the table's screens share: the gold of titles and the main buttons, the light and
// the dark label inks, and the button bodies (packed 0xRRGGBBAA, as the generated art takes them).
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace zavik::table_palette {

inline constexpr engine::Color kGold{0.93f, 0.72f, 0.25f, 1};
inline constexpr engine::Color kText{0.95f, 0.95f, 0.92f, 1};
inline constexpr engine::Color kDarkText{0.08f, 0.1f, 0.09f, 1};
inline constexpr std::uint32_t kGoldRgba = 0xEEB840FF;
inline constexpr std::uint32_t kGreenRgba = 0x2E8B57FF;
inline constexpr std::uint32_t kRedRgba = 0xB5413AFF;
inline constexpr std::uint32_t kSteelRgba = 0x45525AFF;

}  // namespace zavik::table_palette
