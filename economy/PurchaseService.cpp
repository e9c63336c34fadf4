/*
 * Keeps separate listener lists for internal purchases that succeeded and that failed, and calls
 * the listeners with the product's codename in the order they subscribed. The public methods only
 * choose the list; Remove and Rise do the work on it.
 */
#include "economy/PurchaseService.h"

#include <algorithm>

namespace zavik {

void PurchaseService::Init() {}

void PurchaseService::SubscribeInternalProductPurchasedEvent(const void* target, std::string method,
                                                             Callback callback) {
    _internalSuccessList.push_back(Listener{target, std::move(method), std::move(callback)});
}

void PurchaseService::UnSubscribeInternalProductPurchasedEvent(const void* target, const std::string& method) {
    Remove(_internalSuccessList, target, method);
}

void PurchaseService::SubscribeInternalProductFailedEvent(const void* target, std::string method, Callback callback) {
    _internalFailList.push_back(Listener{target, std::move(method), std::move(callback)});
}

void PurchaseService::UnSubscribeInternalProductFailedEvent(const void* target, const std::string& method) {
    Remove(_internalFailList, target, method);
}

void PurchaseService::RiseInternalProductPurchasedEvent(const std::string& codename) {
    Rise(_internalSuccessList, codename);
}

void PurchaseService::RiseInternalProductFailedEvent(const std::string& codename) {
    Rise(_internalFailList, codename);
}

void PurchaseService::Remove(std::vector<Listener>& list, const void* target, const std::string& method) {
    // Target and method name together identify a listener; the callback is not compared. Only the
    // first match goes, so a pair subscribed twice needs two removals, and an unknown pair changes
    // nothing.
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const Listener& l) { return l.Target == target && l.Method == method; });
    if (it != list.end()) list.erase(it);
}

void PurchaseService::Rise(const std::vector<Listener>& list, const std::string& codename) {
    // A listener may add or remove listeners while it is called: walk a copy.
    const std::vector<Listener> copy = list;
    // Because of the copy, a listener removed during the round is still called in it, and one
    // added waits for the next.
    for (const Listener& l : copy)
        if (l.Call) l.Call(codename);
}

}  // namespace zavik
