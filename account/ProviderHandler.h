// The common part of the sign-in button handlers of the social providers: the blocking overlay a
// handler shows while it works, whether the running attempt links the provider to the signed-in
// account instead of signing in, and the one sign-in controller call that ends an attempt.
#pragma once

#include "account/records/AuthParams.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zavik {

class ProviderHandler : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Block;

    bool IsAppend() const { return _append; }

protected:
    void ShowBlock();
    void HideBlock();
    // AuthController.Append when linking, else SignUp.
    void Finish(const AuthParams& params);

    bool _append = false;
};

}  // namespace zavik
