/*
 * Passes each call on to the plug-in's bridge class as a static Java method named by a string, so
 * the names must match the bridge exactly. Only IsLoggedIn returns a value.
 */
#include "account/OKInterface.h"

#include "engine/device/AndroidPlugins.h"
#include "foundation/records/GameSettings.h"
#include "foundation/services/Managers.h"

namespace zavik {

void OKInterfaceAndroid::Init() {
    const GameSettings* settings = Managers::Settings();
    // The arguments go by position, application id before public key; without settings both are
    // sent as empty strings.
    std::vector<std::string> arguments = {settings ? settings->OkAppId : std::string(),
                                          settings ? settings->OkPublicKey : std::string()};
    engine::IAndroidPlugins::Current().CallStatic(kBridgeClass, "Initialize", arguments);
}

bool OKInterfaceAndroid::IsLoggedIn() {
    return engine::IAndroidPlugins::Current().CallStaticBool(kBridgeClass, "IsLoggedIn");
}

void OKInterfaceAndroid::SignIn() {
    engine::IAndroidPlugins::Current().CallStatic(kBridgeClass, "LogIn");
}

void OKInterfaceAndroid::SignOut() {
    engine::IAndroidPlugins::Current().CallStatic(kBridgeClass, "LogOut");
}

}  // namespace zavik
