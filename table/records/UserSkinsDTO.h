#pragma once
// The skins a user owns ("user skins"; the text form is the reply text), and the reply to setting
// the avatar frame.
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"

namespace zavik {

class UserSkin {
public:
    UserSkin() = default;
    explicit UserSkin(const engine::JsonNode& node);

    std::string SkinId;
    int SeriesNum = 0;
};

class UserSkinsDTO {
public:
    UserSkinsDTO() = default;
    explicit UserSkinsDTO(std::string text);

    const std::string& ToString() const { return _raw; }

    std::vector<UserSkin> List;
    std::string _raw;
};

class UserCurrentSkin {
public:
    UserCurrentSkin() = default;
    explicit UserCurrentSkin(std::string_view text);

    std::string UserId;
    std::string AvatarFrameId;
};

}  // namespace zavik
