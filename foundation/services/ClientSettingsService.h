// The backend's client feature flags, cached in the preferences ("client settings"). The cached
// record is taken at start and the flags are fetched once, a second later; a failed fetch keeps
// what was known. While nothing is known every feature is allowed.
#pragma once

#include <optional>

#include "backend/records/ClientSettings.h"
#include "engine/core/Component.h"

namespace zavik {

class ClientSettingsService : public engine::Behaviour {
public:
    static const char* ClassName() { return "ClientSettingsService"; }

    virtual void Init();
    void FetchClientSettings();

    bool UpdateAvatarsEnabled() const { return !_clientSettingsDTO || _clientSettingsDTO->UpdateAvatarsEnabled; }
    bool MessengerEnabled() const { return !_clientSettingsDTO || _clientSettingsDTO->MessengerEnabled; }
    const std::optional<ClientSettings>& Current() const { return _clientSettingsDTO; }

protected:
    void Awake() override;

private:
    std::optional<ClientSettings> _clientSettingsDTO;
};

}  // namespace zavik
