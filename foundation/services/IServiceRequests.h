// The REST calls the client's base services make: the backend's feature flags, the interface
// language, and the debug panel's avatar upload and free currencies. The REST client implements
// it; the services reach it through the service holder. Each callback runs once, on the main
// thread, with the outcome of its call.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/ClientSettings.h"
#include "backend/records/CurrencyDTO.h"
#include "backend/records/HttpResponseResult.h"
#include "backend/records/UserRating.h"

namespace zavik {

class IServiceRequests {
public:
    virtual ~IServiceRequests() = default;

    virtual void GetClientSettings(
        std::function<void(const HttpResponseResult&, const std::optional<ClientSettings>&)> callback) = 0;
    virtual void UpdateLocale(const std::string& locale, std::function<void(const HttpResponseResult&)> callback) = 0;
    // The picture as PNG bytes.
    virtual void UpdateAvatar(
        const std::vector<std::uint8_t>& avatar,
        std::function<void(const HttpResponseResult&, const std::optional<UserRating>&)> callback) = 0;
    // A failed call hands a CurrencyDTO with every field 0.
    virtual void DebugSetCoins(int amount,
                               std::function<void(const HttpResponseResult&, const CurrencyDTO&)> callback) = 0;
    virtual void DebugSetChips(int amount,
                               std::function<void(const HttpResponseResult&, const CurrencyDTO&)> callback) = 0;
};

}  // namespace zavik
