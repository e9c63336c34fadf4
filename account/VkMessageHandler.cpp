/*
 * Hands each plug-in message over to the main thread, where RouteMessage picks the event by
 * message name; a name it does not know raises nothing.
 */
#include "account/VkMessageHandler.h"

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/device/AndroidPlugins.h"

namespace zavik {

void VkMessageHandler::Initialize() {
    engine::IAndroidPlugins::Current().RegisterMessageHandler(
        kBridgeClass, kHandlerInterface, [](const std::string& message, const std::string& data) {
            // Both texts are captured by value, because the posted work may run after the
            // callback's references have ended.
            engine::MainThreadDispatcher::Post([message, data] {
                engine::Log::Info("ANDROID onMessage message: " + message);
                RouteMessage(message, data);
            });
        });
}

void VkMessageHandler::RouteMessage(const std::string& message, const std::string& data) {
    engine::Log::Info("VkMessageHandler RouteMessage message " + message);
    if (message == "initialized") {
        onUserPassedInitializationEventHandler.Invoke();
    } else if (message == "auth_pass") {
        onUserPassedAuthorisationEventHandler.Invoke(data);
    } else if (message == "auth_error") {
        onErrorAuthorisationEventHandler.Invoke(data);
    } else if (message == "get_owner_info") {
        // Looks at the start only: data beginning with "error" raises no event.
        if (data.rfind("error", 0) != 0) onReceivedOwnerInfoEventHandler.Invoke(data);
    }
}

}  // namespace zavik
