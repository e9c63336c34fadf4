// The OK social plug-in's facade: static calls on the plug-in's bridge class. OKInterface forwards
// to its Android form, which is the only one this client has.
#pragma once

#include <string>

namespace zavik {

class OKInterfaceAndroid {
public:
    static constexpr const char* kBridgeClass = "com.quillmarsh.ok_sdk_bridge.OkSdkBridge";

    // "Initialize" with the OK application id and public key of the settings.
    static void Init();
    static bool IsLoggedIn();
    // The OK plug-in hands its token only in the "auth_pass" message: always empty.
    static std::string GetAccessToken() { return {}; }
    // The answer comes as a plug-in message.
    static void SignIn();
    static void SignOut();
};

class OKInterface {
public:
    static void Init() { OKInterfaceAndroid::Init(); }
    static bool IsLoggedIn() { return OKInterfaceAndroid::IsLoggedIn(); }
    static std::string GetAccessToken() { return OKInterfaceAndroid::GetAccessToken(); }
    static void SignIn() { OKInterfaceAndroid::SignIn(); }
    static void SignOut() { OKInterfaceAndroid::SignOut(); }
};

}  // namespace zavik
