// The REST client: one operation per backend endpoint, each with a completion callback.
// Placeholder: only the start-up step of the service holder exists so far.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "foundation/GameServiceArgs.h"

namespace zavik {

struct HttpControllerArgs : GameServiceArgs {
    std::string Host;
    std::string ClientVersion;
};

class HttpController : public engine::Behaviour {
public:
    static const char* ClassName() { return "HttpController"; }
    virtual void Init(const HttpControllerArgs& args);
};

} // namespace zavik
