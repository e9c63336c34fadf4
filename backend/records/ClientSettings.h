#pragma once
// The server's feature flags; kept as the reply text so the flag service can store and re-read it.
#include <string>

namespace zavik {

class ClientSettings {
public:
    ClientSettings() = default;
    explicit ClientSettings(std::string text);

    const std::string& ToString() const { return _raw; }

    bool UpdateAvatarsEnabled = false;
    bool MessengerEnabled = false;
    std::string _raw;
};

}  // namespace zavik
