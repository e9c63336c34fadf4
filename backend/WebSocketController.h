// The one WebSocket of the client: connects with the session and raises one event per frame.
// Placeholder: only the start-up step of the service holder exists so far.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "foundation/GameServiceArgs.h"

namespace zavik {

struct WebSocketControllerrArgs : GameServiceArgs {
    std::string Host;
};

class WebSocketController : public engine::Behaviour {
public:
    static const char* ClassName() { return "WebSocketController"; }
    virtual void Init(const WebSocketControllerrArgs& args);
};

} // namespace zavik
