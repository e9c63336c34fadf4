/*
 * Copies achievement members out of parsed JSON into plain records, so nothing here refers to the
 * node afterwards; the names and descriptions are looked up from Codename on every call.
 */
#include "backend/records/Achievement.h"

#include <algorithm>

#include "backend/records/RecordTerms.h"

namespace zavik {

Achievement::Achievement(const engine::JsonNode& node)
    : Id(node["id"].AsText()),
      Codename(node["codename"].AsText()),
      Hidden(node["hidden"].AsBool()),
      Priority(node["priority"].AsInt()),
      HasProgress(node["has_progress"].AsBool()),
      Group(node["group"].AsInt()) {}

std::string Achievement::GetLocName() const {
    return RecordTerms::GetFixed("Achievements/" + Codename + "_name");
}

std::string Achievement::GetLocDescription() const {
    return RecordTerms::GetFixed("Achievements/" + Codename + "_description");
}

UserAchievement::UserAchievement(const engine::JsonNode& node)
    : AchievementId(node["achievement_id"].AsText()), Size(node["size"].AsInt()) {}

// The division is done in float, so a progress of 45 becomes 0.45, while 130 is cut to 1 and -5 to
// 0.
UserAchievementCounter::UserAchievementCounter(const engine::JsonNode& node)
    : AchievementId(node["achievement_id"].AsText()),
      Progress(std::clamp(static_cast<float>(node["progress"].AsInt()) / 100.0f, 0.0f, 1.0f)) {}

}  // namespace zavik
