#pragma once
// Whose turn timer runs ("timer_for", by member name). No rules code acts when it runs out; the
// owner only travels in every snapshot.

#include "engine/json/JsonEnum.h"

namespace zavik {

enum class TimerFor : int {
    none = 0,
    attack = 1,
    defend = 2,
};

inline constexpr engine::EnumEntry<TimerFor> kTimerForNames[] = {
    {TimerFor::none, "none"}, {TimerFor::attack, "attack"}, {TimerFor::defend, "defend"}};

}  // namespace zavik
