#pragma once
// The room sizes of the rating game ("rating/room_sizes"), visible ones by priority. An entry
// may stand for a range of seat counts.
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace zavik {

class RoomSize {
public:
    RoomSize() = default;
    explicit RoomSize(const engine::JsonNode& node);

    int SizeMin = 0;
    int SizeMax = 0;
    int OnlineMin = 0;
    std::string Text;
    bool Localize = false;
    int Priority = 0;
    bool Default = false;
    bool Hidden = false;
    bool Unavailable = false;
};

class RoomSizes {
public:
    RoomSizes() = default;
    explicit RoomSizes(std::string text);

    const std::string& ToString() const { return _raw; }

    std::vector<RoomSize> List;
    std::string _raw;
};

}  // namespace zavik
