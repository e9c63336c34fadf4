// The empty base of the argument record each service's Init takes. Services that need arguments
// declare their own derived record beside the service.
#pragma once

namespace zavik {

struct GameServiceArgs {
    virtual ~GameServiceArgs() = default;
};

}  // namespace zavik
