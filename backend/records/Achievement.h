#pragma once
// Catalogue achievements and the user's own achievement entries and progress counters.
#include <string>

#include "engine/json/Json.h"

namespace zavik {

class Achievement {
public:
    Achievement() = default;
    explicit Achievement(const engine::JsonNode& node);

    // "Achievements/<Codename>_name" and "_description", localised and fixed for right-to-left.
    std::string GetLocName() const;
    std::string GetLocDescription() const;

    std::string Id;
    std::string Codename;
    bool Hidden = false;
    int Priority = 0;
    bool HasProgress = false;
    int Group = 0;
    // Never read from the catalogue; the profile screens set it.
    bool Obtained = false;
};

class UserAchievement {
public:
    UserAchievement() = default;
    explicit UserAchievement(const engine::JsonNode& node);

    std::string AchievementId;
    int Size = 0;
};

class UserAchievementCounter {
public:
    UserAchievementCounter() = default;
    explicit UserAchievementCounter(const engine::JsonNode& node);

    std::string AchievementId;
    // "progress" is a percentage; kept as a fraction clamped to 0..1.
    float Progress = 0;
};

}  // namespace zavik
