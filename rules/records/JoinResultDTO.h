#pragma once
// The answer to joining a table. The offline engine answers with success and no reason.

#include "rules/records/GameMode.h"
#include "rules/records/SourceJson.h"

#include <optional>
#include <string>

namespace zavik {

struct JoinResultDTO {
    bool Success = false;
    std::optional<std::string> Reason;  // "reason"; absent when the key is missing
    int Code = 0;
    zavik::GameMode GameMode = zavik::GameMode::Rating;  // "gamemode" as a number
    SourceJson Source;

    JoinResultDTO() = default;
    explicit JoinResultDTO(const engine::JsonNode& node);
    JoinResultDTO(bool success, std::optional<std::string> reason) : Success(success), Reason(std::move(reason)) {}

    engine::JsonNode ToJson() const;

    bool operator==(const JoinResultDTO&) const = default;
};

}  // namespace zavik
