// The internal-currency purchase service of the service holder. It keeps the two ordered lists of
// listeners that hear how a purchase ended: those of purchases the backend accepted and those of
// purchases it refused. A listener is known by its target object and a method name, so the same
// pair can be added twice (and is then called twice), and removing takes out its first entry.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace zavik {

class PurchaseService : public engine::Behaviour {
public:
    static const char* ClassName() { return "PurchaseService"; }

    using Callback = std::function<void(const std::string& codename)>;
    struct Listener {
        const void* Target = nullptr;
        std::string Method;
        Callback Call;
    };

    virtual void Init();

    void SubscribeInternalProductPurchasedEvent(const void* target, std::string method, Callback callback);
    void UnSubscribeInternalProductPurchasedEvent(const void* target, const std::string& method);
    void SubscribeInternalProductFailedEvent(const void* target, std::string method, Callback callback);
    void UnSubscribeInternalProductFailedEvent(const void* target, const std::string& method);

    // Call every entry of the list with the code name, in the order they were added.
    void RiseInternalProductPurchasedEvent(const std::string& codename);
    void RiseInternalProductFailedEvent(const std::string& codename);

    const std::vector<Listener>& SuccessListeners() const { return _internalSuccessList; }
    const std::vector<Listener>& FailListeners() const { return _internalFailList; }

private:
    static void Remove(std::vector<Listener>& list, const void* target, const std::string& method);
    static void Rise(const std::vector<Listener>& list, const std::string& codename);

    std::vector<Listener> _internalSuccessList;
    std::vector<Listener> _internalFailList;
};

}  // namespace zavik
