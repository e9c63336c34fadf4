// Turns the VK plug-in's messages into events. The plug-in calls its handler on a thread of its
// own; every message is posted to the main thread and routed there, so the sign-in controller,
// the preferences and HTTP are only ever touched from the main thread. Log lines carry message
// names only, never their data.
#pragma once

#include <string>

#include "engine/core/Event.h"

namespace zavik {

class VkMessageHandler {
public:
    static constexpr const char* kBridgeClass = "com.quillmarsh.vk_sdk_bridge.VkMessageBridge";
    static constexpr const char* kHandlerInterface = "com.quillmarsh.vk_sdk_bridge.JavaMessageHandler";

    static inline engine::Event<> onUserPassedInitializationEventHandler;
    static inline engine::Event<const std::string&> onUserPassedAuthorisationEventHandler;
    static inline engine::Event<const std::string&> onErrorAuthorisationEventHandler;
    static inline engine::Event<const std::string&> onReceivedOwnerInfoEventHandler;

    // Registers the handler with the plug-in; once when the application loads.
    static void Initialize();
    // Main thread only.
    static void RouteMessage(const std::string& message, const std::string& data);
};

}  // namespace zavik
