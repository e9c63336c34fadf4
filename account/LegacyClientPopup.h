// The too-old-client popup: it answers the backend's first refusal of this client version (error
// code 9) by opening itself, and its button opens the game's page in the store.
#pragma once

#include <string>

#include "backend/records/HttpResponseResult.h"
#include "engine/core/Event.h"
#include "foundation/popups/SimplePopup.h"

namespace zavik {

class LegacyClientPopup : public SimplePopup {
public:
    static constexpr const char* kMarketPrefix = "market://details?id=";

    void OpenMarketPage();
    // The store address of this application.
    static std::string MarketUrl();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnLegacyClient(const HttpResponseResult& result);

    engine::Connection _legacyClient;
};

}  // namespace zavik
