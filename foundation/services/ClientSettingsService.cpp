/*
 * Serves the cached flags first and replaces them when the backend answers. Init loads the record
 * from the preferences and schedules the fetch by name; a successful answer updates both the
 * preferences and the copy held here.
 */
#include "foundation/services/ClientSettingsService.h"

#include "engine/core/Ref.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/IServiceRequests.h"
#include "foundation/services/Managers.h"

namespace zavik {

void ClientSettingsService::Awake() {
    // The name must match the one Init passes to Invoke, and has to be registered before that
    // call.
    RegisterInvoke("FetchClientSettings", [this] { FetchClientSettings(); });
}

void ClientSettingsService::Init() {
    if (GamePreferences* preferences = Managers::Preferences()) _clientSettingsDTO = preferences->ClientSettings();
    Invoke("FetchClientSettings", 1.0f);
}

void ClientSettingsService::FetchClientSettings() {
    IServiceRequests* http = Managers::Requests();
    if (http == nullptr) return;
    // The answer may arrive after this component is gone, so the callback holds a reference it can
    // test instead of a bare this.
    engine::Ref<ClientSettingsService> self(this);
    http->GetClientSettings([self](const HttpResponseResult& result, const std::optional<ClientSettings>& settings) {
        ClientSettingsService* service = self.Get();
        if (service == nullptr || !result.Success || !settings) return;
        if (GamePreferences* preferences = Managers::Preferences()) preferences->SetClientSettings(*settings);
        service->_clientSettingsDTO = settings;
    });
}

}  // namespace zavik
