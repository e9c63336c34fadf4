// Reaches the social networks of the web build through a bridge object of its own. On this
// platform the bridge's start does nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zavik {

// The web page's social-network bridge; its start does nothing in this build.
class WebSocialBridge : public engine::Behaviour {
public:
    static const char* ClassName() { return "WebSocialBridge"; }
    void Init() {}
};

class SocialApiManager : public engine::Behaviour {
public:
    static const char* ClassName() { return "SocialApiManager"; }

    // Creates the bridge object on first use and starts it.
    virtual void Init();
    WebSocialBridge* Bridge() const { return _bridge.Get(); }

private:
    engine::Ref<WebSocialBridge> _bridge;
};

}  // namespace zavik
