// The service of the service holder that owns the host page's social-network API: created once on
// first use, started at start-up.
#pragma once

#include <memory>

#include "account/SocialApi.h"
#include "engine/core/Component.h"

namespace zavik {

class SocialApiManager : public engine::Behaviour {
public:
    static const char* ClassName() { return "SocialApiManager"; }

    virtual void Init();
    zavik::SocialApi& Api();

private:
    std::unique_ptr<zavik::SocialApi> _api;
};

}  // namespace zavik
