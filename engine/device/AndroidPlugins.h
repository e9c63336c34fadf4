#pragma once
// The Android interop the social plug-ins are reached through: static calls on a Java class named
// by text (no argument, an int or texts in; nothing, a bool or a text out) and a message handler
// per plug-in, handed to the static "registerMessageHandler" of the plug-in's message-bridge class.
// A Linux desktop has no Android runtime, so the production form calls nothing: IsLoggedIn-style
// calls answer false, texts are empty and no message ever arrives. Tests put FakeAndroidPlugins
// in place.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class IAndroidPlugins {
public:
    // Called by the plug-in, on a thread of its own choosing.
    using MessageHandler = std::function<void(const std::string& message, const std::string& data)>;

    virtual ~IAndroidPlugins() = default;

    virtual void CallStatic(const std::string& className, const std::string& method) = 0;
    virtual void CallStatic(const std::string& className, const std::string& method, int argument) = 0;
    virtual void CallStatic(const std::string& className, const std::string& method,
                            const std::vector<std::string>& arguments) = 0;
    virtual bool CallStaticBool(const std::string& className, const std::string& method) = 0;
    virtual std::string CallStaticText(const std::string& className, const std::string& method) = 0;
    // Passes a proxy of the Java interface `handlerInterface` that forwards to `handler` to the
    // static "registerMessageHandler" of `bridgeClass`.
    virtual void RegisterMessageHandler(const std::string& bridgeClass, const std::string& handlerInterface,
                                        MessageHandler handler) = 0;

    static IAndroidPlugins& Current();
    // Nothing restores the production form.
    static void SetCurrent(std::unique_ptr<IAndroidPlugins> plugins);
};

}  // namespace engine
