/*
 * Keeps no state of its own: each call goes straight to a static method of the plug-in's bridge
 * class, chosen by its name as text.
 */
#include "account/VKInterface.h"

#include "engine/device/AndroidPlugins.h"
#include "foundation/records/GameSettings.h"
#include "foundation/services/Managers.h"

namespace zavik {

void VKInterfaceAndroid::Init() {
    const GameSettings* settings = Managers::Settings();
    // Without settings the bridge is still initialized, with 0 as the application id.
    engine::IAndroidPlugins::Current().CallStatic(kBridgeClass, "Initialize", settings ? settings->VkAppId : 0);
}

bool VKInterfaceAndroid::IsLoggedIn() {
    return engine::IAndroidPlugins::Current().CallStaticBool(kBridgeClass, "IsLoggedIn");
}

std::string VKInterfaceAndroid::GetAccessToken() {
    return engine::IAndroidPlugins::Current().CallStaticText(kBridgeClass, "AccessToken");
}

void VKInterfaceAndroid::SignIn() {
    engine::IAndroidPlugins::Current().CallStatic(kBridgeClass, "LogIn");
}

void VKInterfaceAndroid::SignOut() {
    engine::IAndroidPlugins::Current().CallStatic(kBridgeClass, "LogOut");
}

}  // namespace zavik
