// Builds the reward badge of a seat (a RewardView with its plate, small icons, value and money
// line) and hands it to the seat view as its IRewardView:
//     playerView->SetRewardView(BuildRewardView(seatObject, RewardBadgePlace(layout), front, front));
// The badge's fly-in clips are made under `rewardRoot` (a full-screen rectangle above the seats);
// the currency icons fly under `animationRoot`.
#pragma once

#include "engine/core/Math.h"
#include "table/records/SeatLayouts.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace zavik {

class RewardView;

// Where a seat's badge starts (its left edge's middle, canvas units from the table's centre): under
// the seat's name, kept on the screen with room for the money line.
engine::Vec2 RewardBadgePlace(const SeatLayout& layout);

// The badge under `seat` (a seat holder spanning the table) with its left edge's middle at
// `badgeLeft`; hidden until a reward is set. `permanent` keeps the money line out.
RewardView* BuildRewardView(engine::GameObject* seat, engine::Vec2 badgeLeft, engine::RectTransform* rewardRoot,
                            engine::RectTransform* animationRoot, bool permanent = false);

}  // namespace zavik
