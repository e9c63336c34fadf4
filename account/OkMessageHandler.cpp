/*
 * Registers one callback with the plug-in and routes its messages by name to two static events, so
 * listeners need no instance. Other names are logged by Initialize and then ignored by
 * RouteMessage.
 */
#include "account/OkMessageHandler.h"

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/device/AndroidPlugins.h"
#include "engine/json/Json.h"

namespace zavik {

void OkMessageHandler::Initialize() {
    engine::IAndroidPlugins::Current().RegisterMessageHandler(
        kBridgeClass, kHandlerInterface, [](const std::string& message, const std::string& data) {
            // Both strings are captured by value, because the posted closure may run after the
            // callback's reference parameters have ended.
            engine::MainThreadDispatcher::Post([message, data] {
                engine::Log::Info("ANDROID Odnoklassniki onMessage message: " + message);
                RouteMessage(message, data);
            });
        });
}

void OkMessageHandler::RouteMessage(const std::string& message, const std::string& data) {
    if (message == "auth_pass") {
        engine::JsonParseError error = engine::JsonParseError::None;
        const engine::JsonNode reply = engine::JsonNode::Parse(data, &error);
        // Well-formed JSON such as [] is refused too. Listeners then get the fixed text instead of
        // the data.
        if (error != engine::JsonParseError::None || !reply.IsObject()) {
            engine::Log::Warning("OkMessageHandler. auth_pass data is not a JSON object");
            onErrorAuthorisationEventHandler.Invoke(kUnreadableReply);
            return;
        }
        onUserPassedAuthorisationEventHandler.Invoke(data);
    } else if (message == "auth_error") {
        onErrorAuthorisationEventHandler.Invoke(data);
    }
}

}  // namespace zavik
