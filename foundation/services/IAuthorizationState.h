// What the services below the sign-in controller know of sign-in: whether the user is signed in,
// and the event raised after each passed token refresh, sign-in or sign-up. The sign-in controller
// implements it; the catalogue cache finds it on the service holder's object, and the other services
// reach it through the service holder.
#pragma once

#include "backend/records/HttpResponseResult.h"
#include "engine/core/Event.h"

namespace zavik {

class IAuthorizationState {
public:
    virtual ~IAuthorizationState() = default;

    virtual bool IsAuthorized() const = 0;
    // Subscribers test `Success` themselves.
    virtual engine::Event<const HttpResponseResult&>& PassedAuthorizationEvent() = 0;
};

}  // namespace zavik
