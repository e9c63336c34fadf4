// The iOS game-services bridge. The service holder never attaches it on this platform, so
// `Managers::GameServicesIOS()` yields nothing; nothing sets or calls its callbacks.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace zavik {

class GameServicesIOS : public engine::Behaviour {
public:
    static const char* ClassName() { return "GameServicesIOS"; }

    void Unsubscribe() {}

    std::function<void(bool, const std::string&)> OnLoadResult;
    std::function<void(const std::string&)> OnAlias;
    std::function<void(const std::string&)> OnAvatarPath;
    std::string PhotoPath;
};

}  // namespace zavik
