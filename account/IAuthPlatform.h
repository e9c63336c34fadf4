// One account provider: turns the credentials of one attempt into that provider's backend
// request and hands the answer back unchanged. Providers hold no state; the sign-in controller
// makes a new one for every operation.
#pragma once

#include <functional>
#include <optional>

#include "account/records/AuthParams.h"
#include "account/records/DSession.h"
#include "backend/records/HttpResponseResult.h"

namespace zavik {

class IAuthPlatform {
public:
    using SessionCallback = std::function<void(const HttpResponseResult&, const std::optional<DSession>&)>;
    using ResultCallback = std::function<void(const HttpResponseResult&)>;
    enum class Operation { SignUp, SignIn, Append };

    virtual ~IAuthPlatform() = default;
    virtual void SignUp(AuthParams authParams, SessionCallback callback) = 0;
    virtual void SignIn(AuthParams authParams, SessionCallback callback) = 0;
    virtual void Append(AuthParams authParams, ResultCallback callback) = 0;
    virtual void SignOut() = 0;

    // False for an operation this provider can never answer (a link it has no request for, a
    // proof it cannot make): the controller then fails it at once instead of waiting forever.
    virtual bool CanAnswer(Operation operation) const {
        (void)operation;
        return true;
    }
};

}  // namespace zavik
