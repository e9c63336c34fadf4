// Turns the OK plug-in's messages into events. The plug-in calls its handler on a thread of its
// own; every message is posted to the main thread and routed there. "auth_pass" data that is not a
// JSON object cannot be signed in with and is passed on as an error. Log lines carry message
// names only, never their data.
#pragma once

#include <string>

#include "engine/core/Event.h"

namespace zavik {

class OkMessageHandler {
public:
    static constexpr const char* kBridgeClass = "com.quillmarsh.ok_sdk_bridge.OkMessageBridge";
    static constexpr const char* kHandlerInterface = "com.quillmarsh.ok_sdk_bridge.JavaMessageHandler";
    static constexpr const char* kUnreadableReply = "auth_pass data is not a JSON object";

    static inline engine::Event<const std::string&> onUserPassedAuthorisationEventHandler;
    static inline engine::Event<const std::string&> onErrorAuthorisationEventHandler;

    // Registers the handler with the plug-in; once when the application loads.
    static void Initialize();
    // Main thread only.
    static void RouteMessage(const std::string& message, const std::string& data);
};

}  // namespace zavik
