// The VK social plug-in's facade: static calls on the plug-in's bridge class. VKInterface forwards
// to its Android form, which is the only one this client has.
#pragma once

#include <string>

namespace zavik {

class VKInterfaceAndroid {
public:
    static constexpr const char* kBridgeClass = "com.quillmarsh.vk_sdk_bridge.VkSdkBridge";

    // "Initialize" with the VK application id of the settings.
    static void Init();
    static bool IsLoggedIn();
    // The plug-in's text, of the form of the "auth_pass" data (token, a comma, the e-mail).
    static std::string GetAccessToken();
    // The answer comes as a plug-in message.
    static void SignIn();
    static void SignOut();
};

class VKInterface {
public:
    static void Init() { VKInterfaceAndroid::Init(); }
    static bool IsLoggedIn() { return VKInterfaceAndroid::IsLoggedIn(); }
    static std::string GetAccessToken() { return VKInterfaceAndroid::GetAccessToken(); }
    static void SignIn() { VKInterfaceAndroid::SignIn(); }
    static void SignOut() { VKInterfaceAndroid::SignOut(); }
};

}  // namespace zavik
