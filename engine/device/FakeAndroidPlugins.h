/*
 * Routes each interop call to the VK or OK fake by comparing class names, and notes it there
 * before any answer is looked up. Bool and text answers come from maps the test fills beforehand.
 * Registration is matched separately, by bridge class and handler interface together, and stores
 * the handler that Inject later calls. What matches neither plug-in ends up in Unknown, so a test
 * can check that this list stays empty.
 */
#pragma once
// Scriptable stand-ins for the VK and OK plug-ins: each answers its bool and text calls by method
// name, records every call as "Method" or "Method(arguments)", keeps the message handler its
// bridge class was given and can deliver onMessage from any thread, the way a plug-in does.

#include <map>
#include <string>
#include <vector>

#include "engine/device/AndroidPlugins.h"

namespace engine {

// Holds the names one plug-in is matched by, its preset answers and what it has received. The
// members are public because tests fill and read them directly.
class FakeAndroidPlugin {
public:
    FakeAndroidPlugin(std::string pluginClass, std::string bridgeClass, std::string handlerInterface)
        : PluginClass(std::move(pluginClass)),
          BridgeClass(std::move(bridgeClass)),
          HandlerInterface(std::move(handlerInterface)) {}

    // Compared with the class name of static calls; registration uses the two names below instead.
    std::string PluginClass;
    std::string BridgeClass;
    std::string HandlerInterface;
    // Keyed by the bare method name, without arguments. A method with no entry answers false here
    // and an empty text in Texts.
    std::map<std::string, bool> Bools;
    std::map<std::string, std::string> Texts;
    // Static calls in order of arrival; registering a handler adds nothing here.
    std::vector<std::string> Calls;
    // Empty until a matching registration; a later one replaces it.
    IAndroidPlugins::MessageHandler Handler;

    // Delivers a message on the calling thread; false when no handler was registered.
    bool Inject(const std::string& message, const std::string& data) const {
        // Nothing locks Handler, so registration has to be finished before another thread injects
        // a message.
        if (!Handler) return false;
        Handler(message, data);
        return true;
    }
};

// These names must equal the ones the calling code passes, or its calls land in Unknown.
class FakeVkPlugin final : public FakeAndroidPlugin {
public:
    FakeVkPlugin()
        : FakeAndroidPlugin("com.quillmarsh.vk_sdk_bridge.VkSdkBridge", "com.quillmarsh.vk_sdk_bridge.VkMessageBridge",
                            "com.quillmarsh.vk_sdk_bridge.JavaMessageHandler") {}
};

class FakeOkPlugin final : public FakeAndroidPlugin {
public:
    FakeOkPlugin()
        : FakeAndroidPlugin("com.quillmarsh.ok_sdk_bridge.OkSdkBridge", "com.quillmarsh.ok_sdk_bridge.OkMessageBridge",
                            "com.quillmarsh.ok_sdk_bridge.JavaMessageHandler") {}
};

// The interop with both plug-ins installed; calls on any other class are recorded in Unknown.
class FakeAndroidPlugins final : public IAndroidPlugins {
public:
    FakeVkPlugin Vk;
    FakeOkPlugin Ok;
    // Holds unmatched static calls as "class call" and unmatched registrations with
    // "registerMessageHandler" between the two names.
    std::vector<std::string> Unknown;

    void CallStatic(const std::string& className, const std::string& method) override { Record(className, method); }
    // Calling "Show" with 5 is recorded as "Show(5)".
    void CallStatic(const std::string& className, const std::string& method, int argument) override {
        Record(className, method + "(" + std::to_string(argument) + ")");
    }
    void CallStatic(const std::string& className, const std::string& method,
                    const std::vector<std::string>& arguments) override {
        // The texts "a" and "b" are recorded as "Method(a,b)". An empty list gives "Method()",
        // which sets it apart from the overload without arguments, recorded as plain "Method".
        std::string joined;
        for (const std::string& a : arguments) joined += (joined.empty() ? "" : ",") + a;
        Record(className, method + "(" + joined + ")");
    }
    bool CallStaticBool(const std::string& className, const std::string& method) override {
        FakeAndroidPlugin* plugin = Record(className, method);
        if (plugin == nullptr) return false;
        // Uses find rather than the index operator, so asking for a method does not add an entry
        // to the test's map.
        auto it = plugin->Bools.find(method);
        return it != plugin->Bools.end() && it->second;
    }
    std::string CallStaticText(const std::string& className, const std::string& method) override {
        FakeAndroidPlugin* plugin = Record(className, method);
        if (plugin == nullptr) return {};
        auto it = plugin->Texts.find(method);
        return it == plugin->Texts.end() ? std::string() : it->second;
    }
    void RegisterMessageHandler(const std::string& bridgeClass, const std::string& handlerInterface,
                                MessageHandler handler) override {
        // The casts give both pointers the same type; without them the braced list has no common
        // element type and the loop would not compile.
        for (FakeAndroidPlugin* plugin : {static_cast<FakeAndroidPlugin*>(&Vk), static_cast<FakeAndroidPlugin*>(&Ok)})
            if (plugin->BridgeClass == bridgeClass && plugin->HandlerInterface == handlerInterface) {
                plugin->Handler = std::move(handler);
                // Leaves at the first match, because handler has been moved from and must not be
                // stored again.
                return;
            }
        Unknown.push_back(bridgeClass + " registerMessageHandler " + handlerInterface);
    }

private:
    // Returns the plug-in that took the call, or null after noting it in Unknown; the bool and
    // text calls turn that null into false and an empty text.
    FakeAndroidPlugin* Record(const std::string& className, const std::string& call) {
        for (FakeAndroidPlugin* plugin : {static_cast<FakeAndroidPlugin*>(&Vk), static_cast<FakeAndroidPlugin*>(&Ok)})
            if (plugin->PluginClass == className) {
                plugin->Calls.push_back(call);
                return plugin;
            }
        Unknown.push_back(className + " " + call);
        return nullptr;
    }
};

}  // namespace engine
