/*
 * Holds the single interop object that callers reach through Current, and fills the place with a
 * do-nothing implementation whenever it is empty.
 */
#include "engine/device/AndroidPlugins.h"

namespace engine {

namespace {

class NoAndroidRuntime final : public IAndroidPlugins {
public:
    void CallStatic(const std::string&, const std::string&) override {}
    void CallStatic(const std::string&, const std::string&, int) override {}
    void CallStatic(const std::string&, const std::string&, const std::vector<std::string>&) override {}
    bool CallStaticBool(const std::string&, const std::string&) override { return false; }
    std::string CallStaticText(const std::string&, const std::string&) override { return {}; }
    void RegisterMessageHandler(const std::string&, const std::string&, MessageHandler) override {}
};

// The check runs on every call, so after SetCurrent(nullptr) the next Current builds a new
// NoAndroidRuntime and its dereference never meets null.
std::unique_ptr<IAndroidPlugins>& Slot() {
    static std::unique_ptr<IAndroidPlugins> slot;
    if (!slot) slot = std::make_unique<NoAndroidRuntime>();
    return slot;
}

}  // namespace

IAndroidPlugins& IAndroidPlugins::Current() {
    return *Slot();
}

// Destroys the previous object, so a reference kept from Current must not be used afterwards.
void IAndroidPlugins::SetCurrent(std::unique_ptr<IAndroidPlugins> plugins) {
    Slot() = std::move(plugins);
}

}  // namespace engine
